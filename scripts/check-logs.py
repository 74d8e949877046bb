#!/usr/bin/env python3
"""Checks that the product code logs through the engine's one log call.

- Every Engine::debugPrint format written in the code starts with its level,
  also each literal of a condition that picks one
  ("paused ? "(II) on" : "(II) off""): "(EE) ", "(WW) " or "(II) " (a few
  fixed texts keep a shape of their own, listed in KEPT below). The format
  "%s" alone passes on a text made elsewhere, which carries its own level.
- Nothing outside Platform and the program's main prints directly
  (printf, fprintf, puts, std::cout, std::cerr, std::clog).
Prints each violation as file:line and exits 1 when there is one.
With --count, prints the number of calls checked and of violations.
"""
import os
import re
import sys

MODULES = ["Engine", "Gfx", "Gui", "Progress", "Widgets", "Events", "Battle", "Menus", "Shop",
           "Social", "Editor", "App"]
# Files allowed to print directly: the program's entry writes its usage and
# fatal errors to the terminal.
DIRECT_ALLOWED = {os.path.join("App", "src", "main.cpp")}
LEVEL = re.compile(r'^\((EE|WW|II)\) ')
# Fixed texts that keep a level of their own shape.
KEPT = [re.compile(r'^\[EE\] '), re.compile(r'^\((EE|WW|II):[^)]*\) ')]
CALL = re.compile(r'\bdebugPrint\s*\(\s*\(?')
# The format of a text passed on whole.
PASSED_ON = "%s"
DIRECT = re.compile(r'(?<![\w:.>])(?:std::)?(printf|fprintf|puts|fputs|vprintf|vfprintf|perror)\s*\('
                    r'|\bstd::(cout|cerr|clog)\b')
STRING = re.compile(r'\s*(?:u8)?"((?:[^"\\]|\\.)*)"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def strip_comments(text):
    # Blanks comments but keeps line numbers and string literals.
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif c == "'" :
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def format_of(text, start):
    """The literal format string at `start` (adjacent literals joined), or None."""
    parts, pos = [], start
    while True:
        m = STRING.match(text, pos)
        if not m:
            break
        parts.append(m.group(1))
        pos = m.end()
    return "".join(parts) if parts else None


def first_argument(text, start):
    """The call's first argument from `start` up to its comma or closing
    parenthesis at the call's own depth, or None for an unclosed call."""
    depth, i, n = 0, start, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            m = STRING.match(text, i)
            i = m.end() if m else i + 1
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return text[start:i]
            depth -= 1
        elif c == "," and depth == 0:
            return text[start:i]
        i += 1
    return None


def formats_of(text, start):
    """The literal texts a call logs, found in its first argument: the literal
    it starts with, or each literal branch of a condition ("c ? "a" : "b"").
    Empty when the text is made elsewhere (a forwarding call)."""
    whole = format_of(text, start)
    if whole is not None:
        return [whole]
    argument = first_argument(text, start)
    if argument is None:
        return []
    # Looked for outside the literals: a '?' or ':' inside one is text.
    masked = STRING.sub(lambda m: re.sub(r'[^"\s]', " ", m.group(0)), argument)
    found = []
    # A literal that opens a branch of a condition: after '?' or a lone ':'
    # (not '::'), with any opening parentheses in between.
    for m in re.finditer(r'(?:\?|(?<!:):(?!:))\s*\(*', masked):
        branch = format_of(argument, m.end())
        if branch is not None:
            found.append(branch)
    return found


def check(root):
    problems, calls = [], 0
    for module in MODULES:
        base = os.path.join(root, module)
        for folder, _, names in os.walk(base):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8") as f:
                    text = strip_comments(f.read())
                for m in CALL.finditer(text):
                    line = text.count("\n", 0, m.start()) + 1
                    formats = formats_of(text, m.end())
                    if not formats:
                        # The whole first argument, from the call's own parenthesis.
                        formats = formats_of(text, text.index("(", m.start()) + 1)
                    if not formats:
                        continue  # a forwarding call or a text made elsewhere
                    calls += 1
                    for fmt in formats:
                        if fmt == PASSED_ON:
                            continue
                        if not LEVEL.match(fmt) and not any(k.match(fmt) for k in KEPT):
                            problems.append(f'{rel}:{line}: log line without a level: "{fmt[:60]}"')
                if rel in DIRECT_ALLOWED:
                    continue
                for m in DIRECT.finditer(text):
                    line = text.count("\n", 0, m.start()) + 1
                    problems.append(f"{rel}:{line}: prints directly instead of through the log")
    return problems, calls


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if a != "--count"]
    found, calls = check(args[0] if args else os.getcwd())
    for p in found:
        print(p)
    if "--count" in sys.argv:
        print(f"{calls} log calls, {len(found)} problems")
    sys.exit(1 if found else 0)
