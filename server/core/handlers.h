#pragma once

#include <functional>
#include <map>
#include <string>

#include "foundation/byte_array.h"

// How the local server's features answer the client: each feature's handler file registers, by request name, what
// it does with a request. A request is the decoded-to-be body, its read index just after the record name.

namespace server {

class GameServer;
class Session;
class World;

struct Request {
    Session& session;
    World& world;
    std::string name;
    nudol::ByteArray& body;
    /// The server, to reach the other clients by their session ids; null where a handler runs without one.
    GameServer* server = nullptr;
};

using Handler = std::function<void(Request&)>;

class HandlerSet {
public:
    void on(const std::string& requestName, Handler handler) { _handlers[requestName] = std::move(handler); }
    const Handler* find(const std::string& requestName) const {
        const auto it = _handlers.find(requestName);
        return it == _handlers.end() ? nullptr : &it->second;
    }
    std::size_t size() const { return _handlers.size(); }

private:
    std::map<std::string, Handler> _handlers;
};

/// A feature's handler file declares one of these at namespace scope; every server made afterwards installs it.
struct FeatureHandlers {
    explicit FeatureHandlers(void (*install)(HandlerSet&));
    static void installAll(HandlerSet& set);
};

}  // namespace server
