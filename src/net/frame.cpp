/*
 * Builds and cuts the length-prefixed frames of the game connection and packs or unpacks their
 * bodies with zlib. The two jobs are separate: encodeFrame writes the flags and body as given, and
 * FrameCutter hands out a body as it came, so the caller matches the compressed flag to the body.
 * FrameCutter keeps one buffer and a read offset; after an append, next is called until it returns
 * something other than Frame.
 */
#include "net/frame.h"

#include <zlib.h>

#include <vector>

namespace net {

namespace {

void putBigEndian(std::string& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}

std::uint32_t getBigEndian(const char* p, int bytes) {
    std::uint32_t v = 0;
    // The unsigned cast keeps a byte of 0x80 or more from sign-extending over the bytes already
    // read.
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}

}  // namespace

std::string encodeFrame(std::uint8_t flags, std::int16_t module, std::int16_t method, std::string_view body) {
    std::string out;
    out.reserve(kFrameHeaderSize + body.size());
    // The length leaves out its own four bytes: a 3-byte body gives 8, in a frame of 12 bytes.
    putBigEndian(out, static_cast<std::uint32_t>(body.size() + 5), 4);
    out.push_back(static_cast<char>(flags));
    putBigEndian(out, static_cast<std::uint16_t>(module), 2);
    putBigEndian(out, static_cast<std::uint16_t>(method), 2);
    out.append(body);
    return out;
}

std::string compressBody(std::string_view body, std::size_t limit) {
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::string out(size, '\0');
    // compress takes size as the room in out and sets it to the bytes written; the limit is held
    // against that compressed size.
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                 static_cast<uLong>(body.size())) != Z_OK ||
        size > limit) {
        return {};
    }
    out.resize(size);
    return out;
}

std::string inflateBody(std::string_view body, std::size_t limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    std::string out;
    std::vector<char> chunk(std::size_t{64} * 1024);
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        if (out.size() > limit) status = Z_BUF_ERROR;
        // A full chunk may mean that more output is waiting, so only spare room with no input left
        // counts as the end of the data.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_BUF_ERROR;  // cut short
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return {};
    return out;
}

FrameCutter::Result FrameCutter::next(MessageFrame& frame) {
    // Drops the used front only once it is half the buffer, so at most as many bytes are moved as
    // are dropped.
    if (_start > 0 && _start * 2 >= _buffer.size()) {
        _buffer.erase(0, _start);
        _start = 0;
    }
    const std::size_t available = _buffer.size() - _start;
    if (available < 4) return Result::NeedMore;
    // As a signed number, a length with its top bit set is negative and fails the lower bound.
    const auto length = static_cast<std::int32_t>(getBigEndian(_buffer.data() + _start, 4));
    if (length < 5 || length > kMaxFrameLength) {
        _buffer.clear();
        _start = 0;
        return Result::Broken;
    }
    // Nothing has been consumed yet, so the same length is read again after the next append.
    if (available - 4 < static_cast<std::size_t>(length)) return Result::NeedMore;
    const char* p = _buffer.data() + _start + 4;
    frame.flags = static_cast<std::uint8_t>(p[0]);
    frame.module = static_cast<std::int16_t>(getBigEndian(p + 1, 2));
    frame.method = static_cast<std::int16_t>(getBigEndian(p + 3, 2));
    frame.body.assign(p + 5, static_cast<std::size_t>(length) - 5);
    _start += 4 + static_cast<std::size_t>(length);
    if (_start == _buffer.size()) {
        _buffer.clear();
        _start = 0;
    }
    return Result::Frame;
}

}  // namespace net
