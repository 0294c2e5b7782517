/*
 * Drives the request-head builder and the response parser without a socket, and compares what the
 * callbacks report with expected values. The URL and header tests set a URL, then read back the
 * port, the name and the head text. The response tests push raw bytes through onRecvHttp on a
 * parser that has a URL and, where needed, a range set first. A recording subclass gathers codes,
 * headers, body pieces, completions and failures, which the tests check after the last byte.
 */
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds bytes straight into the parser, without a connection, and records the stages.
class ParsedHttp : public iClientHttp {
public:
    // Stopped here because this is the last moment at which the vectors and overrides of this
    // class still exist; in a base destructor, virtual calls no longer reach them.
    ~ParsedHttp() override { stopAndWait(); }

    std::vector<int> codes;
    std::vector<std::string> headers;
    std::vector<std::string> bodies;
    int completions = 0;
    int failures = 0;

    // Joins the pieces because their number depends on how the input was cut, while the joined
    // text does not.
    std::string body() const {
        std::string all;
        for (const auto& b : bodies) all += b;
        return all;
    }

protected:
    void onconnected() override {}
    // Rejected responses are counted here too: the "not http" case expects one failure although no
    // connection was tried.
    void onconnectfailed() override { ++failures; }
    void ondisconnect() override {}
    void onRecvHttpCode(int code) override { codes.push_back(code); }
    void onRecvHttpHeader(std::string& header) override { headers.push_back(header); }
    void onRecvHttpBody(std::string& body) override { bodies.push_back(body); }
    void onRecvHttpComplete() override { ++completions; }
};

TEST(HttpClient, ParsesUrls) {
    ParsedHttp http;
    http.setUrl("http://10.0.0.2:8080/pack/base/a.zip");
    EXPECT_EQ(http.getTarIPV4(), "10.0.0.2");
    EXPECT_EQ(http.getTarPort(), 8080);
    EXPECT_EQ(http.getTarName(), "a.zip");
    EXPECT_NE(http.getTarHttpHead().find("GET /pack/base/a.zip HTTP/1.1\r\n"), std::string::npos);

    // Without a port in the URL, 80 is used and is still written into the Host line. The query
    // stays part of the name.
    http.setUrl("http://example.org/list.php?v=2");
    EXPECT_EQ(http.getTarPort(), 80);
    EXPECT_EQ(http.getTarName(), "list.php?v=2");
    EXPECT_NE(http.getTarHttpHead().find("Host: example.org:80\r\n"), std::string::npos);
}

TEST(HttpClient, WritesTheRangeAndKeepAliveLines) {
    struct Case {
        int start, end;
        const char* line;
    };
    // An end of -1 leaves the range open, and so does an end equal to the start: 5 and 5 give
    // "bytes=5-". Each expected line includes its line break, so "1000-" followed by further
    // digits would not match.
    for (const Case& c : {Case{1000, -1, "Range: bytes=1000-\r\n"}, Case{0, 499, "Range: bytes=0-499\r\n"},
                          Case{5, 5, "Range: bytes=5-\r\n"}}) {
        ParsedHttp http;
        http.setUrl("http://h/f");
        http.setContentRange(c.start, c.end);
        EXPECT_NE(http.getTarHttpHead().find(c.line), std::string::npos) << c.line;
    }
    ParsedHttp plain;
    plain.setUrl("http://h/f");
    EXPECT_EQ(plain.getTarHttpHead().find("Range:"), std::string::npos);
    plain.setKeeppAlive(true);
    const std::string head = plain.getTarHttpHead();
    EXPECT_NE(head.find("Connection: Keep-Alive\r\n"), std::string::npos);
    // The blank line ends the head, so the Keep-Alive line has to be placed before it.
    EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n");
}

// Every response is fed whole, then again one byte at a time: the outcome may not depend on how it was cut.
struct ResponseCase {
    const char* name;
    bool range;
    std::string bytes;
    std::string body;
    // Can be 2 when one input holds two responses, and 0 without a failure when the body is still
    // unfinished, as with 3 bytes of 3000000000.
    int completions;
    int failures;
    // For a range this is the figure after the slash: "bytes 100-104/1000" gives 1000, not the 5
    // bytes sent. Chunked bodies leave it at 0.
    std::int64_t total;
};

