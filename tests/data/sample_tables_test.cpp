// Loads every sample table the game ships with and checks that each id one table names in another exists.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/adventure_tables.h"
#include "data/buff_collect_pet_tables.h"
#include "data/country_tables.h"
#include "data/daily_activity_table.h"
#include "data/dungeon_detail_tables.h"
#include "data/dungeon_tables.h"
#include "data/equip_tables.h"
#include "data/escort_vip_tables.h"
#include "data/fashion_table.h"
#include "data/game_config.h"
#include "data/guide_book_tables.h"
#include "data/iap_table.h"
#include "data/item_table.h"
#include "data/maid_tables.h"
#include "data/map_trap_tables.h"
#include "data/meridian_tables.h"
#include "data/mission_tables.h"
#include "data/monster_table.h"
#include "data/npc_tables.h"
#include "data/piece_tables.h"
#include "data/pk_family_tables.h"
#include "data/reward_price_tables.h"
#include "data/skill_effect_table.h"
#include "data/skill_tree_suit_tables.h"
#include "data/social_tables.h"
#include "data/title_cheats_tables.h"
#include "data/tutorial_tables.h"
#include "data/xinfa_help_notice_tables.h"
#include "platform/engine/files/file_utils.h"
#include "table_files.h"

namespace {

using namespace data;

// Works for maps whose keys convert to int. Tables with compound keys are walked row by row in the
// reference test instead.
template <class Map>
std::set<int> keysOf(const Map& map) {
    std::set<int> keys;
    for (const auto& [key, value] : map) keys.insert(key);
    return keys;
}

/// Every reader with the file it reads, in the order the game loads them.
const std::pair<const char*, void (*)()> kReaders[] = {
    {"dungeon.xml", [] { XDungeonXml::Instance()->loadXml(); }},
    {"dungeon_chapter.xml", [] { XDungeonChapterXml::Instance()->loadXml(); }},
    {"dungeon_stronghold.xml", [] { XDungeonStrongholdXml::Instance()->loadXml(); }},
    {"dungeon_position.xml", [] { XDungeonPosXml::Instance()->loadXml(); }},
    {"title.xml", [] { XTitleXml::Instance()->loadXml(); }},
    {"dungeon_star.xml", [] { XDungeonStarXml::Instance()->loadXml(); }},
    {"faction.xml", [] { XCountryXml::Instance()->loadXml(); }},
    {"teammubiao.xml", [] { XTeamMubiaoXml::Instance()->loadXml(); }},
    {"rank_equips.xml", [] { XEquipsRankDataXml::Instance()->loadXml(); }},
    {"dungeon_jhqy.xml", [] { XJHQYXml::Instance()->loadXml(); }},
    {"dungeon_hslj.xml", [] { XHSLJRewardXml::Instance()->loadXml(); }},
    {"tutorial.xml", [] { XTutorialXml::Instance()->loadXml(); }},
    {"newfunc.xml", [] { XNewFuncXml::Instance()->loadXml(); }},
    {"fashion.xml", [] { XFashionXml::Instance()->loadXml(); }},
    {"role_boost_jingmai.xml", [] { XJingMaiXml::Instance()->loadXml(); }},
    {"role_boost_jingzhen.xml", [] { XJingZhenDataXml::Instance()->loadXml(); }},
    {"jinzhen_qualityup.xml", [] { XJinzhenQualityupXml::Instance()->loadXml(); }},
    {"item.xml", [] { XItemXml::Instance()->loadXml(); }},
    {"item_superlink.xml", [] { XItemSuperLinkXml::Instance()->loadXml(); }},
    {"suit.xml", [] { XSuitXml::Instance()->loadXml(); }},
    {"equip_boost_levelup.xml", [] { XEquipBoostLevelupXml::Instance()->loadXml(); }},
    {"equip_boost_qualityup.xml", [] { XEquipBoostQualityupXml::Instance()->loadXml(); }},
    {"daily_active.xml", [] { XDailyActivityXml::Instance()->loadXml(); }},
    {"yabiao.xml", [] { XYaBiaoXml::Instance()->loadXml(); }},
    {"vip.xml", [] { XVipXml::Instance()->loadXml(); }},
    {"maid.xml", [] { XMaidXml::Instance()->loadXml(); }},
    {"maidsuit.xml", [] { XMaidSuitXml::Instance()->loadXml(); }},
    {"maidattrib.xml", [] { XMaidAttribXml::Instance()->loadXml(); }},
    {"maidfriendly.xml", [] { XMaidFriendlyXml::Instance()->loadXml(); }},
    {"maidlevel.xml", [] { XMaidLevelXml::Instance()->loadXml(); }},
    {"maidgrid.xml", [] { XMaidGridXml::Instance()->loadXml(); }},
    {"dungeon_title.xml", [] { XDungeonTitleXml::Instance()->loadXml(); }},
    {"flower.xml", [] { XFlowerXml::Instance()->loadXml(); }},
    {"cheats.xml", [] { XCheatsXml::Instance()->loadXml(); }},
    {"piece_resolve.xml", [] { XPieceResolveXml::Instance()->loadXml(); }},
    {"piece_split.xml", [] { XPieceSplitXml::Instance()->loadXml(); }},
    {"talkface.xml", [] { XTalkFaceXml::Instance()->loadXml(); }},
    {"familybuildlevelup.xml", [] { XFamilyBulidFamilyXml::Instance()->loadXml(); }},
    {"familyskilllevelup.xml", [] { XFamilyBulidSkillXml::Instance()->loadXml(); }},
    {"familyskill.xml", [] { XFamilySkillXml::Instance()->loadXml(); }},
    {"sell_price.xml", [] { XSellPriceXml::Instance()->loadXml(); }},
    {"map_jump.xml", [] { XMapJumpXml::Instance()->loadXml(); }},
    {"friendpush_invite_reward.xml", [] { XFriendPushInviteXml::Instance()->loadXml(); }},
    {"friendpush_receive_reward.xml", [] { XFriendPushReceiveXml::Instance()->loadXml(); }},
    {"friendpush_bind_reward.xml", [] { XFriendPushBindXml::Instance()->loadXml(); }},
    {"mission_data.xml", [] { XMissionXml::Instance()->loadXml(); }},
    {"npc_base.xml", [] { XNpcXml::Instance()->LoadNpcData(); }},
    {"monster.xml", [] { XMonsterXml::Instance()->loadXml(); }},
    {"equip_skin.xml", [] { XEquipSkinXml::Instance()->loadXml(); }},
    {"pet.xml", [] { PetConfig::Instance()->loadXml(); }},
    {"fyzq.xml", [] { XFYZQXml::Instance()->loadXml(); }},
    {"online_reward.xml", [] { XOnlineRewardXml::Instance()->loadXml(); }},
    {"tomorrow.xml", [] { XTomorrowXml::Instance()->loadXml(); }},
    {"pkmode.xml", [] { XPkXml::Instance()->loadXml(); }},
    {"skill_tree.xml", [] { XSkillTreeXml::Instance()->loadXml(); }},
    {"skill_effect.xml", [] { XSkillEffectXml::Instance()->loadXml(); }},
    {"trap.xml", [] { XTrapXml::Instance()->loadXml(); }},
    {"collect.xml", [] { XCollectXml::Instance()->loadXml(); }},
    {"country_job.xml", [] { XCountryJobPetsXml::Instance()->loadXml(); }},
    {"map.xml", [] { XMapXml::Instance()->loadXml(); }},
    {"buff.xml", [] { XBuffXml::Instance()->loadXml(); }},
    {"iap.xml", [] { XIAPXml::Instance()->loadXml(); }},
    {"dungeon_digong.xml", [] { XDungeonDiGongXml::Instance()->loadXml(); }},
    {"guide_book.xml", [] { XGuideBookXml::Instance()->loadXml(); }},
    {"role_boost_xinfa.xml", [] { XXinFaXml::Instance()->loadXml(); }},
    {"piece_compair.xml", [] { XPieceComposeXml::Instance()->loadXml(); }},
    {"family_activity.xml", [] { XFamilyActivityXml::Instance()->loadXml(); }},
    {"npc_action.xml", [] { XNpcXml::Instance()->LoadNpcActionXml(); }},
    {"npc_job.xml", [] { XNpcXml::Instance()->LoadNpcJobXml(); }},
    {"help_config.xml", [] { XHelpXml::Instance()->loadXml(); }},
    {"notice.xml", [] { (void)XNoticeXml::Instance()->easyData(); }},
    {"game_config.xml", [] { XGameConfigXml::Instance()->loadXml(); }},
};

// The readers are singletons, so the tests of this fixture share one loaded set of tables and must
// leave it as they found it. A test that loads again has to load the same sample files.
class SampleTables : public testing::Test {
protected:
    // Runs once, before the first test of the fixture. The resource root and search path must
    // point at the sample folder before the readers run, or they would look for their files
    // elsewhere. Loading the whole list here also replaces anything another test left in the
    // singletons.
    static void SetUpTestSuite() {
        engine::FileUtils::Instance()->setResourceRoot(MIREWOOD_SAMPLE_TABLES);
        engine::FileUtils::Instance()->setSearchPaths({MIREWOOD_SAMPLE_TABLES});
        // The file name isn't needed for loading; the pair carries it for the damaged-file test at
        // the end.
        for (const auto& [file, load] : kReaders) load();
    }
};

/// What each table holds, by table: the sizes of its maps and lists.
std::vector<std::pair<const char*, std::size_t>> tableSizes() {
    // A table that is counted by a list or map reports its real size. Where a single record is
    // looked up instead, the entry is 1 or 0, depending on whether a known id is found. Such an
    // entry can show that a table is empty, but not that a second load doubled it.
    const auto* config = XGameConfigXml::Instance();
    return {
        {"dungeon", XDungeonXml::Instance()->all().size()},
        {"dungeon_chapter", XDungeonChapterXml::Instance()->all().size()},
        {"dungeon_stronghold", XDungeonStrongholdXml::Instance()->all().size()},
        {"dungeon_position", XDungeonPosXml::Instance()->all().size()},
        {"title", XTitleXml::Instance()->all().size()},
        {"dungeon_star", XDungeonStarXml::Instance()->all().size()},
        {"faction", XCountryXml::Instance()->main_city.size()},
        {"teammubiao", XTeamMubiaoXml::Instance()->getAllID().size()},
        {"rank_equips", XEquipsRankDataXml::Instance()->GetEquipsData().size()},
        {"dungeon_jhqy", XJHQYXml::Instance()->all().size()},
        {"dungeon_hslj", XHSLJRewardXml::Instance()->all().size()},
        {"tutorial", static_cast<std::size_t>(XTutorialXml::Instance()->getDataNum())},
        {"newfunc", static_cast<std::size_t>(XNewFuncXml::Instance()->getDataNum())},
        {"fashion", XFashionXml::Instance()->GetFahionsVec().size()},
        {"role_boost_jingmai", XJingMaiXml::Instance()->GetJingMaiData2().size()},
        {"role_boost_jingzhen", XJingZhenDataXml::Instance()->GetJingMaiData({60090001, 1}) ? 1u : 0u},
        {"jinzhen_qualityup", XJinzhenQualityupXml::Instance()->all().size()},
        {"item", XItemXml::Instance()->all().size()},
        {"item_superlink", XItemSuperLinkXml::Instance()->all().size()},
        {"suit", XSuitXml::Instance()->all().size()},
        {"equip_boost_levelup", XEquipBoostLevelupXml::Instance()->all().size()},
        {"equip_boost_qualityup", XEquipBoostQualityupXml::Instance()->all().size()},
        {"daily_active", XDailyActivityXml::Instance()->all().size()},
        {"yabiao", XYaBiaoXml::Instance()->getYaBiaoData(27) ? 1u : 0u},
        {"vip", XVipXml::Instance()->all().size()},
        {"maid", XMaidXml::Instance()->getAllList().size()},
        {"maidsuit", XMaidSuitXml::Instance()->all().size()},
        {"maidattrib", XMaidAttribXml::Instance()->all().size()},
        {"maidfriendly", XMaidFriendlyXml::Instance()->all().size()},
        {"maidlevel", XMaidLevelXml::Instance()->all().size()},
        {"maidgrid", XMaidGridXml::Instance()->all().size()},
        {"dungeon_title", XDungeonTitleXml::Instance()->all().size()},
        {"flower", XFlowerXml::Instance()->all().size()},
        {"cheats", XCheatsXml::Instance()->getCheatsData().size()},
        {"piece_resolve", XPieceResolveXml::Instance()->getAllList().size()},
        {"piece_split", XPieceSplitXml::Instance()->getAllList().size()},
        {"talkface", XTalkFaceXml::Instance()->all().size()},
        {"familybuildlevelup", XFamilyBulidFamilyXml::Instance()->all().size()},
        {"familyskilllevelup", XFamilyBulidSkillXml::Instance()->all().size()},
        {"familyskill", XFamilySkillXml::Instance()->all().size()},
        {"sell_price", XSellPriceXml::Instance()->all().size()},
        {"map_jump", XMapJumpXml::Instance()->all().size()},
        {"friendpush_invite_reward", XFriendPushInviteXml::Instance()->all().size()},
        {"friendpush_receive_reward", XFriendPushReceiveXml::Instance()->all().size()},
        {"friendpush_bind_reward", XFriendPushBindXml::Instance()->all().size()},
        {"mission_data", XMissionXml::Instance()->all().size()},
        {"npc_base", XNpcXml::Instance()->all().size()},
        {"npc_action", XNpcXml::Instance()->getNpcAction(1005) ? 1u : 0u},
        {"npc_job", XNpcXml::Instance()->getNpcJob(1) ? 1u : 0u},
        {"monster", XMonsterXml::Instance()->all().size()},
        {"equip_skin", XEquipSkinXml::Instance()->all().size()},
        {"fyzq", XFYZQXml::Instance()->all().size()},
        {"online_reward", XOnlineRewardXml::Instance()->all().size()},
        {"tomorrow", XTomorrowXml::Instance()->rewards.size()},
        {"pkmode", XPkXml::Instance()->all().size()},
        {"skill_tree", XSkillTreeXml::Instance()->all().size()},
        {"skill_effect", XSkillEffectXml::Instance()->GetEffectData(1101) ? 1u : 0u},
        {"trap", XTrapXml::Instance()->all().size()},
        {"collect", XCollectXml::Instance()->all().size()},
        {"country_job", XCountryJobPetsXml::Instance()->all().size()},
        {"map", XMapXml::Instance()->all().size()},
        {"buff", XBuffXml::Instance()->all().size()},
        {"iap", XIAPXml::Instance()->all().size()},
        {"dungeon_digong", XDungeonDiGongXml::Instance()->all().size()},
        {"guide_book", XGuideBookXml::Instance()->miji().size() + XGuideBookXml::Instance()->lilian().size()},
        {"role_boost_xinfa", XXinFaXml::Instance()->getData(101) ? 1u : 0u},
        {"piece_compair", XPieceComposeXml::Instance()->all().size()},
        {"family_activity", XFamilyActivityXml::Instance()->activity_hczb_event.empty() ? 0u : 1u},
        {"help_config", XHelpXml::Instance()->easyData(1).title.empty() ? 0u : 1u},
        {"notice", XNoticeXml::Instance()->easyData().empty() ? 0u : 1u},
        {"maidfriendly mins", XMaidFriendlyXml::Instance()->mins().size()},
        {"maidfriendly maxes", XMaidFriendlyXml::Instance()->maxes().size()},
        {"familyskill list", XFamilySkillXml::Instance()->getSkillList().size()},
        {"game_config LevelGift", config->levelGifts.size()},
        {"game_config Suit", config->suitDescs.size()},
        {"game_config wash_interval", config->washColors.size()},
        {"game_config EquipBoost", config->equipBoostExp.size()},
        {"game_config ScoreReward", config->scoreRewards.size()},
        {"game_config ScoreReward values", config->scoreRewardValues.size()},
        {"game_config timers", config->timers.size()},
    };
}

// Readers don't report a missing or unreadable file here, so an empty table is the sign of one.
// Failures don't stop the loop, so one run names each empty table.
TEST_F(SampleTables, EveryTableHasRows) {
    for (const auto& [table, count] : tableSizes()) EXPECT_GT(count, 0u) << table;
}

// The game loads its tables again (the configuration at every log-out): each load replaces what the last one read.
TEST_F(SampleTables, EveryTableReadAgainHoldsWhatOneReadGave) {
    // The counts are taken by value before the second load, so the reload can't change them. The
    // names are string literals and stay valid as well.
    const auto once = tableSizes();
    for (const auto& [file, load] : kReaders) load();
    const auto twice = tableSizes();
    // The loop below indexes both lists together, so unequal lengths have to stop the test first.
    ASSERT_EQ(once.size(), twice.size());
    // A reader that adds rows without emptying its containers would show up as a larger second
    // count. Maps hide this when the keys repeat, which is why the lists derived from the tables,
    // such as the friendliness bounds, have entries of their own.
    for (std::size_t i = 0; i < once.size(); ++i) EXPECT_EQ(twice[i].second, once[i].second) << once[i].first;
}

// The ids are written out here by hand, so a screen that gets a new help button needs a new line
// in the list.
TEST_F(SampleTables, EveryScreensHelpButtonOpensATitleAndAText) {
    // The help id that each screen's "?" passes; a missing entry opens a blank pop-up.
    const std::vector<std::pair<const char*, int>> helps{
        {"own stall", 1},
        {"friends", 2},
        {"family shop", 4},
        {"world boss", 6},
        {"escort", 7},
        {"meditation", 11},
        {"mental arts", 12},
        {"meridians", 13},
        {"level up", 14},
        {"skills", 16},
        {"arena", 17},
        {"under palace", 19},
        {"recharge rewards", 20},
        {"story map", 21},
        {"companions", 22},
        {"stall listing", 23},
        {"gift code", 25},
        {"PK mode", 26},
        {"companion ways in", 27},
        {"companion level", 28},
        {"companion growth", 29},
        {"titles", 31},
        {"server level", 32},
        {"character", 33},
        {"auto-battle", 34},
        {"apprentices", 35},
        {"family benefit", 36},
        {"country", 37},
    };
    // Looking up an unknown id gives an entry with empty fields, so testing for empty text catches
    // a missing row as well as a row left blank. Both the title and the text must be filled.
    for (const auto& [screen, id] : helps) {
        const auto entry = XHelpXml::Instance()->easyData(id);
        EXPECT_FALSE(entry.title.empty() || entry.text.empty()) << screen << " (help " << id << ")";
    }
    // The placeholder is where the number is put in. Without it the text would still open, but
    // would not show the level.
    EXPECT_NE(XHelpXml::Instance()->easyData(32).text.find("%d"), std::string::npos) << "the server level goes in";
}

// An attribute that is missing from the file reads as 0, so a misspelled or forgotten setting
// would pass unnoticed through loading. A frame time, delay or speed of 0 is then caught here.
TEST_F(SampleTables, TheConfigurationHasNoZeroTimings) {
    const auto* config = XGameConfigXml::Instance();
    // Whole and fractional settings are widened to double so that one list can hold both. The
    // label is what the failure message prints.
    const std::pair<const char*, double> timings[] = {
        {"heartbeat", config->network.heartbeat},
        {"disconnect", config->network.disconnect},
        {"marquee", config->marqueeSpeed},
        {"zoom step", config->device.scroll_value},
        {"zoom min", config->device.scale_min},
        {"zoom max", config->device.scale_max},
        {"default zoom", config->device.scale_pct},
        {"role frames", config->xsprite.role_frame_time},
        {"npc frames", config->xsprite.npc_frame_time},
        {"monster frames", config->xsprite.monster_frame_time},
        {"trap frames", config->xsprite.trap_frame_time},
        {"collect frames", config->xsprite.collect_frame_time},
        {"cart frames", config->xsprite.biaoche_frame_time},
        {"skill delay", config->xsprite.skill_delay},
        {"bubble font", config->bubble.font_size},
        {"bubble stay", config->bubble.delay_time},
        {"story slide", config->story.moveTime},
        {"story typing", config->story.content_speed},
        {"rate delay", config->rate.delay},
        {"target reach", config->targetDistance},
        {"two stars", config->gameTime.twostar},
        {"three stars", config->gameTime.threestar},
        {"silver effect", config->silverDrop.runtime},
        {"world chat cooldown", config->chat.worldcd},
    };
    for (const auto& [what, value] : timings) EXPECT_GT(value, 0) << what;
    // These lists are checked for their exact length. An index past the end of such a list reads
    // as 0, so a list that is too short would not fail by itself.
    EXPECT_EQ(config->network.wifi.size(), 3u);
    EXPECT_EQ(config->jinzhenLv.size(), 9u);
    EXPECT_FALSE(config->mirewood.login_url.empty());
    EXPECT_EQ(config->timers.size(), 2u);
    EXPECT_EQ(config->jhll.maid_talks.size(), 3u);
}

// Walks the tutorial steps as loaded and reports each bad one by its id.
TEST_F(SampleTables, EveryGuideBubbleHasASide) {
    // The bubble is placed only for a side of 0 or 1; any other leaves it in the corner, half off the screen.
    for (const auto& [id, step] : XTutorialXml::Instance()->all()) {
        // A step without text shows no bubble, so its side doesn't matter.
        if (step.text.empty()) continue;
        EXPECT_TRUE(step.dir == 0 || step.dir == 1) << "step " << id << " side " << step.dir;
    }
}

// Links three tables: the escort rows name the NPCs, the NPC rows list what they offer, and the
// country table says which map is the capital. A mistake in one of them is enough to break the
// path.
TEST_F(SampleTables, TheCountryChoiceAndTheEscortsCartsAreOfferedByNpcsOfTheCapital) {
    // An NPC function that no NPC lists can never be reached: a new role could not choose its country, nor take or
    // hand in a cart.
    const auto offers = [](int npc, int action) {
        const auto* base = XNpcXml::Instance()->getNpcBase(npc);
        return base != nullptr &&
               std::find(base->action_id.begin(), base->action_id.end(), action) != base->action_id.end();
    };
    // Without this, an empty escort table would skip the loop and the test would pass without
    // having checked a cart.
    ASSERT_FALSE(XYaBiaoXml::Instance()->all().empty());
    for (const auto& [level, escort] : XYaBiaoXml::Instance()->all()) {
        // The next two lines read entries 0 and 1, so a list of another length must stop the test
        // here.
        ASSERT_EQ(escort.biaoshi.size(), 2u) << "level " << level;
        // The position in the list decides the role: the first NPC hands out the cart with action
        // 1000, and the second takes it in with action 1001.
        EXPECT_TRUE(offers(escort.biaoshi[0], 1000)) << "level " << level << ": taking a cart";
        EXPECT_TRUE(offers(escort.biaoshi[1], 1001)) << "level " << level << ": handing the cart in";
    }
    // The capital of country 1 stands for the place where a new role makes its choice.
    const int capital = XCountryXml::Instance()->mainCityOf(1);
    bool choice = false;
    // One NPC has to stand in the capital and offer both 1007 and 1008. Two NPCs with one action
    // each would not be enough, nor would one who has both but stands on another map.
    for (const auto& [id, npc] : XNpcXml::Instance()->all()) {
        const bool there = std::find(npc.map_id.begin(), npc.map_id.end(), capital) != npc.map_id.end();
        choice = choice || (there && offers(id, 1007) && offers(id, 1008));
    }
    EXPECT_TRUE(choice) << "no NPC of the capital " << capital << " offers the country choice and change";
}

// Each map goes from a picture id to the first NPC that uses it. Faces, portraits and bodies are
// counted apart, so the same number may appear once in each of the three.
TEST_F(SampleTables, EveryNpcHasAFaceAPortraitAndABodyOfItsOwn) {
    std::map<int, int> heads, busts, bodies;
    for (const auto& [id, npc] : XNpcXml::Instance()->all()) {
        if (npc.head == 0) continue;  // a switched-off NPC of the table
        // emplace refuses a key that is already there and leaves the earlier entry alone, so the
        // message can name the NPC that had the picture first. The lookup in the message runs on
        // failure alone, when the key is known to exist.
        EXPECT_TRUE(heads.emplace(npc.head, id).second) << "NPC " << id << " shares the face of " << heads[npc.head];
        EXPECT_TRUE(busts.emplace(npc.bust, id).second)
            << "NPC " << id << " shares the portrait of " << busts[npc.bust];
        EXPECT_TRUE(bodies.emplace(npc.plist, id).second)
            << "NPC " << id << " shares the body of " << bodies[npc.plist];
    }
    // The Palace Warden wears a plate of his own, not the hermit's.
    EXPECT_EQ(XNpcXml::Instance()->getNpcJob(XNpcXml::Instance()->getNpcBase(1020105)->job_id)->job_png, "warden.png");
}

// A role of any country keeps its stall and meditates in its capital: each is an ordinary map drawn from the sample's
// map sources, with a way to it from the birth village.
TEST_F(SampleTables, EveryCountrysCapitalIsAMapOfTheSampleThatTheBirthVillageLeadsTo) {
    // The ids 1 to 3 are fixed here, so a fourth country would need a wider range.
    for (int country = 1; country <= 3; ++country) {
        const int capital = XCountryXml::Instance()->mainCityOf(country);
        const auto& maps = XMapXml::Instance()->all();
        const auto map = maps.find(capital);
        // The iterator is used right below, so an unknown capital has to end the test instead of
        // reporting and going on.
        ASSERT_NE(map, maps.end()) << "country " << country << ": capital " << capital;
        EXPECT_EQ(map->second.type, 0) << capital;
        // The folder is named after the map id: a map with id 10201 must point to
        // data/mapground/10201. A capital that borrows the ground of another map fails here.
        EXPECT_EQ(map->second.url, "data/mapground/" + std::to_string(capital)) << "a map the sample draws";
        // The key is a direction, from 10101 to the capital. A jump that leads back the other way
        // would not satisfy it.
        EXPECT_NE(XMapJumpXml::Instance()->find({10101, capital}), nullptr) << "a way from Mossbrook to " << capital;
    }
}

// Each reference: what names it, the ids named, and the ids that exist.
struct Reference {
    // Goes into the failure message, so it should say which table and which field holds the id.
    std::string what;
    // An id may appear more than once, and an empty list is fine and checks nothing.
    std::vector<int> named;
    // A copy of the ids and not a reference, because several sets passed in are temporaries that
    // end with the statement that builds them.
    std::set<int> existing;
};

// Works in two stages: the tables are walked and their references collected, then one loop checks
// them all. To cover a new field, add one line in the first stage. Ids for which 0 means "none" go
// through nonZero; where a reference is passed without it, a 0 is reported like any other unknown
// id.
TEST_F(SampleTables, EveryIdNamedInAnotherTableExists) {
    const auto items = keysOf(XItemXml::Instance()->all());
    const auto maps = keysOf(XMapXml::Instance()->all());
    const auto missions = keysOf(XMissionXml::Instance()->all());
    const auto npcs = keysOf(XNpcXml::Instance()->all());
    const auto monsters = keysOf(XMonsterXml::Instance()->all());
    const auto dungeons = keysOf(XDungeonXml::Instance()->all());
    const auto chapters = keysOf(XDungeonChapterXml::Instance()->all());
    const auto suits = keysOf(XSuitXml::Instance()->all());
    // The companion table gives a list and not a map, so its ids are gathered by hand.
    std::set<int> maids;
    for (const auto& maid : XMaidXml::Instance()->getAllList()) maids.insert(maid.id);
    std::set<int> skills = XSkillTreeXml::Instance()->GetAllSkills();
    std::set<int> familySkills = keysOf(XFamilySkillXml::Instance()->all());
    // Here 0 ends the chain of upgrades, so it's added as a valid target instead of being removed
    // from the named ids.
    familySkills.insert(0);

    std::vector<Reference> references;
    // The name and the ids are moved into the record, while the set of existing ids is copied,
    // which lets callers pass a set built on the spot.
    const auto add = [&](std::string what, std::vector<int> named, const std::set<int>& existing) {
        references.push_back({std::move(what), std::move(named), existing});
    };
    // Takes its argument by value, so removing the zeros never touches the table that the ids came
    // from.
    const auto nonZero = [](std::vector<int> ids) {
        std::erase(ids, 0);
        return ids;
    };
    // Reduces a reward list to its item ids; the amounts are not checked here.
    const auto rewardItems = [](const std::vector<XRewardEntry>& rewards) {
        std::vector<int> ids;
        for (const auto& reward : rewards) ids.push_back(reward.type_id);
        return ids;
    };

    const auto* config = XGameConfigXml::Instance();
    // Not filtered for 0, since a new role needs a real mission to start with.
    add("configuration birth mission", {config->openUI.birth_missionID}, missions);
    // A gate with task 0 names no mission and is left out; the others must name one that exists.
    add("configuration gates",
        nonZero({config->openUI.motel.taskid, config->openUI.Shop.taskid, config->openUI.roleboost.taskid,
                 config->openUI.Skill.taskid, config->openUI.dungeon.taskid, config->openUI.jhll.taskid,
                 config->openUI.Maid.taskid, config->openUI.Group.taskid, config->openUI.yabiao.taskid,
                 config->dungonSdTaskid}),
        missions);
    // The three monsters of the skill tutorial must be set, so a 0 in one of them is an error
    // here.
    add("configuration tutorial monsters",
        {config->skillTutorial.monsterid1, config->skillTutorial.monsterid2, config->skillTutorial.monsterid3},
        monsters);
    add("configuration palace hint maps", config->digong.tips_map_id, maps);
    // The map's keys are the item ids, and the experience values need no check.
    for (const auto& [typeId, exp] : config->equipBoostExp) add("configuration boost items", {typeId}, items);
    // The first number of the reward is the item, so the rest of the entry is ignored.
    for (const auto& [level, reward] : config->scoreRewards) add("configuration score rewards", {reward[0]}, items);

    for (const auto& [id, mission] : XMissionXml::Instance()->all()) {
        const auto name = "mission " + std::to_string(id);
        // The first mission of a chain has no predecessor and holds 0, which is dropped.
        add(name + " previous", nonZero({mission.pre_mission_id}), missions);
        for (const auto& status : mission.statuses) {
            // A status without an NPC is marked with -1 and not with 0, so nonZero would not do
            // here; a 0 is looked up and reported.
            if (status.npc_id != -1) add(name + " NPC", {status.npc_id}, npcs);
        }
        for (const auto& prop : mission.reward.props) add(name + " reward", {prop.prop_id}, items);
        for (const auto& listener : mission.listeners) {
            // The meaning of value depends on the listener type: for type 1 it is a monster and
            // for type 3 a gathering point. Values of other types are not looked up, so a new type
            // that names an id needs a line of its own.
            if (listener.type == 1) add(name + " kill counter", {listener.value}, monsters);
            if (listener.type == 3)
                add(name + " gather counter", {listener.value}, keysOf(XCollectXml::Instance()->all()));
        }
    }
    // Both ends of the jump and the maps passed on the way are checked. The ends come from the
    // key, so they have to be taken from there and not from the record.
    for (const auto& [key, jump] : XMapJumpXml::Instance()->all()) {
        add("map jump", {key.from, key.to}, maps);
        add("map jump passing", jump.passing, maps);
    }
    // A map id of 0 is dropped for gathering points, monsters and NPCs alike, so a record without
    // a place is no error.
    for (const auto& [id, collect] : XCollectXml::Instance()->all()) add("collect maps", nonZero(collect.map_id), maps);
    for (const auto& [id, monster] : XMonsterXml::Instance()->all()) add("monster maps", nonZero(monster.map_id), maps);
    for (const auto& [id, npc] : XNpcXml::Instance()->all()) {
        add("NPC maps", nonZero(npc.map_id), maps);
        for (const int action : npc.action_id) {
            // Actions and jobs are looked up directly, one id at a time, so a mistake shows at
            // once with the NPC's id and not in the loop at the end.
            EXPECT_NE(XNpcXml::Instance()->getNpcAction(action), nullptr) << "NPC " << id << " action " << action;
        }
        EXPECT_NE(XNpcXml::Instance()->getNpcJob(npc.job_id), nullptr) << "NPC " << id;
    }
    // A reward here must be a real item: rewardItems passes a type_id of 0 on, and it would be
    // reported.
    for (const auto& [id, activity] : XDailyActivityXml::Instance()->all()) {
        add("daily activity rewards", rewardItems(activity.rewards), items);
    }
    for (const auto& [id, dungeon] : XDungeonXml::Instance()->all()) {
        // A dungeon must belong to a chapter, while the links to its neighbours may be 0 at either
        // end of the chain.
        add("dungeon chapter", {dungeon.chapter}, chapters);
        add("dungeon previous", nonZero({dungeon.pre_dungoen, dungeon.next_dungoen}), dungeons);
        add("dungeon drops", dungeon.type_id, items);
    }
    for (const auto& [id, chapter] : XDungeonChapterXml::Instance()->all()) {
        // Both fields may be 0 for a chapter that names no such dungeon.
        add("chapter dungeons", nonZero({chapter.pre_dungeon, chapter.blink_dungeon}), dungeons);
    }
    // The chapter and the listed dungeons have to exist; the mission that opens the stronghold is
    // optional.
    for (const auto& [id, stronghold] : XDungeonStrongholdXml::Instance()->all()) {
        add("stronghold chapter", {stronghold.chapter}, chapters);
        add("stronghold dungeons", stronghold.dungoens, dungeons);
        add("stronghold mission", nonZero({stronghold.pre_taskid}), missions);
    }
    // A position record is keyed by the stronghold it places on the chapter map.
    const auto strongholds = keysOf(XDungeonStrongholdXml::Instance()->all());
    for (const auto& [id, position] : XDungeonPosXml::Instance()->all()) add("dungeon position", {id}, strongholds);
    // The chapter is part of the key, and the rewards are in the record.
    for (const auto& [key, star] : XDungeonStarXml::Instance()->all()) {
        add("star chapter", {key.chapter}, chapters);
        add("star rewards", rewardItems(star.rewards), items);
    }
    for (const auto& [id, palace] : XDungeonDiGongXml::Instance()->all()) {
        add("palace drops", palace.drops, items);
        add("palace maps", palace.map_id, maps);
    }
    for (const auto& [key, step] : XEquipBoostQualityupXml::Instance()->all()) {
        // A material list may hold placeholder entries with type 0, as "0,0,0,0|5,1,0" does, and
        // these are skipped. The test is written out because each entry is added on its own.
        for (const auto& need : step.need_item) {
            if (need.type_id != 0) add("quality-up material", {need.type_id}, items);
        }
    }
    // The key is a full set of seven pieces, and a 0 in one slot is reported, since an incomplete
    // set could not be matched against what a role wears.
    for (const auto& [key, skin] : XEquipSkinXml::Instance()->all()) {
        add("equipment skin set", {key.weapon, key.cloth, key.trousers, key.shoes, key.ring, key.hand_guard, key.belt},
            items);
    }
    add("ranking equipment", XEquipsRankDataXml::Instance()->GetEquipsData(), items);
    for (const auto& fashion : XFashionXml::Instance()->GetFahionsVec()) add("fashion", {fashion.type_id}, items);
    for (const auto& [id, dungeon] : XJHQYXml::Instance()->all()) add("adventure items", dungeon.item, items);
    // The key is the item that the links belong to; the places they lead to are not checked here.
    for (const auto& [typeId, places] : XItemSuperLinkXml::Instance()->all()) add("item links", {typeId}, items);
    for (const auto& [id, item] : XItemXml::Instance()->all()) {
        // An item lists the sets it belongs to and a set lists its members further down. Each
        // direction is checked for unknown ids, but not whether the two agree.
        add("item suits", item.suit, suits);
        for (const auto& special : item.special_item) add("item special material", {special.type_id}, items);
    }
    for (const auto& [id, suit] : XSuitXml::Instance()->all()) add("suit members", suit.type_id, items);
    // Walks one row per skill level, so the costs of the higher levels are covered too. The next
    // skills must exist, while a level that needs no material has 0 there.
    for (const auto& skill : XSkillTreeXml::Instance()->all()) {
        add("skill chain", skill.next_skill, skills);
        add("skill material", nonZero({skill.need_cosume_id}), items);
    }
    // Just the first of the two groups of the guide book carries the missions checked here, and a
    // line that is open from the start has 0.
    for (const auto& [id, group] : XGuideBookXml::Instance()->miji()) {
        for (const auto& line : group.items) add("guide book", nonZero({line.open_taskid}), missions);
    }
    // Checks that the NPCs exist; whether they offer the cart actions is the matter of the capital
    // test above.
    for (const auto& [level, escort] : XYaBiaoXml::Instance()->all()) add("escort NPCs", escort.biaoshi, npcs);
    for (const auto& [level, vip] : XVipXml::Instance()->all()) add("VIP rewards", rewardItems(vip.reward), items);
    for (const auto& maid : XMaidXml::Instance()->getAllList()) {
        // The sets of elements and companion sets are built again for each companion, which costs
        // little with tables of this size.
        add("companion element", {maid.attrib}, keysOf(XMaidAttribXml::Instance()->all()));
        add("companion card", {maid.getid}, items);
        add("companion sets", maid.suit, keysOf(XMaidSuitXml::Instance()->all()));
    }
    // The members are companion ids, although the field has the same name as the item ids of an
    // equipment set.
    for (const auto& [id, suit] : XMaidSuitXml::Instance()->all()) add("companion set members", suit.type_id, maids);
    for (const auto& [id, level] : XMaidLevelXml::Instance()->all()) {
        // Each cost is a pair whose first number is the item, so "41,2" names item 41. The second
        // number is an amount and must not be looked up.
        add("companion level costs", {level.costitem[0], level.costsuccitem[0]}, items);
    }
    for (const auto& [id, piece] : XPieceComposeXml::Instance()->all()) {
        // Both the fragment and the equipment made from it must be items. With a missing result,
        // the fragments could be collected but never turned into anything.
        add("compose", {piece.type_id, piece.compair_equip_id}, items);
    }
    // The item is the first part of the key; the quality parts are not ids.
    for (const auto& [key, resolve] : XPieceResolveXml::Instance()->getAllList()) add("resolve", {key.type_id}, items);
    for (const auto& [key, split] : XPieceSplitXml::Instance()->getAllList()) {
        // A split result may have type 0, which names no particular item, so zeros are dropped
        // here but not for the fragments above.
        for (const auto& entry : split.split_goods) add("split", nonZero({entry.type_id}), items);
    }
    for (const auto& [id, flower] : XFlowerXml::Instance()->all()) add("flower item", {flower.item_type_id}, items);
    for (const auto& [id, reward] : XFriendPushInviteXml::Instance()->all())
        add("invite", rewardItems(reward.reward), items);
    for (const auto& [id, reward] : XFriendPushReceiveXml::Instance()->all())
        add("receive", rewardItems(reward.reward), items);
    for (const auto& [id, reward] : XFriendPushBindXml::Instance()->all())
        add("bind", rewardItems(reward.reward), items);
    for (const auto& [id, step] : XOnlineRewardXml::Instance()->all()) add("online reward", {step.typeid_}, items);
    // One item per day, nested in the record, so it is taken directly and not through rewardItems.
    for (const auto& [id, reward] : XTomorrowXml::Instance()->rewards) add("tomorrow", {reward.reward.type_id}, items);
    for (const auto& [rank, reward] : XHSLJRewardXml::Instance()->all())
        add("arena", rewardItems(reward.reward), items);
    // Checked against the set that includes 0, so the last level of a skill passes.
    for (const auto& [id, skill] : XFamilySkillXml::Instance()->all())
        add("family skill next", {skill.nextid}, familySkills);
    for (const auto& [key, step] : XJinzhenQualityupXml::Instance()->all()) {
        for (const auto& need : step.needitem) add("needle quality-up", {need.type_id}, items);
    }
    const auto* country = XCountryXml::Instance();
    // Each capital must be a map; whether it can be reached is checked in the test of the
    // capitals.
    add("capitals", country->main_city, maps);
    add("join mission", {country->open_taskid}, missions);
    // The treasure is found at a gathering point, so this id belongs to that table and not to the
    // items.
    add("treasure gathering point", {country->collectid}, keysOf(XCollectXml::Instance()->all()));
    for (const auto& [id, notice] : XNewFuncXml::Instance()->all())
        add("new function", nonZero({notice.missionid}), missions);

    // Runs after everything has been collected and uses EXPECT, so a single run lists each broken
    // reference with the field that holds it.
    for (const auto& reference : references) {
        for (const int id : reference.named) {
            EXPECT_TRUE(reference.existing.contains(id)) << reference.what << " names " << id;
        }
    }
}

}  // namespace

