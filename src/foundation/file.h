#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/ref_counted.h"

// A standard I/O stream that keeps a read offset and a write offset of its own and seeks to the right one before
// each operation, so that one open file can be read at one place and appended to at another. Downloads and the
// resource updater write their files and size records through it.

namespace nudol {

class File : public iPtr {
public:
    File() = default;
    /// Wraps a stream that is already open. close() closes it; the destructor leaves it to whoever opened it.
    explicit File(std::FILE* stream);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    /// Closes a stream that open() opened and that nobody closed.
    ~File() override;

    /// Closes any open stream and opens the path with the fopen mode. The offsets keep their values.
    bool open(const std::string& path, const std::string& mode);
    void close();

    /// Reads up to count elements of size bytes at the read offset and moves it after them; returns the number of
    /// whole elements read, 0 without a stream.
    std::size_t read(void* buf, std::size_t size, std::size_t count);
    /// Writes count elements of size bytes at the write offset and moves it after them; returns the number of whole
    /// elements written, 0 without a stream.
    std::size_t write(const void* data, std::size_t size, std::size_t count);
    /// Reads one line of at most size - 1 bytes at the read offset, as fgets does; null at the end, on an error or
    /// without a stream.
    char* get(char* buf, int size);
    /// Writes formatted text at the write offset, as vfprintf does; nothing without a stream.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    /// The size of the file at the stored path as the file system reports it (bytes still held in the stream's
    /// buffer are not counted); 0 when it cannot be examined.
    std::int64_t size() const;
    /// The stream's end-of-file indicator; 0 without a stream.
    int eof() const;

    void resetRead(std::int32_t pos) { _readOffset = pos; }
    /// The write offset becomes pos; -1 means the current end of the open file, and does nothing without a stream.
    void resetWrite(std::int32_t pos);

    /// Closes the stream and deletes the file at the stored path; 0 when it was deleted.
    int remove();

    const std::string& path() const { return _path; }
    std::int32_t readOffset() const { return _readOffset; }
    std::int32_t writeOffset() const { return _writeOffset; }

private:
    bool seekTo(std::int32_t offset);
    std::int32_t position() const;

    std::string _path;
    std::string _mode;
    std::FILE* _stream = nullptr;
    // Whether the destructor closes a stream left open: true for those that open() opened.
    bool _ownsStream = false;
    std::int32_t _readOffset = 0;
    std::int32_t _writeOffset = 0;
};

}  // namespace nudol
