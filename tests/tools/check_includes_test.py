#!/usr/bin/env python3
"""The include check passes a tree whose includes point down and names each include that does not."""

import subprocess
import sys
import tempfile
from pathlib import Path

CHECK = sys.argv[1]

# file -> its lines; the second element says whether the check must refuse the file's include.
CASES = [
    ("src/net/link.cpp", '#include "protocol/messages/login_system.h"', False),
    ("src/net/link2.cpp", '#include "platform/engine/files/file_utils.h"', False),
    ("src/features/bag.cpp", '#include "game/navigation.h"', False),
    ("src/hud/main.cpp", '#include "app/shell/game.h"', False),
    ("src/desktop/main.cpp", '#include "assembly/launch.h"', False),
    ("src/desktop/window.cpp", "#include <SDL.h>", False),
    ("src/platform/engine/gl.cpp", "#include <GLES2/gl2.h>", False),
    ("src/app/shell/login.cpp", '#include "app/core/folders.h"', False),
    ("src/net/bad.cpp", '#include "hud/frame/main_ui.h"', True),
    ("src/data/bad.cpp", '#include "net/send.h"', True),
    ("src/features/bad.cpp", '#include "world/core/world.h"', True),
    ("src/world/bad.cpp", '#include "hud/frame/main_ui.h"', True),
    ("src/hud/bad.cpp", '#include "assembly/launch.h"', True),
    ("src/ui/bad.cpp", "#include <SDL.h>", True),
    ("src/net/curl.cpp", "#include <curl/curl.h>", True),
    ("server/handlers/bad.cpp", "#include <SDL.h>", True),
    ("src/app/core/bad.cpp", '#include "app/shell/game.h"', True),
]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        root = Path(tmp)
        for path, line, _ in CASES:
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(line + "\n")
        (root / "src/world/units").mkdir(parents=True)
        (root / "src/world/units/unit.h").write_text("#pragma once\n")
        (root / "src/world/units/unit.cpp").write_text('#include "unit.h"\n')  # beside itself
        result = subprocess.run([sys.executable, CHECK, str(root)], capture_output=True, text=True)
        reported = result.stdout
        for path, line, refused in CASES:
            if (f"{path}:1:" in reported) != refused:
                failures.append(f"{path} ({line}) was {'not ' if refused else ''}refused")
        if "unit.cpp" in reported:
            failures.append("an include of the file beside it was refused")
        if result.returncode != 1:
            failures.append(f"exit code {result.returncode} with refusals")

        for path, _, refused in CASES:
            if refused:
                (root / path).unlink()
        result = subprocess.run([sys.executable, CHECK, str(root)], capture_output=True, text=True)
        if result.returncode != 0 or result.stdout:
            failures.append(f"a tree of sound includes was refused: {result.stdout.strip()!r}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
