/*
 * Turns a path and a Range header into a reply plan: status, header lines, total length and a list
 * of pieces, with the file open but its contents unread. fileReply checks the path and the file,
 * has ranges parse the header, and then lays out a whole, single-span, multipart or 416 reply. The
 * length must equal the sum of the pieces, since the link announces it before it writes them.
 */
#include "server/core/web_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "foundation/safe_path.h"

namespace server::web_files {

namespace {

// Fixed, as the parts' data are the packs of this server and hold no such line.
constexpr std::string_view kBoundary = "mirewood-byteranges-5f1c0a9e";

// Both ends are inclusive, so first 0 and last 99 cover 100 bytes.
struct Span {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Takes decimal digits only: an empty text, a sign, a trailing character or a value beyond 64 bits
// gives nothing.
std::optional<std::uint64_t> number(std::string_view s) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Parsed with no spans means that the header was well formed but nothing it asked for lies in the
// file (416); not parsed means that the header is ignored.
struct Ranges {
    bool parsed = false;
    std::vector<Span> spans;  // those that lie within the file, cut at its end
};

Ranges ranges(std::string_view header, std::uint64_t size) {
    Ranges out;
    constexpr std::string_view kUnit = "bytes=";
    header = trimmed(header);
    if (header.size() < kUnit.size() || header.substr(0, kUnit.size()) != kUnit) return out;
    header.remove_prefix(kUnit.size());
    while (true) {
        const std::size_t comma = header.find(',');
        const std::string_view spec = trimmed(header.substr(0, comma));
        const std::size_t dash = spec.find('-');
        // One bad spec drops the whole header, along with the spans already collected.
        if (dash == std::string_view::npos) return {};
        const auto first = number(spec.substr(0, dash));
        const auto last = number(spec.substr(dash + 1));
        if (!first) {
            // "-n": the last n bytes.
            if (!last) return {};
            // With a size of 1000, "-200" gives 800-999 and "-5000" is cut to 0-999; "-0" adds no
            // span. The size check keeps size - 1 from wrapping around.
            if (*last > 0 && size > 0) out.spans.push_back({size - std::min(*last, size), size - 1});
        } else {
            if (last && *last < *first) return {};
            // With a size of 1000, "900-2000" becomes 900-999, "900-" also runs to 999, and
            // "1000-" is left out because it starts past the last byte.
            if (*first < size) out.spans.push_back({*first, last ? std::min(*last, size - 1) : size - 1});
        }
        if (comma == std::string_view::npos) break;
        header.remove_prefix(comma + 1);
    }
    out.parsed = true;
    return out;
}

std::string contentType(std::string_view path) {
    // The comparison is case-sensitive, so "a.PNG" gets the default type. A dot in a folder name
    // is harmless: "a.b/c" yields "b/c", which matches no entry.
    const std::size_t dot = path.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {"txt", "text/plain"},      {"xml", "text/xml"},   {"html", "text/html"}, {"json", "application/json"},
        {"zip", "application/zip"}, {"png", "image/png"},  {"jpg", "image/jpeg"}, {"wav", "audio/wav"},
        {"mp3", "audio/mpeg"},      {"lua", "text/plain"},
    };
    for (const auto& [ext, type] : kTypes)
        if (ext == extension) return std::string(type);
    return "application/octet-stream";
}

std::string spanText(const Span& span, std::uint64_t size) {
    return "bytes " + std::to_string(span.first) + "-" + std::to_string(span.last) + "/" + std::to_string(size);
}

}  // namespace

OpenFile::~OpenFile() {
    if (_fd >= 0) ::close(_fd);
}

// Counts commas, so "bytes=0-1,5-6" gives 2 and malformed specs count too. The link uses it to
// turn down a header with too many ranges before any file is opened.
std::size_t rangesAsked(std::string_view range) {
    return range.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(range.begin(), range.end(), ','));
}

std::optional<FileReply> fileReply(const std::string& folder, std::string_view path, std::string_view range) {
    const std::string relative = normalizedRelativePath(path);
    if (relative.empty()) return std::nullopt;
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the type check below
    // then turns it away.
    const int fd = ::open((folder + "/" + relative).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    // The reply owns the descriptor from here on, so the early return below closes it.
    FileReply reply{.file = OpenFile(fd)};
    struct stat info {};
    // Checks the opened descriptor, not the path, so the type and size belong to the very file
    // that will be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const std::string type = contentType(relative);
    reply.fields = "Accept-Ranges: bytes\r\n";

    // An empty file has no span to ask for; it is sent whole, as nothing.
    const Ranges asked = range.empty() || size == 0 ? Ranges{} : ranges(range, size);
    if (!asked.parsed) {
        reply.fields += "Content-Type: " + type + "\r\n";
        reply.length = size;
        // A piece of length 0 would be taken as text, so an empty file gets no piece at all.
        if (size > 0) reply.pieces.push_back({.offset = 0, .length = size});
        return reply;
    }
    if (asked.spans.empty()) {
        reply.status = 416;
        // The asterisk stands in for a span and tells the client the actual size; the body stays
        // empty.
        reply.fields += "Content-Range: bytes */" + std::to_string(size) + "\r\n";
        return reply;
    }
    reply.status = 206;
    if (asked.spans.size() == 1) {
        const Span& span = asked.spans.front();
        reply.fields += "Content-Type: " + type + "\r\nContent-Range: " + spanText(span, size) + "\r\n";
        reply.length = span.last - span.first + 1;
        reply.pieces.push_back({.offset = span.first, .length = reply.length});
        return reply;
    }
    reply.fields += "Content-Type: multipart/byteranges; boundary=" + std::string(kBoundary) + "\r\n";
    // Adds the text to the length as well, so the part headers and boundaries are counted in the
    // Content-Length.
    const auto text = [&reply](std::string t) {
        reply.length += t.size();
        reply.pieces.push_back({.text = std::move(t)});
    };
    // Parts follow the order asked for, and overlapping spans are not merged. Each span holds at
    // least one byte, so its piece is never mistaken for text.
    for (const Span& span : asked.spans) {
        text("--" + std::string(kBoundary) + "\r\nContent-Type: " + type +
             "\r\nContent-Range: " + spanText(span, size) + "\r\n\r\n");
        reply.pieces.push_back({.offset = span.first, .length = span.last - span.first + 1});
        reply.length += span.last - span.first + 1;
        text("\r\n");
    }
    text("--" + std::string(kBoundary) + "--\r\n");
    return reply;
}

}  // namespace server::web_files
