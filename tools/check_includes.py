#!/usr/bin/env python3
"""Checks that includes point down the layers of src/, and that the system libraries stay where they belong.

    tools/check_includes.py [ROOT]      prints each include that breaks a rule; exits 1 if there is one

The layers, lowest first. A layer includes its own files and those of the layers it lists, nothing else:

    foundation                              bytes, terms, files, text
    protocol    < foundation
    platform    < foundation                engine, host, voice (engine/files is the lowest part of it)
    net         < protocol, platform
    data        < platform
    ui          < platform
    app         < net, data, ui             settings < core < shell within it
    features    < app's lower layers        the caches, models and screens of the features
    world       < features
    game        < world
    hud         < game, app
    desktop     < everything                main(); with assembly, the only place that joins the layers at launch

`game/navigation.h` is the one typed way into the screens; features and world open screens through it although
game lies above them. `src/assembly/` is the composition root: only `src/desktop/` (and tests) include it.
SDL, OpenGL and curl are included only under `src/platform/` and `src/desktop/`.
"""

import re
import sys
from pathlib import Path

# Each layer and the layers it may include besides itself; a layer may include what those include in turn.
LAYERS = {
    "foundation": [],
    "protocol": ["foundation"],
    "platform": ["foundation"],
    "net": ["protocol", "platform"],
    "data": ["platform"],
    "ui": ["platform"],
    "app": ["net", "data", "ui"],
    "features": ["net", "data", "ui"],
    "world": ["features"],
    "game": ["world"],
    "hud": ["game", "app"],
    "assembly": ["hud"],
    "desktop": ["assembly"],
}

# Parts of a layer that are ordered among themselves, lowest first.
SUBLAYERS = {
    "app": ["settings", "core", "shell"],
}

# Headers that any layer may include, whatever its place (see the docstring).
OPEN_HEADERS = {"game/navigation.h"}

# Includes that break the order today and are known; each names the file that includes and the header.
KNOWN: set[tuple[str, str]] = set()

SYSTEM_LIBRARIES = re.compile(r"(SDL2?/|SDL[_.]|GLES\d?/|GL/|EGL/|KHR/|curl/)")
SYSTEM_LIBRARY_LAYERS = {"platform", "desktop"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def closure():
    reach = {}

    def below(layer):
        if layer not in reach:
            reach[layer] = set()
            for lower in LAYERS[layer]:
                reach[layer] |= {lower} | below(lower)
        return reach[layer]

    for layer in LAYERS:
        below(layer)
    return reach


def layer_of(relative):
    return relative.parts[0] if relative.parts else None


def resolve(src, source, name):
    """The include as a path below src/, or None where it lies elsewhere (generated, system, the project's root)."""
    beside = source.parent / name
    if beside.is_file():
        try:
            return beside.resolve().relative_to(src.resolve())
        except ValueError:
            return None
    path = Path(name)
    if path.parts and path.parts[0] in LAYERS:
        return path
    return None


def outside_problems(root):
    """The server and the benchmarks are no layer, but they too keep to the system libraries' and assembly's rules."""
    found = []
    for folder in ("server", "benchmarks"):
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp") or not source.is_file():
                continue
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                where = f"{source.relative_to(root)}:{number}: {match.group(2)}"
                if SYSTEM_LIBRARIES.match(match.group(2)):
                    found.append(f"{where}: SDL, OpenGL and curl belong under platform/ and desktop/")
                elif match.group(2).startswith("assembly/"):
                    found.append(f"{where}: only desktop/ includes assembly/")
    return found


def problems(root):
    src = root / "src"
    reach = closure()
    found = outside_problems(root)
    known_seen = set()
    for source in sorted(src.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(src)
        layer = layer_of(relative)
        if layer not in LAYERS:
            found.append(f"src/{relative}: the folder {layer} has no place in tools/check_includes.py")
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            where = f"src/{relative}:{number}: {name}"
            if SYSTEM_LIBRARIES.match(name):
                if layer not in SYSTEM_LIBRARY_LAYERS:
                    found.append(f"{where}: SDL, OpenGL and curl belong under platform/ and desktop/")
                continue
            if quote == "<":
                continue
            target = resolve(src, source, name)
            if target is None:
                continue
            upper = layer_of(target)
            if (relative.as_posix(), target.as_posix()) in KNOWN:
                known_seen.add((relative.as_posix(), target.as_posix()))
                continue
            if target.as_posix() in OPEN_HEADERS:
                continue
            if upper == layer:
                order = SUBLAYERS.get(layer)
                if order and len(relative.parts) > 1 and len(target.parts) > 1:
                    own, their = relative.parts[1], target.parts[1]
                    if own in order and their in order and order.index(their) > order.index(own):
                        found.append(f"{where}: {layer}/{own} lies below {layer}/{their}")
                continue
            if upper == "assembly" and layer != "desktop":
                found.append(f"{where}: only desktop/ includes assembly/")
            elif upper not in reach[layer]:
                found.append(f"{where}: {layer} lies below {upper}")
    for source, header in sorted(KNOWN - known_seen):
        print(f"note: src/{source} no longer includes {header}: its entry in KNOWN can go", file=sys.stderr)
    return found


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    found = problems(root)
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} includes against the layers (tools/check_includes.py)", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
