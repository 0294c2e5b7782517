#!/usr/bin/env python3
"""Packs the generated content tree the way the game is installed.

What is needed before the update (the launch, the logo and the resource check) becomes the app's own files, under
APP/loginres. Everything else goes into resource packs for the update service: a base pack and the further packs
that the rules name, zip archives whose entries lie under "960X640/" so that, unpacked into the writable folder,
they shadow the app's own files. The pack list with each pack's SHA-256 digest is written to UPDATE/description.xml
and the packs to UPDATE/mirewood/.

Archives are written deterministically (sorted entries, fixed times), so the same content gives the same packs. The
base pack's name carries a digest of every pack: changed content gives a new base pack, which makes the updater
install every pack again.

    pack.py --content TREE --rules RULES --app APP --update UPDATE [--stamp FILE]
"""

import argparse
import fnmatch
import hashlib
import io
import os
import shutil
import sys
import zipfile

RESOLUTION = "960X640"
EDITION = "mirewood"
FIXED_TIME = (1980, 1, 1, 0, 0, 0)


def read_rules(path):
    """(pattern, target) pairs in file order; the first match wins."""
    rules = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split()
            if len(parts) != 2:
                sys.exit(f"{path}:{number}: expected a pattern and a target")
            pattern, target = parts
            if target != "app" and not target.replace("_", "").isalnum():
                sys.exit(f"{path}:{number}: a pack's name is letters, digits and underscores")
            rules.append((pattern, target))
    return rules


def target_of(relative, rules):
    for pattern, target in rules:
        if fnmatch.fnmatchcase(relative, pattern):
            return target
    return "base"


def content_files(tree):
    found = []
    for folder, _, files in os.walk(tree):
        for name in files:
            full = os.path.join(folder, name)
            found.append(os.path.relpath(full, tree).replace(os.sep, "/"))
    return sorted(found)


def archive(tree, files):
    """The zip archive of the files, as bytes, the same for the same content."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        folders = sorted({f"{RESOLUTION}/" + "/".join(f.split("/")[:i]) + "/"
                          for f in files for i in range(1, f.count("/") + 1)} | ({f"{RESOLUTION}/"} if files else set()))
        for folder in folders:
            info = zipfile.ZipInfo(folder, FIXED_TIME)
            info.external_attr = 0o40755 << 16
            z.writestr(info, b"")
        for relative in files:
            info = zipfile.ZipInfo(f"{RESOLUTION}/{relative}", FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o100644 << 16
            with open(os.path.join(tree, relative), "rb") as f:
                z.writestr(info, f.read())
    return out.getvalue()


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", required=True)
    parser.add_argument("--rules", required=True)
    parser.add_argument("--app", required=True)
    parser.add_argument("--update", required=True)
    parser.add_argument("--stamp")
    args = parser.parse_args()

    rules = read_rules(args.rules)
    # Every pack a rule names exists, even while no file falls to it; the base pack comes first.
    order = ["base"] + [t for t in dict.fromkeys(t for _, t in rules) if t not in ("app", "base")]
    groups = {name: [] for name in ["app"] + order}
    for relative in content_files(args.content):
        groups[target_of(relative, rules)].append(relative)

    app_root = os.path.join(args.app, "loginres")
    shutil.rmtree(app_root, ignore_errors=True)
    for relative in groups["app"]:
        destination = os.path.join(app_root, relative)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        shutil.copyfile(os.path.join(args.content, relative), destination)
    os.makedirs(os.path.join(args.app, RESOLUTION), exist_ok=True)

    archives = {name: archive(args.content, groups[name]) for name in order}
    edition = hashlib.sha256(b"".join(hashlib.sha256(archives[n]).digest() for n in order)).hexdigest()[:12]
    names = {n: (f"base_{edition}.dat" if n == "base" else f"{n}_{hashlib.sha256(archives[n]).hexdigest()[:12]}.dat")
             for n in order}

    packs_folder = os.path.join(args.update, EDITION)
    os.makedirs(packs_folder, exist_ok=True)
    for stale in os.listdir(packs_folder):
        if stale not in names.values():
            os.remove(os.path.join(packs_folder, stale))
    for n in order:
        write_if_changed(os.path.join(packs_folder, names[n]), archives[n])

    def entry(n):
        return f'pack="{names[n]}" sha256="{hashlib.sha256(archives[n]).hexdigest()}"'

    lines = ["<Config>", "  <Resources>", f"    <{EDITION} {entry('base')}>"]
    lines += [f"      <SP {entry(n)} />" for n in order[1:]]
    lines += [f"    </{EDITION}>", "  </Resources>", "</Config>", ""]
    write_if_changed(os.path.join(args.update, "description.xml"), "\n".join(lines).encode())

    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("\n".join(f"{names[n]} {len(groups[n])} files" for n in order) + "\n")


if __name__ == "__main__":
    main()
