// Missions, maps, NPCs, monsters, gather points and the per-country lists.

#include <gtest/gtest.h>

#include "data/buff_collect_pet_tables.h"
#include "data/country_tables.h"
#include "data/dungeon_detail_tables.h"
#include "data/mission_tables.h"
#include "data/monster_table.h"
#include "data/npc_tables.h"
#include "table_files.h"

namespace {

using namespace data;

TEST(WorldTables, MissionsStatesAndDialogs) {
    TableFiles files;
    // Five elements leave two missions. Only "true" and "1" enable one here, so 2 and 3 are
    // dropped for a false and a missing flag, and the second element with id 1 loses to the first.
    files.rows("mission_data.xml", R"(
        <mission id="1" enable="true" name="first">
            <model_status_data>
                <status/>
                <status><npc npc_id="7" recv_type="1"><x content="not a line"/><dialog content="a"/><y content="b"/></npc>
                        <other npc_id="99"/><npc npc_id="8" recv_type="2"><dialog content="c"/></npc></status>
            </model_status_data>
            <listener_data><mission_listener_data type="1" value="5001" need_num="5"/><more type="2"/></listener_data>
            <mission_reward_data exp="10"><p_mission_prop prop_id="3" prop_num="2"/></mission_reward_data>
        </mission>
        <mission id="2" enable="false"/>
        <mission id="3"/>
        <mission id="4" enable="1"/>
        <mission id="1" enable="true" name="second"/>)");
    XMissionXml missions;
    missions.loadXml();
    EXPECT_EQ(missions.all().size(), 2u);
    EXPECT_EQ(missions.getData(2), nullptr);
    EXPECT_EQ(missions.getData(3), nullptr);
    const auto* mission = missions.getData(1);
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->name, "first");
    ASSERT_EQ(mission->statuses.size(), 2u);
    // A status without an NPC still takes its place in the list, with -1 as its NPC id, so later
    // statuses keep their index.
    EXPECT_EQ(mission->statuses[0].npc_id, -1);
    EXPECT_EQ(mission->statuses[0].recv_type, 0);
    // With several npc elements in one status the last sets the id and type, while the dialog
    // lines of both are gathered. Lines start at the first dialog element: x comes before it and
    // is skipped, y comes after it and counts.
    EXPECT_EQ(mission->statuses[1].npc_id, 8);
    EXPECT_EQ(mission->statuses[1].recv_type, 2);
    EXPECT_EQ(mission->statuses[1].dialogs, (std::vector<std::string>{"a", "b", "c"}));
    // The second listener element has another name but follows the first as a sibling, so it is
    // read as a listener too.
    ASSERT_EQ(mission->listeners.size(), 2u);
    EXPECT_EQ(mission->listeners[0].need_num, 5);
    EXPECT_EQ(mission->reward.exp, 10);
    ASSERT_EQ(mission->reward.props.size(), 1u);
    EXPECT_EQ(mission->reward.props[0].prop_num, 2);
    // A mission without those children loads with empty lists and a reward of zeros.
    EXPECT_TRUE(missions.getData(4)->statuses.empty());
    EXPECT_EQ(missions.getData(4)->reward.silver, 0);
}

