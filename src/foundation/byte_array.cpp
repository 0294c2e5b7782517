/*
 * Keeps one zero-filled block with two marks in it: the end of the written bytes and the read
 * cursor. Each write settles its position and makes room through writable, stores its bytes, then
 * lets wrote extend the end. Each read checks its range with readable, copies out and moves the
 * cursor through advance, which never moves it back. While storage exists, the capacity stays
 * larger than the written length. The byte order has to be chosen before the first write, because
 * stored bytes are not converted.
 */
#include "foundation/byte_array.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace nudol {
namespace {

constexpr int kGrowthStep = 512;

}  // namespace

ByteArray::ByteArray(const ByteArray& other)
    : iPtr(other),
      _endian(other._endian),
      _length(other._length),
      _index(other._index),
      _capacity(other._capacity),
      _overlongText(other._overlongText) {
    if (other._data) {
        _data = std::make_unique<unsigned char[]>(_capacity);
        // Only the written bytes are copied; make_unique has zeroed the rest, so the spare space
        // reads as 0 here too.
        std::memcpy(_data.get(), other._data.get(), _length);
    }
}

ByteArray& ByteArray::operator=(const ByteArray& other) {
    if (this != &other) {
        // The copy is made first, so a failed allocation leaves this buffer unchanged. The iPtr
        // base is not assigned.
        ByteArray copy(other);
        _endian = copy._endian;
        _data = std::move(copy._data);
        _length = copy._length;
        _index = copy._index;
        _capacity = copy._capacity;
        _overlongText = copy._overlongText;
    }
    return *this;
}

ByteArray::~ByteArray() = default;

void ByteArray::setEndian(Endian endian) {
    if (!_data) _endian = endian;
}

std::string ByteArray::toString() const {
    if (!_data) return {};
    return std::string(reinterpret_cast<const char*>(_data.get()), _length);
}

void ByteArray::reset() {
    _data.reset();
    _length = _index = _capacity = 0;
    _overlongText = false;
}

int ByteArray::setData(const void* p, int n) {
    reset();
    // An n of -1 measures p as zero-terminated text. Because reset has already freed the old
    // block, p must not point into this buffer.
    return writeArray(p, n, -1);
}

void ByteArray::reBuild() {
    if (hasMore() <= 0) {
        reset();
        return;
    }
    // The unread bytes move to the front of the same block; what lay behind them is zeroed so that bytes skipped
    // by a later write past the end still read as 0.
    const int left = hasMore();
    // The two ranges can overlap, hence memmove. With 10 bytes written and 4 read, bytes 4 to 9
    // move to 0 to 5, and 6 to 9 are zeroed.
    std::memmove(_data.get(), _data.get() + _index, left);
    std::memset(_data.get() + left, 0, _length - left);
    _length = left;
    _index = 0;
}

std::int16_t ByteArray::readShortFallback(int pos) {
    // readShort comes here for a range that does not fit as well as for an unknown byte order;
    // only the latter passes this check and consumes its bytes.
    if (readable(pos, 2)) advance(std::int64_t{pos} + 2);
    return 0;
}

std::int32_t ByteArray::readInt32Fallback(int pos) {
    if (readable(pos, 4)) advance(std::int64_t{pos} + 4);
    return 0;
}

std::unique_ptr<unsigned char[]> ByteArray::readArray(int n, int pos) {
    if (n < 1 || !readable(pos, n)) return nullptr;
    auto block = std::make_unique_for_overwrite<unsigned char[]>(n);
    std::memcpy(block.get(), _data.get() + pos, n);
    advance(std::int64_t{pos} + n);
    return block;
}

std::string ByteArray::readString(int n, int pos) {
    if (n < 1 || !readable(pos, n)) return {};
    std::string s(reinterpret_cast<const char*>(_data.get()) + pos, n);
    advance(std::int64_t{pos} + n);
    return s;
}

