#pragma once

// A player of the server benchmarks, on a socket of its own: it speaks the prelude and frames, logs in with the
// benchmark's line key, makes its role and enters a map.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/byte_array.h"
#include "net/frame.h"
#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"

namespace load_benchmark {

using Clock = std::chrono::steady_clock;
inline constexpr const char* kLineKey = "benchmark-line-key-21";

template <class M>
M bodyAs(const std::string& bytes) {
    nudol::ByteArray in;
    in.setData(bytes.data(), static_cast<int>(bytes.size()));
    in.resetIndex();
    proto::readRecordName(in);
    M m;
    m.decode(&in);
    return m;
}

class Link {
public:
    explicit Link(std::uint16_t port) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // A step and the heartbeat after it leave at once: the round trip measured is the server's, not the wait
        // of a small write for the acknowledgement of the one before it.
        const int on = 1;
        ::setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        write(std::string(net::kPreludeSize, '\0'));
    }
    ~Link() { ::close(_fd); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    void send(const nudol::Message& m) {
        nudol::ByteArray out;
        proto::encodeBody(m, out);
        write(net::encodeFrame(0x01, 1, 2, out.toString()));
    }
    /// Reads until a message of the name comes; false when the link broke or the time ran out.
    bool waitFor(const std::string& name, std::string* body = nullptr) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        bool found = false;
        while (!found) {
            const auto read = readUntil(deadline, [&](const std::string& got, const std::string& bytes) {
                if (got != name) return false;
                if (body) *body = bytes;
                return found = true;
            });
            if (!read) return false;
        }
        return true;
    }
    /// Hands every whole frame that comes before the deadline to the reader (its record name and body) until the
    /// reader returns true; false when the link broke, true when the reader had enough or the time ran out.
    bool readUntil(Clock::time_point deadline,
                   const std::function<bool(const std::string& name, const std::string& body)>& reader) {
        for (;;) {
            net::MessageFrame frame;
            while (_cutter.next(frame) == net::FrameCutter::Result::Frame) {
                const std::string bytes =
                    frame.flags & net::kCompressedFlag ? net::inflateBody(frame.body) : frame.body;
                nudol::ByteArray in;
                in.setData(bytes.data(), static_cast<int>(bytes.size()));
                in.resetIndex();
                if (reader(proto::readRecordName(in), bytes)) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return true;
            pollfd p{_fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left));
            if (ready == 0) return true;
            if (ready < 0) return false;
            char buffer[65536];
            const auto n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            _cutter.append(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
    }

private:
    void write(const std::string& bytes) { ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    int _fd = -1;
    net::FrameCutter _cutter;
};

/// Logs the account in, makes its role and has it enter the map: the role made, or nothing when a step failed.
/// `made` runs between the role's making and its login (to fill its bag, say).
inline std::optional<proto::m_login_create_role_toc> enterAsNewRole(
    Link& link, const std::string& account, const std::string& roleName, int map,
    const std::function<void(const proto::m_login_create_role_toc&)>& made = {}) {
    proto::m_auth_key_tos auth;
    auth.m_account = account;
    auth.m_key = kLineKey;
    link.send(auth);
    proto::m_login_create_role_tos create;
    create.m_role_name = roleName;
    create.m_category = 1;
    create.m_sex = 1;
    link.send(create);
    std::string body;
    if (!link.waitFor(proto::m_login_create_role_toc::kName, &body)) return std::nullopt;
    const auto role = bodyAs<proto::m_login_create_role_toc>(body);
    if (!role.m_succ) return std::nullopt;
    if (made) made(role);
    proto::m_login_role_tos login;
    login.m_role_id = role.m_role.m_role_id;
    link.send(login);
    proto::m_map_enter_tos enter;
    enter.m_map_id = map;
    link.send(enter);
    if (!link.waitFor(proto::m_map_enter_toc::kName)) return std::nullopt;
    return role;
}

}  // namespace load_benchmark
