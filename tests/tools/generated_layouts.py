#!/usr/bin/env python3
"""Checks that the layouts the art pipeline writes are exactly what its
generators write today, so that tools/make_data never undoes a change made
to the committed file instead of to its generator.

Runs the generators that write layouts with Python alone (no picture, sound
or music tools) into a temporary tree holding only what they read, and
compares every file they write with the one in data/. Prints each file that
differs or is missing from data/ and exits 1 when there is one.

Usage: generated_layouts.py <repository root>
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

# Each generator with its arguments after the root.
GENERATORS = [
    ("tools/art/gen_events.py", []),
    ("tools/art/gen_messages.py", []),
    ("tools/art/gen_bank.py", ["--layouts-only"]),
    ("tools/art/gen_shop_layout.py", []),
]
# What they read from data/. The texts are read and written back with the
# missing ones added, so the committed table must come out unchanged too.
INPUTS = [
    "data/sys/strings.xml",
    "data/game/towers_hierarchy.xml",
    "data/common/perks.xml",
]


def generate(root, out):
    """Runs every generator over the tree `out`; the folders of data/ are
    made there first, empty, for the generators that expect them."""
    for folder, _, _ in os.walk(os.path.join(root, "data")):
        os.makedirs(os.path.join(out, os.path.relpath(folder, root)), exist_ok=True)
    for name in INPUTS:
        shutil.copyfile(os.path.join(root, name), os.path.join(out, name))
    for script, args in GENERATORS:
        subprocess.run([sys.executable, os.path.join(root, script), out] + args, check=True,
                       cwd=root, stdout=subprocess.DEVNULL)


def differences(root, out):
    """The files below out/data that differ from (or are missing in) data/."""
    found = []
    for folder, _, files in os.walk(os.path.join(out, "data")):
        for name in files:
            made = os.path.join(folder, name)
            relative = os.path.relpath(made, out)
            committed = os.path.join(root, relative)
            if not os.path.isfile(committed):
                found.append(f"{relative}: written by the generators but not in the tree")
            elif not filecmp.cmp(made, committed, shallow=False):
                found.append(f"{relative}: differs from what its generator writes")
    return sorted(found)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    with tempfile.TemporaryDirectory() as out:
        generate(root, out)
        found = differences(root, out)
    for line in found:
        print(line)
    if found:
        print("Change the generator in tools/art and run tools/make_data art; "
              "the generated files are not edited by hand.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
