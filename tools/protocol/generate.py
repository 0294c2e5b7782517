#!/usr/bin/python3
"""Generates the protocol classes from the schema files.

    generate.py --out DIR --stamp FILE SCHEMA...

Writes a header for each class, DIR/protocol/messages/<area>/<class>.h (the area is the schema file's name without
.schema), the area's header DIR/protocol/messages/<area>.h, which includes all of them, its source <area>.cpp, and
DIR/protocol/class_table.h and .cpp. A file is rewritten only when its text changes: code that includes the headers
of the classes it uses is recompiled when one of those classes changes, not when a class is added to its area.
"""

import argparse
import os
import re
import sys

SCALARS = {
    "int": ("int", "0"),
    "bool": ("bool", "false"),
    "string": ("std::string", None),
    "double": ("double", "0.0"),
}
LISTS = {
    "int": "std::vector<int>",
    "bool": "std::vector<bool>",
    "string": "std::vector<std::string>",
}
CLASS_NAME = re.compile(r"^(p|m)_[A-Za-z0-9_]+$")
FIELD_NAME = re.compile(r"^m_[a-z0-9_]+$")
MAX_FIELDS = 254  # the arity byte of a record term holds fields + 1


class SchemaError(Exception):
    pass


class Field:
    def __init__(self, pos, name, type_, default, where):
        self.pos = pos
        self.name = name if name != "-" else "m_field%d" % pos
        self.type = type_
        self.default = default
        self.where = where
        m = re.fullmatch(r"list<(.+)>", type_)
        self.is_list = bool(m)
        self.element = m.group(1) if m else type_
        self.is_record = self.element.startswith("p_")


class Class:
    def __init__(self, name, area, where):
        self.name = name
        self.area = area
        self.where = where
        self.fields = []
        if name.startswith("p_"):
            self.kind = "Record"
        elif name.startswith("m_") and name.endswith("_tos"):
            self.kind = "ToServer"
        elif name.startswith("m_") and name.endswith("_toc"):
            self.kind = "ToClient"
        else:
            raise SchemaError("%s: %s is neither p_... nor m_..._tos/_toc" % (where, name))

    def by_value(self):
        return [f.element for f in self.fields if f.is_record and not f.is_list]

    def referenced(self):
        return [f.element for f in self.fields if f.is_record]


def split_comment(line):
    """The line without its comment, and the comment's text. A '#' inside a quoted default starts none."""
    quoted = False
    for i, ch in enumerate(line):
        if ch == '"':
            quoted = not quoted
        elif ch == "#" and not quoted:
            return line[:i].rstrip(), line[i + 1:].strip()
    return line.rstrip(), ""


def parse(path):
    area = os.path.basename(path)[: -len(".schema")]
    classes = []
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            where = "%s:%d" % (path, number)
            line, note = split_comment(raw.rstrip("\n"))
            if not line.strip():
                continue
            if not line[0].isspace():
                words = line.split()
                if len(words) != 2 or words[0] != "class" or not CLASS_NAME.match(words[1]):
                    raise SchemaError("%s: expected 'class NAME'" % where)
                current = Class(words[1], area, where)
                current.note = note
                classes.append(current)
                continue
            if current is None:
                raise SchemaError("%s: field outside a class" % where)
            m = re.fullmatch(r"\s+(\d+)\s+(\S+)\s+(\S+)(?:\s*=\s*(.+?))?\s*", line)
            if not m:
                raise SchemaError("%s: expected 'POSITION NAME TYPE [= DEFAULT]'" % where)
            pos, name, type_, default = int(m.group(1)), m.group(2), m.group(3), m.group(4)
            if pos != len(current.fields) + 1:
                raise SchemaError("%s: position %d in %s, expected %d" % (where, pos, current.name,
                                                                          len(current.fields) + 1))
            if name != "-" and not FIELD_NAME.match(name):
                raise SchemaError("%s: field name %s is neither m_... nor -" % (where, name))
            current.fields.append(Field(pos, name, type_, default, where))
            current.fields[-1].note = note
    return area, classes


