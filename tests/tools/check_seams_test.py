#!/usr/bin/env python3
"""The seam check names each default operation of a seam that no class of the game overrides, and only those; and
each parameter that an operation filling a seam drops, and only those."""

import subprocess
import sys
import tempfile
from pathlib import Path

CHECK = sys.argv[1]

SEAM = """#pragma once
// What the units ask of the game.
class XContext {
public:
    virtual ~XContext() = default;
    virtual int mapId() const { return 0; }
    virtual void countKill(bool /*rare*/) {}
    virtual void armHint(int /*monster*/,
                         bool /*first*/) {}
    virtual bool tablet() const { return false; }  // seam: default
    virtual void abstractOne() = 0;
};
"""

# The world fills one operation, the assembly's port another through the world's class; armHint stays unfilled.
WORLD = """#pragma once
#include "world/context.h"
class XWorldContext : public XContext {
public:
    int mapId() const override;
};
"""
PORT = """#pragma once
#include "world/world_context.h"
namespace assembly {
class ContextPort final
    : public XWorldContext {
public:
    void countKill(bool rare) override;
    void abstractOne() override {}
};
}  // namespace assembly
"""

# A class with defaults that the assembly does not derive from is no seam.
HELPER = """#pragma once
class XLocal {
public:
    virtual void draw() {}
};
"""


def run(root):
    result = subprocess.run([sys.executable, CHECK, str(root)], capture_output=True, text=True)
    return result.returncode, result.stdout


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        root = Path(tmp)
        for path, text in [("src/world/context.h", SEAM), ("src/world/world_context.h", WORLD),
                           ("src/assembly/context_port.h", PORT), ("src/ui/local.h", HELPER)]:
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text)
        code, out = run(root)
        if code != 1 or "XContext::armHint" not in out:
            failures.append(f"the unfilled operation was not named (exit {code}): {out}")
        for filled in ["mapId", "countKill", "tablet", "abstractOne", "draw"]:
            if f"::{filled} " in out:
                failures.append(f"{filled} was named: {out}")
        port = root / "src/assembly/context_port.h"
        port.write_text(port.read_text().replace("    void abstractOne", "    void armHint(int, bool) override;\n"
                                                                       "    void abstractOne"))
        code, out = run(root)
        if code != 0 or out:
            failures.append(f"a tree with every seam filled was refused (exit {code}): {out}")

        # Definitions that take what they are handed, and three that drop it: named in a comment only, unnamed,
        # and named but never read.
        (root / "src/assembly/context_port.cpp").write_text("""#include "assembly/context_port.h"
namespace assembly {
void ContextPort::countKill(bool rare) {
    if (rare) count();
}
void ContextPort::armHint(int monster, bool first) {
    hint(monster, first);
}
}  // namespace assembly
""")
        code, out = run(root)
        if code != 0 or out:
            failures.append(f"definitions that read every parameter were refused (exit {code}): {out}")
        for dropped, definition in [("rare", "void ContextPort::countKill(bool /*rare*/) {\n    count();\n}"),
                                    ("bool", "void ContextPort::countKill(bool) {\n    count();\n}"),
                                    ("first", "void ContextPort::armHint(int monster, bool first) {\n"
                                              "    hint(monster, true);  // first\n}")]:
            cpp = root / "src/assembly/context_port.cpp"
            text = cpp.read_text()
            start = text.index("void ContextPort::" + definition.split("::")[1].split("(")[0])
            end = text.index("}\n", start) + 2
            cpp.write_text(text[:start] + definition + "\n" + text[end:])
            code, out = run(root)
            if code != 1 or f"drops its parameter {dropped}" not in out:
                failures.append(f"the dropped parameter {dropped} was not named (exit {code}): {out}")
            cpp.write_text(text)
        # Inline in the class, and a drop that says why.
        port.write_text(port.read_text().replace("    void abstractOne() override {}",
                                                 "    void abstractOne() override {}\n"
                                                 "    int mapId() const override { return 0; }"))
        header = root / "src/world/world_context.h"
        header.write_text(header.read_text().replace("int mapId() const override;",
                                                     "void countKill(bool /*rare*/) override {}"))
        code, out = run(root)
        if code != 1 or "XWorldContext::countKill drops its parameter rare" not in out:
            failures.append(f"the inline drop was not named (exit {code}): {out}")
        header.write_text(header.read_text().replace("override {}", "override {  // seam: unread\n    }"))
        code, out = run(root)
        if code != 0 or out:
            failures.append(f"a drop that says why was refused (exit {code}): {out}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
