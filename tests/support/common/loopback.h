#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

// A plain loopback TCP peer for the network and server tests: it listens on a free port, accepts, reads and writes
// with deadlines, and closes when told to. Built on POSIX sockets so that it shares nothing with the code under test.
// Beside it, what a test needs to wait on the threads of that code.

namespace mirewood_test {

using namespace std::chrono_literals;

class LoopbackPeer {
public:
    LoopbackPeer();
    ~LoopbackPeer();

    std::uint16_t port() const { return _port; }
    /// Waits for the next connection; false when none came in time.
    bool accept(std::chrono::milliseconds timeout = 5s);
    /// Reads until n bytes came, the peer closed, or the time ran out.
    std::string read(std::size_t n, std::chrono::milliseconds timeout = 5s);
    /// True when the other side closed the connection within the time.
    bool waitForClose(std::chrono::milliseconds timeout = 5s);
    void write(const std::string& bytes);
    void closeConnection();
    void stopListening();

private:
    int _listener = -1;
    int _connection = -1;
    std::uint16_t _port = 0;
};

/// A port on which nothing listens (bound, then released).
std::uint16_t unusedPort();

/// A socket connected to the port on the loopback (the connection may still fail; reads then end at once).
int connectToLoopback(std::uint16_t port);

/// Waits until the predicate holds, checking whenever the condition variable is notified.
bool waitUntil(std::mutex& mutex, std::condition_variable& cv, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = 5s);

/// What a worker thread records for a test: it changes the record inside note(), the test waits with waitFor().
class Recorder {
public:
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        return waitUntil(mutex, cv, done, timeout);
    }

    std::mutex mutex;
    std::condition_variable cv;

protected:
    template <typename F>
    void note(F change) {
        {
            std::lock_guard lock(mutex);
            change();
        }
        cv.notify_all();
    }
};

}  // namespace mirewood_test
