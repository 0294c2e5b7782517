#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/byte_array.h"

// How the local server's features answer the client: each feature's handler file registers, by request name, what
// it does with a request. A request is the decoded-to-be body, its read index just after the record name.

namespace server {

class GameServer;
class Session;
class World;
namespace store {
class Database;
}

/// A request in hand. The server runs each one in a transaction of its own and sends what the handler pushed (to
/// this client and to others) only once that transaction is committed; when the commit or a statement fails, it
/// sends none of it and refuses the request instead.
struct Request {
    Session& session;
    World& world;
    std::string name;
    nudol::ByteArray& body;
    /// The server, to reach the other clients by their session ids; null where a handler runs without one.
    GameServer* server = nullptr;

    /// The world's database; a Transaction opened on it joins the request's own.
    store::Database& db() const;
};

using Handler = std::function<void(Request&)>;

class HandlerSet {
public:
    void on(const std::string& requestName, Handler handler) {
        _own[requestName] = std::move(handler);
        compose(requestName);
    }
    /// Runs after the request's own handler, whichever feature installs that one: a push that must follow a reply
    /// of another feature. The own handler has read the body already. Without an own handler the request stays
    /// unanswered.
    void after(const std::string& requestName, Handler handler) {
        _followers[requestName].push_back(std::move(handler));
        compose(requestName);
    }
    /// Runs when a link ends (the client closed it, it broke, or the server stops), before the server forgets the
    /// link; the request has no name and an empty body.
    void onLinkEnd(Handler handler) { _linkEnd.push_back(std::move(handler)); }
    const std::vector<Handler>& linkEndHandlers() const { return _linkEnd; }
    const Handler* find(const std::string& requestName) const {
        const auto it = _handlers.find(requestName);
        return it == _handlers.end() ? nullptr : &it->second;
    }
    std::size_t size() const { return _handlers.size(); }

private:
    void compose(const std::string& requestName) {
        const auto own = _own.find(requestName);
        if (own == _own.end()) return;
        const auto followers = _followers.find(requestName);
        if (followers == _followers.end()) {
            _handlers[requestName] = own->second;
            return;
        }
        _handlers[requestName] = [first = own->second, then = followers->second](Request& request) {
            first(request);
            for (const auto& follower : then) follower(request);
        };
    }

    std::map<std::string, Handler> _own;
    std::map<std::string, std::vector<Handler>> _followers;
    std::map<std::string, Handler> _handlers;
    std::vector<Handler> _linkEnd;
};

/// A feature's handler file declares one of these at namespace scope; every server made afterwards installs it.
struct FeatureHandlers {
    explicit FeatureHandlers(void (*install)(HandlerSet&));
    static void installAll(HandlerSet& set);
};

}  // namespace server
