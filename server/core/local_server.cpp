/*
 * Brings up the game server and the web services over one world, and takes them down again.
 * Starting goes from the data folder's lock through the saved world, settings and packs to the two
 * listeners; the first step that fails leaves its reason in _failure and ends the start.
 */
#include "server/core/local_server.h"

#include "server/core/web_features.h"

namespace server {

LocalServer::LocalServer(Options options) : _options(std::move(options)), _world(_options.dataFolder), _game(_world) {
    // These random keys stay in force when no settings path is given; otherwise start() replaces
    // them with the file's.
    _settings.signingKey = randomKeyText(DeploymentSettings::kSigningKeyLength);
    _settings.testLineKey = randomKeyText(DeploymentSettings::kTestLineKeyLength);
}

bool LocalServer::start() {
    _failure.clear();
    const auto fail = [this](std::string why) {
        _failure = std::move(why);
        return false;
    };
    // Locked before the world is read; a later failure keeps the lock, so another start() skips
    // this step.
    if (!_options.dataFolder.empty() && !_served) {
        _served = ServedFolder::serve(_options.dataFolder);
        if (!_served) return fail("cannot take the lock file of " + _options.dataFolder);
    }
    if (!_world.load()) return fail("cannot read the saved world in " + _options.dataFolder);
    if (!_options.settingsPath.empty()) {
        auto settings = DeploymentSettings::loadOrCreate(_options.settingsPath);
        if (!settings) return fail("cannot read or create the settings file " + _options.settingsPath);
        _settings = *settings;
    }
    if (!_options.filesFolder.empty() && !_web.serveFolder("/packs", _options.filesFolder)) {
        return fail("cannot serve the packs of " + _options.filesFolder);
    }
    const auto taken = [this, &fail](std::uint16_t port, const char* what) {
        return fail("cannot listen on " + _options.host + ":" + std::to_string(port) + " for " + what +
                    "; another program may be using that port: stop it and start again");
    };
    if (_game.start({.host = _options.host,
                     .port = _options.gamePort,
                     .keepReceived = _options.keepReceived,
                     .links = _options.links}) == 0)
        return taken(_options.gamePort, "the game");
    WebFeatures::installAll(*this);
    if (_web.start(_options.host, _options.webPort) == 0) {
        // The game is already listening by now, so a failed start must close it again.
        _game.stop();
        return taken(_options.webPort, "the web services");
    }
    return true;
}

void LocalServer::stop() {
    _web.stop();
    _game.stop();
    // Released last, so the folder stays locked until both servers have been stopped.
    _served.reset();
}

}  // namespace server
