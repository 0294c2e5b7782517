// The local server's start: a port that another program holds is named in the reason it gives.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "server/core/local_server.h"

namespace {

/// A port held by a listener of another program's kind (without port sharing).
class HeldPort {
public:
    HeldPort() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(_socket, 1) != 0 || ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        _port = ntohs(address.sin_port);
    }
    ~HeldPort() {
        if (_socket >= 0) ::close(_socket);
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    std::uint16_t port() const { return _port; }

private:
    int _socket = -1;
    std::uint16_t _port = 0;
};

TEST(LocalServer, APortThatAnotherProgramHoldsIsNamedInTheReasonItCannotStart) {
    const HeldPort held;
    ASSERT_NE(held.port(), 0);
    for (const bool web : {true, false}) {
        server::LocalServer::Options options;
        (web ? options.webPort : options.gamePort) = held.port();
        server::LocalServer local(options);
        EXPECT_FALSE(local.start());
        EXPECT_NE(local.failure().find("127.0.0.1:" + std::to_string(held.port())), std::string::npos)
            << local.failure();
        EXPECT_NE(local.failure().find(web ? "the web services" : "the game"), std::string::npos) << local.failure();
        local.stop();
    }
    // A second local server doesn't share the web port of the first: two worlds would split the players.
    server::LocalServer first({});
    ASSERT_TRUE(first.start()) << first.failure();
    EXPECT_TRUE(first.failure().empty());
    server::LocalServer::Options same;
    same.webPort = first.web().port();
    server::LocalServer second(same);
    EXPECT_FALSE(second.start());
    EXPECT_NE(second.failure().find(std::to_string(first.web().port())), std::string::npos) << second.failure();
    first.stop();
}

}  // namespace
