// The local server's meditation: sitting down only on the shrine stones of the role's own capital, the seconds
// counted on the server's clock up to the most that count, those of the low window apart, the reward collected by
// the page's own formula, and a step off the stones standing the role up with its seconds kept.

#include <ctime>

#include "features/character/growth/meditation_rules.h"
#include "protocol/messages/growth/m_zazen_get_reward_toc.h"
#include "protocol/messages/growth/m_zazen_get_reward_tos.h"
#include "protocol/messages/growth/m_zazen_info_toc.h"
#include "protocol/messages/growth/m_zazen_info_tos.h"
#include "protocol/messages/growth/m_zazen_start_toc.h"
#include "protocol/messages/growth/m_zazen_start_tos.h"
#include "protocol/messages/growth/m_zazen_stop_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_map_transfer_toc.h"
#include "protocol/messages/map_fight/m_map_transfer_tos.h"
#include "protocol/messages/map_fight/m_map_update_actor_mapinfo_toc.h"
#include "server/role_on_map.h"

namespace {

using server_testing::RoleOnMap;

// Seats a role on a shrine stone and moves the server's clock by hand to check which seconds count
// and what they pay. The fixture places the role on the stone and enters the map, then each test
// sits, adds seconds to the clock and asks for the counters. Sitting ends through a step or a
// transfer, and the seconds earned until then stay until they are collected.
constexpr int kCapital = 10201;
// A tile with a shrine stone. The tile one to the east, which the last two tests use, has none.
constexpr server::world_sim::Tile kShrine{8, 7};
constexpr int kLevel = 10;

/// The server's clock at a local time of day, on a day of its own.
std::int64_t localAt(int hour, int minute) {
    std::tm day{};
    // tm counts years from 1900 and months from 0, so the 2 below is March.
    day.tm_year = 2026 - 1900;
    day.tm_mon = 2;
    day.tm_mday = 10;
    day.tm_hour = hour;
    day.tm_min = minute;
    // Leaves it to mktime to find out whether summer time holds. The 0 from the braces would claim
    // that it doesn't and could shift the result by an hour.
    day.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&day));
}

class MeditationHandlersTest : public RoleOnMap {
protected:
    // The role must enter the map before it can step or sit, so the request is sent here for all
    // the tests. The clock is set first, so that the entry already happens at 09:00.
    MeditationHandlersTest()
        : RoleOnMap({{"map", kCapital}, {"tx", kShrine.x}, {"ty", kShrine.y}, {"level", kLevel}, {"country", 1}}) {
        clock = localAt(9, 0);
        proto::m_map_enter_tos entry;
        entry.m_map_id = kCapital;
        request(entry);
    }
    // Sends the request and gives the reply to it, whether accepted or refused; the tests look at
    // m_succ.
    proto::m_zazen_start_toc sit() {
        request(proto::m_zazen_start_tos{});
        return session.last<proto::m_zazen_start_toc>();
    }
    proto::m_zazen_info_toc info() {
        request(proto::m_zazen_info_tos{});
        return session.last<proto::m_zazen_info_toc>();
    }
    // Goes through the sent messages from the newest back, so the latest status wins. The result
    // is -1 when no such update was sent, which differs from 0, standing.
    int shownStatus() const {
        for (auto it = session.bodies.rbegin(); it != session.bodies.rend(); ++it) {
            // The name is compared first, as a body can only be read as the message that it is.
            if (server_testing::nameOfBody(*it) != proto::m_map_update_actor_mapinfo_toc::kName) continue;
            return server_testing::bodyAs<proto::m_map_update_actor_mapinfo_toc>(*it).m_role.m_status;
        }
        return -1;
    }
};

TEST_F(MeditationHandlersTest, OnlyTheShrineStonesOfTheOwnCapitalSeatTheRole) {
    stepTo({20, 20});
    EXPECT_FALSE(sit().m_succ) << "off the stones";
    stepTo(kShrine);
    // The country is held twice, in the stored role and in the player on the running map, and both
    // are changed so that they agree. The map's players are shared, hence the lock.
    const auto ofCountry = [this](int country) {
        world.updateRole(roleId, [country](server::Role& role) { role.numbers["country"] = country; });
        auto& w = server::world_sim::mapWorld(world);
        std::lock_guard lock(w.mutex);
        w.players[roleId].country = country;
    };
    ofCountry(0);
    EXPECT_FALSE(sit().m_succ) << "no country, no capital";
    ofCountry(2);  // Mirehold is every country's capital
    const auto seated = sit();
    ASSERT_TRUE(seated.m_succ) << seated.m_reason;
    EXPECT_EQ(shownStatus(), 4) << "the role itself and the others see it sit";
    EXPECT_FALSE(sit().m_succ) << "already sitting";
}

