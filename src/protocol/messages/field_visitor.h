#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The one seam between the generated protocol classes and everything that works on their fields: each class passes
// its fields, in wire order and with their positions, to a FieldVisitor. The writers, the reader and the tests are
// visitors, so no field loop is written out per class.

namespace nudol {
class ByteArray;
}

namespace proto {

class FieldVisitor;

/// A record object seen without its type: its fields, its record name and its field count.
struct RecordRef {
    void* object;
    void (*visit)(void* object, FieldVisitor& v);
    std::string_view name;
    int fieldCount;
};

/// A list of records seen without the element type.
struct RecordListRef {
    void* list;
    std::size_t (*size)(const void* list);
    RecordRef (*at)(void* list, std::size_t i);
    /// Appends a default-constructed element and returns it.
    RecordRef (*append)(void* list);
    /// Makes room for n more elements.
    void (*reserve)(void* list, std::size_t n);
    int elementFieldCount;
    /// The bytes of one element, charged to the decoding budget.
    std::size_t elementSize;
};

/// Receives every field of a class. Writers are handed the fields of objects they must not change: they only read.
class FieldVisitor {
public:
    virtual void field(int pos, int& v) = 0;
    virtual void field(int pos, bool& v) = 0;
    virtual void field(int pos, double& v) = 0;
    virtual void field(int pos, std::string& v) = 0;
    virtual void field(int pos, std::vector<int>& v) = 0;
    virtual void field(int pos, std::vector<bool>& v) = 0;
    virtual void field(int pos, std::vector<std::string>& v) = 0;
    virtual void record(int pos, RecordRef r) = 0;
    virtual void records(int pos, RecordListRef r) = 0;

protected:
    ~FieldVisitor() = default;
};

template <class R>
RecordRef recordRef(R& r) {
    return {&r, [](void* o, FieldVisitor& v) { static_cast<R*>(o)->visit(v); }, R::kName, R::kFieldCount};
}

template <class R>
RecordListRef recordListRef(std::vector<R>& list) {
    using List = std::vector<R>;
    return {&list,
            [](const void* l) { return static_cast<const List*>(l)->size(); },
            [](void* l, std::size_t i) { return recordRef((*static_cast<List*>(l))[i]); },
            [](void* l) { return recordRef(static_cast<List*>(l)->emplace_back()); },
            [](void* l, std::size_t n) {
                auto& v = *static_cast<List*>(l);
                v.reserve(v.size() + n);
            },
            R::kFieldCount,
            sizeof(R)};
}

// The codec entry points that every generated class calls (defined in encode/ and decode/).

/// Sets the buffer big-endian (it takes effect on an empty buffer only) and appends the version byte.
void beginBody(nudol::ByteArray& out);
/// Appends the record term of r: tuple header, record name, fields.
void writeRecord(nudol::ByteArray& out, RecordRef r);
/// Appends the record term of r as an Erlang node writes it (see encodeAsNode).
void writeRecordAsNode(nudol::ByteArray& out, RecordRef r);
/// Reads the fields of r from the read index, which stands just after the record name.
void readFields(nudol::ByteArray& in, RecordRef r);
/// Reads a record term's header up to and including its name; false for the empty list or an atom, which leave
/// the record as it is.
bool readRecordHead(nudol::ByteArray& in);

}  // namespace proto

/// The members that every protocol class defines the same way; the generated sources use it once per class.
// NOLINTBEGIN(bugprone-macro-parentheses): Name is a class name, which cannot stand in parentheses
#define MIREWOOD_PROTOCOL_CLASS(Name, MethodName)               \
    Name::Name() = default;                                     \
    Name::Name(const Name&) = default;                          \
    Name& Name::operator=(const Name&) = default;               \
    Name::~Name() = default;                                    \
    std::string Name::getClassName() const {                    \
        return kName;                                           \
    }                                                           \
    std::string Name::getMethodName() const {                   \
        return MethodName;                                      \
    }                                                           \
    void Name::encode(nudol::ByteArray* out) const {            \
        beginBody(*out);                                        \
        _encode(out);                                           \
    }                                                           \
    void Name::_encode(nudol::ByteArray* out) const {           \
        writeRecord(*out, recordRef(const_cast<Name&>(*this))); \
    }                                                           \
    void Name::decode(nudol::ByteArray* in) {                   \
        readBody(*in, *this);                                   \
    }                                                           \
    void Name::_decode(nudol::ByteArray* in) {                  \
        if (readRecordHead(*in)) decode(in);                    \
    }                                                           \
    Name* g_create_##Name() {                                   \
        return new Name();                                      \
    }
// NOLINTEND(bugprone-macro-parentheses)