def check(classes_by_name):
    for c in classes_by_name.values():
        if len(c.fields) > MAX_FIELDS:
            raise SchemaError("%s: %s has more than %d fields" % (c.where, c.name, MAX_FIELDS))
        names = set()
        for f in c.fields:
            if f.name in names:
                raise SchemaError("%s: %s appears twice in %s" % (f.where, f.name, c.name))
            names.add(f.name)
            if f.is_record:
                if f.element not in classes_by_name:
                    raise SchemaError("%s: unknown record %s" % (f.where, f.element))
            elif f.element not in SCALARS or (f.is_list and f.element not in LISTS):
                raise SchemaError("%s: unknown type %s" % (f.where, f.type))
            if f.default is not None:
                f.default = default_literal(f)


def default_literal(f):
    d = f.default
    if f.is_list or f.is_record:
        raise SchemaError("%s: only int, bool, string and double fields take a default" % f.where)
    ok = {
        "bool": d in ("true", "false"),
        "int": re.fullmatch(r"-?\d+", d) is not None and -2**31 <= int(d) < 2**31,
        "double": re.fullmatch(r"-?\d+\.\d+", d) is not None,
        "string": re.fullmatch(r'"(?:[^"\\]|\\.)*"', d) is not None,
    }[f.type]
    if not ok:
        raise SchemaError("%s: %s is not a %s" % (f.where, d, f.type))
    if f.type == "int" and int(d) == -2**31:
        return "(-2147483647 - 1)"
    return d


def member_type(f):
    if f.is_list:
        return "std::vector<%s>" % f.element if f.is_record else LISTS[f.element]
    if f.is_record:
        return f.element
    return SCALARS[f.type][0]


def initializer(f):
    if f.default is not None:
        return " = " + f.default
    if not f.is_list and not f.is_record and SCALARS[f.type][1] is not None:
        return " = " + SCALARS[f.type][1]
    return ""


def reset_statement(f):
    """What sets a field back to its initial value without giving up its storage."""
    if f.is_list:
        return "%s.clear();" % f.name
    if f.is_record:
        return "%s.resetFields();" % f.name
    if f.type == "string":
        return "%s.assign(%s);" % (f.name, f.default) if f.default is not None else "%s.clear();" % f.name
    return "%s = %s;" % (f.name, f.default if f.default is not None else SCALARS[f.type][1])


def order_area(classes, classes_by_name):
    """Orders an area's classes so that a record held by value is defined before its holder."""
    in_area = {c.name for c in classes}
    done, ordered, visiting = set(), [], set()

    def place(c):
        if c.name in done:
            return
        if c.name in visiting:
            raise SchemaError("%s: %s holds itself by value" % (c.where, c.name))
        visiting.add(c.name)
        for dep in c.by_value():
            if dep in in_area:
                place(classes_by_name[dep])
        visiting.discard(c.name)
        done.add(c.name)
        ordered.append(c)

    for c in classes:
        place(c)
    return ordered


def check_area_includes(areas, classes_by_name):
    deps = {a: sorted({classes_by_name[d].area for c in cs for d in c.by_value()} - {a}) for a, cs in areas.items()}
    state = {}

    def walk(a, trail):
        if state.get(a) == "done":
            return
        if state.get(a) == "open":
            raise SchemaError("areas hold each other's records by value: %s" % " -> ".join(trail + [a]))
        state[a] = "open"
        for d in deps[a]:
            walk(d, trail + [a])
        state[a] = "done"

    for a in areas:
        walk(a, [])
    return deps


HEADER_TOP = """\
// Generated by tools/protocol/generate.py from %(area)s.schema: edit the schema, not this file.
// Each field's wire position is the number in the comment beside it.
#pragma once

#include <string>
#include <vector>

#include "foundation/message.h"
"""


def kind_words(kind):
    return {"Record": "record", "ToServer": "client to server", "ToClient": "server to client"}[kind]


def class_header(c):
    return "protocol/messages/%s/%s.h" % (c.area, c.name)


def list_cycles(classes_by_name):
    """The records that a class holds in lists and that cannot be included, as they lead back to the class."""
    reach = {}

    def reachable(name):
        if name not in reach:
            reach[name] = set()
            todo = list(classes_by_name[name].referenced())
            while todo:
                n = todo.pop()
                if n not in reach[name]:
                    reach[name].add(n)
                    todo.extend(classes_by_name[n].referenced())
        return reach[name]

    return {c.name: {d for d in c.referenced() if d == c.name or c.name in reachable(d)}
            for c in classes_by_name.values()}


