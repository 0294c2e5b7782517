#pragma once

#include "server/core/handlers.h"
#include "server/handlers/world_state.h"

// How the fight feature tells the arena that a duel's opponent fell: the arena settles the duel as won instead of
// leaving drops and experience on the ring. Called with the living world's lock held.

namespace server::arena {

/// True when the monster was the opponent of a duel (the duel is then settled).
bool opponentFell(Request& r, world_sim::MapWorld& w, world_sim::Monster& monster, world_sim::Player& killer);

}  // namespace server::arena
