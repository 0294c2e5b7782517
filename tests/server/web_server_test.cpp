/*
 * Drives a real web server over loopback sockets, first with requests written out byte by byte,
 * then through the client's own download code. The fixture serves one folder and an echo route,
 * and keeps one link open; a test sends raw text on it and searches the raw answer. Ending the
 * client's side of the link is what lets a test read all the answers without waiting for the
 * deadline. The last test sets up its own server and checks the files that a download leaves on
 * disk.
 */
#include "server/core/web_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "net/download.h"
#include "net/support/recording_sink.h"
#include "support/common/loopback.h"
#include "support/common/temp_folder.h"

namespace fs = std::filesystem;
using mirewood_test::readFile;
using Sink = testing_net::RecordingSink;
using namespace std::chrono_literals;

namespace {

/// What the server sends on the link until it closes it, or until the text came; at most five seconds.
std::string heard(int fd, std::string_view until = {}) {
    std::string bytes;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // With no text to wait for, only the end of the link, an error or the deadline stops the loop.
    // Each poll gets just the time left, so bytes that trickle in cannot stretch the five seconds.
    while (until.empty() || bytes.find(until) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

// An ASSERT leaves only this function, so after a failed send the calling test still goes on.
// MSG_NOSIGNAL turns a link closed by the server into an error instead of a signal that ends the
// process.
void send(int fd, std::string_view bytes) {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

class WebRequests : public ::testing::Test {
protected:
    void SetUp() override {
        // One file inside the served folder and one right beside it, which a path that climbs out
        // of the folder would reach.
        folder.write("packs/list.txt", "0123456789");
        folder.write("secret.txt", "not for the clients");
        ASSERT_TRUE(web.serveFolder("/packs", (folder / "packs").string()));
        // Answers with the path, the fields and the size of the body, parted by spaces; without
        // fields two spaces meet, as in "/echo  3".
        web.route("/echo", [](const server::WebRequest& r) {
            std::string fields;
            for (const auto& [name, value] : r.params) fields += "[" + name + "=" + value + "]";
            return server::WebReply{200, "text/plain", r.path + " " + fields + " " + std::to_string(r.body.size())};
        });
        ASSERT_NE(web.start(), 0);
        fd = mirewood_test::connectToLoopback(web.port());
    }
    void TearDown() override {
        ::close(fd);
        web.stop();
    }
    /// Sends the requests on one link, ends its side, and returns all the answers.
    std::string exchange(std::string_view requests) {
        // Closing the sending side tells the server that no more requests follow, so it ends the
        // link once it has answered. On a link kept alive, the read would otherwise last until its
        // deadline.
        send(fd, requests);
        ::shutdown(fd, SHUT_WR);
        return heard(fd);
    }

    const mirewood_test::TempFolder folder{"mirewood-web-requests"};
    server::WebServer web;
    int fd = -1;
};

TEST_F(WebRequests, AnswersTheFormsOfRequestItsClientsSend) {
    struct Case {
        const char* what;
        std::string requests;
        std::vector<std::string> answers;  // in this order in what comes back
    };
    // 20 bytes long, the number that ends the first expected answer. %26 becomes & and + a space;
    // n is 1 in the query, then 2 and 3 here, and 3 stays.
    const std::string form = "name=a%26b+c&n=2&n=3";
    // Of the ten bytes, "1-2" is "12" and "-3" the last three, "789" at 7 to 9. The range "10-"
    // begins one past the last byte, so nothing can be sent for it.
    for (const Case& c : {
             Case{
                 "query and form fields, decoded, the later of a name kept",
                 "POST /echo?n=1&q=%E4%B8%AD HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                 "Content-Length: " +
                     std::to_string(form.size()) + "\r\n\r\n" + form,
                 {"200 OK", "/echo [n=3][name=a&b c][q=\xE4\xB8\xAD] 20"}},
             Case{"a body of another type is no form",
                  "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nn=1",
                  {"/echo  3"}},
             Case{"requests one after the other on a link kept alive",
                  "GET /echo?n=1 HTTP/1.1\r\nHost: x\r\n\r\nGET /packs/list.txt HTTP/1.1\r\nHost: x\r\n\r\n",
                  {"/echo [n=1] 0", "Content-Length: 10", "0123456789"}},
             Case{"a head of a file, its length and no body",
                  "HEAD /packs/list.txt HTTP/1.1\r\nHost: x\r\n\r\n",
                  {"200 OK", "Content-Length: 10\r\n"}},
             Case{"two ranges as parts",
                  "GET /packs/list.txt HTTP/1.1\r\nHost: x\r\nRange: bytes=1-2,-3\r\n\r\n",
                  {"206 Partial Content", "multipart/byteranges", "bytes 1-2/10\r\n\r\n12\r\n",
                   "bytes 7-9/10\r\n\r\n789\r\n"}},
             Case{"a range past the end",
                  "GET /packs/list.txt HTTP/1.1\r\nHost: x\r\nRange: bytes=10-\r\n\r\n",
                  {"416 Range Not Satisfiable", "Content-Range: bytes */10"}},
             Case{"a header line of 9 KiB",
                  "GET /echo HTTP/1.1\r\nX-Long: " + std::string(9000, 'l') + "\r\n\r\n",
                  {"431 "}},
             Case{"no request at all", "HELLO\r\n\r\n", {"400 Bad Request"}},
         }) {
        SCOPED_TRACE(c.what);
        ::close(fd);
        // Each case needs a new link, as the exchange before it closed the sending side of the old
        // one.
        fd = mirewood_test::connectToLoopback(web.port());
        const std::string answers = exchange(c.requests);
        std::size_t at = 0;
        for (const std::string& answer : c.answers) {
            // Searching on from the last match checks the order too: an answer that comes only
            // before the one ahead of it in the list is not found.
            at = answers.find(answer, at);
            ASSERT_NE(at, std::string::npos) << answer << " in\n" << answers;
        }
        if (c.requests.starts_with("HEAD")) {
            EXPECT_TRUE(answers.ends_with("\r\n\r\n")) << answers;
        }
    }
}

TEST_F(WebRequests, SendsContinueToAClientThatWaitsForItBeforeItsBody) {
    send(fd, "POST /echo HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n");
    // The body is held back until the interim answer came. The link stays open here, so both reads
    // name the text they wait for.
    ASSERT_NE(heard(fd, "\r\n\r\n").find("HTTP/1.1 100 Continue"), std::string::npos);
    send(fd, "hello");
    EXPECT_NE(heard(fd, "/echo  5").find("/echo  5"), std::string::npos);
}

TEST_F(WebRequests, ServesNoFileOutsideItsFolder) {
    // The way up is written plainly, with its dots or slash percent-encoded, after a doubled slash
    // or a single dot, and with an encoded backslash.
    for (const char* path : {"/packs/../secret.txt", "/packs/%2e%2e/secret.txt", "/packs/%2E%2E%2Fsecret.txt",
                             "/packs//../secret.txt", "/packs/./../secret.txt", "/packs/..%5csecret.txt"}) {
        SCOPED_TRACE(path);
        ::close(fd);
        fd = mirewood_test::connectToLoopback(web.port());
        const std::string answer = exchange(std::string("GET ") + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 404")) << answer;
        EXPECT_EQ(answer.find("not for the clients"), std::string::npos);
    }
}

TEST(WebServer, ServesPacksWithRangesToTheDownload) {
    const mirewood_test::TempFolder folder("mirewood-web");
    const fs::path& root = folder.path();
    fs::create_directories(root / "device");
    std::string pack(300000, '\0');
    // The second term keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 1024
    // is 1, so misplaced pieces can show.
    for (std::size_t i = 0; i < pack.size(); ++i) pack[i] = static_cast<char>(i * 31 + i / 977);
    folder.write("packs/base.zip", pack);

    server::WebServer web;
    ASSERT_TRUE(web.serveFolder("/packs", (root / "packs").string()));
    web.route("/ping", [](const server::WebRequest& r) {
        return server::WebReply{200, "text/plain", "pong " + r.params.at("n")};
    });
    ASSERT_NE(web.start(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(web.port());

    // A fresh transfer, then one resumed from a cut copy: both end identical to the pack.
    for (bool cut : {false, true}) {
        if (cut) {
            folder.write("device/base.zip", pack.substr(0, 120000));
            // The length 8 keeps the zero bytes. The second number has to agree with the 120000
            // bytes written above, where the transfer goes on.
            folder.write("device/base.zip_size", std::string("\xE0\x93\x04\x00\xC0\xD4\x01\x00", 8));  // 300000, 120000
        }
        boost::intrusive_ptr<Sink> sink(new Sink);
        boost::intrusive_ptr<Download> d(new Download);
        ASSERT_TRUE(d->download(base + "/packs/base.zip", (root / "device").string(), "", sink.get(), true));
        ASSERT_TRUE(sink->waitFor([&] { return sink->complete + sink->failed > 0; }));
        EXPECT_EQ(sink->complete, 1);
        // Both passes see a single 206, so the fresh transfer asks for a range as well.
        EXPECT_EQ(sink->codes, std::vector<int>{206});
        EXPECT_EQ(readFile(root / "device" / "base.zip"), pack) << (cut ? "resumed" : "fresh");
        EXPECT_FALSE(fs::exists(root / "device" / "base.zip_size"));
    }

    boost::intrusive_ptr<Sink> sink(new Sink);
    boost::intrusive_ptr<Download> missing(new Download);
    // Starting succeeds even for a pack that is not there; the failure comes later, through the
    // sink.
    ASSERT_TRUE(missing->download(base + "/packs/none.zip", (root / "device").string(), "", sink.get(), true));
    ASSERT_TRUE(sink->waitFor([&] { return sink->failed > 0; }));
    EXPECT_EQ(sink->codes, std::vector<int>{404});
    EXPECT_FALSE(fs::exists(root / "device" / "none.zip"));
    web.stop();
}

}  // namespace
