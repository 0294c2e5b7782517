// The web services under links that try to hold them: many slow links beside an honest log-in, requests dribbled
// past their time, links beyond the bounds of one address and of all, and a file table used up. Each runs over real
// sockets, with short limits set by the test; addresses of the loopback other than 127.0.0.1 stand for other machines.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/digest.h"
#include "server/core/local_server.h"
#include "server/full_file_table.h"
#include "support/common/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string kRangeRequest = "GET /packs/pack.dat HTTP/1.1\r\nHost: x\r\nRange: bytes=0-9\r\n\r\n";

/// A socket from the loopback address given, connected to the port (or failing at its first read).
int connectFrom(const std::string& from, std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &address.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

/// True once the server's side acknowledged every byte sent on the link: it took the link in, not only the client.
bool takenIn(int fd) {
    tcp_info info{};
    socklen_t size = sizeof info;
    return ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_state == TCP_ESTABLISHED &&
           info.tcpi_unacked == 0;
}

/// Sends a byte on each of its links every half second until it ends: clients that keep their requests going, each
/// byte well within any time allowed per read.
class Dribbler {
public:
    Dribbler()
        : _thread([this] {
              std::unique_lock lock(_mutex);
              while (!_cv.wait_for(lock, 500ms, [this] { return _done; }))
                  for (const int fd : _links) ::send(fd, "a", 1, MSG_NOSIGNAL);
          }) {}
    ~Dribbler() {
        {
            std::lock_guard lock(_mutex);
            _done = true;
        }
        _cv.notify_all();
        _thread.join();
    }
    void add(int fd) {
        std::lock_guard lock(_mutex);
        _links.push_back(fd);
    }

private:
    std::mutex _mutex;
    std::condition_variable _cv;
    std::vector<int> _links;
    bool _done = false;
    std::thread _thread;
};

/// Reads what comes within the time; `closed` when the server ended the link (its reply, if any, read first).
struct Heard {
    std::string bytes;
    bool closed = false;
};

/// Reads until the link ends, a whole reply (its header and Content-Length bytes) came, or the time ran out.
Heard hear(int fd, std::chrono::milliseconds within, bool untilClosed) {
    Heard heard;
    const auto deadline = Clock::now() + within;
    while (true) {
        if (!untilClosed) {
            const std::size_t end = heard.bytes.find("\r\n\r\n");
            const std::size_t length = heard.bytes.find("Content-Length: ");
            if (end != std::string::npos && length < end &&
                heard.bytes.size() >= end + 4 + std::stoul(heard.bytes.substr(length + 16)))
                return heard;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wait{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) return heard;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            heard.closed = true;
            return heard;
        }
        heard.bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

/// True when the link is answered a piece of the pack, and so held by the server.
bool served(int fd) {
    ::send(fd, kRangeRequest.data(), kRangeRequest.size(), MSG_NOSIGNAL);
    return hear(fd, 2s, false).bytes.starts_with("HTTP/1.1 206");
}

class WebLinks : public ::testing::Test {
protected:
    void start(const server::WebServer::Limits& limits) {
        folder.write("packs/pack.dat", std::string(1000, 'd'));
        options.filesFolder = (folder / "packs").string();
        local = std::make_unique<server::LocalServer>(options);
        local->web().setLimits(limits);
        ASSERT_TRUE(local->start());
    }
    void TearDown() override {
        for (const int fd : links) ::close(fd);
        if (local) local->stop();
    }
    int link(const std::string& from) { return links.emplace_back(connectFrom(from, local->web().port())); }

    /// An account's log-in (or registration) form, signed as the game signs it.
    std::string accountForm(const std::string& account) {
        const std::string time = std::to_string(local->world().now());
        char digest[33];
        formatMD5(digest, (local->settings().signingKey + account + time).c_str());
        return "account=" + account + "&password=secret11&time=" + time + "&sgin=" + digest;
    }

    mirewood_test::TempFolder folder{"mirewood-web-links"};
    server::LocalServer::Options options;
    std::unique_ptr<server::LocalServer> local;
    std::vector<int> links;
};

TEST_F(WebLinks, AnHonestLogInIsAnsweredWhileManySlowLinksHoldTheirRequestsOpen) {
    // Long enough that none of the slow links is cut during the test.
    start({.requestTime = 20s, .linksPerAddress = 8});
    httplib::Client web("127.0.0.1", local->web().port());
    web.set_connection_timeout(2, 0);
    web.set_read_timeout(2, 0);
    const auto form = "application/x-www-form-urlencoded";
    ASSERT_TRUE(web.Post("/register.jsp", accountForm("player1"), form));

    // More links than a server of a worker per link would have workers, from ten addresses, each having begun a
    // log-in that it goes on sending a byte at a time. They come in one after the other, each once the server took
    // the one before in, as a burst could outrun a short listen queue.
    Dribbler dribbler;
    const std::string begun = "POST /logintest.jsp HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 80; ++i) {
        const int fd = link("127.0.0." + std::to_string(10 + i / 8));
        ASSERT_EQ(::send(fd, begun.data(), begun.size(), MSG_NOSIGNAL), static_cast<ssize_t>(begun.size()));
        for (const auto until = Clock::now() + 2s; !takenIn(fd) && Clock::now() < until;) std::this_thread::yield();
        ASSERT_TRUE(takenIn(fd)) << i;
        dribbler.add(fd);
    }

    const auto loggedIn = web.Post("/logintest.jsp", accountForm("player1"), form);
    ASSERT_TRUE(loggedIn) << "no answer within 2 s";
    EXPECT_NE(loggedIn->body.find("\"succ\":1"), std::string::npos) << loggedIn->body;
    const auto piece = web.Get("/packs/pack.dat", {{"Range", "bytes=0-9"}});
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->status, 206);
}

TEST_F(WebLinks, ARequestNotWholeWithinItsTimeLosesItsLink) {
    start({.requestTime = 400ms});
    struct Case {
        const char* what;
        std::string start;
        bool dribbles;  // a byte every 50 ms, each well within any time per read
    };
    for (const Case& c : {
             Case{"header dribbled", "POST /logintest.jsp HTTP/1.1\r\nHost: x\r\nX-Slow: ", true},
             Case{"body dribbled",
                  "POST /feedback HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\n",
                  true},
             Case{"idle after a reply kept alive", kRangeRequest, false},
         }) {
        SCOPED_TRACE(c.what);
        const int fd = link("127.0.0.1");
        const auto began = Clock::now();
        ASSERT_GT(::send(fd, c.start.data(), c.start.size(), MSG_NOSIGNAL), 0);
        bool closed = false;
        while (!closed && Clock::now() - began < 5s) {
            closed = hear(fd, 50ms, true).closed;
            if (!closed && c.dribbles) ::send(fd, "a", 1, MSG_NOSIGNAL);
        }
        EXPECT_TRUE(closed) << "still open after 5 s";
        EXPECT_GE(Clock::now() - began, 300ms);
    }
    EXPECT_TRUE(served(link("127.0.0.1")));
}

TEST_F(WebLinks, ALinkBeyondItsAddresssBoundIsClosedAndOneBeyondAllTakesTheLongestWaitingsPlace) {
    start({.requestTime = 10s, .linksPerAddress = 3, .links = 5});
    std::vector<int> second;
    for (int i = 0; i < 3; ++i) {
        second.push_back(link("127.0.0.2"));
        ASSERT_TRUE(served(second.back())) << i;
    }
    const int fourth = link("127.0.0.2");
    EXPECT_FALSE(served(fourth)) << "a fourth link of one address";
    EXPECT_TRUE(hear(fourth, 2s, true).closed);

    // A link that its client ends gives its address's place back.
    ::shutdown(second[0], SHUT_RDWR);
    bool admitted = false;
    for (const auto until = Clock::now() + 3s; !admitted && Clock::now() < until;) admitted = served(link("127.0.0.2"));
    ASSERT_TRUE(admitted);

    // Five links in all, each kept alive and waiting for its next request, second[1] the longest.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(served(link("127.0.0.3"))) << i;
    EXPECT_TRUE(served(link("127.0.0.4"))) << "a sixth link in all";
    EXPECT_TRUE(hear(second[1], 2s, true).closed) << "the link that waited longest";
    EXPECT_FALSE(hear(second[2], 0ms, true).closed);
    // And so does a link that the server ended.
    EXPECT_TRUE(served(link("127.0.0.2")));
}

TEST_F(WebLinks, GoesOnAcceptingAfterTheFileTableRanOut) {
    start({});
    testing::internal::CaptureStderr();
    EXPECT_TRUE(testing_server::logsWhileTheFileTableIsFull(local->web().port(), "web accept failed"));
    EXPECT_TRUE(served(link("127.0.0.1")));
    testing::internal::GetCapturedStderr();
}

}  // namespace
