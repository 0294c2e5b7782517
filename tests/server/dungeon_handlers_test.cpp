// The local server's dungeons with the sample tables: the story entry's gates, a fight left before its goal that
// is lost and leads back to the map the role came from, sweeps of a passed dungeon with their cool-down, the sweep
// token, the progress they leave and their goods by fight mail; the adventure dungeons' extra entries by item; and
// the Under Palace, entered by teleport at its level and left by its stair.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_fight_result_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_quit_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_tos.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_panel_tos.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_quit_tos.h"
#include "protocol/messages/dungeon_arena/p_role_jh_gq_info.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_map_transfer_toc.h"
#include "protocol/messages/map_fight/m_map_transfer_tos.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/mail_store.h"
#include "server/role_on_map.h"
#include "server/wire_role.h"

namespace {

// A held unit of this item lets a sweep through while the cool-down runs, and that sweep uses the
// unit up.
constexpr int kToken = 90000051;

// Starts each test with a level 30 role, 100 stamina and its map entry already made, standing on
// field map 10102. Level 30 matters to the palace test, whose gate is 40. The helpers send a
// request through the fixture's session and read the captured reply, while stored state is checked
// through the world.
class DungeonHandlersTest : public server_testing::RoleOnMap {
protected:
    DungeonHandlersTest() : RoleOnMap({{"level", 30}, {"energy", 100}}) { enter(); }

