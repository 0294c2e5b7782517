#!/usr/bin/python3
"""Checks the generated content tree against its sources.

  check_content.py CHECK --source ROOT --content DIR
  CHECK: pictures | maps | plists | texts | codetexts | servermap | generator
"""

import argparse
import filecmp
import plistlib
import re
import subprocess
import sys
import tempfile
import wave
from pathlib import Path
from xml.etree import ElementTree

from PIL import Image

PNG_MAGIC = b"\x89PNG\r\n\x1a\n"
PICTURE_KINDS = {"panel", "button", "icon", "bar", "cell", "frame", "label", "scenery"}


class Checker:
    def __init__(self, source, content):
        self.source = Path(source)
        self.content = Path(content)
        self.failures = []
        sys.path.insert(0, str(self.source / "tools/content"))
        import generate
        import manifest
        self.generate = generate
        self.manifest = manifest

    def fail(self, message):
        self.failures.append(message)

    def manifests(self):
        return sorted((self.source / "content").glob("*/pictures.manifest"))

    def entries(self):
        for path in self.manifests():
            yield from self.generate.read_manifest(path, str(path.relative_to(self.source)))

    # ------------------------------------------------------------------------------------------------------------

    def check_pictures(self):
        """Every manifest line made its files, pictures at the size the line gives; files/ is copied as it is."""
        count = 0
        for e in self.entries():
            for rel in self.generate.outputs_of(e):
                path = self.content / rel
                count += 1
                if not path.is_file():
                    self.fail(f"{e.where}: {rel} was not made")
                    continue
                if e.kind in PICTURE_KINDS:
                    with Image.open(path) as img:
                        if img.size != e.size:
                            self.fail(f"{e.where}: {rel} is {img.size}, not {e.size}")
                    if not rel.lower().endswith((".jpg", ".jpeg")) and path.read_bytes()[:8] != PNG_MAGIC:
                        self.fail(f"{e.where}: {rel} does not hold PNG data")
                elif e.kind == "sound":
                    with wave.open(str(path)) as w:
                        seconds = w.getnframes() / w.getframerate()
                    if abs(seconds - e.seconds) > 0.01:
                        self.fail(f"{e.where}: {rel} lasts {seconds:.3f} s, not {e.seconds} s")
                elif e.kind == "font" and rel.endswith(".fnt"):
                    self._check_font(e, path)
        for folder in sorted((self.source / "content").glob("*/files")):
            for src in folder.rglob("*"):
                if src.is_file():
                    dst = self.content / src.relative_to(folder)
                    count += 1
                    if not dst.is_file() or not filecmp.cmp(src, dst, shallow=False):
                        self.fail(f"{src.relative_to(self.source)} is not copied to {dst.relative_to(self.content)}")
        if count == 0:
            self.fail("no content at all")
        # Pictures that the tables name: the new-function cards', the NPC dialogs' busts, the target heads and the
        # country offices' companions.
        def rows(table, tag):
            return ElementTree.parse(self.content / "xmllib" / table).getroot().iter(tag)

        named = [(f"newfunc.xml notice {row.get('id')}", row.get("pic", "")) for row in rows("newfunc.xml", "func")]
        for row in rows("npc_base.xml", "npcbase"):
            for kind in ("bust", "head"):
                if row.get(kind):
                    named.append((f"npc_base.xml NPC {row.get('npc_id')}",
                                  f"data/uiframe/{kind}/{row.get(kind)}.png"))
        named += [(f"monster.xml monster {row.get('type_id')}", f"data/uiframe/head/{row.get('head')}.png")
                  for row in rows("monster.xml", "monster") if row.get("head")]
        # The companions of a country office are drawn from the monsters' standing and walking sheets.
        for row in rows("country_job.xml", "job"):
            for action in ("stand", "move"):
                named.append((f"country_job.xml office {row.get('id')}",
                              f"plist/monster/{row.get('plist')}_{action}.plist"))
        for who, picture in named:
            if not (self.content / picture).is_file():
                self.fail(f"xmllib/{who} shows {picture}, which is not made")

    def check_maps(self):
        """Every map one can stand on has its title and its map-screen picture at the size the screen draws, and the
        picture shows the map's own ground where the screen marks it: the middle of a lake is blue there, of a field
        or a wood green."""
        sys.path.insert(0, str(self.source / "tools/world"))
        import compile_map
        import minimap

        for row in ElementTree.parse(self.content / "xmllib/map.xml").getroot().iter("map"):
            if not (self.content / f"data/mapdata/{row.get('id')}.mcm").is_file():
                continue
            for kind, size in (("title", (200, 44)), ("mini_map", (592, 520))):
                path = self.content / row.get(kind, "")
                if not path.is_file():
                    self.fail(f"xmllib/map.xml map {row.get('id')} shows {row.get(kind)}, which is not made")
                    continue
                with Image.open(path) as img:
                    if img.size != size:
                        self.fail(f"{row.get(kind)} is {img.size}, not {size}")
        sampled = 0
        for path in sorted((self.source / "content/world/maps").glob("*.txt")):
            source = compile_map.read_source(path)
            (ox, oy), (width, height) = compile_map.placement(source)
            picture = self.content / f"data/minimap/{source.id}.jpg"
            if not picture.is_file():
                self.fail(f"{picture.relative_to(self.content)} of {path.name} was not made")
                continue
            looks = {c: minimap.look_of(mask, source.descriptions[c]) for c, (mask, _) in source.legend.items()}
            with Image.open(picture) as img:
                rgb = img.convert("RGB")
                for y in range(1, source.ny - 1):
                    for x in range(1, source.nx - 1):
                        char = source.rows[y][x]
                        wanted = {"water": 2, "grass": 1, "trees": 1}.get(looks[char])
                        if wanted is None or any(source.rows[y + j][x + i] != char
                                                 for i in (-1, 0, 1) for j in (-1, 0, 1)):
                            continue
                        # The tile's middle in map pixels, then where the map screen puts that point.
                        mx, my = (x - y) * compile_map.TILE_W // 2 + ox, (x + y + 1) * compile_map.TILE_H // 2 + oy
                        colour = rgb.getpixel((mx * 592 // width, my * 520 // height))
                        sampled += 1
                        if colour.index(max(colour)) != wanted:
                            self.fail(f"{path.name}: tile ({x}, {y}), {looks[char]}, is {colour} on the picture")
        if sampled == 0:
            self.fail("no lake, field or wood on any map to look at")

    def _check_font(self, e, path):
        text = path.read_text()
        page = re.search(r'page id=0 file="([^"]+)"', text)
        common = re.search(r"scaleW=(\d+) scaleH=(\d+)", text)
        if not page or not common:
            self.fail(f"{e.where}: {path.name} lacks its page or common line")
            return
        with Image.open(path.parent / page.group(1)) as img:
            if img.size != (int(common.group(1)), int(common.group(2))):
                self.fail(f"{e.where}: the page of {path.name} is not scaleW x scaleH")
        ids = set()
        for m in re.finditer(r"char id=(\d+) x=(\d+) y=(\d+) width=(\d+) height=(\d+)", text):
            i, x, y, w, h = map(int, m.groups())
            ids.add(i)
            if x + w > int(common.group(1)) or y + h > int(common.group(2)):
                self.fail(f"{e.where}: glyph {i} of {path.name} lies outside its page")
        for ch in e.get("chars", "0123456789"):
            if ord(ch) not in ids:
                self.fail(f"{e.where}: {path.name} lacks the character {ch!r}")

    def check_plists(self):
        """Sheets and particles parse; every frame lies inside its texture; particles carry the emitter keys."""
        rect = re.compile(r"^\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}$")
        for e in self.entries():
            if e.kind not in ("sheet", "particle"):
                continue
            path = self.content / e.path
            try:
                doc = plistlib.loads(path.read_bytes())
            except Exception as err:  # noqa: BLE001 - any parse failure is the finding
                self.fail(f"{e.where}: {e.path} does not parse: {err}")
                continue
            if e.kind == "sheet":
                tex_name = doc["metadata"]["textureFileName"]
                with Image.open(path.parent / tex_name) as tex:
                    tw, th = tex.size
                for name, f in doc["frames"].items():
                    m = rect.match(f["frame"])
                    if not m:
                        self.fail(f"{e.where}: frame {name} has the rectangle {f['frame']!r}")
                        continue
                    x, y, w, h = map(int, m.groups())
                    if x < 0 or y < 0 or x + w > tw or y + h > th or f["rotated"]:
                        self.fail(f"{e.where}: frame {name} lies outside {tex_name}")
                    if f["sourceSize"] != f"{{{e.w},{e.h}}}":
                        self.fail(f"{e.where}: frame {name} has the source size {f['sourceSize']}")
            else:
                for key in ("maxParticles", "duration", "emitterType", "speed", "gravityx", "gravityy",
                            "blendFuncSource", "blendFuncDestination", "startColorRed", "finishColorAlpha",
                            "particleLifespan", "textureFileName"):
                    if key not in doc:
                        self.fail(f"{e.where}: {e.path} lacks {key}")
                if "textureImageData" not in doc and not (path.parent / doc.get("textureFileName", "?")).is_file():
                    self.fail(f"{e.where}: {e.path} has neither inline texture data nor its texture file")

    def check_texts(self):
        """The text table holds every feature's texts once, `id=text` with CR LF, and the word filter is CR LF."""
        import texts
        table = (self.content / "data2/language_zh.ini").read_bytes()
        if not table.endswith(b"\r\n"):
            self.fail("language_zh.ini does not end with CR LF")
        stored = {}
        for line in table.decode("utf-8").split("\r\n"):
            if not line:
                continue
            ident, eq, text = line.partition("=")
            if not eq or not ident.isdigit():
                self.fail(f"language_zh.ini: bad line {line!r}")
                continue
            if int(ident) in stored:
                self.fail(f"language_zh.ini: id {ident} appears twice")
            stored[int(ident)] = text
        expected = {}
        for path in sorted((self.source / "content").glob("*/texts.txt")):
            for ident, text, where in texts.read_texts(path, str(path)):
                if ident in expected:
                    self.fail(f"{where}: id {ident} is also defined elsewhere")
                expected[ident] = text
        if stored != expected:
            missing = sorted(set(expected) ^ set(stored)) or sorted(i for i in expected if expected[i] != stored[i])
            self.fail(f"language_zh.ini differs from the texts.txt files at ids {missing[:5]}")
        words = (self.content / "data2/word_filter.txt").read_bytes()
        if words and (not words.endswith(b"\r\n") or b"\n" in words.replace(b"\r\n", b"")):
            self.fail("word_filter.txt is not one word a line with CR LF")

    # A text id named in the code: a TextId constant, or an integer constant whose name says it is a text. A base
    # that an offset is added to (a country's name is 12000050 + its id) is not a text of its own.
    TEXT_ID_NAMED = [re.compile(r"TextId\s+(\w+)\s*\{\s*(\d{7,8})\s*\}"),
                     re.compile(r"constexpr\s+(?:int|std::int32_t)\s+(k\w*Text\w*)\s*(?:=\s*|\{)(\d{7,8})\b")]
    TEXT_ID_BASES = {"kCountryGate", "kFamilyPostText"}

    def check_codetexts(self):
        """Every text id that the code names is in the text table."""
        import texts
        known = set()
        for path in (self.source / "content").glob("*/texts.txt"):
            known.update(ident for ident, _, _ in texts.read_texts(path, str(path)))
        for path in sorted((self.source / "src").rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
                for pattern in self.TEXT_ID_NAMED:
                    for match in pattern.finditer(line):
                        name, ident = match.group(1), int(match.group(2))
                        if name.endswith("Base") or name in self.TEXT_ID_BASES or ident in known:
                            continue
                        where = path.relative_to(self.source)
                        self.fail(f"{where}:{number}: {name} names the text {ident}, which no texts.txt holds")

    def check_servermap(self):
        """server_map.xml names every client-to-server message of the catalogue, with unique 16-bit ids."""
        root = ElementTree.parse(self.content / "data2/server_map.xml").getroot()
        names, method_ids, module_ids = {}, set(), {}
        for package in root:
            for module in package:
                mid = int(module.get("id"))
                word = module.get("name")
                if module_ids.setdefault(mid, word) != word:
                    self.fail(f"module id {mid} is given to {module_ids[mid]} and {word}")
                for n, method in enumerate(module, 1):
                    ident, name = int(method.get("id")), method.get("name")
                    if ident in method_ids or not 0 < ident < 32768 or ident != mid * 100 + n:
                        self.fail(f"method {name} has the id {ident}")
                    if name.split("_", 1)[0] != word:
                        self.fail(f"method {name} sits in module {word}")
                    method_ids.add(ident)
                    names[name] = ident
        schema = sorted((self.source / "src/protocol/catalogue").glob("*.schema"))
        classes = [m.group(1) for path in schema for m in re.finditer(r"(?m)^class\s+(m_\w+_tos)\b",
                                                                      path.read_text(encoding="utf-8"))]
        if not classes:
            self.fail("the catalogue has no client-to-server messages")
        for cls in classes:
            if cls[2:-4] not in names:
                self.fail(f"server_map.xml lacks {cls}")
        if len(names) != len(set(classes)):
            self.fail(f"server_map.xml has {len(names)} methods for {len(set(classes))} messages")

    def check_generator(self):
        """The build stops on a text id used twice, a file made by two features or a broken manifest line (naming
        its place), and a changed manifest removes what it no longer makes, unless another feature makes it too."""
        gen = self.source / "tools/content/generate.py"
        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            for feature, ident in (("a", "12345678"), ("b", "12345678")):
                (tmp / "content" / feature).mkdir(parents=True)
                (tmp / "content" / feature / "texts.txt").write_text(f"{ident}\tHello\n")
                (tmp / "content" / feature / "pictures.manifest").write_text(
                    "data/x/star.png icon 24x24 icon=shape:star\n"
                    f"data/{feature}/dot.png icon 24x24 icon=shape:dot\n")
            run = lambda *a: subprocess.run([sys.executable, str(gen), *map(str, a)], capture_output=True,  # noqa
                                            text=True)
            r = run("texts", "--out", tmp / "out", "--texts", tmp / "content/a/texts.txt",
                    tmp / "content/b/texts.txt")
            if r.returncode == 0 or "12345678" not in r.stderr or "content/a/texts.txt" not in r.stderr:
                self.fail(f"a text id used twice was not refused clearly: {r.stderr.strip()!r}")
            for feature in ("a", "b"):
                r = run("feature", tmp / "content" / feature, "--out", tmp / "out", "--stamp",
                        tmp / "stamps" / f"{feature}.stamp")
                if r.returncode:
                    self.fail(f"generating a small feature failed: {r.stderr.strip()}")
            r = run("index", "--out", tmp / "index.txt", tmp / "stamps/a.stamp", tmp / "stamps/b.stamp")
            if r.returncode == 0 or "data/x/star.png" not in r.stderr:
                self.fail(f"a file made by two features was not refused: {r.stderr.strip()!r}")
            (tmp / "content/a/pictures.manifest").write_text("data/a/dot.png icon 24x24 icon=shape:dot\n")
            run("feature", tmp / "content/a", "--out", tmp / "out", "--stamp", tmp / "stamps/a.stamp")
            if "star" in (tmp / "stamps/a.stamp").read_text():
                self.fail("a file that the changed manifest no longer makes is still listed as its feature's")
            if not (tmp / "out/data/x/star.png").is_file():
                self.fail("a file dropped from one manifest was removed although another feature makes it")
            (tmp / "content/b/pictures.manifest").write_text("data/b/dot.png icon 24x24 icon=shape:dot\n")
            run("feature", tmp / "content/b", "--out", tmp / "out", "--stamp", tmp / "stamps/b.stamp")
            if (tmp / "out/data/x/star.png").exists():
                self.fail("a file that no changed manifest makes any longer was left behind")
            if not (tmp / "out/data/a/dot.png").is_file():
                self.fail("the changed manifest's picture was not made")
            with Image.open(tmp / "out/data/a/dot.png") as img:
                if img.size != (24, 24):
                    self.fail("a 24x24 icon came out at another size")
            for line in ("data/a/x.png blob 24x24", "data/a/x.png icon 24 icon=shape:dot",
                         "data/a/{1..3}.png icon 24x24 icon=a|b", "plist/a/e.plist particle 8x8 maxParticle=4",
                         "plist/a/r.plist sheet 40x40 frames=r1.png,r2.png look=frame fill=none width=4/6/8"):
                (tmp / "content/a/pictures.manifest").write_text(line + "\n")
                r = run("feature", tmp / "content/a", "--out", tmp / "out", "--stamp", tmp / "stamps/a.stamp")
                if r.returncode == 0 or "pictures.manifest:1" not in r.stderr:
                    self.fail(f"the broken line {line!r} was not refused with its place: {r.stderr.strip()!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", type=str.lower, choices=["pictures", "maps", "plists", "texts", "codetexts", "servermap", "generator"])
    parser.add_argument("--source", required=True)
    parser.add_argument("--content", required=True)
    args = parser.parse_args()
    checker = Checker(args.source, args.content)
    getattr(checker, "check_" + args.check)()
    for failure in checker.failures[:40]:
        print(failure, file=sys.stderr)
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
