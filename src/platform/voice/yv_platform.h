#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/voice/yv_messages.h"

// The voice and instant-message service as the game sees it: configured once at launch, started, pumped every frame
// on the main thread, and logged in and out with the player's account. Results are queued and handed over by the
// pump, never inside the call that asked for them. No connection is kept: a login of a started client succeeds at
// the next pump. The pump also hands the reports of the voice tools (yv_tool_manager.h) to their listeners through
// the platform's message dispatcher.

namespace YVSDK {

/// Configuration keys, as the launch sets them.
namespace config {
inline constexpr int kAppId = 0;            // int
inline constexpr int kChannels = 1;         // list of strings; travels with every login
inline constexpr int kWorkFolder = 2;       // string: the folder the library keeps its files in
inline constexpr int kTestEnvironment = 3;  // bool: given to the start
inline constexpr int kServer = 4;           // string; travels with every login
inline constexpr int kOption10 = 10;        // bool
}  // namespace config

using ConfigValue = std::variant<bool, int, std::string, std::vector<std::string>>;

class YVPlatform {
public:
    enum class LoginState { LoggedOut, LoggingIn, LoggedIn };

    struct LoginRequest {
        std::string userId;
        std::string name;
        std::vector<std::string> channels;
        std::string server;
    };
    struct LoginResult {
        bool succeeded = false;
        std::string userId;
        /// Why it failed; empty on success.
        std::string error;
    };

    /// The app's client.
    static YVPlatform* getSingletonPtr();
    /// Where the screens register for the reports of the voice tools.
    YVMsgDispatcher* getMsgDispatcher() { return &_dispatcher; }

    void setConfig(int key, ConfigValue value);
    std::optional<ConfigValue> config(int key) const;

    /// Starts the client with the configuration set so far; false when the app id or the working folder is
    /// missing. Starting again does nothing.
    bool start();
    bool started() const { return _started; }

    /// Hands over the queued results; called once a frame with the frame time.
    void pump(float dt);

    void setLoginListener(std::function<void(const LoginResult&)> listener) { _loginListener = std::move(listener); }
    /// Logs the user in (logging out the one before); the result comes through the listener at a later pump.
    void login(std::string userId, std::string name);
    /// Logs out at once; a login result not yet handed over is dropped.
    void logout();
    LoginState loginState() const { return _loginState; }
    /// The last login sent, with the configuration that travels with it.
    const std::optional<LoginRequest>& lastLoginRequest() const { return _lastLogin; }

private:
    YVMsgDispatcher _dispatcher;
    std::map<int, ConfigValue> _config;
    bool _started = false;
    LoginState _loginState = LoginState::LoggedOut;
    std::optional<LoginRequest> _lastLogin;
    std::deque<LoginResult> _results;
    std::function<void(const LoginResult&)> _loginListener;
};

}  // namespace YVSDK
