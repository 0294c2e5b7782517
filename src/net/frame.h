#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The game-server frame, both directions: a big-endian 32-bit length (5 + body), a flags byte (bit 7: the body is
// zlib-compressed; the low bits carry the client's sequence number), 16-bit module and method ids, then the body,
// one Erlang term. The client opens every connection with 25 zero bytes before its first frame.

namespace net {

inline constexpr std::size_t kPreludeSize = 25;
inline constexpr std::size_t kFrameHeaderSize = 9;
inline constexpr std::uint8_t kCompressedFlag = 0x80;
/// Bodies longer than this go out compressed.
inline constexpr std::size_t kCompressAbove = 512;
/// No message of the game comes near this; a larger length field means the stream is damaged.
inline constexpr std::int32_t kMaxFrameLength = 4 * 1024 * 1024;
/// The most that one compressed body may inflate to.
inline constexpr std::size_t kMaxInflatedSize = std::size_t{1024} * 1024;

struct MessageFrame {
    std::uint8_t flags = 0;
    std::int16_t module = 0;
    std::int16_t method = 0;
    std::string body;
};

/// The bytes of one frame.
std::string encodeFrame(std::uint8_t flags, std::int16_t module, std::int16_t method, std::string_view body);

/// zlib stream of the bytes, as zlib's compress writes it; empty when it fails or exceeds the limit.
std::string compressBody(std::string_view body, std::size_t limit = kMaxInflatedSize);
/// The inflated bytes, or empty when the stream is damaged, cut short or inflates beyond the limit.
std::string inflateBody(std::string_view body, std::size_t limit = kMaxInflatedSize);

/// Cuts frames out of a stream that arrives in pieces.
class FrameCutter {
public:
    enum class Result { NeedMore, Frame, Broken };

    void append(std::string_view bytes) { _buffer.append(bytes); }
    /// The next whole frame, if there is one. Broken: the length field is below 5 or above kMaxFrameLength, so the
    /// stream can't be followed any further; the buffer is emptied.
    Result next(MessageFrame& frame);
    void clear() {
        _buffer.clear();
        _start = 0;
    }
    std::size_t pending() const { return _buffer.size(); }

private:
    std::string _buffer;
    std::size_t _start = 0;
};

}  // namespace net
