// Through the birth village's jump into the field, a monster fought on the own character's own until it dies, and
// its drop picked up.

#include "journey_fixture.h"

namespace world_testing {
namespace {

using KillAndLootJourney = JourneyTest;

TEST_F(KillAndLootJourney, ThroughTheJumpIntoTheFieldAMonsterIsFoughtToDeathAndItsDropPickedUp) {
    learn({1101, 1102});
    logInAndEnter();
    ASSERT_EQ(XWorld::Instance()->_mapId, 10101);

    // Walking onto the jump tile asks for the field; the map entry follows.
    own()->moveTo({34, 14}, 0, {});
    ASSERT_TRUE(pumpUntil([] { return journey_handlers::enteredMaps == 2; })) << "never left the village";
    ASSERT_EQ(XWorld::Instance()->_mapId, 10102);
    ASSERT_FALSE(ObjectManager::Instance()->monsters().empty());

    own()->moveTo({38, 21}, 0, {});
    ASSERT_TRUE(pumpUntil([this] { return own()->tile() == XPoint2D{38, 21}; })) << "never reached the grass";
    own()->setHook(true);
    ASSERT_TRUE(pumpUntil([] { return !ObjectManager::Instance()->dropThings().empty(); }, std::chrono::seconds(30)))
        << "no monster died";
    EXPECT_GT(world.role(role)->number("exp") + world.role(role)->number("level"), 1);

    own()->setHook(false);
    own()->toPickUpDropThing(ObjectManager::Instance()->dropThings().front().get());
    ASSERT_TRUE(pumpUntil([] { return ObjectManager::Instance()->dropThings().empty(); })) << "the drop stayed";
    EXPECT_GT(world.role(role)->number("silver"), 0);
}

}  // namespace
}  // namespace world_testing
