#pragma once

#include <cstdint>
#include <string>

// What the game-server link needs from the layers above it, handed in by the app at launch: texts, the fatal-error
// box, the way back to the login scene, the shell's server clock and resume flag, the network timings of the game
// configuration. The defaults show nothing and keep the clock here, so the link runs alone in tests.

namespace net {

class LinkHost {
public:
    virtual ~LinkHost() = default;

    /// The text table's text for an id; empty when unknown.
    virtual std::string text(int id) { return std::to_string(id); }
    /// The fatal-error box: shows the text with an OK that logs out to the login scene.
    virtual void gameError(const std::string& text, bool closeFirst) {
        (void)text;
        (void)closeFirst;
    }
    /// Clears every cache and scene object and enters the login scene at once.
    virtual void logoutToLogin() {}

    /// True for about a second after the app came back to the foreground.
    virtual bool resumeFlag() { return false; }
    virtual void clearResumeFlag() {}

    /// The server clock shared with the receive handlers, in seconds.
    virtual std::int64_t serverTime() { return _serverTime; }
    virtual void setServerTime(std::int64_t t) { _serverTime = t; }
    virtual std::int64_t lastServerTime() { return _lastServerTime; }

    /// Seconds between two heartbeats and of silence after which the link is dropped ("network" in the game
    /// configuration).
    virtual int heartbeatInterval() { return 0; }
    virtual int disconnectLimit() { return 0; }

    /// Sends the heartbeat message with its two fields.
    virtual void sendHeartbeat(std::uint32_t serverTime, std::uint32_t lastServerTime);

protected:
    // Written and read on the main thread only: by the pump and by the receive handlers.
    std::int64_t _serverTime = 0;
    std::int64_t _lastServerTime = 0;
};

/// Lets the frame parser make every server-to-client class of the protocol by its record name.
void useProtocolClasses();

}  // namespace net
