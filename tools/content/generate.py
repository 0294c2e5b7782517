#!/usr/bin/python3
"""Builds the sample content tree (pictures, sheets, fonts, particles, sounds, texts, the method-id map).

  generate.py feature DIR --out ROOT --stamp FILE      one feature: DIR/pictures.manifest and DIR/files/
  generate.py texts --out ROOT --texts A.txt ... [--words W.txt ...]
  generate.py servermap --out ROOT --modules IDS.txt --schema A.schema ...
  generate.py index --out FILE STAMP ...                checks that no two features make the same file

A feature's stamp lists the files it made, so that a later run removes the ones a changed manifest no longer makes.
"""

import argparse
import os
import shutil
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import manifest  # noqa: E402
import particles  # noqa: E402
import pictures  # noqa: E402
import server_map  # noqa: E402
import sheets  # noqa: E402
import sounds  # noqa: E402
import style  # noqa: E402
import texts  # noqa: E402

MAKERS = dict(pictures.KINDS, sheet=sheets.sheet, font=sheets.font, particle=particles.particle, sound=sounds.sound)
NO_CAPTION = {"bar", "sheet", "font", "particle", "sound"}
OUTPUTS = {"sheet": sheets.sheet_outputs, "font": sheets.font_outputs, "particle": particles.particle_outputs}


def outputs_of(entry):
    """The files an entry makes, known without drawing it."""
    if entry.kind not in MAKERS:
        raise manifest.ManifestError(f"{entry.where}: unknown kind '{entry.kind}' ({', '.join(sorted(MAKERS))})")
    return OUTPUTS[entry.kind](entry) if entry.kind in OUTPUTS else entry.outputs()


def read_manifest(path, name):
    entries = manifest.read(path, name)
    seen = {}
    for e in entries:
        if e.kind == "sound" and not e.seconds:
            raise manifest.ManifestError(f"{e.where}: a sound's size is its length (120ms, 2s)")
        if e.kind == "font" and (e.w or not e.h):
            raise manifest.ManifestError(f"{e.where}: a font's size is its line height (32)")
        if e.kind not in ("sound", "font") and not e.w:
            raise manifest.ManifestError(f"{e.where}: the size of a {e.kind} line is WxH")
        if e.caption is not None and e.kind in NO_CAPTION:
            raise manifest.ManifestError(f"{e.where}: a {e.kind} has no caption ('{e.caption}'); options are key=value")
        for out in outputs_of(e):
            if out in seen and seen[out] != e.where:
                raise manifest.ManifestError(f"{e.where}: {out} is already made by {seen[out]}")
            seen[out] = e.where
    return entries


