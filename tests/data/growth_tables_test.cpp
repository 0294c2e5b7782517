// Items, equipment, skills, growth, companions, fragments and the family tables.

#include <gtest/gtest.h>

#include "data/equip_tables.h"
#include "data/fashion_table.h"
#include "data/item_table.h"
#include "data/maid_tables.h"
#include "data/meridian_tables.h"
#include "data/piece_tables.h"
#include "data/pk_family_tables.h"
#include "data/skill_effect_table.h"
#include "data/skill_tree_suit_tables.h"
#include "data/xinfa_help_notice_tables.h"
#include "table_files.h"

namespace {

using namespace data;

// Covers how item attributes are split, scaled and padded, and which row wins when two share an
// id.
TEST(GrowthTables, Items) {
    TableFiles files;
    files.rows("item.xml", R"(
        <item type_id="1" getup="150,80,1000" stallprice2="1,2,3" plist="11,12,13" level="7" special_item="5,1,0"/>
        <item type_id="500" type="107" sort="4"/><item type_id="501" type="107" sort="4"/><item type_id="502" type="107" sort="1"/>
        <item type_id="1" name="duplicate"/>)");
    XItemXml items;
    items.loadXml();
    const auto* item = items.getData(1);
    ASSERT_NE(item, nullptr);
    // The empty name shows that the first row with id 1 is kept; the later row named duplicate
    // does not overwrite or complete it.
    EXPECT_EQ(item->name, "");
    ASSERT_EQ(item->getup.size(), 3u);
    // The values are stored in hundredths: 150 becomes 1.5, 80 becomes 0.8 and 1000 becomes 10.
    EXPECT_FLOAT_EQ(item->getup[0], 1.5f);
    EXPECT_FLOAT_EQ(item->getup[1], 0.8f);
    EXPECT_FLOAT_EQ(item->getup[2], 10.0f);
    // The digit in the attribute name is one-based, so stallprice2 fills index 1. Three values are
    // padded with zeros to five, and index 0 stays all zero because the row has no such attribute.
    EXPECT_EQ(item->stallPrices[1], (std::array<int, 5>{1, 2, 3, 0, 0}));
    EXPECT_EQ(item->stallPrices[0], (std::array<int, 5>{}));
    // A single level sets the minimum and leaves the maximum at 0.
    EXPECT_EQ(std::pair(item->minLevel, item->maxLevel), std::pair(7, 0));
    ASSERT_EQ(item->special_item.size(), 1u);
    // The 1 in "5,1,0" is not the count, which reads as 0 here.
    EXPECT_EQ(item->special_item[0].count, 0);
    // Positions count from 1, so 1 to 3 give the three listed values. Position 4, 0 and a negative
    // one give 0 instead of reading outside the list.
    for (const auto& [n, plist] :
         std::initializer_list<std::pair<int, int>>{{1, 11}, {2, 12}, {3, 13}, {4, 0}, {0, 0}, {-1, 0}}) {
        EXPECT_EQ(items.GetItemPlist(1, n), plist) << n;
    }
    EXPECT_EQ(items.GetItemPlist(99, 1), 0);
    // Keyed by sort, and here the last row wins, unlike the lookup by id: 500 and 501 both have
    // sort 4, and 501 remains.
    EXPECT_EQ(items.hpItems, (std::map<int, int>{{1, 502}, {4, 501}}));
}

// The four equipment readers are independent of one another; they share a test because each needs
// just a few rows.
TEST(GrowthTables, Equipment) {
    TableFiles files;
    files.rows("equip_boost_qualityup.xml",
               R"(<qualityup quality="2" sub_quality="3"/><qualityup quality="2" sub_quality="0"
        need_item="0,0,0,0|5,1,0"/><qualityup quality="2" sub_quality="1" qua_factor="1.25"/>)");
    files.rows("equip_skin.xml",
               R"(<equip2skin weapon="1" cloth="2" trousers="3" shoes="4" ring="5" hand_guard="6" belt="7"
        skin_plist_emei="9" effect_scale="1.5"/>)");
    files.rows("rank_equips.xml", R"(<items id="1,2"/><items id="3"/>)");
    files.rows("equip_boost_levelup.xml", R"(<levelup level="2" exp="50" quility="1"/>)");
    XEquipBoostQualityupXml steps;
    XEquipSkinXml skins;
    XEquipsRankDataXml ranks;
    XEquipBoostLevelupXml levels;
    steps.loadXml();
    skins.loadXml();
    ranks.loadXml();
    levels.loadXml();
    // The rows come as 3, 0, 1, so the minimum and maximum must follow from the values and not
    // from the file order.
    EXPECT_EQ(steps.getMinSubQuality(2), 0);
    EXPECT_EQ(steps.getMaxSubQuality(2), 3);
    // An unknown quality gives 0 for both ends, the same answer as a real lowest step of 0, so a
    // caller can't use it to tell whether the quality exists.
    EXPECT_EQ(steps.getMaxSubQuality(5), 0);
    EXPECT_EQ(steps.getMinSubQuality(5), 0);
    EXPECT_FLOAT_EQ(steps.getQualityupData(2, 1)->qua_factor, 1.25f);
    const auto& needs = steps.getQualityupData(2, 0)->need_item;
    // The all-zero entry before the bar is kept as a need of its own, so code that walks this list
    // has to skip entries with type_id 0.
    ASSERT_EQ(needs.size(), 2u);
    EXPECT_EQ(needs[1].type_id, 5);
    EXPECT_EQ(needs[1].count, 0);
    EXPECT_EQ(needs[1].extra, 0);
    // The key is the whole set of seven ids in the order weapon, cloth, trousers, shoes, ring,
    // hand guard, belt. One different piece, the belt 8 in the next check, means no skin at all.
    EXPECT_EQ(skins.GetEquipSkinPlist({1, 2, 3, 4, 5, 6, 7})->skin_plist_emei, 9);
    EXPECT_EQ(skins.GetEquipSkinPlist({1, 2, 3, 4, 5, 6, 8}), nullptr);
    // Two rows are in the file, and the list holds just the ids of the last one.
    EXPECT_EQ(ranks.GetEquipsData(), (std::vector<int>{3}));
    // Quality comes first in the key and level second, so swapping them finds nothing.
    EXPECT_EQ(levels.getLevelupData({1, 2})->exp, 50);
    EXPECT_EQ(levels.getLevelupData({2, 1}), nullptr);
}

// Skill 2 carries the upgrade checks: its level 2 costs silver and its level 3 costs an item.
// Skill 3 is out of reach at role level 12, and skill 4 stands alone in its category.
TEST(GrowthTables, SkillTreeQueries) {
    TableFiles files;
    FakeGame game;
    files.rows("skill_tree.xml", R"(
        <skill id="1" level="1" category="1" max_level="30" next_skill="2"/>
        <skill id="2" level="1" category="1" max_level="30" need_role_level="5"/>
        <skill id="2" level="2" category="1" max_level="30" need_role_level="10" need_silver="100"/>
        <skill id="2" level="3" category="1" max_level="30" need_role_level="10" need_cosume_id="70" need_cosume_num="2"/>
        <skill id="3" level="1" category="1" max_level="30" need_role_level="50"/>
        <skill id="4" level="1" category="2" max_level="30"/>)");
    XSkillTreeXml skills;
    skills.loadXml();
    // Skill 1 is the one row with a next_skill, and it is the answer for category 1. Category 2
    // has no such row and gives 0.
    EXPECT_EQ(skills.comboSkillId(1), 1);
    EXPECT_EQ(skills.comboSkillId(2), 0);
    EXPECT_EQ(skills.categorySkills(1), (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(skills.categorySkills(9).empty());
    // Six rows but four ids: the levels of skill 2 count once.
    EXPECT_EQ(skills.GetAllSkills().size(), 4u);
    // Asked without a level, the reader uses the level the role has learned, and falls back to
    // level 1 while the skill is unlearned. Setting the learned level to 2 therefore changes the
    // record returned.
    EXPECT_EQ(skills.skillTreeData(2)->level, 1);
    game.skills[2] = 2;
    EXPECT_EQ(skills.skillTreeData(2)->level, 2);

    const std::vector<XLearnedSkill> learned{{1, 1}, {2, 2}};
    game.level = 12;
    EXPECT_FALSE(skills.hasNewSkill(learned, 1, 12));  // level 3 wants two scrolls
    game.bag[70] = 2;
    EXPECT_TRUE(skills.hasNewSkill(learned, 1, 12));
    EXPECT_FALSE(skills.hasNewSkill(learned, 1, 40));  // the role's level above every skill's highest level
    // Nothing is learned yet, and skill 4 sets no role level or cost, so it counts as new.
    EXPECT_TRUE(skills.hasNewSkill({}, 2, 1));

    // The record names the skill, while the second argument is the level held; the costs checked
    // belong to the level above it. Holding 1 asks for the 100 silver of level 2, and holding 2
    // asks for the two items of level 3.
    const auto* firstLevel = skills.skillTreeData(2, 1);
    EXPECT_FALSE(skills.SkillCanLevelUp(firstLevel, 1));  // silver short
    game.silverHeld = 100;
    EXPECT_TRUE(skills.SkillCanLevelUp(firstLevel, 1));
    game.bag[70] = 1;
    EXPECT_FALSE(skills.SkillCanLevelUp(firstLevel, 2));
    EXPECT_FALSE(skills.SkillCanLevelUp(skills.skillTreeData(3, 1), 1));  // no level 2
    // Level 30 is the max_level of the skill, so there is nothing above it to reach.
    EXPECT_FALSE(skills.SkillCanLevelUp(firstLevel, 30));
}

// Loads effects, saves them and reads the saved file into a second object, so the values compared
// at the end can come from nothing but the file.
TEST(GrowthTables, SkillEffectsGroupAlternativesAndSurviveASave) {
    TableFiles files;
    files.rows("skill_effect.xml", R"(<effect id="1" name="cut">
        <actions><item action_type="2" target_type="1" delay="5"/></actions>
        <effects><item plist="a" random="2" scale="1.5" hasDir="true"/><item plist="b" random="2.0"/>
                 <item plist="c" random="0" frameTime="60.7"/><item plist="d" random="1.9"/></effects></effect>
        <effect id="2"/>)");
    XSkillEffectXml effects;
    effects.loadXml();
    const auto* effect = effects.GetEffectData(1);
    ASSERT_NE(effect, nullptr);
    // All four items stay in the flat list. The random value is cut to a whole number to pick the
    // group: "2" and "2.0" share group 2, "1.9" goes to group 1, and 0 joins no group.
    EXPECT_EQ(effect->items.size(), 4u);
    EXPECT_EQ(effect->randomGroups.at(2).size(), 2u);
    EXPECT_EQ(effect->randomGroups.at(1).front().plist, "d");
    EXPECT_EQ(effect->actions.at(0).delay, 5);
    EXPECT_TRUE(effects.GetEffectData(2)->actions.empty());

    effects.SaveXml();
    XSkillEffectXml reread;
    reread.loadXml();
    const auto* again = reread.GetEffectData(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->items.size(), 4u);
    // 60.7 was cut to 60 on reading, and the saved file gives the same whole number back.
    EXPECT_EQ(again->items[2].frameTime, 60);
    EXPECT_FLOAT_EQ(again->items[0].scale, 1.5f);
    EXPECT_TRUE(again->items[0].hasDir);
    EXPECT_EQ(again->randomGroups.size(), 2u);
    EXPECT_EQ(again->actions.at(0).action_type, 2);
}

// Loads the same files twice to catch lists that grow, then swaps the files to catch records that
// stay. Readers that keep both a map and a list must empty both.
TEST(GrowthTables, AReloadReplacesWhatTheLastLoadRead) {
    TableFiles files;
    files.rows("fashion.xml", R"(<fashion type_id="1" name="a"/><fashion type_id="1" name="b"/>)");
    files.rows("role_boost_jingmai.xml",
               R"(<jingmai type_id="1" star="1" name="a"/><jingmai type_id="1" star="1" name="b"/>
                                            <jingmai type_id="1" star="2"/>)");
    files.rows("role_boost_jingzhen.xml", R"(<jingzhen type_id="1" level="1" rate="50" base_exp="100"/>)");
    files.rows("maidfriendly.xml",
               R"(<maid id="1" min="0" max="99"/><maid id="2" min="50" max="200" add="0.5"/><maid id="1"/>)");
    files.rows("familyskill.xml",
               R"(<skill id="1" skillid="7" skilllevel="0"/><skill id="1" skillid="7" skilllevel="0"/>
                                     <skill id="2" skillid="7" skilllevel="1"/>)");
    XFashionXml fashions;
    XJingMaiXml meridians;
    XJingZhenDataXml needles;
    XMaidFriendlyXml friendliness;
    XFamilySkillXml familySkills;
    for (int load = 1; load <= 2; ++load) {
        fashions.loadXml();
        meridians.loadXml();
        needles.loadXml();
        friendliness.loadXml();
        familySkills.loadXml();
        EXPECT_EQ(fashions.GetFashionData(1)->name, "a");
        // The list keeps both rows with type_id 1, while the lookup by id above returns the first.
        EXPECT_EQ(fashions.GetFahionsVec().size(), 2u) << load;
        EXPECT_EQ(meridians.GetJingMaiData({1, 1})->name, "a");
        // The repeated key 1, 1 is stored once, so three rows leave two records.
        EXPECT_EQ(meridians.GetJingMaiData2().size(), 2u) << load;
        // The bounds have one entry per row, the repeated id included, so three are expected
        // although just two ids exist.
        EXPECT_EQ(friendliness.mins().size(), 3u) << load;
        EXPECT_EQ(friendliness.maxes().size(), 3u) << load;
        // Both rows at level 0 are listed, even though they repeat, and the row at level 1 is not.
        EXPECT_EQ(familySkills.getSkillList().size(), 2u) << load;
    }
    // The copy is cleared to show that a caller's changes don't reach the reader's own list.
    auto copy = fashions.GetFahionsVec();
    copy.clear();
    EXPECT_EQ(fashions.GetFahionsVec().size(), 2u);
    // The rate is a percentage in the file. Feeding 30 then gives 100 + 30 * 0.5 = 115, and an
    // unknown type gives 0.
    EXPECT_FLOAT_EQ(needles.GetJingMaiData({1, 1})->rate, 0.5f);
    EXPECT_EQ(needles.feedExp(1, 30), 115);
    EXPECT_EQ(needles.feedExp(2, 30), 0);
    // 60 lies in both 0 to 99 and 50 to 200, and the record with id 1 is returned. 150 fits the
    // second range alone.
    EXPECT_EQ(friendliness.getDataByFriendly(60)->id, 1);
    EXPECT_EQ(friendliness.getDataByFriendly(150)->id, 2);
    EXPECT_EQ(friendliness.getDataByFriendly(-1), nullptr);
    EXPECT_EQ(familySkills.getData(7, 1)->id, 2);

    // Files that changed between two loads: nothing of the first stays, keys of both included.
    files.rows("fashion.xml", R"(<fashion type_id="2" name="c"/>)");
    files.rows("role_boost_jingmai.xml", R"(<jingmai type_id="1" star="1" name="c"/>)");
    files.rows("role_boost_jingzhen.xml", R"(<jingzhen type_id="2" level="1"/>)");
    files.rows("maidfriendly.xml", R"(<maid id="3" min="0" max="9"/>)");
    files.rows("familyskill.xml", R"(<skill id="3" skillid="8" skilllevel="0"/>)");
    fashions.loadXml();
    meridians.loadXml();
    needles.loadXml();
    friendliness.loadXml();
    familySkills.loadXml();
    EXPECT_EQ(fashions.GetFashionData(1), nullptr);
    EXPECT_EQ(fashions.GetFahionsVec().size(), 1u);
    // This key is in both files. Since the first row for a key wins within a load, the old "a"
    // would stay here if the map were not emptied first.
    EXPECT_EQ(meridians.GetJingMaiData({1, 1})->name, "c");
    EXPECT_EQ(meridians.GetJingMaiData({1, 2}), nullptr);
    EXPECT_EQ(needles.GetJingMaiData({1, 1}), nullptr);
    EXPECT_EQ(friendliness.getData(1), nullptr);
    EXPECT_EQ(friendliness.maxes(), std::vector<int>{9});
    EXPECT_EQ(familySkills.getSkillList(), std::vector<int>{8});
}

// Covers list attributes that are too short, too long or repeated, and lookups whose order differs
// from the file order.
TEST(GrowthTables, CompanionsFragmentsAndArts) {
    TableFiles files;
    files.rows("maid.xml",
               R"(<maid id="2" attr="1,5000|5,2500|1,9999|7" attr_add="9,4" effectsucc="a,b"/><maid id="1"/>)");
    files.rows("maidlevel.xml", R"(<maidlevel id="1" costitem="40" costsuccitem="41,2,3" add="1.2"/>)");
    files.rows("maidsuit.xml", R"(<suit suit_id="1" attr1="500" type_id="1,2"/>)");
    files.rows("piece_split.xml", R"(<split quality="3" sub_quality="1" split_goods="0,3,1,2|5,1,1,1,1,9"/>)");
    files.rows("piece_resolve.xml", R"(<resolve type_id="5" quility="2" sub_quility="0" resolve_num="1"/>
        <resolve type_id="5" quility="1" sub_quility="9" resolve_num="2"/><resolve type_id="5" quility="2" sub_quility="0" resolve_num="3"/>)");
    files.rows("piece_compair.xml", R"(<compair type_id="30" need_piece_num="10"/>)");
    files.rows("role_boost_xinfa.xml",
               R"(<xinfa type="1" level="2" id="12" rate="35"/><xinfa type="1" level="1" id="12"/>)");
    files.rows("help_config.xml", R"(<help id="1" title="a" text="x"/><help id="1" title="b"/>)");
    files.rows("pkmode.xml", R"(<pk id="2" min="1" max="100"/><pk id="1" min="50" max="60"/>)");
    files.rows("family_activity.xml", R"(<other activity_hczb_event="x"/>)");
    XMaidXml maids;
    XMaidLevelXml levels;
    XMaidSuitXml suits;
    XPieceSplitXml splits;
    XPieceResolveXml resolves;
    XPieceComposeXml composes;
    XXinFaXml arts;
    XPkXml grades;
    XFamilyActivityXml activity;
    maids.loadXml();
    levels.loadXml();
    suits.loadXml();
    splits.loadXml();
    resolves.loadXml();
    composes.loadXml();
    arts.loadXml();
    grades.loadXml();
    activity.loadXml();

    const auto* maid = maids.getData(2);
    // Pairs are split at the bar. The first value for key 1 stays, so 9999 is ignored, and a key
    // without a value gets 0.
    EXPECT_EQ(maid->attr, (std::map<int, int>{{1, 5000}, {5, 2500}, {7, 0}}));
    EXPECT_EQ(maid->getAttrByType(9), 0);  // only in attr_add
    EXPECT_EQ(maid->effectsucc, (std::vector<std::string>{"a", "b"}));
    // The file lists companion 2 first, so the list must have been put in id order.
    EXPECT_EQ(maids.getAllList().front().id, 1);
    // Both costs keep an item and one number: a missing number becomes 0, and the third value of
    // "41,2,3" is dropped.
    EXPECT_EQ(levels.getData(1)->costitem, (std::array<int, 2>{40, 0}));
    EXPECT_EQ(levels.getData(1)->costsuccitem, (std::array<int, 2>{41, 2}));
    // This attribute is taken as written, without the division by 100 that other tables apply.
    EXPECT_FLOAT_EQ(suits.GetMaidSuitData(1)->attr1, 500.0f);
    const auto& goods = splits.getPieceSplitData(3, 1)->split_goods;
    ASSERT_EQ(goods.size(), 2u);
    // Four values fill all but the level, which stays 0. In the second entry the fifth value is
    // the level and the sixth is ignored.
    EXPECT_EQ(std::tie(goods[0].type_id, goods[0].quality, goods[0].sub_quality, goods[0].amount, goods[0].level),
              std::make_tuple(0, 3, 1, 2, 0));
    EXPECT_EQ(goods[1].level, 1);
    // Two rows share this key, and the first one's 1 is kept over the later 3.
    EXPECT_EQ(resolves.getPieceResolveData({5, 2, 0})->resolve_num, 1);
    // Keys compare type, then quality, then sub quality, so quality 1 with sub quality 9 comes
    // before quality 2 with 0.
    EXPECT_EQ(resolves.getAllList().begin()->first, (XResolveKey{5, 1, 9}));
    ASSERT_NE(composes.getPieceCompairData(30), nullptr);
    composes.clear();
    EXPECT_EQ(composes.getPieceCompairData(30), nullptr);

    EXPECT_FLOAT_EQ(arts.getData(XXinfaKey{1, 2})->rate, 0.35f);
    EXPECT_EQ(arts.getData(12)->level, 1);  // first in key order
    arts.clear();
    EXPECT_EQ(arts.getData(12), nullptr);
    // No load is called here: the query itself has to get the text. An unknown id gives an empty
    // entry, not a null.
    EXPECT_EQ(XHelpXml::Instance()->easyData(1).title, "a");
    EXPECT_EQ(XHelpXml::Instance()->easyData(2).text, "");
    EXPECT_EQ(XNoticeXml::Instance()->easyData(), "");
    files.rows("notice.xml", R"(<notice text="News"/>)");
    // The empty answer given while the file was absent must not be remembered, or the new text
    // would never appear.
    EXPECT_EQ(XNoticeXml::Instance()->easyData(), "News");

    // 55 is inside both ranges. The record with id 1 is returned although the file lists id 2
    // first.
    EXPECT_EQ(grades.getData(55)->id, 1);
    EXPECT_EQ(grades.getData(0), nullptr);
    // The attribute sits on an element of another name, so it must not be picked up.
    EXPECT_EQ(activity.activity_hczb_event, "");
}

}  // namespace
