// The level-up, quality-up and wash rules of the equipment boost pages.

#include <gtest/gtest.h>

#include <limits>

#include "features/items/boost/level_up_rules.h"
#include "features/items/boost/quality_up_rules.h"
#include "features/items/boost/wash_rules.h"
#include "features/items/item_rules.h"
#include "items_fixture.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace {

using namespace items;

// The tests share one set of small tables, so an expected number can be worked out from the rows
// written in the constructor. Each test builds goods with equip() and either passes them straight
// to a rule function or first puts them into the bag cache with hold(), which the requirement and
// auto-select tests need because those rules search what the role owns. Changing a row here can
// shift expectations in several tests at once.
class BoostRulesTest : public ItemsTest {
protected:
    BoostRulesTest() {
        rows("item.xml", R"(
            <item type_id="100" type="1" quality="1" max_quality="4"/>
            <item type_id="101" type="1" quality="1" is_qualityup="1"/>
            <item type_id="102" type="1" quality="2"/>
            <item type_id="300" type="1" quality="3" max_quality="4" special_item="0,3,2,1,10"/>
            <item type_id="900" type="105"/>)");
        // Level 4 has no row, so a walk over the steps ends at level 4 and the row of level 5
        // can't be reached from below. The steps from level 1 to 4 add up to 100 + 200 + 300 =
        // 600, the need used in several tests.
        rows("equip_boost_levelup.xml", R"(
            <levelup level="1" exp="100" quility="1"/><levelup level="2" exp="200" quility="1"/>
            <levelup level="3" exp="300" quility="1"/><levelup level="5" exp="500" quility="1"/>)");
        // The sub quality runs on across qualities instead of starting again: 1/0, 1/1, 2/2, 3/3,
        // 3/4, 4/5. In need_item the first number is a type id, where 0 stands for the chosen
        // equipment's own type, and the fourth is the count. The first row thus asks for one of
        // its own type, three of 900 and 500 silver.
        rows("equip_boost_qualityup.xml", R"(
            <qualityup quality="1" sub_quality="0" max_level="4" need_item="0,1,0,1,0|900,1,0,3,0|91000001,1,0,500,0"/>
            <qualityup quality="1" sub_quality="1" max_level="6" need_item="900,1,0,1,0"/>
            <qualityup quality="2" sub_quality="2" max_level="8"/>
            <qualityup quality="3" sub_quality="3" max_level="10" need_item="0,3,3,1,0"/>
            <qualityup quality="3" sub_quality="4" max_level="12" need_item="900,1,0,2,0"/>
            <qualityup quality="4" sub_quality="5" max_level="14"/>)");
        // The colour bands end at 60, which leaves a rate such as 90 without a band.
        config(R"(<EquipBoost><item type_id="900" exp="25"/></EquipBoost>
                  <EquipsWash base_price="1000" lock_price="500"/>
                  <wash_interval><wash qj="0,40" color="1,1,1"/><wash qj="41,60" color="2,2,2"/></wash_interval>)");
    }
    // The maximum quality is set on the goods itself, so it is 4 even for a type whose item row
    // gives none.
    static proto::p_goods equip(int id, int typeId, int quality, int sub, int level, double exp = 0) {
        auto g = goods(id, 1, typeId, 1, quality, sub);
        g.m_level = level;
        g.m_exp = exp;
        g.m_max_quality = 4;
        return g;
    }
};

// The two screens value the same goods differently, so their numbers can't be swapped: quality 1
// at level 0 is worth 60 on the page and 0 on the selection screen. Quality 5 is worth 0 on both.
TEST_F(BoostRulesTest, TheTwoFeedValuations) {
    struct Case {
        int quality, level, page, selection;
    };
    for (const auto& c : std::vector<Case>{
             {1, 0, 60, 0}, {1, 1, 90, 120}, {2, 3, 250, 600}, {3, 1, 300, 400}, {4, 2, 3200, 1600}, {5, 9, 0, 0}}) {
        auto g = equip(1, 100, c.quality, 0, c.level);
        EXPECT_EQ(pageFeedExp(g), c.page) << c.quality << "/" << c.level;
        EXPECT_EQ(selectionFeedExp(g), c.selection) << c.quality << "/" << c.level;
    }
    // The worth of a material comes from the EquipBoost entry of its type id; 901 has no entry and
    // is worth 0.
    EXPECT_EQ(pageFeedExp(goods(2, 105, 900)), 25);
    EXPECT_EQ(selectionFeedExp(goods(2, 105, 901)), 0);
    EXPECT_EQ(levelUpCost(25), 3);
    EXPECT_EQ(levelUpCost(0), 0);
}

