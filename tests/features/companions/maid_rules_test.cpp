// The rules of the maid screens: countdowns, line values and caps, paging, the growth feed, the level-up road and
// the formation's grid gates.

#include <gtest/gtest.h>

#include "data/maid_tables.h"
#include "features/companions/maid_rules.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_nvpu_exp.h"

namespace {

using namespace companions;

// Checks the maid screens' rules as plain functions, with no panels, cache or server messages
// involved. Builders make goods stacks, and one helper runs them through the same chain as the
// feed: stacks are laid out as single-unit cells, then the cells are counted back per goods id.
// The cases sit mostly on the edges, where a limit is just met or just passed.
proto::p_goods stack(int id, int amount, int quality = 2, int type = kGrowMaterialType) {
    proto::p_goods goods;
    goods.m_id = id;
    goods.m_type_id = 50020000 + id;
    goods.m_type = type;
    goods.m_amount = amount;
    goods.m_quality = quality;
    return goods;
}

std::vector<std::pair<int, int>> feedOf(const std::vector<proto::p_goods>& stacks) {
    std::vector<std::pair<int, int>> feed;
    for (const auto& item : growFeed(growCells(stacks))) feed.emplace_back(item.m_goods_id, item.m_amount);
    return feed;
}

TEST(MaidRules, CountdownsKeepEveryMinuteAndTheListCardsItsHours) {
    // 3725 seconds are 62 minutes and 5 seconds; the hours form splits them into 1, 2 and 5
    // without padding zeros.
    EXPECT_EQ(minutesCountdown(3725), "62:05");
    EXPECT_EQ(minutesCountdown(59), "00:59");
    EXPECT_EQ(minutesCountdown(-4), "00:00");
    EXPECT_EQ(hoursCountdown(3725), "1:2:5");
}

TEST(MaidRules, LineValueStandsAgainstItsCapAndAZeroCapGivesNoRate) {
    data::XMaidData maid;
    maid.attr = {{5, 200}};
    maid.attr_add = {{5, 10}};
    const auto line = maidLineValue(maid, 5, 5000, 10000);
    // 200 * 5000 / 10000 + 10 = 110, and with the full 10000 the cap is 210. The rate 100 * 110 /
    // 210 is cut down to 52.
    EXPECT_EQ(line.value, 110);
    EXPECT_EQ(line.cap, 210);
    EXPECT_EQ(line.rate, 52);
    // A type without a base value shows the addition alone; with no growth and no addition the cap is 0.
    EXPECT_EQ(maidLineValue(maid, 9, 5000, 10000).rate, 0);
    // Growth beyond its cap isn't clamped: 410 against 110 gives a rate of 372.
    EXPECT_EQ(maidLineValue(maid, 5, 20000, 5000).rate, 100 * 410 / 110);
}

TEST(MaidRules, AGrowthLineTheServerNamesButDoesNotSendIsZero) {
    std::vector<proto::p_nvpu_exp> exps(2);
    exps[0].m_exp = 40;
    exps[1].m_exp = 55;
    // Growth lines count from 1, so 2 reads the second entry and 0 is already out of range.
    EXPECT_EQ(maidGrowth(exps, 2), 55);
    for (const int absent : {0, 3, -1, 1000}) EXPECT_EQ(maidGrowth(exps, absent), 0) << absent;
}

TEST(MaidRules, PagesOfThreeCards) {
    struct Case {
        int first, count;
        bool previous, next;
    };
    for (const auto& c : {Case{0, 7, false, true}, Case{3, 7, true, true}, Case{6, 7, true, false},
                          Case{0, 3, false, false}, Case{0, 4, false, true}}) {
        const auto arrows = pageArrows(c.first, c.count);
        EXPECT_EQ(arrows.previous, c.previous) << c.first << "/" << c.count;
        EXPECT_EQ(arrows.next, c.next) << c.first << "/" << c.count;
    }
    EXPECT_EQ(nextPage(0, 7), 3);
    // Without a further card the start stays where it is, so a page is never empty here.
    EXPECT_EQ(nextPage(6, 7), 6);
    EXPECT_EQ(nextPage(3, 6), 3);
    EXPECT_EQ(previousPage(3), 0);
    EXPECT_EQ(previousPage(1), 0);
    EXPECT_EQ(swipeDirection(100, 150), 0);
    // It takes more than 50 points to turn a page; moving right gives -1, the page before.
    EXPECT_EQ(swipeDirection(100, 151), -1);
    EXPECT_EQ(swipeDirection(200, 149), 1);
}

TEST(MaidRules, GrowthCellsHoldSixUnitsAndTheFeedCountsThemPerGoods) {
    using Feed = std::vector<std::pair<int, int>>;
    // Two single units leave four of the six cells, so only 4 of the third stack's 5 units are
    // fed.
    EXPECT_EQ(feedOf({stack(1, 1), stack(2, 1), stack(3, 5)}), (Feed{{1, 1}, {2, 1}, {3, 4}}));
    EXPECT_EQ(feedOf({stack(1, 20)}), (Feed{{1, 6}}));
    // A unit costs its quality times 10. Two units of quality 3 leave four cells for quality 1, so
    // five of the nine units are neither laid nor paid.
    EXPECT_EQ(growPrice(growCells({stack(1, 2, 3), stack(2, 9, 1)}), 10), 2 * 30 + 4 * 10);
}

TEST(MaidRules, OneKeyTakesStacksUntilTheirUnitsExceedFive) {
    const auto taken = oneKeyGrowStacks({stack(1, 3), stack(2, 2), stack(3, 4), stack(4, 1)});
    // 3 + 2 = 5 doesn't exceed five yet, so the third stack is taken as well; at 9 units the
    // taking stops before the fourth.
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(growCells(taken).size(), 6u);
    EXPECT_EQ(growCells(taken).back().m_id, 3);
    EXPECT_TRUE(oneKeyGrowStacks({stack(1, 3, 2, 105)}).empty());
}

TEST(MaidRules, TheSuccessItemDialogOpensOnlyWhenTheLevelUpCanFail) {
    EXPECT_EQ(levelUpRoad(false, 0, 1, false), LevelUpRoad::Roll);
    EXPECT_EQ(levelUpRoad(false, 0, 1, true), LevelUpRoad::Roll);
    // The tick alone isn't enough: with 0 of the 1 needed item the dialog still opens.
    EXPECT_EQ(levelUpRoad(true, 0, 1, true), LevelUpRoad::Dialog);
    EXPECT_EQ(levelUpRoad(true, 1, 1, false), LevelUpRoad::Dialog);
    EXPECT_EQ(levelUpRoad(true, 1, 1, true), LevelUpRoad::RollWithSuccessItem);
}

TEST(MaidRules, AClosedGridSaysWhatItNeeds) {
    EXPECT_TRUE(gridGate(30, 2, 30, 2).open);
    const auto level = gridGate(30, 0, 29, 9);
    EXPECT_EQ(level.text, 11000526);
    EXPECT_EQ(level.args, std::vector<int>{30});
    EXPECT_EQ(gridGate(0, 3, 99, 2).text, 11000527);
    // Where a grid asks for both, the text's arguments name both limits, even though vip 5 already
    // meets the 2.
    EXPECT_EQ(gridGate(40, 2, 39, 5).args, (std::vector<int>{40, 2}));
    // Neither limit is set, so there is nothing to name and the gate stays closed with text 0.
    const auto silent = gridGate(0, 0, -1, -1);
    EXPECT_FALSE(silent.open);
    EXPECT_EQ(silent.text, 0);
}

}  // namespace
