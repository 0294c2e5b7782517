#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "net/link_host.h"
#include "net/tcp_client.h"

// The one connection to the game server. The login flow opens it; every frame the shell's pump reports a lost or
// failed connection, drains the received messages into their handlers, keeps the server clock and sends the
// heartbeat; a server silent for too long is dropped. Nothing reconnects by itself.

class Client : public iClient {
public:
    static constexpr int kTextConnectionLost = 11000023;
    static constexpr int kTextConnectionFailed = 11000024;

    static Client* Instance();

    /// Hands in what the link needs from above; null restores the default that does nothing.
    void setHost(std::shared_ptr<net::LinkHost> host);
    net::LinkHost& host() const { return *_host; }

    /// Opens the link to a game server: the 25-byte prelude is the first thing written, ahead of every frame. A port
    /// outside 1-65535 is a failed connection.
    void init(const char* host, int port);
    /// The port that a text of the server list names: decimal digits alone, 1 to 65535; 0 for anything else.
    static int portOf(const std::string& text);
    /// The per-frame pump, on the main thread.
    void update(float dt);
    /// Between frames, on the main thread: hands over the messages received so far, where the last frame's pump did
    /// so too and the drain is not held.
    void takeArrivals();
    /// Takes the link down: flags and timers back to idle, the receive queue, the unfinished frame and the send
    /// queue dropped.
    void resetConnect();
    /// A mode for tests: each frame's pump hands the game at most one received message and nothing is taken
    /// between frames, as when every frame of the server comes in a read of its own. Off by default.
    void setOneMessagePerFrame(bool on) { _oneMessagePerFrame = on; }

    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_drainEnabled{true};
    std::atomic<bool> m_heartbeatOn{false};
    std::atomic<bool> m_heartbeatSent{false};
    std::atomic<float> m_heartbeatTime{0};
    std::atomic<float> m_serverClockTime{0};
    std::atomic<float> m_silenceTime{0};
    std::atomic<std::int32_t> m_delay{0};
    std::atomic<bool> m_disconnected{false};
    std::atomic<bool> m_connectFailed{false};

    Client();
    ~Client() override;

protected:
    void recv(std::string& chunk) override;
    void onconnected() override;
    void onconnectfailed() override;
    void ondisconnect() override;

private:
    std::shared_ptr<net::LinkHost> _host;
    bool _pumpDrained = false;  // the last pump handed the messages over (main thread only)
    bool _oneMessagePerFrame = false;
};
