#pragma once

#include "server/handlers/world_state.h"

// The tile grids of the maps, read once from the map files ("data/mapdata/<id>.mcm") that the search paths reach:
// the server checks every place a client asks to stand on against them.

namespace server::world_sim {

/// True when the tile lies inside the map's grid and may be walked on; false also for a map whose file can't be
/// read, since nothing can be checked there.
bool walkable(int map, const Tile& tile);

/// True when the tile lies inside the map's grid and its mask holds every one of the bits (a meditation tile, a
/// stall tile).
bool hasTileMask(int map, const Tile& tile, int bits);

/// How many tiles a role may have gone since its last step: one step always, more as time passed, at its speed
/// with room for a slow link.
int stepReach(std::int64_t seconds);

}  // namespace server::world_sim
