// The local server's road into play: what the role login pushes and answers, what follows the first map entry of
// a link, and the replies to the client's start-up chain and to the requests its loading screen sends at the end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "protocol/messages/chat_friend_mail/m_friend_list_tos.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_tos.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/family_country/m_faction_info_tos.h"
#include "protocol/messages/family_country/m_family_info_tos.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/m_title_info_tos.h"
#include "protocol/messages/growth/m_vip_info_toc.h"
#include "protocol/messages/growth/m_vip_pay_count_tos.h"
#include "protocol/messages/growth/m_zazen_info_tos.h"
#include "protocol/messages/items/m_depot_info_toc.h"
#include "protocol/messages/items/m_depot_info_tos.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_shortcut_update_tos.h"
#include "protocol/messages/login_system/m_system_config_change_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_config_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_tos.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_tos.h"
#include "protocol/messages/login_system/p_shortcut.h"
#include "protocol/messages/maid_pet/m_nvpu_info_tos.h"
#include "protocol/messages/map_fight/m_dummy_info_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_move_sync_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_tos.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/m_mission_list_tos.h"
#include "protocol/messages/mission_welfare/m_mission_update_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_info_tos.h"
#include "protocol/messages/shop/m_shop_draw_info_tos.h"
#include "server/capture_session.h"
#include "server/core/game_server.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/mail_store.h"
#include "server/handlers/play_road.h"
#include "server/handlers/world_state.h"