def emit_class_header(c, classes_by_name, cycles):
    """One class: the headers of the records it holds (by value, or in lists where they do not lead back to it)."""
    out = [HEADER_TOP % {"area": c.area}]
    held = sorted(class_header(classes_by_name[d]) for d in set(c.referenced()) - cycles[c.name])
    for header in held:
        out.append('#include "%s"\n' % header)
    out.append("\nnamespace proto {\n\n")
    # The visitor and the cursor are taken by reference: only the area's source, which reads and visits the
    # fields, includes their headers.
    out.append("class FieldVisitor;\n")
    out.append("class TermCursor;\n")
    for name in sorted(cycles[c.name] - {c.name}):
        out.append("class %s;\n" % name)
    out.append("\n")
    out.append("// %s%s\n" % (kind_words(c.kind), ": " + c.note if c.note else ""))
    out.append("class %s : public nudol::Message {\n" % c.name)
    out.append("public:\n")
    out.append("    %s();\n" % c.name)
    out.append("    %s(const %s& other);\n" % (c.name, c.name))
    out.append("    %s& operator=(const %s& other);\n" % (c.name, c.name))
    out.append("    ~%s() override;\n\n" % c.name)
    out.append("    std::string getClassName() const override;\n")
    out.append("    void encode(nudol::ByteArray* out) const override;\n")
    out.append("    void decode(nudol::ByteArray* in) override;\n")
    out.append("    virtual void _encode(nudol::ByteArray* out) const;\n")
    out.append("    virtual void _decode(nudol::ByteArray* in);\n")
    out.append("    virtual std::string getMethodName() const;\n")
    out.append("    void visit(FieldVisitor& v);\n")
    out.append("    /// Reads the fields from the cursor, which stands just after the record name.\n")
    out.append("    void read(TermCursor& c);\n")
    out.append("    /// Gives every field its default, keeping the storage of texts and lists for the next read.\n")
    out.append("    void resetFields();\n\n")
    out.append('    static constexpr const char* kName = "%s";\n' % c.name)
    out.append("    static constexpr int kFieldCount = %d;\n" % len(c.fields))
    if c.fields:
        out.append("\n")
        decls = ["    %s %s%s;" % (member_type(f), f.name, initializer(f)) for f in c.fields]
        width = max(len(d) for d in decls) + 2
        for d, f in zip(decls, c.fields):
            note = " " + f.note if f.note else ""
            out.append("%s%s// %d%s\n" % (d, " " * (width - len(d)), f.pos, note))
    out.append("};\n")
    out.append("%s* g_create_%s();\n\n" % (c.name, c.name))
    out.append("}  // namespace proto\n")
    return "".join(out)


def emit_header(area, classes):
    """The area's header: every class of the area, for code that reads the whole area."""
    out = ["// Generated by tools/protocol/generate.py from %s.schema: every class of the area.\n" % area,
           "#pragma once\n\n"]
    for c in sorted(classes, key=lambda c: c.name):
        out.append('#include "%s"\n' % class_header(c))
    return "".join(out)


FIXED = ("int", "bool")  # fields of a size known from their quick forms, read in runs with one bounds check


def is_small(c):
    """A record of int and bool fields only: its reader is generated again in every area source that holds it, so
    that it inlines into its holder's reader and into the loop of a list of it."""
    return c.kind == "Record" and bool(c.fields) and all(not f.is_list and f.type in FIXED for f in c.fields)


def inline_reader(name):
    return "read_" + name


SMALL_READERS_NOTE = """\
// The readers of the small records that this area's classes hold or define, inlined where they are read. Each
// reads one run of int and bool fields, of kMostBytes bytes at most; read<false> when the caller has found them there.
"""


