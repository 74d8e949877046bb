#!/usr/bin/env python3
"""Checks the module boundaries of the libraries.

- A library includes another library only through its public headers, named
  with the module ("Engine/iFileManager.h"), and only a library below it:
  Platform <- Engine <- Gfx <- Gui <- Progress <- Widgets <- ... <- App,
  save for the pairs the layer drawing keeps apart (SIDE_BY_SIDE).
- Private headers (under a library's src/) are included only by that library.
- SDL, OpenGL and POSIX system headers appear only in Platform.
- A public header (under include/) names no type that only a private header
  defines: what it hands out, callers can include.
- No class (in any header) has a public static pointer to an object (a raw
  pointer, an owning std::unique_ptr/shared_ptr or a std::atomic pointer, also
  one of several names in one declaration), whatever its name
  (s_instance, s_current, ...): a class that keeps its current instance keeps
  it private and hands it out through a static accessor.
Prints each violation as file:line and exits 1 when there is one.
"""
import os
import re
import sys

ORDER = ["Platform", "Engine", "Gfx", "Gui", "Progress", "Widgets", "Events", "Battle",
         "Menus", "Shop", "Social", "Editor", "App"]
# Every folder is a layer of its own, so no two folders can include each
# other: the order leaves no circle.
LAYER = {m: i for i, m in enumerate(ORDER)}
# Folders the order puts one above the other that the layer drawing
# (docs/ARCHITECTURE.md) sets side by side: neither includes the other.
SIDE_BY_SIDE = {"Progress": {"Gui"}, "Social": {"Shop"}, "Editor": {"Menus", "Shop", "Social"}}
# SDL, OpenGL and the POSIX system headers: Platform wraps them for the rest.
PLATFORM_ONLY = re.compile(r"^(SDL|GL/|GLES|EGL/|KHR/|sys/|unistd\.h|fcntl\.h|dirent\.h|pwd\.h|netdb\.h|poll\.h|dlfcn\.h|netinet/|arpa/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# A class or struct defined (with a body or a base list) in a header.
DEFINITION = re.compile(r'^\s*(?:class|struct)\s+(?:\[\[[^]]*\]\]\s*)?(\w+)\s*(?:final\s*)?(?::(?!:)|\{)', re.M)
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def headers(root, part):
    for module in ORDER:
        base = os.path.join(root, module, part)
        for folder, _, names in os.walk(base):
            for name in names:
                if name.endswith(".h"):
                    yield module, os.path.join(folder, name)


def code_of(path):
    with open(path, encoding="utf-8") as f:
        text = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), f.read())
    return STRING.sub('""', text)


def private_types_named(root):
    """Public headers that name a type only a private header defines."""
    public = set()
    for _, path in headers(root, "include"):
        public.update(DEFINITION.findall(code_of(path)))
    private = {}
    for module, path in headers(root, "src"):
        for name in DEFINITION.findall(code_of(path)):
            if name not in public:
                private.setdefault(name, os.path.relpath(path, root))
    if not private:
        return []
    word = re.compile(r'\b(' + "|".join(map(re.escape, sorted(private))) + r')\b')
    problems = []
    for _, path in headers(root, "include"):
        rel = os.path.relpath(path, root)
        for number, line in enumerate(code_of(path).split("\n"), 1):
            if line.lstrip().startswith("#"):
                continue
            for m in word.finditer(line):
                problems.append(f'{rel}:{number}: public header names {m.group(1)}, private to {private[m.group(1)]}')
    return problems


# A static data member that points to an object: `static T* name`, an owning
# `static std::unique_ptr<T> name` (shared_ptr too) or an atomic
# `static std::atomic<T*> name`, also inline, thread_local or const, with or
# without an initialiser, and each name of a declaration that declares several
# (`static T *a, *b;`). Pointers to characters and numbers (fixed texts,
# tables) are not objects; pointers to functions are hooks, not instances.
STATIC_MEMBER = re.compile(
    r'^(?:(?:inline|thread_local|constinit)\s+)*static\s+'
    r'(?:(?:inline|thread_local|constinit|const|volatile|mutable)\s+)*(?=[A-Za-z_])')
