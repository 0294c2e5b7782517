#include <algorithm>
#include <cstdint>
#include <limits>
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

constexpr std::size_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// Skips n bytes when they are there: a read that fits moves the index to its end.
void skip(ByteArray& in, int n) {
    if (n > 0 && n <= in.hasMore()) in.readByte(in.getIdx() + n - 1);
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
        const int tag = static_cast<std::uint8_t>(_in.readByte());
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
                return;
            default:
                erlang_decode_unknow_type(&_in, tag);
                return;
        }
        // Every element takes at least one byte: elements are read only while bytes remain. Room is made ahead only
        // for as many elements as the bytes left could hold written in full.
        // Each element is charged to the decoding budget before it is made, and room only for what still fits.
        const std::int64_t room =
            std::min({count, std::int64_t{_in.hasMore() / (5 + r.elementFieldCount)},
                      static_cast<std::int64_t>(std::min<std::size_t>(DecodeBudget::room(r.elementSize), kMaxCount))});
        if (room > 0) r.reserve(r.list, static_cast<std::size_t>(room));
        for (std::int64_t i = 0; i < count && _in.hasMore() > 0; ++i) {
            if (!DecodeBudget::charge(r.elementSize)) {
                erlang_skip_rest(&_in);
                return;
            }
            readRecord(r.append(r.list));
        }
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
    if (tag == kAtomExt) {
        skip(in, static_cast<std::uint16_t>(in.readShort()));
        return false;
    }
    if (tag == kSmallTupleExt) {
        in.readByte();
    } else if (tag == kLargeTupleExt) {
        in.readInt32();
    }
    in.readByte();  // the name's atom tag
    // The name is not compared with the class: it is skipped without being copied.
    const int length = static_cast<std::uint16_t>(in.readShort());
    skip(in, length);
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
    if (tag == kAtomExt || tag == kSmallAtomExt) {
        head.shape = BodyHead::kAtom;
        head.name = tag == kAtomExt ? in.readUTF() : in.readString(static_cast<std::uint8_t>(in.readByte()));
        return head;
    }
    if (tag != kSmallTupleExt && tag != kLargeTupleExt) return head;
    if (tag == kSmallTupleExt) {
        in.readByte();
    } else {
        in.readInt32();
    }
    const int nameTag = static_cast<std::uint8_t>(in.readByte());
    if (nameTag == kAtomExt) {
        head.name = in.readUTF();
    } else if (nameTag == kSmallAtomExt) {
        head.name = in.readString(static_cast<std::uint8_t>(in.readByte()));
    } else {
        return head;
    }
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
