#include <limits>
#include <vector>

#include "features/items/item_host.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/shared_records/p_role.h"
#include "world/core/world.h"
#include "world/units/unit_context.h"
#include "world_fixture.h"

namespace world_testing {
namespace {

using XWorldTest = WorldTest;

proto::p_active_jump_point jumpPoint(int target, int x, int y) {
    proto::p_active_jump_point j;
    j.m_target = target;
    j.m_tx = x;
    j.m_ty = y;
    return j;
}

TEST_F(XWorldTest, JumpSpritesOfTheFileComeFirstAndServerJumpsComeAndGo) {
    enterMap(10101, 18, 11);
    XWorld* world = XWorld::Instance();
    EXPECT_EQ(world->isJumpPoint(34, 14), 10102);
    EXPECT_EQ(world->isJumpPoint(18, 11), 0);
    std::vector<proto::p_active_jump_point> server{jumpPoint(99, 34, 14), jumpPoint(1, 20, 20)};
    world->addServerActiveJumps(server);
    EXPECT_EQ(world->isJumpPoint(34, 14), 10102);
    EXPECT_EQ(world->isJumpPoint(20, 20), 1);
    std::vector<proto::p_active_jump_point> gone{jumpPoint(1, 20, 20)};
    world->delServerActiveJumps(gone);
    EXPECT_EQ(world->isJumpPoint(20, 20), 0);
    EXPECT_EQ(world->serverJumpLayer()->getChildrenCount(), 1u);
}

TEST_F(XWorldTest, PlacesFromTheServerFarOffTheMapAreNotWalkedNorPlaced) {
    enterMap(10101, 18, 11);
    XWorld* world = XWorld::Instance();
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const XPoint2D far[] = {{kMax, kMax}, {kMin, kMin}, {kMax, kMin}, {kMin, 5}, {5, kMax}, {-1, 0}};
    XPoint2D start{18, 11};
    for (XPoint2D tile : far) {
        EXPECT_TRUE(world->findPath(start, tile, true).empty()) << tile.x << "," << tile.y;
        EXPECT_TRUE(world->findPath(tile, start, true).empty()) << tile.x << "," << tile.y;
        std::vector<proto::p_active_jump_point> jumps{jumpPoint(10102, tile.x, tile.y)};
        world->addServerActiveJumps(jumps);
        // Map points of such tiles are held at the int range, and the camera follows them without overflow.
        const XPoint2D point = unitContext().tile2map(tile);
        world->camera().setCameraPosition(point);
        own()->setTilePos(tile.x, tile.y);
        step();
        // A walk through such a tile is not taken.
        own()->setTilePos(18, 11);
        own()->setPath({{19, 11}, tile});
        EXPECT_FALSE(own()->isMoving()) << tile.x << "," << tile.y;
    }
    EXPECT_EQ(world->serverJumpLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(unitContext().tile2map({kMax, kMin}).x, kMax);
    EXPECT_EQ(unitContext().tile2map({kMin, kMax}).x, kMin);
}

// Notes where the world's root stood when the bag's per-frame update ran.
class BagFrameHost : public items::ItemsHost {
public:
    bool bagScreenOpen() const override { return true; }
    void bagScreenUpdate(float) override { rootAtBagUpdate = XWorld::Instance()->rootNode()->getPosition(); }
    engine::Vec2 rootAtBagUpdate{-1, -1};
};

TEST_F(XWorldTest, TheFrameCountsTheItemCoolDownsLast) {
    enterMap(10101, 18, 11);
    XWorld* world = XWorld::Instance();
    BagFrameHost host;
    items::setItemsHost(&host);
    world->rootNode()->setPosition(12345, 0);
    world->update(1.0f / 24);
    items::setItemsHost(nullptr);
    // The camera has placed the root by the time the bag's update runs.
    EXPECT_NE(host.rootAtBagUpdate.x, 12345);
    EXPECT_EQ(host.rootAtBagUpdate.x, world->rootNode()->getPosition().x);
}

TEST_F(XWorldTest, TileTestsFollowTheMasksAndNeedAMap) {
    enterMap(10102, 3, 22);
    XWorld* world = XWorld::Instance();
    EXPECT_TRUE(world->isSafeTile({2, 20}));      // paved square
    EXPECT_FALSE(world->isSafeTile({40, 20}));    // grass
    EXPECT_TRUE(world->isAlphaTile({19, 6}));     // reeds
    EXPECT_FALSE(world->isAlphaTile({-5, 300}));  // outside the grid

    // A map whose file is missing leaves the world without a map: nothing passes, no path, no jumps.
    std::vector<proto::p_active_jump_point> none;
    world->loadMapByID(424242, none);
    EXPECT_EQ(world->map(), nullptr);
    EXPECT_FALSE(world->isSafeTile({2, 20}));
    XPoint2D from{3, 22};
    XPoint2D to{10, 22};
    EXPECT_TRUE(world->findPath(from, to, true).empty());
    EXPECT_EQ(world->isJumpPoint(34, 14), 0);
    EXPECT_EQ(world->tile2map(5, 5), (XPoint2D{0, 0}));
}

TEST_F(XWorldTest, StallAndMeditationTilesAreFoundWhereTheMapHasThem) {
    enterMap(10201, 23, 43);
    XWorld* world = XWorld::Instance();
    const XPoint2D stall = world->getStallTile();
    EXPECT_TRUE(world->isStallTile(stall));
    const XPoint2D boost = world->getRoleBoostTile();
    EXPECT_TRUE(world->isRoleBoostTile(boost));
    EXPECT_TRUE(world->isSafeTile(boost));
    // Every pick of the random draw is a meditation tile.
    for (long r : {0L, 1L << 30, (1L << 31) - 1}) {
        world->setRandom([r] { return r; });
        EXPECT_TRUE(world->isRoleBoostTile(world->getRoleBoostTile()));
    }
    world->setRandom({});

    enterMap(10101, 18, 11);
    EXPECT_EQ(world->getStallTile(), (XPoint2D{0, 0}));
    enterMap(10102, 3, 22);
    EXPECT_EQ(world->getRoleBoostTile(), (XPoint2D{0, 0}));
}

TEST_F(XWorldTest, PathsEndOnTheReachedTileAndNeverLeadFartherFromTheTarget) {
    enterMap(10102, 3, 22);
    XWorld* world = XWorld::Instance();
    XPoint2D from{3, 22};
    XPoint2D to{12, 22};
    const auto path = world->findPath(from, to, true);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), to);
    EXPECT_NE(path.front(), from);
    // The middle of the river: the nearest bank is not nearer to it than the start on the far side.
    XPoint2D wet{22, 10};
    XPoint2D near{21, 10};
    EXPECT_TRUE(world->findPath(near, wet, true).empty());
}

TEST_F(XWorldTest, AWalkGoesRoundTheRuinedWallOfTheField) {
    enterMap(10102, 10, 30);
    XWorld* world = XWorld::Instance();
    // The wall runs along y = 28 from x = 14 to 22 and down x = 14 to y = 39; (18, 32) lies in its corner.
    XPoint2D from{10, 30};
    XPoint2D to{18, 32};
    const auto path = world->findPath(from, to, true);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), to);
    for (const XPoint2D& tile : path) EXPECT_NE(world->map()->getTileMask(tile), 0) << tile.x << "," << tile.y;
    EXPECT_GT(path.size(), 10u);  // round the end of the wall, not through it
    own()->moveTo(to, 0, {});
    EXPECT_EQ(own()->getRunPath().back(), to);
}

