#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "world/map/map_file.h"
#include "world/map/way_point.h"

// Loads map files and plans the routes that cross maps through the map-jump table.

/// What the map-jump table says of a pair of maps: the jump point on the first that leads to the second, or, when
/// x or y is 0, the maps the way leads through (one entry, or one per country position 0 to 3).
struct XMapJumpLink {
    int x = 0;
    int y = 0;
    std::span<const int> passing;
};

/// Looks up the link from one map to another; nothing when the table has no such pair.
using XMapJumpLookup = std::function<std::optional<XMapJumpLink>(int from, int to)>;

class XMapManager {
public:
    static XMapManager* Instance();

    /// A new map with its path finder; null when the file is missing, does not inflate, does not fit the buffer or
    /// is damaged.
    boost::intrusive_ptr<XMapMCM> loadMapMCM(int mapId) const;

    /// The route from `from` (on the current map) to `to`: at most one jump way point on the current map followed
    /// by `to`; just [to] on the same map. When the table gives no way (no record, a passing list of another size
    /// than one or four, a country outside 0 .. 3, or passing lists that lead round in a circle) the route built so
    /// far, without `to`.
    std::vector<XWayPoint> findWayPoints(const XWayPoint& from, const XWayPoint& to, const XMapJumpLookup& jumps,
                                         int country) const;
};
