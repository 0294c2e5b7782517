#!/usr/bin/env python3
"""Checks that every seam between the layers is filled by the game.

    tools/check_seams.py [ROOT]     prints each seam operation that nothing fills; exits 1 if there is one

A seam is an interface that a lower layer declares for what it needs from above (the unit context, the HUD's world,
the dungeon host, ...), with a default body that answers while the game is not up and in tests. The composition
root, src/assembly/, installs the game's own classes. A seam is a class with a virtual operation that has a body in
its header and that a class of src/assembly/ derives from, directly or through another class. Each of its operations
with a default body must be overridden by some class of src/ that derives from it; else the game runs the default,
and what the lower layer asks for never happens.

An operation whose default is the game's answer too says so with a comment `// seam: default` on its line.
"""

import re
import sys
from pathlib import Path

CLASS = re.compile(r"^(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::\s*([^{]+))?\{")
VIRTUAL = re.compile(r"^\s*virtual\s+[^(;]*?(\w+)\s*\([^;]*?\)[^;{]*\{")
OVERRIDE = re.compile(r"(\w+)\s*\([^;{]*?\)[^;{(]*\boverride\b")


def classes(path):
    """Yields (name, bases, body lines) of each class defined at namespace level in a file."""
    lines = path.read_text(encoding="utf-8").splitlines()
    i = 0
    while i < len(lines):
        # A class head may wrap onto the next line.
        head = lines[i]
        if re.match(r"^(class|struct)\s+\w+", head) and "{" not in head and not head.rstrip().endswith(";"):
            if i + 1 < len(lines):
                head = head + " " + lines[i + 1].strip()
        match = CLASS.match(head)
        if not match:
            i += 1
            continue
        bases = [re.sub(r"^(public|protected|private)\s+", "", b.strip()).split("::")[-1].split("<")[0]
                 for b in (match.group(2) or "").split(",") if b.strip()]
        body = []
        i += 1
        while i < len(lines) and not lines[i].startswith("};"):
            body.append(lines[i])
            i += 1
        yield match.group(1), bases, body
        i += 1


def joined(body):
    """The body's lines with declarations that wrap joined, so that one declaration is one line."""
    out, pending = [], ""
    for line in body:
        text = line.split("//")[0] if "// seam: default" not in line else line
        pending = (pending + " " + text.strip()) if pending else text
        if pending.count("(") > pending.count(")"):
            continue
        out.append(pending)
        pending = ""
    if pending:
        out.append(pending)
    return out


def check(root):
    src = root / "src"
    declared = {}  # class -> (file, bases, defaults, overrides)
    for path in sorted(src.rglob("*.h")) + sorted(src.rglob("*.cpp")):
        for name, bases, body in classes(path):
            lines = joined(body)
            defaults = [m.group(1) for line in lines if (m := VIRTUAL.match(line)) and "// seam: default" not in line]
            overrides = {m.group(1) for line in lines for m in OVERRIDE.finditer(line)}
            declared.setdefault(name, (path, bases, defaults, overrides))

    def ancestors(name, seen=()):
        for base in declared.get(name, (None, [], [], set()))[1]:
            if base in declared and base not in seen:
                yield base
                yield from ancestors(base, seen + (base,))

    assembled = {name for name, (path, *_) in declared.items() if (src / "assembly") in path.parents}
    seams = {base for name in assembled for base in ancestors(name) if declared[base][2]}
    faults = []
    for seam in sorted(seams):
        path, _, defaults, _ = declared[seam]
        filled = set()
        for name, (_, _, _, overrides) in declared.items():
            if seam in ancestors(name):
                filled |= overrides
        for operation in defaults:
            if operation not in filled:
                faults.append(f"{path.relative_to(root)}: {seam}::{operation} keeps its default: nothing fills it")
    return faults


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
