// The local server's mission line, settings, shortcuts and feedback: a new role's welcome and its first mission
// from accepting to hand-in and level-up over a game link, the counters the world's events move, what survives a
// restart, the feedback form's password, and the sample content the line stands on.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/mission_tables.h"
#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/login_system/m_auth_key_toc.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_broadcast_general_toc.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/login_system/m_shortcut_update_tos.h"
#include "protocol/messages/login_system/m_system_config_change_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "protocol/messages/login_system/p_shortcut.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/mission_welfare/m_mission_do_toc.h"
#include "protocol/messages/mission_welfare/m_mission_do_tos.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/m_mission_list_tos.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/mission_welfare/m_mission_update_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "server/capture_session.h"
#include "server/core/local_server.h"
#include "server/core/protocol_glue.h"
#include "server/handler_call.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mission_progress.h"
#include "server/handlers/role_settings.h"
#include "server/handlers/world_state.h"
#include "server/wire_client.h"
#include "support/common/temp_folder.h"

using namespace testing_server;

namespace {

// Checks the mission features at three depths. The journey tests run a whole LocalServer and talk
// to it over a game link, then start a second server on the same data folder to see what was kept.
// The counter tests skip the link: they call handlers and mission functions on a bare World and
// read the bodies that a capturing session collects. The feedback tests post forms over HTTP, and
// the content test reads the sample files as text and compares them with each other and with the
// server's spawns.
constexpr int kElderWen = 1010101;
constexpr int kSmithHu = 1010102;
constexpr int kScoutMa = 1010201;

// Encodes a message as the client sends it, for Link::send to put on the wire.
std::string clientBody(const nudol::Message& m) {
    nudol::ByteArray out;
    proto::encodeBody(m, out);
    return out.toString();
}

// Reads just the record name of a body, so that a body can be sorted by kind before it is decoded.
// The index goes back to the start because the name is read from there.
std::string nameOf(const std::string& body) {
    nudol::ByteArray in;
    in.setData(body.data(), static_cast<int>(body.size()));
    in.resetIndex();
    return proto::readRecordName(in);
}

template <class M>
M read(const std::string& body) {
    return server::receivedAs<M>(body);
}

/// A game link that remembers what came before the message it waits for.
class Link {
public:
    explicit Link(std::uint16_t port) : _client(port) {}
    void send(const nudol::Message& m) { _client.sendBody(clientBody(m)); }

    /// The bodies up to and including the next one of this name; empty when it didn't come.
    std::vector<std::string> until(const std::string& name) {
        // The loop ends on the wanted name or on an empty body, which stands for nothing more
        // coming. In the second case the bodies seen so far are dropped, so an empty result means
        // failure and a filled one ends with the wanted message.
        std::vector<std::string> seen;
        for (;;) {
            std::string body = _client.nextBody();
            if (body.empty()) return {};
            // The name is compared before the body is moved into the list, since nothing can be
            // read from it afterwards.
            const bool found = nameOf(body) == name;
            seen.push_back(std::move(body));
            if (found) return seen;
        }
    }
    template <class M>
    M next() {
        // Messages that came before the wanted one are consumed and lost here. Two calls in a row
        // therefore have to ask in the order of arrival; where the earlier messages matter, a test
        // uses until and allOf instead.
        const auto seen = until(M::kName);
        EXPECT_FALSE(seen.empty()) << M::kName;
        // A message that didn't come is recorded as a failure, and the test goes on with a
        // default-made one, so later checks on it may fail as well.
        return seen.empty() ? M{} : read<M>(seen.back());
    }

private:
    WireClient _client;
};

template <class M>
std::vector<M> allOf(const std::vector<std::string>& bodies) {
    // Keeps the order of arrival, and stays empty when no body has the name, which some tests
    // check for.
    std::vector<M> out;
    for (const auto& body : bodies)
        if (nameOf(body) == M::kName) out.push_back(read<M>(body));
    return out;
}

// Runs a real server on a temporary folder. The folder belongs to the fixture, not to a server, so
// a second start() in the same test finds what the first one stored.
class MissionJourney : public ::testing::Test {
protected:
    void SetUp() override { server_testing::useSampleTables(); }

    // Makes a server on the fixture's folder and starts it. The line key and the test login are
    // set between making and starting it; the account is added once it runs, on a restart as well.
    std::unique_ptr<server::LocalServer> start() {
        server::LocalServer::Options options;
        options.dataFolder = folder.path().string();
        auto local = std::make_unique<server::LocalServer>(options);
        // enter() sends this same key in its key check, so the two have to change together.
        local->settings().testLineKey = "line-key-for-the-test";
        local->settings().testLogin = true;
        EXPECT_TRUE(local->start());
        local->world().addAccount("wanderer", "a password");
        return local;
    }

