#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/byte_array.h"
#include "foundation/erlang_term.h"
#include "protocol/class_table.h"
#include "protocol/decode/body_reader.h"
#include "protocol/messages/field_visitor.h"

namespace proto {
namespace {

using nudol::ByteArray;

// Skips n bytes when they are there: a read that fits moves the index to its end.
void skip(ByteArray& in, int n) {
    if (n > 0 && n <= in.hasMore()) in.readByte(in.getIdx() + n - 1);
}

// Reads the text of an atom whose tag has been read, in any of its four forms; false for another kind.
bool readAtom(ByteArray& in, int tag, std::string& text) {
    if (tag == kAtomExt || tag == kAtomUtf8Ext) {
        text = in.readUTF();
    } else if (tag == kSmallAtomExt || tag == kSmallAtomUtf8Ext) {
        text = in.readString(static_cast<std::uint8_t>(in.readByte()));
    } else {
        return false;
    }
    return true;
}

// Reads the fields of every class. Scalars and scalar lists are replaced, lists of records are appended to.
// Records nest at most kMaxTermDepth deep (a goods record can hold goods records); a body that goes deeper is
// damaged and the rest of it is skipped, so that every later field reads as empty.
class TermReader final : public FieldVisitor {
public:
    explicit TermReader(ByteArray& in) : _in(in) {}

    void field(int, int& v) override { v = erlang_decode_int(&_in); }
    void field(int, bool& v) override { v = erlang_decode_bool(&_in); }
    void field(int, double& v) override { v = erlang_decode_double(&_in); }
    void field(int, std::string& v) override { v = erlang_decode_string(&_in); }
    void field(int, std::vector<int>& v) override { v = erlang_decode_ints(&_in); }
    void field(int, std::vector<bool>& v) override { v = erlang_decode_bools(&_in); }
    void field(int, std::vector<std::string>& v) override { v = erlang_decode_strings(&_in); }

    void record(int, RecordRef r) override { readRecord(r); }

    void records(int, RecordListRef r) override {
        const int tag = erlang_read_tag(&_in);
        std::int64_t count;
        switch (tag) {
            case kSmallTupleExt:
                count = static_cast<std::uint8_t>(_in.readByte());
                break;
            case kLargeTupleExt:
            case kListExt:
                count = _in.readInt32();
                break;
            case kNilExt:
            case kNoTag:
                return;
            default:
                erlang_decode_unknow_type(&_in, tag);
                return;
        }
        // Every element takes at least one byte: elements are read only while bytes remain. The storage for as many
        // as the bytes left could hold is charged to the decoding budget and made at once, before any is read.
        const std::int64_t most = std::max<std::int64_t>(0, std::min<std::int64_t>(count, _in.hasMore()));
        if (!DecodeBudget::charge(static_cast<std::size_t>(most), r.elementSize)) {
            erlang_skip_rest(&_in);
            return;
        }
        r.reserve(r.list, static_cast<std::size_t>(most));
        for (std::int64_t i = 0; i < most && _in.hasMore() > 0; ++i) readRecord(r.append(r.list));
        if (tag == kListExt) _in.readByte();  // the tail
    }

    void readFields(RecordRef r) {
        if (++_depth > kMaxTermDepth) {
            erlang_skip_rest(&_in);
        } else {
            r.visit(r.object, *this);
        }
        --_depth;
    }

private:
    void readRecord(RecordRef r) {
        if (readRecordHead(_in)) readFields(r);
    }

    ByteArray& _in;
    int _depth = 0;
};

}  // namespace

bool readRecordHead(ByteArray& in) {
    const int tag = static_cast<std::uint8_t>(in.readByte());
    if (tag == kNilExt) return false;
    // A record sent as an atom (undefined): in any of the atom forms, it leaves the record as it is.
    if (tag == kAtomExt || tag == kAtomUtf8Ext) {
        skip(in, static_cast<std::uint16_t>(in.readShort()));
        return false;
    }
    if (tag == kSmallAtomExt || tag == kSmallAtomUtf8Ext) {
        skip(in, static_cast<std::uint8_t>(in.readByte()));
        return false;
    }
    if (tag == kSmallTupleExt) {
        in.readByte();
    } else if (tag == kLargeTupleExt) {
        in.readInt32();
    }
    // The name is not compared with the class: it is skipped without being copied. Its length takes one byte in the
    // short atom forms, two in the others.
    const int nameTag = static_cast<std::uint8_t>(in.readByte());
    const bool shortName = nameTag == kSmallAtomExt || nameTag == kSmallAtomUtf8Ext;
    skip(in, shortName ? static_cast<std::uint8_t>(in.readByte()) : static_cast<std::uint16_t>(in.readShort()));
    return true;
}

void readFields(ByteArray& in, RecordRef r) {
    TermReader reader(in);
    reader.readFields(r);
}

BodyHead readBodyHead(ByteArray& in) {
    BodyHead head;
    in.readByte();  // the version
    const int tag = static_cast<std::uint8_t>(in.readByte());
    if (readAtom(in, tag, head.name)) {
        head.shape = BodyHead::kAtom;
        return head;
    }
    if (tag != kSmallTupleExt && tag != kLargeTupleExt) return head;
    if (tag == kSmallTupleExt) {
        in.readByte();
    } else {
        in.readInt32();
    }
    if (!readAtom(in, static_cast<std::uint8_t>(in.readByte()), head.name)) return head;
    head.shape = BodyHead::kRecord;
    return head;
}

boost::intrusive_ptr<nudol::Message> decodeBody(ByteArray& in) {
    const BodyHead head = readBodyHead(in);
    if (head.shape == BodyHead::kOther) return nullptr;
    const ClassInfo* info = findClass(head.name);
    if (!info) return nullptr;
    boost::intrusive_ptr<nudol::Message> message(info->create());
    if (head.shape == BodyHead::kRecord) {
        const DecodeBudget budget(static_cast<std::size_t>(in.getSize()));
        message->decode(&in);
        if (budget.exceeded()) return nullptr;
    }
    return message;
}

}  // namespace proto
