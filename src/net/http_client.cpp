/*
 * Turns an address into a GET request head and parses the reply with a state machine that can stop
 * at any byte. onRecvHttp adds each piece to one buffer and runs the step for the current state
 * (header, known length or chunked) until a step needs more bytes. Subclass callbacks run inside
 * these steps and may fail the exchange, so _failed is checked after them before parsing goes on.
 * setUrl must come before each exchange, as it alone clears a failure.
 */
#include "net/http_client.h"

#include <charconv>
#include <climits>
#include <optional>
#include <string_view>

namespace {

// A header block longer than this is not a reply of the services this client talks to.
constexpr std::size_t kMaxHeaderBytes = std::size_t{64} * 1024;
constexpr std::size_t kMaxChunkLine = 1024;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";

// Reads the digits after any spaces and ignores what follows them: " 206 OK" gives 206. A minus
// sign is accepted, so callers check the range; a number too large gives none.
std::optional<long long> leadingNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    return value;
}

bool startsWithNoCase(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(line[i]) != lower(prefix[i])) return false;
    }
    return true;
}

/// The value of the first header line that starts with `name` (case aside), if any.
std::optional<std::string_view> headerValue(std::string_view block, std::string_view name) {
    // Starting at the first line break skips the status line. The name is passed with its colon,
    // so a longer header name that begins alike doesn't match.
    std::size_t pos = block.find("\r\n");
    while (pos != std::string_view::npos && pos + 2 < block.size()) {
        const std::size_t start = pos + 2;
        const std::size_t end = block.find("\r\n", start);
        const std::string_view line = block.substr(start, end == std::string_view::npos ? end : end - start);
        if (startsWithNoCase(line, name)) return line.substr(name.size());
        pos = end;
    }
    return std::nullopt;
}

bool isSize(long long v) {
    return v >= 0;
}

/// The code of the reply's status line ("HTTP/1.1 206 Partial Content"); none when it holds no number there.
std::optional<long long> statusCode(std::string_view block) {
    const std::string_view statusLine = block.substr(0, block.find("\r\n"));
    const std::size_t space1 = statusLine.find(' ');
    // The reason phrase may be missing: "HTTP/1.1 200" still gives 200.
    const std::size_t space2 = space1 == std::string_view::npos ? space1 : statusLine.find(' ', space1 + 1);
    return space1 == std::string_view::npos
               ? std::nullopt
               : leadingNumber(statusLine.substr(
                     space1 + 1, space2 == std::string_view::npos ? std::string_view::npos : space2 - space1 - 1));
}

}  // namespace

// Adds one digit at a time: "1aF" goes 1, 26, 431. The check after each digit keeps the value
// small enough that the next multiplication can't overflow.
int Hex2Int(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return -1;
        }
        value = value * 16 + digit;
        if (value > INT_MAX) return -1;
    }
    return static_cast<int>(value);
}

// The subclass part is already destroyed here, so a subclass whose callbacks may still arrive has
// to stop the connection in its own destructor.
iClientHttp::~iClientHttp() {
    stopAndWait();
}

bool iClientHttp::isSafeUrl(const std::string& url) {
    // Unsigned, so that bytes above 0x7f aren't negative and taken for control characters.
    for (unsigned char c : url) {
        if (c < ' ' || c == 0x7f) return false;
    }
    return true;
}

void iClientHttp::setUrl(const std::string& url) {
    _url = url;
    _failed = false;
    _buffer.clear();
    _expectingHeader = true;
    _chunked = false;
    _chunkState = Chunk::Size;
    std::string_view rest = _url;
    _tls = startsWithNoCase(rest, "https://");
    if (_tls) {
        rest.remove_prefix(8);
    } else if (const auto scheme = rest.find("http://"); scheme != std::string_view::npos) {
        rest.remove_prefix(scheme + 7);
    }
    const std::size_t slash = rest.find('/');
    const std::string_view hostPart = rest.substr(0, slash);
    if (const auto colon = hostPart.find(':'); colon != std::string_view::npos) {
        _host = std::string(hostPart.substr(0, colon));
        const auto port = leadingNumber(hostPart.substr(colon + 1));
        // A port that is unreadable or out of range becomes 0, not the default of the scheme.
        _port = port && *port >= 0 && *port <= 65535 ? static_cast<std::uint16_t>(*port) : 0;
    } else {
        _host = std::string(hostPart);
        _port = _tls ? 443 : 80;
    }
    if (slash == std::string_view::npos) return;
    const std::string_view path = rest.substr(slash);
    if (path.size() == 1) {
        _directory = "/";
        return;
    }
    const std::size_t last = path.rfind('/');
    _directory = std::string(path.substr(0, last + 1));
    _fileName = std::string(path.substr(last + 1));
}

