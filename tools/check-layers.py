#!/usr/bin/env python3
"""Keeps the imports between the folders under src/ pointing down.

A file may include headers of its own folder and of folders on a lower layer. An include of a
higher layer, or of a sibling on the same layer, is a violation. A folder's ui/ subfolder
belongs to the same layer as the folder. Violations that exist today are listed in
tools/layers-known.txt; the check fails on any violation not in that list, and on a listed
one that is gone, so that the list only shrinks.

Usage: check-layers.py [--root DIR] [--known FILE] [--print-known]
"""

import argparse
import os
import re
import sys

# Lowest layer first. Folders on one line are siblings and may not include each other.
LAYERS = [
    ["platform"],
    ["widgets"],
    ["panels"],
    ["imaging"],
    ["catalogue"],
    ["session"],
    ["preview"],
    ["workspace"],
    ["browse"],
    ["records"],
    ["engine"],
    ["windows", "registration", "fileops"],
    ["app", "cat"],
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_ranks(layers):
    ranks = {}
    for rank, folders in enumerate(layers):
        for folder in folders:
            ranks[folder] = rank
    return ranks


class Include:
    def __init__(self, file, line, target):
        self.file = file  # relative to the root, with forward slashes
        self.line = line
        self.target = target

    def key(self):
        return (self.file, self.target)


def scan(root, layers=LAYERS):
    """Returns (violations, errors): includes that break the order, and problems that make
    the order undecidable (a folder under src/ that has no layer)."""
    ranks = layer_ranks(layers)
    src = os.path.join(root, "src")
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    errors = [f"src/{d}: folder has no layer; add it to LAYERS in tools/check-layers.py"
              for d in folders if d not in ranks]
    violations = []
    for folder in folders:
        if folder not in ranks:
            continue
        for dirpath, dirnames, filenames in os.walk(os.path.join(src, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE_RE.match(text)
                        if not m or "/" not in m.group(1):
                            continue
                        target = m.group(1)
                        top = target.split("/", 1)[0]
                        if top == folder or top not in ranks:
                            continue
                        if ranks[top] >= ranks[folder]:
                            violations.append(Include(rel, number, target))
    return violations, errors


def read_known(path):
    """Entries "FILE: include" with their line in the list; '#' starts a comment."""
    known = {}
    if not os.path.exists(path):
        return known
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            text = text.split("#", 1)[0].strip()
            if not text:
                continue
            file, sep, target = text.partition(":")
            if not sep:
                raise ValueError(f"{path}:{number}: expected 'FILE: include', got '{text}'")
            known[(file.strip(), target.strip())] = number
    return known


def check(root, known_path, out=sys.stdout, layers=LAYERS):
    """Prints what is wrong and a summary; returns the exit status."""
    violations, errors = scan(root, layers)
    try:
        known = read_known(known_path)
    except ValueError as e:
        errors.append(str(e))
        known = {}
    found = {v.key() for v in violations}
    new = [v for v in violations if v.key() not in known]
    stale = sorted((number, key) for key, number in known.items() if key not in found)
    for e in errors:
        print(e, file=out)
    for v in new:
        print(f'{v.file}:{v.line}: #include "{v.target}"', file=out)
    for number, (file, target) in stale:
        print(f"{os.path.relpath(known_path, root)}:{number}: {file}: {target} is no longer "
              "included; remove it from the list", file=out)
    listed = len(violations) - len(new)
    print(f"layers: {listed} known violation(s), {len(new)} new, {len(stale)} no longer "
          "present", file=out)
    return 1 if errors or new or stale else 0


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Checks that includes under src/ point down.")
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--known", default=None, help="default: tools/layers-known.txt")
    parser.add_argument("--print-known", action="store_true",
                        help="print today's violations in the format of the known list")
    args = parser.parse_args(argv)
    known = args.known or os.path.join(args.root, "tools", "layers-known.txt")
    if args.print_known:
        violations, errors = scan(args.root)
        for e in errors:
            print(e, file=sys.stderr)
        for key in sorted({v.key() for v in violations}):
            print(f"{key[0]}: {key[1]}")
        return 1 if errors else 0
    return check(args.root, known)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
