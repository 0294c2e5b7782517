/*
 * Runs the game-server connection as a set of flags and timers that the connection's callbacks and
 * the main loop share. The callbacks record what happened and reset the link; update later turns
 * the record into calls on the host, drains the received messages and runs the heartbeat. init
 * must close the old link and drop its half-read frame before it connects, or those bytes would
 * run into the new stream.
 */
#include "net/game_link.h"

#include <charconv>
#include <string>

#include "net/frame.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"

Client* Client::Instance() {
    static Client client;
    return &client;
}

Client::Client() : _host(std::make_shared<net::LinkHost>()) {}

// Stops the connection here because the callback overrides and the members they use are gone once
// this destructor ends.
Client::~Client() {
    stopAndWait();
}

void Client::setHost(std::shared_ptr<net::LinkHost> host) {
    _host = host ? std::move(host) : std::make_shared<net::LinkHost>();
}

int Client::portOf(const std::string& text) {
    int port = 0;
    // The number must fill the whole text: "8001" gives 8001, while "8001x", "+80" and "70000"
    // give 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() || text[0] == '-') return 0;
    return port >= 1 && port <= 65535 ? port : 0;
}

void Client::init(const char* host, int port) {
    close();
    proto::factory::discardPending();
    // No host is the failed connection of a port that is out of range.
    const bool valid = port >= 1 && port <= 65535;
    connect(host && valid ? host : "", static_cast<std::uint16_t>(valid ? port : 0), true);
    start();
    send(std::string(net::kPreludeSize, '\0'));
}

// Leaves m_disconnected and m_connectFailed as they are, so the next update can still report why
// the link went down.
void Client::resetConnect() {
    m_connected = false;
    m_heartbeatOn = false;
    m_heartbeatSent = false;
    m_heartbeatTime = 0;
    m_serverClockTime = 0;
    m_silenceTime = 0;
    // The receive lock and the send-queue lock are taken one after the other, never one inside the other.
    proto::g_clear_allmsg();
    proto::factory::discardPending();
    close();
}

void Client::recv(std::string& chunk) {
    if (!proto::factory::instance().dispatch(chunk)) {
        // A damaged length field: the stream can't be followed, so the link counts as lost.
        m_disconnected = true;
        resetConnect();
        return;
    }
    // Whatever dispatch accepts counts as a sign of life, not just an answer to the heartbeat.
    m_silenceTime = 0;
}

void Client::onconnected() {
    m_connected = true;
}

void Client::onconnectfailed() {
    m_connectFailed = true;
    resetConnect();
}

void Client::ondisconnect() {
    m_disconnected = true;
    resetConnect();
}

void Client::takeArrivals() {
    // Only where the frame's pump drained too: a hold of the drain lasts until the next frame's pump.
    if (_pumpDrained && !_oneMessagePerFrame && m_connected && m_drainEnabled && !m_disconnected)
        proto::g_factory_recv(nullptr, true);
}

void Client::update(float dt) {
    auto& host = *_host;
    // Cleared first, so that each early return below also keeps takeArrivals from draining until a
    // later pump has run in full.
    _pumpDrained = false;
    if (m_disconnected) {
        // A loss noticed while the resume flag is up leads straight to the login scene, without
        // the error box.
        if (host.resumeFlag()) {
            host.logoutToLogin();
            host.clearResumeFlag();
        } else {
            host.gameError(host.text(kTextConnectionLost), false);
        }
        m_disconnected = false;
    }
    if (m_connectFailed) {
        host.gameError(host.text(kTextConnectionFailed), false);
        m_connectFailed = false;
    }
    if (!m_connected) return;
    // A held drain costs this frame: the flag goes up again, and neither messages nor heartbeat
    // timers are handled.
    if (!m_drainEnabled) {
        m_drainEnabled = true;
        return;
    }
    if (_oneMessagePerFrame) {
        proto::g_factory_recv_first(1);
    } else {
        proto::g_factory_recv(nullptr, true);
    }
    _pumpDrained = true;
    if (m_heartbeatOn) {
        m_heartbeatTime = m_heartbeatTime + dt;
        m_serverClockTime = m_serverClockTime + dt;
        m_silenceTime = m_silenceTime + dt;
        // Only whole seconds are added: a last server time of 100 and a timer at 2.9 give 102.
        host.setServerTime(host.lastServerTime() +
                           static_cast<std::int64_t>(static_cast<std::uint32_t>(m_serverClockTime.load())));
        // The first beat goes out at once, later ones when the interval has passed. Silence is
        // checked only in a frame that sends no beat.
        if (m_heartbeatTime > static_cast<float>(host.heartbeatInterval()) || !m_heartbeatSent) {
            m_heartbeatSent = true;
            m_heartbeatTime = 0;
            host.sendHeartbeat(static_cast<std::uint32_t>(host.serverTime()),
                               static_cast<std::uint32_t>(host.lastServerTime()));
        } else if (m_silenceTime > static_cast<float>(host.disconnectLimit())) {
            // The check at the top has already run, so the loss is reported by the next frame's
            // update.
            m_disconnected = true;
            resetConnect();
        }
    }
    m_drainEnabled = true;
}