    /// Opens a link and plays the role: the key check, and the role made first when there is none.
    void enter(Link& link, bool create) {
        proto::m_auth_key_tos auth;
        auth.m_account = "wanderer";
        auth.m_key = "line-key-for-the-test";
        link.send(auth);
        // An ASSERT in a helper leaves only the helper. When a step fails here the calling test
        // still runs on, without a role in the world.
        ASSERT_TRUE(link.next<proto::m_auth_key_toc>().m_succ);
        if (create) {
            proto::m_login_create_role_tos make;
            make.m_role_name = "Wanderer";
            make.m_category = 1;
            make.m_sex = 1;
            link.send(make);
            const auto made = link.next<proto::m_login_create_role_toc>();
            ASSERT_TRUE(made.m_succ) << made.m_reason;
            // Kept in the fixture, so a test can look the role up by the same id in the server it
            // starts later.
            roleId = made.m_role.m_role_id;
        }
        proto::m_login_role_tos login;
        login.m_role_id = roleId;
        link.send(login);
        ASSERT_TRUE(link.next<proto::m_login_role_toc>().m_succ);
        proto::m_map_enter_tos map;
        map.m_map_id = 10101;
        link.send(map);
        ASSERT_TRUE(link.next<proto::m_map_enter_toc>().m_succ);
    }

    // Sends one request for both accepting and handing in. Which of the two happens depends on the
    // mission's state and the NPC, and the caller reads the answer itself.
    void doMission(Link& link, int mission, int npc) {
        proto::m_mission_do_tos request;
        request.m_mission_id = mission;
        request.m_npc_id = npc;
        link.send(request);
    }

    // Holds the data of both server runs of a test, and so has to outlive them.
    mirewood_test::TempFolder folder{"mirewood-missions"};
    int roleId = 0;
};

TEST_F(MissionJourney, WelcomesANewRoleAndTakesItsFirstMissionToHandInAndTheNextLevel) {
    auto local = start();
    Link link(local->game().port());
    enter(link, true);

    // The list, then the update that opens the guidance.
    link.send(proto::m_mission_list_tos{});
    const auto list = link.next<proto::m_mission_list_toc>();
    ASSERT_EQ(list.m_missions.size(), 1u);
    EXPECT_EQ(list.m_missions[0].m_id, 1001);
    const auto welcome = link.next<proto::m_mission_update_toc>();
    ASSERT_EQ(welcome.m_missions.size(), 1u);
    EXPECT_EQ(welcome.m_missions[0].m_id, 1001);
    EXPECT_EQ(welcome.m_missions[0].m_type, 1);
    EXPECT_EQ(welcome.m_missions[0].m_status, 1);
    EXPECT_EQ(welcome.m_missions[0].m_step, 0);

    // The welcome comes once: a second list is the list alone.
    link.send(proto::m_mission_list_tos{});
    link.send(proto::m_system_heartbeat_tos{});
    // The heartbeat marks the end of the wait: its reply comes after what the second list request
    // caused, so a second welcome would be among these bodies.
    const auto second = link.until(proto::m_system_heartbeat_toc::kName);
    EXPECT_TRUE(allOf<proto::m_mission_update_toc>(second).empty());

    // Smith Hu doesn't give it; Elder Wen does. A talk mission is ready to hand in at once.
    doMission(link, 1001, kSmithHu);
    const auto refusal = link.next<proto::m_broadcast_general_toc>();
    EXPECT_EQ(refusal.m_kind, 2930);
    doMission(link, 1001, kElderWen);
    // The reply carries the status that the request acted on, 1 for accepting and 3 for a hand-in.
    // The update after it carries the new state, here 3, since a talk has no counter to wait for.
    EXPECT_EQ(link.next<proto::m_mission_do_toc>().m_status, 1);
    const auto accepted = link.next<proto::m_mission_update_toc>();
    ASSERT_EQ(accepted.m_missions.size(), 1u);
    EXPECT_EQ(accepted.m_missions[0].m_status, 3);
    EXPECT_EQ(accepted.m_missions[0].m_step, 2);

    // Handed in at Smith Hu: the goods, a level, the reward and, judged at the new level, the next mission.
    doMission(link, 1001, kSmithHu);
    // The update comes last, so one wait collects the goods, the reply and the level-up before it.
    // Asking for each with next would tie the test to their order and drop whatever came in
    // between.
    const auto seen = link.until(proto::m_mission_update_toc::kName);
    ASSERT_FALSE(seen.empty());
    const auto done = allOf<proto::m_mission_do_toc>(seen);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].m_status, 3);
    EXPECT_EQ(done[0].m_reward.m_bonus, 100);
    const auto updates = allOf<proto::m_mission_update_toc>(seen);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].m_del_list, std::vector<int>{1001});
    ASSERT_EQ(updates[0].m_missions.size(), 1u);
    EXPECT_EQ(updates[0].m_missions[0].m_id, 1002);
    EXPECT_EQ(updates[0].m_missions[0].m_status, 1);
    EXPECT_FALSE(allOf<proto::m_goods_update_toc>(seen).empty());
    // Of the three classes' weapons that the mission offers, an Iron Temple role gets its own alone.
    std::vector<int> weapons;
    for (const auto& update : allOf<proto::m_goods_update_toc>(seen)) {
        for (const auto& goods : update.m_goods)
            if (goods.m_type == 1) weapons.push_back(goods.m_type_id);
    }
    EXPECT_EQ(weapons, std::vector<int>{10010001});
    EXPECT_EQ(done[0].m_reward.m_props.size(), 2u);
    const auto levels = allOf<proto::m_role2_levelup_toc>(seen);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].m_level, 2);

    // Handing in again gives nothing more.
    doMission(link, 1001, kSmithHu);
    EXPECT_EQ(link.next<proto::m_broadcast_general_toc>().m_kind, 2930);
    // The first server has to stop before the next start(): the assignment below destroys the old
    // object only after start() has returned, so without this both would run on one data folder.
    local->stop();

    // After a restart the role holds the next mission and its level.
    local = start();
    const auto role = local->world().role(roleId);
    ASSERT_TRUE(role);
    EXPECT_EQ(role->number("level"), 2);
    const auto kept = server::missions::missionList(local->world(), roleId);
    ASSERT_EQ(kept.m_missions.size(), 1u);
    EXPECT_EQ(kept.m_missions[0].m_id, 1002);
    // The reward goods are read from the stored bag of the restarted server, not from the messages
    // seen earlier.
    EXPECT_EQ(server::ItemStore::load(*role).held(20010001), 5);
    local->stop();
}

