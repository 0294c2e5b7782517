// The escort, the world boss and the arena through the local server's requests: carts that follow their role to
// the end NPC and the reward worked out in floating point, the boss's phases on the server's clock with every
// fighter's damage ranked and the buffs paid in gold, and the arena's ladder with its bought challenges, the duel in
// the ring, the places that change hands and the score rewards that are refused with a reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ctime>

#include "data/escort_vip_tables.h"
#include "protocol/messages/dungeon_arena/m_biaoche_accept_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_accept_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_get_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_get_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_give_up_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_give_up_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_panel_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_refresh_color_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_refresh_color_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_buy_times_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_buy_times_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_clear_fight_time_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_cur_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_cur_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_fight_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_fight_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_get_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_get_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_quit_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_result_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_buff_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_buff_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_info_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_query_fight_mark_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_query_fight_mark_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_quit_tos.h"
#include "protocol/messages/dungeon_arena/m_ybc_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_quit_toc.h"
#include "protocol/messages/dungeon_arena/p_jingji_self.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
#include "protocol/messages/map_fight/m_map_change_map_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_monster_enter_toc.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_tos.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_dead_toc.h"
#include "protocol/messages/role/m_role2_relive_toc.h"
#include "server/core/game_server.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/escort_rules.h"
#include "server/handlers/play_road.h"
#include "server/role_on_map.h"
#include "server/store/database.h"