TEST_F(BoostRulesTest, ReachEndsAtTheCapAboveItAndAtAMissingStep) {
    const auto e = equip(1, 100, 1, 0, 1, 50);
    struct Case {
        int level, cap;
        long long feed;
        int reached, into;
    };
    // The starting 50 exp counts along with the feed. With 600 fed, 650 - 100 - 200 leaves 350 at
    // level 3, which pays for the step to 4, but that last 300 isn't taken off. With 5000 fed the
    // same walk leaves 5050 - 100 - 200 = 4750.
    const std::vector<Case> cases{
        {1, 4, 0, 1, 50},       // 50 < 100
        {1, 4, 60, 2, 10},      // 110: level 2 holds 10
        {1, 4, 600, 4, 350},    // stops at the cap, holding what level 3 started with
        {1, 9, 5000, 4, 4750},  // level 4 has no record: the walk ends there
        {6, 4, 100, 6, 0},      // already above the cap: no walk at all
    };
    for (const auto& c : cases) {
        auto g = e;
        g.m_level = c.level;
        const auto reach = reachLevel(g, c.cap, c.feed);
        EXPECT_EQ(reach.level, c.reached) << c.level << " " << c.feed;
        EXPECT_EQ(reach.into, c.into) << c.level << " " << c.feed;
    }
    // The need is the plain sum of the steps, 100 + 200 + 300; the 50 exp already held isn't taken
    // off here.
    EXPECT_EQ(needToCap(e, 4), 600);
    EXPECT_EQ(levelCap(e), 4);
}

TEST_F(BoostRulesTest, FeedGroupsAndPlacement) {
    const auto chosen = equip(1, 100, 1, 0, 1);
    auto material = goods(5, 105, 900, 10);
    // 600 to the cap at 25 a unit would take 24; six cells hold six.
    auto placed = placePicked(chosen, 4, {material, chosen});
    EXPECT_EQ(placed.size(), 6u);
    const auto groups = feedGroups(placed);
    // One group also shows that the chosen equipment, though picked, was not placed as its own
    // material.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].amount, 6);
    // The selection screen clamps a stack to what covers the need: 3 of 10 here.
    auto near = chosen;
    // With 530 of 600 held, 70 is missing; two units give 50 and three give 75, so three are
    // offered.
    near.m_exp = 530;
    EXPECT_EQ(selectionAmount(near, 4, 0, material), 3);
    // With the stack cut to 3, the need and the stack both allow three cells.
    material.m_amount = 3;
    EXPECT_EQ(placePicked(near, 4, {material}).size(), 3u);
    // A unit worth nothing there (a quality-1 equipment of level 0) covers nothing and is offered whole.
    auto worthless = equip(6, 100, 1, 0, 0);
    // Its worth of 0 can't serve as a divisor for the missing exp, so the whole stack of 2 is the
    // answer.
    worthless.m_amount = 2;
    EXPECT_EQ(selectionAmount(near, 4, 0, worthless), 2);
    // Empty cells are skipped.
    EXPECT_TRUE(feedGroups({proto::p_goods{}, proto::p_goods{}}).empty());
}

TEST_F(BoostRulesTest, AutoSelectTakesLowEquipmentThenMaterialsAndClearsOnASecondPress) {
    auto low1 = equip(2, 100, 1, 0, 3);
    auto low2 = equip(3, 102, 2, 2, 1);
    low2.m_bind = true;
    auto rising = equip(4, 101, 1, 0, 1);  // can rise in quality: never fed automatically
    // The item row of type 101 carries is_qualityup, and that alone keeps goods 4 out of the
    // candidates; its quality and level are as low as those of the others.
    hold({low1, low2, rising, goods(5, 105, 900, 2)});
    const auto chosen = equip(1, 100, 1, 0, 1);
    const auto candidates = autoSelectCandidates(chosen);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].m_id, 3);  // bound first
    EXPECT_EQ(candidates[1].m_id, 2);
    EXPECT_EQ(candidates[2].m_id, 5);
    const auto units = autoSelectUnits(chosen, 4, candidates);
    // Two pieces of equipment and the two units of the material stack, each as an entry of its
    // own.
    EXPECT_EQ(units.size(), 4u);
    // Pressed again over the same distinct units it clears; two units of one stack make one group, so not then.
    const std::vector<proto::p_goods> distinct{units[0], units[1]};
    // The first list is what the cells hold and the second what a new press would select. The
    // press clears when both name the same goods; a partly filled selection is completed instead.
    EXPECT_TRUE(autoSelectClears(distinct, distinct));
    EXPECT_FALSE(autoSelectClears({units[0]}, distinct));
    EXPECT_FALSE(autoSelectClears(units, units));
}

