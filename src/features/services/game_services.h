#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace nudol {
class Message;
}

// What the caches ask of the running game that lies above them: the link to the server, the text table and its
// formatter, the toasts and the dialog stack. The shell fills it at launch with proto::send, XLanguageManager,
// formatTextArgs, XTimerTips::showTips and LayerManager; until then, and in tests, a default sends nothing, knows
// no texts and shows nothing. The server clock and local time come from data::tableContext().

namespace features {

/// One argument of a text-table format.
using TextArg = std::variant<std::int64_t, double, std::string>;

class GameServices {
public:
    virtual ~GameServices() = default;

    /// Queues a client-to-server message; the caller keeps its message.
    virtual void send(nudol::Message& /*message*/) {}
    /// The text of a text-table id; empty for an unknown id.
    virtual std::string text(int /*id*/) const { return {}; }
    /// A text-table format filled with typed arguments (never printf). The default gives the format back.
    virtual std::string format(std::string_view format, const std::vector<TextArg>& /*args*/) const {
        return std::string(format);
    }
    /// Shows a floating toast.
    virtual void toast(const std::string& /*text*/) {}
    /// Whether the dialog stack holds a panel with that tag.
    virtual bool isPanelOpen(int /*tag*/) const { return false; }
};

/// The services in use.
GameServices& gameServices();
/// Installs services that outlive their use; nullptr restores the default.
void setGameServices(GameServices* services);

namespace services_detail {
template <class T>
TextArg toArg(const T& value) {
    if constexpr (std::is_integral_v<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(value);
    } else {
        return std::string(std::string_view(value));
    }
}
}  // namespace services_detail

/// The text of the id formatted with the arguments.
template <class... Args>
std::string formatTextId(int id, const Args&... args) {
    auto& services = gameServices();
    return services.format(services.text(id), {services_detail::toArg(args)...});
}

/// Shows the text of the id, formatted with the arguments, as a toast.
template <class... Args>
void toastText(int id, const Args&... args) {
    gameServices().toast(formatTextId(id, args...));
}

/// Sends a message built in place: sendMessage(proto::m_friend_list_tos{}).
template <class M>
void sendMessage(M&& message) {
    gameServices().send(message);
}

/// A server double as an int: cut toward zero, held to the int range; not-a-number gives 0.
int truncateToInt(double value);

}  // namespace features
