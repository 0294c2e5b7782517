/*
 * Reads zip archives through minizip with a cursor: move to an entry, ask about it, open it, read
 * it, close it. At most one entry is open at a time, tracked by _entryOpen, and moving or opening
 * closes the previous one. An archive with no entries is held as a null handle, which the methods
 * treat as an archive with nothing in it.
 */
#include "platform/engine/zip/zip_reader.h"

#include <unzip.h>

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>

namespace engine {

namespace {

// minizip takes a central directory at offset 0 for a missing one, so it refuses the archive of no entries, which
// is nothing but the end record (22 bytes and an optional comment). Such a file is an empty archive.
bool isEmptyArchive(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 22> record{};
    // A file shorter than the end record fails here and is not taken for an empty archive.
    if (!file.read(reinterpret_cast<char*>(record.data()), record.size())) return false;
    // Zip numbers are little-endian: bytes 2 and 1 read as 2 + 256 = 258.
    const auto word = [&](std::size_t at) { return record[at] | record[at + 1] << 8; };
    const bool signature = record[0] == 'P' && record[1] == 'K' && record[2] == 5 && record[3] == 6;
    // Offsets 8 and 10 hold the entry counts for this disk and for the whole archive.
    const bool noEntries = word(8) == 0 && word(10) == 0;
    file.seekg(0, std::ios::end);
    // The file must end exactly where its comment does: with a comment of 5 bytes it is 27 long.
    return signature && noEntries && static_cast<long>(file.tellg()) == 22 + word(20);
}

}  // namespace

std::unique_ptr<ZipReader> ZipReader::open(const std::string& path) {
    unzFile handle = unzOpen64(path.c_str());
    if (handle == nullptr && !isEmptyArchive(path)) return nullptr;
    return std::unique_ptr<ZipReader>(new ZipReader(handle));
}

ZipReader::~ZipReader() {
    if (_handle == nullptr) return;
    // minizip requires the open entry to be closed before the archive.
    if (_entryOpen) unzCloseCurrentFile(_handle);
    unzClose(_handle);
}

ZipReader::GlobalInfo ZipReader::globalInfo() const {
    if (_handle == nullptr) return {};
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(_handle, &info) != UNZ_OK) return {};
    return {.entryCount = info.number_entry};
}

bool ZipReader::goToFirstEntry() {
    if (_handle == nullptr) return false;
    if (_entryOpen) closeCurrentEntry();
    return unzGoToFirstFile(_handle) == UNZ_OK;
}

bool ZipReader::goToNextEntry() {
    if (_handle == nullptr) return false;
    if (_entryOpen) closeCurrentEntry();
    return unzGoToNextFile(_handle) == UNZ_OK;
}

std::optional<ZipReader::EntryInfo> ZipReader::currentEntryInfo() const {
    if (_handle == nullptr) return std::nullopt;
    unz_file_info64 info{};
    // The first call learns the name's length, so that no name is cut short.
    if (unzGetCurrentFileInfo64(_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
    std::string name(info.size_filename, '\0');
    if (!name.empty() &&
        unzGetCurrentFileInfo64(_handle, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK) {
        return std::nullopt;
    }
    // Worked out before the name is moved into the result. Zip marks a directory only by the slash
    // at the end of its name.
    const bool directory = !name.empty() && name.back() == '/';
    return EntryInfo{.name = std::move(name),
                     .compressedSize = info.compressed_size,
                     .uncompressedSize = info.uncompressed_size,
                     .crc = static_cast<std::uint32_t>(info.crc),
                     .isDirectory = directory};
}

bool ZipReader::openCurrentEntry() {
    if (_handle == nullptr) return false;
    if (_entryOpen) closeCurrentEntry();
    _entryOpen = unzOpenCurrentFile(_handle) == UNZ_OK;
    return _entryOpen;
}

// Returns the bytes read, fewer than asked at the entry's end and 0 once past it, or -1 if no
// entry is open or the data is bad. After -1 the buffer may be partly filled.
std::int64_t ZipReader::readCurrentEntry(void* buffer, std::size_t size) {
    if (!_entryOpen) return -1;
    auto* bytes = static_cast<char*>(buffer);
    std::int64_t total = 0;
    // minizip reads at most an unsigned int at a time.
    while (size > 0) {
        // Half of UINT_MAX is 2147483647, so the count also fits the int that minizip returns.
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(size, UINT_MAX / 2));
        const int read = unzReadCurrentFile(_handle, bytes + total, chunk);
        if (read < 0) return -1;
        if (read == 0) break;
        total += read;
        size -= static_cast<std::size_t>(read);
    }
    return total;
}

bool ZipReader::closeCurrentEntry() {
    if (!_entryOpen) return false;
    // Cleared first, so that even a failed close is not tried again by the destructor.
    _entryOpen = false;
    // After an entry has been read to its end, minizip checks its CRC here, so false can mean
    // damaged data. The moving methods ignore this result; a caller who needs the check closes the
    // entry itself.
    return unzCloseCurrentFile(_handle) == UNZ_OK;
}

}  // namespace engine
