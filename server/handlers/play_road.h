#pragma once

#include <array>

#include "protocol/messages/shared_records/p_role.h"

// The own role as the role login sends it. The map's record of the same role (on entering a map) is made from the
// same saved values, so that level, hit points, place and look agree between the two.

namespace server {

struct Role;

namespace world_sim {
class MapWorld;
}

inline constexpr int kBirthMapId = 10101;
inline constexpr int kBirthX = 18;
inline constexpr int kBirthY = 11;

/// Where a role stands: its saved map and tile, or the birth place when its map is not one of this server's.
struct RoleSpot {
    int map = kBirthMapId;
    int x = kBirthX;
    int y = kBirthY;
};
RoleSpot roleSpot(const Role& role);

/// The skills a role of the school knows from the start: its combo opener and its second skill.
std::array<int, 2> schoolSkills(int category);

/// The role login's record of the role: base values, level, school and its place, as the map's record of the role
/// shows them (money is the item store's).
proto::p_role ownRoleRecord(const Role& role, world_sim::MapWorld& live);

}  // namespace server