TEST(WorldTables, PerCountryListsAreBoundsChecked) {
    TableFiles files;
    // Here the list is indexed by country from 0, so country 1 gets the 0 written in second place.
    // The shorter second row runs out after country 0 and gives 0 from there on.
    files.rows("collect.xml", R"(<collect type_id="1" map_id="101,0,103,104"/><collect type_id="2" map_id="101"/>)");
    files.rows("monster.xml", R"(<monster type_id="1" map_id="201,202"/>)");
    files.rows("npc_base.xml",
               R"(<npcbase enable="1" npc_id="1" map_id="301,302,303,304"/><npcbase enable="1" npc_id="2"/>)");
    // Three maps serve countries 1 to 3, so country 1 reads the first entry and country 0 has
    // none. The main_city list below is counted the same way.
    files.rows("dungeon_digong.xml", R"(<digong id="1" map_id="401,402,403"/>)");
    // The passing list has three forms: four numbers give one per country, a single number serves
    // all, and any other length tested here gives 0. The last element repeats the route 1 to 2 and
    // must not replace the first.
    files.rows("map_jump.xml", R"(<j from_to="1,2" pos="" passing="3,5,7,9"/><j from_to="1,3" passing="6"/>
                                  <j from_to="1,4" pos="5" passing="6,7"/><j from_to="1,2" pos="9,9"/>)");
    files.rows("faction.xml", R"(<faction main_city="11,12,13"/>)");
    XCollectXml collects;
    XMonsterXml monsters;
    XNpcXml npcs;
    XDungeonDiGongXml palaces;
    XMapJumpXml jumps;
    XCountryXml countries;
    collects.loadXml();
    monsters.loadXml();
    npcs.LoadNpcBaseXml();
    palaces.loadXml();
    jumps.loadXml();
    countries.loadXml();

    // One row of the check: a lookup and the answers expected from it. The lookup is a plain
    // function pointer, which the lambdas convert to because they capture nothing; that is why all
    // six tables are passed in and each lambda names just the one it reads.
    struct Case {
        const char* what;
        int (*lookup)(int country, const XCollectXml&, const XMonsterXml&, const XNpcXml&, const XDungeonDiGongXml&,
                      const XMapJumpXml&, const XCountryXml&);
        // Country -1 sits at index 0, so the loop reads index country + 1. The outer values, -1
        // and 4, test both ends of the bounds check.
        std::array<int, 6> byCountry;  // countries -1 to 4
    };
    const Case cases[] = {
        {"collect",
         [](int c, auto& t, auto&, auto&, auto&, auto&, auto&) { return t.GetCollect(1)->mapFor(c); },
         {0, 101, 0, 103, 104, 0}},
        {"short collect",
         [](int c, auto& t, auto&, auto&, auto&, auto&, auto&) { return t.GetCollect(2)->mapFor(c); },
         {0, 101, 0, 0, 0, 0}},
        {"monster",
         [](int c, auto&, auto& t, auto&, auto&, auto&, auto&) { return t.getData(1)->mapFor(c); },
         {0, 201, 202, 0, 0, 0}},
        {"npc",
         [](int c, auto&, auto&, auto& t, auto&, auto&, auto&) { return t.getNpcBase(1)->mapFor(c); },
         {0, 301, 302, 303, 304, 0}},
        {"npc without maps",
         [](int c, auto&, auto&, auto& t, auto&, auto&, auto&) { return t.getNpcBase(2)->mapFor(c); },
         {0, 0, 0, 0, 0, 0}},
        {"palace",
         [](int c, auto&, auto&, auto&, auto& t, auto&, auto&) { return t.getData(1)->mapFor(c); },
         {0, 0, 401, 402, 403, 0}},
        {"jump through four",
         [](int c, auto&, auto&, auto&, auto&, auto& t, auto&) {
             return t.find({1, 2})->passingFor(c);
         },
         {0, 3, 5, 7, 9, 0}},
        {"jump through one",
         [](int c, auto&, auto&, auto&, auto&, auto& t, auto&) {
             // A single entry is not bounds checked by country: even -1 and 4 get the 6.
             return t.find({1, 3})->passingFor(c);
         },
         {6, 6, 6, 6, 6, 6}},
        {"jump through two",
         [](int c, auto&, auto&, auto&, auto&, auto& t, auto&) {
             // Two entries fit neither form, so country 0 gets 0 as well, although the list does
             // have a first number.
             return t.find({1, 4})->passingFor(c);
         },
         {0, 0, 0, 0, 0, 0}},
        {"capital",
         [](int c, auto&, auto&, auto&, auto&, auto&, auto& t) { return t.mainCityOf(c); },
         {0, 0, 11, 12, 13, 0}},
    };
    for (const auto& each : cases) {
        for (int country = -1; country <= 4; ++country) {
            EXPECT_EQ(each.lookup(country, collects, monsters, npcs, palaces, jumps, countries),
                      each.byCountry[country + 1])
                << each.what << " for country " << country;
        }
    }
    // An empty pos gives zeros. A 9 here would mean that the later element for the same route had
    // replaced the first.
    const auto* jump = jumps.find({1, 2});
    EXPECT_EQ(jump->x, 0);
    EXPECT_EQ(jump->y, 0);
    // A pos with one number fills x and leaves y at 0.
    EXPECT_EQ(jumps.find({1, 4})->x, 5);
    EXPECT_EQ(jumps.find({1, 4})->y, 0);
}

