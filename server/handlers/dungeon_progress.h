#pragma once

#include "server/core/handlers.h"
#include "server/handlers/world_state.h"

// How the fight feature tells the dungeons that a monster of a dungeon fell: the dungeon counts the kill, puts the
// monster's drops into the role's temporary bag instead of onto the ground, and settles the fight once its goal is
// reached. Called with the living world's lock held.

namespace server::dungeons {

/// True when the monster belonged to a dungeon (its drops are then the dungeon's).
bool monsterKilled(Request& r, world_sim::MapWorld& w, world_sim::Monster& monster, world_sim::Player& killer);

}  // namespace server::dungeons
