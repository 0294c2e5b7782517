/*
 * Runs the client's world against a game server in the same process, joined by the real link on
 * the loopback address. Messages from the server reach the handlers below, which change the world
 * and its units; requests go back through proto::send. A test logs in, gives orders to the own
 * character and then calls pumpUntil, which plays frames until a condition holds or time runs out.
 * The handlers are plain functions, so they share their state through the singletons and one
 * counter.
 */
#pragma once

#include <chrono>
#include <initializer_list>
#include <thread>

#include "features/character/skills/skill_cache.h"
#include "net/game_link.h"
#include "net/link_host.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"
#include "net/send.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_enter_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_quit_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_map_quit_toc.h"
#include "protocol/messages/map_fight/m_map_slice_enter_toc.h"
#include "protocol/messages/map_fight/m_map_update_actor_mapinfo_toc.h"
#include "protocol/messages/map_fight/m_monster_dead_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "world/battle/fight_case.h"
#include "world_fixture.h"

// The game's own world on the local server: the real link, the units and the own character, with the few receive
// handlers of the game core that the journeys need played by these lines.

namespace world_testing {

/// Sends through the real link; texts are their ids.
class LinkServices : public features::GameServices {
public:
    void send(nudol::Message& message) override { proto::send(&message); }
    std::string text(int id) const override { return std::to_string(id); }
};

namespace journey_handlers {

// Tests wait on this count to know that a map is in place: 1 after the login, 2 after the first
// jump, 3 after the second. It is shared by the tests of a program, so SetUp sets it back to 0.
inline int enteredMaps = 0;

// Builds the new map in a fixed order: first the map, then the message that lists its units, then
// the units themselves. A route over several maps can go on only when the own character stands on
// the new map, so it is advanced last, and the count rises after everything is done.
inline void onMapEnter(proto::m_map_enter_toc* message) {
    XWorld* world = XWorld::Instance();
    world->_mapId = message->m_map_id;
    world->_mapType = 0;
    std::vector<proto::p_active_jump_point> jumps = message->m_jump_points;
    world->loadMapByID(message->m_map_id, jumps);
    world->_mapReady = true;
    // The handler has only a plain pointer, so a copy with its own reference count is made for the
    // object manager to hold.
    boost::intrusive_ptr<proto::m_map_enter_toc> held(new proto::m_map_enter_toc(*message));
    auto* objects = ObjectManager::Instance();
    objects->setMapEnterMessage(held);
    objects->createMyCharacter();
    objects->createCharacters();
    objects->createMonsters();
    objects->createNpcs();
    objects->createDropThings();
    world->advanceMoveWayPoints();
    ++enteredMaps;
}
// A change of map takes two steps: this answer stops the world and asks to enter the new map, and
// onMapEnter sets it going again. A refused change leaves the current map running.
inline void onChangeMap(proto::m_map_change_map_toc* message) {
    if (!message->m_succ) return;
    XWorld::Instance()->_mapReady = false;
    proto::m_map_enter_tos enter;
    enter.m_map_id = message->m_map_id;
    proto::send(&enter);
}
inline void onSliceEnter(proto::m_map_slice_enter_toc* message) {
    for (auto& role : message->m_roles) ObjectManager::Instance()->createCharacter(&role);
}
inline void onMapQuit(proto::m_map_quit_toc* message) {
    ObjectManager::Instance()->removeCharacter(message->m_role_id);
}
inline void onWalkPath(proto::m_move_walk_path_toc* message) {
    ObjectManager::Instance()->updateCharacterMove(message);
}
inline void onAttack(proto::m_fight_attack_toc* message) {
    if (message->m_succ) FightCase::Instance()->recv_fight_attack(message);
}
inline void onActorInfo(proto::m_map_update_actor_mapinfo_toc* message) {
    // News of a monster that is no longer here is dropped.
    if (auto* monster = ObjectManager::Instance()->getMonster(message->m_actor_id)) {
        monster->setHp(message->m_monster.m_hp);
        monster->updateSmallHpPct();
    }
}
inline void onMonsterDead(proto::m_monster_dead_toc* message) {
    ObjectManager::Instance()->deadMonster(message->m_monster_id, message->m_src_id);
}
inline void onDrops(proto::m_map_dropthing_enter_toc* message) {
    for (auto& drop : message->m_dropthings) ObjectManager::Instance()->createDropThing(&drop);
}
inline void onDropsGone(proto::m_map_dropthing_quit_toc* message) {
    for (int id : message->m_drop_ids) ObjectManager::Instance()->removeDropThing(id);
}

}  // namespace journey_handlers

// Members and SetUp together bring up both ends of the link. A failed ASSERT in SetUp makes
// googletest skip the test body, though TearDown still runs.
class JourneyTest : public WorldTest {
protected:
    void SetUp() override {
        using namespace journey_handlers;
        WorldTest::SetUp();
        enteredMaps = 0;
        // The login is answered by this short handler, which binds the session to the role id in
        // the request.
        game.on(proto::m_login_role_tos::kName,
                [](server::Request& r) { r.session.roleId = server::requestAs<proto::m_login_role_tos>(r).m_role_id; });
        ASSERT_NE(game.start(), 0);
        role = world.createRole("a", "Ann");
        // The client must know its role id before it enters a map, as the login here does not fill
        // the role cache.
        XRoleCache::Instance()->_role.m_base.m_role_id = role;
        net::useProtocolClasses();
        // Handlers are in place before the link opens, so no early message finds them absent.
        proto::registerRecvHandler<proto::m_map_enter_toc>(&onMapEnter);
        proto::registerRecvHandler<proto::m_map_change_map_toc>(&onChangeMap);
        proto::registerRecvHandler<proto::m_map_slice_enter_toc>(&onSliceEnter);
        proto::registerRecvHandler<proto::m_map_quit_toc>(&onMapQuit);
        proto::registerRecvHandler<proto::m_move_walk_path_toc>(&onWalkPath);
        proto::registerRecvHandler<proto::m_fight_attack_toc>(&onAttack);
        proto::registerRecvHandler<proto::m_map_update_actor_mapinfo_toc>(&onActorInfo);
        proto::registerRecvHandler<proto::m_monster_dead_toc>(&onMonsterDead);
        proto::registerRecvHandler<proto::m_map_dropthing_enter_toc>(&onDrops);
        proto::registerRecvHandler<proto::m_map_dropthing_quit_toc>(&onDropsGone);
        features::setGameServices(&services);
        Client::Instance()->init("127.0.0.1", game.port());
        // The connection is made while frames run, so SetUp plays them until the link reports
        // itself open.
        ASSERT_TRUE(pumpUntil([] { return Client::Instance()->m_connected.load(); }));
    }
    void TearDown() override {
        // The link is closed before the handlers go, and the world is torn down last, since the
        // handlers work on it.
        Client::Instance()->resetConnect();
        proto::clearRecvHandlers();
        proto::setMessageMaker(nullptr);
        WorldTest::TearDown();
    }