// Stores settings and a shortcut bar through the link, restarts, and reads both back through the
// server's own functions. A second role, made after the restart, shows that the stored values
// belong to one role and aren't handed to others.
TEST_F(MissionJourney, KeepsSettingsAndShortcutsPerRoleAcrossARestart) {
    auto local = start();
    {
        // The inner block closes the link before the server stops.
        Link link(local->game().port());
        enter(link, true);
        proto::m_system_config_change_tos change;
        // Only some fields are changed, and each kind of value is covered: a number, a flag, a
        // list of flags and a list of skill ids.
        change.m_config.m_music_volume = 12;
        change.m_config.m_hide_roles = true;
        change.m_config.m_pick_equip_quality = {true, true, true};
        change.m_config.m_hook_skills = {1101, 1102, 0, 0, 0, 0};
        link.send(change);
        EXPECT_TRUE(link.next<proto::m_system_config_change_toc>().m_succ);
        proto::m_shortcut_update_tos bar;
        proto::p_shortcut entry;
        entry.m_kind = 1;
        entry.m_skill_id = 1102;
        entry.m_slot = 3;
        bar.m_shortcuts = {entry};
        bar.m_token = 9;
        link.send(bar);
        // The bar has no reply; a heartbeat's reply says the bar was taken before it.
        link.send(proto::m_system_heartbeat_tos{});
        ASSERT_FALSE(link.until(proto::m_system_heartbeat_toc::kName).empty());
    }
    local->stop();

    local = start();
    const auto role = local->world().role(roleId);
    ASSERT_TRUE(role);
    const auto settings = server::storedSettings(local->world(), roleId);
    EXPECT_EQ(settings.m_music_volume, 12);
    EXPECT_TRUE(settings.m_hide_roles);
    EXPECT_EQ(settings.m_pick_equip_quality.size(), 3u);
    // The zeros at the end have to come back too: the list keeps its six places, and isn't cut to
    // the two that are filled.
    EXPECT_EQ(settings.m_hook_skills, (std::vector<int>{1101, 1102, 0, 0, 0, 0}));
    const auto bar = server::storedShortcuts(local->world(), roleId);
    // The stored bar may be missing, as it is for the second role below, so its presence is
    // checked before it is read.
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->m_shortcuts.size(), 1u);
    EXPECT_EQ(bar->m_shortcuts[0].m_skill_id, 1102);
    EXPECT_EQ(bar->m_shortcuts[0].m_slot, 3);
    EXPECT_EQ(bar->m_token, 9);

    // A role that never changed anything starts with sound and the map at its own size, and no bar of its own.
    const int other = local->world().createRole("wanderer", "Other");
    const auto fresh = server::storedSettings(local->world(), other);
    EXPECT_EQ(fresh.m_scene_scale, 100);
    EXPECT_GT(fresh.m_music_volume, 0);
    EXPECT_FALSE(server::storedShortcuts(local->world(), other));
    local->stop();
}

