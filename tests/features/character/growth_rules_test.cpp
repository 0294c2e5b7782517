// The rules of the meridian grid and of raising a needle, against the sample tables.

#include <gtest/gtest.h>

#include <limits>

#include "features/character/growth/level_up_rules.h"
#include "features/character/growth/meridian_rules.h"
#include "features/character/growth/needle_attrs.h"
#include "features/character/sample_needles.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/p_jingmai_info.h"
#include "protocol/messages/shared_records/p_jinzhen_grid.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"

namespace {

// Calls the growth functions on hand-built needles and grid cells and compares the results with
// worked numbers. The jade and cell helpers make the inputs, and each test then sets the few
// fields it cares about. Experience thresholds, feeding worth and level caps come from the sample
// tables, so the tests that need them run on the GrowthRules fixture, which loads the tables
// before the test body. The plain tests pass in by argument what the rule needs. A changed row for
// this needle type shifts many of the expected numbers at once.
constexpr int kJade = 60090001;  // base_exp 100, rate 50; need_exp 200, 450, 750 ... 4250 at level 10

class GrowthRules : public ::testing::Test {
protected:
    // The search paths are set first because loadGrowthTables runs after them and has to find the
    // sample tables through them.
    GrowthRules() {
        engine::FileUtils::Instance()->setResourceRoot(MIREWOOD_SAMPLE_TABLES);
        engine::FileUtils::Instance()->setSearchPaths({MIREWOOD_SAMPLE_TABLES});
        needles_sample::loadGrowthTables();
    }
};

// Quality stage 1 is the one whose cap is level 10 in the tables. The next-level experience and
// the attributes stay at their defaults, so a test of levelProgress sets m_next_exp itself.
proto::p_jinzhen_info jade(int id, int level, int exp, int star = 0) {
    proto::p_jinzhen_info n;
    n.m_jinzhen_id = id;
    n.m_type_id = kJade;
    n.m_level = level;
    n.m_exp = exp;
    n.m_star = star;
    n.m_quality_stage = 1;
    return n;
}

// A needle id of 0 stands for an empty cell.
proto::p_jinzhen_grid cell(int pos, int id) {
    proto::p_jinzhen_grid grid;
    grid.m_grid_pos = pos;
    grid.m_jinzhen_id = id;
    return grid;
}

TEST(MeridianRules, UnlockLevelsTakeTheFirstNineAndLeaveMissingOnesOpen) {
    EXPECT_EQ(growth::unlockLevels({1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 99}),
              (std::array<std::int32_t, 9>{1, 10, 20, 30, 40, 50, 60, 70, 80}));
    // Positions past the end of a short list get 0, a level that any character has reached, so
    // those cells are open.
    EXPECT_EQ(growth::unlockLevels({5, 6}), (std::array<std::int32_t, 9>{5, 6, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(growth::cellOpen(30, 30));
    EXPECT_FALSE(growth::cellOpen(29, 30));
}

TEST(MeridianRules, BagOrderPutsTheGridFirstThenStarsLevelAndType) {
    auto a = jade(1, 3, 0, 1), b = jade(2, 5, 0, 1), c = jade(3, 5, 0, 1), d = jade(4, 1, 0, 2), e = jade(5, 9, 0, 0);
    // Needles 2 and 3 tie on stars and level, so the lower type id alone puts 3 before 2. Needle 4
    // leads the loose ones with two stars despite its level 1, and needle 5 comes first, without a
    // star, because it is in the grid.
    c.m_type_id = kJade - 1;
    const auto order = growth::bagOrder({e}, {a, b, c, d});
    std::vector<int> ids;
    for (const auto& n : order) ids.push_back(n.m_jinzhen_id);
    EXPECT_EQ(ids, (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST_F(GrowthRules, ACompleteMeridianAddsItsBonusGrownByTheRate) {
    auto one = jade(1, 1, 0), two = jade(2, 1, 0), three = jade(3, 1, 0);
    one.m_attack = 10, two.m_attack = 10, three.m_attack = 10;
    proto::p_jingmai_info heart;
    heart.m_jingmai_id = 1;  // the heart channel lies on points 1, 2 and 3
    heart.m_attack = 20;
    heart.m_max_hp = 0;
    // The rate is in ten-thousandths: 20 x (1 + 2500 / 10000) = 25 on top of the needles' own 30.
    heart.m_rate = 2500;
    const std::vector<proto::p_jinzhen_grid> full{cell(1, 1), cell(2, 2), cell(3, 3), cell(4, 0)};
    EXPECT_EQ(growth::meridianTotals({one, two, three}, full, {heart}).attack, 30 + 25);
    // With point 3 empty the meridian is incomplete, so only the two needles' 10 + 10 count,
    // although the bonus record is passed in.
    const std::vector<proto::p_jinzhen_grid> two_of_three{cell(1, 1), cell(2, 2), cell(3, 0)};
    EXPECT_EQ(growth::meridianTotals({one, two}, two_of_three, {heart}).attack, 20);
    // Without its bonus record a complete meridian adds nothing.
    EXPECT_EQ(growth::meridianTotals({one, two, three}, full, {}).attack, 30);
}

TEST(MeridianRules, GroupFillCountsTheFilledPointsAndTheirStars) {
    // Point 5 lies outside the group, so the four stars of needle 2 are left out and only the two
    // of needle 1 are summed.
    const auto fill = growth::groupFill({1, 2, 3}, {cell(1, 1), cell(2, 0), cell(3, 7), cell(5, 2)},
                                        {jade(1, 1, 0, 2), jade(2, 1, 0, 4)});
    EXPECT_EQ(fill.filled, 2);  // the needle 7 the store no longer holds still fills its point
    EXPECT_EQ(fill.stars, 2);
}

TEST_F(GrowthRules, TheServersNumbersAtTheLimitsAddUpSaturated) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    auto one = jade(1, 1, kMax, kMax), two = jade(2, 1, kMax, kMax);
    // Two needles at the limit are the smallest case that leaves the int range: the sums must be
    // held at the limit in both directions, not wrap to the opposite sign.
    one.m_attack = two.m_attack = kMax;
    one.m_max_hp = two.m_max_hp = kMin;
    const std::vector<proto::p_jinzhen_grid> grid{cell(1, 1), cell(2, 2)};
    const auto totals = growth::meridianTotals({one, two}, grid, {});
    EXPECT_EQ(totals.attack, kMax);
    EXPECT_EQ(totals.hp, kMin);
    EXPECT_EQ(growth::groupFill({1, 2, 3}, grid, {one, two}).stars, kMax);
    // Six feeds of the most experience give the most an int holds; the room below a needle of the least is the most.
    EXPECT_EQ(growth::resultExp({}, std::vector<proto::p_jinzhen_info>(6, one)), kMax);
    // The room is a threshold minus the needle's experience, and subtracting the least int from a
    // positive number would overflow without the clamp.
    EXPECT_EQ(growth::roomToCap(jade(3, 1, kMin)), kMax);
}

TEST(MeridianRules, AttributeLinesStartHigherForFewerLines) {
    EXPECT_EQ(growth::firstAttrLineY(1), 50);
    EXPECT_EQ(growth::firstAttrLineY(3), 80);
    EXPECT_EQ(growth::firstAttrLineY(4), 10);
    EXPECT_EQ(growth::firstAttrLineY(5), 10);
    EXPECT_EQ(growth::firstGrowthRowY(2), 108);
    EXPECT_EQ(growth::firstGrowthRowY(3), 130);
}

TEST_F(GrowthRules, FeedExperienceAndSilver) {
    // ceil(exp x 0.5 + 100) each.
    EXPECT_EQ(growth::resultExp({}, {jade(1, 1, 0), jade(2, 1, 41)}), 100 + 121);
    EXPECT_EQ(growth::resultExp({}, {}), 0);
    // A quarter of the experience, rounded up: 221 / 4 = 55.25 gives 56.
    EXPECT_EQ(growth::feedSilver(221), 56);
    EXPECT_EQ(growth::feedSilver(0), 0);
    EXPECT_EQ(growth::getMaxLevel(kJade, 1), 10);
    // A quality stage without rows in the table has no cap to report and gives 0.
    EXPECT_EQ(growth::getMaxLevel(kJade, 9), 0);
}

TEST_F(GrowthRules, PredictionAtThresholdsAndPastTheCap) {
    // Level 2 runs from 200 to 450.
    const auto exact = growth::predictFeed(jade(1, 2, 300), 150);
    // 300 + 150 = 450 lands exactly on the threshold, which already counts as level 3 with nothing
    // gained in it; the span is 750 - 450 = 300.
    EXPECT_EQ(exact.level, 3);
    EXPECT_EQ(exact.progress, 0);
    EXPECT_EQ(exact.span, 300);
    const auto within = growth::predictFeed(jade(1, 2, 300), 100);
    EXPECT_EQ(within.level, 2);
    // Progress is counted from the start of the level: 400 - 200 = 200 of the 250 between the two
    // thresholds.
    EXPECT_EQ(within.progress, 200);
    EXPECT_EQ(within.span, 250);
    EXPECT_EQ(within.previewLevel, 3);
    const auto past = growth::predictFeed(jade(1, 9, 3700), 100000);
    EXPECT_EQ(past.level, 10);
    // At the cap there is no next threshold, so a span of 0 and a preview level of 0 mark the end,
    // and the surplus experience does not raise the level further.
    EXPECT_EQ(past.span, 0);
    EXPECT_EQ(past.previewLevel, 0);
}

TEST_F(GrowthRules, AutoSelectTakesOnlyStarlessLooseNeedlesThatFit) {
    // Room to the cap: need_exp of level 9 (3600) - 3300 = 300. Needle 3 gives 100 and needle 4 150; then a third
    // plain one (100) would pass the room, and so would every later one.
    const auto levelled = jade(1, 9, 3300);
    // The list also holds the needle being raised, which must not be fed to itself, and needle 2,
    // which is passed over for its star.
    const auto chosen = growth::autoSelectFeed(
        levelled, {levelled, jade(2, 1, 0, 1), jade(3, 1, 0), jade(4, 1, 100), jade(5, 1, 0), jade(6, 1, 0)});
    std::vector<int> ids;
    for (const auto& n : chosen) ids.push_back(n.m_jinzhen_id);
    EXPECT_EQ(ids, (std::vector<int>{3, 4}));
}

TEST_F(GrowthRules, BarsAndFillStepsNeverDivideByNothingOrStall) {
    EXPECT_EQ(growth::barPercent(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(growth::barPercent(1, 4), 25.0f);
    // A span under the frames of a segment still moves by one a frame.
    EXPECT_EQ(growth::fillStep(10, 1.0f, 1.0f / 60), 1);
    EXPECT_EQ(growth::fillStep(0, 1.0f, 1.0f / 60), 1);
    EXPECT_EQ(growth::fillStep(600, 1.0f, 1.0f / 60), 10);
    // A frame time of 0 gives no frame count to divide by, so the whole span is filled in one
    // step.
    EXPECT_EQ(growth::fillStep(600, 1.0f, 0.0f), 600);
}

TEST_F(GrowthRules, LevelProgressAndFillSegments) {
    auto first = jade(1, 1, 50);
    first.m_next_exp = 200;
    EXPECT_EQ(growth::levelProgress(first).progress, 50);
    EXPECT_EQ(growth::levelProgress(first).span, 200);
    auto third = jade(1, 3, 500);
    third.m_next_exp = 750;
    // Level 3 starts at 450, so 500 shows as 50 of 750 - 450 = 300.
    EXPECT_EQ(growth::levelProgress(third).progress, 50);
    EXPECT_EQ(growth::levelProgress(third).span, 300);
    EXPECT_EQ(growth::levelProgress(jade(1, 10, 4300)).span, 0);
    // The server's least int stays the least progress.
    auto far = jade(1, 3, std::numeric_limits<int>::min());
    far.m_next_exp = std::numeric_limits<int>::min();
    // Taking the level's start off the least int would pass below the range, so both results are
    // held there.
    EXPECT_EQ(growth::levelProgress(far).progress, std::numeric_limits<int>::min());
    EXPECT_EQ(growth::levelProgress(far).span, std::numeric_limits<int>::min());
    const auto segments = growth::fillSegments(first, third);
    // One segment for each level touched: the rest of level 1 from 50 to 200, all 250 of level 2,
    // then level 3 up to 50 of 300.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].start, 50);
    EXPECT_EQ(segments[0].end, 200);
    EXPECT_EQ(segments[1].end, 250);
    EXPECT_EQ(segments.back().end, 50);
    EXPECT_EQ(segments.back().span, 300);
}

TEST(NeedleInfo, GrowthRowsListPositiveValuesHpFirst) {
    auto n = jade(1, 1, 0);
    n.m_attack = 5;
    n.m_max_hp = 20;
    n.m_defense = -3;
    n.m_max_hp_grow = 12500;
    // The flag keeps positive values only, which drops the defense of -3. Without it the negative
    // line stays, while attributes at 0 are left out both ways.
    const auto positive = growth::needleAttrs(n, true);
    ASSERT_EQ(positive.size(), 2u);
    EXPECT_EQ(positive[0].attrType, 1);
    EXPECT_EQ(positive[0].growth, 12500);
    EXPECT_EQ(growth::needleAttrs(n, false).size(), 3u);
}

}  // namespace
