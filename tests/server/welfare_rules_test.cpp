// The local server's welfare rules: sign-in groups and make-up days, stamina windows, the online reward's clock,
// gift codes, the day's points and the rankings' values.

#include <gtest/gtest.h>

#include "protocol/messages/shared_records/p_goods.h"
#include "server/handlers/item_store.h"
#include "server/handlers/welfare_rules.h"

namespace {

using namespace server::welfare;

TEST(WelfareServerRules, AMakeUpTakesTheEarliestMissedDayBeforeToday) {
    // With days 1, 2 and 4 signed and today the 6th, days 3 and 5 are both missed; the lower one
    // is returned.
    EXPECT_EQ(dayToMakeUp({1, 2, 4}, 6), 3);
    EXPECT_EQ(dayToMakeUp({2}, 6), 1);
    // Days 1 to 3 are signed, and today, the 4th, does not count as missed, so the result is
    // empty.
    EXPECT_FALSE(dayToMakeUp({1, 2, 3}, 4));
    EXPECT_FALSE(dayToMakeUp({}, 1));  // the first of the month has nothing before it
}

TEST(WelfareServerRules, SignGroupsPayWhatTheirConfigShows) {
    EXPECT_EQ(signGroupDays(1), 3);
    EXPECT_EQ(signGroupDays(5), 30);
    EXPECT_EQ(signGroupDays(6), 0);
    const auto config = signGroupConfig(3);
    const auto rewards = signGroupRewards(3);
    // Two rewards follow the config's items, bound gold and then silver. The size must be right
    // before the indexing below, hence the assertion that stops the test.
    ASSERT_EQ(rewards.size(), config.m_items.size() + 2);
    EXPECT_EQ(rewards[0], (Reward{20010001, 1, 0, 6}));
    EXPECT_EQ(rewards[rewards.size() - 2], (Reward{kGoodsGoldBind, 1, 0, config.m_field3}));
    EXPECT_EQ(rewards.back(), (Reward{kGoodsSilver, 1, 0, config.m_silver}));
}

TEST(WelfareServerRules, TheOnlineClockCountsOnlyWhileTheLinkLivesAndANewDayStartsAfresh) {
    OnlineState s{.day = 20260314, .taken = 2, .counted = 100, .since = 1000};
    // The 100 seconds already counted plus the running stretch, 1600 - 1000 = 600, make 700.
    EXPECT_EQ(onlineSeconds(s, 1600), 700);
    EXPECT_EQ(onlineSeconds(s, 900), 100);  // a clock set back counts nothing
    // A `since` of 0 means that no stretch is running: only the stored 100 seconds remain, however
    // late the clock is.
    s.since = 0;
    EXPECT_EQ(onlineSeconds(s, 5000), 100);
    const auto next = rollOnlineDay({.day = 20260314, .taken = 6, .counted = 50, .since = 1000}, 20260315, 9000);
    EXPECT_EQ(next.taken, 0);
    EXPECT_EQ(next.counted, 0);
    EXPECT_EQ(next.since, 9000);
    // On the same date the state passes through, so the two rewards already taken stay taken.
    EXPECT_EQ(rollOnlineDay(s, 20260314, 9000).taken, 2);
}

TEST(WelfareServerRules, OnlyTheSampleCodesAreValidAsTheyStand) {
    ASSERT_NE(giftCodeRewards("MIREWOOD2026"), nullptr);
    // The code must match to the letter: neither case nor a leading space is forgiven.
    EXPECT_EQ(giftCodeRewards("mirewood2026"), nullptr);
    EXPECT_EQ(giftCodeRewards(" MIREWOOD2026"), nullptr);
    EXPECT_EQ(giftCodeRewards("' OR 1=1 --"), nullptr);
    EXPECT_EQ(giftCodeRewards(""), nullptr);
}

TEST(WelfareServerRules, ThePointsCountEachActivityUpToItsDailyTotal) {
    std::map<int, data::XDailyActivityDate> activities;
    activities[100] = {.id = 100, .total_check = 100};
    activities[101] = {.id = 101, .total_check = 10, .huoyue_once = 5};
    activities[102] = {.id = 102, .total_check = 3, .huoyue_once = 10};
    // Activity 101 gives 4 * 5 = 20. Activity 102 was done 9 times but is capped at 3, giving 3 *
    // 10 = 30. Activity 100 has no points per time and 999 is not in the table, so both add
    // nothing.
    EXPECT_EQ(dailyPoints(activities, {{101, 4}, {102, 9}, {100, 80}, {999, 5}}), 20 + 30);
    EXPECT_EQ(dailyPoints({}, {{101, 4}}), 0);
}

TEST(WelfareServerRules, StaminaWindowsAndRankingValues) {
    // Each pair is one window, open from its first hour until just before its second, and the
    // result counts from 1. Hour 13 lies in both windows and the first wins; at 14 the first has
    // closed, leaving the second. In the next case hour 20 is already past 18 to 20, so 0 means
    // none is open.
    EXPECT_EQ(openStaminaWindow({12, 14}, {13, 20}, 13), 1);
    EXPECT_EQ(openStaminaWindow({12, 14}, {13, 20}, 14), 2);
    EXPECT_EQ(openStaminaWindow({12, 14}, {18, 20}, 20), 0);
    EXPECT_STREQ(rankingKey(1000), "level");
    EXPECT_STREQ(rankingKey(1007), "silver");
    EXPECT_EQ(rankingKey(1002), nullptr);
    EXPECT_EQ(levelGiftAmount(20), 40);
}

TEST(WelfareServerRules, TheRegisterListsEachHeldPieceOfEquipmentOnce) {
    server::ItemStore store;
    proto::p_goods sword;
    sword.m_type = 1;
    sword.m_type_id = 10010001;
    sword.m_quality = 2;
    proto::p_goods potion;
    potion.m_type = 107;
    potion.m_type_id = 20010001;
    // The two swords agree in type id and quality and fold into one entry; the potion's type 107
    // keeps it out.
    store.goods = {sword, sword, potion};
    const auto pieces = heldEquipment(store);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], (std::array<int, 3>{10010001, 2, 0}));
}

}  // namespace
