/*
 * Reads and writes share one stdio stream. Each transfer seeks to its own stored offset, makes the
 * stdio call, then stores where the stream ended up, so a short transfer moves the offset only as
 * far as it got. A failed seek, including one without a stream, ends the operation before the
 * offset changes.
 */
#include "foundation/file.h"

#include <sys/stat.h>

#include <cstdarg>
#include <limits>

namespace nudol {

File::File(std::FILE* stream) : _stream(stream) {}

File::~File() {
    if (_ownsStream) close();
}

bool File::open(const std::string& path, const std::string& mode) {
    _path = path;
    _mode = mode;
    close();
    _stream = std::fopen(path.c_str(), mode.c_str());
    _ownsStream = _stream != nullptr;
    return _stream != nullptr;
}

void File::close() {
    if (_stream != nullptr) std::fclose(_stream);
    _stream = nullptr;
    _ownsStream = false;
}

bool File::seekTo(std::int32_t offset) {
    // The seek also meets C's rule that an update stream be repositioned between reading and
    // writing, and it clears the end-of-file indicator.
    return _stream != nullptr && offset >= 0 && std::fseek(_stream, offset, SEEK_SET) == 0;
}

std::int32_t File::position() const {
    // Needs an open stream; callers get here only after a successful seek.
    const long at = std::ftell(_stream);
    // Offsets are 32-bit; a stream beyond that keeps its last offset unreachable rather than wrapped.
    if (at < 0 || at > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(at);
}

std::size_t File::read(void* buf, std::size_t size, std::size_t count) {
    if (!seekTo(_readOffset)) return 0;
    const std::size_t n = std::fread(buf, size, count, _stream);
    _readOffset = position();
    return n;
}

std::size_t File::write(const void* data, std::size_t size, std::size_t count) {
    if (!seekTo(_writeOffset)) return 0;
    const std::size_t n = std::fwrite(data, size, count, _stream);
    // In an append mode the bytes land at the end whatever the offset was, so the new offset comes
    // from the stream, not from adding n.
    _writeOffset = position();
    return n;
}

char* File::get(char* buf, int size) {
    if (!seekTo(_readOffset)) return nullptr;
    char* line = std::fgets(buf, size, _stream);
    _readOffset = position();
    return line;
}

void File::printf(const char* format, ...) {
    if (!seekTo(_writeOffset)) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(_stream, format, args);
    va_end(args);
    _writeOffset = position();
}

std::int64_t File::size() const {
    struct stat status {};
    if (::stat(_path.c_str(), &status) != 0) return 0;
    return status.st_size;
}

int File::eof() const {
    return _stream != nullptr ? std::feof(_stream) : 0;
}

void File::resetWrite(std::int32_t pos) {
    // Other negative values are stored too, and seekTo then rejects every write until the offset
    // is reset.
    if (pos != -1) {
        _writeOffset = pos;
        return;
    }
    if (_stream == nullptr || std::fseek(_stream, 0, SEEK_END) != 0) return;
    _writeOffset = position();
}

int File::remove() {
    close();
    return std::remove(_path.c_str());
}

}  // namespace nudol
