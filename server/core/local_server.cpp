#include "server/core/local_server.h"

#include "server/core/web_features.h"

namespace server {

LocalServer::LocalServer(Options options)
    : _options(std::move(options)),
      _world(_options.dataFolder.empty() ? std::string{} : _options.dataFolder + "/server_state.json"),
      _game(_world) {
    _settings.signingKey = randomKeyText(DeploymentSettings::kSigningKeyLength);
    _settings.testLineKey = randomKeyText(DeploymentSettings::kTestLineKeyLength);
}

bool LocalServer::start() {
    if (!_world.load()) return false;
    if (!_options.settingsPath.empty()) {
        auto settings = DeploymentSettings::loadOrCreate(_options.settingsPath);
        if (!settings) return false;
        _settings = *settings;
    }
    if (!_options.filesFolder.empty() && !_web.serveFolder("/packs", _options.filesFolder)) return false;
    if (_game.start({_options.host, _options.gamePort}) == 0) return false;
    WebFeatures::installAll(*this);
    if (_web.start(_options.host, _options.webPort) == 0) {
        _game.stop();
        return false;
    }
    return true;
}

void LocalServer::stop() {
    _web.stop();
    _game.stop();
}

}  // namespace server
