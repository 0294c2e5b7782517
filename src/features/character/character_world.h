#pragma once

#include <string>
#include <utility>
#include <vector>

#include "protocol/messages/login_system/p_shortcut.h"

namespace engine {
class Node;
}

// What the character screens ask of the world, the phone's side and the HUD, which lie above the features: the
// follow action on the own character, a standing figure of a look, the photo picker, a random name, the shortcut
// bar's assignments, the help panel and the meditation tiles. The game
// fills it at launch; until then, and in tests, a default follows nobody, draws no figure, picks no photo and
// shows no help.

class XCharacterWorld {
public:
    virtual ~XCharacterWorld() = default;

    /// Unless the own character is dead, keeps a stall or is held in place: clears its pending route, stops the
    /// automatic fight and follows the team leader.
    virtual void followLeader() {}
    /// A figure facing the viewer that stands in the look of the sheet; null when there is none.
    virtual engine::Node* standingFigure(int /*plist*/) { return nullptr; }
    /// Asks the phone for a photo: 1 the camera, 2 the album. The chosen path comes back to the head-photo dialog.
    virtual void pickPhoto(int /*source*/) {}
    /// A random role name for the sex, in UTF-8.
    virtual std::string randomName(int /*sex*/) const { return {}; }
    /// The shortcut bar's assignments as the server keeps them.
    virtual std::vector<proto::p_shortcut> shortcuts() const { return {}; }
    /// Puts an assignment on the bar (a skill leaves any other slot, the slot's skill goes) and sends the bar.
    virtual void placeShortcut(const proto::p_shortcut& /*entry*/) {}
    /// The help panel on a page.
    virtual void openHelp(int /*page*/) {}
    /// The help panel of the server's level, which asks the server for it.
    virtual void openServerLevelHelp() {}

    // Meditation.
    /// The own character's status (4 and 9 meditate, 5 keeps a stall); 0 without an own character.
    virtual int ownStatus() const { return 0; }
    /// The current map's id and its kind (0 an ordinary world map, -1 before the first map).
    virtual int mapId() const { return 0; }
    virtual int mapKind() const { return -1; }
    /// Whether the own character stands on a meditation tile.
    virtual bool onMeditationTile() const { return false; }
    /// A free meditation tile of the current map; (0, 0) when there is none.
    virtual std::pair<int, int> meditationTile() const { return {0, 0}; }
    /// Walks the own character to the tile of the map; meditation starts on arrival.
    virtual void walkToMeditate(int /*map*/, int /*x*/, int /*y*/) {}
};

/// The world in use.
XCharacterWorld& characterWorld();
/// Installs a world that outlives its use; nullptr restores the default.
void setCharacterWorld(XCharacterWorld* world);
