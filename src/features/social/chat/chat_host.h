#pragma once

#include <optional>
#include <string>

// What the chat and friend screens ask of the game above the features: running a command link and the own
// character's place. The shell fills it at launch; until then, and in tests, a link runs nothing and there is no
// place.

namespace chat {

class XChatHost {
public:
    virtual ~XChatHost() = default;
    /// Runs a command link that passed the chat rows' check.
    virtual void runLink(const std::string& /*link*/) {}
    /// The current map and the own character's tile.
    struct Place {
        int mapId = 0;
        int x = 0;
        int y = 0;
    };
    virtual std::optional<Place> ownPlace() const { return std::nullopt; }
};

XChatHost& chatHost();
/// Installs the host; nullptr restores the default.
void setChatHost(XChatHost* host);

}  // namespace chat
