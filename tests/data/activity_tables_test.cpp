// Daily activities, dungeons, adventure dungeons and the screens' small tables.

#include <gtest/gtest.h>

#include "data/adventure_tables.h"
#include "data/daily_activity_table.h"
#include "data/dungeon_detail_tables.h"
#include "data/dungeon_tables.h"
#include "data/escort_vip_tables.h"
#include "data/game_config.h"
#include "data/guide_book_tables.h"
#include "data/iap_table.h"
#include "data/reward_price_tables.h"
#include "data/social_tables.h"
#include "data/tutorial_tables.h"
#include "table_files.h"

namespace {

using namespace data;

// The rows cover two windows a day, an odd number of times, an opening without a closing, a
// weekday named twice, and levels that leave the role out. The windows are worked out once for the
// day and level, and then held against a moving clock.
TEST(ActivityTables, DailyWindows) {
    TableFiles files;
    FakeGame game;
    files.rows("daily_active.xml", R"(
        <a id="1" level="10,50" opentime="12,0,19,30" closetime="13,0,20,0" reward="3001,4,0,2|3002,1,0,5"/>
        <a id="2" level="10,50" opentime="8,0,9" closetime="8,30"/>
        <a id="3" level="10,50" opentime="6,0,7,0" closetime="6,30"/>
        <a id="4" level="10,50" opentime="22,0" closetime="23,0" opendays="7,7"/>
        <a id="5" level="60,70" opentime="0,0" closetime="23,59"/>
        <b id="6" level="10"/>)");
    XDailyActivityXml activities;
    activities.loadXml();
    // Bars separate the rewards and commas the four fields of each.
    EXPECT_EQ(activities.GetItemByTypeId(1)->rewards, (std::vector<XRewardEntry>{{3001, 4, 0, 2}, {3002, 1, 0, 5}}));
    // A level field with a single number gives only the lower bound; the upper one stays 0. The
    // row's tag does not matter, as this one is a b among the a rows.
    EXPECT_EQ(activities.GetItemByTypeId(6)->maxLevel, 0);

    game.level = 20;
    game.at(2026, 12, 27, 10, 0, 0);  // a Sunday
    // The windows are worked out from the level and the date that the game has at this moment, so
    // both are set first.
    activities.refreshOpenTimeData();
    // An activity can have more than one entry in the list, so the windows are gathered by its id
    // before they are compared.
    std::map<int, std::vector<std::pair<int, int>>> windows;
    for (const auto& entry : activities.openWindows) {
        ASSERT_EQ(entry.openSeconds.size(), entry.closeSeconds.size());
        for (std::size_t i = 0; i < entry.openSeconds.size(); ++i) {
            windows[entry.id].emplace_back(entry.openSeconds[i], entry.closeSeconds[i]);
        }
    }
    // The fields are hour and minute pairs, turned into seconds of the day: 12,0 is 12 * 3600 =
    // 43200, and 19,30 is 19 * 3600 + 30 * 60 = 70200.
    EXPECT_EQ(windows[1], (std::vector<std::pair<int, int>>{{43200, 46800}, {70200, 72000}}));
    EXPECT_EQ(windows[2], (std::vector<std::pair<int, int>>{{28800, 30600}}));  // the odd 9 is ignored
    EXPECT_EQ(windows[3], (std::vector<std::pair<int, int>>{{21600, 23400}}));  // no closing for 7:00
    EXPECT_EQ(windows[4].size(), 2u);                                           // Sunday listed twice
    EXPECT_FALSE(windows.contains(5));                                          // outside the role's levels

    // A window includes its opening and excludes its closing: 12:59 is open and 13:00 is not. 7:00
    // is closed because the opening without a closing made no window.
    for (const auto& [hour, minute, open] : std::initializer_list<std::tuple<int, int, bool>>{
             {12, 0, true}, {12, 59, true}, {13, 0, false}, {19, 29, false}, {19, 30, true}, {7, 0, false}}) {
        // Only the clock moves here. The windows are still those of the refresh above.
        game.at(2026, 12, 27, hour, minute, 0);
        EXPECT_EQ(activities.isInOpenTime(), open) << hour << ":" << minute;
    }
    game.at(2026, 12, 28, 10, 0, 0);  // Monday
    // The day has changed, so the windows are worked out again, and the row that names only day 7
    // drops out.
    activities.refreshOpenTimeData();
    for (const auto& entry : activities.openWindows) EXPECT_NE(entry.id, 4);
}

TEST(ActivityTables, DungeonsStarsAndStrongholds) {
    TableFiles files;
    FakeGame game;
    files.rows("dungeon.xml", R"(<dungeon dungeon="1" chapter="1" hard="1" fight_times="5" is_fix="2"/>
        <dungeon dungeon="2" chapter="1" hard="2" pre_dungoen="1"/><dungeon dungeon="3" chapter="1" hard="9"/>)");
    files.rows("dungeon_chapter.xml",
               R"(<chapter chapter="1" pre_dungeon="0"/><chapter chapter="2" pre_dungeon="2"/>)");
    files.rows("dungeon_stronghold.xml", R"(<map stronghold="1" chapter="1" dungoens="1,99" type="0"/>
        <map stronghold="2" chapter="1" dungoens="2" type="1"/><map stronghold="3" chapter="1" dungoens="1" pre_taskid="500"/>
        <map stronghold="4" chapter="2" dungoens="1"/>)");
    auto* dungeons = XDungeonXml::Instance();
    auto* chapters = XDungeonChapterXml::Instance();
    auto* strongholds = XDungeonStrongholdXml::Instance();
    dungeons->loadXml();
    chapters->loadXml();
    strongholds->loadXml();
    // The field holds 2 and still reads as true.
    EXPECT_TRUE(dungeons->getDungoenData(1)->is_fix);

    // A reference into the shared configuration, so the dungeon table sees the limits set here.
    auto& limits = XGameConfigXml::Instance()->gameTime;
    limits = {.twostar = 120, .threestar = 60};
    // Both limits are inclusive: 60 seconds still give three stars and 61 give two, 120 give two
    // and 121 give one. A time of 0 gives no stars, although it is below both limits.
    for (const auto& [seconds, stars] :
         std::initializer_list<std::pair<int, int>>{{0, 0}, {1, 3}, {60, 3}, {61, 2}, {120, 2}, {121, 1}}) {
        EXPECT_EQ(XDungeonXml::time2stars(seconds), stars) << seconds;
    }

    const std::vector<XDungeonProgress> list{{1, 80, 1, false}, {1, 70, 2, true}};
    // Dungeon 1 names no dungeon before it, so it is open even with no progress at all.
    EXPECT_TRUE(XDungeonXml::isOpen({}, dungeons->getDungoenData(1)));
    // Dungeon 2 waits for dungeon 1. The list has two records of it and one of them is enough,
    // though the first does not carry the flag.
    EXPECT_TRUE(XDungeonXml::isOpen(list, dungeons->getDungoenData(2)));
    // A record of dungeon 1 alone does not open the next one when its values are zero and its flag
    // is false.
    EXPECT_FALSE(XDungeonXml::isOpen(std::vector<XDungeonProgress>{{1, 0, 0, false}}, dungeons->getDungoenData(2)));
    // Chapter 2 waits for dungeon 2, which the list does not have.
    EXPECT_FALSE(XDungeonChapterXml::isOpen(list, *chapters->getData(2)));

    // A difficulty outside 1 to 3 changes nothing and reads as nothing.
    auto* chapter = chapters->getData(1);
    for (const int hard : {0, 4, 9, -1}) {
        chapter->addStars(hard, 5);
        chapter->setHardOpen(hard, true);
        EXPECT_EQ(chapter->starsOf(hard), 0);
        EXPECT_FALSE(chapter->isHardOpen(hard));
    }
    // The three counters are untouched, so no value outside 1 to 3 was turned into an index of one
    // of them.
    EXPECT_EQ(chapter->hardStars, (std::array<int, 3>{0, 0, 0}));

    // Both dungeons are opened by hand, so the strongholds below can only be held back by stars or
    // by a mission.
    dungeons->getDungoenData(1)->opened = true;
    dungeons->getDungoenData(1)->isNew = 1;
    dungeons->getDungoenData(2)->opened = true;
    game.mainMission = 100;
    chapter->addStars(1, 26);
    // The fourth row belongs to chapter 2, so three of the four are found.
    auto found = strongholds->getStrongholds(1);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_TRUE(found[0]->available);  // dungeon 99 is not in the table and is skipped
    EXPECT_TRUE(found[0]->isNew);
    EXPECT_FALSE(found[1]->available);  // 26 stars are not enough
    EXPECT_FALSE(found[2]->available);  // mission not reached
    // It lists dungeon 1, which is new, but a stronghold that is not available is not shown as
    // new.
    EXPECT_FALSE(found[2]->isNew);
    // Stars add up: 26 and 1 make 27, which is enough. The availability is worked out in
    // getStrongholds, so it is asked again instead of read from the earlier result.
    chapter->addStars(1, 1);
    EXPECT_TRUE(strongholds->getStrongholds(1)[1]->available);
    EXPECT_TRUE(strongholds->getStrongholds(3).empty());
}

TEST(ActivityTables, AdventureAndDungeonDetails) {
    TableFiles files;
    files.rows("dungeon_jhqy.xml", R"(<j id="11" group="1" openlv="10"/><j id="12" group="1" openlv="20"/>
                                      <k id="21" group="2" openlv="30"/>)");
    files.rows("dungeon_position.xml", R"(<dungoen id="1" position="5" route="10,20|30,40|50"/>)");
    files.rows("dungeon_star.xml",
               R"(<star id="1" chapter="1" hard="1" star_reward="7,1,0"/><star id="2" chapter="1" hard="1"/>)");
    files.rows("dungeon_title.xml", R"(<title level="1" name="a"/><title level="2"/>)");
    XJHQYXml adventures;
    XDungeonPosXml positions;
    XDungeonStarXml stars;
    XDungeonTitleXml titles;
    adventures.loadXml();
    positions.loadXml();
    stars.loadXml();
    titles.loadXml();
    // Each group gives its dungeon with the highest opening level that the role has reached. At 25
    // group 1 offers 12 instead of 11, and group 2 is left out because it opens at 30.
    EXPECT_EQ(adventures.getJHQYDungeons(25), (std::map<int, int>{{1, 12}}));
    // The opening level itself is enough: 30 brings in dungeon 21.
    EXPECT_EQ(adventures.getJHQYDungeons(30), (std::map<int, int>{{1, 12}, {2, 21}}));
    // At 9 not even the first dungeon is open, and a group without one has no entry.
    EXPECT_TRUE(adventures.getJHQYDungeons(9).empty());
    const auto* position = positions.getDungenPosData(1);
    // A position with one number sets x and leaves y at 0; the last point of the route is read in
    // the same way.
    EXPECT_EQ(std::pair(position->posX, position->posY), std::pair(5, 0));
    ASSERT_EQ(position->route.size(), 3u);
    EXPECT_FLOAT_EQ(position->route[2].x, 50.0f);
    EXPECT_FLOAT_EQ(position->route[2].y, 0.0f);
    // Two rows share chapter 1 and difficulty 1, and the first one stays.
    EXPECT_EQ(stars.getChapterData({1, 1})->id, 1);
    EXPECT_EQ(stars.getChapterData({1, 1})->rewards, (std::vector<XRewardEntry>{{7, 1, 0, 0}}));

    // The same table object is loaded again from a changed file. Level 1 has to take the new name,
    // although within one file the first row of a key is kept.
    files.rows("dungeon_title.xml", R"(<title level="1" name="changed"/><title level="3"/>)");
    titles.loadXml();
    EXPECT_EQ(titles.all().size(), 2u) << "a load replaces the last";
    EXPECT_EQ(titles.getTitleData(1)->name, "changed");
    EXPECT_EQ(titles.getTitleData(2), nullptr);
}

TEST(ActivityTables, OffersRewardsAndGoals) {
    TableFiles files;
    files.rows("iap.xml",
               R"(<a id="2" type="1" money="30" iapstr="gold.30"/><a id="2" type="0" money="6" iapstr="gold.30"/>
                             <b id="1" type="0" money="98" iapstr="Gold.98"/>)");
    files.rows("vip.xml", R"(<vip level="1" reward="101,2,0||102,1,0,5,9"/>)");
    files.rows("teammubiao.xml",
               R"(<flower type="2" name="b"/><flower type="1" name="a"/><flower type="2" name="c"/>)");
    files.rows("talkface.xml",
               R"(<talkface name="smile" time="100"/><talkface name="cry"/><talkface name="smile" time="5"/>)");
    files.rows("flower.xml", R"(<flower type="1" item_type_id="8"/><flower type="2" item_type_id="8"/>)");
    files.rows("tomorrow.xml", R"(<reward id="1" reward="101,1,0"/>)");
    files.rows("dungeon_hslj.xml", R"(<hslj rank="1"/><hslj rank="10"/>)");
    files.rows("sell_price.xml",
               R"(<price quality="2" sub_quality="1" sell_price="5"/><price quality="2" sell_price="4"/>)");
    files.rows("friendpush_invite_reward.xml", R"(<invite id="1" pross="3" reward=""/>)");
    XIAPXml offers;
    XVipXml vips;
    XTeamMubiaoXml goals;
    XTalkFaceXml faces;
    XFlowerXml flowers;
    XTomorrowXml tomorrow;
    XHSLJRewardXml arena;
    XSellPriceXml prices;
    XFriendPushInviteXml invites;
    offers.loadXml();
    vips.loadXml();
    goals.loadXml();
    // The second load is deliberate: the list of ids below has to hold three entries and not six.
    goals.loadXml();
    faces.loadXml();
    flowers.loadXml();
    tomorrow.loadXml();
    arena.loadXml();
    prices.loadXml();
    invites.loadXml();

    EXPECT_EQ(offers.all().begin()->first, (XIAPKey{1, 0}));
    // Both rows of id 2 carry the same text. The search goes in key order and not in file order,
    // so the price is 6 and not 30.
    EXPECT_EQ(offers.getIAPMoney("gold.30"), 6);  // (2, 0) orders before (2, 1)
    // The file has Gold.98 with a capital letter. Case counts, and a text that is not found gives
    // 0.
    EXPECT_EQ(offers.getIAPMoney("gold.98"), 0);
    EXPECT_EQ(offers.getIAPData({2, 1})->money, 30);
    // The empty entry between the two bars is dropped. A missing fourth field reads as 0, and a
    // fifth one is ignored.
    EXPECT_EQ(vips.getQualityupData(1)->reward, (std::vector<XRewardEntry>{{101, 2, 0, 0}, {102, 1, 0, 5}}));
    // The ids keep the order of the file and their repeats, while the lookup by id holds the first
    // row only, which is b and not c.
    EXPECT_EQ(goals.getAllID(), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(goals.getData(2)->name, "b");
    // The second smile, with 5, does not replace the first.
    EXPECT_EQ(faces.getData("smile")->time, 100);
    EXPECT_EQ(faces.getData("cry")->time, 0);
    EXPECT_EQ(faces.getData("laugh"), nullptr);
    // Both flowers name item 8; the one that comes first answers.
    EXPECT_EQ(flowers.getFlowerDataByItemTypeID(8)->type, 1);
    EXPECT_EQ(flowers.getFlowerDataByItemTypeID(9), nullptr);
    EXPECT_EQ(tomorrow.rewards.at(1).reward, (XRewardEntry{101, 1, 0, 0}));
    // The rank has to match exactly: 5 lies between the rows 1 and 10 and finds neither.
    EXPECT_EQ(arena.gethsljDatabyRank(5), nullptr);
    // A missing sub_quality reads as 0, so that row sorts before the one with 1, although it comes
    // later in the file.
    EXPECT_EQ(prices.all().begin()->first, (XSellPriceKey{2, 0}));
    EXPECT_EQ(prices.GetPriceData({3, 0}), nullptr);
    // An empty text gives an empty list and not one reward of zeros.
    EXPECT_TRUE(invites.getInviteDatabyId(1)->reward.empty());

    // A second file replaces the first.
    files.rows("flower.xml", R"(<flower type="3"/>)");
    flowers.loadXml();
    EXPECT_EQ(flowers.all().size(), 1u);
    // The lookup by item has to forget the old rows as well, not only the table itself.
    EXPECT_EQ(flowers.getFlowerDataByItemTypeID(8), nullptr);
}

TEST(ActivityTables, GuidesTutorialsAndNotices) {
    TableFiles files;
    FakeGame game;
    files.rows("guide_book.xml", R"(<guide group="lilian" id="1" name="l"/><guide group="miji" id="1" name="m">
        <item desc="a"/><x desc="b"/></guide><guide group="Miji" id="2"/>)");
    files.rows("item_superlink.xml",
               R"(<item type_id="5"/><item type_id="6"><superlink desc="a"/><other desc="b"/></item>)");
    files.rows("tutorial.xml",
               R"(<s id="1" missionid="7" clickrect="1,2,3"/><t id="2" missionid="20" clickrect="1,2,3,4"/>
                                  <s id="3" missionid="7"/>)");
    files.rows("newfunc.xml", R"(<f id="1" level="5" missionid="3"/><f id="2" level="0" missionid="0"/>)");
    XGuideBookXml guides;
    XItemSuperLinkXml links;
    XTutorialXml tutorial;
    XNewFuncXml notices;
    guides.loadXml();
    links.loadXml();
    tutorial.loadXml();
    notices.loadXml();
    // Only the group miji is read. The lilian row with the same id comes first and is passed over,
    // and Miji with a capital letter does not count.
    EXPECT_EQ(guides.getGuildBookData(1)->name, "m");
    // The children count whatever their tag is called.
    EXPECT_EQ(guides.getGuildBookData(1)->items.size(), 2u);
    EXPECT_EQ(guides.getGuildBookData(2), nullptr);
    // An item without links gives an empty list, while an item that is not in the table gives
    // null. Callers have to tell the two apart.
    ASSERT_NE(links.GetItemSuperLinkData(5), nullptr);
    EXPECT_TRUE(links.GetItemSuperLinkData(5)->empty());
    EXPECT_EQ(links.GetItemSuperLinkData(6)->size(), 2u);
    EXPECT_EQ(links.GetItemSuperLinkData(7), nullptr);

    EXPECT_EQ(tutorial.getDataNum(), 3);
    // Three numbers out of four do not make a rectangle: the whole field is dropped, not filled up
    // with a zero.
    EXPECT_EQ(tutorial.getTutorialData(1)->clickrect, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(tutorial.getTutorialData(2)->clickrect, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(tutorial.getNowPos(), 0);
    game.mainMission = 7;
    // Rows 1 and 3 both wait for mission 7. The first call gives 1 and the next one 3, so a call
    // is not a mere question: it moves the tutorial on.
    EXPECT_EQ(tutorial.getNowPos(), 1);
    EXPECT_EQ(tutorial.getNowPos(), 3);
    game.mainMission = 0;
    game.level = 20;  // the mission field is held against the role's level too
    tutorial.loadXml();
    // The main mission is 0 here, so row 2 is found only because its missionid of 20 equals the
    // role's level.
    EXPECT_EQ(tutorial.getNowPos(), 2);

    // Row 1 answers to level 5 and mission 3. At 9 and 9 it does not, and row 2 does, as its zeros
    // demand nothing.
    EXPECT_EQ(notices.getNewFuncDataID(5, 3), 1);
    EXPECT_EQ(notices.getNewFuncDataID(9, 9), 2);
}

}  // namespace
