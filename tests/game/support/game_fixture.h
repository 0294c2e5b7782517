/*
 * Stands in for the world, HUD and shell that the receive handlers reach through the game ports,
 * so that a test can feed them messages without a running game. HandlerTest owns one fake of each
 * kind and installs the world and shell as it is constructed; the HUD stays uninstalled until
 * inGame() or the test itself sets it. A message given to deliver() goes through the dispatcher to
 * its registered handler, which may ask the fakes for units or call them. The fakes answer from
 * plain public fields and record calls in lists and counters, which the test then checks.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/support/model_fixture.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "net/receive_queue.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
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
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

// The game around the receive handlers as a test sets it up: a world whose units exist for the ids a test names
// (or for every id), a HUD that notes what was asked of it, and a shell that keeps its message boxes.

class FakeRole : public game::OwnCharacter {
public:
    explicit FakeRole(std::string roleName) : _name(std::move(roleName)) {}
    std::string name() const override { return _name; }
    // Only the text is kept; the two numbers that come with it cannot be checked through this
    // fake.
    void bubble(const std::string& text, int, int) override { bubbles.push_back(text); }
    void setDeading() override { ++deaths; }
    void setTilePos(int x, int y) override { tile = {x, y}; }
    // Reviving is recorded only as a move: the tile comes from pos, and deaths stays as it was.
    void relive(int, int, int, const proto::p_pos& pos, int) override { tile = {pos.m_tx, pos.m_ty}; }
    bool autoFight() const override { return fighting; }
    void setAutoFight(bool on) override { fighting = on; }

    std::vector<std::string> bubbles;
    int deaths = 0;
    std::pair<int, int> tile{};
    bool fighting = false;

private:
    std::string _name;
};

// Own character, other characters, monsters and server NPCs are looked up separately. With
// everyUnit off, a lookup of an unknown character and each monster or NPC lookup gives null, which
// drives the handlers down their paths for an absent unit.
class FakeWorld : public game::GameWorld {
public:
    game::OwnCharacter* ownCharacter() override { return own.get(); }
    game::RoleUnit* character(int id) override {
        // Creates the character on its first lookup and returns the same one afterwards, since
        // try_emplace leaves an existing entry alone. Pointers already handed out stay valid
        // because std::map does not move its elements on insertion.
        if (everyUnit) return &others.try_emplace(id, "other").first->second;
        const auto it = others.find(id);
        return it == others.end() ? nullptr : &it->second;
    }
    // One object serves all monster ids, so a change made through one id is seen through the
    // others.
    game::MonsterUnit* monster(int) override { return everyUnit ? &anyMonster : nullptr; }
    game::ServerNpcUnit* serverNpc(int) override { return everyUnit ? &anyNpc : nullptr; }
    /// A map of 100 x 100 tiles.
    bool onMap(int x, int y) const override { return x >= 0 && y >= 0 && x < 100 && y < 100; }
    int currentMapId() const override { return mapId; }
    int mapType() const override { return mapKind; }
    void createMonster(const proto::p_map_monster&, bool) override { ++created; }
    void createCharacter(const proto::p_map_role&) override { ++created; }
    void createDropThing(const proto::p_map_dropthing&) override { ++created; }
    void runEvent(const std::string& link) override { events.push_back(link); }

    std::unique_ptr<FakeRole> own;
    std::map<int, FakeRole> others;
    bool everyUnit = false;
    game::MonsterUnit anyMonster;
    game::ServerNpcUnit anyNpc;
    int mapId = 0;
    int mapKind = 0;
    // Counts monsters, characters and dropped things together.
    int created = 0;
    std::vector<std::string> events;
};

class FakeHud : public game::GameHud {
public:
    bool firstLoading() const override { return loading; }
    void setChatLine(const std::string& markup) override { chatLines.push_back(markup); }
    void setCountryBlink(bool on, bool blink) override { blinks.emplace_back(on, blink); }
    void splashProgress(int percent) override { splash = percent; }

    bool loading = false;
    int splash = 0;
    std::vector<std::string> chatLines;
    std::vector<std::pair<bool, bool>> blinks;
};

class FakeShell : public game::GameShell {
public:
    void messageBox(const std::string& text) override { boxes.push_back(text); }
    // Shares the boxes list with messageBox and keeps only the newest ok callback; the cancel
    // callback is dropped. A test presses OK by calling lastOk.
    void confirmBox(const std::string& text, std::function<void()> ok, std::function<void()>) override {
        boxes.push_back(text);
        lastOk = std::move(ok);
    }
    void marquee(const std::string& text) override { marquees.push_back(text); }
    void playVoice(const std::string& location) override { voices.push_back(location); }
    bool autoPlayMapVoice() const override { return autoVoice; }

    std::vector<std::string> boxes;
    std::vector<std::string> marquees;
    std::vector<std::string> voices;
    std::function<void()> lastOk;
    bool autoVoice = false;
};

/// Registers every handler and installs the fakes; the HUD only while `inGame()` says so.
class HandlerTest : public ModelTest {
protected:
    HandlerTest() {
        game::registerHandlers();
        game::setWorld(&world);
        game::setShell(&shell);
    }
    // The ports hold plain pointers to members of this object, so they are cleared here, before
    // those members are destroyed. Clearing the handlers too lets the next test register them
    // afresh.
    ~HandlerTest() override {
        game::setWorld(nullptr);
        game::setShell(nullptr);
        game::setHud(nullptr);
        proto::clearRecvHandlers();
    }
    // The own character exists only from this call on; before it, ownCharacter() returns null.
    void inGame() {
        game::setHud(&hud);
        world.own = std::make_unique<FakeRole>("me");
    }

    /// Hands a message to its receive handler the way the drain does.
    template <class M>
    void deliver(const M& message) {
        // The handler gets a heap copy held by an intrusive_ptr, so a message that is a local of
        // the test is never put under reference counting.
        boost::intrusive_ptr<nudol::Message> copy(new M(message));
        proto::g_dispatch_msg(copy.get());
    }

    FakeWorld world;
    FakeHud hud;
    FakeShell shell;
};
