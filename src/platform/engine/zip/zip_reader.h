#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Reads a zip archive entry by entry, in archive order: the resource packs are unpacked with it. One entry is open
// at a time; names are given as they stand in the archive, so a caller that makes paths of them must check them.

namespace engine {

class ZipReader {
public:
    struct GlobalInfo {
        std::uint64_t entryCount = 0;
    };

    struct EntryInfo {
        std::string name;
        std::uint64_t compressedSize = 0;
        std::uint64_t uncompressedSize = 0;
        std::uint32_t crc = 0;
        /// The name ends with '/'.
        bool isDirectory = false;
    };

    /// Nothing when the file is missing or is not a zip archive.
    static std::unique_ptr<ZipReader> open(const std::string& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    GlobalInfo globalInfo() const;

    /// Moves to the first or the next entry; false when there is none (an empty archive, or past the last).
    bool goToFirstEntry();
    bool goToNextEntry();

    /// The entry moved to last; nothing when it cannot be read.
    std::optional<EntryInfo> currentEntryInfo() const;

    /// Opens the current entry for reading; an entry that is still open is closed first.
    bool openCurrentEntry();
    /// Reads up to `size` bytes of the open entry: the number read, 0 at its end, -1 on an error.
    std::int64_t readCurrentEntry(void* buffer, std::size_t size);
    /// Closes the open entry; false when its data did not match its checksum or none was open.
    bool closeCurrentEntry();

private:
    explicit ZipReader(void* handle) : _handle(handle) {}

    void* _handle;  // null for an archive of no entries
    bool _entryOpen = false;
};

}  // namespace engine