// The counters, driven the way the world's features drive them.
class Capture : public server::Session {
public:
    Capture() : Session(3) {}
    // Keeps a copy of each pushed body in order, so a test can count them and decode them after
    // the handler has returned.
    void push(const std::string& body) override { bodies.push_back(body); }
    // There is no link behind this session, so there is nothing to close.
    void close() override {}
    std::vector<std::string> bodies;
};

// Works without a server or a link: a World, the installed handlers and one session that plays the
// role ann. Requests go through request(), and world events through event(), which calls the
// mission functions with a Request as a handler would have it.
class MissionCounters : public ::testing::Test {
protected:
    MissionCounters() {
        server_testing::useSampleTables();
        server::FeatureHandlers::installAll(handlers);
        roleId = world.createRole("ann", "Ann");
        // Stands in for the login: the handlers learn from the session which role a request
        // belongs to.
        session.roleId = roleId;
        session.account = "ann";
    }

    void request(const nudol::Message& message) { server_testing::callHandler(handlers, world, session, message); }
    /// Runs a world event as the world's features report it.
    void event(const std::function<void(server::Request&)>& report) {
        nudol::ByteArray body;
        // The record name and the body stay empty because the reporting functions get the role,
        // the session and the target as arguments.
        server::Request r{session, world, "", body};
        // Cleared before the report, so afterwards the session holds what this one event sent, and
        // nothing sent means that the event didn't count.
        session.bodies.clear();
        report(r);
    }
    /// Holds the mission at status 1 at the given level and map, and accepts it at its NPC.
    void acceptAt(int mission, int npc, int level, int map) {
        world.updateRole(roleId, [&](server::Role& role) {
            // This replaces the whole mission text, so the role holds this mission alone and
            // anything held before is gone. The field after the id is the status. Level and map
            // are set before the request because accepting looks at both: a level too low is
            // refused, and a journey may already be at its end.
            role.texts["missions"] = std::to_string(mission) + ":1:0:0:";
            role.numbers["level"] = level;
            role.numbers["map"] = map;
        });
        proto::m_mission_do_tos accept;
        accept.m_mission_id = mission;
        accept.m_npc_id = npc;
        request(accept);
    }
    // Asks the server's own list each time, so it sees the state after the latest event. A mission
    // that isn't held is a failure and comes back default-made, with id 0 only if that is the
    // type's default, so callers check the status and not the id.
    proto::p_mission_info held(int mission) {
        for (const auto& m : server::missions::missionList(world, roleId).m_missions)
            if (m.m_id == mission) return m;
        ADD_FAILURE() << "mission " << mission << " not held";
        return {};
    }
    // Reports a single kill of the type and returns how many bodies it caused: 0 when no held
    // mission counts it, 1 for a counter that moved, 2 when that also completed the mission.
    int kills(int type) {
        event([&](server::Request& r) { server::missions::monsterKilled(r, roleId, session.id(), type); });
        return static_cast<int>(session.bodies.size());
    }

    server::World world;
    Capture session;
    server::HandlerSet handlers;
    int roleId = 0;
};

TEST_F(MissionCounters, CountKillsToTheNeededNumberThenWaitForTheHandIn) {
    acceptAt(1004, kScoutMa, 3, 10102);
    EXPECT_EQ(held(1004).m_status, 2);
    ASSERT_EQ(held(1004).m_listeners.size(), 1u);
    // The target's place goes to the client, which walks there from the tracker's link.
    EXPECT_EQ(held(1004).m_listeners[0].m_params.size(), 4u);
    EXPECT_GT(held(1004).m_listeners[0].m_params[1], 0);

    // The return value 0 shows that a kill of another type sends nothing at all, not even a
    // counter that stands still.
    EXPECT_EQ(kills(5002), 0);  // not the counted monster
    for (int n = 1; n <= 5; ++n) {
        kills(5001);
        ASSERT_FALSE(session.bodies.empty());
        const auto counter = read<proto::m_mission_listener_toc>(session.bodies[0]);
        EXPECT_EQ(counter.m_kind, 0);
        EXPECT_EQ(counter.m_mission_id, 1004);
        EXPECT_EQ(counter.m_listener.m_current_num, n);
        EXPECT_EQ(counter.m_listener.m_need_num, 5);
        // Kills 1 to 4 send the counter alone. The fifth reaches 5 of 5 and sends the update right
        // after the counter, so the bodies are 2.
        EXPECT_EQ(session.bodies.size(), n == 5 ? 2u : 1u);
    }
    // The session still holds the bodies of the fifth kill, since they are cleared only when the
    // next event begins. This has to be read before the sixth kill below.
    const auto ready = read<proto::m_mission_update_toc>(session.bodies[1]);
    ASSERT_EQ(ready.m_missions.size(), 1u);
    EXPECT_EQ(ready.m_missions[0].m_status, 3);
    EXPECT_EQ(ready.m_missions[0].m_step, 2);
    EXPECT_EQ(ready.m_missions[0].m_prev_step, 1);
    EXPECT_EQ(kills(5001), 0);  // a sixth boar counts for nothing
    EXPECT_EQ(held(1004).m_listeners[0].m_current_num, 5);
}