TEST(HttpClient, ParsesResponsesHoweverTheyAreCut) {
    const std::string server = "HTTP/1.1 200 OK\r\nServer: HTTP/9\r\n";
    // A response without a Content-Length or a range is read as chunked, even with no
    // Transfer-Encoding line. Chunk sizes are hexadecimal and end at a semicolon: "1a;name=value"
    // announces 26 bytes. A range alone also gives the body length: 100-104 is 104 - 100 + 1 = 5
    // bytes, so "long range" completes without a Content-Length.
    const ResponseCase cases[] = {
        {"length", false, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello", 1, 0, 5},
        {"empty", false, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "", 1, 0, 0},
        {"range", true, "HTTP/1.1 206 Partial\r\nContent-Range: bytes 100-104/1000\r\nContent-Length: 5\r\n\r\nabcde",
         "abcde", 1, 0, 1000},
        {"chunked", false, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n", "abcd", 1, 0,
         0},
        {"extension", false, "HTTP/1.1 200 OK\r\n\r\n1a;name=value\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n",
         "abcdefghijklmnopqrstuvwxyz", 1, 0, 0},
        {"two responses", false,
         "HTTP/1.1 200 OK\r\n\r\n2\r\nab\r\n0\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\ncd", "abcd", 2, 0, 2},
        {"server line", false, server + "Content-Length: 1\r\n\r\nz", "z", 1, 0, 1},
        {"not http", false, "SSH-2.0-OpenSSH\r\n\r\n", "", 0, 1, 0},
        {"no status", false, "HTTP/1.1\r\n\r\n", "", 0, 1, 0},
        {"bad chunk", false, "HTTP/1.1 200 OK\r\n\r\nzz\r\nab\r\n0\r\n\r\n", "", 0, 1, 0},
        {"huge chunk", false, "HTTP/1.1 200 OK\r\n\r\nfffffffff\r\nab", "", 0, 1, 0},
        {"negative length", false, "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nab", "", 0, 1, 0},
        {"not found", false, "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!", "", 0, 1, 0},
        // Sizes past 2 GiB are sizes; a range that ends at or past its total is none.
        {"long length", false, "HTTP/1.1 200 OK\r\nContent-Length: 3000000000\r\n\r\nabc", "abc", 0, 0, 3000000000},
        {"long range", true, "HTTP/1.1 206 Partial\r\nContent-Range: bytes 100-104/4294967296\r\n\r\nabcde", "abcde", 1,
         0, 4294967296},
        {"widest range", true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes 0-9223372036854775806/9223372036854775807\r\n\r\nab", "ab", 0, 0,
         9223372036854775807},
        {"range past its total", true, "HTTP/1.1 206 Partial\r\nContent-Range: bytes 0-2147483647/2147483647\r\n\r\nab",
         "", 0, 1, 0},
        {"range past 64 bits", true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes 0-9223372036854775807/9223372036854775807\r\n\r\nab", "", 0, 1,
         0},
    };
    for (const auto& c : cases) {
        for (bool bytewise : {false, true}) {
            // A fresh parser for each run keeps half-read state of one case out of the next.
            ParsedHttp http;
            http.setUrl("http://h/f");
            if (c.range) http.setContentRange(100, -1);
            if (bytewise) {
                // Line breaks, sizes and the blank line are all split here, so the parser has to
                // carry its state from call to call.
                for (char b : c.bytes) http.onRecvHttp(std::string(1, b));
            } else {
                http.onRecvHttp(c.bytes);
            }
            const std::string label = std::string(c.name) + (bytewise ? " (bytewise)" : "");
            EXPECT_EQ(http.body(), c.body) << label;
            EXPECT_EQ(http.completions, c.completions) << label;
            EXPECT_EQ(http.failures, c.failures) << label;
            // Two is the most responses in one input. A header reported again with each further
            // byte would exceed it.
            EXPECT_LE(http.headers.size(), 2u) << label;
            // A failed response may have announced a size before it was refused, as "not found"
            // does with 3, so the total is compared only for accepted ones.
            if (c.failures == 0) {
                EXPECT_EQ(http.getAllContentSize(), c.total) << label;
            }
        }
    }
}

TEST(HttpClient, DeliversAChunkByteByByte) {
    ParsedHttp http;
    http.setUrl("http://h/f");
    for (char b : std::string("HTTP/1.1 200 OK\r\n\r\n4\r\nabcd\r\n0\r\n\r\n")) http.onRecvHttp(std::string(1, b));
    // Body bytes are passed on as they arrive instead of being held until the chunk of 4 is full,
    // and the size lines and line breaks never show up among them.
    EXPECT_EQ(http.bodies, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(http.codes, std::vector<int>{200});
    EXPECT_EQ(http.headers.size(), 1u);
}

TEST(HttpClient, ReadsHexadecimalSizes) {
    EXPECT_EQ(Hex2Int("ff"), 255);
    EXPECT_EQ(Hex2Int("FF"), 255);
    EXPECT_EQ(Hex2Int(""), 0);
    EXPECT_EQ(Hex2Int("1g"), -1);
    EXPECT_EQ(Hex2Int("7fffffff"), 0x7fffffff);
    // This is 2 to the power of 32, which would wrap to 0 in 32 bits, and a size of 0 means the
    // last chunk. The result -1 keeps an overflow, like a bad digit, apart from that.
    EXPECT_EQ(Hex2Int("100000000"), -1);
}

}  // namespace