def write_atomic(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(path.name + ".tmp")
    if isinstance(data, bytes):
        tmp.write_bytes(data)
    else:
        name = path.name.lower()
        if name.endswith((".jpg", ".jpeg")):
            data.convert("RGB").save(tmp, "JPEG", quality=88)
        else:
            # PNG data under every other name: .pvr and .pvr.ccz pictures are PNG too, for the decoder goes by the
            # content.
            data.save(tmp, "PNG", compress_level=3)
    os.replace(tmp, path)


PVR_NAMES = (".pvr", ".pvr.ccz")


def premultiplied(img):
    """The picture with its colours multiplied by alpha, as PVR pictures are stored for the game."""
    from PIL import Image, ImageChops

    rgba = img.convert("RGBA")
    r, g, b, a = rgba.split()
    return Image.merge("RGBA", (ImageChops.multiply(r, a), ImageChops.multiply(g, a), ImageChops.multiply(b, a), a))


def make_entry(entry, root):
    style.SCALE = 3 if max(entry.w, entry.h) <= 320 else 2
    made = MAKERS[entry.kind](entry)
    expected = outputs_of(entry)
    if [p for p, _ in made] != expected:
        raise AssertionError(f"{entry.where}: made {[p for p, _ in made]}, expected {expected}")
    for rel, data in made:
        if not isinstance(data, bytes) and entry.w and data.size != entry.size and entry.kind not in ("sheet", "font"):
            raise AssertionError(f"{entry.where}: {rel} came out {data.size}, not {entry.size}")
        # PVR pictures hold premultiplied colours, unless the line says alpha=straight (sheets the game loads with
        # the loader told otherwise).
        if not isinstance(data, bytes) and rel.lower().endswith(PVR_NAMES) and entry.get("alpha") != "straight":
            data = premultiplied(data)
        write_atomic(root / rel, data)
    return expected


def copy_files(files_dir, root):
    made = []
    if not files_dir.is_dir():
        return made
    for src in sorted(files_dir.rglob("*")):
        if src.is_file():
            rel = src.relative_to(files_dir).as_posix()
            dst = root / rel
            dst.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(src, dst)
            made.append(rel)
    return made


def cmd_feature(args):
    folder = Path(args.dir)
    root = Path(args.out)
    stamp = Path(args.stamp)
    name = folder.name
    made = []
    started = time.monotonic()
    manifest_path = folder / "pictures.manifest"
    if manifest_path.exists():
        for entry in read_manifest(manifest_path, f"content/{name}/pictures.manifest"):
            try:
                made += make_entry(entry, root)
            except (manifest.ManifestError, ValueError) as e:
                text = str(e)
                raise manifest.ManifestError(text if text.startswith(entry.where) else f"{entry.where}: {text}") from None
    copied = copy_files(folder / "files", root)
    overlap = set(made) & set(copied)
    if overlap:
        raise manifest.ManifestError(f"content/{name}: files/ holds {sorted(overlap)[0]}, which the manifest makes")
    made += copied
    # Remove what the previous run made and this one does not, unless another feature makes it now: a picture that
    # moved from one manifest to another is listed in the other feature's stamp, or, while that feature is being
    # built beside this one, was written after this feature's last run.
    if stamp.exists():
        last_run = stamp.stat().st_mtime_ns
        others = _made_by_others(stamp)
        for rel in stamp.read_text().splitlines()[1:]:
            if rel and rel not in made and rel not in others and not rel.startswith("/") and ".." not in rel.split("/"):
                path = root / rel
                if path.exists() and path.stat().st_mtime_ns <= last_run:
                    path.unlink()
    stamp.parent.mkdir(parents=True, exist_ok=True)
    stamp.write_text(f"# {name}: {len(made)} files in {time.monotonic() - started:.1f} s\n" + "\n".join(made) + "\n")


def _made_by_others(stamp):
    """The files that the stamps beside this one list: those the other features made in their last run."""
    made = set()
    for other in stamp.parent.glob("*.stamp"):
        if other != stamp:
            made.update(other.read_text().splitlines()[1:])
    return made


def cmd_texts(args):
    root = Path(args.out)
    write_atomic(root / "data2/language_zh.ini", texts.merge([(p, _display(p)) for p in args.texts]))
    write_atomic(root / "data2/word_filter.txt", texts.merge_words([(p, _display(p)) for p in args.words]))


def cmd_servermap(args):
    write_atomic(Path(args.out) / "data2/server_map.xml", server_map.build(args.schema, args.modules))


def cmd_index(args):
    owner = {}
    for stamp in args.stamps:
        lines = Path(stamp).read_text().splitlines()
        feature = Path(stamp).stem
        for rel in lines[1:]:
            if not rel:
                continue
            if rel in owner:
                raise manifest.ManifestError(f"{rel} is made by both content/{owner[rel]} and content/{feature}")
            owner[rel] = feature
    for reserved in ("data2/language_zh.ini", "data2/word_filter.txt", "data2/server_map.xml"):
        if reserved in owner:
            raise manifest.ManifestError(f"content/{owner[reserved]} makes {reserved}, which is generated")
    write_atomic(Path(args.out), "".join(f"{rel}\t{owner[rel]}\n" for rel in sorted(owner)).encode())


def _display(path):
    parts = Path(path).parts
    return "/".join(parts[parts.index("content"):]) if "content" in parts else str(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("feature")
    p.add_argument("dir")
    p.add_argument("--out", required=True)
    p.add_argument("--stamp", required=True)
    p = sub.add_parser("texts")
    p.add_argument("--out", required=True)
    p.add_argument("--texts", nargs="*", default=[])
    p.add_argument("--words", nargs="*", default=[])
    p = sub.add_parser("servermap")
    p.add_argument("--out", required=True)
    p.add_argument("--modules", required=True)
    p.add_argument("--schema", nargs="+", required=True)
    p = sub.add_parser("index")
    p.add_argument("--out", required=True)
    p.add_argument("stamps", nargs="*")
    args = parser.parse_args()
    try:
        {"feature": cmd_feature, "texts": cmd_texts, "servermap": cmd_servermap, "index": cmd_index}[args.command](args)
    except (manifest.ManifestError, texts.TextError, server_map.SchemaError, OSError) as e:
        print(f"content: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