TEST(WorldTables, NpcsAndTheirPositions) {
    TableFiles files;
    FakeGame game;
    // Rows 2 and 3 are left out, one for enable="0" and one for having no flag at all. Row 1 has
    // maps for countries 0 and 1 only, which the position checks below depend on.
    files.rows("npc_base.xml", R"(<npcbase enable="1" npc_id="1" map_id="10,11" content="a|b||c"/>
                                  <npcbase enable="0" npc_id="2" map_id="10"/><npcbase npc_id="3" map_id="10"/>
                                  <npcbase enable="1" npc_id="4" map_id="10"/>)");
    files.rows("npc_action.xml",
               R"(<npcaction enable="1" action_id="1" action_name="Talk"/><npcaction action_id="2"/>)");
    files.rows("npc_job.xml", R"(<npcjob enable="1" job_id="1" job_png="a.png"/>)");
    XNpcXml npcs;
    npcs.LoadNpcData();
    EXPECT_NE(npcs.getNpcBase(4), nullptr);
    EXPECT_EQ(npcs.getNpcBase(2), nullptr);
    EXPECT_EQ(npcs.getNpcBase(3), nullptr);
    EXPECT_EQ(npcs.getNpcBase(1)->content, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(npcs.getNpcAction(1)->action_name, "Talk");
    EXPECT_EQ(npcs.getNpcAction(2), nullptr);
    EXPECT_EQ(npcs.getNpcJob(1)->job_png, "a.png");

    // The key is map id, then NPC id. NPC 1 stands on map 11 alone, the second entry in its map
    // list, so it can be found for country 1 but not for country 0.
    game.npcTiles[{11, 1}] = {7, 9};
    // Starting from -1 shows whether a failed lookup writes to the caller's variables; the check
    // after the first failure expects x untouched.
    int x = -1, y = -1;
    EXPECT_FALSE(npcs.getNpcPosition(1, x, y));  // country 0: map 10 has no such NPC
    EXPECT_EQ(x, -1);
    game.country = 1;
    EXPECT_TRUE(npcs.getNpcPosition(1, x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(7, 9));
    // Country 3 has no entry in a list of two maps, so the lookup fails before any tile could
    // match. An unknown NPC id, tried next, also returns false.
    game.country = 3;  // past the NPC's list
    EXPECT_FALSE(npcs.getNpcPosition(1, x, y));
    EXPECT_FALSE(npcs.getNpcPosition(99, x, y));
}

TEST(WorldTables, MonsterAndBuffEffectsOnlyWithTheirAnimation) {
    TableFiles files;
    // Row 1 has an offset but no effect_plist, row 2 has both, row 3 has neither. Only the effect
    // fields depend on the plist; bubbles and colour are read without it.
    files.rows("monster.xml", R"(<monster type_id="1" bubbles="Grr||Snort" effect_offy="30" color="0000ff"/>
                                 <monster type_id="2" effect_plist="aura" effect_scale="1.9" effect_offy="30" color="1A"/>
                                 <monster type_id="3"/>)");
    files.rows("buff.xml", R"(<buff id="1" scale="1.5"/><buff id="2" plist="p" scale="1.5" is_rotation="true"/>)");
    XMonsterXml monsters;
    XBuffXml buffs;
    monsters.loadXml();
    buffs.loadXml();
    EXPECT_EQ(monsters.getData(1)->bubbles, (std::vector<std::string>{"Grr", "Snort"}));
    EXPECT_EQ(monsters.getData(1)->effect_offy, 0);
    EXPECT_EQ(monsters.getData(1)->color, 255u);
    EXPECT_EQ(monsters.getData(2)->effect_offy, 30);
    // Scales are kept as whole numbers, cut toward zero: 1.9 becomes 1, as does the buff's 1.5
    // below.
    EXPECT_EQ(monsters.getData(2)->effect_scale, 1);
    // Colours are hexadecimal text, so "1A" is 1 x 16 + 10 = 26.
    EXPECT_EQ(monsters.getData(2)->color, 26u);
    EXPECT_EQ(monsters.getData(3)->color, 0u);
    EXPECT_EQ(buffs.getBuff(1)->scale, 0);
    EXPECT_EQ(buffs.getBuff(2)->scale, 1);
    EXPECT_TRUE(buffs.getBuff(2)->is_rotation);
    // The pet table is a shared instance, so this holds only while nothing earlier in the process
    // has loaded pet 1. No pet file is written here, and the load that follows must leave the
    // lookup at null.
    EXPECT_EQ(PetConfig::Instance()->GetPetConfigData(1), nullptr);
    PetConfig::Instance()->loadXml();
    EXPECT_EQ(PetConfig::Instance()->GetPetConfigData(1), nullptr);
}

TEST(WorldTables, CountryWalksRunThroughLaterSiblings) {
    TableFiles files;
    // One file holds several kinds of record side by side. The walk for a kind starts at its first
    // element and does not stop where the next kind begins, so the order of the elements matters.
    files.rows("faction.xml", R"(<faction open_count="2" qizisub="0.5"/><notice notice_xixia="west"/>
        <baozang id="1" min="0" max="100" add="0.1"/><baozang id="2" min="50" max="200"/>
        <zhiwu id="7" add="0.2" name="King"/><factionactive activity_gqch_event2="go" activity_ctqb_desc2="sat"/>
        <tips text="hello"/>)");
    // Rows sharing an id are grouped instead of the first one winning: office 7 gets two.
    files.rows("country_job.xml", R"(<job id="7" location="1"/><job id="7" location="2"/><job id="8"/>)");
    files.rows("jinzhen_qualityup.xml", R"(<qualityup type_id="1" jz_level="3" silver="10"/>
        <qualityup type_id="2" jz_level="3" silver="20"/><qualityup type_id="2" jz_level="1" needitem="5,0,0,2"/>)");
    XCountryXml country;
    XCountryJobPetsXml pets;
    XJinzhenQualityupXml needles;
    country.loadXml();
    pets.loadXml();
    needles.loadXml();
    EXPECT_EQ(country.open_count, 2);
    // The list has three fixed places, and a missing attribute leaves an empty string in its
    // place, so "west" stays second.
    EXPECT_EQ(country.notices, (std::vector<std::string>{"", "west", ""}));
    // 60 lies in both ranges, 0 to 100 and 50 to 200, and the first step in the file wins. 150
    // lies only in the second, and 500 in none.
    EXPECT_EQ(country.getDataByBaozang(60)->id, 1);
    EXPECT_EQ(country.getDataByBaozang(150)->id, 2);
    EXPECT_EQ(country.getDataByBaozang(500), nullptr);
    // The office element after the treasure steps is a treasure step too.
    ASSERT_NE(country.getDataByBaozang(0), nullptr);
    EXPECT_EQ(country.getDataByJob(7)->name, "King");
    // One element fills fixed slots by attribute name: the gqch attributes go to slot 1 and the
    // ctqb ones to slot 5.
    EXPECT_EQ(country.activities[1].event2, "go");
    EXPECT_EQ(country.activities[5].desc2, "sat");
    EXPECT_EQ(country.getLocalJumps(11000), nullptr);
    EXPECT_EQ(country.easyData(), "hello");
    // The result points to the whole group of rows for an office, and is null for an id without
    // rows.
    ASSERT_NE(pets.getJobs(7), nullptr);
    EXPECT_EQ(pets.getJobs(7)->size(), 2u);
    EXPECT_EQ(pets.getJobs(9), nullptr);
    // The answer is 10, from the type_id 1 row that stands first at level 3, not the 20 of the
    // type_id 2 row after it.
    EXPECT_EQ(needles.getQualityupData(2, 3)->silver, 10);
    // The last of the four numbers in "5,0,0,2" is the amount.
    EXPECT_EQ(needles.getQualityupData(2, 1)->needitem[0].amount, 2);
    EXPECT_EQ(needles.getQualityupData(2, 1)->needitem[0].level, 0);

    // A changed file read again: the treasure steps and offices are the new file's alone.
    files.rows("faction.xml", R"(<faction/><baozang id="3" min="0" max="10"/><zhiwu id="8" name="Duke"/>)");
    country.loadXml();
    // 150 fell in the old second step, and the new step ends at 10. A row left over from the first
    // load would show up here, just as the old office 7 would on the next line.
    EXPECT_EQ(country.getDataByBaozang(150), nullptr);
    EXPECT_EQ(country.getDataByJob(7), nullptr);
    EXPECT_EQ(country.getDataByJob(8)->name, "Duke");
}

}  // namespace
