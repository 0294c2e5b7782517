/*
 * Feeds server messages into the mission cache singleton and checks what comes out: its own
 * getters, the signs, tables, walks and event links recorded by a fake world, and the toasts and
 * requests recorded by the model fixture. Lists go in through holdList, single changes through the
 * update and listener messages. Cache and data tables outlive a test, so the fixture reloads its
 * XML, clears the cache and attaches a fresh world before each body, then detaches it. The sort
 * checks at the end need no fixture and compare plain records.
 */
#include <gtest/gtest.h>

#include "data/buff_collect_pet_tables.h"
#include "data/country_tables.h"
#include "data/map_trap_tables.h"
#include "data/mission_tables.h"
#include "data/monster_table.h"
#include "data/npc_tables.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/mission_welfare/m_mission_do_toc.h"
#include "protocol/messages/mission_welfare/m_mission_do_tos.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/mission_welfare/m_mission_update_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "protocol/messages/shared_records/p_role.h"

namespace {

// The cache fills table through the returned reference, and showSign feeds signState, so a later
// refresh sees the sign left by the earlier one. The third showSign argument is dropped and cannot
// be checked.
class FakeNpc : public XMissionNpc {
public:
    std::map<int, proto::p_mission_info>& missionTable() override { return table; }
    int signState() const override { return sign; }
    void showSign(int status, int kind, int) override {
        sign = status;
        signKind = kind;
    }
    std::map<int, proto::p_mission_info> table;
    int sign = XMS_None;
    int signKind = 0;
};

class FakeMissionWorld : public XMissionWorld {
public:
    std::vector<int> npcIds() const override {
        std::vector<int> ids;
        for (const auto& [id, npc] : npcs) ids.push_back(id);
        return ids;
    }
    // The pointer leads into the map and stays valid while NPCs are added, because std::map does
    // not move its nodes. An unknown id gives nullptr and creates no entry.
    XMissionNpc* npc(int id) override {
        const auto it = npcs.find(id);
        return it == npcs.end() ? nullptr : &it->second;
    }
    void runToCollect(int id, int, int) override { walks.push_back(id); }
    void runEvent(const std::string& link) override { events.push_back(link); }
    std::map<int, FakeNpc> npcs;
    std::vector<int> walks;
    std::vector<std::string> events;
};

// All arguments are plain ints in the order id, kind, status, so swapped values still compile.
// Listeners are left for the test to add.
proto::p_mission_info record(int id, int kind, int status, int step = 0, int level = 0) {
    proto::p_mission_info r;
    r.m_id = id;
    r.m_type = kind;
    r.m_status = status;
    r.m_step = step;
    r.m_min_level = level;
    return r;
}

class MissionCache : public ModelTest {
protected:
    // Missions 10, 11 and 12 share NPC 101, while 13 names NPC 0, meaning none. The rows must be
    // written before the load calls below read them.
    MissionCache() {
        files.rows("mission_data.xml", R"(
            <mission id="10" enable="true" name="First" type="1" desc="%d/%d and %d/%d" begin_event="event:begin"
                     end_event="event:end">
                <listener_data>
                    <mission_listener_data type="1" value="500" need_num="5"/>
                    <mission_listener_data type="4" value="600" need_num="5"/>
                </listener_data>
                <model_status_data>
                    <status><npc npc_id="101" recv_type="0"/></status>
                    <status><npc npc_id="101" recv_type="0"/></status>
                    <status><npc npc_id="101" recv_type="0"/></status>
                </model_status_data>
            </mission>
            <mission id="11" enable="true" name="Second" type="1">
                <model_status_data><status><npc npc_id="101" recv_type="0"/></status></model_status_data>
            </mission>
            <mission id="12" enable="true" name="Branch" type="2">
                <model_status_data><status><npc npc_id="101" recv_type="0"/></status></model_status_data>
            </mission>
            <mission id="13" enable="true" name="Nobody" type="2">
                <model_status_data><status><npc npc_id="0" recv_type="0"/></status></model_status_data>
            </mission>)");
        // map_id is indexed by country, starting at 0: country 2 finds the NPC on 10002 (Ash), and
        // country 4 has no entry.
        files.rows("npc_base.xml",
                   R"(<npcbase enable="1" npc_id="101" npc_name="Li" map_id="10001,10001,10002,10003"/>)");
        files.rows("map.xml", R"(<map id="10001" name="Willow" type="0"/><map id="10002" name="Ash" type="0"/>
                                 <map id="10003" name="Elm" type="0"/>)");
        files.rows("monster.xml", R"(<monster type_id="500" name="Boar" map_id="10001,10001,10001,10001"/>)");
        files.rows("collect.xml", R"(<collect type_id="600" name="Herb" map_id="10001"/>)");
        data::XMissionXml::Instance()->loadXml();
        data::XNpcXml::Instance()->LoadNpcData();
        data::XMapXml::Instance()->loadXml();
        data::XMonsterXml::Instance()->loadXml();
        data::XCollectXml::Instance()->loadXml();
        cache().clear();
        cache().setWorld(&world);
        // Used for its side effect: operator[] creates NPC 101 with no sign and an empty table.
        world.npcs[101];
        role().m_attr.m_level = 10;
        role().m_base.m_faction_id = 1;
    }
    // The world member dies after this body while the cache lives on, so its pointer must be
    // withdrawn here. Doing that first also keeps clear away from the fake NPCs.
    ~MissionCache() override {
        cache().setWorld(nullptr);
        cache().clear();
    }

