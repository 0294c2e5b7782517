/*
 * Tests the route search between maps against a small table of links that each test fills in. The
 * fixture's lookup reads the table when it is called, so a test can change it between two searches
 * without any reset. Every search aims at the same goal on map 30. An empty route means that no
 * step was found, and a route without the goal means that the way broke off after the first jump.
 */
#include "world/map/map_manager.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// In these tables an entry with a place is a jump at that tile. An entry at (0, 0) has no jump of
// its own and leads through one of its passing maps.
struct Link {
    int x = 0;
    int y = 0;
    std::vector<int> passing;
};

class MapManagerTest : public testing::Test {
protected:
    std::vector<XWayPoint> route(int fromMap, int country = 0) {
        const XMapJumpLookup lookup = [this](int from, int to) -> std::optional<XMapJumpLink> {
            const auto it = _table.find({from, to});
            if (it == _table.end()) return std::nullopt;
            return XMapJumpLink{it->second.x, it->second.y, it->second.passing};
        };
        return XMapManager::Instance()->findWayPoints(XWayPoint(fromMap, 3, 3, XWP_TILE, 0, 0), _to, lookup, country);
    }
    // The expected jump names the final map and not the next one: a jump from 10 to 20 still
    // carries 30.
    XWayPoint jumpOn(int map, int x, int y) const { return XWayPoint(map, x, y, XWP_TILE, _to.map, _to.extra); }

    std::map<std::pair<int, int>, Link> _table;
    XWayPoint _to{30, 8, 9, XWP_NPC, 700, 30};
};

TEST_F(MapManagerTest, RoutesHoldOneJumpAndTheFinalStep) {
    // Already on the goal's map, the route is just the final step, even with an empty table.
    EXPECT_EQ(route(30), (std::vector<XWayPoint>{_to}));
    EXPECT_TRUE(route(10).empty()) << "no record";

    _table[{10, 30}] = {5, 6, {}};
    EXPECT_EQ(route(10), (std::vector<XWayPoint>{jumpOn(10, 5, 6), _to}));

    // Through a passing map: the jump to it, then the final step.
    _table = {{{10, 30}, {0, 0, {20}}}, {{10, 20}, {4, 4, {}}}, {{20, 30}, {7, 7, {}}}};
    // The second jump, at (7, 7) on map 20, is needed to find the way but isn't listed in the
    // route.
    EXPECT_EQ(route(10), (std::vector<XWayPoint>{jumpOn(10, 4, 4), _to}));

    // One passing map per country.
    _table = {{{10, 30}, {0, 0, {21, 22, 23, 24}}},
              {{10, 23}, {2, 3, {}}},
              {{10, 21}, {1, 1, {}}},
              {{21, 30}, {7, 7, {}}},
              {{23, 30}, {7, 7, {}}}};
    // The country is an index into the four passing maps: 2 picks map 23 and 0 picks map 21.
    EXPECT_EQ(route(10, 2), (std::vector<XWayPoint>{jumpOn(10, 2, 3), _to}));
    EXPECT_EQ(route(10, 0), (std::vector<XWayPoint>{jumpOn(10, 1, 1), _to}));
    // No way on from the passing map: the route so far, without the final step.
    _table.erase({21, 30});
    EXPECT_EQ(route(10, 0), (std::vector<XWayPoint>{jumpOn(10, 1, 1)}));
}

TEST_F(MapManagerTest, TablesThatGiveNoWayEndTheSearch) {
    struct Case {
        const char* what;
        std::map<std::pair<int, int>, Link> table;
        int country;
        std::vector<XWayPoint> route;
    };
    // A link must name one passing map, or four with a country from 0 to 3. The circles would go
    // on for ever if followed blindly: in the last one, 20 to 30 leads through 40, and 20 to 40
    // leads through 30 again. The jump found before the circle is kept.
    const std::vector<Case> cases{
        {"two passing maps", {{{10, 30}, {0, 0, {20, 21}}}}, 0, {}},
        {"no passing map", {{{10, 30}, {0, 0, {}}}}, 0, {}},
        {"country out of range", {{{10, 30}, {0, 0, {20, 21, 22, 23}}}}, 4, {}},
        {"negative country", {{{10, 30}, {0, 0, {20, 21, 22, 23}}}}, -1, {}},
        {"a map passing through itself", {{{10, 30}, {0, 0, {30}}}}, 0, {}},
        {"two maps passing through each other", {{{10, 30}, {0, 0, {20}}}, {{10, 20}, {0, 0, {30}}}}, 0, {}},
        {"a circle after the jump",
         {{{10, 30}, {0, 0, {20}}}, {{10, 20}, {4, 4, {}}}, {{20, 30}, {0, 0, {40}}}, {{20, 40}, {0, 0, {30}}}},
         0,
         {jumpOn(10, 4, 4)}},
    };
    for (const Case& c : cases) {
        _table = c.table;
        EXPECT_EQ(route(10, c.country), c.route) << c.what;
    }
}

}  // namespace
