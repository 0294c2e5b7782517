#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/ref_counted.h"

// The growable byte buffer through which every protocol byte passes: typed reads and writes at an explicit position
// or at the buffer's own cursor, in a byte order fixed per buffer. A position of -1 means the read index for reads
// and the end of the written bytes for writes. Reads past the end give 0 or empty values and move nothing.

namespace nudol {

enum Endian : std::int32_t { BigEndian = 0, LittleEndian = 1 };

class ByteArray : public iPtr {
public:
    /// The longest text that writeUTF can carry behind its 16-bit length.
    static constexpr std::size_t kMaxUtfLength = 65535;

    ByteArray() = default;
    ByteArray(const ByteArray& other);
    ByteArray& operator=(const ByteArray& other);
    ~ByteArray() override;

    /// Takes effect only while the buffer holds no storage (before the first write or after reset).
    void setEndian(Endian endian);
    Endian getEndian() const { return _endian; }

    int getSize() const { return _length; }
    unsigned char* getData() { return _data.get(); }
    const unsigned char* getData() const { return _data.get(); }
    const unsigned char* getData(int& n) const {
        n = _length;
        return _data.get();
    }
    int getIdx() const { return _index; }
    /// The bytes not yet read.
    int hasMore() const { return _length - _index; }
    std::string toString() const;

    /// Drops the storage; the byte order stays, the overlong-text mark is cleared.
    void reset();
    void resetIndex() { _index = 0; }
    int setData(const void* p, int n);
    /// Drops the bytes before the read index, keeping the unread ones from offset 0.
    void reBuild();

    std::int8_t readByte(int pos = -1) {
        if (!readable(pos, 1)) return 0;
        advance(pos + 1);
        return static_cast<std::int8_t>(_data[pos]);
    }
    std::int16_t readShort(int pos = -1) {
        if (!readable(pos, 2) || (_endian != BigEndian && _endian != LittleEndian)) return readShortFallback(pos);
        const unsigned char* p = _data.get() + pos;
        advance(pos + 2);
        return static_cast<std::int16_t>(_endian == BigEndian ? p[0] << 8 | p[1] : p[1] << 8 | p[0]);
    }
    std::int32_t readInt32(int pos = -1) {
        if (!readable(pos, 4) || (_endian != BigEndian && _endian != LittleEndian)) return readInt32Fallback(pos);
        const unsigned char* p = _data.get() + pos;
        advance(pos + 4);
        const std::uint32_t v =
            _endian == BigEndian
                ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3]
                : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
        return static_cast<std::int32_t>(v);
    }
    /// A copy of n bytes, or null when they are not there.
    std::unique_ptr<unsigned char[]> readArray(int n, int pos = -1);
    std::string readString(int n, int pos = -1);
    /// An unsigned 16-bit length, then that many bytes.
    std::string readUTF(int pos = -1);

    int writeByte(int c, int pos = -1);
    int writeShort(int v, int pos = -1);
    int writeInt(int v, int pos = -1);
    /// n = -1 writes up to the first zero byte of p; n = 0 writes nothing.
    int writeArray(const void* p, int n, int pos = -1);
    /// Writes the byte count as a 16-bit integer, then the bytes. A text longer than kMaxUtfLength would wrap its
    /// length and corrupt whatever follows, so it is not written at all: the call returns 0 and marks the buffer
    /// (hasOverlongText), and whoever built the buffer must not send it.
    int writeUTF(std::string_view s, int pos = -1);
    /// True once writeUTF has refused a text since the buffer was made or last reset.
    bool hasOverlongText() const { return _overlongText; }

private:
    // Resolves a read position; false when [pos, pos + n) is not inside the written bytes.
    bool readable(int& pos, std::int64_t n) const {
        if (pos == -1) pos = _index;
        return pos >= 0 && n >= 0 && pos + n <= _length;
    }
    void advance(std::int64_t end) {
        if (end > _index) _index = static_cast<int>(end);
    }
    // A read that fits in a buffer of an unknown byte order: consumes its bytes and gives 0.
    std::int16_t readShortFallback(int pos);
    std::int32_t readInt32Fallback(int pos);
    // Resolves a write position and makes room for n bytes there; false for a position that is neither -1 nor an
    // offset.
    bool writable(int& pos, std::int64_t n);
    void enlarge(std::int64_t end);
    void wrote(int pos, int n);

    Endian _endian = BigEndian;
    std::unique_ptr<unsigned char[]> _data;
    int _length = 0;
    int _index = 0;
    int _capacity = 0;
    bool _overlongText = false;
};

}  // namespace nudol
