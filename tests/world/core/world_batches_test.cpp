#include <vector>

#include "platform/engine/director.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "world/core/world.h"
#include "world_fixture.h"

namespace world_testing {
namespace {

using WorldBatches = WorldTest;

// A crowded field as the game draws it: 400 players on screen, walking, with their name plates. Bodies batch by
// sheet and the plates draw from the shared glyph pages, so the draw calls stay far below the number of units.
TEST_F(WorldBatches, FourHundredPlayersOnScreenDrawInFewCalls) {
    constexpr int kUnits = 400, kSide = 20;
    const XPoint2D centre{28, 22};
    std::vector<proto::p_map_role> roles;
    for (int i = 0; i < kUnits; ++i) {
        auto record = roleRecord(100 + i, centre.x - kSide / 2 + i % kSide, centre.y - kSide / 2 + i / kSide);
        record.m_skin.m_category = 1 + i % 3;
        roles.push_back(record);
    }
    enterMap(10102, centre.x, centre.y);
    enter->m_roles = roles;
    ObjectManager::Instance()->createCharacters();
    XWorld* world = XWorld::Instance();
    world->camera().setScreenSize(960, 640);
    world->camera().setCameraPosition(world->tile2map(centre.x, centre.y));
    // The world's frame as the main screen runs it, then the engine's.
    for (int i = 0; i < 30; ++i) {
        world->update(1.0f / 24);
        step();
    }
    int shown = 0;
    for (const auto& [id, unit] : ObjectManager::Instance()->characters()) shown += unit->bodyNode()->isVisible();
    ASSERT_EQ(shown, kUnits);
    // The ground's pictures take a call each (24 here); every body and plate of the crowd goes in the few left.
    const unsigned calls = engine::Director::getInstance()->getDrawCalls();
    EXPECT_GT(calls, 0u);
    EXPECT_LE(calls, 40u);
}

}  // namespace
}  // namespace world_testing