TEST_F(MissionCounters, CountGatheringAndJourneys) {
    acceptAt(1005, kScoutMa, 3, 10102);
    // The mission needs 3 herbs, so the third report is the one that moves it to status 3.
    for (int n = 0; n < 3; ++n)
        event([&](server::Request& r) { server::missions::gathered(r, roleId, session.id(), 301); });
    EXPECT_EQ(held(1005).m_status, 3);

    // A journey: done on reaching the map, or on accepting it where it ends.
    acceptAt(1003, 1010103, 2, 10101);
    EXPECT_EQ(held(1003).m_status, 2);
    // Reaching a map other than the target leaves the journey open; 10102, reported next, is the
    // one that ends it.
    event([&](server::Request& r) { server::missions::mapReached(r, roleId, session.id(), 10201); });
    EXPECT_EQ(held(1003).m_status, 2);
    event([&](server::Request& r) { server::missions::mapReached(r, roleId, session.id(), 10102); });
    EXPECT_EQ(held(1003).m_status, 3);
    // The same mission is held afresh, this time by a role already on 10102, so accepting goes
    // straight to status 3 without a mapReached report.
    acceptAt(1003, 1010103, 2, 10102);
    EXPECT_EQ(held(1003).m_status, 3);
}

TEST_F(MissionCounters, RefusesAMissionAboveTheRoleLevelWithItsOwnCode) {
    // The role stands at the right NPC with level 6, so the level is what holds the mission back.
    // The refusal is a single reply with the code, with no update beside it, and the mission stays
    // at status 1, to be accepted later.
    acceptAt(1011, 1020104, 6, 10201);
    ASSERT_EQ(session.bodies.size(), 1u);
    const auto refused = read<proto::m_mission_do_toc>(session.bodies[0]);
    EXPECT_EQ(refused.m_mission_id, 1011);
    EXPECT_EQ(refused.m_code, 24);
    EXPECT_EQ(held(1011).m_status, 1);
}

TEST_F(MissionCounters, HandsInWithExperienceThatLevelsARoleOffTheMap) {
    acceptAt(1010, 1020103, 5, 10201);
    // Set after accepting and before the hand-in, so the 1200 is what the reward is added to.
    world.updateRole(roleId, [](server::Role& role) { role.numbers["exp"] = 1200; });
    proto::m_mission_do_tos handIn;
    handIn.m_mission_id = 1010;
    handIn.m_npc_id = 1020104;
    request(handIn);
    // 1200 + 1400 passes the 2500 that level 5 needs.
    EXPECT_EQ(world.role(roleId)->number("level"), 6);
    // What is left over goes on to the next level: 1200 + 1400 - 2500 = 100.
    EXPECT_EQ(world.role(roleId)->number("exp"), 100);
    // The last mission of the line waits above the role's level, so that the main line stays where it reached.
    EXPECT_EQ(held(1011).m_status, 1);
}

TEST_F(MissionCounters, HandsInWithTheRewardMoneyAddedToWhatTheBagHolds) {
    world.updateRole(roleId, [](server::Role& role) {
        // The mission is put in at status 3, ready to hand in, so no accepting or counting is
        // needed first.
        role.texts["missions"] = "2001:3:2:1:3";
        role.numbers["level"] = 5;
        role.numbers["silver"] = 20;
    });
    proto::m_mission_do_tos handIn;
    handIn.m_mission_id = 2001;
    handIn.m_npc_id = 1010103;
    request(handIn);
    // The reward of 80 is added to the 20 held. A payment that overwrote the bag's silver would
    // leave 80.
    EXPECT_EQ(server::ItemStore::load(*world.role(roleId)).silver, 100);
    bool shown = false;
    for (const auto& body : session.bodies) {
        if (nameOf(body) != proto::m_role2_attr_change_toc::kName) continue;
        // The client is told the new total of 100, not the 80 gained. The hand-in may send several
        // attribute messages, each with several changes, so all of them are searched for it.
        for (const auto& change : read<proto::m_role2_attr_change_toc>(body).m_changes)
            shown = shown || (change.m_type == 37 && change.m_value == 100);
    }
    EXPECT_TRUE(shown);
}

