/*
 * Gives tests a TCP peer on the loopback interface, over blocking POSIX sockets. The constructor
 * listens on a port the system picks, accept() takes one connection at a time, and reading and
 * writing then work on that connection. Waits go through poll with a time limit, so a silent other
 * side makes a test fail rather than hang. A descriptor of -1 means closed, for the listener and
 * the connection alike.
 */
#include "support/common/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace mirewood_test {

namespace {

// Port 0 asks the system for a free port, and getsockname then tells which one it chose. The
// caller owns the returned descriptor.
int listenOnLoopback(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on loopback");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// For a listener, readable means a connection is waiting. An end of stream counts as readable too,
// and the recv that follows then returns 0.
bool readable(int fd, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(timeout.count())) == 1;
}

}  // namespace

LoopbackPeer::LoopbackPeer() {
    _listener = listenOnLoopback(_port);
}

LoopbackPeer::~LoopbackPeer() {
    closeConnection();
    stopListening();
}

// Drops the previous connection first, even when no new one arrives in time.
bool LoopbackPeer::accept(std::chrono::milliseconds timeout) {
    closeConnection();
    if (_listener < 0 || !readable(_listener, timeout)) return false;
    _connection = ::accept(_listener, nullptr, nullptr);
    return _connection >= 0;
}

std::string LoopbackPeer::read(std::size_t n, std::chrono::milliseconds timeout) {
    std::string bytes;
    // One deadline covers the whole call, so bytes that trickle in do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (bytes.size() < n && _connection >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readable(_connection, left)) break;
        char buffer[4096];
        // Never asks for more than is still missing, so later bytes stay in the socket for the
        // next read. For n = 5000 the first call asks for 4096 and, if that comes in full, the
        // second for 904.
        const auto got = ::recv(_connection, buffer, std::min(sizeof buffer, n - bytes.size()), 0);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// Data that arrives before the close is read and thrown away. A reset counts as closed, and so
// does having no connection at all.
bool LoopbackPeer::waitForClose(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (_connection >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readable(_connection, left)) return false;
        char buffer[4096];
        if (::recv(_connection, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return true;
}

void LoopbackPeer::write(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // would end the test process. send may take only part of the bytes, hence the loop.
        const auto n = ::send(_connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

void LoopbackPeer::closeConnection() {
    if (_connection >= 0) ::close(_connection);
    // Resetting to -1 lets the destructor or the next accept() call this again without closing a
    // descriptor twice.
    _connection = -1;
}

void LoopbackPeer::stopListening() {
    if (_listener >= 0) ::close(_listener);
    _listener = -1;
}

// The caller has to close the returned descriptor.
int connectToLoopback(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

std::uint16_t unusedPort() {
    std::uint16_t port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

bool waitUntil(std::mutex& mutex, std::condition_variable& cv, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    // The predicate runs with the mutex held, so it must not lock it again. It is checked before
    // the first wait, so a notification sent earlier is not missed, and its last value is the
    // result.
    return cv.wait_for(lock, timeout, done);
}

}  // namespace mirewood_test