TEST_F(BoostRulesTest, ExpBarCountsUpAndAlwaysMoves) {
    ExpBarAnimation bar;
    // Two segments are counted one after the other; the second has a need of 0.
    bar.start({{50, 100, 100}, {0, 30, 0}});
    auto frame = bar.step(0.25f);
    EXPECT_FLOAT_EQ(frame.percent, 50.0f);
    EXPECT_EQ(frame.exp, 100);
    frame = bar.step(0.25f);
    EXPECT_EQ(frame.levelsCounted, 1);
    // A level whose need is 0 divides by nothing and still advances every frame.
    int frames = 0;
    while (!(frame = bar.step(0.0f)).finished && frames < 100) ++frames;
    // With no time passed each step still moves one exp, so 30 unfinished frames come before the
    // finishing one. The limit of 100 ends the loop if the bar ever stops moving.
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(frame.exp, 30);
    EXPECT_FLOAT_EQ(frame.percent, 0.0f);
    EXPECT_FALSE(bar.running());
}

TEST_F(BoostRulesTest, QualityStepsForwardAndBack) {
    auto g = equip(1, 100, 1, 0, 1);
    EXPECT_EQ(nextStep(g), (QualityStep{1, 1}));
    g.m_sub_quality = 1;
    EXPECT_EQ(nextStep(g), (QualityStep{2, 2}));
    EXPECT_EQ(previousStep(g), (QualityStep{1, 0}));
    g.m_quality = 4;
    g.m_sub_quality = 5;
    // nextStep ends at the maximum quality, while advancedStep still counts one further, to 5/6,
    // which has no row in the table. Code that looks up a record must therefore not rely on
    // advancedStep alone.
    EXPECT_EQ(nextStep(g), std::nullopt);
    EXPECT_EQ(advancedStep(g), (QualityStep{5, 6}));
    EXPECT_TRUE(atFinalStep(g));
    g.m_quality = 3;
    g.m_sub_quality = 3;
    // Going back from 3/3 crosses to the lower quality because the sub quality falls to 2, which
    // belongs to quality 2.
    EXPECT_EQ(previousStep(g), (QualityStep{2, 2}));
}

TEST_F(BoostRulesTest, RequirementLeavesOutTheChosenWornAndAlreadyTaken) {
    const auto chosen = equip(1, 100, 1, 0, 4);
    auto copyA = equip(2, 100, 1, 0, 2);
    auto copyB = equip(3, 100, 1, 0, 5);
    auto wornCopy = equip(4, 100, 1, 0, 9);
    hold({chosen, copyA, copyB, wornCopy, goods(5, 105, 900, 2, 1, 0)});
    // Worn equipment is known by goods id only, so goods 4 stays in the cache and is left out by
    // this entry. Its level 9 would otherwise make it the first pick.
    host.worn = {worn(1, 1, 4)};
    XBagCache::Instance()->SetSilver(400);
    const auto& data = XEquipBoostData::Instance()->GetUpQuilityData(chosen);
    // Goods 2, 3 and 5 remain once the chosen and the worn copy are left out. The silver row
    // yields no material, so there are two materials for three rows.
    EXPECT_EQ(data.candidates.size(), 3u);
    ASSERT_EQ(data.materials.size(), 2u);
    EXPECT_EQ(data.materials[0].m_id, 3);  // the highest level of the own type
    EXPECT_EQ(data.owned[0], 2);
    EXPECT_EQ(data.materials[1].m_id, 5);
    EXPECT_EQ(data.needed[1], 3);
    EXPECT_EQ(data.silverNeeded, 500);
    EXPECT_TRUE(data.silverShort);
    EXPECT_FALSE(data.materialsShort);
    // Level 4 equals the max_level of step 1/0, and reaching the cap is enough.
    EXPECT_FALSE(data.levelShort);
    EXPECT_FALSE(qualityUpEnabled(chosen, data));
    // Silver equal to the price is enough; with 400 it was the one thing that kept the button off.
    XBagCache::Instance()->SetSilver(500);
    EXPECT_TRUE(qualityUpEnabled(chosen, XEquipBoostData::Instance()->GetUpQuilityData(chosen)));

    // A slot's candidates leave out what the other slots hold; only equipment is sent.
    std::vector<proto::p_goods> slots{data.materials[0], data.materials[1]};
    // Slot 0 may offer goods 2 and 3: its own pick stays in the list, and only goods 5, held by
    // slot 1, drops out.
    EXPECT_EQ(slotCandidates(data, slots, 0).size(), 2u);
    EXPECT_EQ(qualityUpMaterialIds(slots), std::vector<int>{3});

    // Nothing held: a placeholder of the row, and the button stays off.
    XBagCache::Instance()->clear();
    auto lonely = equip(9, 100, 1, 1, 6);
    const auto& none = XEquipBoostData::Instance()->GetUpQuilityData(lonely);
    ASSERT_EQ(none.materials.size(), 1u);
    // The placeholder has id 0 but keeps the type id of the row, so the slot can still show what
    // is wanted.
    EXPECT_EQ(none.materials[0].m_id, 0);
    EXPECT_EQ(none.materials[0].m_type_id, 900);
    EXPECT_TRUE(none.materialsShort);
}

