// The local server's road into play: what the role login pushes and answers, what follows the first map entry of
// a link, and the replies to the client's start-up chain and to the requests its loading screen sends at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/chat_friend_mail.h"
#include "protocol/messages/dungeon_arena.h"
#include "protocol/messages/family_country.h"
#include "protocol/messages/growth.h"
#include "protocol/messages/login_system.h"
#include "protocol/messages/maid_pet.h"
#include "protocol/messages/map_fight.h"
#include "protocol/messages/mission_welfare.h"
#include "protocol/messages/shop.h"
#include "server/core/game_server.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/play_road.h"
#include "server/handlers/world_state.h"

namespace {

class Capture : public server::Session {
public:
    Capture() : Session(7) {}
    void push(const std::string& body) override { bodies.push_back(body); }
    void close() override {}

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& body : bodies) out.push_back(nameOf(body));
        return out;
    }
    template <class M>
    M get(std::size_t index) const {
        nudol::ByteArray in;
        in.setData(bodies.at(index).data(), static_cast<int>(bodies.at(index).size()));
        in.resetIndex();
        proto::readRecordName(in);
        M m;
        m.decode(&in);
        return m;
    }

    std::vector<std::string> bodies;

private:
    static std::string nameOf(const std::string& body) {
        nudol::ByteArray in;
        in.setData(body.data(), static_cast<int>(body.size()));
        in.resetIndex();
        return proto::readRecordName(in);
    }
};

