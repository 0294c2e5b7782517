#!/usr/bin/python3
"""Compiles a readable map source into the game's map file and draws its ground.

  compile_map.py SOURCE.txt --out ROOT [--no-ground]

writes ROOT/data/mapdata/<id>.mcm and, unless --no-ground, the ground pictures ROOT/data/mapground/<id>/<r>_<c>.jpg
(300 x 300, row 0 at the top), so that the map table's `url` is "data/mapground/<id>", and the map screen's picture
ROOT/data/minimap/<id>.jpg (592 x 520, tools/world/minimap.py), the map table's `mini_map`. The source format is
described in content/world/README.md.
"""

import argparse
import shutil
import struct
import sys
import zlib
from pathlib import Path

ORIGIN_BIAS = 10_000_000
INFLATED_LIMIT = 102_400
TILE_W, TILE_H = 88, 44
PICTURE = 300
NPC_KIND = 4


class SourceError(Exception):
    pass


class MapSource:
    def __init__(self):
        self.id = None
        self.kind = 0
        self.names = ["", ""]
        self.legend = {}  # char -> (mask, colour)
        self.descriptions = {}  # char -> what the legend calls it
        self.rows = []
        self.elements = []  # (id, x, y, kind, text)
        self.jumps = []  # (id, x, y, target, text)
        self.origin = None
        self.size = None

    @property
    def nx(self):
        return len(self.rows[0]) if self.rows else 0

    @property
    def ny(self):
        return len(self.rows)

    def mask(self, x, y):
        return self.legend[self.rows[y][x]][0]


def parse_colour(text, where):
    if len(text) != 7 or not text.startswith("#"):
        raise SourceError(f"{where}: colour '{text}' is not #rrggbb")
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def read_source(path):
    source = MapSource()
    section = "head"
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        where = f"{path}:{number}"
        if section == "grid":
            if line.strip() == "end":
                section = "records"
                continue
            if source.rows and len(line) != len(source.rows[0]):
                raise SourceError(f"{where}: grid row of {len(line)} tiles, the first has {len(source.rows[0])}")
            for char in line:
                if char not in source.legend:
                    raise SourceError(f"{where}: '{char}' is not in the legend")
            source.rows.append(line)
            continue
        text = line.strip()
        if not text or text.startswith("#"):
            continue
        word, _, rest = text.partition(" ")
        args = rest.split()
        if word == "map":
            source.id = int(args[0])
        elif word == "kind":
            source.kind = int(args[0])
        elif word in ("name", "name2"):
            source.names[0 if word == "name" else 1] = rest.strip()
        elif word == "origin":
            source.origin = (int(args[0]), int(args[1]))
        elif word == "size":
            source.size = (int(args[0]), int(args[1]))
        elif word == "legend":
            # legend C MASK COLOUR description...
            char = rest[0]
            fields = rest[1:].split()
            source.legend[char] = (int(fields[0], 0), parse_colour(fields[1], where))
            source.descriptions[char] = " ".join(fields[2:])
        elif word == "grid":
            section = "grid"
        elif word in ("npc", "element", "jump"):
            need = {"npc": 3, "element": 4, "jump": 4}[word]
            if len(args) < need:
                raise SourceError(f"{where}: {word} needs {need} numbers")
            numbers = [int(a) for a in args[:need]]
            label = " ".join(args[need:])
            if word == "npc":
                source.elements.append((numbers[0], numbers[1], numbers[2], NPC_KIND, label))
            elif word == "element":
                source.elements.append((*numbers, label))
            else:
                source.jumps.append((*numbers, label))
        else:
            raise SourceError(f"{where}: unknown line '{word}'")
    if source.id is None or not source.rows:
        raise SourceError(f"{path}: a map needs 'map ID' and a grid")
    for _, x, y, _, _ in source.elements + source.jumps:
        if not (0 <= x < source.nx and 0 <= y < source.ny) or source.mask(x, y) == 0:
            raise SourceError(f"{path}: ({x}, {y}) of an NPC or jump is not a walkable tile")
    return source


