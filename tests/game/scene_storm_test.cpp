// The storm of random server messages in play on the real scene units: the object manager, the own character and
// every unit the messages create, on the engine in an offscreen window.

#include <gtest/gtest.h>

#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "game/handlers/handler_table.h"
#include "game/handlers/object_manager_world.h"
#include "game/support/storm_filler.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_change_pos_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_find_monster_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shared_records/p_walk_path.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "world/units/units_test.h"

namespace {

// The test world's straight-line paths are walked tile by tile: targets are held to its grid.
class BoundedWorld : public units_testing::TestWorld {
public:
    // Both ends are pulled into 0 to 99 before the base class builds the path, so a target at
    // 2000000 is walked to as 99 and the number of steps stays small.
    std::vector<XPoint2D> findPath(const XPoint2D& from, const XPoint2D& to, bool any) const override {
        auto inside = [](int v) { return std::clamp(v, 0, 99); };
        return TestWorld::findPath({inside(from.x), inside(from.y)}, {inside(to.x), inside(to.y)}, any);
    }
};

// The scene units take the server's tiles as they come; the storm keeps them on the test map, so that it tries the
// handlers and not the arithmetic of positions far off any map.
class TilesOnTheMap final : public proto::FieldVisitor {
public:
    // Changes a number only while the visit is inside a position record. Ids, levels and amounts
    // elsewhere keep their random values, which the handlers are meant to meet.
    void field(int, int& v) override {
        if (_inPos > 0) v = std::clamp(v, 0, 99);
    }
    void field(int, bool&) override {}
    void field(int, double&) override {}
    void field(int, std::string&) override {}
    void field(int, std::vector<int>& v) override {
        if (_inPos > 0) {
            for (auto& i : v) i = std::clamp(i, 0, 99);
        }
    }
    void field(int, std::vector<bool>&) override {}
    void field(int, std::vector<std::string>&) override {}
    void record(int, proto::RecordRef r) override {
        const bool pos = r.name == "p_pos" || r.name == "p_walk_path";
        // A depth and not a flag: a position record inside another raises it to 2 and lowers it to
        // 1 again, so the remaining fields of the outer one are still clamped. Other record types
        // add 0.
        _inPos += pos;
        r.visit(r.object, *this);
        _inPos -= pos;
    }
    void records(int pos, proto::RecordListRef r) override {
        // List elements take the same way as single records, so positions nested at any depth are
        // reached.
        for (std::size_t i = 0; i < r.size(r.list); ++i) record(pos, r.at(r.list, i));
    }

private:
    int _inPos = 0;
};

void keepOnTheMap(nudol::Message& message) {
    // These two messages carry their tile in fields of their own and not in a position record, so
    // the visitor passes over them. The cast gives null for other message types.
    if (auto* pos = dynamic_cast<proto::m_map_change_pos_toc*>(&message)) {
        pos->m_tx = std::clamp(pos->m_tx, 0, 99);
        pos->m_ty = std::clamp(pos->m_ty, 0, 99);
    }
    if (auto* find = dynamic_cast<proto::m_role2_find_monster_toc*>(&message)) {
        find->m_tx = std::clamp(find->m_tx, 0, 99);
        find->m_ty = std::clamp(find->m_ty, 0, 99);
    }
}

class SceneStorm : public units_testing::UnitsTest {
protected:
    // The base class comes first because it builds the world whose root and role are handed to the
    // bounded one. From then on the units ask the bounded world for paths, while the handlers and
    // the mission cache work on the object manager.
    void SetUp() override {
        UnitsTest::SetUp();
        bounded.root = world.root;
        bounded.role = world.role;
        setUnitContext(&bounded);
        game::registerHandlers();
        game::setWorld(&objects);
        XMissionCache::Instance()->setWorld(&objects);
    }
    // The mission cache and the game hold plain pointers to a member of this fixture, so both are
    // reset before the fixture is destroyed. The base class goes last, as its world was needed by
    // everything set up after it.
    void TearDown() override {
        XMissionCache::Instance()->setWorld(nullptr);
        XMissionCache::Instance()->clear();
        game::setWorld(nullptr);
        proto::clearRecvHandlers();
        UnitsTest::TearDown();
    }

    BoundedWorld bounded;
    game::ObjectManagerWorld objects;
};

// There are no expectations on values: the test passes when all messages are handled and all
// frames run to the end.
TEST_F(SceneStorm, InPlayOnTheSceneUnits) {
    enterMap(10, 10);
    const auto names = storm::readableMessages();
    for (int round = 0; round < 6; ++round) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const boost::intrusive_ptr<nudol::Message> message(proto::g_factory_create(names[i]));
            // The seed depends only on round and index, so a failure comes back on the next run:
            // round 2, index 5 gives 2000 + 5 + 17 = 2022. Seeds do not repeat between rounds
            // while there are at most 1000 names.
            storm::StormFiller filler(static_cast<std::uint32_t>(round * 1000 + i) + 17);
            const auto* info = proto::findClass(names[i]);
            info->visit(*message, filler);
            TilesOnTheMap onTheMap;
            // Clamping has to follow the filling, which would otherwise overwrite it, and come
            // before the dispatch.
            info->visit(*message, onTheMap);
            keepOnTheMap(*message);
            // Set again for each message, since a random message may have changed the role. Odd
            // rounds use the storm's own role id and even rounds 7, so the handlers run under two
            // identities.
            XRoleCache::Instance()->_role.m_base.m_role_id = round % 2 ? storm::kOwnRoleId : 7;
            proto::g_dispatch_msg(message.get());
            // A frame runs only at every 25th message, so units are created, changed and removed
            // several times between two updates, as in a burst from the server.
            if (i % 25 == 0) frames(1);
        }
        frames(5);
    }
}

}  // namespace
