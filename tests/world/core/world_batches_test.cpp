#include <vector>

#include "platform/engine/director.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "world/core/world.h"
#include "world/units/monster.h"
#include "world/units/moving_unit.h"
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

// The same field as players fill it: families, text and picture titles, stalls, and a hundred monsters that greet
// the newcomer with their bubbles. The plates of one family share their picture, and the bubbles' frames draw from
// the shared pages with the plates' texts around them, so the calls stay as few.
TEST_F(WorldBatches, PlayersWithTheirPlatesAndGreetingMonstersDrawInFewCalls) {
    constexpr int kUnits = 400, kSide = 20;
    const XPoint2D centre{28, 22};
    std::vector<proto::p_map_role> roles;
    std::vector<proto::p_map_monster> monsters;
    for (int i = 0; i < kUnits; ++i) {
        const int x = centre.x - kSide / 2 + i % kSide, y = centre.y - kSide / 2 + i / kSide;
        if (i % 4 == 3) {
            monsters.push_back(monsterRecord(5000 + i, i % 8 == 3 ? 5001 : 5002, x, y));
            continue;
        }
        auto record = roleRecord(100 + i, x, y);
        record.m_skin.m_category = 1 + i % 3;
        record.m_faction_id = 1 + i % 3;
        record.m_family_id = 1 + i % 5;
        record.m_family_name = "家族" + std::to_string(i % 5);
        if (i % 2 == 1) record.m_titles = {1 + i / 2 % 6};
        if (i % 10 == 9) {
            record.m_status = kStatusStalling;
            record.m_stall_name = "Herbs";
        }
        roles.push_back(record);
    }
    enterMap(10102, centre.x, centre.y, monsters);
    enter->m_roles = roles;
    ObjectManager::Instance()->createCharacters();
    XWorld* world = XWorld::Instance();
    world->camera().setScreenSize(960, 640);
    world->camera().setCameraPosition(world->tile2map(centre.x, centre.y));
    for (int i = 0; i < 12; ++i) {
        world->update(1.0f / 24);
        step();
    }
    int greeting = 0;
    for (const auto& [id, monster] : ObjectManager::Instance()->monsters()) {
        greeting += monster->bodyNode()->isVisible() && monster->nameNode()->getChildByTag(kBubbleTag) != nullptr;
    }
    ASSERT_EQ(greeting, kUnits / 4);
    const unsigned calls = engine::Director::getInstance()->getDrawCalls();
    EXPECT_GT(calls, 0u);
    EXPECT_LE(calls, 40u);
}

}  // namespace
}  // namespace world_testing