def placement(source):
    """Origin and size in map pixels: by default the diamond of the grid just fits."""
    nx, ny = source.nx, source.ny
    origin = source.origin or (ny * TILE_W // 2, 0)
    size = source.size or ((nx + ny) * TILE_W // 2, (nx + ny) * TILE_H // 2)
    return origin, size


def text_field(text, size):
    data = text.encode("utf-8")[:size - 1]
    return data + b"\0" * (size - len(data))


def content_of(source):
    (ox, oy), (width, height) = placement(source)
    out = [struct.pack(">i", source.id), bytes([0, 0, 0, source.kind & 0xFF])]
    out += [text_field(source.names[0], 32), text_field(source.names[1], 32)]
    out.append(struct.pack(">8i", source.nx, source.ny, len(source.elements), len(source.jumps),
                           ox + ORIGIN_BIAS, oy + ORIGIN_BIAS, width, height))
    # All y of x = 0 first.
    out.append(bytes(source.mask(x, y) for x in range(source.nx) for y in range(source.ny)))
    for eid, x, y, kind, label in source.elements:
        data = label.encode("utf-8")
        out.append(struct.pack(">5i", eid, x, y, kind, len(data)) + data)
    for jid, x, y, target, label in source.jumps:
        data = label.encode("utf-8")
        out.append(struct.pack(">12i", jid, x, y, target, 0, 0, 0, 0, 0, 0, 0, len(data)) + data)
    content = b"".join(out)
    if len(content) > INFLATED_LIMIT:
        raise SourceError(f"map {source.id}: {len(content)} bytes, more than a map file may hold")
    return content


def draw_ground(source, folder):
    from PIL import Image, ImageDraw

    (ox, oy), (width, height) = placement(source)
    blocked = next((c for m, c in source.legend.values() if m == 0), (40, 48, 40))
    picture = Image.new("RGB", (width, height), tuple(v // 2 for v in blocked))
    pen = ImageDraw.Draw(picture)
    for y in range(source.ny):
        for x in range(source.nx):
            mask, colour = source.legend[source.rows[y][x]]
            # The tile's map point is the top corner of its diamond.
            cx, cy = (x - y) * TILE_W // 2 + ox, (x + y) * TILE_H // 2 + oy
            shade = ((x * 7 + y * 13) % 5 - 2) * 4
            fill = tuple(max(0, min(255, v + shade)) for v in colour)
            corners = [(cx, cy), (cx + TILE_W // 2, cy + TILE_H // 2), (cx, cy + TILE_H), (cx - TILE_W // 2, cy + TILE_H // 2)]
            pen.polygon(corners, fill=fill, outline=tuple(max(0, v - 18) for v in fill) if mask else None)
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    rows, cols = -(-height // PICTURE), -(-width // PICTURE)
    for r in range(rows):
        for c in range(cols):
            box = (c * PICTURE, r * PICTURE, min(width, (c + 1) * PICTURE), min(height, (r + 1) * PICTURE))
            picture.crop(box).save(folder / f"{r}_{c}.jpg", quality=82)
    return rows, cols


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source")
    parser.add_argument("--out", required=True)
    parser.add_argument("--no-ground", action="store_true")
    args = parser.parse_args()
    try:
        source = read_source(args.source)
        content = content_of(source)
    except (SourceError, ValueError, IndexError) as error:
        sys.exit(f"compile_map: {error}")
    root = Path(args.out)
    target = root / "data" / "mapdata" / f"{source.id}.mcm"
    target.parent.mkdir(parents=True, exist_ok=True)
    if not args.no_ground:
        import minimap

        draw_ground(source, root / "data" / "mapground" / str(source.id))
        picture = root / "data" / "minimap" / f"{source.id}.jpg"
        picture.parent.mkdir(parents=True, exist_ok=True)
        unfinished = picture.with_name(picture.name + ".tmp")
        minimap.draw(source, *placement(source)).save(unfinished, "JPEG", quality=88)
        unfinished.replace(picture)
    temporary = target.with_suffix(".tmp")
    temporary.write_bytes(zlib.compress(content))
    temporary.replace(target)


if __name__ == "__main__":
    main()