def read_statements(fields, classes_by_name, this="", checked=""):
    """The reads of the fields in order, each field named with `this` before it. A run of two or more int and bool
    fields is read by one check that its bytes are there and then each field straight from them; from the first
    that is not in a quick form on, by the usual readers. A small record is read by its inline reader; a record that
    holds no records as a leaf."""
    out, i = [], 0
    while i < len(fields):
        f = fields[i]
        run = 0
        while i + run < len(fields) and not fields[i + run].is_list and fields[i + run].type in FIXED:
            run += 1
        if run >= 2:
            names = [this + g.name for g in fields[i:i + run]]
            out.append("    switch (c.fixed%s(%s)) {\n" % (checked, ", ".join(names)))
            for k, name in enumerate(names):
                out.append("        case %d:\n" % k)
                out.append("            c.field(%s);\n" % name)
                out.append("            [[fallthrough]];\n")
            out.append("        default:\n            break;\n    }\n")
            i += run
            continue
        reader = "<%s>" % inline_reader(f.element) if f.is_record and is_small(classes_by_name[f.element]) else ""
        if f.is_record and f.is_list:
            out.append("    c.records%s(%s%s);\n" % (reader, this, f.name))
        elif f.is_record:
            # A record that holds no records needs no level of nesting counted for its fields.
            leaf = not classes_by_name[f.element].referenced()
            out.append("    c.%s%s(%s%s);\n" % ("leafRecord" if leaf else "record", reader, this, f.name))
        else:
            out.append("    c.field(%s%s);\n" % (this, f.name))
        i += 1
    return out


def emit_source(area, classes, classes_by_name):
    referenced = sorted({d for c in classes for d in c.referenced()} - {c.name for c in classes},
                        key=lambda name: class_header(classes_by_name[name]))
    out = ["// Generated by tools/protocol/generate.py from %s.schema: edit the schema, not this file.\n" % area,
           '#include "protocol/messages/%s.h"\n\n' % area,
           '#include "protocol/decode/term_cursor.h"\n']
    for name in referenced:
        out.append('#include "%s"\n' % class_header(classes_by_name[name]))
    out.append("\n")
    out.append("namespace proto {\n")
    small = sorted({d for c in classes for d in c.referenced() if is_small(classes_by_name[d])} |
                   {c.name for c in classes if is_small(c)})
    if small:
        out.append("namespace {\n\n")
        out.append(SMALL_READERS_NOTE)
        for name in small:
            fields = classes_by_name[name].fields
            out.append("struct %s {\n" % inline_reader(name))
            out.append("    [[maybe_unused]] static constexpr std::size_t kMostBytes = TermCursor::kRunBytes<%s>;\n" %
                       ", ".join(f.type for f in fields))
            out.append("    template <bool Checked = true>\n")
            out.append("    MIREWOOD_INLINE static void read(TermCursor& c, %s& r) {\n" % name)
            body = "".join(read_statements(fields, classes_by_name, "r.", "<Checked>"))
            out.extend("    " + line + "\n" for line in body.splitlines())
            out.append("    }\n};\n")
        out.append("\n}  // namespace\n")
    for c in classes:
        method = c.name[2:-4] if len(c.name) > 6 else ""
        out.append("\nMIREWOOD_PROTOCOL_CLASS(%s, \"%s\")\n" % (c.name, method))
        if not c.fields:
            out.append("void %s::visit(FieldVisitor&) {}\n" % c.name)
            out.append("void %s::read(TermCursor&) {}\n" % c.name)
            out.append("void %s::resetFields() {}\n" % c.name)
            continue
        out.append("void %s::visit(FieldVisitor& v) {\n" % c.name)
        for f in c.fields:
            if f.is_record and f.is_list:
                out.append("    v.records(%d, recordListRef(%s));\n" % (f.pos, f.name))
            elif f.is_record:
                out.append("    v.record(%d, recordRef(%s));\n" % (f.pos, f.name))
            else:
                out.append("    v.field(%d, %s);\n" % (f.pos, f.name))
        out.append("}\n")
        if is_small(c):
            out.append("void %s::read(TermCursor& c) {\n    %s::read(c, *this);\n}\n" % (c.name, inline_reader(c.name)))
        else:
            out.append("void %s::read(TermCursor& c) {\n" % c.name)
            out.extend(read_statements(c.fields, classes_by_name))
            out.append("}\n")
        out.append("void %s::resetFields() {\n" % c.name)
        for f in c.fields:
            out.append("    %s\n" % reset_statement(f))
        out.append("}\n")
    out.append("\n}  // namespace proto\n")
    return "".join(out)


