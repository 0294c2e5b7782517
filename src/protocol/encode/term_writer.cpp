#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/byte_array.h"
#include "foundation/erlang_term.h"
#include "foundation/message.h"
#include "protocol/class_table.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/field_visitor.h"

namespace proto {
namespace {

using nudol::ByteArray;

constexpr int kVersion = 131;

void writeAtom(ByteArray& out, std::string_view text) {
    out.writeByte(kAtomExt);
    out.writeUTF(text);
}

void writeBool(ByteArray& out, bool v) {
    writeAtom(out, v ? "true" : "false");
}

// SMALL_BIG_EXT of a whole number: digit count, sign, digits least significant first, no high zero digit. Every
// whole double is written exactly, past the 64-bit range too (a double holds at most 128 digits of it); the fraction
// of one is dropped, an infinity is held at the largest double and NaN is 0.
void writeBig(ByteArray& out, double v) {
    double m = std::isnan(v) ? 0.0 : std::min(std::abs(std::trunc(v)), std::numeric_limits<double>::max());
    unsigned char digits[128];
    int n = 0;
    // Dividing by 256 and taking the remainder are exact for whole doubles.
    while (m >= 1.0 && n < static_cast<int>(sizeof digits)) {
        digits[n++] = static_cast<unsigned char>(std::fmod(m, 256.0));
        m = std::floor(m / 256.0);
    }
    out.writeByte(kSmallBigExt);
    out.writeByte(n);
    out.writeByte(v < 0 ? 1 : 0);
    out.writeArray(digits, n);
}

void writeRecordHead(ByteArray& out, std::string_view name, int fieldCount) {
    out.writeByte(kSmallTupleExt);
    out.writeByte(fieldCount + 1);
    writeAtom(out, name);
}

// What both writers write alike: bools, strings and lists of bools, strings and records, each through the
// writer's own forms of an integer, a string and a record.
template <class Writer>
class ListWriter : public FieldVisitor {
public:
    explicit ListWriter(ByteArray& out) : _out(out) {}

    void field(int, int& v) override { self().writeInt(v); }
    void field(int, bool& v) override { writeBool(_out, v); }
    void field(int, std::string& v) override { self().writeString(v); }
    void field(int, std::vector<bool>& v) override {
        list(v.size());
        for (const bool b : v) writeBool(_out, b);
        _out.writeByte(kNilExt);
    }
    void field(int, std::vector<std::string>& v) override {
        list(v.size());
        for (const std::string& s : v) self().writeString(s);
        _out.writeByte(kNilExt);
    }
    void record(int, RecordRef r) override { self().writeOneRecord(r); }
    void records(int, RecordListRef r) override {
        const std::size_t n = r.size(r.list);
        list(n);
        for (std::size_t i = 0; i < n; ++i) self().writeOneRecord(r.at(r.list, i));
        _out.writeByte(kNilExt);
    }

protected:
    // A non-empty list's header; an empty list is only its NIL tail.
    void list(std::size_t n) {
        if (n == 0) return;
        _out.writeByte(kListExt);
        _out.writeInt(static_cast<int>(n));
    }
    Writer& self() { return static_cast<Writer&>(*this); }

    ByteArray& _out;
};

// The client's own writer: one fixed form per field type.
class TermWriter final : public ListWriter<TermWriter> {
public:
    using ListWriter::field;
    explicit TermWriter(ByteArray& out) : ListWriter(out) {}

    void field(int, double& v) override {
        if (v < 2147483647.0 && v > -2147483647.0) {
            writeInt(static_cast<int>(v));
        } else {
            writeBig(_out, v);
        }
    }
    void field(int, std::vector<int>& v) override {
        list(v.size());
        for (const int i : v) writeInt(i);
        _out.writeByte(kNilExt);
    }

    void writeInt(int v) {
        _out.writeByte(kIntegerExt);
        _out.writeInt(v);
    }
    void writeString(const std::string& s) {
        _out.writeByte(kStringExt);
        _out.writeUTF(s);
    }
    void writeOneRecord(RecordRef r) { writeRecord(_out, r); }
};

// The shapes of an Erlang node's term_to_binary.
class NodeWriter final : public ListWriter<NodeWriter> {
public:
    using ListWriter::field;
    explicit NodeWriter(ByteArray& out) : ListWriter(out) {}

    void field(int, double& v) override {
        const double whole = std::trunc(v);
        if (whole >= -2147483648.0 && whole <= 2147483647.0) {
            writeInt(static_cast<int>(whole));
        } else {
            writeBig(_out, whole);
        }
    }
    void field(int, std::vector<int>& v) override {
        if (v.empty()) {
            _out.writeByte(kNilExt);
            return;
        }
        bool bytes = v.size() <= ByteArray::kMaxUtfLength;
        for (const int i : v) bytes = bytes && i >= 0 && i <= 255;
        if (bytes) {
            _out.writeByte(kStringExt);
            _out.writeShort(static_cast<int>(v.size()));
            for (const int i : v) _out.writeByte(i);
            return;
        }
        list(v.size());
        for (const int i : v) writeInt(i);
        _out.writeByte(kNilExt);
    }

    void writeInt(int v) {
        if (v >= 0 && v <= 255) {
            _out.writeByte(kSmallIntegerExt);
            _out.writeByte(v);
        } else {
            _out.writeByte(kIntegerExt);
            _out.writeInt(v);
        }
    }
    void writeString(const std::string& s) {
        if (s.empty()) {
            _out.writeByte(kNilExt);
            return;
        }
        _out.writeByte(kStringExt);
        _out.writeUTF(s);
    }
    void writeOneRecord(RecordRef r) {
        writeRecordHead(_out, r.name, r.fieldCount);
        r.visit(r.object, *this);
    }
};

}  // namespace

void beginBody(ByteArray& out) {
    out.setEndian(nudol::BigEndian);
    out.writeByte(kVersion);
}

void writeRecord(ByteArray& out, RecordRef r) {
    writeRecordHead(out, r.name, r.fieldCount);
    TermWriter writer(out);
    r.visit(r.object, writer);
}

void writeRecordAsNode(ByteArray& out, RecordRef r) {
    NodeWriter writer(out);
    writer.writeOneRecord(r);
}

bool encodeBody(const nudol::Message& message, ByteArray& out) {
    out.reset();
    message.encode(&out);
    return !out.hasOverlongText();
}

bool encodeAsNode(const nudol::Message& message, ByteArray& out) {
    out.reset();
    const ClassInfo* info = findClass(message.getClassName());
    if (!info) return false;
    beginBody(out);
    writeRecordHead(out, info->name, info->fieldCount);
    NodeWriter writer(out);
    // The writer only reads the fields.
    info->visit(const_cast<nudol::Message&>(message), writer);
    return !out.hasOverlongText();
}

}  // namespace proto
