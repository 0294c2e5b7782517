#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/settings/deployment_settings.h"
#include "server/core/game_server.h"
#include "server/core/role_raise.h"
#include "server/core/web_server.h"
#include "server/core/world.h"

// The whole local server in one object: its saved state, the game server and the web services.

namespace server {

class LocalServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        std::uint16_t gamePort = 0;
        std::uint16_t webPort = 0;
        /// Where the database is kept (made, private to the server's user, when missing); empty keeps it in memory.
        std::string dataFolder;
        /// Served under "/packs"; empty serves nothing.
        std::string filesFolder;
        /// The deployment settings file, made with fresh keys when missing; empty keeps fresh keys in memory.
        std::string settingsPath;
        /// Keeps what the clients send, for the tests that read it (see GameServer::received).
        bool keepReceived = false;
        /// The deadlines and bounds of the game links.
        LinkLimits links;
    };

    explicit LocalServer(Options options);
    /// False when the saved state can't be read or a port can't be listened on.
    bool start();
    void stop();
    /// Why the last start failed, in words for the person who started it; empty after a start that succeeded.
    const std::string& failure() const { return _failure; }

    World& world() { return _world; }
    GameServer& game() { return _game; }
    WebServer& web() { return _web; }
    const Options& options() const { return _options; }
    /// The keys shared with the game; a test may set them before start.
    DeploymentSettings& settings() { return _settings; }

private:
    Options _options;
    // Held while serving a data folder, so that a command that changes the saved world waits for the server's end.
    std::optional<ServedFolder> _served;
    World _world;
    GameServer _game;
    WebServer _web;
    DeploymentSettings _settings;
    std::string _failure;
};

}  // namespace server
