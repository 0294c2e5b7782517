#include "foundation/erlang_term.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <type_traits>

#include "foundation/byte_array.h"

namespace proto {
namespace {

using nudol::ByteArray;

int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The leading decimal integer of a text, as atoi reads it, held within the int range.
int leadingInt(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string formatInt(int v) {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

// "%f": fixed notation with six decimals.
std::string formatFixed(double v) {
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    if (result.ec != std::errc{}) return {};
    return std::string(buf, result.ptr);
}

bool isText(int tag) {
    return tag == kAtomExt || tag == kStringExt || tag == kBinaryExt || tag == kSmallAtomExt || tag == kAtomUtf8Ext ||
           tag == kSmallAtomUtf8Ext;
}

bool isFloat(int tag) {
    return tag == kFloatExt || tag == kNewFloatExt;
}

bool isNumber(int tag) {
    return tag == kSmallIntegerExt || tag == kIntegerExt || isFloat(tag) || tag == kSmallBigExt || tag == kLargeBigExt;
}

// NEW_FLOAT_EXT: an IEEE 754 double, big-endian. Cut short, it reads as 0 and consumes nothing.
double readNewFloat(ByteArray* in) {
    constexpr int kBytes = 8;
    if (in->hasMore() < kBytes) return 0.0;
    const unsigned char* p = in->getData() + in->getIdx();
    std::uint64_t bits = 0;
    for (int i = 0; i < kBytes; ++i) bits = bits << 8 | p[i];
    in->readByte(in->getIdx() + kBytes - 1);
    return std::bit_cast<double>(bits);
}

// A float as the fields hold numbers: NaN is 0 and an infinity is held at the largest double, as big numbers are.
double heldFloat(double v) {
    if (std::isnan(v)) return 0.0;
    return std::clamp(v, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

// A term of a kind this reader does not know: how long it is can't be told, so nothing after it can be read.
void refuseUnknown(ByteArray* in) {
    DecodeBudget::refuse();
    erlang_skip_rest(in);
}

// Reads n bytes as a text; when they are not all there the text is empty and nothing more is consumed.
std::string readText(ByteArray* in, std::int64_t n) {
    if (n <= 0 || n > in->hasMore()) return {};
    return in->readString(static_cast<int>(n));
}

double readBig(ByteArray* in, std::int64_t count) {
    const bool negative = in->readByte() != 0;
    if (count <= 0 || count > in->hasMore()) return 0.0;
    const unsigned char* digits = in->getData() + in->getIdx();
    const double v = erlang_big_value(digits, count, negative);
    in->readByte(in->getIdx() + static_cast<int>(count) - 1);
    return v;
}

}  // namespace

double erlang_big_value(const unsigned char* digits, std::int64_t count, bool negative) {
    // From the most significant digit down, so that a number past the double range grows to infinity, never to
    // 0 * infinity; it is then held at the largest double, as the int conversions hold it at the int limits.
    double value = 0.0;
    for (std::int64_t i = count - 1; i >= 0; --i) value = value * 256.0 + digits[i];
    value = std::min(value, std::numeric_limits<double>::max());
    return negative ? -value : value;
}

namespace {
thread_local DecodeBudget* t_budget = nullptr;
}  // namespace

DecodeBudget::DecodeBudget(std::size_t bodyBytes)
    : _limit(std::max(kDecodedBytesFloor, bodyBytes * kDecodedBytesPerBodyByte)), _left(_limit), _outer(t_budget) {
    t_budget = this;
}

DecodeBudget::~DecodeBudget() {
    t_budget = _outer;
}

bool DecodeBudget::charge(std::size_t count, std::size_t elementBytes) {
    const std::size_t most = std::numeric_limits<std::size_t>::max() / std::max<std::size_t>(elementBytes, 1);
    return charge(count > most ? std::numeric_limits<std::size_t>::max() : count * elementBytes);
}

void DecodeBudget::refuse() {
    if (t_budget) t_budget->_exceeded = true;
}

bool DecodeBudget::charge(std::size_t bytes) {
    DecodeBudget* budget = t_budget;
    if (!budget) return true;
    if (budget->_exceeded || bytes > budget->_left) {
        budget->_exceeded = true;
        return false;
    }
    budget->_left -= bytes;
    return true;
}

std::size_t DecodeBudget::room(std::size_t elementBytes) {
    const DecodeBudget* budget = t_budget;
    if (!budget) return std::numeric_limits<std::size_t>::max();
    return budget->_exceeded ? 0 : budget->_left / std::max<std::size_t>(elementBytes, 1);
}

void erlang_skip_rest(nudol::ByteArray* in) {
    // A read that fits moves the index to its end; reading the last byte therefore moves it to the end.
    if (in->hasMore() > 0) in->readByte(in->getSize() - 1);
}

int erlang_read_tag(nudol::ByteArray* in) {
    if (in->hasMore() <= 0) return kNoTag;
    return static_cast<std::uint8_t>(in->readByte());
}

void erlang_object::deocde(nudol::ByteArray* in) {
    read(in, erlang_read_tag(in), 0);
}

void erlang_object::erlang_deocde(nudol::ByteArray* in, int tag) {
    read(in, tag, 0);
}

void erlang_object::readElements(nudol::ByteArray* in, std::int64_t count, std::vector<erlang_object>& into,
                                 int depth) {
    // Every element takes at least one byte, so a count beyond the bytes left is damaged; elements are read only
    // while bytes remain. The storage for all of them is charged and made at once, before any is read, so that a
    // list too big for the budget is refused before anything is made, and no doubling makes more than was charged.
    const std::int64_t most = std::min<std::int64_t>(count, in->hasMore());
    if (most <= 0) return;  // a list's tail is read by the caller
    if (!DecodeBudget::charge(static_cast<std::size_t>(most), sizeof(erlang_object))) {
        erlang_skip_rest(in);
        return;
    }
    into.reserve(into.size() + static_cast<std::size_t>(most));
    for (std::int64_t i = 0; i < most && in->hasMore() > 0; ++i) {
        erlang_object& element = into.emplace_back();
        element.read(in, erlang_read_tag(in), depth + 1);
    }
}

void erlang_object::read(nudol::ByteArray* in, int tag, int depth) {
    if (tag == kNoTag) {
        m_tag = 0;
        return;
    }
    m_tag = tag & 0xff;
    if (depth > kMaxTermDepth) {
        erlang_skip_rest(in);
        return;
    }
    switch (m_tag) {
        case kSmallIntegerExt:
            m_small_int = static_cast<std::uint8_t>(in->readByte());
            break;
        case kIntegerExt:
            m_int = in->readInt32();
            break;
        case kFloatExt: {
            const std::string text = readText(in, 31);
            m_float = heldFloat(std::strtod(text.c_str(), nullptr));
            break;
        }
        case kNewFloatExt:
            m_float = heldFloat(readNewFloat(in));
            break;
        case kAtomExt:
        case kAtomUtf8Ext:
            m_atom = in->readUTF();
            break;
        case kSmallTupleExt:
            readElements(in, static_cast<std::uint8_t>(in->readByte()), m_small_tuple, depth);
            break;
        case kLargeTupleExt:
            readElements(in, in->readInt32(), m_large_tuple, depth);
            break;
        case kNilExt:
            m_nil = 0;
            break;
        case kStringExt:
            m_string = in->readUTF();
            break;
        case kListExt:
            readElements(in, in->readInt32(), m_list, depth);
            in->readByte();  // the tail, normally NIL
            break;
        case kBinaryExt:
            m_binary = readText(in, in->readInt32());
            break;
        case kSmallBigExt: {
            const int count = static_cast<std::uint8_t>(in->readByte());
            m_small_big = readBig(in, count);
            break;
        }
        case kLargeBigExt: {
            const std::int64_t count = in->readInt32();
            m_large_big = readBig(in, count);
            break;
        }
        case kSmallAtomExt:
        case kSmallAtomUtf8Ext:
            m_small_atom = readText(in, static_cast<std::uint8_t>(in->readByte()));
            break;
        default:
            refuseUnknown(in);
            break;
    }
}

const std::vector<erlang_object>* erlang_object::elements() const {
    switch (m_tag) {
        case kSmallTupleExt:
            return &m_small_tuple;
        case kLargeTupleExt:
            return &m_large_tuple;
        case kListExt:
            return &m_list;
        default:
            return nullptr;
    }
}

const std::string* erlang_object::text() const {
    switch (m_tag) {
        case kAtomExt:
        case kAtomUtf8Ext:
            return &m_atom;
        case kStringExt:
            return &m_string;
        case kBinaryExt:
            return &m_binary;
        case kSmallAtomExt:
        case kSmallAtomUtf8Ext:
            return &m_small_atom;
        default:
            return nullptr;
    }
}

unsigned char erlang_object::value_uchar() const {
    switch (m_tag) {
        case kSmallIntegerExt:
            return m_small_int;
        case kIntegerExt:
            return static_cast<unsigned char>(m_int);
        default:
            if (isText(m_tag)) return static_cast<unsigned char>(leadingInt(*text()));
            if (isNumber(m_tag)) {
                const double v = std::trunc(value_double());
                if (std::isnan(v) || std::abs(v) >= 9.2e18) return 0;
                return static_cast<unsigned char>(static_cast<long long>(v));
            }
            return 0;
    }
}

int erlang_object::value_int() const {
    switch (m_tag) {
        case kSmallIntegerExt:
            return m_small_int;
        case kIntegerExt:
            return m_int;
        case kFloatExt:
        case kNewFloatExt:
            return clampToInt(m_float);
        case kSmallBigExt:
            return clampToInt(m_small_big);
        case kLargeBigExt:
            return clampToInt(m_large_big);
        default:
            return isText(m_tag) ? leadingInt(*text()) : 0;
    }
}

float erlang_object::value_float() const {
    return static_cast<float>(value_double());
}

double erlang_object::value_double() const {
    switch (m_tag) {
        case kSmallIntegerExt:
            return m_small_int;
        case kIntegerExt:
            return m_int;
        case kFloatExt:
        case kNewFloatExt:
            return m_float;
        case kSmallBigExt:
            return m_small_big;
        case kLargeBigExt:
            return m_large_big;
        default:
            return isText(m_tag) ? leadingInt(*text()) : 0.0;
    }
}

bool erlang_object::value_bool() const {
    const std::string* t = text();
    return t && *t == "true";
}

std::string erlang_object::value_string() const {
    switch (m_tag) {
        case kSmallIntegerExt:
            return formatInt(m_small_int);
        case kIntegerExt:
            return formatInt(m_int);
        case kFloatExt:
        case kNewFloatExt:
            return formatFixed(m_float);
        case kSmallBigExt:
            return formatFixed(m_small_big);
        case kLargeBigExt:
            return formatFixed(m_large_big);
        default: {
            const std::string* t = text();
            return t ? *t : std::string();
        }
    }
}

namespace {

// The list conversions share one shape: members of tuples and lists one by one, a string term byte by byte (the
// way Erlang writes a list of small integers), a lone scalar as one element.
template <class T, class Scalar>
std::vector<T> convertList(const erlang_object& term, Scalar scalar, bool stringAsBytes, bool numbersCount) {
    std::vector<T> out;
    switch (term.m_tag) {
        case kSmallTupleExt:
        case kLargeTupleExt:
        case kListExt: {
            const auto& members = term.m_tag == kListExt         ? term.m_list
                                  : term.m_tag == kSmallTupleExt ? term.m_small_tuple
                                                                 : term.m_large_tuple;
            out.reserve(members.size());
            for (const erlang_object& member : members) out.push_back(scalar(member));
            break;
        }
        case kStringExt:
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                if (stringAsBytes) {
                    out.reserve(term.m_string.size());
                    for (const char c : term.m_string) out.push_back(static_cast<T>(static_cast<unsigned char>(c)));
                    break;
                }
            }
            out.push_back(scalar(term));
            break;
        case kAtomExt:
        case kBinaryExt:
        case kSmallAtomExt:
        case kAtomUtf8Ext:
        case kSmallAtomUtf8Ext:
            out.push_back(scalar(term));
            break;
        default:
            if (numbersCount && isNumber(term.m_tag)) out.push_back(scalar(term));
            break;
    }
    return out;
}

}  // namespace

std::vector<int> erlang_object::value_ints() const {
    // Erlang's undefined, in either form of a long atom and in the UTF-8 form of a short one (how Erlang writes
    // it from release 26 on).
    if ((m_tag == kAtomExt || m_tag == kAtomUtf8Ext) && m_atom == "undefined") return {};
    if (m_tag == kSmallAtomUtf8Ext && m_small_atom == "undefined") return {};
    return convertList<int>(
        *this, [](const erlang_object& o) { return o.value_int(); }, true, true);
}

std::vector<float> erlang_object::value_floats() const {
    return convertList<float>(
        *this, [](const erlang_object& o) { return o.value_float(); }, true, true);
}

std::vector<double> erlang_object::value_doubles() const {
    return convertList<double>(
        *this, [](const erlang_object& o) { return o.value_double(); }, true, true);
}

std::vector<std::string> erlang_object::value_strings() const {
    return convertList<std::string>(
        *this, [](const erlang_object& o) { return o.value_string(); }, false, true);
}

std::vector<bool> erlang_object::value_bools() const {
    return convertList<bool>(
        *this, [](const erlang_object& o) { return o.value_bool(); }, false, false);
}

// The scalar decoders take the kinds the protocol sends most straight from the buffer; every other kind goes
// through a term object. Both give the same values and consume the same bytes.

int erlang_decode_int(nudol::ByteArray* in) {
    const int tag = erlang_read_tag(in);
    if (tag == kIntegerExt) return in->readInt32();
    if (tag == kSmallIntegerExt) return static_cast<std::uint8_t>(in->readByte());
    erlang_object term;
    term.erlang_deocde(in, tag);
    return term.value_int();
}

double erlang_decode_double(nudol::ByteArray* in) {
    const int tag = erlang_read_tag(in);
    if (tag == kIntegerExt) return in->readInt32();
    if (tag == kSmallIntegerExt) return static_cast<std::uint8_t>(in->readByte());
    erlang_object term;
    term.erlang_deocde(in, tag);
    return term.value_double();
}

std::string erlang_decode_string(nudol::ByteArray* in) {
    const int tag = erlang_read_tag(in);
    if (tag == kStringExt || tag == kAtomExt) return in->readUTF();
    if (tag == kNilExt) return {};
    erlang_object term;
    term.erlang_deocde(in, tag);
    return term.value_string();
}

bool erlang_decode_bool(nudol::ByteArray* in) {
    const int tag = erlang_read_tag(in);
    if (tag == kAtomExt || tag == kStringExt) {
        const int at = in->getIdx();
        const int n = static_cast<std::uint16_t>(in->readShort());
        if (n == 0 || n > in->hasMore()) return false;
        const bool isTrue = n == 4 && std::string_view(reinterpret_cast<const char*>(in->getData()) + at + 2, 4) ==
                                          std::string_view("true");
        in->readByte(at + 2 + n - 1);
        return isTrue;
    }
    erlang_object term;
    term.erlang_deocde(in, tag);
    return term.value_bool();
}

std::vector<int> erlang_decode_ints(nudol::ByteArray* in) {
    // A string term (how Erlang writes small integers) and a list of integers are taken straight from the bytes
    // when they are complete; anything else goes through a term object.
    const int left = in->hasMore();
    if (left > 0) {
        const int at = in->getIdx();
        const unsigned char* p = in->getData() + at;
        if (p[0] == kNilExt) {
            in->readByte();
            return {};
        }
        if (p[0] == kStringExt && left >= 3) {
            const int n = p[1] << 8 | p[2];
            if (n > 0 && 3 + n <= left) {
                std::vector<int> out(p + 3, p + 3 + n);
                in->readByte(at + 3 + n - 1);
                return out;
            }
        }
        if (p[0] == kListExt && left >= 6) {
            const std::int64_t count = static_cast<std::int32_t>(std::uint32_t{p[1]} << 24 | std::uint32_t{p[2]} << 16 |
                                                                 std::uint32_t{p[3]} << 8 | p[4]);
            if (count > 0 && count <= (left - 6) / 2) {
                std::vector<int> out;
                out.reserve(static_cast<std::size_t>(count));
                int i = 5;
                for (; static_cast<std::int64_t>(out.size()) < count;) {
                    if (p[i] == kSmallIntegerExt && i + 2 <= left) {
                        out.push_back(p[i + 1]);
                        i += 2;
                    } else if (p[i] == kIntegerExt && i + 5 <= left) {
                        out.push_back(static_cast<std::int32_t>(std::uint32_t{p[i + 1]} << 24 |
                                                                std::uint32_t{p[i + 2]} << 16 |
                                                                std::uint32_t{p[i + 3]} << 8 | p[i + 4]));
                        i += 5;
                    } else {
                        break;
                    }
                }
                if (static_cast<std::int64_t>(out.size()) == count && i < left) {
                    in->readByte(at + i);  // the tail
                    return out;
                }
            }
        }
    }
    erlang_object term;
    term.deocde(in);
    return term.value_ints();
}

std::vector<double> erlang_decode_doubles(nudol::ByteArray* in) {
    erlang_object term;
    term.deocde(in);
    return term.value_doubles();
}

std::vector<std::string> erlang_decode_strings(nudol::ByteArray* in) {
    erlang_object term;
    term.deocde(in);
    return term.value_strings();
}

std::vector<bool> erlang_decode_bools(nudol::ByteArray* in) {
    erlang_object term;
    term.deocde(in);
    return term.value_bools();
}

void erlang_decode_unknow_type(nudol::ByteArray* in, int tag) {
    erlang_object term;
    term.erlang_deocde(in, tag);
}

}  // namespace proto
