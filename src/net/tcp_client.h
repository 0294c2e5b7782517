#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ref_counted.h"

// The asynchronous TCP client under every connection: the game-server link and the HTTP downloads. Each connect gets
// an event loop and a network thread of its own; received chunks and the connection's outcome reach the subclass on
// that thread, and packets queued from any thread are written one at a time, in order.

class iClient : public iPtr {
public:
    static constexpr std::size_t kReceiveChunk = 10240;

    iClient();
    ~iClient() override;  // NOLINT(bugprone-exception-escape): see the definition
    iClient(const iClient&) = delete;
    iClient& operator=(const iClient&) = delete;

    /// Resolves the host when it is a name, taking its first address of the family asked for, and starts connecting.
    /// A failed look-up or an address of the other family is reported as a failed connection once `start` runs.
    void connect(std::string host, std::uint16_t port, bool ipv4 = true);
    /// Runs the connection's event loop on a new network thread.
    void start();
    /// Queues a packet; it is written once the connection is up, after those queued before it.
    void send(const std::string& packet);
    void on_send(const char* data, unsigned length);
    /// Drops the queue and stops the event loop; the socket is closed on the network thread as its loop returns.
    void close();

    bool isConnected() const { return _connected.load(); }

    /// Replaces a host name by the text of its first address of the requested family; an address literal stays.
    /// False when the name can't be resolved to such an address.
    static bool url2ip(std::string& host, std::uint16_t port, bool ipv4 = true);

protected:
    /// Closes and waits for every network thread, unless called on one of them. A subclass whose callbacks touch
    /// its own members calls this first in its destructor, so that none of them runs while it is torn down.
    void stopAndWait();

    virtual void recv(std::string& chunk) = 0;
    virtual void onconnected() = 0;
    virtual void onconnectfailed() = 0;
    virtual void ondisconnect() = 0;

private:
    struct Connection;

    void handleConnect(const std::shared_ptr<Connection>& conn, bool ok);
    void startRead(const std::shared_ptr<Connection>& conn);
    void startWrite(const std::shared_ptr<Connection>& conn, std::shared_ptr<std::string> packet);
    void lose(const std::shared_ptr<Connection>& conn, bool failedConnect);
    std::shared_ptr<Connection> current() const;

    mutable std::mutex _mutex;  // guards the send queue, the write flag and the connection pointer
    std::vector<std::string> _queue;
    bool _writeInFlight = false;
    std::atomic<bool> _connected{false};
    std::shared_ptr<Connection> _connection;
    struct Worker {
        std::thread thread;
        std::shared_ptr<Connection> connection;
    };
    std::mutex _threadsMutex;
    std::vector<Worker> _threads;
};
