// The sample line's kill missions, fought as a new player fights them with the local server: from full health,
// with the default settings and the class's first skill, auto-battle started from the HUD's sword button.

#include <gtest/gtest.h>

#include <string>

#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "foundation/time_utils.h"
#include "hud/frame/main_ui.h"
#include "journeys/new_role.h"
#include "protocol/messages/shared_records/p_role_base.h"
#include "server/core/game_server.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

constexpr int kToHandIn = 3;

struct KillMission {
    int id;
    int previous;
    int level;
    int category;  // the class: 1 sword, 2 palm, 3 staff
    const char* monster;
};

// Each as the line reaches it, with the level the role has when the mission is given, for every class.
constexpr KillMission kKillMissions[] = {
    {1004, 1003, 3, 1, "Wild Boar"},   {1004, 1003, 3, 2, "Wild Boar"},   {1004, 1003, 3, 3, "Wild Boar"},
    {1006, 1005, 4, 1, "Hill Bandit"}, {1006, 1005, 4, 2, "Hill Bandit"}, {1006, 1005, 4, 3, "Hill Bandit"},
};

int missionStatus(int id) {
    const auto* list = XMissionCache::Instance()->list();
    if (list == nullptr) return 0;
    for (const auto& record : list->m_missions) {
        if (record.m_id == id) return record.m_status;
    }
    return 0;
}

const proto::p_role_base& ownRole() {
    return XRoleCache::Instance()->_role.m_base;
}

class FightJourney : public ::testing::TestWithParam<KillMission> {};

TEST_P(FightJourney, AKillMissionIsWonFromFullHealthWithTheDefaultSettings) {
    const KillMission mission = GetParam();
    JourneyFixture journey;
    // The fight runs on the game's own clock at both ends, so that a second of the role's attacks is a second of
    // the monsters' however fast the frames go.
    journey.server().world().setClock([] { return CurrentTimeMillis() / 1000; });
    // The role has walked to the grass of the field with the mission in hand.
    ASSERT_TRUE(enterWithNewRole(journey, [&](server::Role& role) {
        role.numbers["level"] = mission.level;
        role.numbers["category"] = mission.category;
        role.numbers.erase("hp");
        role.numbers.erase("missions_welcome_due");
        role.numbers["map"] = 10102;
        role.numbers["tx"] = 38;
        role.numbers["ty"] = 21;
        role.texts["missions"] = std::to_string(mission.id) + ":2:1:" + std::to_string(mission.previous) + ":0";
    }));
    Driver& driver = journey.driver();
    ASSERT_TRUE(driver.waitFor([&] { return missionStatus(mission.id) == 2; }, kReplyFrames, "the mission in hand"));
    ASSERT_TRUE(driver.waitFor([] { return ownRole().m_max_hp > 0 && ownRole().m_hp == ownRole().m_max_hp; },
                               kReplyFrames, "full health"));
    ASSERT_NE(XMainUI::instance, nullptr);
    driver.tap(*XMainUI::instance->_buttonHook);

    int lowest = ownRole().m_hp;
    const bool won = driver.waitFor(
        [&] {
            lowest = std::min(lowest, ownRole().m_hp);
            return missionStatus(mission.id) == kToHandIn || ownRole().m_hp <= 0;
        },
        24 * 300, mission.monster);
    EXPECT_TRUE(won);
    EXPECT_EQ(missionStatus(mission.id), kToHandIn) << "lowest health " << lowest << " of " << ownRole().m_max_hp;
    EXPECT_GT(ownRole().m_hp, 0);
    // The kills done, the role walks back to hand the mission in, and auto-battle stops.
    EXPECT_TRUE(driver.waitFor([] { return !ObjectManager::Instance()->getMyCharacter()->hook(); }, 24 * 5,
                               "auto-battle stopped"));
}

INSTANTIATE_TEST_SUITE_P(SampleLine, FightJourney, ::testing::ValuesIn(kKillMissions),
                         [](const ::testing::TestParamInfo<KillMission>& info) {
                             return std::to_string(info.param.id) + "_class" + std::to_string(info.param.category);
                         });

}  // namespace
}  // namespace mirewood_test
