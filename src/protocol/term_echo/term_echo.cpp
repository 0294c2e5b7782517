// term-echo: checks the codec against a peer. Reads message bodies on standard input, each behind a 4-byte
// big-endian length, decodes each into the protocol class it names and writes that object's encoding back the same
// way. A body that is only a class name as an atom gives the default object; an unknown name or a body that the
// client could not send gives length 0.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "foundation/byte_array.h"
#include "protocol/decode/body_reader.h"
#include "protocol/encode/body_writer.h"

namespace {

bool readExactly(unsigned char* p, std::size_t n) {
    return std::fread(p, 1, n, stdin) == n;
}

void writeLength(std::uint32_t n) {
    const unsigned char b[4] = {static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
                                static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
    std::fwrite(b, 1, 4, stdout);
}

// Reads a body of the length its header names, growing the buffer only as the bytes arrive: a header that names far
// more than ever comes costs no more than what came.
bool readBody(std::vector<unsigned char>& body, std::uint32_t length) {
    constexpr std::size_t kChunk = std::size_t{64} * 1024;
    body.clear();
    while (body.size() < length) {
        const std::size_t at = body.size();
        const std::size_t n = std::min<std::size_t>(kChunk, length - at);
        body.resize(at + n);
        if (!readExactly(body.data() + at, n)) return false;
    }
    return true;
}

}  // namespace

int main() {
    std::vector<unsigned char> body;
    unsigned char head[4];
    while (readExactly(head, 4)) {
        const std::uint32_t length =
            std::uint32_t{head[0]} << 24 | std::uint32_t{head[1]} << 16 | std::uint32_t{head[2]} << 8 | head[3];
        if (length > 0x7ffffff0u) return 1;
        if (!readBody(body, length)) return 1;

        nudol::ByteArray in;
        in.setData(body.data(), static_cast<int>(length));
        const auto message = proto::decodeBody(in);
        nudol::ByteArray out;
        if (message && proto::encodeBody(*message, out)) {
            writeLength(static_cast<std::uint32_t>(out.getSize()));
            std::fwrite(out.getData(), 1, out.getSize(), stdout);
        } else {
            writeLength(0);
        }
        std::fflush(stdout);
    }
    return 0;
}
