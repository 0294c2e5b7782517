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

An operation that fills a seam must also take what the lower layer hands it: a parameter of its definition that is
left unnamed, named only in a comment (`int /*roleId*/`) or never read in its body is named too, for what the lower
layer passes is then dropped on the way. A definition that rightly leaves one unread says why with a comment
`// seam: unread` on the line of its opening brace.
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


def balanced(text, start, opening, closing):
    """The index just past the bracket that closes the one at `start`; -1 when it is not closed."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == opening:
            depth += 1
        elif text[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
    return -1


def split_parameters(text):
    """The parameters of a parameter list, split at its top-level commas."""
    out, depth, piece = [], 0, ""
    for ch in text:
        if ch in "(<[{":
            depth += 1
        elif ch in ")>]}":
            depth -= 1
        if ch == "," and depth == 0:
            out.append(piece)
            piece = ""
        else:
            piece += ch
    if piece.strip():
        out.append(piece)
    return out


def unread_parameters(parameters, body):
    """The parameters (by name, or by their type when unnamed) that the body never reads."""
    code = re.sub(r"//[^\n]*|/\*.*?\*/", " ", body, flags=re.S)
    unread = []
    for parameter in split_parameters(parameters):
        parameter = parameter.split("=")[0].strip()
        if not parameter or parameter == "void":
            continue
        commented = re.search(r"/\*\s*(\w+)\s*\*/\s*$", parameter)
        if commented:
            unread.append(commented.group(1))
            continue
        named = re.search(r"(?<![:\w])(\w+)\s*(?:\[[^\]]*\])?$", parameter)
        words = re.findall(r"\w+", parameter)
        # A lone word, or a type whose last word is a keyword or a qualifier, names no parameter.
        if not named or len(words) < 2 or named.group(1) in {"const", "int", "bool", "float", "double", "char",
                                                               "long", "short", "unsigned", "signed", "auto"} \
                or parameter.rstrip().endswith(("*", "&", ">")):
            unread.append(" ".join(parameter.split()))
            continue
        if not re.search(r"\b" + re.escape(named.group(1)) + r"\b", code):
            unread.append(named.group(1))
    return unread


def definitions(text, name, inline):
    """Yields (parameters, body) of each definition of the operation in a text: `Class::name(...) ... {` out of its
    class, or, with `inline`, `name(...) ... override ... {` inside it."""
    pattern = re.compile((r"\b" if inline else r"") + re.escape(name) + r"\s*\(")
    for match in pattern.finditer(text):
        start = match.end() - 1
        end = balanced(text, start, "(", ")")
        if end < 0:
            continue
        tail = re.match(r"[^;{()]*", text[end:]).group(0)
        if inline and "override" not in tail:
            continue
        brace = end + len(tail)
        if brace >= len(text) or text[brace] != "{":
            continue
        close = balanced(text, brace, "{", "}")
        if close < 0:
            continue
        line_end = text.find("\n", brace)
        if "// seam: unread" in text[brace:line_end if line_end >= 0 else len(text)]:
            continue
        yield text[start + 1:end - 1], text[brace:close]


def dropped_parameters(src, declared, seams, ancestors):
    """The parameters that an operation filling a seam drops, one line each."""
    texts = {path: path.read_text(encoding="utf-8") for path in sorted(src.rglob("*.h")) + sorted(src.rglob("*.cpp"))}
    faults = []
    for name, (path, _, _, overrides, *_) in sorted(declared.items()):
        filling = {op for seam in seams if seam in ancestors(name) for op in declared[seam][2] + declared[seam][4]}
        for operation in sorted(overrides & filling):
            found = []
            for other, text in texts.items():
                found += list(definitions(text, name + "::" + operation, False))
            body = declared[name][5]
            found += list(definitions(body, operation, True))
            for parameters, code in found:
                for parameter in unread_parameters(parameters, code):
                    faults.append(f"{path.relative_to(src.parent)}: {name}::{operation} drops its parameter "
                                  f"{parameter}")
    return faults


def check(root):
    src = root / "src"
    declared = {}  # class -> (file, bases, defaults, overrides)
    for path in sorted(src.rglob("*.h")) + sorted(src.rglob("*.cpp")):
        for name, bases, body in classes(path):
            lines = joined(body)
            defaults = [m.group(1) for line in lines if (m := VIRTUAL.match(line)) and "// seam: default" not in line]
            overrides = {m.group(1) for line in lines for m in OVERRIDE.finditer(line)}
            virtuals = [m.group(1) for line in lines if (m := VIRTUAL.match(line))]
            declared.setdefault(name, (path, bases, defaults, overrides, virtuals, "\n".join(body)))

    def ancestors(name, seen=()):
        for base in declared.get(name, (None, [], [], set(), [], ""))[1]:
            if base in declared and base not in seen:
                yield base
                yield from ancestors(base, seen + (base,))

    assembled = {name for name, (path, *_) in declared.items() if (src / "assembly") in path.parents}
    seams = {base for name in assembled for base in ancestors(name) if declared[base][2]}
    faults = []
    for seam in sorted(seams):
        path, _, defaults, *_ = declared[seam]
        filled = set()
        for name, (_, _, _, overrides, *_) in declared.items():
            if seam in ancestors(name):
                filled |= overrides
        for operation in defaults:
            if operation not in filled:
                faults.append(f"{path.relative_to(root)}: {seam}::{operation} keeps its default: nothing fills it")
    return faults + dropped_parameters(src, declared, seams, ancestors)


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