TEST_F(MeditationHandlersTest, SecondsCountOnTheServersClockUpToTheMostAndTheLowWindowApart) {
    // One minute before the low window opens. 120 seconds later it is 02:01, so half of the time
    // sat is low: 120 in all, 60 of them low.
    clock = localAt(1, 59);
    ASSERT_TRUE(sit().m_succ);
    clock += 120;
    auto counted = info();
    EXPECT_EQ(counted.m_award_count, 120);
    EXPECT_EQ(counted.m_low_count, 60) << "02:00 to 02:01 lies in the low window";
    // The sample's most is eight hours: a day sat counts no more.
    clock += 86400;
    counted = info();
    // Eight hours are 8 x 3600 = 28800 seconds, though 86520 have passed since the role sat down.
    EXPECT_EQ(counted.m_award_count, 28800);
    // The low part is given as a range: it can't fall below the 60 already counted, nor exceed the
    // whole.
    EXPECT_GE(counted.m_low_count, 60);
    EXPECT_LE(counted.m_low_count, counted.m_award_count);
}

TEST_F(MeditationHandlersTest, CollectingPaysThePagesRewardAndStartsTheCountAfresh) {
    request(proto::m_zazen_get_reward_tos{});
    EXPECT_FALSE(session.last<proto::m_zazen_get_reward_toc>().m_succ) << "nothing sat yet";
    ASSERT_TRUE(sit().m_succ);
    clock += 3600;
    const auto before = store().silver;
    request(proto::m_zazen_get_reward_tos{});
    ASSERT_TRUE(session.last<proto::m_zazen_get_reward_toc>().m_succ);
    // One hour from 09:00 with no low seconds. The fixed numbers below pin the formula itself,
    // while the silver check ties the server's payment to it.
    const auto reward = growth::meditationReward(kLevel, 3600, 0);
    EXPECT_EQ(reward.exp, 2172);
    EXPECT_EQ(reward.silver, 58);
    EXPECT_EQ(store().silver, before + reward.silver);
    // The fresh counters follow the reply, as the page expects them.
    const auto names = session.names();
    const auto reply = std::find(names.begin(), names.end(), proto::m_zazen_get_reward_toc::kName);
    ASSERT_NE(std::find(reply, names.end(), proto::m_zazen_info_toc::kName), names.end());
    EXPECT_EQ(session.last<proto::m_zazen_info_toc>().m_award_count, 0);
    // No new start was sent, yet the seconds run again: collecting empties the counters without
    // standing the role up.
    clock += 10;
    EXPECT_EQ(info().m_award_count, 10) << "the role sits on";
}

TEST_F(MeditationHandlersTest, AStepOffTheStonesStandsTheRoleUpAndKeepsItsSeconds) {
    ASSERT_TRUE(sit().m_succ);
    clock += 300;
    // One tile to the east is enough. The server itself sends the stop, as the role didn't ask for
    // one.
    stepTo({kShrine.x + 1, kShrine.y});
    ASSERT_TRUE(session.sent(proto::m_zazen_stop_toc::kName));
    EXPECT_EQ(shownStatus(), 0);
    clock += 300;
    // 600 seconds have passed since sitting down, but the 300 after the step don't count, and the
    // first 300 aren't lost.
    EXPECT_EQ(info().m_award_count, 300) << "standing earns nothing";
}

// A transfer moves the role by another request than a step, so it needs its own check that sitting
// ends. The jump stays on the same map and lands one tile off the stone, so leaving the map isn't
// what stands the role up.
TEST_F(MeditationHandlersTest, ATransferStandsTheRoleUp) {
    ASSERT_TRUE(sit().m_succ);
    clock += 300;
    proto::m_map_transfer_tos jump;
    jump.m_map_id = kCapital;
    jump.m_tx = kShrine.x + 1;
    jump.m_ty = kShrine.y;
    request(jump);
    ASSERT_TRUE(session.last<proto::m_map_transfer_toc>().m_succ);
    EXPECT_TRUE(session.sent(proto::m_zazen_stop_toc::kName));
    clock += 300;
    EXPECT_EQ(info().m_award_count, 300) << "the seconds after the transfer count nothing";
}

}  // namespace