    /// Logs the role in and enters the map it stands on.
    void logInAndEnter() {
        proto::m_login_role_tos login;
        login.m_role_id = role;
        // The entry follows without waiting for an answer to the login, so the order of the two
        // sends matters: the session has to have its role first.
        proto::send(&login);
        proto::m_map_enter_tos enter;
        enter.m_map_id = 10101;
        proto::send(&enter);
        // Waits for exactly 1, so this can be called once per test, before any jump.
        ASSERT_TRUE(pumpUntil([] { return journey_handlers::enteredMaps == 1; }));
    }
    // Puts the skills, each at level 1, straight into the client's cache as if the server had
    // listed them. Nothing is sent, so it can be called before the login.
    static void learn(std::initializer_list<int> ids) {
        boost::intrusive_ptr<proto::m_skill_getskills_toc> skills(new proto::m_skill_getskills_toc);
        for (int id : ids) {
            proto::p_role_skill skill;
            skill.m_skill_id = id;
            skill.m_level = 1;
            skills->m_skills.push_back(skill);
        }
        XSkillCache::Instance()->recv_skill_getskills(skills);
    }

    /// One frame of the game: the link's pump, the world, the engine; the battle's clock moves with it.
    void frame() {
        // 1000 / 24 is 41.67, so one frame moves the battle's clock by 42 ms, close to the step
        // given to the updates below.
        now += 42;
        Client::Instance()->update(1.0f / 24);
        // Between two maps the world stands still, while the link is still pumped so that the
        // entry message can arrive.
        if (XWorld::Instance()->_mapReady) XWorld::Instance()->update(1.0f / 24);
        step();
    }
    // Returns false when the limit passes, so callers have to check the result. A condition that
    // already holds returns true without playing a frame.
    template <class Condition>
    bool pumpUntil(Condition done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        // The limit is real time, while game time moves 42 ms a frame: with short frames, a few
        // real seconds hold minutes of play.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    server::World world;
    // Declared after the world it refers to, so it is built later and destroyed earlier.
    server::GameServer game{world};
    LinkServices services;
    int role = 0;
};

}  // namespace world_testing
