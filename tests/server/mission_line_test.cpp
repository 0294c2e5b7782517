// The sample mission line played by requests alone, as a client plays it: the world's kills, gathering and
// journeys move the counters, and the line runs from a new role's welcome to its last hand-in and level.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/login_system/m_broadcast_general_toc.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/map_fight/m_collect_get_grafts_info_toc.h"
#include "protocol/messages/map_fight/m_collect_get_grafts_info_tos.h"
#include "protocol/messages/map_fight/m_collect_grafts_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
#include "protocol/messages/map_fight/m_map_change_map_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_monster_dead_toc.h"
#include "protocol/messages/map_fight/m_move_sync_toc.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "protocol/messages/mission_welfare/m_mission_do_toc.h"
#include "protocol/messages/mission_welfare/m_mission_do_tos.h"
#include "protocol/messages/mission_welfare/m_mission_list_tos.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/mission_welfare/m_mission_update_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "server/capture_session.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/mission_progress.h"
#include "server/handlers/world_state.h"
#include "server/role_on_map.h"

namespace {

using server::world_sim::Tile;
using server_testing::CaptureSession;

constexpr int kElderWen = 1010101;
constexpr int kSmithHu = 1010102;
constexpr int kHerbalistLan = 1010103;
constexpr int kScoutMa = 1010201;
constexpr int kFerrymanQiu = 1010202;
constexpr int kStewardGao = 1020101;
constexpr int kMerchantZhou = 1020102;
constexpr int kCaravanMasterLei = 1020103;
constexpr int kHermitYun = 1020104;
constexpr int kBoar = 5001;
constexpr int kBandit = 5002;
constexpr int kRiverHerb = 301;

class MissionLine : public ::testing::Test {
protected:
    MissionLine() {
        server_testing::useSampleTables();
        world.setClock([this] { return clock; });
        server::FeatureHandlers::installAll(handlers);
        session.account = "wren";
    }

    void request(const nudol::Message& message) { server_testing::callHandler(handlers, world, session, message); }

    /// A new role through the road: made, logged in, on its first map, its list and welcome held.
    void newRole() {
        proto::m_login_create_role_tos make;
        make.m_role_name = "Wren";
        make.m_category = 1;
        make.m_sex = 1;
        request(make);
        roleId = session.last<proto::m_login_create_role_toc>().m_role.m_role_id;
        ASSERT_NE(roleId, 0);
        proto::m_login_role_tos login;
        login.m_role_id = roleId;
        request(login);
        enter(10101);
        request(proto::m_mission_list_tos{});
    }
    /// A role that stands on the map at the level, holding the missions at status 1.
    void roleHolding(const std::string& missions, int level, int map) {
        roleId = world.createRole("wren", "Wren");
        world.updateRole(roleId, [&](server::Role& role) {
            role.texts["missions"] = missions;
            role.numbers["level"] = level;
            role.numbers["map"] = map;
            role.numbers["tx"] = 10;
            role.numbers["ty"] = 10;
        });
        session.roleId = roleId;
        enter(map);
    }

    void enter(int map) {
        proto::m_map_enter_tos entry;
        entry.m_map_id = map;
        request(entry);
        ASSERT_TRUE(session.last<proto::m_map_enter_toc>().m_succ);
        here = map;
    }
    void stepTo(Tile tile) {
        server_testing::skipTheWalk(world, roleId);
        proto::m_move_walk_tos walk;
        walk.m_pos.m_tx = tile.x;
        walk.m_pos.m_ty = tile.y;
        request(walk);
        at = tile;
    }
    /// A step on the spot brings the world up to the clock.
    void wait(int seconds) {
        clock += seconds;
        stepTo(at);
    }
    /// Walks through the jump point at the tile into the map beyond it.
    void travel(Tile jump, int map) {
        stepTo({jump.x - 1, jump.y});
        proto::m_map_change_map_tos change;
        change.m_map_id = map;
        change.m_tx = jump.x;
        change.m_ty = jump.y;
        request(change);
        ASSERT_TRUE(session.last<proto::m_map_change_map_toc>().m_succ);
        enter(map);
    }

