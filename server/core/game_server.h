#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/message.h"
#include "server/core/handlers.h"
#include "server/core/world.h"

// The local game server: TCP on loopback (unless told otherwise), several clients at once, each opening with the
// 25-byte prelude and then speaking frames, compressed ones too. Requests are dispatched by their record name to
// the features' handlers; a request without one is refused with a reason where its reply carries a result flag.
// A link lives within the deadlines and bounds of LinkLimits, and an account plays on one link at a time.
// Tests start it in-process, push any message, and look at what the client sent.

namespace server {

struct Received {
    int session = 0;
    std::string name;
    std::string body;  // the whole term, version byte included
};

/// The body of the reply that refuses a request (its result flag false and the reason), or nothing when the
/// request's reply carries no flag. The protocol's is the default.
using RefusalMaker =
    std::function<std::optional<std::string>(const std::string& requestName, const std::string& reason)>;

class Session {
public:
    virtual ~Session() = default;
    int id() const { return _id; }
    /// Frames a body and sends it to this client; bodies over 512 bytes go compressed.
    virtual void push(const std::string& body) = 0;
    /// Sends a message, written as an Erlang node writes it.
    void push(const nudol::Message& message);
    virtual void close() = 0;

    /// The account that passed the key check on this connection; empty before. One account plays on one link: when
    /// it passes the check on another, this link is ended (its end handlers run at once) and told why.
    std::string account;
    /// The role this connection plays, once it logged in; 0 before.
    int roleId = 0;
    /// The role whose first map entry on this link was followed by the start-up pushes; 0 before.
    int startedRole = 0;

protected:
    explicit Session(int id) : _id(id) {}

private:
    int _id;
};

/// The request name under which a handler runs four times a second without a request, on behalf of the first
/// connected client: the living world goes on while its players stand still.
inline constexpr const char* kTickName = "(tick)";

/// What a link may hold of the server before it is ended, so that links nobody plays on give their descriptors back.
/// The client sends its key check first of all, and once a role plays it beats every 30 seconds (giving up itself
/// after 90 without a word from the server); between the two the player may spend a while making a role.
struct LinkLimits {
    /// From the connection to a key check passed.
    std::chrono::milliseconds loginTime = std::chrono::seconds(30);
    /// The longest silence of a link that passed its key check and plays no role yet.
    std::chrono::milliseconds choosingTime = std::chrono::minutes(10);
    /// The longest silence of a link that plays a role: three of the client's heartbeats.
    std::chrono::milliseconds silenceTime = std::chrono::seconds(90);
    /// The links of one address at a time; another one is closed as it is accepted.
    std::size_t perAddress = 256;
    /// The links of all addresses together that have passed no key check yet: a newcomer beyond them takes the place
    /// of the one that has waited longest, so that hosts enough to fill the file table with links that say nothing
    /// keep no player out. A link that passed its key check is never ended for a newcomer.
    std::size_t waiting = 256;
    /// A link whose account logged in on another link is told why, and closed after this time: its client shows
    /// the reason before the lost link.
    std::chrono::milliseconds replacedTime = std::chrono::seconds(2);
};

class GameServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        std::uint16_t port = 0;  // 0 picks a free one
        /// Keeps what the clients send, for received() and waitForReceived(): tests ask for it, a crowd's server
        /// keeps nothing.
        bool keepReceived = false;
        /// A frame begun must be whole within this time, or its link ends: a client that stops halfway holds no
        /// buffer for good.
        std::chrono::milliseconds frameTime = std::chrono::seconds(30);
        LinkLimits links;
    };

    explicit GameServer(World& world);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Listens and serves on a thread of its own; the port it listens on, 0 when it could not listen.
    std::uint16_t start(const Options& options);
    std::uint16_t start() { return start(Options{}); }
    void stop();
    std::uint16_t port() const { return _port; }

    /// Adds or replaces a handler (on top of those the feature files installed).
    void on(const std::string& requestName, Handler handler);
    void setRefusalMaker(RefusalMaker maker);

    /// Sends a body to one client, or to every connected one with session -1.
    void push(const std::string& body, int session = -1);
    void push(const nudol::Message& message, int session = -1);
    /// Sends a message to each of the clients, encoded and framed once for all of them.
    void push(const nudol::Message& message, const std::vector<int>& sessions);
    /// What the clients sent so far, in order of arrival (the newest within a bound), when the server was started
    /// to keep it; throws std::logic_error when it was not.
    std::vector<Received> received() const;
    /// Waits until the clients' messages satisfy the condition (a server started to keep them).
    bool waitForReceived(const std::function<bool(const std::vector<Received>&)>& done,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    std::vector<int> sessions() const;
    /// Waits until no more than the given number of clients are connected, each ended link's end handlers done.
    bool waitForSessions(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    bool waitForNoSessions(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
        return waitForSessions(0, timeout);
    }

    World& world() { return _world; }

private:
    struct Impl;
    class TcpSession;

    void acceptNext();
    void scheduleTick();
    /// Ends the other links of the account that just passed the key check on this one.
    void replaceOlderLinks(TcpSession& newer);
    /// Runs a handler in a transaction of its own and sends its pushes once it is committed; on a failure sends
    /// the refusal, when the request has one, and nothing else.
    void run(Request& request, const Handler& handler, const RefusalMaker& refusal);

    World& _world;
    std::unique_ptr<Impl> _impl;
    std::uint16_t _port = 0;
};

}  // namespace server