TEST_F(BoostRulesTest, TopOfQualityThreeAddsSpecialItemsAndWantsCappedMaterials) {
    const auto chosen = equip(1, 300, 3, 4, 12);
    auto material = equip(2, 300, 3, 2, 10);  // its step has no record: cap 0, so it's not below it
    hold({chosen, material, goods(3, 105, 900, 2)});
    const auto rows = requirementRows(chosen);
    // One row comes from the step 3/4 and one from the special_item of type 300. The special one
    // asks for quality 3 and so stands before the quality 1 material.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].quality, 3);  // higher quality first
    const auto& data = XEquipBoostData::Instance()->GetUpQuilityData(chosen);
    EXPECT_TRUE(qualityUpEnabled(chosen, data));
    auto below = equip(4, 300, 3, 3, 2);  // cap 10 at its own step
    // A copy is changed, so the result of the cache itself stays as it was. Level 2 is under the
    // cap of 10, and that one slot is enough to switch the button off.
    auto withBelow = data;
    withBelow.materials[0] = below;
    EXPECT_FALSE(qualityUpEnabled(chosen, withBelow));
}

TEST_F(BoostRulesTest, ConsumedRowsOfTheFirstAndLaterSteps) {
    const auto first = equip(1, 100, 1, 0, 1);
    const auto rows = consumedRows(first);
    ASSERT_EQ(rows.needs.size(), 1u);
    EXPECT_TRUE(rows.hideCount);
    // What a later step shows comes from the row of the step before it: the count of 3 below is in
    // the row of 1/0, while the row of 1/1 asks for one. Type id 0 is replaced by the equipment's
    // own type, 100.
    const auto later = consumedRows(equip(1, 100, 1, 1, 1));
    EXPECT_FALSE(later.hideCount);
    ASSERT_EQ(later.needs.size(), 2u);  // the silver row has no line
    EXPECT_EQ(later.needs[0].type_id, 100);
    EXPECT_EQ(later.needs[1].count, 3);
}

TEST_F(BoostRulesTest, AttributeSumsOfTheServersNumbersHoldAtTheLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    auto g = equip(1, 100, 1, 0, 1);
    // Signed overflow is undefined in C++, so the sums must stop at the limits of int instead of
    // wrapping. Two maximums of one type already exceed it in the base slot, and growth is added
    // on top.
    g.m_base_attrs = {attr(5, kMax), attr(5, kMax)};
    g.m_growth_attrs = {attr(5, kMax)};
    g.m_extra_attrs = {attr(9, kMin)};
    g.m_bonus_attrs = {attr(9, kMin)};
    EquipBaseStats base;
    XBagCache::GetEquipBaseAttr(g, base);
    EXPECT_EQ(base.values[0], kMax);
    auto grown = base.values;
    XBagCache::GetEquipYangChengAttr(g, grown, base.types);
    EXPECT_EQ(grown[0], kMax);
    EXPECT_EQ(baseBlock(g, {}, {}).values[0], kMax);
    const auto rows = levelUpExtraRows(g);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value, kMin);
}

TEST_F(BoostRulesTest, WashColoursAndCosts) {
    const auto line = [](int value, int max) {
        proto::p_fu_hun_attr l;
        l.m_attr_value = value;
        l.m_max_value = max;
        return l;
    };
    EXPECT_EQ(washLineColour(line(50, 200)), (Rgb{1, 1, 1}));  // rate 25
    EXPECT_EQ(washLineColour(line(50, 100)), (Rgb{2, 2, 2}));
    // A line at its maximum has a colour of its own, which comes from no configured band.
    EXPECT_EQ(washLineColour(line(200, 200)), (Rgb{255, 107, 0}));
    EXPECT_EQ(washLineColour(line(90, 100)), kWhite);  // no band holds 90
    EXPECT_EQ(washLineRate(line(50, 0)), 0);           // no maximum: rate 0
    EXPECT_EQ(washCost(2), 2500);
    // Gold costs a hundredth of the silver price, rounded down: 2599 gives 25, not 26.
    EXPECT_EQ(washPrice(kWashGold, 2500), 25);
    EXPECT_EQ(washPrice(kWashGold, 2599), 25);
    EXPECT_EQ(washPrice(kWashSilver, 2599), 2599);
    // Flags and ids are matched by position. The fourth id has no flag and counts as not locked.
    EXPECT_EQ(lockedLines({true, false, true}, {11, 12, 13, 14}), (std::vector<int>{11, 13}));
}

}  // namespace