TYPE_NAME = re.compile(r'[A-Za-z_][\w:]*')
DECLARATOR = re.compile(r'^(?P<stars>(?:\*|\s|\bconst\b|\bvolatile\b)*)(?P<name>[A-Za-z_]\w*)\s*(?:\[[^]]*\])?$')
WRAPPED = re.compile(r'^std::(?P<kind>unique_ptr|shared_ptr|atomic)\s*<\s*(?:const\s+|volatile\s+)*'
                     r'(?P<inner>[A-Za-z_][\w:]*(?:\s*<.*>)?)\s*(?P<star>(?:const\s*)?\*)?[^<>]*>$', re.S)
PLAIN_TYPES = {"char", "wchar_t", "char8_t", "char16_t", "char32_t", "bool", "short", "int",
               "long", "unsigned", "signed", "float", "double", "void", "std::uint8_t",
               "std::int8_t", "std::uint16_t", "std::int16_t", "std::uint32_t", "std::int32_t",
               "std::uint64_t", "std::int64_t", "std::size_t", "uint8_t", "int8_t",
               "uint16_t", "int16_t", "uint32_t", "int32_t", "uint64_t", "int64_t", "size_t"}


def split_top(text, sep):
    """The text cut at each `sep` outside brackets of any kind."""
    parts, depth, last = [], 0, 0
    for i, c in enumerate(text):
        if c in "<([{":
            depth += 1
        elif c in ">)]}":
            depth -= 1
        elif c == sep and depth == 0:
            parts.append(text[last:i])
            last = i + 1
    parts.append(text[last:])
    return parts


def static_object_pointers(statement):
    """(name, pointee) for each name a static data member declaration makes a
    pointer to an object; empty for anything else."""
    head = STATIC_MEMBER.match(statement)
    if not head:
        return []
    rest = statement[head.end():]
    name = TYPE_NAME.match(rest)
    if not name:
        return []
    end = name.end()
    # The type's template arguments, brackets balanced.
    probe = rest[end:].lstrip()
    if probe.startswith("<"):
        start = rest.index("<", end)
        depth, end = 0, start
        while end < len(rest):
            depth += {"<": 1, ">": -1}.get(rest[end], 0)
            end += 1
            if depth == 0:
                break
        else:
            return []
    base = re.sub(r"\s+", " ", rest[:end]).strip()
    after = re.sub(r"^\s*(?:const|volatile)\b", "", rest[end:])
    wrapped = WRAPPED.match(base)
    found = []
    for declarator in split_top(after, ","):
        # The initialiser (`= ...` or `{...}`) is no part of the name.
        declarator = split_top(declarator, "=")[0]
        declarator = re.sub(r"\{.*\}\s*$", "", declarator, flags=re.S).strip()
        if "(" in declarator:
            return []  # a function or a pointer to one
        d = DECLARATOR.match(declarator)
        if not d:
            return []
        if "*" in d.group("stars"):
            pointee = base
        elif wrapped and (wrapped.group("kind") != "atomic" or wrapped.group("star")):
            pointee = wrapped.group("inner")
        else:
            continue
        if wrapped and pointee == base:
            pointee = wrapped.group("inner")
        if pointee not in PLAIN_TYPES:
            found.append((d.group("name"), pointee))
    return found



CLASS_HEAD = re.compile(r'(?:^|[\s;])(class|struct|union)\s+(?:\[\[[^]]*\]\]\s*)?\w[\w:]*[^(]*$', re.S)
ACCESS_LABEL = re.compile(r'\b(public|protected|private)\s*:$')


