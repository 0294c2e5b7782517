#pragma once

#include <utility>
#include <vector>

#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "server/core/handlers.h"

// What the local server keeps of a role's missions, and how the other features tell it what the role did. The
// missions and their steps come from the mission table ("xmllib/mission_data.xml"): each mission has three steps,
// the NPC that gives it (status 1), the work (status 2, counters only) and the NPC that takes it back (status 3).
// A role's missions are saved with the role; progress is pushed as it happens.
//
// The map and fight features call these where the event happens, with the world's own lock held if they like:
// nothing here takes the living world's lock.

namespace server {

class World;
struct Role;

namespace missions {

/// The counter kinds of the mission table that the server counts.
inline constexpr int kKillCounter = 1;
inline constexpr int kGatherCounter = 4;
inline constexpr int kTravelCounter = 5;

/// A monster of the type died by the role's hand.
void monsterKilled(Request& r, int roleId, int session, int monsterType);
/// The role finished gathering a point of the type.
void gathered(Request& r, int roleId, int session, int gatherType);
/// The role stands on the map now (after a jump, a transfer or a login).
void mapReached(Request& r, int roleId, int session, int mapId);

/// What handing a mission in pays a role: silver, experience, and the reward goods that the item table knows and
/// the role may have (equipment of the other sex or of another class is left out, as the client leaves it out).
struct Payment {
    int silver = 0;
    int exp = 0;
    std::vector<std::pair<int, int>> goods;  // type id, amount
};
/// Nothing for a mission that the table doesn't know.
Payment paymentFor(int missionId, const Role& role);

/// The role's missions as the list reply carries them.
proto::m_mission_list_toc missionList(World& world, int roleId);

/// Reads the mission and configuration tables again from the search paths (tests that point them elsewhere).
void reloadTables();

}  // namespace missions
}  // namespace server