TEST_F(MissionCounters, HandsInTheSampleLinesRewardsAsTheyArePaidToEachClass) {
    // The table is loaded here as well, so the experience the server pays can be compared with the
    // row itself and the hand-in NPC can be looked up.
    data::XMissionXml missions;
    missions.loadXml();
    struct School {
        int category;
        int sex;
        int weapon;  // the first mission's weapon for the school
    };
    const std::vector<School> schools{{1, 1, 10010001}, {2, 2, 10012101}, {3, 1, 10013101}};
    const std::vector<int> weapons{10010001, 10012101, 10013101};
    // Three classes times ten missions make 30 hand-ins with one role, which is set back before
    // each so that no reward carries over into the next.
    for (const School& school : schools) {
        for (int id = 1001; id <= 1010; ++id) {
            SCOPED_TRACE(testing::Message() << "class " << school.category << ", mission " << id);
            const auto* mission = missions.getData(id);
            ASSERT_NE(mission, nullptr);
            // Guards the back() below, which needs at least one status.
            ASSERT_FALSE(mission->statuses.empty());
            world.updateRole(roleId, [&](server::Role& role) {
                // A fresh role each time, its bag emptied too.
                role = server::Role{.id = roleId, .account = "ann", .name = "Ann", .db = role.db};
                // The bag is saved empty on its own, as the replaced Role alone isn't relied on to
                // clear it. This comes after the replacement, so that the save acts on the new
                // Role.
                server::ItemStore().save(role);
                role.texts["missions"] = std::to_string(id) + ":3:2:1:9";
                role.numbers["level"] = 5;
                role.numbers["category"] = school.category;
                role.numbers["sex"] = school.sex;
            });
            // Worked out before the hand-in, while the role still has the state that the server
            // will judge: its class and sex choose the goods, and the hand-in changes the role.
            const auto payment = server::missions::paymentFor(id, *world.role(roleId));
            EXPECT_GT(payment.silver, 0);
            EXPECT_EQ(payment.exp, mission->reward.exp);

            proto::m_mission_do_tos handIn;
            handIn.m_mission_id = id;
            // The last status of a mission names the NPC that takes the hand-in.
            handIn.m_npc_id = mission->statuses.back().npc_id;
            request(handIn);
            const auto store = server::ItemStore::load(*world.role(roleId));
            // The payment can be compared with the whole amount of silver only because the bag was
            // emptied above.
            EXPECT_EQ(store.silver, payment.silver);
            // listed collects from each mission reply in the session, so it matches the payment
            // only when the session holds the bodies of this one request.
            std::vector<std::pair<int, int>> listed, inBag;
            for (const auto& body : session.bodies) {
                if (nameOf(body) != proto::m_mission_do_toc::kName) continue;
                const auto done = read<proto::m_mission_do_toc>(body);
                EXPECT_EQ(done.m_reward.m_bonus, payment.exp);
                for (const auto& prop : done.m_reward.m_props) listed.emplace_back(prop.m_prop_id, prop.m_prop_num);
            }
            for (const auto& goods : store.goods) inBag.emplace_back(goods.m_type_id, goods.m_amount);
            std::sort(inBag.begin(), inBag.end());
            // The reply has to list the goods in the order of the payment, while the bag may keep
            // them in another. So the bag is compared with a sorted copy, and payment.goods keeps
            // its order for the check of the reply.
            auto paid = payment.goods;
            std::sort(paid.begin(), paid.end());
            EXPECT_EQ(listed, payment.goods);
            EXPECT_EQ(inBag, paid);
            // Of the weapons only the school's own, and only from the first mission.
            for (const int weapon : weapons) {
                const bool got =
                    std::any_of(inBag.begin(), inBag.end(), [&](const auto& g) { return g.first == weapon; });
                // For class 2 and mission 1001 this expects 10012101 and neither of the other two
                // weapons; for mission 1002 it expects none of the three.
                EXPECT_EQ(got, id == 1001 && weapon == school.weapon) << weapon;
            }
        }
    }
}