    /// Where a living monster of the type stands on the role's map, and its id; waits for one to come back.
    std::pair<int, Tile> liveMonster(int type) {
        for (int tries = 0; tries < 3; ++tries) {
            auto& w = server::world_sim::mapWorld(world);
            {
                std::lock_guard lock(w.mutex);
                for (const auto& [id, m] : w.monsters)
                    if (m.type == type && m.map == here && !m.dead) return {id, m.tile};
            }
            wait(11);
        }
        ADD_FAILURE() << "no monster of type " << type;
        return {0, {}};
    }
    /// Fights a monster of the type to its death; what the killing blow brought stays in the session.
    void kill(int type) {
        const auto [id, tile] = liveMonster(type);
        stepTo({tile.x + 1, tile.y});
        proto::m_fight_attack_tos hit;
        hit.m_skill_id = 1101;
        hit.m_dest_id = id;
        hit.m_dest_type = server::world_sim::kActorMonster;
        for (int blows = 0; blows < 20; ++blows) {
            request(hit);
            ASSERT_TRUE(session.last<proto::m_fight_attack_toc>().m_succ);
            if (session.sent(proto::m_monster_dead_toc::kName)) return;
        }
        FAIL() << "monster " << id << " did not die";
    }
    /// Gathers a point of the type to its end; what the end brought stays in the session.
    void gather(int type) {
        int id = 0;
        Tile tile;
        for (int tries = 0; tries < 3 && id == 0; ++tries) {
            auto& w = server::world_sim::mapWorld(world);
            {
                std::lock_guard lock(w.mutex);
                for (const auto& [gid, g] : w.gathers)
                    if (g.type == type && g.map == here && !g.gone) {
                        id = gid;
                        tile = g.tile;
                        break;
                    }
            }
            if (id == 0) wait(11);
        }
        ASSERT_NE(id, 0) << "no gather point of type " << type;
        stepTo({tile.x, tile.y + 1});
        proto::m_collect_get_grafts_info_tos start;
        start.m_collect_id = id;
        request(start);
        ASSERT_TRUE(session.last<proto::m_collect_get_grafts_info_toc>().m_succ);
        wait(3);
        ASSERT_TRUE(session.sent(proto::m_collect_grafts_toc::kName));
    }

    void doMission(int mission, int npc) {
        proto::m_mission_do_tos request_;
        request_.m_mission_id = mission;
        request_.m_npc_id = npc;
        request(request_);
    }
    proto::p_mission_info held(int mission) {
        for (const auto& m : server::missions::missionList(world, roleId).m_missions)
            if (m.m_id == mission) return m;
        return {};
    }
    int level() const { return static_cast<int>(world.role(roleId)->number("level")); }

