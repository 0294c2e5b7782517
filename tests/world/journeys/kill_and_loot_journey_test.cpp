// Through the birth village's jump into the field, a monster fought on the own character's own until it dies, and
// its drops picked up.

#include "journey_fixture.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"

namespace world_testing {
namespace {

using KillAndLootJourney = JourneyTest;

TEST_F(KillAndLootJourney, ThroughTheJumpIntoTheFieldAMonsterIsFoughtToDeathAndItsDropsPickedUp) {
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
    ASSERT_TRUE(pumpUntil([] { return !ObjectManager::Instance()->dropThings().empty(); }, std::chrono::seconds(60)))
        << "no monster died";
    EXPECT_GT(world.role(role)->number("exp") + world.role(role)->number("level"), 1);

    // The money lies where the monster fell and its items on the tiles around: each is walked to and picked up.
    own()->setHook(false);
    for (int picked = 0; !ObjectManager::Instance()->dropThings().empty(); ++picked) {
        ASSERT_LT(picked, 8) << "more drops than a monster leaves";
        // A drop is picked up from close by: the own character walks up to it first.
        const auto left = ObjectManager::Instance()->dropThings().size();
        DropThing* drop = ObjectManager::Instance()->dropThings().front().get();
        const XPoint2D at = drop->tile();
        own()->moveTo(at, 0, {});
        ASSERT_TRUE(pumpUntil([this, at] {
            return std::abs(own()->tile().x - at.x) <= 1 && std::abs(own()->tile().y - at.y) <= 1;
        })) << "never reached the drop";
        own()->toPickUpDropThing(drop);
        ASSERT_TRUE(pumpUntil([left] { return ObjectManager::Instance()->dropThings().size() < left; }))
            << "the drop stayed";
    }
    EXPECT_GT(world.role(role)->number("silver"), 0);
}

void onAttributes(proto::m_role2_attr_change_toc* message) {
    XRoleCache::Instance()->recv_role2_attr_change(*message);
}

TEST_F(KillAndLootJourney, InAnAutomaticBattleAPotionIsTakenWhenTheMonstersBringTheHpDown) {
    proto::registerRecvHandler<proto::m_role2_attr_change_toc>(&onAttributes);
    learn({1101, 1102});
    worldSettings().autoHp = true;
    worldSettings().autoHpPercent = 99;  // the first bite is enough
    logInAndEnter();
    own()->moveTo({34, 14}, 0, {});
    ASSERT_TRUE(pumpUntil([] { return journey_handlers::enteredMaps == 2; }));
    auto& base = XRoleCache::Instance()->_role.m_base;
    base.m_hp = base.m_max_hp = 200;  // what the role login would have said
    own()->moveTo({38, 21}, 0, {});
    ASSERT_TRUE(pumpUntil([this] { return own()->tile() == XPoint2D{38, 21}; }));
    own()->setHook(true);
    ASSERT_TRUE(pumpUntil([this] { return hud.potions > 0; }, std::chrono::seconds(30))) << "no potion taken";
    EXPECT_LT(base.m_hp, base.m_max_hp);
    own()->setHook(false);
}

}  // namespace
}  // namespace world_testing
