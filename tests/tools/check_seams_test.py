#!/usr/bin/env python3
"""The seam check names each default operation of a seam that no class of the game overrides, and only those."""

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
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
