#pragma once

#include <string>

#include "features/activities/dungeons/drop_bag.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"

namespace engine {
class Node;
}

// What the dungeon screens and HUD strips ask of the game above them: the main HUD that the strips join, its exit
// button, auto-battle and the walking route, the own character's teleport, command links and
// the beginner guide. The shell fills it at launch; until then, and in tests, a default adds nothing to a HUD and
// does nothing.

namespace activities {

class DungeonHost {
public:
    virtual ~DungeonHost() = default;

    /// Adds a layer to the main HUD; false when no HUD exists (the layer is then not kept).
    virtual bool addToHud(engine::Node* /*layer*/) { return false; }
    /// The HUD's exit button: leaves at once once the result has arrived, else asks first.
    virtual void pressExit() {}
    /// Turns the own character's auto-battle off and clears the world's way points.
    virtual void stopHookAndRoute() {}
    /// Teleports the own character to a tile point of a map.
    virtual void transfer(int /*mapId*/, int /*x*/, int /*y*/) {}
    virtual void runLink(const std::string& /*link*/) {}
    /// The beginner guide's battle-pick hint.
    virtual void showBattlePickTutorial(int /*id*/) {}
    virtual void showTutorial(int /*id*/) {}
    virtual void openHelp(int /*id*/) {}
    /// The top layer's falling silver.
    virtual void silverDropEffect() {}
    /// The player's automatic pick-up settings.
    virtual XAutoPick autoPick() const { return {}; }
    /// Fight letters (kind 3) whose field 9 is 1.
    virtual int fightMailCount() const { return 0; }
};

DungeonHost& dungeonHost();
/// Installs a host that outlives its use; nullptr restores the default.
void setDungeonHost(DungeonHost* host);

}  // namespace activities