std::string ByteArray::readUTF(int pos) {
    if (!readable(pos, 2)) return {};
    // The length is unsigned: a text of 32,768 bytes or more keeps its length.
    const auto n = static_cast<std::uint16_t>(readShort(pos));
    // readable has already replaced -1 by the cursor, so pos + 2 is a real offset. A length of 3
    // at offset 0 needs 5 written bytes. An empty text still consumes its two length bytes.
    if (n == 0 || std::int64_t{pos} + 2 + n > _length) {
        return {};
    }
    return readString(n, pos + 2);
}

void ByteArray::enlarge(std::int64_t end) {
    if (end < _capacity) return;
    // Grows in whole steps, at least doubling, so that a buffer filled by many small writes is copied a few times
    // only; the block always keeps a spare zero byte past the end.
    std::int64_t capacity = std::max<std::int64_t>(_capacity * std::int64_t{2}, end + 1);
    capacity = (capacity + kGrowthStep - 1) / kGrowthStep * kGrowthStep;
    // writable refuses any end at or above the int maximum, so even the capped capacity holds end
    // + 1 bytes. A first small write allocates 512 bytes; a write ending at 512 grows the block to
    // 1,024.
    capacity = std::min<std::int64_t>(capacity, std::numeric_limits<int>::max());
    auto block = std::make_unique<unsigned char[]>(capacity);
    if (_data) std::memcpy(block.get(), _data.get(), _length);
    _data = std::move(block);
    _capacity = static_cast<int>(capacity);
}

bool ByteArray::writable(int& pos, std::int64_t n) {
    if (pos == -1) pos = _length;
    // The sum is taken in 64 bits, so it cannot wrap. A position beyond the written end is
    // allowed, and the gap reads as 0.
    if (pos < 0 || n < 0 || pos + n >= std::numeric_limits<int>::max()) return false;
    enlarge(pos + n);
    return true;
}

void ByteArray::wrote(int pos, int n) {
    // Overwriting earlier bytes keeps the length: with 10 written, 2 bytes at 3 leave 10, while 4
    // bytes at 8 make it 12.
    if (pos + n > _length) _length = pos + n;
}

int ByteArray::writeByte(int c, int pos) {
    if (!writable(pos, 1)) return 0;
    _data[pos] = static_cast<unsigned char>(c);
    wrote(pos, 1);
    return 1;
}

int ByteArray::writeShort(int v, int pos) {
    if (_endian != BigEndian && _endian != LittleEndian) return 2;
    if (!writable(pos, 2)) return 0;
    unsigned char* p = _data.get() + pos;
    const auto u = static_cast<std::uint16_t>(v);
    // hi is the offset of the high byte: 0x1234 is stored as 12 34 in big endian and as 34 12 in
    // little endian.
    const int hi = _endian == BigEndian ? 0 : 1;
    p[hi] = static_cast<unsigned char>(u >> 8);
    p[1 - hi] = static_cast<unsigned char>(u);
    wrote(pos, 2);
    return 2;
}

int ByteArray::writeInt(int v, int pos) {
    if (_endian != BigEndian && _endian != LittleEndian) return 4;
    if (!writable(pos, 4)) return 0;
    unsigned char* p = _data.get() + pos;
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        const int shift = _endian == BigEndian ? 24 - 8 * i : 8 * i;
        p[i] = static_cast<unsigned char>(u >> shift);
    }
    wrote(pos, 4);
    return 4;
}

int ByteArray::writeArray(const void* p, int n, int pos) {
    if (n == -1) n = p ? static_cast<int>(std::strlen(static_cast<const char*>(p))) : 0;
    if (n <= 0 || !p || !writable(pos, n)) return 0;
    std::memcpy(_data.get() + pos, p, n);
    wrote(pos, n);
    return n;
}

int ByteArray::writeUTF(std::string_view s, int pos) {
    if (s.size() > kMaxUtfLength) {
        _overlongText = true;
        return 0;
    }
    // Resolved before the length goes in, since pos + 2 below must be the offset of the text; with
    // -1 it would be 1.
    if (pos == -1) pos = _length;
    const int n = static_cast<int>(s.size());
    if (writeShort(n, pos) == 0) return 0;
    if (n > 0) writeArray(s.data(), n, pos + 2);
    return 2 + n;
}

}  // namespace nudol
