/*
 * Wraps zlib in two shared routines, compressBuffer and inflateBuffer, which the four public
 * buffer functions call with the format they need. Both check that the lengths fit zlib's
 * counters, start a Stream that ends itself on early returns, run zlib over the caller's memory
 * and store the produced size only after everything succeeded. EN_ZIP and DE_ZIP bypass them and
 * use zlib's one-call functions with a temporary work buffer.
 */
#include "foundation/compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace nudol {
namespace {

constexpr std::size_t kWorkBufferSize = 1'048'576;
constexpr int kDefaultLevel = Z_DEFAULT_COMPRESSION;
// A negative window size tells zlib to leave out header and trailer; 15 stands for a 32 KiB
// window.
constexpr int kRawDeflateWindow = -15;
constexpr int kDefaultMemoryLevel = 8;
// Adding 32 to the window size makes zlib detect a zlib or gzip header by itself.
constexpr int kZlibOrGzipWindow = 15 + 32;

bool fitsZlib(std::size_t length) {
    // avail_in and avail_out are uInt, which can be narrower than size_t, so longer lengths are
    // refused before the casts.
    return length <= std::numeric_limits<uInt>::max();
}

// Ends the stream on every way out; end() reports how the ending went on the way out that succeeds.
template <int (*End)(z_streamp)>
class Stream {
public:
    Stream() = default;
    // A copy would make two destructors end the same zlib state.
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() {
        if (_started) End(&z);
    }

    bool start(int result) {
        _started = result == Z_OK;
        return _started;
    }
    bool end() {
        // Cleared before the call, so the destructor does not end the stream a second time, even
        // when ending it fails.
        _started = false;
        return End(&z) == Z_OK;
    }

    z_stream z{};

private:
    bool _started = false;
};

using DeflateStream = Stream<deflateEnd>;
using InflateStream = Stream<inflateEnd>;

int compressBuffer(bool raw, const void* source, std::size_t sourceLength, void* dest, std::size_t* destCapacity) {
    if (source == nullptr || sourceLength == 0 || destCapacity == nullptr) return -1;
    if (!fitsZlib(sourceLength) || !fitsZlib(*destCapacity)) return -1;
    DeflateStream stream;
    const int started = raw ? deflateInit2(&stream.z, kDefaultLevel, Z_DEFLATED, kRawDeflateWindow, kDefaultMemoryLevel,
                                           Z_DEFAULT_STRATEGY)
                            : deflateInit(&stream.z, kDefaultLevel);
    if (!stream.start(started)) return -1;

    stream.z.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    stream.z.avail_in = static_cast<uInt>(sourceLength);
    stream.z.next_out = static_cast<Bytef*>(dest);
    stream.z.avail_out = static_cast<uInt>(*destCapacity);

    while (stream.z.avail_in != 0) {
        // The destination is full while input remains: if 300 of 1,000 source bytes are still
        // unread, the result is 300 and destCapacity stays as it was.
        if (stream.z.total_out >= *destCapacity) {
            return static_cast<int>(std::min<uInt>(stream.z.avail_in, std::numeric_limits<int>::max()));
        }
        if (deflate(&stream.z, Z_NO_FLUSH) != Z_OK) return -1;
    }
    for (;;) {
        // All input has been taken in by now, but zlib may still hold output back. If that does
        // not fit, a later round reports an error and the result is -1, not a count.
        const int result = deflate(&stream.z, Z_FINISH);
        if (result == Z_STREAM_END) break;
        if (result != Z_OK) return -1;
    }
    const std::size_t produced = stream.z.total_out;
    if (!stream.end()) return -1;
    *destCapacity = produced;
    return 0;
}

int inflateBuffer(int windowBits, const void* source, std::size_t sourceLength, void* dest, std::size_t* destCapacity) {
    if (destCapacity == nullptr || !fitsZlib(sourceLength) || !fitsZlib(*destCapacity)) return -1;
    InflateStream stream;
    const int started = windowBits != 0 ? inflateInit2(&stream.z, windowBits) : inflateInit(&stream.z);
    if (!stream.start(started)) return -1;

    stream.z.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    stream.z.next_out = static_cast<Bytef*>(dest);

    bool ended = false;
    while (stream.z.total_out < *destCapacity && stream.z.total_in < sourceLength) {
        // One byte is offered in each direction per round, so inflate cannot pass either end. It
        // moves next_in and next_out itself, only for bytes it used, which makes refilling both
        // counters correct.
        stream.z.avail_in = 1;
        stream.z.avail_out = 1;
        const int result = inflate(&stream.z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            ended = true;
            break;
        }
        if (result != Z_OK) return -1;
    }
    const std::size_t produced = stream.z.total_out;
    // Input that ran out before the stream's end is cut short; a full destination is what the caller asked for.
    if (!ended && produced < *destCapacity) return -1;
    if (!stream.end()) return -1;
    *destCapacity = produced;
    return 0;
}

}  // namespace

int ZipCompress(const void* source, std::size_t sourceLength, void* dest, std::size_t* destCapacity) {
    return compressBuffer(false, source, sourceLength, dest, destCapacity);
}

int GZipCompress(const void* source, std::size_t sourceLength, void* dest, std::size_t* destCapacity) {
    return compressBuffer(true, source, sourceLength, dest, destCapacity);
}

int ZipUnCompress(const void* source, std::size_t sourceLength, void* dest, std::size_t* destCapacity) {
    return inflateBuffer(0, source, sourceLength, dest, destCapacity);
}

int GZipUnCompress(const void* source, std::size_t sourceLength, void* dest, std::size_t* destCapacity) {
    return inflateBuffer(kZlibOrGzipWindow, source, sourceLength, dest, destCapacity);
}

std::string EN_ZIP(const std::string& text) {
    std::vector<Bytef> work(kWorkBufferSize);
    uLongf produced = work.size();
    // produced goes in as the room available and comes out as the size. Even an empty text gives a
    // few bytes of zlib data, so an empty result means failure.
    if (::compress(work.data(), &produced, reinterpret_cast<const Bytef*>(text.data()), text.size()) != Z_OK) return {};
    return std::string(reinterpret_cast<const char*>(work.data()), produced);
}

std::string DE_ZIP(const std::string& data) {
    std::vector<Bytef> work(kWorkBufferSize);
    uLongf produced = work.size();
    // Here an empty result can also be the correct inflation of an empty text.
    if (::uncompress(work.data(), &produced, reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(work.data()), produced);
}

}  // namespace nudol
