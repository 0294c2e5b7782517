#include "server/handlers/map_grids.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "world/map/map_file.h"

namespace server::world_sim {

namespace {

// The role walks 88000 / 350 pixels a second, about 4 tiles along the grid's longer side; twice that is allowed.
constexpr int kTilesPerSecond = 8;

const XMapMCM* gridOf(int map) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<XMapMCM>> grids;
    std::lock_guard lock(mutex);
    auto& slot = grids[map];
    // A map that could not be read is tried again next time: the search paths may not have been set yet.
    if (!slot) {
        auto grid = std::make_unique<XMapMCM>();
        if (grid->loadMap(map)) slot = std::move(grid);
    }
    return slot.get();
}

}  // namespace

bool walkable(int map, const Tile& tile) {
    const XMapMCM* grid = gridOf(map);
    if (!grid || tile.x < 0 || tile.y < 0 || tile.x >= grid->nx() || tile.y >= grid->ny()) return false;
    return grid->getTileMask({tile.x, tile.y}) != 0;
}

bool hasTileMask(int map, const Tile& tile, int bits) {
    const XMapMCM* grid = gridOf(map);
    if (!grid || tile.x < 0 || tile.y < 0 || tile.x >= grid->nx() || tile.y >= grid->ny()) return false;
    return (grid->getTileMask({tile.x, tile.y}) & bits) == bits;
}

int stepReach(std::int64_t seconds) {
    return 2 + kTilesPerSecond * static_cast<int>(std::clamp<std::int64_t>(seconds, 0, 60));
}

}  // namespace server::world_sim
