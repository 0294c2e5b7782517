#pragma once

// One step of a route that may cross maps: where it is walked and what it walks to. Routes are planned by the map
// manager and walked by the own character, one step per map.

enum XWayPointType {
    XWP_TILE = 0,        // walk to a tile
    XWP_NPC = 1,         // walk to an NPC (target id, its map as extra)
    XWP_COLLECT = 2,     // walk to a gather point of the target kind
    XWP_ROLE_BOOST = 3,  // walk to a meditation tile
    XWP_MONSTER = 4,     // walk to a monster (target kind, count as extra)
    XWP_MAP_TILE = 5,    // walk to a tile of the target map
};

struct XWayPoint {
    XWayPoint() = default;
    XWayPoint(int map, int x, int y, XWayPointType type, int targetId, int extra)
        : map(map), x(x), y(y), targetId(targetId), extra(extra), type(type) {}

    bool operator==(const XWayPoint&) const = default;

    int map = 0;
    int x = 0;  // target tile; (0, 0) when the step has no fixed tile
    int y = 0;
    int targetId = 0;  // NPC id, gather-point kind, monster kind or destination map, by type
    int extra = 0;
    bool started = false;  // a step's walk starts once only
    bool secondFlag = false;
    XWayPointType type = XWP_TILE;
};
