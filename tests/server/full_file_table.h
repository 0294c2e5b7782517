#pragma once

// A port's accepting tried with the process's file table full: four clients connect while no descriptor is left,
// so that the server is told of them and can't take one. For the tests that the server goes on accepting after.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace testing_server {

/// Connects four clients to the loopback port with the file table filled to its end, and waits up to five seconds
/// for `text` in the standard error, which the caller has captured. The table is freed and its limit restored before
/// it returns; whether the text came.
inline bool logsWhileTheFileTableIsFull(std::uint16_t port, const std::string& text) {
    // The log as it grows, read through a handle of its own.
    const int log = ::open("/proc/self/fd/2", O_RDONLY);
    if (log < 0) return false;
    // Sockets made while there is room, then the table filled, then the connections.
    std::vector<int> clients;
    for (int i = 0; i < 4; ++i) clients.push_back(::socket(AF_INET, SOCK_STREAM, 0));
    rlimit before{};
    rlimit tight{};
    bool logged = false;
    if (::getrlimit(RLIMIT_NOFILE, &before) == 0) {
        tight = before;
        tight.rlim_cur = 256;
    }
    if (tight.rlim_cur == 256 && ::setrlimit(RLIMIT_NOFILE, &tight) == 0) {
        std::vector<int> fillers;
        for (int fd; (fd = ::dup(log)) >= 0;) fillers.push_back(fd);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        for (const int fd : clients) ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        std::string all;
        char buffer[4096];
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!logged && std::chrono::steady_clock::now() < until) {
            const auto n = ::pread(log, buffer, sizeof buffer, static_cast<off_t>(all.size()));
            if (n > 0) all.append(buffer, static_cast<std::size_t>(n));
            logged = all.find(text) != std::string::npos;
            std::this_thread::yield();
        }
        for (const int fd : fillers) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &before);
    }
    for (const int fd : clients) ::close(fd);
    ::close(log);
    return logged;
}

}  // namespace testing_server
