#pragma once

#include <optional>
#include <vector>

#include "world/map/point_2d.h"

// What a search on a map needs from outside the map file: whether the map table knows the map and which units may
// stand in the way. The world fills it from the map table and the object manager.

/// The map table's search settings of one map.
struct XMapSearchRules {
    bool monsterMask = false;    // tiles that hold a monster block
    bool characterMask = false;  // tiles that hold another player block
};

class XMapSurroundings {
public:
    virtual ~XMapSurroundings() = default;

    /// The map table's settings of the map; nothing when the table has no record of it (then no search is made).
    virtual std::optional<XMapSearchRules> searchRules(int mapId) const = 0;
    /// Appends the tile of every monster on the map.
    virtual void appendMonsterTiles(std::vector<XPoint2D>& tiles) const = 0;
    /// Appends the tile of every other player on the map.
    virtual void appendCharacterTiles(std::vector<XPoint2D>& tiles) const = 0;
};