// The feedback service and the launch flags.
TEST(FeedbackService, TakesPostsOnlyWithTheFormPassword) {
    const mirewood_test::TempFolder folder("mirewood-feedback");
    server::LocalServer::Options options;
    options.dataFolder = folder.path().string();
    options.filesFolder = folder.path().string();
    server::LocalServer local(options);
    // Set before start(), and the good form below has to carry the same text.
    local.settings().feedbackPassword = "9b206d15c849590c270ce58d7bd69351";
    ASSERT_TRUE(local.start());
    // The port is asked for after the start and not fixed in the test.
    httplib::Client web("127.0.0.1", local.web().port());
    // Returns 0 when no answer came at all, which matches none of the expected codes, so a lost
    // connection can't pass for a refusal.
    const auto post = [&](const httplib::Params& form) {
        const auto result = web.Post("/feedback", form);
        return result ? result->status : 0;
    };
    // The content holds & and =, the two signs that divide a form's fields. Finding the sentence
    // whole in the file below shows that it was escaped and read back correctly.
    const httplib::Params good{{"title", "Misty Vale - Ann"},
                               {"content", "The ferry & the reeds = lovely"},
                               {"pwd", "9b206d15c849590c270ce58d7bd69351"},
                               {"fid", "42"}};
    // Each bad form is a copy of the good one with a single change, so each refusal has one cause.
    // The wrong password differs in its last character alone, so a check that stopped short of the
    // end would let it in.
    auto without = good;
    without.erase("pwd");
    auto wrong = good;
    wrong.find("pwd")->second = "9b2d6a4f1c7e3b8a0d5f2e6c4a9b1d7f";
    auto badKind = good;
    badKind.find("fid")->second = "7";
    EXPECT_EQ(post(without), 403);
    EXPECT_EQ(post(wrong), 403);
    // The password is right here, so the form gets past the 403 and is turned down for its fid.
    EXPECT_EQ(post(badKind), 400);
    EXPECT_EQ(post(good), 200);

    std::ifstream kept(folder / "feedback.txt");
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_NE(text.str().find("The ferry & the reeds = lovely"), std::string::npos);
    EXPECT_EQ(text.str().find("9b2d6a4f"), std::string::npos);  // the password is never kept

    // Without the settings button the guide book can't be reached: the flags must have it.
    const auto flags = web.Get("/update/960X640_1.25.0.logo");
    ASSERT_TRUE(flags);
    EXPECT_NE(flags->body.find("guide_book=\"true\""), std::string::npos);
    local.stop();
}

TEST(FeedbackService, RefusesEveryPostWhenNoPasswordIsSet) {
    server::LocalServer local{server::LocalServer::Options{}};
    // Cleared explicitly, so the test doesn't depend on what the settings start with.
    local.settings().feedbackPassword.clear();
    ASSERT_TRUE(local.start());
    httplib::Client web("127.0.0.1", local.web().port());
    const auto result =
        web.Post("/feedback", httplib::Params{{"title", "t"}, {"content", "c"}, {"pwd", ""}, {"fid", "43"}});
    // A missing answer is told apart from a refusal: the status can be read only when there is a
    // result.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 403);
    local.stop();
}

