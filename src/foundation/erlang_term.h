#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A reader of Erlang external terms, the format of every game-server message body: one term read into a generic
// object, with converters to the protocol's field types, and the free functions through which every decoded field
// passes. Damaged input never makes the reader crash, loop or allocate much: element counts are bounded by the
// bytes left and nesting by kMaxTermDepth; what cannot be read reads as 0 or empty. A term of a kind the reader does
// not know is damage too: its length is unknown, so the rest of the input is skipped (and the body refused, see
// DecodeBudget), never read as the fields that follow.

namespace nudol {
class ByteArray;
}

namespace proto {

/// How deep tuples and lists may nest inside one term. Deeper input is damaged: the rest of the buffer is skipped.
inline constexpr int kMaxTermDepth = 64;

/// What decoding one received body may make for the elements of its lists and tuples, per byte of the body (with a
/// floor for short bodies). A body the server writes stays far below it; one of thousands of one-byte elements,
/// each made into a whole object, passes it and is damaged.
inline constexpr std::size_t kDecodedBytesPerBodyByte = 64;
inline constexpr std::size_t kDecodedBytesFloor = std::size_t{256} * 1024;

/// Bounds what the readers on this thread make while it is alive. The storage of a list is charged before it is
/// made; once the bound would be passed nothing more is made, the rest of the input is skipped, and exceeded() tells
/// the caller to drop the body as damaged. A term of an unknown kind marks the body damaged the same way. Without
/// one, decoding is bounded only by the input.
class DecodeBudget {
public:
    explicit DecodeBudget(std::size_t bodyBytes);
    ~DecodeBudget();
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    bool exceeded() const { return _exceeded; }
    /// The bytes charged so far.
    std::size_t charged() const { return _limit - _left; }

    /// Charges bytes to this thread's budget; false (and nothing may be made) past it.
    static bool charge(std::size_t bytes);
    /// Charges the storage of `count` elements of `elementBytes` each, computed wide; false past the budget.
    static bool charge(std::size_t count, std::size_t elementBytes);
    /// Marks the body being read on this thread as damaged.
    static void refuse();
    /// How many elements of that size still fit in this thread's budget.
    static std::size_t room(std::size_t elementBytes);

private:
    std::size_t _limit;
    std::size_t _left;
    bool _exceeded = false;
    DecodeBudget* _outer;
};

enum ErlangTag : std::uint8_t {
    kNewFloatExt = 70,
    kSmallIntegerExt = 97,
    kIntegerExt = 98,
    kFloatExt = 99,
    kAtomExt = 100,
    kSmallTupleExt = 104,
    kLargeTupleExt = 105,
    kNilExt = 106,
    kStringExt = 107,
    kListExt = 108,
    kBinaryExt = 109,
    kSmallBigExt = 110,
    kLargeBigExt = 111,
    kSmallAtomExt = 115,
    kAtomUtf8Ext = 118,
    kSmallAtomUtf8Ext = 119,
};

/// What erlang_read_tag gives at the end of the input: no term, which reads as 0 or empty.
inline constexpr int kNoTag = -1;

/// The tag byte at the read index, or kNoTag when the input has ended.
int erlang_read_tag(nudol::ByteArray* in);

class erlang_object {
public:
    /// Reads the tag byte at the read index, then the rest of the term.
    void deocde(nudol::ByteArray* in);
    /// Reads the rest of a term whose tag byte the caller has already read (kNoTag: the input had ended).
    void erlang_deocde(nudol::ByteArray* in, int tag);

    unsigned char value_uchar() const;
    int value_int() const;
    float value_float() const;
    double value_double() const;
    bool value_bool() const;
    std::string value_string() const;
    std::vector<int> value_ints() const;
    std::vector<float> value_floats() const;
    std::vector<double> value_doubles() const;
    std::vector<std::string> value_strings() const;
    std::vector<bool> value_bools() const;

    int m_tag = 0;
    std::uint8_t m_small_int = 0;
    std::int32_t m_int = 0;
    double m_float = 0;  // both float kinds, at the double precision that both carry
    std::string m_atom;  // ATOM_EXT and ATOM_UTF8_EXT
    std::vector<erlang_object> m_small_tuple;
    std::vector<erlang_object> m_large_tuple;
    std::int8_t m_nil = 0;
    std::string m_string;
    std::vector<erlang_object> m_list;
    std::string m_binary;
    double m_small_big = 0;
    double m_large_big = 0;
    std::string m_small_atom;  // SMALL_ATOM_EXT and SMALL_ATOM_UTF8_EXT

private:
    void read(nudol::ByteArray* in, int tag, int depth);
    void readElements(nudol::ByteArray* in, std::int64_t count, std::vector<erlang_object>& into, int depth);
    const std::vector<erlang_object>* elements() const;
    const std::string* text() const;
};

int erlang_decode_int(nudol::ByteArray* in);
double erlang_decode_double(nudol::ByteArray* in);
std::string erlang_decode_string(nudol::ByteArray* in);
bool erlang_decode_bool(nudol::ByteArray* in);
std::vector<int> erlang_decode_ints(nudol::ByteArray* in);
std::vector<double> erlang_decode_doubles(nudol::ByteArray* in);
std::vector<std::string> erlang_decode_strings(nudol::ByteArray* in);
std::vector<bool> erlang_decode_bools(nudol::ByteArray* in);
/// Reads and drops the rest of a term whose tag byte the caller has already read.
void erlang_decode_unknow_type(nudol::ByteArray* in, int tag);

/// Moves the read index to the end: what a reader does once it knows the rest of the input is damaged.
void erlang_skip_rest(nudol::ByteArray* in);

/// The value of big-number digits (least significant first), negated for a non-zero sign.
double erlang_big_value(const unsigned char* digits, std::int64_t count, bool negative);

}  // namespace proto
