// The local server's welfare module through its requests: signing in and the group reward, make-up days paid in
// gold, the online reward on the server's clock across a lost link, gift codes once per role, the daily activities
// counted from real kills, level gifts, the next-day and sharing rewards, and a ranking of the roles kept.

#include <gtest/gtest.h>

#include <ctime>

#include "protocol/messages/chat_friend_mail/m_newcomer_activate_code_toc.h"
#include "protocol/messages/chat_friend_mail/m_newcomer_activate_code_tos.h"
#include "protocol/messages/growth/m_vip_get_reward_toc.h"
#include "protocol/messages/growth/m_vip_get_reward_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_tos.h"
#include "protocol/messages/login_system/m_system_reward_silver_exchange_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_exchange_tos.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_tos.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_reward_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_reward_tos.h"
#include "protocol/messages/mission_welfare/m_level_gift_get_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_get_tos.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_bu_qian_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_bu_qian_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_get_reward_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_get_reward_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_qian_dao_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_qian_dao_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_fenxiang_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_info_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_info_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_reward_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_reward_tos.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_tos.h"
#include "server/capture_session.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/item_store.h"
#include "server/handlers/welfare_progress.h"
#include "server/handlers/world_state.h"

namespace {

using server_testing::CaptureSession;

// Seconds since the epoch for a day and hour of March 2026 in the machine's own time zone: years
// count from 1900 and months from 0, and -1 leaves it to mktime whether summer time holds.
// localTime(14, 12) is noon on the 14th.
std::int64_t localTime(int day, int hour) {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

// Runs the welfare handlers without a socket: a request goes straight to its handler, and the
// reply is read back from the session that captured it. Each test has a new world with one role,
// and moves time by setting `now`.
class WelfareHandlers : public ::testing::Test {
protected:
    WelfareHandlers() {
        server_testing::useSampleTables();
        world.setClock([this] { return now; });
        server::FeatureHandlers::installAll(handlers);
        roleId = world.createRole("ann", "Ann");
        // Level 12 lies between the level gifts of 10 and 20 that a test asks for. Creation on the
        // 1st puts the whole month so far within the role's life, so its first day can count as
        // missed.
        world.updateRole(roleId, [this](server::Role& role) {
            role.numbers["level"] = 12;
            role.numbers["created"] = localTime(1, 9);
        });
        session.roleId = roleId;
    }

    template <class M>
    void request(const M& message) {
        server_testing::callHandler(handlers, world, session, message);
    }
    // Gives the last reply of the type, so a test has to look at one answer before it sends the
    // same request again.
    template <class M>
    M reply() {
        return session.last<M>();
    }
    // Loads the goods anew at each call, so it shows what the handlers saved. It is for reading
    // only: a change to the result reaches the role only through save inside updateRole, as the
    // tests do it.
    server::ItemStore goods() { return server::ItemStore::load(*world.role(roleId)); }
    void endLink() { server_testing::callLinkEnd(handlers, world, session); }

    // Starts at noon on the 14th. Declared before the world, it is set before anything can ask the
    // clock and outlives the world that reads it.
    std::int64_t now = localTime(14, 12);
    server::World world;
    CaptureSession session;
    server::HandlerSet handlers;
    int roleId = 0;
};

TEST_F(WelfareHandlers, ASignADayAndTheThirdDaysGroupRewardIsPaidOnce) {
    request(proto::m_qian_dao_info_tos{});
    EXPECT_FALSE(reply<proto::m_qian_dao_info_toc>().m_is_qiandao);
    EXPECT_EQ(reply<proto::m_qian_dao_info_toc>().m_config_list.size(), 5u);
    for (int day : {12, 13, 14}) {
        // The clock first goes back to the 12th, then on a day at a time, which gives three days
        // signed in a row and ends on the 14th again.
        now = localTime(day, 10);
        request(proto::m_qian_dao_qian_dao_tos{});
        EXPECT_EQ(reply<proto::m_qian_dao_qian_dao_toc>().m_day, day);
    }
    // Still the 14th, which is signed already, so this one is refused.
    request(proto::m_qian_dao_qian_dao_tos{});
    EXPECT_FALSE(reply<proto::m_qian_dao_qian_dao_toc>().m_succ);

    proto::m_qian_dao_get_reward_tos second;
    second.m_id = 2;
    request(second);
    EXPECT_FALSE(reply<proto::m_qian_dao_get_reward_toc>().m_succ);  // five days are needed
    proto::m_qian_dao_get_reward_tos first;
    first.m_id = 1;
    // Taken just before the claim, so the check holds whatever silver the role began with or got
    // for signing in.
    const auto silverBefore = goods().silver;
    request(first);
    EXPECT_TRUE(reply<proto::m_qian_dao_get_reward_toc>().m_succ);
    EXPECT_EQ(goods().silver, silverBefore + 2000);
    EXPECT_EQ(goods().held(20010001), 2);
    request(first);
    EXPECT_FALSE(reply<proto::m_qian_dao_get_reward_toc>().m_succ);
    request(proto::m_qian_dao_info_tos{});
    // Only the first reward is listed: neither the refused claim of the second nor the repeated
    // claim of the first left a mark.
    EXPECT_EQ(reply<proto::m_qian_dao_info_toc>().m_reward_list, (std::vector<int>{1}));
}

TEST_F(WelfareHandlers, AMakeUpDayCostsGoldAndTakesTheEarliestMissedDay) {
    // The role has been given no gold yet, so the make-up day is refused.
    request(proto::m_qian_dao_bu_qian_tos{});
    EXPECT_FALSE(reply<proto::m_qian_dao_bu_qian_toc>().m_succ);
    world.updateRole(roleId, [](server::Role& role) {
        auto store = server::ItemStore::load(role);
        store.gold = 25;
        store.save(role);
    });
    request(proto::m_qian_dao_bu_qian_tos{});
    ASSERT_TRUE(reply<proto::m_qian_dao_bu_qian_toc>().m_succ);
    // Nothing has been signed this month, so the earliest missed day is the 1st. It costs 20 of
    // the 25 gold, and the 5 left cannot pay for the 2nd.
    EXPECT_EQ(reply<proto::m_qian_dao_bu_qian_toc>().m_day_list, (std::vector<int>{1}));
    EXPECT_EQ(goods().gold, 5);
    request(proto::m_qian_dao_bu_qian_tos{});
    EXPECT_FALSE(reply<proto::m_qian_dao_bu_qian_toc>().m_succ);  // 5 gold is not enough
}

TEST_F(WelfareHandlers, TheOnlineRewardCountsTheServersClockOnlyWhileTheLinkLives) {
    request(proto::m_system_reward_online_reward_panel_tos{});
    // The field holds the seconds counted so far, not a time to come: it goes from 0 here to 200
    // further down.
    EXPECT_EQ(reply<proto::m_system_reward_online_reward_panel_toc>().m_next_time, 0);
    proto::m_system_reward_online_reward_tos claim;
    claim.m_index = 1;
    now += 200;
    // 200 seconds are too few, and the claim at 300 below is paid, so the first reward falls due
    // somewhere after 200 and by 300.
    request(claim);
    EXPECT_FALSE(reply<proto::m_system_reward_online_reward_toc>().m_succ);
    // The end of the link puts the 200 seconds by; without it the 10,000 that follow would count
    // as time online.
    endLink();
    now += 10'000;  // offline time does not count
    // The count goes on from 200 after this request, so the 100 seconds that follow make 300.
    request(proto::m_system_reward_online_reward_panel_tos{});
    EXPECT_EQ(reply<proto::m_system_reward_online_reward_panel_toc>().m_next_time, 200);
    now += 100;
    request(claim);
    ASSERT_TRUE(reply<proto::m_system_reward_online_reward_toc>().m_succ);
    EXPECT_EQ(reply<proto::m_system_reward_online_reward_toc>().m_taken, (std::vector<int>{1}));
    EXPECT_EQ(goods().held(20010001), 5);
    request(claim);
    EXPECT_FALSE(reply<proto::m_system_reward_online_reward_toc>().m_succ);  // not in order any more
    request(proto::m_system_reward_online_reward_panel_tos{});
    // A paid claim sets the count back, so the next reward is waited for from zero.
    EXPECT_EQ(reply<proto::m_system_reward_online_reward_panel_toc>().m_next_time, 0);
}

TEST_F(WelfareHandlers, AGiftCodeIsUsableOncePerRoleAndOnlyAsItStands) {
    proto::m_newcomer_activate_code_tos code;
    code.m_code = "mossbrook";
    // The letters' case matters. The refused try does not use the code up either, as the right
    // spelling is still paid below.
    request(code);
    EXPECT_FALSE(reply<proto::m_newcomer_activate_code_toc>().m_succ);
    code.m_code = "MOSSBROOK";
    request(code);
    EXPECT_TRUE(reply<proto::m_newcomer_activate_code_toc>().m_succ);
    EXPECT_EQ(goods().held(40010001), 5);
    EXPECT_EQ(goods().goldBind, 30);
    request(code);
    EXPECT_FALSE(reply<proto::m_newcomer_activate_code_toc>().m_succ);
    // Still 5, so the refused second use gave nothing.
    EXPECT_EQ(goods().held(40010001), 5);
    // Another role may use it.
    session.roleId = world.createRole("bob", "Bob");
    // The session now speaks for Bob, while goods() still reads Ann's role; so only the reply is
    // checked here.
    request(code);
    EXPECT_TRUE(reply<proto::m_newcomer_activate_code_toc>().m_succ);
}

TEST_F(WelfareHandlers, KillsCountTowardTheDayAndReachedBoxesOpenOnce) {
    // The kills are reported by a direct call, as a fight would be needed otherwise. The call
    // wants a request, so one is put together with an empty body.
    nudol::ByteArray body;
    server::Request r{session, world, "", body};
    for (int kill = 0; kill < 12; ++kill) server::welfare::activityDone(r, roleId, server::welfare::kCountsKills);
    request(proto::m_huo_yue_task_panel_tos{});
    const auto panel = reply<proto::m_huo_yue_task_panel_toc>();
    // Both start at 0, so a row missing from the panel fails the checks below instead of passing
    // unseen.
    int boars = 0, points = 0;
    for (const auto& task : panel.m_task_list) {
        if (task.m_id == 102) boars = task.m_num;
        if (task.m_id == 100) points = task.m_num;
    }
    EXPECT_EQ(boars, 12);
    // The day's points come as a row of the same list, under the id 100. Each kill is worth 2, so
    // 12 kills make 24.
    EXPECT_EQ(points, 24);
    proto::m_huo_yue_task_reward_tos box;
    box.m_id = 2;
    request(box);
    // 24 points do not reach the second box. The refusal leaves the first one waiting, and once
    // that is opened nothing waits any more.
    EXPECT_FALSE(reply<proto::m_huo_yue_task_reward_toc>().m_succ);
    EXPECT_TRUE(server::welfare::dailyBoxWaiting(r, roleId));
    box.m_id = 1;
    request(box);
    EXPECT_EQ(reply<proto::m_huo_yue_task_reward_toc>().m_id, 1);
    EXPECT_FALSE(server::welfare::dailyBoxWaiting(r, roleId));
    request(box);
    EXPECT_FALSE(reply<proto::m_huo_yue_task_reward_toc>().m_succ);
    request(proto::m_huo_yue_task_panel_tos{});
    EXPECT_EQ(reply<proto::m_huo_yue_task_panel_toc>().m_reward_list, (std::vector<int>{1}));
}

TEST_F(WelfareHandlers, TheSilverExchangeChargesTheMallRowsPriceFromBoundGoldThenGoldWithinItsStock) {
    // Sets the whole purse before each case, silver to 0 included, so the amounts checked
    // afterwards come from that one exchange. The gold recharged so far is what decides the VIP
    // level.
    const auto setPurse = [this](std::int64_t goldBind, std::int64_t gold, std::int64_t recharged) {
        world.updateRole(roleId, [&](server::Role& role) {
            auto s = server::ItemStore::load(role);
            s.goldBind = goldBind;
            s.gold = gold;
            s.silver = 0;
            s.save(role);
            role.numbers["vip.total_gold"] = recharged;
        });
    };
    proto::m_system_reward_silver_exchange_tos exchange;
    // Below VIP 3 an exchange costs 10; bound gold pays first, then gold.
    setPurse(15, 10, 0);
    exchange.m_times = 2;
    request(exchange);
    ASSERT_TRUE(reply<proto::m_system_reward_silver_exchange_toc>().m_succ);
    // Two exchanges cost 20: all 15 bound gold and 5 of the 10 gold. Each brings 10,000 silver.
    EXPECT_EQ(goods().goldBind, 0);
    EXPECT_EQ(goods().gold, 5);
    EXPECT_EQ(goods().silver, 20000);
    // From VIP 3 on it costs 8, as the row shows.
    setPurse(16, 0, 1000);
    // Still two exchanges, now for 16, exactly what the purse holds. At the price of 10 they would
    // cost 20 and be refused.
    request(exchange);
    ASSERT_TRUE(reply<proto::m_system_reward_silver_exchange_toc>().m_succ);
    EXPECT_EQ(goods().goldBind, 0);
    // The row's stock is 20 at a time; too little gold takes nothing.
    setPurse(1000, 0, 0);
    exchange.m_times = 21;
    // The purse could pay for 21 exchanges many times over, so it is the stock that refuses them.
    request(exchange);
    EXPECT_FALSE(reply<proto::m_system_reward_silver_exchange_toc>().m_succ);
    setPurse(9, 0, 0);
    exchange.m_times = 0;
    request(exchange);
    EXPECT_FALSE(reply<proto::m_system_reward_silver_exchange_toc>().m_succ);
    // A refusal must leave both sides alone: the 9 bound gold is still there and no silver came.
    EXPECT_EQ(goods().goldBind, 9);
    EXPECT_EQ(goods().silver, 0);
}

TEST_F(WelfareHandlers, LevelGiftsWaitForTheLevelAndPayBoundGoldOnce) {
    request(proto::m_level_gift_info_tos{});
    ASSERT_FALSE(reply<proto::m_level_gift_info_toc>().m_gift_list.empty());
    proto::m_level_gift_get_tos gift;
    gift.m_level = 20;
    request(gift);
    // The role is at level 12, so the gift of level 20 has to wait while that of level 10 is due.
    EXPECT_FALSE(reply<proto::m_level_gift_get_toc>().m_succ);
    gift.m_level = 10;
    request(gift);
    EXPECT_EQ(reply<proto::m_level_gift_get_toc>().m_level, 10);
    EXPECT_EQ(goods().goldBind, 20);
    request(gift);
    EXPECT_FALSE(reply<proto::m_level_gift_get_toc>().m_succ);
    // Level 11 is already reached, so this refusal can come only from there being no such gift.
    gift.m_level = 11;  // no gift for that level
    request(gift);
    EXPECT_FALSE(reply<proto::m_level_gift_get_toc>().m_succ);
}

TEST_F(WelfareHandlers, TheNextDayRewardWaitsForTheDayAfterCreationAndTheShareRewardForTheShare) {
    // Replaces the creation on the 1st, with which the reward would be due at once. A minute
    // before noon is still the same day.
    world.updateRole(roleId, [this](server::Role& role) { role.numbers["created"] = now - 60; });
    request(proto::m_vip_get_reward_tos{});
    EXPECT_FALSE(reply<proto::m_vip_get_reward_toc>().m_succ);
    // One day on is noon of the 15th, the day after creation. The reward is then paid once, and
    // the repeated request is refused.
    now += 86'400;
    request(proto::m_vip_get_reward_tos{});
    EXPECT_TRUE(reply<proto::m_vip_get_reward_toc>().m_succ);
    request(proto::m_vip_get_reward_tos{});
    EXPECT_FALSE(reply<proto::m_vip_get_reward_toc>().m_succ);

    request(proto::m_zaxiang_weixin_reward_tos{});
    EXPECT_FALSE(reply<proto::m_zaxiang_weixin_reward_toc>().m_succ);
    request(proto::m_zaxiang_weixin_fenxiang_tos{});
    // Sharing and taking the reward are kept apart: after the share the first is true and the
    // second still false, and only then does the claim succeed.
    request(proto::m_zaxiang_weixin_info_tos{});
    EXPECT_TRUE(reply<proto::m_zaxiang_weixin_info_toc>().m_is_fenxiang);
    EXPECT_FALSE(reply<proto::m_zaxiang_weixin_info_toc>().m_is_get_reward);
    request(proto::m_zaxiang_weixin_reward_tos{});
    EXPECT_TRUE(reply<proto::m_zaxiang_weixin_reward_toc>().m_succ);
    // This is all the bound gold of the role, so it covers whatever both rewards of this test paid
    // of it.
    EXPECT_EQ(goods().goldBind, 50);
}

TEST_F(WelfareHandlers, TheHeroesRankingOrdersTheKeptRolesByLevel) {
    // The roles are created in the order Ann, Bo, Cai with levels 12, 30 and 5. The ranking must
    // put Bo first and Ann second, so the order of creation cannot pass for it.
    for (auto [name, level] : {std::pair{"Bo", 30}, std::pair{"Cai", 5}}) {
        const int id = world.createRole("other", name);
        // The level is copied into a capture of its own, as a structured binding cannot be
        // captured by name before C++20.
        world.updateRole(id, [level = level](server::Role& role) { role.numbers["level"] = level; });
    }
    proto::m_ranking_get_rank_tos ask;
    ask.m_rank_id = 1000;
    request(ask);
    const auto ranking = reply<proto::m_ranking_get_rank_toc>();
    EXPECT_EQ(ranking.m_rank_id, 1000);
    ASSERT_EQ(ranking.m_rows.size(), 3u);
    EXPECT_EQ(ranking.m_rows[0].m_columns[0], "Bo");
    EXPECT_EQ(ranking.m_rows[1].m_id, roleId);
    // Places count from 1, so the row at index 1 has place 2. The columns are text, the name first
    // and the level at index 2.
    EXPECT_EQ(ranking.m_rows[1].m_place, 2);
    EXPECT_EQ(ranking.m_rows[1].m_columns[2], "12");
    ask.m_rank_id = 1002;  // no arena is kept
    request(ask);
    // A ranking that has nothing to show is still answered, with no rows.
    EXPECT_TRUE(reply<proto::m_ranking_get_rank_toc>().m_rows.empty());
}

}  // namespace
