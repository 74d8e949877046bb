#!/usr/bin/env python3
"""Counts how the libraries reach one another and their shared objects.

    python3 scripts/layer-report.py [ROOT] [--all]

Prints, for the library folders (tests, tools and benchmarks are not read):
- include lines per pair of top folders (the number of `#include "X/...`
  lines in the files of folder Y, for X != Y), with the folders that reach
  one another in a circle, and the same among the battle's inner folders
  (its top, towers/, enemies/, hud/, tutorial/);
- the `std::function` slots of the hook tables (every `*Link.h`);
- the classes that derive from `Engine::cSingleton<T>`;
- the public static pointers to an object, whatever their name (the check
  of scripts/check-includes.py, which fails on any);
- the file-scope `g_` pointers to an object (`T* g_x` or a
  `std::unique_ptr<T> g_x` at namespace scope in a .cpp).
The counts are read from the text with regular expressions, so they are
figures for a report, not a check.
"""
import importlib.util
import os
import re
import sys

_spec = importlib.util.spec_from_file_location(
    "check_includes", os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-includes.py"))
check_includes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_includes)

FOLDERS = ["Platform", "Engine", "Gfx", "Gui", "Progress", "Widgets", "Events", "Battle",
           "Menus", "Shop", "Social", "Editor", "App"]
INNER = ["top", "towers", "enemies", "hud", "tutorial"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z]+)/([^"]*)"')
FUNCTION_SLOT = re.compile(r"std::function\s*<")
SINGLETON = re.compile(r"\b(?:class|struct)\s+(\w+)[^;{]*?cSingleton\s*<\s*\1\s*>", re.S)
G_POINTER = re.compile(
    r"^(?:static\s+)?(?:[\w:]+(?:<[\w:, ]+>)?\s*\*\s*|std::unique_ptr<[\w:]+>\s+)(g_\w+)\s*(?:=|;|\{)")


def sources(root, folder):
    for base, _, names in os.walk(os.path.join(root, folder)):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    yield os.path.relpath(path, root), f.read()


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def count_slots(code):
    """The std::function members: one nested in another's signature is not a slot."""
    count, end = 0, 0
    for m in FUNCTION_SLOT.finditer(code):
        if m.start() < end:
            continue
        depth, i = 1, m.end()
        while depth and i < len(code):
            depth += {"<": 1, ">": -1}.get(code[i], 0)
            i += 1
        count, end = count + 1, i
    return count


def inner_of(rest):
    """The battle's inner folder of a path below Battle/include/Battle or Battle/src."""
    first = rest.split("/")[0]
    return first if first in INNER and "/" in rest else "top"


def circles(pairs, folders):
    """Groups of folders that reach one another through includes."""
    reach = {f: {x for (y, x) in pairs if y == f} for f in folders}
    changed = True
    while changed:
        changed = False
        for f in folders:
            more = set().union(*(reach[x] for x in reach[f])) - reach[f] if reach[f] else set()
            if more:
                reach[f] |= more
                changed = True
    groups = []
    for f in folders:
        group = sorted({f} | {x for x in reach[f] if f in reach[x]}, key=folders.index)
        if len(group) > 1 and group not in groups:
            groups.append(group)
    return groups


def report(root, folders):
    pairs, inner = {}, {}
    slots, singletons, instances, pointers = [], [], [], []
    for folder in FOLDERS:
        if not os.path.isdir(os.path.join(root, folder)):
            continue
        for path, text in sources(root, folder):
            code = strip_comments(text)
            lines = code.split("\n")
            for line in lines:
                m = INCLUDE.match(line)
                if m and m.group(1) in folders and m.group(1) != folder:
                    key = (folder, m.group(1))
                    pairs[key] = pairs.get(key, 0) + 1
                if folder == "Battle" and m and m.group(1) == "Battle":
                    parts = path.split("/")
                    own = inner_of("/".join(parts[3:] if parts[1] == "include" else parts[2:]))
                    key = (own, inner_of(m.group(2)))
                    if key[0] != key[1]:
                        inner[key] = inner.get(key, 0) + 1
            if path.endswith("Link.h"):
                count = count_slots(code)
                if count:
                    slots.append((path, count))
            for m in SINGLETON.finditer(code):
                singletons.append((path, m.group(1)))
            if path.endswith(".h"):
                instances += check_includes.public_static_pointers(os.path.join(root, path), path)
            else:
                for number, line in enumerate(lines, 1):
                    m = G_POINTER.match(line)
                    if m:
                        pointers.append(f"{path}:{number}: {m.group(1)}")
    return pairs, inner, slots, singletons, instances, pointers


def matrix(title, pairs, shown):
    print(title)
    width = max(len(f) for f in shown) + 1
    print(" " * width + "".join(f"{f[:8]:>9}" for f in shown))
    for y in shown:
        cells = "".join(f"{(pairs.get((y, x), 0) if x != y else '-'):>9}" for x in shown)
        print(f"{y:<{width}}{cells}")
    print(f"  total {sum(pairs.values())} lines over {len(pairs)} pairs")
    groups = circles(pairs, shown)
    print("  circles: " + ("; ".join(" <-> ".join(g) for g in groups) if groups else "none"))


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    root = args[0] if args else os.getcwd()
    folders = [f for f in FOLDERS if os.path.isdir(os.path.join(root, f))]
    pairs, inner, slots, singletons, instances, pointers = report(root, folders)

    matrix('Include lines between top folders: row Y holds this many `#include "X/...` lines of column X',
           pairs, folders)
    matrix("\nInclude lines between the battle's inner folders (top: Battle/*.h itself)",
           inner, INNER)

    print(f"\nstd::function slots in *Link.h: {sum(c for _, c in slots)} in {len(slots)} files")
    for path, count in slots:
        print(f"  {count:4}  {path}")
    print(f"\nClasses deriving from cSingleton<T>: {len(singletons)}")
    for folder in FOLDERS:
        names = [n for p, n in singletons if p.startswith(folder + "/")]
        if names:
            print(f"  {folder}: {' '.join(names)}")
    print(f"\nPublic static pointers to an object: {len(instances)}")
    for where in instances:
        print(f"  {where}")
    print(f"\nFile-scope g_ object pointers: {len(pointers)}")
    for where in pointers:
        print(f"  {where}")


if __name__ == "__main__":
    main(sys.argv[1:])
