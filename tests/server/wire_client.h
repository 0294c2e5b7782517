#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/byte_array.h"
#include "net/frame.h"
#include "net/message_factory.h"
#include "support/common/loopback.h"

// A bare client of the local game server for its tests: it speaks the prelude and frames over a plain socket.

namespace testing_server {

class WireClient {
public:
    explicit WireClient(std::uint16_t port, bool prelude = true) {
        _fd = mirewood_test::connectToLoopback(port);
        if (prelude) write(std::string(net::kPreludeSize, '\0'));
    }
    ~WireClient() { ::close(_fd); }

    void write(const std::string& bytes) { ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void sendBody(const std::string& body, bool compressed = false) {
        write(compressed ? net::encodeFrame(0x81, 1, 2, net::compressBody(body)) : net::encodeFrame(0x01, 1, 2, body));
    }

    /// The body of the next frame, inflated; empty when none came in time or the server closed.
    std::string nextBody(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        net::MessageFrame frame;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (_cutter.next(frame) != net::FrameCutter::Result::Frame) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{_fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) != 1) return {};
            char buffer[8192];
            const auto n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0) return {};
            _cutter.append(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
        return frame.flags & net::kCompressedFlag ? net::inflateBody(frame.body) : frame.body;
    }

    /// The body of the next frame whose record has the name; the record names of the frames before it go to
    /// `before`. Empty when none came in time or the server closed.
    std::string bodyNamed(const std::string& name, std::vector<std::string>* before = nullptr,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            std::string body = nextBody(left);
            if (body.empty()) return {};
            nudol::ByteArray in;
            in.setData(body.data(), static_cast<int>(body.size()));
            in.resetIndex();
            const std::string got = proto::readRecordName(in);
            if (got == name) return body;
            if (before) before->push_back(got);
        }
    }

    /// Reads and drops every whole frame that has come so far, without waiting: a client that only stands by keeps
    /// the server's writes to it from piling up. False when the server closed.
    bool skipArrived() {
        net::MessageFrame frame;
        for (;;) {
            while (_cutter.next(frame) == net::FrameCutter::Result::Frame) {
            }
            pollfd p{_fd, POLLIN, 0};
            if (::poll(&p, 1, 0) != 1) return true;
            char buffer[65536];
            const auto n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            _cutter.append(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
    }

    /// True when the server closed the connection within the time.
    bool closedByServer(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        pollfd p{_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1) return false;
        char byte;
        return ::recv(_fd, &byte, 1, 0) <= 0;
    }

private:
    int _fd = -1;
    net::FrameCutter _cutter;
};

}  // namespace testing_server