namespace {

using server_testing::CaptureSession;

// The tests need no network: each request goes straight to its handler, and one captured session
// stands for the link. The session keeps what the latest request sent, for names and get, and
// everything sent so far in everything. A new link is played by clearing fields of the same
// session.
class PlayRoadTest : public ::testing::Test {
protected:
    PlayRoadTest() {
        server_testing::useSampleTables();
        // The time stands still, so the server time in the login's reply can be compared exactly.
        world.setClock([] { return std::int64_t{1'772'874'300}; });
        server::FeatureHandlers::installAll(handlers);
        roleId = world.createRole("ann", "Ann");
        // The saved role gets values of its own for school, level, map and tile, so that a reply
        // built from defaults would be noticed.
        world.updateRole(roleId, [](server::Role& role) {
            role.numbers["category"] = 2;
            role.numbers["level"] = 3;
            role.numbers["map"] = 10102;
            role.numbers["tx"] = 7;
            role.numbers["ty"] = 9;
        });
    }

    void request(const nudol::Message& message) { server_testing::callHandler(handlers, world, session, message); }

    // Sets the account by hand, in place of the account login that comes before this on a real
    // link. The role login accepts a role just for the account that owns it.
    void logIn() {
        session.account = "ann";
        proto::m_login_role_tos login;
        login.m_role_id = roleId;
        request(login);
    }

    server::World world;
    CaptureSession session;
    server::HandlerSet handlers;
    int roleId = 0;
};

// The order of the two messages is part of the check: index 0 is the settings and index 1 the
// role.
TEST_F(PlayRoadTest, RoleLoginPushesTheSettingsFirstAndSendsTheSavedRole) {
    logIn();
    ASSERT_EQ(session.names(), (std::vector<std::string>{"m_system_config_toc", "m_login_role_toc"}));
    const auto settings = session.get<proto::m_system_config_toc>(0).m_config;
    EXPECT_EQ(settings.m_scene_scale, 100);  // a zoom of 0 would hide the world
    EXPECT_GT(settings.m_music_volume, 0);

    const auto reply = session.get<proto::m_login_role_toc>(1);
    EXPECT_TRUE(reply.m_succ);
    // The login leaves the role's id in the session. Later requests name no role, so this is how
    // they know whose they are.
    EXPECT_EQ(session.roleId, roleId);
    const auto& base = reply.m_role.m_base;
    const auto& attr = reply.m_role.m_attr;
    EXPECT_EQ(base.m_role_id, roleId);
    EXPECT_EQ(base.m_role_name, "Ann");
    // The expected hit points come from the server's own rule for level 3, so a change of that
    // rule does not break the test.
    EXPECT_EQ(base.m_hp, server::world_sim::maxHpOfLevel(3));
    EXPECT_EQ(base.m_max_hp, server::world_sim::maxHpOfLevel(3));
    EXPECT_EQ(attr.m_level, 3);
    EXPECT_EQ(attr.m_category, 2);
    EXPECT_EQ(attr.m_map_id, 10102);
    EXPECT_EQ(attr.m_pos.m_tx, 7);
    EXPECT_EQ(attr.m_pos.m_ty, 9);
    EXPECT_EQ(reply.m_server_time, 1'772'874'300);
}

// Both refusals send the reply alone, without the settings that go before a successful login.
// First the link has no account, then it has one that does not own ann's role.
TEST_F(PlayRoadTest, RoleLoginRefusesALinkWithoutAccountOrWithAnotherAccountsRole) {
    proto::m_login_role_tos login;
    login.m_role_id = roleId;
    request(login);
    ASSERT_EQ(session.names(), std::vector<std::string>{"m_login_role_toc"});
    EXPECT_FALSE(session.get<proto::m_login_role_toc>(0).m_succ);

    session.account = "bob";
    request(login);
    ASSERT_EQ(session.names(), std::vector<std::string>{"m_login_role_toc"});
    EXPECT_FALSE(session.get<proto::m_login_role_toc>(0).m_succ);
    // A refused login must not leave the role in the session, or the next request would act for
    // it.
    EXPECT_EQ(session.roleId, 0);
}

TEST_F(PlayRoadTest, AnUnknownMapSendsTheRoleToItsBirthPlace) {
    world.updateRole(roleId, [](server::Role& role) { role.numbers["map"] = 99999; });
    // The map and the tile are replaced together: the saved tile 7, 9 belonged to the map that is
    // gone and would mean nothing on the birth map.
    const auto spot = server::roleSpot(*world.role(roleId));
    EXPECT_EQ(spot.map, server::kBirthMapId);
    EXPECT_EQ(spot.x, server::kBirthX);
    EXPECT_EQ(spot.y, server::kBirthY);
}

TEST_F(PlayRoadTest, TheMapShowsTheOwnRoleAsTheRoleLoginSentIt) {
    for (int login = 0; login < 2; ++login) {  // a first entry, and a second login while the role is in the world
        logIn();
        // The role has to be copied before the map entry is requested, as the next request
        // replaces the captured messages.
        const auto role = session.get<proto::m_login_role_toc>(1).m_role;
        // The request names no map, and the reply must still be for the saved one, which the
        // comparison of the map ids below checks.
        request(proto::m_map_enter_tos{});
        ASSERT_FALSE(session.bodies.empty());
        const auto entry = session.get<proto::m_map_enter_toc>(0);
        ASSERT_TRUE(entry.m_succ) << entry.m_reason;
        const auto& shown = entry.m_role;
        EXPECT_EQ(shown.m_role_id, role.m_base.m_role_id);
        EXPECT_EQ(shown.m_role_name, role.m_base.m_role_name);
        EXPECT_EQ(shown.m_level, role.m_attr.m_level);
        EXPECT_EQ(shown.m_hp, role.m_base.m_hp);
        EXPECT_EQ(shown.m_max_hp, role.m_base.m_max_hp);
        EXPECT_EQ(shown.m_mp, role.m_base.m_mp);
        EXPECT_EQ(shown.m_faction_id, role.m_base.m_faction_id);
        EXPECT_EQ(shown.m_move_speed, role.m_base.m_move_speed);
        EXPECT_EQ(shown.m_skin.m_category, role.m_attr.m_skin.m_category);
        // The map entry writes the own record from these: the head and the look must not change with it.
        EXPECT_EQ(shown.m_skin.m_head, role.m_base.m_head);
        EXPECT_EQ(shown.m_skin.m_head, role.m_attr.m_skin.m_head);
        EXPECT_EQ(shown.m_max_mp, role.m_base.m_max_mp);
        EXPECT_EQ(shown.m_status, role.m_base.m_status);
        EXPECT_EQ(shown.m_pos.m_tx, role.m_attr.m_pos.m_tx);
        EXPECT_EQ(shown.m_pos.m_ty, role.m_attr.m_pos.m_ty);
        EXPECT_EQ(entry.m_map_id, role.m_attr.m_map_id);
        // Clears the session's mark of a started role, so that the second round goes through login
        // and first entry again while the world still holds the role.
        session.startedRole = 0;
    }
}

/// A request of the road and what the server sends for it, in order.
struct RoadStep {
    // The base type lets one list hold requests of many kinds. The pointer is shared because the
    // steps are copied out of the initializer list, which a unique pointer would not allow.
    std::shared_ptr<const nudol::Message> request;
    std::vector<std::string> pushed;
};

// Keeps the request on the heap as its own type M, so the handler later gets the full message and
// not a slice of the base.
template <class M>
RoadStep step(M request, std::vector<std::string> pushed) {
    return {std::make_shared<M>(std::move(request)), std::move(pushed)};
}

// A step for a request that is answered by its own reply and nothing else. Without an argument the
// request is sent with default fields.
template <class M>
RoadStep answered(M request = {}) {
    std::string reply = M::kName;
    // Swaps the last four characters for those of a reply: m_depot_info_tos becomes
    // m_depot_info_toc. The name of M must therefore end in _tos.
    reply.replace(reply.size() - 4, 4, "_toc");
    return step(std::move(request), {reply});
}

// Plays the whole start of a new role on one session, so each step depends on the state the
// earlier ones left. The same map entry and mission list requests stand in the road twice, with
// shorter answers the second time.
TEST_F(PlayRoadTest, TheRoadFromANewRoleIntoPlayAnswersAndPushesInOrder) {
    session.account = "ann";
    proto::m_login_create_role_tos make;
    make.m_role_name = "Beatrix";
    make.m_category = 2;
    make.m_sex = 2;
    request(make);
    const auto made = session.last<proto::m_login_create_role_toc>();
    ASSERT_TRUE(made.m_succ) << made.m_reason;

    proto::m_login_role_tos login;
    // The id comes from the creation's reply, so the road runs with the new role and not with the
    // one the constructor made.
    login.m_role_id = made.m_role.m_role_id;
    proto::m_map_enter_tos enter;
    enter.m_map_id = 10101;
    proto::m_depot_info_tos depot;
    depot.m_kind = 1;
    // The order of this list is the order of the requests. Moving the first map entry or the first
    // mission list changes which step gets the extra messages.
    const std::vector<RoadStep> road{
        // The settings before the role: the map entry scales the world by them.
        step(login, {"m_system_config_toc", "m_login_role_toc"}),
        // The first entry of the link: the letters start the client's chain.
        step(enter,
             {"m_map_enter_toc", "m_skill_getskills_toc", "m_shortcut_init_toc", "m_vip_info_toc", "m_letter_get_toc"}),
        answered(depot),
        answered<proto::m_dummy_info_tos>(),
        answered<proto::m_faction_info_tos>(),
        // A new role's welcome follows the list: the list alone opens no guidance.
        step(proto::m_mission_list_tos{}, {"m_mission_list_toc", "m_mission_update_toc"}),
        answered<proto::m_system_heartbeat_tos>(),
        // The end of loading: the friends, the dungeon panel and the daily batch.
        answered<proto::m_friend_list_tos>(),
        answered<proto::m_jh_fb_panel_tos>(),
        answered<proto::m_vip_pay_count_tos>(),
        answered<proto::m_title_info_tos>(),
        answered<proto::m_zaxiang_weixin_info_tos>(),
        answered<proto::m_nvpu_info_tos>(),
        answered<proto::m_shop_draw_info_tos>(),
        answered<proto::m_system_reward_tili_panel_tos>(),
        answered<proto::m_level_gift_info_tos>(),
        answered<proto::m_qian_dao_info_tos>(),
        answered<proto::m_zazen_info_tos>(),
        answered<proto::m_jingji_info_tos>(),
        answered<proto::m_system_reward_online_reward_panel_tos>(),
        answered<proto::m_family_info_tos>(),
        // A later entry on the same link, and a later list: only their own replies.
        step(enter, {"m_map_enter_toc"}),
        answered<proto::m_mission_list_tos>(),
    };
    for (const RoadStep& s : road) {
        request(*s.request);
        // Compares names, number and order at once, so a message too many fails as surely as a
        // missing one. The class name tells which step went wrong.
        EXPECT_EQ(session.names(), s.pushed) << s.request->getClassName();
    }

    // Joins the names of everything sent since the role's creation, to show that no move sync came
    // at any point of the road.
    const std::string all = [&] {
        std::string names;
        for (const auto& body : session.everything) names += server_testing::nameOfBody(body) + " ";
        return names;
    }();
    EXPECT_EQ(all.find("m_move_sync_toc"), std::string::npos);
    // Finds the first body of a name, or an empty string if there is none. The mission list is
    // sent twice on this road, and the one read below is the first.
    const auto body = [&](const std::string& name) {
        for (const auto& b : session.everything)
            if (server_testing::nameOfBody(b) == name) return b;
        return std::string{};
    };
    const auto skills = server_testing::bodyAs<proto::m_skill_getskills_toc>(body("m_skill_getskills_toc")).m_skills;
    ASSERT_EQ(skills.size(), 2u);
    // The role was made with category 2, and its first skill is 2101.
    EXPECT_EQ(skills[0].m_skill_id, 2101);  // the role's school
    EXPECT_TRUE(server_testing::bodyAs<proto::m_letter_get_toc>(body("m_letter_get_toc")).m_succ);
    // A refused link would end the chain there.
    EXPECT_TRUE(server_testing::bodyAs<proto::m_depot_info_toc>(body("m_depot_info_toc")).m_succ);
    EXPECT_TRUE(server_testing::bodyAs<proto::m_faction_info_toc>(body("m_faction_info_toc")).m_succ);
    const auto list = server_testing::bodyAs<proto::m_mission_list_toc>(body("m_mission_list_toc")).m_missions;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_id, 1001);
    // The update carries the same mission as the list, now looked at for its status: the list says
    // that it exists, and this message sets it off with status 1.
    const auto welcome = server_testing::bodyAs<proto::m_mission_update_toc>(body("m_mission_update_toc")).m_missions;
    ASSERT_EQ(welcome.size(), 1u);
    EXPECT_EQ(welcome[0].m_id, 1001);
    EXPECT_EQ(welcome[0].m_status, 1);
}

// The first entry puts the letter in the mailbox. Two more links then log in and enter, and each
// must get one letter with the same id.
TEST_F(PlayRoadTest, TheWelcomeLetterIsPutInTheMailboxOnceAndComesBackAsTheSameLetter) {
    logIn();
    request(proto::m_map_enter_tos{});
    const auto first = session.last<proto::m_letter_get_toc>().m_letters;
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].m_title, "Welcome");
    for (int link = 0; link < 2; ++link) {
        // Clearing both fields turns the session into a new link: no role is logged in, and the
        // next map entry counts as the first.
        session.startedRole = 0;
        session.roleId = 0;
        logIn();
        request(proto::m_map_enter_tos{});
        const auto again = session.last<proto::m_letter_get_toc>().m_letters;
        ASSERT_EQ(again.size(), 1u) << "link " << link;
        EXPECT_EQ(again[0].m_letter_id, first[0].m_letter_id) << "the same letter, not a new one";
    }
    // The mailbox itself is counted too, since a reply with one letter does not prove that one
    // letter is stored.
    EXPECT_EQ(server::mail::lettersOf(world, roleId).size(), 1u);
}

// Nobody has logged in here, so the session has no role. The skills, the bar and the letters that
// follow a good first entry must stay away along with it.
TEST_F(PlayRoadTest, BeforeTheRoleLoginAMapEntryIsRefusedAndPushesNothingMore) {
    request(proto::m_map_enter_tos{});
    EXPECT_EQ(session.names(), std::vector<std::string>{"m_map_enter_toc"});
    EXPECT_FALSE(session.get<proto::m_map_enter_toc>(0).m_succ);
}

// Changes the settings and the skill bar, then sends oversized ones, and reads both back on a new
// link. The values of the good and the oversized requests differ, so the end shows which were
// stored.
TEST_F(PlayRoadTest, TheSettingsAndTheBarComeBackAtTheNextLogin) {
    logIn();
    request(proto::m_map_enter_tos{});
    const auto first = session.last<proto::m_shortcut_init_toc>();
    ASSERT_EQ(first.m_shortcuts.size(), 1u);
    EXPECT_EQ(first.m_shortcuts[0].m_skill_id, 2102);  // a role's first bar: its school's second skill

    proto::m_system_config_change_tos change;
    change.m_config.m_scene_scale = 80;
    change.m_config.m_music_volume = 7;
    request(change);
    ASSERT_TRUE(session.last<proto::m_system_config_change_toc>().m_succ);
    proto::m_shortcut_update_tos bar;
    proto::p_shortcut slot;
    slot.m_kind = 1;
    slot.m_skill_id = 2101;
    slot.m_slot = 2;
    // The request carries the full bar, the slot the server gave first and the new one, and both
    // are expected back in this order.
    bar.m_shortcuts = {first.m_shortcuts[0], slot};
    bar.m_token = 4;
    request(bar);

    // Terms far larger than any client's are not kept: what was kept stays.
    proto::m_system_config_change_tos huge = change;
    // The list of 5000 skills is what makes the request too large. The scale of 60 beside it is
    // harmless by itself and serves as a trace: if it came back later, a part of the refused
    // request would have been stored.
    huge.m_config.m_hook_skills.assign(5000, 2101);
    huge.m_config.m_scene_scale = 60;
    request(huge);
    EXPECT_FALSE(session.last<proto::m_system_config_change_toc>().m_succ);
    proto::m_shortcut_update_tos longBar = bar;
    // The earlier bar holds its own copy of the slot, so the long text goes into the second
    // request alone.
    slot.m_field4 = std::string(60'000, 'f');
    // One slot in place of two: had the long bar been stored, the next link would get a bar of
    // size 1.
    longBar.m_shortcuts = {slot};
    request(longBar);

    // The next link.
    session.startedRole = 0;
    session.roleId = 0;
    // The settings come with the login itself, while the bar waits for the first map entry; so the
    // two are read at different points below.
    logIn();
    const auto settings = session.get<proto::m_system_config_toc>(0).m_config;
    // The result is the 80 of the accepted change, neither the default 100 nor the 60 of the
    // refused one.
    EXPECT_EQ(settings.m_scene_scale, 80);
    EXPECT_EQ(settings.m_music_volume, 7);
    request(proto::m_map_enter_tos{});
    const auto kept = session.last<proto::m_shortcut_init_toc>();
    ASSERT_EQ(kept.m_shortcuts.size(), 2u);
    EXPECT_EQ(kept.m_shortcuts[1].m_skill_id, 2101);
    EXPECT_EQ(kept.m_shortcuts[1].m_slot, 2);
    // The token is stored with the bar and comes back as the client sent it.
    EXPECT_EQ(kept.m_token, 4);
}

}  // namespace