// The sample content the line stands on: every NPC of a mission stands on a sample map, what its counters name is
// in the tables and in the world, its stories exist, and the target texts hold their links.
std::string readFile(const std::filesystem::path& path) {
    // A file that can't be opened gives an empty text and no error. The callers notice it through
    // their minimum counts or through rows that aren't found.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MissionContent, NpcsOfTheLineStandOnTheSampleMapsAndTargetTextsLink) {
    // The macro's path lies two levels below the content folder, which also holds the maps and the
    // mission texts.
    const std::filesystem::path content = std::filesystem::path(MIREWOOD_SAMPLE_TABLES).parent_path().parent_path();
    std::set<int> placed;
    std::map<int, std::string> mapOf;  // NPC id: the map file it stands in
    for (const auto& file : std::filesystem::directory_iterator(content / "world" / "maps")) {
        std::istringstream lines(readFile(file.path()));
        std::string line;
        while (std::getline(lines, line)) {
            // rfind with position 0 tests only the start of the line. stoi then reads from the
            // fifth character and stops at the first one that isn't a digit, so "npc 1010101 12 8"
            // gives 1010101.
            if (line.rfind("npc ", 0) != 0) continue;
            placed.insert(std::stoi(line.substr(4)));
            mapOf[std::stoi(line.substr(4))] = file.path().stem().string();
        }
    }
    // Without this, an empty set would let the loop over the placed NPCs below pass without
    // checking anything.
    ASSERT_FALSE(placed.empty());
    const std::string missions = readFile(content / "tables" / "files" / "xmllib" / "mission_data.xml");
    // The pattern takes a minus sign too, so a negative id is also looked up among the placed NPCs
    // and isn't skipped.
    const std::regex npc("npc_id=\"(-?\\d+)\"");
    int named = 0;
    // The iterator refers to the text and the pattern without copying them, so both have to be
    // named variables that outlive the loop.
    for (auto it = std::sregex_iterator(missions.begin(), missions.end(), npc); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(placed.contains(std::stoi((*it)[1]))) << "mission NPC " << (*it)[1];
        ++named;
    }
    // The lower bound catches a missing file or a changed attribute layout, where the loop would
    // find nothing and pass.
    EXPECT_GT(named, 20);
    const std::string npcs = readFile(content / "tables" / "files" / "xmllib" / "npc_base.xml");
    for (const int id : placed) {
        // The table's map of the NPC is where the tracker's link walks to.
        const auto at = npcs.find("npc_id=\"" + std::to_string(id) + "\"");
        ASSERT_NE(at, std::string::npos) << id;
        // The row runs from the id to the end of its line. On a last line without a line break the
        // length is far too large, and substr cuts it at the end of the text.
        const std::string row = npcs.substr(at, npcs.find('\n', at) - at);
        // The comma belongs to the search: with it, map 10101 isn't found in a value that begins
        // with 101012.
        EXPECT_NE(row.find("map_id=\"" + mapOf[id] + ","), std::string::npos) << row;
    }

    // What the counters name: monsters and gather points of the tables that the server spawns on a map the table
    // gives them, and journeys that end on a sample map.
    const server::world_sim::MapWorld spawned(0);
    const std::string monsters = readFile(content / "tables" / "files" / "xmllib" / "monster.xml");
    const std::string gathers = readFile(content / "tables" / "files" / "xmllib" / "collect.xml");
    // The type has to stand right before the value, as the two captures are read as the counter's
    // kind and its target.
    const std::regex listener("mission_listener_data type=\"(\\d+)\" value=\"(\\d+)\"");
    int counters = 0;
    for (auto it = std::sregex_iterator(missions.begin(), missions.end(), listener); it != std::sregex_iterator();
         ++it, ++counters) {
        const int type = std::stoi((*it)[1]);
        const int target = std::stoi((*it)[2]);
        SCOPED_TRACE(testing::Message() << "counter " << type << " of " << target);
        // Gives the row of the counter's target, or an empty text when there is none, which the
        // callers assert on. The closing quote is part of the search, so target 301 doesn't match
        // a row for 3011.
        const auto rowOf = [&](const std::string& table) {
            const auto at = table.find("type_id=\"" + std::to_string(target) + "\"");
            return at == std::string::npos ? std::string{} : table.substr(at, table.find('\n', at) - at);
        };
        if (type == server::missions::kKillCounter) {
            const std::string row = rowOf(monsters);
            ASSERT_FALSE(row.empty());
            // One spawn is enough, but it has to meet both conditions: the type is the target, and
            // its map number appears in the table's row. A monster spawned only on maps that its
            // row doesn't name fails.
            const bool spawns = std::any_of(spawned.monsters.begin(), spawned.monsters.end(), [&](const auto& m) {
                return m.second.type == target && row.find(std::to_string(m.second.map)) != std::string::npos;
            });
            EXPECT_TRUE(spawns);
        } else if (type == server::missions::kGatherCounter) {
            const std::string row = rowOf(gathers);
            ASSERT_FALSE(row.empty());
            const bool spawns = std::any_of(spawned.gathers.begin(), spawned.gathers.end(), [&](const auto& g) {
                return g.second.type == target && row.find(std::to_string(g.second.map)) != std::string::npos;
            });
            EXPECT_TRUE(spawns);
        } else if (type == server::missions::kTravelCounter) {
            // For a journey the target is a map number, so 10102 asks for the file 10102.txt.
            EXPECT_TRUE(std::filesystem::exists(content / "world" / "maps" / (std::to_string(target) + ".txt")));
        } else {
            // A counter kind outside the three above would leave its mission stuck in the work
            // step, so it fails here.
            ADD_FAILURE() << "a counter the server never moves";
        }
    }
    EXPECT_GE(counters, 5);

    // The stories the missions start are scripts of the content.
    const std::regex story("dostory,([^\"]+)\"");
    int stories = 0;
    for (auto it = std::sregex_iterator(missions.begin(), missions.end(), story); it != std::sregex_iterator();
         ++it, ++stories) {
        bool found = false;
        // The content is split into feature folders, and the script may lie in the files folder of
        // whichever one has it, so all of them are tried.
        for (const auto& feature : std::filesystem::directory_iterator(content))
            found = found || std::filesystem::exists(feature.path() / "files" / (*it)[1].str());
        EXPECT_TRUE(found) << (*it)[1];
    }
    EXPECT_GE(stories, 1);

    const std::string texts = readFile(content / "missions" / "texts.txt");
    for (const char* id : {"17000052", "17000053", "17000054", "17000055", "17000056", "12000023"}) {
        // The line break before and the tab after make the id match as a whole first column, not
        // as part of a longer number or inside another text.
        const auto at = texts.find(std::string("\n") + id + "\t");
        ASSERT_NE(at, std::string::npos) << id;
        // at points to the line break before the id, so the line begins at at + 1. With at = 10
        // and the next break at 50 the length is 50 - 10 - 1 = 39, which leaves both breaks out.
        const auto line = texts.substr(at + 1, texts.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find("href='event:"), std::string::npos) << line;
    }
}

}  // namespace
