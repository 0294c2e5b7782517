"""data2/server_map.xml from the protocol schema: the module and method ids of every client-to-server message.

Module ids come from module_ids.txt (one `WORD ID` a line), so that a module keeps its id when others are added; a
module word missing from that list gets the next free id after the highest listed one, in order of first use.
Method ids are the module id times 100 plus the message's place among that module's messages (1, 2, ...) in
schema order; every id is unique in the file.
"""

import re
from xml.sax.saxutils import quoteattr

CLASS = re.compile(r"^class\s+(\S+)")

# The catalogue's files in their order; method ids follow it. Files not listed come after, by name.
AREAS = ["login_system", "map_fight", "role", "growth", "items", "shop", "chat_friend_mail", "team_ranking",
         "family_country", "dungeon_arena", "maid_pet", "mission_welfare", "shared_records"]
METHODS_PER_MODULE = 99


class SchemaError(Exception):
    pass


def read_module_ids(path):
    ids = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            word, _, ident = line.partition(" ")
            if not ident.strip().isdigit():
                raise SchemaError(f"{path}:{number}: expected WORD ID")
            value = int(ident)
            if word in ids or value in ids.values():
                raise SchemaError(f"{path}:{number}: module word or id '{line}' listed twice")
            if not 0 < value < 327:
                raise SchemaError(f"{path}:{number}: module id {value} leaves no room for 16-bit method ids")
            ids[word] = value
    return ids


def read_messages(schema_files):
    """The _tos class names in file order, with the file they come from."""
    out = []
    for path in schema_files:
        with open(path, encoding="utf-8") as f:
            for raw in f:
                m = CLASS.match(raw.split("#", 1)[0].strip())
                if m and m.group(1).endswith("_tos"):
                    if not m.group(1).startswith("m_"):
                        raise SchemaError(f"{path}: message {m.group(1)} does not start with m_")
                    out.append((m.group(1), path))
    return out


def package_of(path):
    name = str(path).replace("\\", "/").rsplit("/", 1)[-1]
    return name[:-len(".schema")] if name.endswith(".schema") else name


def in_catalogue_order(schema_files):
    def key(path):
        area = package_of(path)
        return (AREAS.index(area) if area in AREAS else len(AREAS), area)
    return sorted(schema_files, key=key)


def build(schema_files, module_ids_path):
    ids = read_module_ids(module_ids_path)
    schema_files = in_catalogue_order(schema_files)
    next_id = max(ids.values(), default=0) + 1
    modules = {}  # word -> (id, package, [method names])
    seen = set()
    for cls, path in read_messages(schema_files):
        if cls in seen:
            raise SchemaError(f"{path}: {cls} is defined twice")
        seen.add(cls)
        method = cls[2:-4]
        word = method.split("_", 1)[0]
        if word not in modules:
            if word not in ids:
                ids[word] = next_id
                next_id += 1
            modules[word] = (ids[word], package_of(path), [])
        modules[word][2].append(method)
    packages = {}
    for word, (mid, package, methods) in modules.items():
        if len(methods) > METHODS_PER_MODULE:
            raise SchemaError(f"module {word} has more than {METHODS_PER_MODULE} messages")
        packages.setdefault(package, []).append((word, mid, methods))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<server_map>"]
    for package, mods in packages.items():
        lines.append(f"  <package name={quoteattr(package)}>")
        for word, mid, methods in sorted(mods, key=lambda m: m[1]):
            lines.append(f"    <module name={quoteattr(word)} id=\"{mid}\">")
            for i, method in enumerate(methods, 1):
                lines.append(f"      <method id=\"{mid * 100 + i}\" name={quoteattr(method)}/>")
            lines.append("    </module>")
        lines.append("  </package>")
    lines.append("</server_map>")
    return ("\n".join(lines) + "\n").encode("utf-8")
