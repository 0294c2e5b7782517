#pragma once

#include <atomic>
#include <chrono>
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

    /// Starts connecting. A host name is resolved on the connection's network thread once `start` runs, taking its
    /// first address of the family asked for, so a look-up that never answers holds up only that thread. A failed
    /// look-up or an address of the other family is reported as a failed connection.
    /// With tls, the connection is a TLS client whose peer must show a trusted certificate for the host; a failed
    /// handshake is a failed connection.
    void connect(std::string host, std::uint16_t port, bool ipv4 = true, bool tls = false);
    /// Runs the connection's event loop on a new network thread.
    void start();
    /// Queues a packet; it is written once the connection is up, after those queued before it.
    void send(const std::string& packet);
    void on_send(const char* data, unsigned length);
    /// Drops the queue and stops the event loop; the socket is closed on the network thread as its loop returns.
    void close();

    bool isConnected() const { return _connected.load(); }

    /// A connection (from the connect on) that receives fewer than minBytes in a window is lost: a peer that never
    /// answers, or that sends a trickle, ends like a dropped one. A window of zero, the default, sets no limit; it
    /// applies to connections made afterwards, and setting zero ends the watch of the current one.
    void setIdleLimit(std::chrono::milliseconds window, std::size_t minBytes);

    /// Replaces a host name by the text of its first address of the requested family; an address literal stays.
    /// False when the name can't be resolved to such an address.
    static bool url2ip(std::string& host, std::uint16_t port, bool ipv4 = true);

    /// Called on the network thread after each chunk received was handed over (the game wakes its loop with it, to
    /// take the reply at once); null for none. Set at launch.
    static void setReceiveNotifier(void (*notify)());

    /// Trusts the certificates of this PEM file in place of the system's for TLS connections made afterwards; empty
    /// for the system's.
    static void setTrustedCertificates(std::string pemPath);

protected:
    /// Closes and waits for every network thread, unless called on one of them. A subclass whose callbacks touch
    /// its own members calls this first in its destructor, so that none of them runs while it is torn down.
    void stopAndWait();

    /// How a host is turned into an address on the network thread: url2ip.
    virtual bool resolve(std::string& host, std::uint16_t port, bool ipv4) { return url2ip(host, port, ipv4); }

    virtual void recv(std::string& chunk) = 0;
    virtual void onconnected() = 0;
    virtual void onconnectfailed() = 0;
    virtual void ondisconnect() = 0;

private:
    struct Connection;

    void handleConnect(const std::shared_ptr<Connection>& conn, bool ok);
    void startRead(const std::shared_ptr<Connection>& conn);
    void startWrite(const std::shared_ptr<Connection>& conn, std::shared_ptr<std::string> packet);
    void connected(const std::shared_ptr<Connection>& conn);
    void watchIdle(const std::shared_ptr<Connection>& conn);
    void connectTo(const std::shared_ptr<Connection>& conn, const std::string& address, std::uint16_t port);
    void lose(const std::shared_ptr<Connection>& conn, bool failedConnect);
    std::shared_ptr<Connection> current() const;

    mutable std::mutex _mutex;  // guards the send queue, the write flag and the connection pointer
    std::vector<std::string> _queue;
    bool _writeInFlight = false;
    std::atomic<bool> _connected{false};
    std::atomic<std::chrono::milliseconds::rep> _idleWindow{0};
    std::atomic<std::size_t> _idleMinBytes{0};
    std::shared_ptr<Connection> _connection;
    struct Worker {
        std::thread thread;
        std::shared_ptr<Connection> connection;
    };
    std::mutex _threadsMutex;
    std::vector<Worker> _threads;
};
