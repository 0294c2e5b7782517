#!/usr/bin/env python3
"""Counts the objects that a change to each header of src/ rebuilds, from a built tree's own dependency lists.

    tools/header_reach.py [--build build/release] [--top 10] [HEADER...]

With no header, prints the headers (of src/ and generated) that the most objects depend on; with headers (as
src/ui/panel.h or ui/panel.h), prints how many objects each one rebuilds and how many headers of src/ include it,
directly and through others.
Only the objects that the tree has built count, so build the targets whose figures are wanted first.
"""

import argparse
import re
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def objects_by_header(build):
    """Each header of src/ (a path from the project's root) or generated in the tree (generated/...), with the objects
    that depend on it."""
    listing = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], capture_output=True, text=True, check=True)
    reach = defaultdict(set)
    target = None
    for line in listing.stdout.splitlines():
        if not line.startswith(" ") and ": #deps" in line:
            target = line.split(": #deps")[0]
        elif line.strip() and target and target.endswith(".o"):
            path = (build / line.strip()).resolve()
            if path.suffix != ".h":
                continue
            if path.is_relative_to(ROOT / "src"):
                reach[path.relative_to(ROOT).as_posix()].add(target)
            elif path.is_relative_to(build.resolve() / "generated"):
                reach[path.relative_to(build.resolve()).as_posix()].add(target)
    return reach


def includers(header):
    """The headers of src/ that include this one (src/... path), directly and through other headers of src/."""
    src = ROOT / "src"
    included_by = defaultdict(set)
    for source in src.rglob("*.h"):
        for name in INCLUDE.findall(source.read_text(errors="replace")):
            beside = source.parent / name
            target = beside if beside.is_file() else src / name
            if target.is_file():
                included_by[target.resolve().relative_to(ROOT).as_posix()].add(source.relative_to(ROOT).as_posix())
    direct = included_by[header]
    seen, todo = set(), list(direct)
    while todo:
        name = todo.pop()
        if name not in seen:
            seen.add(name)
            todo.extend(included_by[name])
    return len(direct), len(seen)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "release")
    parser.add_argument("--top", type=int, default=10)
    parser.add_argument("headers", nargs="*")
    args = parser.parse_args()
    reach = objects_by_header(args.build)
    if not reach:
        sys.exit(f"{args.build} has no dependency lists: build it first")
    total = len({target for targets in reach.values() for target in targets})
    print(f"{total} objects depend on headers of the project")
    if not args.headers:
        for header, targets in sorted(reach.items(), key=lambda item: (-len(item[1]), item[0]))[: args.top]:
            print(f"{len(targets):5}  {header}")
        return
    for header in args.headers:
        header = header if header.startswith(("src/", "generated/")) else f"src/{header}"
        direct, through = includers(header)
        count = len(reach.get(header, ()))
        print(f"{count:5}  {header}  (included by {direct} headers, {through} with those through others)")


if __name__ == "__main__":
    main()