namespace {

using server::world_sim::Tile;

/// 14 March 2026 at the hour and minute, in the device's zone.
std::int64_t at(int hour, int minute = 0) {
    // mktime reads these fields as local time. Years count from 1900 and months from 0, so 126 and
    // 2 give March 2026.
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative flag leaves it to mktime to work out whether summer time applies on that day, so
    // the hour stays the wall-clock hour in any zone.
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

class Activities : public server_testing::RoleOnMap {
protected:
    // The role stands beside the escort's start at tile 27,36. The clock is set before the map is
    // entered, so that the first request already runs at 12:20, inside the double-pay hours that
    // the escort test relies on.
    Activities() : RoleOnMap({{"map", 10201}, {"tx", 27}, {"ty", 36}, {"level", 27}}) {
        clock = at(12, 20);
        enter();
    }
    void enter() {
        proto::m_map_enter_tos entry;
        entry.m_map_id = 10201;
        request(entry);
    }
    // Overwrites both silver balances rather than adding to them, so a test can state the exact
    // amount left after a price is paid. Gold and items stay as they were.
    int silverOnly(std::int64_t silver, std::int64_t bound) {
        changeStore([&](server::ItemStore& s) {
            s.silver = silver;
            s.silverBind = bound;
        });
        return 0;
    }
    /// Another role with its own session, standing on the same map.
    int otherRole(const char* name, int level) {
        // The name serves as both arguments of createRole. No session is opened here: a test that
        // needs requests from this role makes its own CaptureSession and sets its roleId.
        const int id = world.createRole(name, name);
        world.updateRole(id, [&](server::Role& role) { role.numbers["level"] = level; });
        return id;
    }
};

TEST_F(Activities, EscortRewardIsWorkedOutInFloatingPoint) {
    // The colour picks the entry, counted from 1, and the doubled flag picks exreward instead of
    // reward. Distinct amounts in each place make a wrong index or a wrong list show up as a wrong
    // sum.
    data::XYaBiaoData row;
    row.reward = {50000, 2, 3, 4, 1000};
    row.exreward = {100000, 4, 6, 8, 2000};
    struct Case {
        int colour;
        bool doubled;
        int reduction;
        // The reduction counts in tenths. Colour 1 with reduction 6 keeps four tenths of 50000,
        // which is 20000, or of the doubled 100000, which is 40000. Colour 5 with reduction 3
        // keeps 700 of 1000, and reduction 10 leaves nothing. Colours 0 and 6 lie outside the five
        // entries and must pay 0 rather than read past the list.
        int paid;
    } cases[] = {{1, false, 6, 20000}, {1, false, 0, 50000}, {1, true, 6, 40000}, {5, false, 3, 700},
                 {5, false, 10, 0},    {0, false, 0, 0},     {6, false, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(server::escort_rules::reward(row, c.colour, c.doubled, c.reduction), c.paid)
            << c.colour << " " << c.reduction;
    }
}

TEST_F(Activities, ACartFollowsItsRoleToTheEndAndPaysItsSilver) {
    request(proto::m_biaoche_panel_tos{});
    EXPECT_FALSE(session.last<proto::m_biaoche_panel_toc>().m_is_yabiao);
    // A re-roll of a silver price is paid from unbound silver only.
    silverOnly(500, 5000);
    // The 5000 bound silver would cover the price, so this refusal shows that bound silver is not
    // drawn on when the 500 unbound falls short.
    request(proto::m_biaoche_refresh_color_tos{});
    EXPECT_FALSE(session.last<proto::m_biaoche_refresh_color_toc>().m_succ);
    silverOnly(1500, 0);
    request(proto::m_biaoche_refresh_color_tos{});
    // The re-roll may give any of the five colours, so the test keeps the one it got and checks
    // the cart and the final pay against it. The price is 1000: 1500 goes down to 500.
    const int colour = session.last<proto::m_biaoche_refresh_color_toc>().m_color;
    EXPECT_GE(colour, 1);
    EXPECT_LE(colour, 5);
    EXPECT_EQ(store().silver, 500);

    request(proto::m_biaoche_accept_tos{});
    ASSERT_TRUE(session.last<proto::m_biaoche_accept_toc>().m_succ);
    EXPECT_EQ(session.last<proto::m_ybc_enter_toc>().m_ybc.m_color, colour);
    // The client's escort flag comes with the panel.
    EXPECT_TRUE(session.last<proto::m_biaoche_panel_toc>().m_is_yabiao);
    EXPECT_EQ(session.last<proto::m_biaoche_panel_toc>().m_today_num, 1);
    // A second escort is refused while the first cart is still on the road.
    request(proto::m_biaoche_accept_tos{});
    EXPECT_FALSE(session.last<proto::m_biaoche_accept_toc>().m_succ);

    // The walk goes tile by tile so that the cart can keep up with its role. Reaching 23,21
    // finishes the escort by itself; no request hands the cart in.
    const Tile route[] = {{27, 32}, {27, 28}, {24, 26}, {23, 23}, {23, 21}};
    for (const auto& tile : route) stepTo(tile);
    EXPECT_TRUE(session.sent(proto::m_ybc_quit_toc::kName));
    // After arrival the escort is over but its reward still waits, so m_is_yabiao is false while
    // m_is_finish is true. The day's count stays at 1, because it went up when the escort was
    // accepted.
    const auto finished = session.last<proto::m_biaoche_panel_toc>();
    EXPECT_FALSE(finished.m_is_yabiao);
    EXPECT_TRUE(finished.m_is_finish);
    EXPECT_EQ(finished.m_today_num, 1);

    // Collected after the double-pay hours: the cart arrived within them, at 12:20, and that counts.
    clock = at(14, 0);
    request(proto::m_biaoche_get_reward_tos{});
    ASSERT_TRUE(session.last<proto::m_biaoche_get_reward_toc>().m_succ);
    // Indexed by colour - 1, with the amounts for an arrival in the double-pay hours. A cart of
    // colour 3 pays 9000, which on top of the 500 left from the re-roll makes 9500.
    const int paid[] = {4000, 6000, 9000, 13000, 18000};
    EXPECT_EQ(store().silver, 500 + paid[colour - 1]);
    // The reward is paid once: asking again must fail, or the silver could be collected without
    // end.
    request(proto::m_biaoche_get_reward_tos{});
    EXPECT_FALSE(session.last<proto::m_biaoche_get_reward_toc>().m_succ);
    // The day's activities count the one escort brought home (activity 104, "Escort Run").
    request(proto::m_huo_yue_task_panel_tos{});
    const auto daily = session.last<proto::m_huo_yue_task_panel_toc>().m_task_list;
    const auto escorts = std::find_if(daily.begin(), daily.end(), [](const auto& t) { return t.m_id == 104; });
    // An assertion that stops the test here keeps the next line from reading through the end
    // iterator when the activity is missing.
    ASSERT_NE(escorts, daily.end());
    EXPECT_EQ(escorts->m_num, 1);
}

TEST_F(Activities, AnEscortIsTakenOnlyBesideTheStartAndOnlyAsOftenAsTheDayAllows) {
    // This is the tile where the route of the escort ends, too far from the start for a new one to
    // be accepted.
    stepTo({23, 21});
    request(proto::m_biaoche_accept_tos{});
    EXPECT_FALSE(session.last<proto::m_biaoche_accept_toc>().m_succ);
    stepTo({27, 36});
    // Giving up does not hand the attempt back. Three accepted and abandoned escorts use up the
    // day, so the fourth request below is refused even though no cart is running and the role
    // stands at the start.
    for (int i = 0; i < 3; ++i) {
        request(proto::m_biaoche_accept_tos{});
        ASSERT_TRUE(session.last<proto::m_biaoche_accept_toc>().m_succ);
        request(proto::m_biaoche_give_up_tos{});
        // The colour drops back to 1 when the cart is abandoned, so a colour gained by a re-roll
        // does not carry over to the next escort.
        EXPECT_EQ(session.last<proto::m_biaoche_give_up_toc>().m_color, 1);
        EXPECT_FALSE(session.last<proto::m_biaoche_panel_toc>().m_is_yabiao);
    }
    request(proto::m_biaoche_accept_tos{});
    EXPECT_FALSE(session.last<proto::m_biaoche_accept_toc>().m_succ);
    // A full day on the server's clock starts a new count; nothing else is done to reset it.
    clock += 24 * 3600;
    request(proto::m_biaoche_panel_tos{});
    EXPECT_EQ(session.last<proto::m_biaoche_panel_toc>().m_today_num, 0);
}

TEST_F(Activities, TheBossWaitsOpensAndEndsOnTheServerClock) {
    struct Case {
        std::int64_t now;
        int phase;
        std::int64_t ends;
    } cases[] = {{at(12), 1, at(20)}, {at(20, 5), 2, at(20, 30)}, {at(21), 1, at(20) + 24 * 3600}};
    for (const auto& c : cases) {
        clock = c.now;
        request(proto::m_world_boss_fb_panel_tos{});
        const auto panel = session.last<proto::m_world_boss_fb_panel_toc>();
        EXPECT_EQ(panel.m_state, c.phase);
        EXPECT_EQ(panel.m_time, c.ends);
        EXPECT_EQ(panel.m_boss_id, 1);
    }
    // One minute before the opening the entrance is still shut, so the limit is checked on entry
    // and not merely shown in the panel.
    clock = at(19, 59);
    request(proto::m_world_boss_fb_enter_tos{});
    EXPECT_FALSE(session.last<proto::m_world_boss_fb_enter_toc>().m_succ);
}

TEST_F(Activities, EveryBlowOnTheBossCountsAndItsFallEndsTheRound) {
    clock = at(20, 1);
    // Ten fighters of the evening already hit it.
    {
        auto& db = world.database();
        // The rows are written and committed before Ann enters, so that the server meets a round
        // already under way instead of starting one with a fresh boss.
        server::store::Transaction tx(db);
        // The round is keyed by the day number of the server's clock, the same value the marks
        // below carry. With 200 hp left a few blows are enough to bring the boss down.
        tx.prepare("INSERT INTO world_boss_rounds(round, hp, settled, won, killer, lucky) VALUES(?, ?, 0, 0, 0, 0)")
            .bind(1, server::commerce_money::dayOf(clock))
            .bind(2, 200)
            .run();
        // The seeded damage runs from 6000 for the first fighter down to 6000 - 100 * 9 = 5100 for
        // the last. Since the boss has just 200 hp left, Ann cannot overtake any of them and must
        // come eleventh.
        for (int i = 0; i < 10; ++i) {
            tx.prepare("INSERT INTO world_boss_marks(round, role_id, name, realm, damage) VALUES(?, ?, ?, 1, ?)")
                .bind(1, server::commerce_money::dayOf(clock))
                .bind(2, 900 + i)
                .bind(3, "Fighter " + std::to_string(i))
                .bind(4, 6000 - 100 * i)
                .run();
        }
        tx.commit();
    }
    request(proto::m_world_boss_fb_enter_tos{});
    ASSERT_TRUE(session.last<proto::m_world_boss_fb_enter_toc>().m_succ);
    // The reply to the entry request sends the client to map 10301; the role is placed there when
    // the client answers with m_map_enter_tos, which is why a second request follows.
    EXPECT_EQ(session.last<proto::m_map_change_map_toc>().m_map_id, 10301);
    proto::m_map_enter_tos shore;
    shore.m_map_id = 10301;
    request(shore);
    const auto entered = session.last<proto::m_map_enter_toc>();
    ASSERT_EQ(entered.m_monsters.size(), 1u);
    // Blows are aimed at the id of the unit on the map, which is taken from the entry message. It
    // is a different number from the boss id 1 that the panel and the stop message carry.
    const int bossId = entered.m_monsters[0].m_monster_id;
    request(proto::m_huo_yue_task_panel_tos{});
    const auto daily = session.last<proto::m_huo_yue_task_panel_toc>().m_task_list;
    EXPECT_TRUE(std::any_of(daily.begin(), daily.end(), [](const auto& t) { return t.m_id == 105 && t.m_num == 1; }))
        << "the day's World Boss activity counts the entry";
    // The serpent is drawn with the sheet of its row in the monster table.
    EXPECT_EQ(entered.m_monsters[0].m_skin.m_category, 3003);

    // A buff costs 10 gold, bound gold counted.
    changeStore([](server::ItemStore& s) {
        s.gold = 4;
        s.goldBind = 6;
    });
    proto::m_world_boss_fb_buff_tos buy;
    buy.m_buff_type = 1;
    request(buy);
    const auto buff = session.last<proto::m_world_boss_fb_buff_toc>();
    ASSERT_TRUE(buff.m_succ);
    EXPECT_EQ(buff.m_buff_percent, 10);
    EXPECT_EQ(buff.m_left_num, 4);
    EXPECT_EQ(store().gold + store().goldBind, 0);
    // Four purchases are still open, but both balances are now 0, so this refusal comes from the
    // missing gold and not from the limit.
    request(buy);
    EXPECT_FALSE(session.last<proto::m_world_boss_fb_buff_toc>().m_succ);

    // The boss has to be within reach before a blow can land, so the role steps up to it first.
    stepTo({12, 11});
    proto::m_fight_attack_tos blow;
    blow.m_dest_id = bossId;
    blow.m_dest_type = server::world_sim::kActorMonster;
    request(blow);
    const auto mark = session.last<proto::m_world_boss_fb_fight_info_toc>().m_mark;
    // The ten seeded fighters all hold more damage, so the first blow ranks right behind them.
    EXPECT_EQ(mark.m_rank, 11);
    // For level 27 the bound is 10 + 4 * 27 = 118. A mark above it shows that the 10 percent
    // bought earlier went into the damage.
    EXPECT_GT(mark.m_mark_value, 10 + 4 * 27);  // the bought tenth on top of the blow
    // The stop message comes with the reply to the blow that fells the boss, and sent() looks at
    // the last request's messages, so the check has to follow each blow. Three seconds pass
    // between blows, which keeps the fight well inside the half hour.
    while (!session.sent(proto::m_world_boss_fb_fight_stop_toc::kName)) {
        clock += 3;
        request(blow);
    }
    const auto stop = session.last<proto::m_world_boss_fb_fight_stop_toc>();
    EXPECT_TRUE(stop.m_succ);
    EXPECT_EQ(stop.m_boss_id, 1);
    // m_field4 carries the name of the fighter who struck the last blow.
    EXPECT_EQ(stop.m_field4, "Ann");
    // The eleventh place pays 100 dovrak, the last blow more on top; the client is told the new amount.
    EXPECT_GT(store().dovrak, 100);
    bool told = false;
    // The reply may hold several attribute changes with several lines each, so all of them are
    // searched. Type 43 is the line for dovrak, and its value must be the new total in the store,
    // not the amount added.
    for (const auto& change : session.all<proto::m_role2_attr_change_toc>()) {
        for (const auto& line : change.m_changes) told = told || (line.m_type == 43 && line.m_value == store().dovrak);
    }
    EXPECT_TRUE(told);

    request(proto::m_world_boss_fb_query_fight_mark_tos{});
    const auto ranking = session.last<proto::m_world_boss_fb_query_fight_mark_toc>();
    // Ten seeded marks and Ann's own. The ranking stays readable after the fall, and again at
    // 20:40 when the time has closed.
    EXPECT_EQ(ranking.m_marks.size(), 11u);
    EXPECT_EQ(ranking.m_kill_mark.m_role_name, "Ann");
    request(proto::m_world_boss_fb_panel_tos{});
    EXPECT_EQ(session.last<proto::m_world_boss_fb_panel_toc>().m_state, 3);  // over until its time closes
    clock = at(20, 40);
    request(proto::m_world_boss_fb_query_fight_mark_tos{});
    EXPECT_EQ(session.last<proto::m_world_boss_fb_query_fight_mark_toc>().m_marks.size(), 11u);

    // Leaving works after the round is over too, and leads back to the map she came from.
    request(proto::m_world_boss_fb_quit_tos{});
    EXPECT_TRUE(session.last<proto::m_world_boss_fb_quit_toc>().m_succ);
    EXPECT_EQ(session.last<proto::m_map_change_map_toc>().m_map_id, 10201);
}

TEST_F(Activities, ABossThatOutlivesItsTimeEndsTheRoundLost) {
    clock = at(20, 1);
    request(proto::m_world_boss_fb_enter_tos{});
    proto::m_map_enter_tos shore;
    shore.m_map_id = 10301;
    request(shore);
    const auto entered = session.last<proto::m_map_enter_toc>();
    ASSERT_EQ(entered.m_monsters.size(), 1u);
    stepTo({12, 11});
    proto::m_fight_attack_tos blow;
    blow.m_dest_id = entered.m_monsters[0].m_monster_id;
    blow.m_dest_type = server::world_sim::kActorMonster;
    // One blow gives her a mark in the round, so there is something to rank when it closes.
    request(blow);
    ASSERT_TRUE(session.sent(proto::m_world_boss_fb_fight_info_toc::kName));
    // One minute past the closing time with the boss still standing. No clock tick is run here:
    // the panel request alone is enough to make the server settle the round and send the stop
    // message.
    clock = at(20, 31);
    request(proto::m_world_boss_fb_panel_tos{});
    const auto stop = session.last<proto::m_world_boss_fb_fight_stop_toc>();
    EXPECT_FALSE(stop.m_succ);
    // She was the only fighter of the evening, so a single blow puts her first even though the
    // round is lost.
    EXPECT_EQ(stop.m_mark.m_rank, 1);
    EXPECT_EQ(stop.m_mark.m_mark_total, 60000);
}

TEST_F(Activities, ChallengesAreBoughtWithinTheVipAllowance) {
    request(proto::m_jingji_info_tos{});
    EXPECT_EQ(session.last<proto::m_jingji_info_toc>().m_self.m_left_times, 5);
    proto::m_jingji_buy_times_tos two;
    two.m_times = 2;
    // The silver would pay for both challenges, so the first refusal comes from the VIP level
    // alone.
    silverOnly(1000, 0);
    request(two);
    EXPECT_FALSE(session.last<proto::m_jingji_buy_times_toc>().m_succ);  // VIP 0 buys none
    world.updateRole(roleId, [](server::Role& role) { role.numbers["vip.total_gold"] = 100; });
    request(two);
    ASSERT_TRUE(session.last<proto::m_jingji_buy_times_toc>().m_succ);
    EXPECT_EQ(session.last<proto::m_jingji_buy_times_toc>().m_times, 2);
    // Each challenge costs 200 silver: two take 400 of the 1000.
    EXPECT_EQ(store().silver, 600);
    proto::m_jingji_buy_times_tos one;
    one.m_times = 1;
    // 600 silver would cover one more, but the allowance at this VIP level is two and both are
    // used.
    request(one);
    EXPECT_FALSE(session.last<proto::m_jingji_buy_times_toc>().m_succ);
    request(proto::m_jingji_info_tos{});
    // The bought challenges add to the daily ones: 5 + 2 = 7.
    EXPECT_EQ(session.last<proto::m_jingji_info_toc>().m_self.m_left_times, 7);
    EXPECT_EQ(session.last<proto::m_jingji_info_toc>().m_self.m_buy_times, 2);
}

/// The arena's ladder with Bo on top (he opened it first) and Ann second.
class Arena : public Activities {
protected:
    void ladder(int boLevel) {
        bo = otherRole("Bo", boLevel);
        // His looks are set before he opens the arena, so that the unit standing in for him can be
        // checked against them.
        world.updateRole(bo, [](server::Role& role) {
            role.numbers["category"] = 3;
            role.numbers["head"] = 77;
        });
        server_testing::CaptureSession other(9);
        other.roleId = bo;
        // The order of the two info requests makes the ladder: a role joins at the bottom when it
        // first opens the arena, so Bo has to ask before Ann. His request goes through his own
        // session and leaves Ann's captured messages alone.
        server_testing::callHandler(handlers, world, other, proto::m_jingji_info_tos{});
        request(proto::m_jingji_info_tos{});
    }
    /// Challenges Bo and enters the ring: the opponent's unit as it appeared.
    proto::p_map_monster challenge() {
        proto::m_jingji_fight_tos fight;
        fight.m_role_id = bo;
        request(fight);
        EXPECT_TRUE(session.last<proto::m_jingji_fight_toc>().m_succ);
        EXPECT_EQ(session.last<proto::m_map_change_map_toc>().m_map_id, 10302);
        proto::m_map_enter_tos ring;
        ring.m_map_id = 10302;
        request(ring);
        const auto seen = session.all<proto::m_monster_enter_toc>();
        EXPECT_EQ(seen.size(), 1u);
        // A failed EXPECT does not stop the test, so an empty answer is turned into a default unit
        // here instead of being indexed.
        return seen.empty() || seen[0].m_monsters.empty() ? proto::p_map_monster{} : seen[0].m_monsters[0];
    }
    /// The world's clock passes a second between requests.
    void tick() {
        ++clock;
        nudol::ByteArray none;
        server::Request r{session, world, server::kTickName, none};
        // Cleared so that sent() and all() report this one second and not messages left from the
        // step before.
        session.bodies.clear();
        server::store::Transaction tx(world.database());
        (*handlers.find(server::kTickName))(r);
        tx.commit();
    }
    // Asks the server anew each time, as a duel changes rank, counts and challenges without this
    // copy noticing. The request replaces the captured messages, so look at those first.
    proto::p_jingji_self standing() {
        request(proto::m_jingji_info_tos{});
        return session.last<proto::m_jingji_info_toc>().m_self;
    }
    int bo = 0;
};

TEST_F(Arena, TheOpponentStandsInTheRingAsBoAndAWinOverHimTakesHisPlace) {
    // Level 5 against Ann's 27 makes sure that she wins.
    ladder(5);
    const auto unit = challenge();
    EXPECT_EQ(unit.m_type_id, 10102212);
    EXPECT_EQ(unit.m_name, "Bo");
    EXPECT_EQ(unit.m_level, 5);
    EXPECT_EQ(unit.m_skin.m_category, 3);
    EXPECT_EQ(unit.m_skin.m_head, 77);
    // The opponent's health follows the same level formula as a role's, here for Bo's level and
    // not for Ann's.
    EXPECT_EQ(unit.m_max_hp, server::world_sim::maxHpOfLevel(5));

    // Ann steps up and fights him with her own attacks until he falls; he leaves nothing on the sand.
    stepTo({8, 8});
    proto::m_fight_attack_tos blow;
    blow.m_dest_id = unit.m_monster_id;
    blow.m_dest_type = server::world_sim::kActorMonster;
    bool decided = false;
    // The limit of twenty blows ends the loop if the duel is never decided; the assertion after it
    // then reports the failure.
    for (int i = 0; i < 20 && !decided; ++i) {
        ++clock;
        request(blow);
        // Checked after each blow, because the next request discards the messages and a drop at
        // the moment he falls would go unseen.
        EXPECT_FALSE(session.sent("m_map_dropthing_enter_toc"));
        decided = session.sent("m_jingji_result_toc");
    }
    ASSERT_TRUE(decided);
    EXPECT_TRUE(session.sent("m_monster_dead_toc"));
    EXPECT_TRUE(session.last<proto::m_jingji_result_toc>().m_is_win);

    // Leaving takes her back to where she stood.
    request(proto::m_jingji_quit_tos{});
    EXPECT_TRUE(session.last<proto::m_jingji_quit_toc>().m_succ);
    // The result was sent when he fell; leaving afterwards must not announce it a second time.
    EXPECT_FALSE(session.sent("m_jingji_result_toc"));
    EXPECT_EQ(session.last<proto::m_map_change_map_toc>().m_map_id, 10201);
    // The request leaves the map id at its default. She still has to come back to 27,36, the tile
    // she stood on before the challenge and not one from the ring.
    request(proto::m_map_enter_tos{});
    EXPECT_EQ(session.last<proto::m_map_enter_toc>().m_role.m_pos.m_tx, 27);
    EXPECT_EQ(session.last<proto::m_map_enter_toc>().m_role.m_pos.m_ty, 36);

    const auto after = standing();
    // Ann started second and takes first place from Bo. One of her five challenges is spent, and a
    // win adds 20 to m_reward_count, against 5 for a defeat.
    EXPECT_EQ(after.m_rank, 1);
    EXPECT_EQ(after.m_win_num, 1);
    EXPECT_EQ(after.m_left_times, 4);
    EXPECT_EQ(after.m_reward_count, 20);
}

TEST_F(Arena, AStrongerOpponentWalksUpStrikesAndTheFallenChallengerLosesAndReturnsAlive) {
    ladder(300);
    // Read before the duel, since her health must return to this value after the defeat.
    const int hpBefore = server::world_sim::mapWorld(world).players.at(roleId).hp;
    challenge();
    // These flags gather over the ticks: each tick clears the captured messages, so a walk seen in
    // one second is gone in the next. Ann sends no attack here, and the opponent moves on the
    // clock alone.
    bool walked = false, struck = false, decided = false;
    for (int i = 0; i < 30 && !decided; ++i) {
        tick();
        walked = walked || session.sent("m_monster_walk_toc");
        for (const auto& attack : session.all<proto::m_fight_attack_toc>()) struck = struck || attack.m_src_type == 2;
        decided = session.sent("m_jingji_result_toc");
    }
    ASSERT_TRUE(decided);
    EXPECT_TRUE(walked);
    EXPECT_TRUE(struck);
    EXPECT_FALSE(session.last<proto::m_jingji_result_toc>().m_is_win);
    // She fell in the ring: no revive panel, the result shows instead.
    EXPECT_EQ(session.last<proto::m_role2_dead_toc>().m_dead_type, 2);
    // One more second after the decision: the duel is over and the opponent must not keep striking
    // the fallen role.
    tick();
    EXPECT_FALSE(session.sent("m_fight_attack_toc"));

    request(proto::m_jingji_quit_tos{});
    // She is revived as part of leaving, so she is back on the field with status 0 and the health
    // she had before.
    EXPECT_TRUE(session.sent("m_role2_relive_toc"));
    EXPECT_EQ(session.last<proto::m_map_change_map_toc>().m_map_id, 10201);
    request(proto::m_map_enter_tos{});
    const auto back = session.last<proto::m_map_enter_toc>().m_role;
    EXPECT_EQ(back.m_status, 0);
    EXPECT_EQ(back.m_hp, hpBefore);
    const auto after = standing();
    // A lost challenge costs no place: she was second and stays second.
    EXPECT_EQ(after.m_rank, 2);
    EXPECT_EQ(after.m_lose_num, 1);
    EXPECT_EQ(after.m_reward_count, 5);
}

TEST_F(Arena, TwoDuelsAtOnceInTheRingShowEachChallengerItsOwnOpponentOnly) {
    ladder(5);
    // Cy, placed third, challenges Bo as well and stands in the ring before Ann.
    const int cy = otherRole("Cy", 20);
    server_testing::CaptureSession other(11);
    other.roleId = cy;
    // Sends as Cy through his own session, so that what each of the two clients is shown can be
    // told apart.
    const auto asCy = [&](const nudol::Message& m) { server_testing::callHandler(handlers, world, other, m); };
    proto::m_map_enter_tos field;
    field.m_map_id = 10201;
    asCy(field);
    // Opening the arena puts Cy on the ladder; coming after Bo and Ann, he gets third place and
    // may challenge Bo.
    asCy(proto::m_jingji_info_tos{});
    proto::m_jingji_fight_tos fight;
    fight.m_role_id = bo;
    asCy(fight);
    ASSERT_TRUE(other.last<proto::m_jingji_fight_toc>().m_succ);
    proto::m_map_enter_tos ring;
    ring.m_map_id = 10302;
    asCy(ring);
    // Each duel gets its own unit of Bo. Cy's id is kept as the one Ann must neither see nor hit.
    const int cysUnit = other.last<proto::m_monster_enter_toc>().m_monsters.at(0).m_monster_id;

    const auto unit = challenge();
    EXPECT_NE(unit.m_monster_id, cysUnit);
    // The other unit could also leak through the list of monsters in the map entry, not just
    // through the separate appearance message, so both are checked.
    for (const auto& m : session.last<proto::m_map_enter_toc>().m_monsters) EXPECT_NE(m.m_monster_id, cysUnit);
    // Ann cannot strike Cy's opponent, though it stands as near as her own.
    stepTo({8, 8});
    proto::m_fight_attack_tos blow;
    blow.m_dest_id = cysUnit;
    blow.m_dest_type = server::world_sim::kActorMonster;
    request(blow);
    EXPECT_FALSE(session.last<proto::m_fight_attack_toc>().m_succ);
    blow.m_dest_id = unit.m_monster_id;
    // The same blow from the same tile and in the same second now lands. That shows the refusal
    // before it came from the target and not from distance or a pause between blows.
    request(blow);
    EXPECT_TRUE(session.last<proto::m_fight_attack_toc>().m_succ);
}

TEST_F(Arena, AChallengeIsRefusedWithoutChallengesInTheCoolDownOrAgainstAFighterNotOffered) {
    ladder(5);
    proto::m_jingji_fight_tos fight;
    fight.m_role_id = roleId;  // not an offered opponent
    request(fight);
    EXPECT_EQ(session.last<proto::m_jingji_fight_toc>().m_reason, "That fighter is not among your opponents.");
    request(proto::m_jingji_quit_tos{});
    EXPECT_FALSE(session.last<proto::m_jingji_quit_toc>().m_succ);  // not in the ring

    // A duel that is really under way gives two grounds for refusal at once: the cool-down it
    // started and the duel itself. The cool-down is named first; clearing it brings out the second
    // reason.
    challenge();
    fight.m_role_id = bo;
    request(fight);
    EXPECT_EQ(session.last<proto::m_jingji_fight_toc>().m_reason, "Catch your breath before the next fight.");
    request(proto::m_jingji_clear_fight_time_tos{});
    request(fight);
    EXPECT_EQ(session.last<proto::m_jingji_fight_toc>().m_reason, "Finish your duel first.");
    // Leaving before the duel is decided loses it.
    request(proto::m_jingji_quit_tos{});
    EXPECT_FALSE(session.last<proto::m_jingji_result_toc>().m_is_win);
    request(proto::m_map_enter_tos{});
    {
        // Sets the challenges to 0 directly. The cool-down was cleared and the duel ended above,
        // so the missing challenge is the one ground left for the refusal.
        server::store::Transaction tx(world.database());
        tx.prepare("UPDATE arena_roles SET remaining = 0 WHERE role_id = ?").bind(1, roleId).run();
        tx.commit();
    }
    request(fight);
    EXPECT_EQ(session.last<proto::m_jingji_fight_toc>().m_reason, "You have no challenge left today.");
    EXPECT_FALSE(session.sent("m_map_change_map_toc"));
    // One defeat from the duel she left; the refused challenges add none.
    EXPECT_EQ(standing().m_lose_num, 1);
}

TEST_F(Activities, TheArenaAndTheRolesOwnRecordShowOnePower) {
    // The arena page shows the role's power from its own record and colours each opponent by comparing theirs.
    const int bo = otherRole("Bo", 5);
    {
        server_testing::CaptureSession other(9);
        other.roleId = bo;
        server_testing::callHandler(handlers, world, other, proto::m_jingji_info_tos{});
    }
    request(proto::m_jingji_info_tos{});
    const auto info = session.last<proto::m_jingji_info_toc>();
    ASSERT_EQ(info.m_enemies.size(), 1u);
    EXPECT_EQ(info.m_enemies[0].m_score, 500);
    EXPECT_EQ(info.m_self.m_score, 2700);
    // The same figure read another way, from the role's record and the map's state instead of the
    // arena's reply. Both must agree, or the page would compare opponents with a different number
    // from the one she sees on herself.
    const auto own = server::ownRoleRecord(*world.role(roleId), server::world_sim::mapWorld(world));
    EXPECT_EQ(own.m_base.m_score, 2700);
}

TEST_F(Activities, ScoreRewardsAndTheTitlesDailyGoldAreGivenOnce) {
    // Opening the arena creates her row in arena_roles; without it the UPDATE below would match
    // nothing and leave the score unchanged.
    request(proto::m_jingji_info_tos{});
    proto::m_jingji_cur_reward_tos first;
    first.m_reward_id = 1;
    request(first);
    const auto refused = session.last<proto::m_jingji_cur_reward_toc>();
    EXPECT_FALSE(refused.m_succ);
    EXPECT_FALSE(refused.m_reason.empty());
    EXPECT_FALSE(session.sent(proto::m_goods_update_toc::kName));
    {
        server::store::Transaction tx(world.database());
        // The score is written straight into the table, which spares the test the duels it would
        // take to earn it.
        tx.prepare("UPDATE arena_roles SET score = 100 WHERE role_id = ?").bind(1, roleId).run();
        tx.commit();
    }
    // Reward ids at the ends of the int range name no slot.
    for (const int id : {INT_MIN, INT_MAX, 0}) {
        proto::m_jingji_cur_reward_tos odd;
        odd.m_reward_id = id;
        request(odd);
        EXPECT_FALSE(session.last<proto::m_jingji_cur_reward_toc>().m_succ) << id;
    }
    // The same message that was refused before now succeeds, so the score was what stood in the
    // way.
    request(first);
    ASSERT_TRUE(session.last<proto::m_jingji_cur_reward_toc>().m_succ);
    EXPECT_EQ(session.last<proto::m_jingji_cur_reward_toc>().m_reward_id, 1);
    EXPECT_EQ(store().held(20010001), 5);
    request(first);
    EXPECT_FALSE(session.last<proto::m_jingji_cur_reward_toc>().m_succ);

    request(proto::m_jingji_get_reward_tos{});
    EXPECT_TRUE(session.last<proto::m_jingji_get_reward_toc>().m_succ);
    EXPECT_EQ(store().goldBind, 5);
    // The title's gold is paid once for the day; the second request fails.
    request(proto::m_jingji_get_reward_tos{});
    EXPECT_FALSE(session.last<proto::m_jingji_get_reward_toc>().m_succ);
    request(proto::m_jingji_info_tos{});
    // The refused ids and the repeated one leave no trace in the list: slot 1 stands there a
    // single time.
    EXPECT_EQ(session.last<proto::m_jingji_info_toc>().m_self.m_got_reward_ids, std::vector<int>{1});
}

}  // namespace
