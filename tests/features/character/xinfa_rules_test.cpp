// The rules of the mental arts against the sample mental-art table: levels, totals, the button pulse and the
// detail's lines.

#include <gtest/gtest.h>

#include <limits>

#include "data/item_table.h"
#include "data/xinfa_help_notice_tables.h"
#include "features/character/growth/xinfa_rules.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/growth/p_xin_fa_info.h"

namespace {

// Art 1 trains hp, attack and defence; level 3 of every art is a breakthrough, level 4 the last.
proto::p_xin_fa_info art(int id, int hp, int attack, int defence, bool finished) {
    proto::p_xin_fa_info info;
    info.m_xin_fa_id = id;
    info.m_max_hp = hp;
    info.m_attack = attack;
    info.m_defense = defence;
    // m_field7 carries the finished flag: with true the lines move on to the next level's row,
    // with false they stay on the record's own.
    info.m_field7 = finished;
    return info;
}

// The rules take held as a callback for the item count. It gives the same number for every item
// id, so a test sets its stock by changing this global.
int g_held = 0;
int held(int) {
    return g_held;
}

class XinfaRules : public ::testing::Test {
protected:
    // The root and search paths must be set before the two loadXml calls, which read the sample
    // tables. g_held goes back to 10 here because one test lowers it and the global outlives the
    // fixture.
    XinfaRules() {
        engine::FileUtils::Instance()->setResourceRoot(MIREWOOD_SAMPLE_TABLES);
        engine::FileUtils::Instance()->setSearchPaths({MIREWOOD_SAMPLE_TABLES});
        data::XItemXml::Instance()->loadXml();
        data::XXinFaXml::Instance()->loadXml();
        g_held = 10;
    }
};

TEST_F(XinfaRules, LinesOfAMidLevelAddTheLowerLevelsMaxima) {
    const auto lines = growth::xinfaLines(0, {art(102, 600, 120, 90, false)});
    ASSERT_NE(lines.row, nullptr);
    EXPECT_EQ(lines.row->id, 102);
    EXPECT_EQ(lines.current, (std::array<int, 3>{600, 120, 90}));
    // The attack is 120 of 200, or 60 percent. The defence is 90 of 160, or 56.25 percent, which
    // must come out as the whole number 56.
    EXPECT_EQ(lines.percent, (std::array<int, 3>{60, 60, 56}));
    // Level 1's maxima: 500 hp, 100 attack, 80 defence.
    EXPECT_EQ(lines.total, (std::array<int, 3>{1100, 220, 170}));
}

TEST_F(XinfaRules, AFinishedLevelMovesOnAndTheLastOneEnds) {
    const auto next = growth::xinfaLines(0, {art(101, 500, 100, 80, true)});
    EXPECT_EQ(next.row->id, 102);
    // The finished record's 500, 100 and 80 are not carried into the new level, which starts from
    // zero.
    EXPECT_EQ(next.current, (std::array<int, 3>{0, 0, 0}));
    const auto breakthrough = growth::xinfaLines(0, {art(102, 1000, 200, 160, true)});
    EXPECT_EQ(breakthrough.row->id, 103);
    // A breakthrough row reads as full from the start, since it has no attributes of its own to
    // train.
    EXPECT_EQ(breakthrough.percent, (std::array<int, 3>{100, 100, 100}));
    const auto last = growth::xinfaLines(0, {art(104, 2000, 400, 320, true)});
    // Level 4 has no row after it, so the lines end. The pulse must then stay off even with ten
    // items and plenty of silver.
    EXPECT_TRUE(last.ended);
    EXPECT_FALSE(growth::isShowEffect(0, {art(104, 2000, 400, 320, true)}, {held, 100000}));
}

TEST_F(XinfaRules, ThePulseWantsTheCostsAndSomethingToTrain) {
    const std::vector<proto::p_xin_fa_info> records{art(102, 600, 120, 90, false)};
    EXPECT_TRUE(growth::isShowEffect(0, records, {held, 100000}));
    EXPECT_FALSE(growth::isShowEffect(0, records, {held, 10})) << "too little silver";
    g_held = 1;
    EXPECT_FALSE(growth::isShowEffect(0, records, {held, 100000})) << "level 2 asks two items";
}

TEST_F(XinfaRules, TotalsCountOnlyUnlockedArts) {
    const std::vector<proto::p_xin_fa_info> records{art(102, 600, 120, 90, false), art(801, 0, 5, 0, false)};
    // Art 8 opens at level 32.
    EXPECT_EQ(growth::xinfaTotals(records, 20)[0], 120);
    // Ids are the art times 100 plus the level, so 801 is art 8 at level 1. Index 0 is the attack:
    // 120 alone at role level 20, 120 + 5 at 40. Unlike the lines, totals leave out the lower
    // levels' maxima, or the first would be 220.
    EXPECT_EQ(growth::xinfaTotals(records, 40)[0], 125);
    EXPECT_EQ(growth::xinfaTotals(records, 40)[4], 600);
    EXPECT_EQ(growth::xinfaLevel(1, records), 2);
    // Art 5 has no record, and an art without one counts as level 1.
    EXPECT_EQ(growth::xinfaLevel(5, records), 1);
    // The server's attributes at the limits add up to the limits.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Both arts are open at 40, so each sum adds two extreme values and would overflow a plain
    // int.
    const std::vector<proto::p_xin_fa_info> extreme{art(102, kMin, kMax, 0, false), art(801, kMin, kMax, 0, false)};
    EXPECT_EQ(growth::xinfaTotals(extreme, 40)[0], kMax);
    EXPECT_EQ(growth::xinfaTotals(extreme, 40)[4], kMin);
}

}  // namespace