namespace {

using namespace data;

/// The queries that compute something from the records, run over whatever a damaged file left.
void askEverything() {
    // Stands in for the running game while the queries below ask for the time, level and country.
    // It lives for this call alone, so each damaged file is queried under the same conditions.
    FakeGame game;
    // A Sunday at half past twelve, when the date, the weekday and the hour all play a part in the
    // window queries.
    game.at(2026, 12, 27, 12, 30, 0);
    game.level = 30;
    game.country = 2;
    // The results are cast to void throughout, because a damaged table has no right answer. What
    // counts is that each call comes back.
    const auto* config = XGameConfigXml::Instance();
    (void)config->GetYaBiaoDoubleTime();
    // Ids with and without a timer are mixed, 0 included, so the search also runs to its end
    // without a match.
    for (const int id : {0, 1, 11, 12, 21}) {
        (void)config->GetJHQYEffectTime_week(id);
        (void)config->GetJHQYEffectTime_loop(id);
    }
    (void)config->IsLowExpTime();
    (void)config->GetColorByRate(50);
    auto* activities = XDailyActivityXml::Instance();
    // Called before isInOpenTime so that the answer is based on the table just loaded and not on
    // times worked out from the previous one.
    activities->refreshOpenTimeData();
    (void)activities->isInOpenTime();
    for (const int chapter : {0, 1, 2}) (void)XDungeonStrongholdXml::Instance()->getStrongholds(chapter);
    // Two learned skills at level 1. After a damaged load they may be gone from the table, which
    // makes the search deal with a skill that it can't find.
    const std::vector<XLearnedSkill> learned{{1101, 1}, {1102, 1}};
    for (const int category : {0, 1, 2, 3}) {
        (void)XSkillTreeXml::Instance()->hasNewSkill(learned, category, 30);
        (void)XSkillTreeXml::Instance()->comboSkillId(category);
    }
    // Each row is tried at its own level, whatever number the damaged file left there, negative or
    // huge ones included.
    for (const auto& skill : XSkillTreeXml::Instance()->all()) {
        (void)XSkillTreeXml::Instance()->SkillCanLevelUp(&skill, skill.level);
    }
    (void)XJHQYXml::Instance()->getJHQYDungeons(30);
    // Filled by the position query as output. Both start at 0, so they hold a defined value even
    // when the query finds no position.
    int x = 0, y = 0;
    for (const auto& [id, npc] : XNpcXml::Instance()->all()) (void)XNpcXml::Instance()->getNpcPosition(id, x, y);
    // Position 2 may lie past the end of a list that was cut or emptied, which the query has to
    // answer with 0.
    for (const auto& [id, item] : XItemXml::Instance()->all()) (void)XItemXml::Instance()->GetItemPlist(id, 2);
    (void)XTutorialXml::Instance()->getNowPos();
    (void)XNewFuncXml::Instance()->getNowPos();
    (void)XCountryXml::Instance()->getDataByBaozang(100);
    (void)XMaidFriendlyXml::Instance()->getDataByFriendly(100);
}

// Every reader over its sample file cut short and over the same file with every attribute holding nonsense: no
// crash, no hang, and the queries still answer.
TEST(DamagedTables, EveryReaderSurvivesCutAndNonsenseFiles) {
    // Chosen to upset each kind of parsing: empty text, separators with nothing between them,
    // numbers too large for an integer or a float, text that is no finite number, lists with
    // uneven parts, and dates with a month 13 or half a time. The same value goes into each
    // attribute, so text ends up in number fields and numbers in lists.
    const std::string nonsense[] = {"",    "-",  "|||",    ",,,",   "99999999999999999999", "-2147483648", "1e40",
                                    "nan", "0x", "a|b,c|", "1,2|3", "2026-13-45 99:99:99",  "7_",          "_:_"};
    TableFiles files;
    // One reader is damaged at a time, while the others keep what they had, so the queries also
    // meet a broken table next to intact ones.
    for (const auto& [file, load] : kReaders) {
        // Reads the original straight from the sample folder by its full path. Going through the
        // search paths could pick up a damaged copy that this test wrote earlier.
        const auto sample = engine::FileUtils::readFileAt(std::string(MIREWOOD_SAMPLE_TABLES) + "/xmllib/" + file);
        // Without a sample there is nothing to damage, so the reader is left out.
        if (!sample) continue;
        std::vector<std::string> variants;
        // The cuts fall at each eighth of the file: 800 bytes give pieces of 100 to 700. The
        // multiplication comes before the division, so short files are not rounded down to
        // nothing. The places are not chosen by content, so a cut can fall inside a tag, a name or
        // a value.
        for (int cut = 1; cut < 8; ++cut) variants.push_back(sample->substr(0, sample->size() * cut / 8));
        // Matches an equals sign and the quoted value after it, so the names and the elements stay
        // intact and the file still parses. It is static because compiling a regex for each file
        // would be wasted work.
        static const std::regex kValue(R"(="[^"]*")");
        for (const auto& value : nonsense)
            variants.push_back(std::regex_replace(*sample, kValue, "=\"" + value + "\""));
        // Seven cuts and fourteen values give 21 variants per file, each run through the whole set
        // of queries.
        for (const auto& variant : variants) {
            // Writing, loading and asking must stay in this order. When a load rejects the
            // variant, the queries run over whatever the reader still holds, which has to work
            // too.
            files.write(file, variant);
            load();
            askEverything();
        }
        // Takes the last damaged variant away before the next reader's turn. The singletons still
        // hold what it left, so a test that needs good tables must load them itself, as the
        // SampleTables fixture does.
        files.remove(file);
    }
}

}  // namespace
