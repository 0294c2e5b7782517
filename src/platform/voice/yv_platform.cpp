/*
 * Holds the configuration, the started flag and the login state of one client. login() settles its
 * result at once but only queues it; pump() first dispatches the tool messages, then hands over
 * the queued result and moves the login state on. The configuration is read again at every login,
 * so values set after start() still travel with the next one.
 */
#include "platform/voice/yv_platform.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace YVSDK {

namespace {

// Null stands both for a missing key and for a value of another type: an app id stored as a bool
// counts as not set.
template <typename T>
const T* configAs(const std::map<int, ConfigValue>& config, int key) {
    const auto it = config.find(key);
    return it == config.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

YVPlatform* YVPlatform::getSingletonPtr() {
    static YVPlatform instance;
    return &instance;
}

void YVPlatform::setConfig(int key, ConfigValue value) {
    _config[key] = std::move(value);
}

std::optional<ConfigValue> YVPlatform::config(int key) const {
    const auto it = _config.find(key);
    if (it == _config.end()) return std::nullopt;
    return it->second;
}

bool YVPlatform::start() {
    if (_started) return true;
    const int* appId = configAs<int>(_config, config::kAppId);
    const std::string* folder = configAs<std::string>(_config, config::kWorkFolder);
    if (appId == nullptr || *appId <= 0 || folder == nullptr || folder->empty()) return false;
    std::error_code error;
    // A folder that already exists is no error. After a failure _started stays false, so start()
    // can be tried again.
    std::filesystem::create_directories(*folder, error);
    if (error) return false;
    _started = true;
    return true;
}

void YVPlatform::pump(float /*dt*/) {
    _dispatcher.dispatch();
    // Results queued by a listener wait for the next frame.
    auto results = std::exchange(_results, {});
    for (const auto& result : results) {
        if (_loginState != LoginState::LoggingIn) continue;  // logged out since
        _loginState = result.succeeded ? LoginState::LoggedIn : LoginState::LoggedOut;
        if (_loginListener) _loginListener(result);
    }
}

void YVPlatform::login(std::string userId, std::string name) {
    // Clearing the earlier result first keeps at most one in the queue, so the listener never gets
    // an old login's result for the new one.
    logout();
    LoginRequest request{.userId = std::move(userId), .name = std::move(name)};
    if (const auto* channels = configAs<std::vector<std::string>>(_config, config::kChannels)) {
        request.channels = *channels;
    }
    if (const auto* server = configAs<std::string>(_config, config::kServer)) request.server = *server;

    LoginResult result{.succeeded = _started, .userId = request.userId};
    if (!_started) result.error = "the voice client has not been started";
    // Tested last, so a missing user id is the error given even when the client has not been
    // started either.
    if (request.userId.empty()) {
        result.succeeded = false;
        result.error = "no user id";
    }
    _lastLogin = std::move(request);
    _loginState = LoginState::LoggingIn;
    _results.push_back(std::move(result));
}

void YVPlatform::logout() {
    _loginState = LoginState::LoggedOut;
    _results.clear();
}

}  // namespace YVSDK
