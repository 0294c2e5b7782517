#pragma once

#include "server/handlers/world_state.h"

// Moving a role between the maps of the world boss and the arena and the capital: the others on the old map see it
// leave, the new place is kept, and its client is told to enter the new map.

namespace server::boss_world {

void moveTo(Request& r, world_sim::MapWorld& w, world_sim::Player& p, int map, const world_sim::Tile& tile);

}  // namespace server::boss_world