TEST_F(XWorldTest, AStepOfARouteStartsOnceAndMayReplaceTheRouteItBelongsTo) {
    enterMap(10101, 18, 11);
    XWorld* world = XWorld::Instance();
    XWayPoint step(10101, 20, 11, XWP_TILE, -1, -1);
    doMove(step);
    EXPECT_TRUE(step.started);
    const auto first = own()->getRunPath();
    EXPECT_FALSE(first.empty());
    own()->clearMoving();
    doMove(step);
    EXPECT_TRUE(own()->getRunPath().empty());

    // The first step walks to a tile of another map: its walk builds a new route, replacing this one while it runs.
    std::vector<XWayPoint> route{XWayPoint(10101, 0, 0, XWP_MAP_TILE, 10201, -1),
                                 XWayPoint(10201, 23, 20, XWP_MAP_TILE, 10201, -1)};
    route[0].x = 23;
    route[0].y = 20;
    world->setMoveWayPoints(route);
    ASSERT_FALSE(world->moveWayPoints().empty());
    EXPECT_EQ(world->moveWayPoints().front().x, 34);  // the jump to the field first
    EXPECT_EQ(world->moveWayPoints().back().map, 10201);
}

TEST_F(XWorldTest, ScreenPointsBecomeMapPointsThroughTheRoot) {
    enterMap(10101, 18, 11);
    XWorld* world = XWorld::Instance();
    world->rootNode()->setPosition(-100, -50);
    engine::Vec2 point{10, 20};
    const engine::Vec2 map = world->screen2map(point);
    EXPECT_EQ(point.x, 110);
    EXPECT_EQ(point.y, 70);
    EXPECT_EQ(map.y, world->map()->height() - 70);
    world->rootNode()->setPosition(0, 0);
}

}  // namespace
}  // namespace world_testing