    std::int64_t clock = 1'772'874'300;
    server::World world;
    CaptureSession session;
    server::HandlerSet handlers;
    int roleId = 0;
    int here = 0;
    Tile at{18, 11};
};

TEST_F(MissionLine, AKillAndAGatherInTheWorldMoveTheirCountersAndNothingElseDoes) {
    roleHolding("1004:1:0:0:;1005:1:0:0:", 3, 10102);
    doMission(1004, kScoutMa);
    doMission(1005, kScoutMa);
    ASSERT_EQ(held(1004).m_status, 2);
    ASSERT_EQ(held(1005).m_status, 2);

    kill(kBandit);  // not a boar
    EXPECT_TRUE(session.all<proto::m_mission_listener_toc>().empty());

    struct Case {
        const char* what;
        std::function<void()> act;
        int mission;
        int needed;
    };
    const std::vector<Case> cases{
        {"a boar", [&] { kill(kBoar); }, 1004, 5},
        {"a herb", [&] { gather(kRiverHerb); }, 1005, 3},
    };
    for (const Case& c : cases) {
        c.act();
        const auto counters = session.all<proto::m_mission_listener_toc>();
        ASSERT_EQ(counters.size(), 1u) << c.what;
        EXPECT_EQ(counters[0].m_kind, 0) << c.what;
        EXPECT_EQ(counters[0].m_mission_id, c.mission) << c.what;
        EXPECT_EQ(counters[0].m_listener.m_current_num, 1) << c.what;
        EXPECT_EQ(counters[0].m_listener.m_need_num, c.needed) << c.what;
        // Kept with the role.
        ASSERT_EQ(held(c.mission).m_listeners.size(), 1u) << c.what;
        EXPECT_EQ(held(c.mission).m_listeners[0].m_current_num, 1) << c.what;
    }

    // The client reports a work step (it has no NPC) with NPC 0 at every refresh: that is no hand-in, and no toast.
    doMission(1004, 0);
    EXPECT_TRUE(session.bodies.empty());
    EXPECT_EQ(held(1004).m_status, 2);
}

TEST_F(MissionLine, RunsFromTheWelcomeToItsLastHandInAndLevel) {
    newRole();
    ASSERT_EQ(session.last<proto::m_mission_update_toc>().m_missions.at(0).m_id, 1001);

    struct Step {
        int mission;
        int giver;
        std::function<void()> work;  // none: a talk, done on accepting
        int taker;
    };
    const std::vector<Step> line{
        {1001, kElderWen, {}, kSmithHu},
        {1002, kSmithHu, {}, kHerbalistLan},
        {1003, kHerbalistLan,
         [&] {
             travel({34, 14}, 10102);
         },
         kScoutMa},
        {1004, kScoutMa,
         [&] {
             for (int n = 0; n < 5; ++n) kill(kBoar);
         },
         kScoutMa},
        {1005, kScoutMa,
         [&] {
             for (int n = 0; n < 3; ++n) gather(kRiverHerb);
         },
         kScoutMa},
        {1006, kScoutMa,
         [&] {
             for (int n = 0; n < 3; ++n) kill(kBandit);
         },
         kFerrymanQiu},
        {1007, kFerrymanQiu,
         [&] {
             travel({54, 6}, 10201);
         },
         kStewardGao},
        {1008, kStewardGao, {}, kMerchantZhou},
        {1009, kMerchantZhou, {}, kCaravanMasterLei},
        {1010, kCaravanMasterLei, {}, kHermitYun},
    };
    for (const Step& s : line) {
        SCOPED_TRACE(s.mission);
        ASSERT_EQ(held(s.mission).m_status, 1);
        doMission(s.mission, s.giver);
        ASSERT_EQ(session.last<proto::m_mission_do_toc>().m_status, 1);
        if (s.work) {
            EXPECT_EQ(held(s.mission).m_status, 2);
            s.work();
            // The last counter's news: the mission waits for its hand-in.
            const auto ready = session.last<proto::m_mission_update_toc>();
            ASSERT_EQ(ready.m_missions.size(), 1u);
            EXPECT_EQ(ready.m_missions[0].m_status, 3);
        }
        ASSERT_EQ(held(s.mission).m_status, 3);
        doMission(s.mission, s.taker);
        const auto done = session.last<proto::m_mission_do_toc>();
        EXPECT_EQ(done.m_status, 3);
        EXPECT_GT(done.m_reward.m_bonus, 0);
        EXPECT_EQ(session.last<proto::m_mission_update_toc>().m_del_list, std::vector<int>{s.mission});
    }

    // The last hand-in reaches level 6; the next mission waits far above it, so the line stands where it ended.
    EXPECT_EQ(session.last<proto::m_role2_levelup_toc>().m_level, 6);
    EXPECT_EQ(level(), 6);
    // The changes that follow it make the client show the new level (kind 32) and its numbers.
    const auto changes = session.last<proto::m_role2_attr_change_toc>().m_changes;
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().m_type, 32);
    EXPECT_EQ(changes.front().m_value, 6);
    const auto power = std::find_if(changes.begin(), changes.end(), [](const auto& c) { return c.m_type == 44; });
    ASSERT_NE(power, changes.end());  // the role head's power rises with the level
    EXPECT_EQ(power->m_value, 600);
    // Iron Wall, which asks for level 6 and no item, comes with the level.
    const auto skills = session.last<proto::m_skill_getskills_toc>().m_skills;
    EXPECT_TRUE(std::any_of(skills.begin(), skills.end(), [](const auto& s) { return s.m_skill_id == 1103; }));
    const auto left = server::missions::missionList(world, roleId).m_missions;
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].m_id, 1011);
    EXPECT_EQ(left[0].m_status, 1);
    doMission(1011, kHermitYun);
    EXPECT_EQ(session.last<proto::m_mission_do_toc>().m_code, 24);

    // Nothing on the way was refused with a toast, and no step was ever answered.
    for (const auto& body : session.everything) {
        const std::string name = server_testing::nameOfBody(body);
        EXPECT_NE(name, proto::m_broadcast_general_toc::kName);
        EXPECT_NE(name, proto::m_move_sync_toc::kName);
    }
}

}  // namespace