    static XMissionCache& cache() { return *XMissionCache::Instance(); }
    static proto::p_role& role() { return XRoleCache::Instance()->_role; }

    // Setting the list also refreshes the NPC signs and may send requests, so tests can read both
    // straight after this call.
    void holdList(std::vector<proto::p_mission_info> missions) {
        auto list = boost::intrusive_ptr<proto::m_mission_list_toc>(new proto::m_mission_list_toc);
        list->m_missions = std::move(missions);
        cache().setMissionList(list);
    }

    FakeMissionWorld world;
};

// A gate naming mission 10 stays shut without a list, while taskid 0 asks for no mission and
// leaves the level to decide: 1 wanted, 10 held.
TEST_F(MissionCache, WithoutAListEveryMissionGateIsShut) {
    EXPECT_EQ(cache().mainMissionID(), 0);
    EXPECT_FALSE(cache().showJoinFaction());
    EXPECT_FALSE(cache().getFunIsOpenByMission(0, {.level = 1, .taskid = 10, .state = 1}, false));
    EXPECT_TRUE(cache().getFunIsOpenByMission(0, {.level = 1, .taskid = 0, .state = 0}, false));
    cache().updateMission();
    EXPECT_EQ(world.npcs[101].sign, XMS_None);
}

// Record 11 asks for level 5. At role level 10 it wins as the last main record; at level 4 it is
// passed over and 10 takes its place.
TEST_F(MissionCache, TheLastMainLineRecordDecidesTheMainMission) {
    holdList({record(10, XMT_Main, XMS_HandIn), record(11, XMT_Main, XMS_Accept, 0, 5)});
    EXPECT_EQ(cache().mainMissionID(), 11);
    role().m_attr.m_level = 4;
    EXPECT_EQ(cache().mainMissionID(), 10);
    // Level 4 still meets the gate's level 1, so the refusal comes from mission 11 lying beyond
    // main mission 10.
    for (int state : {1, 2, 3}) {
        EXPECT_FALSE(cache().isOpen({.level = 1, .taskid = 11, .state = state}));
    }
}

// With main mission 10 running, 9 counts as passed even for state 3, and 10 satisfies state 2 but
// not 3. Mission 11 is still ahead: state 2 names it in a toast, state 1 is refused silently. The
// level 20 gate fails before its mission is looked at.
TEST_F(MissionCache, GatesTestLevelThenMissionAndTellWhy) {
    holdList({record(10, XMT_Main, XMS_Running)});
    struct Case {
        data::FeatureGate gate;
        bool open;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {{.level = 20, .taskid = 0, .state = 0}, false, {"T12000002|20"}},
        {{.level = 1, .taskid = 9, .state = 3}, true, {}},
        {{.level = 1, .taskid = 10, .state = 2}, true, {}},
        {{.level = 1, .taskid = 10, .state = 3}, false, {"T12000004|First"}},
        {{.level = 1, .taskid = 11, .state = 2}, false, {"T12000003|Second"}},
        {{.level = 1, .taskid = 11, .state = 1}, false, {}},
    };
    for (const auto& c : cases) {
        services.toasts.clear();
        EXPECT_EQ(cache().isOpen(c.gate, true), c.open) << c.gate.taskid << " " << c.gate.state;
        EXPECT_EQ(services.toasts, c.toasts) << c.gate.taskid << " " << c.gate.state;
    }
}

// Record order matters. Branch mission 12 comes first, so main mission 11 must replace its kind at
// equal status, and 10, merely on offer, comes last and must not pull the sign back.
TEST_F(MissionCache, TheNpcShowsItsMostAdvancedMissionAndTheSmallerKind) {
    holdList({record(12, XMT_Branch, XMS_HandIn), record(11, XMT_Main, XMS_HandIn), record(10, XMT_Main, XMS_Accept)});
    EXPECT_EQ(world.npcs[101].sign, XMS_HandIn);
    EXPECT_EQ(world.npcs[101].signKind, XMT_Main);
    EXPECT_EQ(world.npcs[101].table.size(), 3u);
}

// Taking the list, the plain refresh and the update message send one request each; an earlier
// request does not suppress the next. The update carries an id already held, so it adds no second
// record.
TEST_F(MissionCache, AStepWithoutNpcAsksTheServerOnEveryRefreshAndUpdate) {
    holdList({record(13, XMT_Branch, XMS_Running)});
    cache().updateMission();
    proto::m_mission_update_toc update;
    update.m_missions = {record(13, XMT_Branch, XMS_Running)};
    cache().updateMission(update);
    EXPECT_EQ(services.sentNames(), std::vector<std::string>(3, "m_mission_do_tos"));
    EXPECT_EQ(cache().list()->m_missions.size(), 1u);
}

// HandIn outranks Accept between missions, but not against the same mission's older state. The
// sign must be worked out afresh, or 12 would keep showing HandIn.
TEST_F(MissionCache, ARepeatedMissionStartingAgainShowsItsNewSign) {
    holdList({record(12, XMT_Branch, XMS_HandIn)});
    proto::m_mission_update_toc update;
    update.m_missions = {record(12, XMT_Branch, XMS_Accept)};
    cache().updateMission(update);
    EXPECT_EQ(world.npcs[101].sign, XMS_Accept);
    EXPECT_EQ(world.npcs[101].table.at(12).m_status, XMS_Accept);
}

TEST_F(MissionCache, ProgressToastsKillsAndWalksOnToGather) {
    auto progressing = record(10, XMT_Main, XMS_Running, 1);
    progressing.m_listeners.resize(2);
    progressing.m_listeners[0].m_type = 1;
    progressing.m_listeners[0].m_value = 500;
    progressing.m_listeners[1].m_type = 4;
    progressing.m_listeners[1].m_value = 600;
    holdList({progressing});

    proto::m_mission_listener_toc kill;
    kill.m_mission_id = 10;
    kill.m_listener = progressing.m_listeners[0];
    kill.m_listener.m_need_num = 5;
    kill.m_listener.m_current_num = 5;
    cache().UpdateMissionData(kill);
    EXPECT_EQ(services.toasts, std::vector<std::string>{"%s:%d/%d|Boar|5|5"});
    EXPECT_EQ(cache().list()->m_missions[0].m_listeners[0].m_current_num, 5);

    // Copied from kill to keep the mission id. Counts 4 of 5 and 5 of 5 both arrive, yet exactly
    // one walk may result.
    proto::m_mission_listener_toc gather = kill;
    gather.m_listener = progressing.m_listeners[1];
    gather.m_listener.m_need_num = 5;
    gather.m_listener.m_current_num = 4;
    cache().UpdateMissionData(gather);
    gather.m_listener.m_current_num = 5;
    cache().UpdateMissionData(gather);
    EXPECT_EQ(world.walks, std::vector<int>{600});

    // A message with a leading value other than 0 changes nothing.
    kill.m_kind = 1;
    // Differs from the stored 5, so the check below would notice if the message were applied.
    kill.m_listener.m_current_num = 1;
    cache().UpdateMissionData(kill);
    EXPECT_EQ(cache().list()->m_missions[0].m_listeners[0].m_current_num, 5);
}

// Expected texts are the unfilled template and its arguments joined with |. Counts come from the
// record: the second listener needs 6 here, while the XML says 5. An id without a table row gives
// ~, and step 7, past the three status entries, still finds the NPC.
TEST_F(MissionCache, DescriptionFillsTheCountersOfEachListener) {
    auto running = record(10, XMT_Main, XMS_Running, 1);
    running.m_listeners.resize(2);
    running.m_listeners[0].m_current_num = 1;
    running.m_listeners[0].m_need_num = 5;
    running.m_listeners[1].m_current_num = 2;
    running.m_listeners[1].m_need_num = 6;
    EXPECT_EQ(XMissionCache::makeMissonVo(running, false), "%d/%d and %d/%d|1|5|2|6");
    EXPECT_EQ(XMissionCache::makeMissonVo(record(99, XMT_Main, XMS_Running), false), "~");
    // The last step names its NPC.
    EXPECT_EQ(XMissionCache::makeMissonVo(record(10, XMT_Main, XMS_Running, 7), false), "T17000052|Willow|101|Li");
}

// Both ends of the map list are tried: 4 is one past the last entry and -1 lies before the first.
// The largest int would overflow in a bounds check that added one to it.
TEST_F(MissionCache, PerCountryMapsOfAnUnknownCountryGiveNoLink) {
    const std::pair<int, std::string> cases[] = {{1, "T17000052|Willow|101|Li"},
                                                 {2, "T17000052|Ash|101|Li"},
                                                 {3, "T17000052|Elm|101|Li"},
                                                 {4, "~"},
                                                 {-1, "~"},
                                                 {2147483647, "~"}};
    for (const auto& [country, text] : cases) {
        role().m_base.m_faction_id = country;
        EXPECT_EQ(XMissionCache::htmlFNPC(101, 1), text) << country;
        holdList({record(10, XMT_Main, XMS_Running)});
    }
}

// No list is held, so the event links come from the XML row of mission 10.
TEST_F(MissionCache, AcceptanceRunsTheBeginEventOnce) {
    proto::m_mission_do_toc done;
    done.m_mission_id = 10;
    done.m_status = 1;
    cache().recv_mission_do(done);
    cache().recv_mission_do(done);
    EXPECT_EQ(world.events, std::vector<std::string>{"event:begin"});

    done.m_status = 3;
    done.m_reward.m_bonus = 4;
    cache().recv_mission_do(done);
    EXPECT_EQ(world.events, (std::vector<std::string>{"event:begin", "event:end"}));
    EXPECT_EQ(services.toasts, std::vector<std::string>{"T11000732|4"});
}

// Higher status goes first even with the larger kind; at equal status the smaller kind leads.
TEST(MissionSort, StatusKindThenGroup) {
    EXPECT_TRUE(missionSort(record(1, 2, 3), record(2, 1, 2)));
    EXPECT_TRUE(missionSort(record(1, 1, 2), record(2, 2, 2)));
    auto family = record(1, 3, 1);
    family.m_big_group = 4;
    auto country = record(2, 3, 3);
    country.m_big_group = 8;
    // Group 4 leads the family order although its status is 1 against 3.
    EXPECT_TRUE(missionSortForFamily(family, country));
    EXPECT_TRUE(missionSortForFaction(country, family));
    // Equal records must compare false, since std::sort requires a strict ordering.
    EXPECT_FALSE(missionSort(record(1, 1, 2), record(1, 1, 2)));
}

}  // namespace