void iClientHttp::setContentRange(std::int64_t start, std::int64_t end) {
    _rangeStart = start;
    _rangeEnd = end;
    _hasRange = true;
}

std::string iClientHttp::getTarHttpHead() const {
    std::string head = "GET " + _directory + _fileName + " HTTP/1.1\r\n";
    head += "Accept: */*\r\n";
    head += "Accept-Language: zh-CN\r\n";
    head += "Host: " + _host + ":" + std::to_string(_port) + "\r\n";
    head += "Cache-Control: no-cache\r\n";
    if (_hasRange) {
        head += "Range: bytes=" + std::to_string(_rangeStart) + "-";
        // Both ends are inclusive: 100 and 199 give "bytes=100-199", while 100 and -1 give
        // "bytes=100-".
        if (_rangeEnd > _rangeStart) head += std::to_string(_rangeEnd);
        head += "\r\n";
    }
    if (_keepAlive) head += "Connection: Keep-Alive\r\n";
    head += "\r\n";
    return head;
}

// _failed goes up first and stays up until setUrl, so later pieces are ignored. The buffer is
// emptied, so a caller must return at once and not use a view into it again.
void iClientHttp::failResponse() {
    _failed = true;
    _buffer.clear();
    _expectingHeader = true;
    _chunked = false;
    _chunkState = Chunk::Size;
    close();
    onconnectfailed();
}

void iClientHttp::onRecvHttp(const std::string& piece) {
    if (_failed) return;
    // One piece may end inside a header or hold a header, its body and the start of another reply,
    // hence the buffer and the loop.
    _buffer += piece;
    // Each step returns true when it made progress and the rest of the buffer should be looked at again.
    while (!_failed) {
        bool more = false;
        if (_expectingHeader) {
            more = parseHeader();
        } else if (_chunked) {
            more = parseChunked();
        } else {
            more = parseKnownLength();
        }
        if (!more) break;
    }
}

bool iClientHttp::parseHeader() {
    if (_buffer.empty()) return false;
    // Only a buffer that begins with the status line is a reply; "HTTP/" further on (a Server line) is not one.
    constexpr std::string_view kStart = "HTTP/";
    // Compares only as many bytes as have arrived: "HT" waits for more, "HX" fails at once.
    const std::size_t known = std::min(_buffer.size(), kStart.size());
    if (std::string_view(_buffer).substr(0, known) != kStart.substr(0, known)) {
        failResponse();
        return false;
    }
    const std::size_t end = _buffer.find(kHeaderEnd);
    if (end == std::string::npos) {
        if (_buffer.size() > kMaxHeaderBytes) failResponse();
        return false;
    }
    const std::string_view block = std::string_view(_buffer).substr(0, end + kHeaderEnd.size());
    const auto code = statusCode(block);
    if (!code || *code < 100 || *code > 999) {
        failResponse();
        return false;
    }
    // The code is reported before 404 is turned into a failure, so the subclass hears both. If the
    // callback itself fails the exchange, block points into an emptied buffer, hence the check
    // right after it.
    onRecvHttpCode(static_cast<int>(*code));
    if (_failed) return false;
    if (*code == 404) {
        failResponse();
        return false;
    }
    _expectingHeader = false;

    // Read ahead of the header callback so that the subclass can already ask for the total size
    // and the first byte of the range. Bad numbers fail the reply only after that callback.
    const bool lengthOk = readBodyLength(block);

    // The callback gets a copy, but the copy's size also says how much to erase below, so an
    // override must keep its length.
    std::string header(block);
    onRecvHttpHeader(header);
    if (_failed) return false;
    if (!lengthOk) {
        failResponse();
        return false;
    }
    _buffer.erase(0, header.size());
    if (!_chunked && _bodyLeft == 0) {
        // An empty body still gets its (empty) body call before the completion.
        std::string empty;
        onRecvHttpBody(empty);
        if (_failed) return false;
        finishResponse();
    }
    return true;
}

