/*
 * Turns lookups in the map-jump table into a route, and hands out a map only once its file has
 * loaded.
 */
#include "world/map/map_manager.h"

#include <set>
#include <utility>

XMapManager* XMapManager::Instance() {
    static XMapManager instance;
    return &instance;
}

boost::intrusive_ptr<XMapMCM> XMapManager::loadMapMCM(int mapId) const {
    boost::intrusive_ptr<XMapMCM> map(new XMapMCM);
    if (!map->loadMap(mapId)) return nullptr;
    return map;
}

std::vector<XWayPoint> XMapManager::findWayPoints(const XWayPoint& from, const XWayPoint& to,
                                                  const XMapJumpLookup& jumps, int country) const {
    if (from.map == to.map) return {to};
    std::vector<XWayPoint> route;
    int current = from.map;
    int destination = to.map;
    // Every lookup of a pair gives the same answer, so asking for a pair twice means the table leads in a circle.
    std::set<std::pair<int, int>> asked;
    // Going from map 1 to 3, a passing list of {2} for (1, 3) makes the next lookup (1, 2); its
    // jump point is kept and the search goes on with (2, 3).
    for (;;) {
        if (!asked.emplace(current, destination).second) return route;
        const std::optional<XMapJumpLink> link = jumps ? jumps(current, destination) : std::nullopt;
        if (!link) return route;
        if (link->x != 0 && link->y != 0) {
            // The first jump is already in the route, so a second jump point only shows that the
            // way goes on; it is not added, and `to` follows.
            if (route.size() == 1) break;
            route.emplace_back(current, link->x, link->y, XWP_TILE, to.map, to.extra);
            if (destination == to.map) break;
            current = destination;
            destination = to.map;
        } else if (link->passing.size() == 4) {
            if (country < 0 || country > 3) return route;
            destination = link->passing[country];
        } else if (link->passing.size() == 1) {
            destination = link->passing[0];
        } else {
            return route;
        }
    }
    route.push_back(to);
    return route;
}
