#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/tcp_client.h"

// A small HTTP/1.1 client for plain GET requests with an optional byte range. It builds the request head and parses
// the response as it arrives in pieces, by its announced length or in chunked coding, and reports each stage to its
// subclass on the network thread. A reply that is not HTTP, or a broken chunk size, fails the connection.

/// The value of a text of hexadecimal digits: 0 for an empty text, -1 when another character occurs or the value
/// exceeds the int range.
int Hex2Int(const std::string& text);

class iClientHttp : public iClient {
public:
    iClientHttp() = default;
    ~iClientHttp() override;

    void setUrl(const std::string& url);
    /// An end of -1, or any end not above the start, asks for the rest of the resource.
    void setContentRange(std::int64_t start, std::int64_t end);
    void setKeeppAlive(bool keepAlive) { _keepAlive = keepAlive; }

    std::string getTarHttpHead() const;
    const std::string& getTarIPV4() const { return _host; }
    const std::string& getTarName() const { return _fileName; }
    std::uint16_t getTarPort() const { return _port; }
    /// True for an "https://" address: the connection is then TLS with the peer's certificate checked.
    bool isTls() const { return _tls; }
    /// The resource's size as the reply gives it (0 when it gives none); sizes and offsets are 64-bit.
    std::int64_t getAllContentSize() const { return _totalSize; }
    std::int64_t getLeftContentSize() const { return _bodyLeft; }
    /// The first byte that the reply's Content-Range names, or -1 when it names none.
    std::int64_t getRangeFirst() const { return _rangeFirst; }

    /// The response parser: fed with every piece of bytes the connection delivers.
    void onRecvHttp(const std::string& piece);

    /// True for a URL that can go into a request line: no CR, LF or other control character.
    static bool isSafeUrl(const std::string& url);

protected:
    void recv(std::string& chunk) override { onRecvHttp(chunk); }

    virtual void onRecvHttpCode(int code) = 0;
    virtual void onRecvHttpHeader(std::string& header) = 0;
    virtual void onRecvHttpBody(std::string& body) = 0;
    virtual void onRecvHttpComplete() = 0;

    /// Ends the exchange as a failed connection: closes it, forgets what was buffered and calls onconnectfailed.
    void failResponse();
    bool hasFailed() const { return _failed; }

private:
    enum class Chunk { Size, Data, DataCr, DataLf, End };

    bool parseHeader();
    bool readBodyLength(std::string_view block);
    bool parseKnownLength();
    bool parseChunked();
    void finishResponse();

    std::string _url;
    std::string _host;
    std::string _directory;
    std::string _fileName;
    std::uint16_t _port = 80;
    bool _tls = false;
    std::int64_t _rangeStart = 0;
    std::int64_t _rangeEnd = -1;
    bool _expectingHeader = true;
    bool _chunked = false;
    Chunk _chunkState = Chunk::Size;
    bool _hasRange = false;
    bool _keepAlive = false;
    bool _failed = false;
    std::int64_t _totalSize = 0;
    int _chunkLeft = 0;
    std::int64_t _bodyLeft = 0;
    std::int64_t _rangeFirst = -1;
    std::string _buffer;
};
