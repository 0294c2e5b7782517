#pragma once

// How a feature adds its web services: its handler file declares one of these at namespace scope, and every local
// server installs them on its web server once its game server listens (so that they can name its port).

namespace server {

class LocalServer;

struct WebFeatures {
    explicit WebFeatures(void (*install)(LocalServer&));
    static void installAll(LocalServer& server);
};

}  // namespace server
