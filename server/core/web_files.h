#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file of a served folder as a reply, before any of it is read: its status, its header lines and the pieces of its
// body. A Range of one span is answered 206 with Content-Range, of several as multipart/byteranges, and 416 when no
// span lies within the file; a Range that does not parse is left aside and the whole file sent.

namespace server::web_files {

/// An open file, closed with the reply that reads it.
class OpenFile {
public:
    explicit OpenFile(int fd) : _fd(fd) {}
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept : _fd(other._fd) { other._fd = -1; }
    OpenFile& operator=(OpenFile&&) = delete;
    OpenFile(const OpenFile&) = delete;
    int fd() const { return _fd; }

private:
    int _fd;
};

struct Piece {
    std::string text;  // written as it is when length is 0
    std::uint64_t offset = 0;
    std::uint64_t length = 0;  // else this many bytes of the file from offset
};

struct FileReply {
    int status = 200;
    std::string fields;  // header lines, each ending in CRLF; the length and the link's own are added by the link
    std::uint64_t length = 0;
    std::vector<Piece> pieces;
    OpenFile file{-1};
};

/// How many spans a Range header asks for, counted before it is parsed (0 for none).
std::size_t rangesAsked(std::string_view range);

/// The reply for the path (decoded, below the folder's prefix); nothing when it names no regular file there or
/// could leave the folder.
std::optional<FileReply> fileReply(const std::string& folder, std::string_view path, std::string_view range);

}  // namespace server::web_files