def public_static_pointers(path, rel):
    """Public static data members of a class that point to an object: a
    process-wide instance anyone may replace, under whatever name."""
    # Preprocessor lines (with their continuations) are no statements.
    code = re.sub(r'^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', lambda m: re.sub(r"[^\n]", " ", m.group(0)),
                  code_of(path), flags=re.M)
    problems = []
    # The open braces: for a class, its current access; None for the rest.
    scopes, statement, start = [], "", 0
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if c in "{;}" or (c == ":" and ACCESS_LABEL.search(statement + c)):
            text = statement.strip()
            in_class = scopes and scopes[-1] is not None
            if c == ":":
                if in_class:
                    scopes[-1] = ACCESS_LABEL.search(statement + c).group(1)
                statement = ""
                i += 1
                start = i
                continue
            if in_class and scopes[-1] == "public" and c in ";{":
                skip = None
                if c == "{" and STATIC_MEMBER.match(text) and "(" not in text:
                    # A data member with a braced initialiser: read on to the
                    # end of its declaration, which may declare more names.
                    depth, j = 0, i
                    while j < n and not (code[j] == ";" and depth == 0):
                        depth += {"{": 1, "}": -1}.get(code[j], 0)
                        j += 1
                    text, skip = text + code[i:j], j + 1
                line = code.count("\n", 0, start + len(statement) - len(statement.lstrip())) + 1
                for name, pointee in static_object_pointers(text):
                    problems.append(f"{rel}:{line}: public static pointer {name} to a "
                                    f"{pointee}: an instance anyone may replace; keep it private "
                                    f"behind an accessor")
                if skip is not None:
                    i = skip
                    statement = ""
                    start = i
                    continue
            if c == "{":
                head = CLASS_HEAD.search(text)
                kind = head.group(1) if head and not text.startswith(("enum", "namespace")) else None
                scopes.append(None if kind is None else ("private" if kind == "class" else "public"))
            elif c == "}" and scopes:
                scopes.pop()
            statement = ""
            start = i + 1
        else:
            statement += c
        i += 1
    return problems


def check(root):
    problems = []
    for module, path in list(headers(root, "include")) + list(headers(root, "src")):
        problems += public_static_pointers(path, os.path.relpath(path, root))
    for module in ORDER:
        base = os.path.join(root, module)
        if not os.path.isdir(base):
            continue
        src = os.path.join(base, "src")
        for folder, _, names in os.walk(base):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        kind, target = m.groups()
                        where = f"{rel}:{number}"
                        if kind == "<":
                            if module != "Platform" and PLATFORM_ONLY.match(target):
                                problems.append(f"{where}: system header <{target}> outside Platform")
                            continue
                        if ".." in target.split("/") or "/src/" in f"/{target}":
                            problems.append(f'{where}: "{target}" reaches into another folder')
                            continue
                        first = target.split("/")[0]
                        if first in LAYER and os.path.isfile(os.path.join(root, first, "include", target)):
                            if LAYER[first] > LAYER[module]:
                                problems.append(f'{where}: {module} includes "{target}" from {first}, a layer above it')
                            elif first in SIDE_BY_SIDE.get(module, ()):
                                problems.append(f'{where}: {module} includes "{target}" from {first}, a layer beside it')
                            continue
                        own = [os.path.join(os.path.dirname(path), target), os.path.join(src, target)]
                        if any(os.path.isfile(p) for p in own):
                            if path.startswith(os.path.join(base, "include")) and not os.path.isfile(own[0]):
                                problems.append(f'{where}: public header includes private "{target}"')
                            continue
                        for other in ORDER:
                            if other != module and os.path.isfile(os.path.join(root, other, "src", target)):
                                problems.append(f'{where}: "{target}" is private to {other}')
                        # Anything else is a third-party header (rapidjson, ...).
    return problems + private_types_named(root)


if __name__ == "__main__":
    found = check(sys.argv[1] if len(sys.argv) > 1 else os.getcwd())
    for p in found:
        print(p)
    sys.exit(1 if found else 0)