class PlayRoadTest : public ::testing::Test {
protected:
    PlayRoadTest() {
        world.setClock([] { return std::int64_t{1'772'874'300}; });
        server::FeatureHandlers::installAll(handlers);
        roleId = world.createRole("ann", "Ann");
        world.updateRole(roleId, [](server::Role& role) {
            role.numbers["category"] = 2;
            role.numbers["level"] = 3;
            role.numbers["map"] = 10102;
            role.numbers["tx"] = 7;
            role.numbers["ty"] = 9;
        });
    }

    void request(const nudol::Message& message) { server_testing::callHandler(handlers, world, session, message); }

    void logIn() {
        session.account = "ann";
        proto::m_login_role_tos login;
        login.m_role_id = roleId;
        request(login);
    }

    server::World world;
    Capture session;
    server::HandlerSet handlers;
    int roleId = 0;
};

TEST_F(PlayRoadTest, RoleLoginPushesTheSettingsFirstAndSendsTheSavedRole) {
    logIn();
    ASSERT_EQ(session.names(), (std::vector<std::string>{"m_system_config_toc", "m_login_role_toc"}));
    const auto settings = session.get<proto::m_system_config_toc>(0).m_config;
    EXPECT_EQ(settings.m_scene_scale, 100);  // a zoom of 0 would hide the world
    EXPECT_GT(settings.m_music_volume, 0);

    const auto reply = session.get<proto::m_login_role_toc>(1);
    EXPECT_TRUE(reply.m_succ);
    EXPECT_EQ(session.roleId, roleId);
    const auto& base = reply.m_role.m_base;
    const auto& attr = reply.m_role.m_attr;
    EXPECT_EQ(base.m_role_id, roleId);
    EXPECT_EQ(base.m_role_name, "Ann");
    EXPECT_EQ(base.m_hp, server::world_sim::maxHpOfLevel(3));
    EXPECT_EQ(base.m_max_hp, server::world_sim::maxHpOfLevel(3));
    EXPECT_EQ(attr.m_level, 3);
    EXPECT_EQ(attr.m_category, 2);
    EXPECT_EQ(attr.m_map_id, 10102);
    EXPECT_EQ(attr.m_pos.m_tx, 7);
    EXPECT_EQ(attr.m_pos.m_ty, 9);
    EXPECT_EQ(reply.m_server_time, 1'772'874'300);
}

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
    EXPECT_EQ(session.roleId, 0);
}

TEST_F(PlayRoadTest, AnUnknownMapSendsTheRoleToItsBirthPlace) {
    world.updateRole(roleId, [](server::Role& role) { role.numbers["map"] = 99999; });
    const auto spot = server::roleSpot(*world.role(roleId));
    EXPECT_EQ(spot.map, server::kBirthMapId);
    EXPECT_EQ(spot.x, server::kBirthX);
    EXPECT_EQ(spot.y, server::kBirthY);
}

TEST_F(PlayRoadTest, TheFirstMapEntryOfALinkIsFollowedBySkillsShortcutsVipAndLetters) {
    // The map's own reply belongs to the world; a stand-in answers it here.
    handlers.on(proto::m_map_enter_tos::kName, [](server::Request& r) { r.session.push(proto::m_map_enter_toc{}); });
    logIn();
    request(proto::m_map_enter_tos{});
    ASSERT_EQ(session.names(), (std::vector<std::string>{"m_map_enter_toc", "m_skill_getskills_toc",
                                                         "m_shortcut_init_toc", "m_vip_info_toc", "m_letter_get_toc"}));
    const auto skills = session.get<proto::m_skill_getskills_toc>(1).m_skills;
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0].m_skill_id, 2101);  // the role's school
    EXPECT_TRUE(session.get<proto::m_letter_get_toc>(4).m_succ);

    // A map change enters again on the same link: only the map answers.
    request(proto::m_map_enter_tos{});
    EXPECT_EQ(session.names(), std::vector<std::string>{"m_map_enter_toc"});
}

TEST_F(PlayRoadTest, TheMapShowsTheOwnRoleAsTheRoleLoginSentIt) {
    for (int login = 0; login < 2; ++login) {  // a first entry, and a second login while the role is in the world
        logIn();
        const auto role = session.get<proto::m_login_role_toc>(1).m_role;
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
        EXPECT_EQ(shown.m_pos.m_tx, role.m_attr.m_pos.m_tx);
        EXPECT_EQ(shown.m_pos.m_ty, role.m_attr.m_pos.m_ty);
        EXPECT_EQ(entry.m_map_id, role.m_attr.m_map_id);
        session.startedRole = 0;
    }
}

TEST_F(PlayRoadTest, AMapEntryBeforeTheRoleLoginPushesNothingMore) {
    handlers.on(proto::m_map_enter_tos::kName, [](server::Request& r) { r.session.push(proto::m_map_enter_toc{}); });
    request(proto::m_map_enter_tos{});
    EXPECT_EQ(session.names(), std::vector<std::string>{"m_map_enter_toc"});
}

TEST_F(PlayRoadTest, TheStartUpChainEndsWithTheFirstMainMission) {
    logIn();
    request(proto::m_faction_info_tos{});
    ASSERT_EQ(session.names(), std::vector<std::string>{"m_faction_info_toc"});
    EXPECT_EQ(session.get<proto::m_faction_info_toc>(0).m_factions.size(), 3u);

    request(proto::m_mission_list_tos{});
    ASSERT_EQ(session.names(), std::vector<std::string>{"m_mission_list_toc"});
    const auto missions = session.get<proto::m_mission_list_toc>(0).m_missions;
    ASSERT_EQ(missions.size(), 1u);
    EXPECT_EQ(missions[0].m_type, 1);
    EXPECT_EQ(missions[0].m_status, 1);
}

TEST_F(PlayRoadTest, EveryRequestOfTheEndOfLoadingIsAnswered) {
    logIn();
    const proto::m_vip_pay_count_tos vip;
    const proto::m_title_info_tos titles;
    const proto::m_zaxiang_weixin_info_tos weixin;
    const proto::m_nvpu_info_tos maids;
    const proto::m_shop_draw_info_tos draw;
    const proto::m_system_reward_tili_panel_tos stamina;
    const proto::m_level_gift_info_tos gifts;
    const proto::m_qian_dao_info_tos signIn;
    const proto::m_zazen_info_tos zazen;
    const proto::m_jingji_info_tos arena;
    const proto::m_system_reward_online_reward_panel_tos online;
    const proto::m_family_info_tos family;
    const proto::m_friend_list_tos friends;
    const proto::m_jh_fb_panel_tos dungeons;
    for (const nudol::Message* message :
         std::vector<const nudol::Message*>{&vip, &titles, &weixin, &maids, &draw, &stamina, &gifts, &signIn, &zazen,
                                            &arena, &online, &family, &friends, &dungeons}) {
        std::string reply = message->getClassName();
        reply.replace(reply.size() - 4, 4, "_toc");
        request(*message);
        EXPECT_EQ(session.names(), std::vector<std::string>{reply});
    }
}

}  // namespace