CLASS_TABLE_H = """\
// Generated by tools/protocol/generate.py: every protocol class by its record name.
#pragma once

#include <span>
#include <string_view>

namespace nudol {
class Message;
}

namespace proto {

class FieldVisitor;

enum class ClassKind { Record, ToServer, ToClient };

struct ClassInfo {
    std::string_view name;
    ClassKind kind;
    int fieldCount;
    /// A new default-constructed object with a count of 0; the caller puts it under an intrusive pointer.
    nudol::Message* (*create)();
    /// Passes the fields of an object of this class to the visitor.
    void (*visit)(nudol::Message& object, FieldVisitor& v);
};

/// The class of that record name, or null.
const ClassInfo* findClass(std::string_view name);
/// All classes, ordered by name.
std::span<const ClassInfo> allClasses();

}  // namespace proto
"""

CLASS_TABLE_CPP_TOP = """\
// Generated by tools/protocol/generate.py.
#include "protocol/class_table.h"

#include <algorithm>
#include <array>

"""

CLASS_TABLE_CPP_BODY = """
namespace proto {
namespace {

// Only here, so that a new class changes no header that other code includes.
constexpr int kClassCount = %(count)d;

template <class T>
constexpr ClassInfo entry(ClassKind kind) {
    return {T::kName, kind, T::kFieldCount, []() -> nudol::Message* { return new T(); },
            [](nudol::Message& m, FieldVisitor& v) { static_cast<T&>(m).visit(v); }};
}

constexpr ClassKind R = ClassKind::Record;
constexpr ClassKind S = ClassKind::ToServer;
constexpr ClassKind C = ClassKind::ToClient;

const std::array<ClassInfo, kClassCount> kClasses = {{
%(entries)s}};

}  // namespace

const ClassInfo* findClass(std::string_view name) {
    const auto it = std::lower_bound(kClasses.begin(), kClasses.end(), name,
                                     [](const ClassInfo& c, std::string_view n) { return c.name < n; });
    return it != kClasses.end() && it->name == name ? &*it : nullptr;
}

std::span<const ClassInfo> allClasses() {
    return kClasses;
}

}  // namespace proto
"""


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--stamp")
    parser.add_argument("schemas", nargs="+")
    args = parser.parse_args()

    areas, classes_by_name = {}, {}
    try:
        for path in sorted(args.schemas):
            area, classes = parse(path)
            areas[area] = classes
            for c in classes:
                if c.name in classes_by_name:
                    raise SchemaError("%s: %s is also defined at %s" % (c.where, c.name,
                                                                       classes_by_name[c.name].where))
                classes_by_name[c.name] = c
        check(classes_by_name)
        check_area_includes(areas, classes_by_name)
        ordered = {a: order_area(cs, classes_by_name) for a, cs in areas.items()}
    except SchemaError as e:
        sys.exit("error: %s" % e)

    base = os.path.join(args.out, "protocol")
    cycles = list_cycles(classes_by_name)
    for area, classes in ordered.items():
        for c in classes:
            write_if_changed(os.path.join(args.out, class_header(c)), emit_class_header(c, classes_by_name, cycles))
        write_if_changed(os.path.join(base, "messages", area + ".h"), emit_header(area, classes))
        write_if_changed(os.path.join(base, "messages", area + ".cpp"), emit_source(area, classes, classes_by_name))

    names = sorted(classes_by_name)  # byte order, as std::string_view compares
    write_if_changed(os.path.join(base, "class_table.h"), CLASS_TABLE_H)
    kind_letter = {"Record": "R", "ToServer": "S", "ToClient": "C"}
    entries = "".join("    entry<%s>(%s),\n" % (n, kind_letter[classes_by_name[n].kind]) for n in names)
    cpp = CLASS_TABLE_CPP_TOP + "".join('#include "protocol/messages/%s.h"\n' % a for a in sorted(areas))
    write_if_changed(os.path.join(base, "class_table.cpp"),
                     cpp + CLASS_TABLE_CPP_BODY % {"entries": entries, "count": len(names)})
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("")


if __name__ == "__main__":
    main()