    // The reply is read straight after the request, so the handler has to answer before request()
    // returns. Toc must be named by the caller; Tos is deduced from the message.
    template <class Toc, class Tos>
    Toc ask(Tos message) {
        request(message);
        return session.last<Toc>();
    }
    proto::m_jh_fb_enter_toc enterStory(int id) {
        proto::m_jh_fb_enter_tos enter;
        enter.m_dungeon_id = id;
        return ask<proto::m_jh_fb_enter_toc>(enter);
    }
    proto::m_jh_fb_sao_dang_toc sweep(int id) {
        proto::m_jh_fb_sao_dang_tos sweep;
        sweep.m_dungeon_id = id;
        return ask<proto::m_jh_fb_sao_dang_toc>(sweep);
    }
    proto::m_jh_fb_panel_toc panel() { return ask<proto::m_jh_fb_panel_toc>(proto::m_jh_fb_panel_tos{}); }
    // Returns a pointer into the panel passed in, or nullptr when the panel doesn't list the
    // dungeon. With entry(panel(), id)->... the temporary panel lives until the end of the full
    // expression, so the pointer may be used there but not kept.
    const proto::p_role_jh_gq_info* entry(const proto::m_jh_fb_panel_toc& p, int id) {
        for (const auto& e : p.m_dungeons) {
            if (e.m_dungeon_id == id) return &e;
        }
        return nullptr;
    }
    // Writes the progress row directly, so a test can sweep without winning a fight first. The row
    // starts with no entries and one clear, which is why a first sweep shows a clear count of 2.
    void passed(int id) {
        world.database().exec(
            "INSERT INTO jh_fb_progress(role_id, dungeon_id, pass_time, passed, day, enter_num, reset_num, clear_num)"
            " VALUES(" +
            std::to_string(roleId) + ", " + std::to_string(id) + ", 50, 1, 0, 0, 0, 1)");
    }
    int energy() const { return static_cast<int>(world.role(roleId)->number("energy")); }
};

TEST_F(DungeonHandlersTest, TheEntryIsRefusedUntilItsGatesAreMetAndALeftFightIsLost) {
    EXPECT_FALSE(enterStory(1002).m_succ) << "the dungeon before it is not passed";
    EXPECT_FALSE(enterStory(4242).m_succ);
    // An entry to 1001 costs 6 stamina, as the drop from 100 to 94 below shows, so 2 is too
    // little. The value goes back to 100 afterwards so that the cost can be read exactly.
    world.updateRole(roleId, [](server::Role& r) { r.numbers["energy"] = 2; });
    EXPECT_FALSE(enterStory(1001).m_succ) << "out of stamina";
    world.updateRole(roleId, [](server::Role& r) { r.numbers["energy"] = 100; });

    const auto entered = enterStory(1001);
    ASSERT_TRUE(entered.m_succ) << entered.m_reason;
    // The fight's limit is 600 counted from the fixture's clock, which moves only when a test
    // moves it, so the end time can be compared exactly.
    EXPECT_EQ(entered.m_end_time, clock + 600);
    EXPECT_EQ(energy(), 94);
    EXPECT_EQ(entry(panel(), 1001)->m_enter_num, 1);
    EXPECT_FALSE(enterStory(1001).m_succ) << "one fight at a time";

    // Leaving before the goal loses the fight; the role goes back to the field's tile it came from.
    request(proto::m_jh_fb_quit_tos{});
    // The size is asserted before front() is used, and one result also shows that leaving reports
    // the loss only once.
    ASSERT_EQ(session.all<proto::m_jh_fb_fight_result_toc>().size(), 1u);
    EXPECT_FALSE(session.all<proto::m_jh_fb_fight_result_toc>().front().m_succ);
    EXPECT_TRUE(session.last<proto::m_jh_fb_quit_toc>().m_succ);
    EXPECT_EQ(session.last<proto::m_map_change_map_toc>().m_map_id, 10102);
    EXPECT_TRUE(session.sent(proto::m_role2_base_reload_toc::kName));
    EXPECT_EQ(world.role(roleId)->number("tx"), 10);
    // The lost fight still counted as an entry, but it must not mark the dungeon as passed, since
    // that would open sweeps and the next dungeon.
    EXPECT_FALSE(entry(panel(), 1001)->m_is_pass);
    request(proto::m_jh_fb_quit_tos{});
    EXPECT_FALSE(session.last<proto::m_jh_fb_quit_toc>().m_succ) << "nothing to leave";
}

TEST_F(DungeonHandlersTest, ASweepPaysAtOnceThenCoolsDownUnlessATokenIsSpent) {
    EXPECT_FALSE(sweep(1001).m_succ) << "never passed";
    passed(1001);
    // Taken before the sweep so that the gain can be compared with the amount the reply itself
    // states, whatever the tables pay.
    const auto silver = store().silver;
    const auto first = sweep(1001);
    ASSERT_TRUE(first.m_succ) << first.m_reason;
    EXPECT_EQ(first.m_sao_dang_time, clock + 600);
    EXPECT_EQ(first.m_dungeon_id, 1001);
    EXPECT_EQ(store().silver, silver + first.m_silver);
    ASSERT_EQ(first.m_drops.size(), 2u);
    EXPECT_EQ(first.m_drops[0].m_type_id, 40010001);
    // The goods come by fight mail, told to the client at once, not into the bag.
    EXPECT_EQ(store().held(40010001), 0);
    auto letters = server::mail::lettersOf(world, roleId);
    std::erase_if(letters, [](const auto& l) { return l.m_kind != server::mail::kKindFight; });  // the welcome
    ASSERT_EQ(letters.size(), 1u);
    ASSERT_EQ(letters[0].m_goods.size(), 2u);
    EXPECT_EQ(letters[0].m_goods[0].m_type_id, 40010001);
    EXPECT_EQ(letters[0].m_goods[1].m_type_id, 20010001);
    ASSERT_FALSE(session.all<proto::m_letter_get_toc>().empty());
    // The letter pushed to the client must be the stored one, so the two ids are compared rather
    // than the goods alone.
    EXPECT_EQ(session.last<proto::m_letter_get_toc>().m_letters.front().m_letter_id, letters[0].m_letter_id);
    // No panel has been requested in this test so far, so this one was pushed by the sweep itself.
    const auto after = session.last<proto::m_jh_fb_panel_toc>();
    EXPECT_EQ(after.m_sao_dang_time, clock + 600);
    EXPECT_EQ(after.m_brush_count, 1);
    EXPECT_EQ(entry(after, 1001)->m_clear_num, 2);

    EXPECT_FALSE(sweep(1001).m_succ) << "cooling down without a token";
    // One token only: the sweep below succeeds with it, and the count of 0 afterwards shows that
    // it was spent.
    changeStore([](server::ItemStore& s) { s.grant(kToken, 1); });
    EXPECT_TRUE(sweep(1001).m_succ);
    EXPECT_EQ(store().held(kToken), 0);
    // Both successful sweeps ran at the same clock value, so the cool-down ends 600 after it and
    // 601 is past the end. The token is gone by now, so only the elapsed time can let the third
    // sweep through.
    clock += 601;
    EXPECT_TRUE(sweep(1001).m_succ) << "the cool-down is over";
    // Each successful sweep counts as an entry, while the refused ones add nothing: three
    // successes give 3.
    EXPECT_EQ(entry(panel(), 1001)->m_enter_num, 3);
    EXPECT_EQ(server::mail::lettersOf(world, roleId).size(), 4u) << "three sweeps and the welcome";
}

// Over a real link, where the server holds a request's pushes until it commits: the token taken in a step that the
// missing stamina rolls back is not told gone either.
TEST(DungeonSweepOverALink, ASweepRefusedForStaminaKeepsItsTokenAndTellsNoChangeOfTheBag) {
    server_testing::useSampleTables();
    server::LocalServer local{server::LocalServer::Options{}};
    testing_server::admitWireRoles(local);
    ASSERT_TRUE(local.start());
    testing_server::WireClient client(local.game().port());
    const int roleId = testing_server::enterAsNewRole(local, client, "sweeper");
    ASSERT_NE(roleId, 0);
    const std::string role = std::to_string(roleId);
    local.world().database().exec(
        "INSERT INTO jh_fb_progress(role_id, dungeon_id, pass_time, passed, day, enter_num, reset_num, clear_num)"
        " VALUES(" +
        role + ", 1001, 50, 1, 0, 0, 0, 1)");
    // The end lies far in the future, so the cool-down is running for both sweeps below and each
    // of them needs the token.
    local.world().database().exec("INSERT INTO jh_fb_sweep(role_id, cool_until, day, count) VALUES(" + role +
                                  ", 4000000000, 0, 0)");
    // The store is loaded from the role, changed and saved back into it. With the token granted
    // and stamina at 0, the sweep gets past the cool-down and fails on stamina.
    local.world().updateRole(roleId, [](server::Role& r) {
        auto store = server::ItemStore::load(r);
        store.grant(kToken, 1);
        store.save(r);
        r.numbers["energy"] = 0;
    });

    proto::m_jh_fb_sao_dang_tos sweep;
    sweep.m_dungeon_id = 1001;
    testing_server::sendMessage(client, sweep);
    // Collects the names of the messages that arrive ahead of the awaited reply, so a bag push
    // sent in front of a refusal would show up here.
    std::vector<std::string> before;
    const std::string body = client.bodyNamed(proto::m_jh_fb_sao_dang_toc::kName, &before);
    ASSERT_FALSE(body.empty()) << ::testing::PrintToString(before);
    EXPECT_FALSE(server_testing::bodyAs<proto::m_jh_fb_sao_dang_toc>(body).m_succ);
    for (const auto& name : before) {
        EXPECT_NE(name, proto::m_goods_update_toc::kName);
        EXPECT_NE(name, proto::m_bag_update_toc::kName);
    }
    // Loaded again from the server's role, so this checks the rolled-back state itself and not
    // only what the client was told.
    EXPECT_EQ(server::ItemStore::load(*local.world().role(roleId)).held(kToken), 1);

    // With the stamina the sweep spends the token; the panel, read in a step that only reads, follows the reply.
    local.world().updateRole(roleId, [](server::Role& r) { r.numbers["energy"] = 100; });
    testing_server::sendMessage(client, sweep);
    // Names left from the first wait must not satisfy the search for the bag update below.
    before.clear();
    EXPECT_TRUE(server_testing::bodyAs<proto::m_jh_fb_sao_dang_toc>(
                    client.bodyNamed(proto::m_jh_fb_sao_dang_toc::kName, &before))
                    .m_succ);
    EXPECT_NE(std::find(before.begin(), before.end(), proto::m_bag_update_toc::kName), before.end());
    // The reply has already been read from the link at this point, so this wait finds a panel that
    // came after it.
    EXPECT_FALSE(client.bodyNamed(proto::m_jh_fb_panel_toc::kName).empty());
    EXPECT_EQ(server::ItemStore::load(*local.world().role(roleId)).held(kToken), 0);
}

TEST_F(DungeonHandlersTest, ASweepWaitsWhileTwentyFightLettersAreUntaken) {
    passed(1001);
    proto::p_letter_info letter;
    letter.m_kind = server::mail::kKindFight;
    // Twenty untaken fight letters reach the limit at which a sweep is put off, since its goods
    // would need one more letter.
    for (int i = 0; i < 20; ++i) server::mail::post(world, nullptr, roleId, letter);
    const auto refused = sweep(1001);
    EXPECT_FALSE(refused.m_succ);
    EXPECT_FALSE(refused.m_reason.empty());
    EXPECT_FALSE(entry(panel(), 1001)->m_enter_num > 0) << "a refused sweep spends no attempt";
    // A taken letter no longer waits.
    world.database().exec("UPDATE letters SET state = 3 WHERE id = (SELECT MIN(id) FROM letters WHERE kind = 3)");
    EXPECT_TRUE(sweep(1001).m_succ);
}

/// Treasure dungeon 101: two free entries a day, then one item 20010002 each, capped by the VIP row (VIP 2: one).
TEST_F(DungeonHandlersTest, BeyondTheFreeEntriesAnAdventureTakesOneExtraItemUpToTheVipCap) {
    constexpr int kExtraItem = 20010002;
    // Leaves the dungeon at once after a successful entry so that the next call doesn't start from
    // inside. The reply is read before the quit is sent, and a refused entry has nothing to quit.
    const auto enter = [&] {
        proto::m_nan_gua_fb_enter_tos tos;
        tos.m_dungeon_id = 101;
        request(tos);
        const auto reply = session.last<proto::m_nan_gua_fb_enter_toc>();
        if (reply.m_succ) request(proto::m_nan_gua_fb_quit_tos{});
        return reply;
    };
    const auto panel = [&] {
        proto::m_nan_gua_fb_panel_tos tos;
        tos.m_dungeon_id = 101;
        return ask<proto::m_nan_gua_fb_panel_toc>(tos);
    };
    ASSERT_TRUE(enter().m_succ);
    ASSERT_TRUE(enter().m_succ);
    EXPECT_EQ(panel().m_enter_num, 2);

    // The recharged gold decides the VIP level, 0 for VIP 0 and 300 for VIP 2, and itemsHeld is
    // the exact count the role holds before the attempt.
    struct Case {
        const char* what;
        std::int64_t rechargedGold;
        int itemsHeld;
        bool entered;
    };
    // The order matters because all rows act on the same role on the same day: the third row uses
    // up VIP 2's one extra entry, and the fourth repeats its values to meet the cap.
    const Case cases[] = {
        {"VIP 0 allows no extra entry", 0, 3, false},
        {"VIP 2 without the item", 300, 0, false},
        {"VIP 2 with the item", 300, 3, true},
        {"VIP 2's one extra entry is used", 300, 3, false},
    };
    for (const auto& c : cases) {
        world.updateRole(roleId,
                         [&](server::Role& r) { r.numbers[server::commerce_money::kRechargedKey] = c.rechargedGold; });
        // Empties the item first, so each row starts with exactly its own count. After the third
        // row 2 are left over, and granting 3 on top would make 5.
        changeStore([&](server::ItemStore& s) {
            std::vector<proto::p_goods> changed;
            std::vector<int> removed;
            s.take(kExtraItem, s.held(kExtraItem), changed, removed);
            if (c.itemsHeld > 0) s.grant(kExtraItem, c.itemsHeld);
        });
        // A refused attempt must cost neither the item nor stamina, so the stamina is noted before
        // each try.
        const int before = energy();
        const auto reply = enter();
        EXPECT_EQ(reply.m_succ, c.entered) << c.what;
        if (c.entered) {
            EXPECT_EQ(store().held(kExtraItem), c.itemsHeld - 1) << c.what;
            EXPECT_EQ(panel().m_extra_num, 1) << c.what;
        } else {
            EXPECT_FALSE(reply.m_reason.empty()) << c.what;
            EXPECT_EQ(store().held(kExtraItem), c.itemsHeld) << c.what << ": nothing taken";
            EXPECT_EQ(energy(), before) << c.what;
        }
    }
    EXPECT_EQ(panel().m_enter_num, 2) << "extra entries leave the free count as it was";
}

TEST_F(DungeonHandlersTest, TheUnderPalaceIsEnteredByTeleportAtItsLevelAndLeftByItsStair) {
    constexpr int kPalace = 30001;
    const auto transfer = [&] {
        proto::m_map_transfer_tos tos;
        tos.m_map_id = kPalace;
        tos.m_tx = 12;
        tos.m_ty = 30;
        tos.m_kind = 1;
        request(tos);
        return session.last<proto::m_map_transfer_toc>();
    };
    // The role's level is still the fixture's 30, and the refusal must leave it on its old map.
    const auto refused = transfer();
    EXPECT_FALSE(refused.m_succ) << "level 30 is below the palace's 40";
    EXPECT_FALSE(refused.m_reason.empty());
    EXPECT_EQ(world.role(roleId)->number("map"), 10102);

    {
        // The level is raised in the live map record, and that alone turns the teleport's refusal
        // into success. The record is edited under the map world's mutex, and the inner block
        // releases it before the next request runs.
        auto& w = server::world_sim::mapWorld(world);
        std::lock_guard lock(w.mutex);
        w.players[roleId].level = 40;
    }
    ASSERT_TRUE(transfer().m_succ);
    EXPECT_EQ(session.last<proto::m_map_change_map_toc>().m_map_id, kPalace);
    EXPECT_EQ(world.role(roleId)->number("map"), kPalace);

    // Its halls hold the palace's guards and wardens.
    proto::m_map_enter_tos entry;
    entry.m_map_id = kPalace;
    request(entry);
    const auto entered = session.last<proto::m_map_enter_toc>();
    EXPECT_EQ(entered.m_map_id, kPalace);
    // A set folds repeated monsters of one type together and ignores their order, so the check is
    // about which types live here, not how many.
    std::set<int> types;
    for (const auto& m : entered.m_monsters) types.insert(m.m_type_id);
    EXPECT_EQ(types, (std::set<int>{5011, 5012}));

    // The stair climbs back to the capital, beside the warden.
    stepTo({4, 31});
    proto::m_map_change_map_tos up;
    up.m_map_id = 10201;
    up.m_tx = 4;
    up.m_ty = 32;
    request(up);
    EXPECT_EQ(session.last<proto::m_map_change_map_toc>().m_map_id, 10201);
    EXPECT_EQ(world.role(roleId)->number("tx"), 13);
    EXPECT_EQ(world.role(roleId)->number("ty"), 14);
}

}  // namespace