/// The body's length from a range, a length or the chunked form; false when the header's numbers are no length.
bool iClientHttp::readBodyLength(std::string_view block) {
    // A Content-Range counts only if a range was requested, and then it goes before
    // Content-Length. A reply with neither is read as chunked.
    bool lengthOk = true;
    _rangeFirst = -1;
    const auto contentRange = _hasRange ? headerValue(block, "Content-Range:") : std::nullopt;
    if (contentRange && contentRange->find('/') != std::string_view::npos) {
        // "bytes first-last/total"
        std::string_view value = *contentRange;
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        if (startsWithNoCase(value, "bytes")) value.remove_prefix(5);
        const std::size_t dash = value.find('-');
        const std::size_t slashPos = value.find('/');
        const auto first = leadingNumber(value.substr(0, dash));
        // A dash behind the slash belongs to no range, so the last byte is then missing and the
        // header is refused.
        const auto last = dash < slashPos ? leadingNumber(value.substr(dash + 1, slashPos - dash - 1)) : std::nullopt;
        const auto total = leadingNumber(value.substr(slashPos + 1));
        // The range lies inside the total, so its length can't overflow.
        lengthOk = first && last && total && isSize(*first) && *last >= *first && *last < *total;
        if (lengthOk) {
            _chunked = false;
            _totalSize = *total;
            // Both ends count: "bytes 500-999/1000" leaves 500 bytes to read of a total of 1000.
            _bodyLeft = *last - *first + 1;
            _rangeFirst = *first;
        }
    } else if (const auto length = headerValue(block, "Content-Length:")) {
        const auto value = leadingNumber(*length);
        lengthOk = value && isSize(*value);
        if (lengthOk) {
            _chunked = false;
            _totalSize = _bodyLeft = *value;
        }
    } else {
        _chunked = true;
        _chunkState = Chunk::Size;
    }
    return lengthOk;
}

bool iClientHttp::parseKnownLength() {
    if (_buffer.empty()) return false;
    // Takes no more than the body still lacks: with 150 bytes buffered and 100 left, 50 stay for
    // the next header.
    const std::size_t n = std::min<std::size_t>(_buffer.size(), static_cast<std::size_t>(_bodyLeft));
    std::string piece = _buffer.substr(0, n);
    _buffer.erase(0, n);
    _bodyLeft -= static_cast<std::int64_t>(n);
    onRecvHttpBody(piece);
    if (_failed) return false;
    if (_bodyLeft == 0) finishResponse();
    return !_failed;
}

// Does one step per call. "5", "hello" and "0", each with its line break, pass through Size, Data,
// DataCr, DataLf and Size to End, where one more line finishes the reply.
bool iClientHttp::parseChunked() {
    if (_buffer.empty()) return false;
    switch (_chunkState) {
        case Chunk::Size:
        case Chunk::End: {
            const std::size_t end = _buffer.find("\r\n");
            if (end == std::string::npos) {
                // The limit applies only while no line break has been found, so the buffer can't
                // grow without end on a size line that never closes.
                if (_buffer.size() > kMaxChunkLine) failResponse();
                return false;
            }
            std::string line = _buffer.substr(0, end);
            _buffer.erase(0, end + 2);
            if (_chunkState == Chunk::End) {
                finishResponse();
                return !_failed;
            }
            line = line.substr(0, line.find(';'));
            // An empty line is refused here because Hex2Int gives 0 for it, which would pass for
            // the last chunk. Anything after a semicolon is cut off: "1a;x=1" gives 26.
            const int size = line.empty() ? -1 : Hex2Int(line);
            if (size < 0) {
                failResponse();
                return false;
            }
            if (size == 0) {
                _chunkState = Chunk::End;
            } else {
                _chunkLeft = size;
                _chunkState = Chunk::Data;
            }
            return true;
        }
        case Chunk::Data: {
            // Data is passed on as it comes: 300 buffered bytes of a 1000-byte chunk go out now
            // and 700 remain.
            const std::size_t n = std::min<std::size_t>(_buffer.size(), static_cast<std::size_t>(_chunkLeft));
            std::string piece = _buffer.substr(0, n);
            _buffer.erase(0, n);
            _chunkLeft -= static_cast<int>(n);
            // Set before the callback, because a failure inside it resets the state, which must
            // not be overwritten afterwards.
            if (_chunkLeft == 0) _chunkState = Chunk::DataCr;
            onRecvHttpBody(piece);
            return !_failed;
        }
        // The two bytes of the line break have a state each, as they may arrive in different
        // pieces.
        case Chunk::DataCr:
            _buffer.erase(0, 1);
            _chunkState = Chunk::DataLf;
            return true;
        case Chunk::DataLf:
            _buffer.erase(0, 1);
            _chunkState = Chunk::Size;
            return true;
    }
    return false;
}

// The state is reset before the callback, so the parser already expects a new status line when the
// subclass hears of the end.
void iClientHttp::finishResponse() {
    _chunked = false;
    _chunkState = Chunk::Size;
    _expectingHeader = true;
    onRecvHttpComplete();
}
