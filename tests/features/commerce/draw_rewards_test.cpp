// The draw's clock and card places, and the recharge rewards' progress and row states.

#include <gtest/gtest.h>

#include "features/commerce/shop/charge_reward.h"
#include "features/commerce/shop/draw_rules.h"

namespace {

using namespace commerce;

TEST(DrawRules, TheClockReadsFromOneRemainingTimeAndNeverShowsSixtySeconds) {
    DrawCountdown clock;
    clock.start(3661);
    EXPECT_TRUE(clock.running());
    EXPECT_EQ(clock.text(), "01:01:01");
    // 3661 seconds less 61 leaves exactly 3600, a full hour.
    clock.advance(61.0f);
    EXPECT_EQ(clock.text(), "01:00:00");
    // At 3599.5 seconds the text still reads a full hour: a started second counts as whole, and
    // the display changes only when 3599 is reached.
    clock.advance(0.5f);
    EXPECT_EQ(clock.text(), "01:00:00");
    clock.advance(0.5f);
    EXPECT_EQ(clock.text(), "00:59:59");
    // The step is longer than the 3599 seconds left. The clock stops at zero instead of going
    // negative, and advance returns false.
    EXPECT_FALSE(clock.advance(4000.0f));
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(clock.text(), "00:00:00");
    clock.start(0);
    EXPECT_FALSE(clock.running());
    clock.start(-5);
    EXPECT_FALSE(clock.running());
}

TEST(DrawRules, TenCardsLieInTwoRowsOfFive) {
    const float xs[] = {190, 310, 430, 550, 670};
    for (int i = 0; i < 10; ++i) {
        // The column is i % 5 and the row changes at i = 5, so card 7 lies at x 430, y 130.
        EXPECT_EQ(drawCardPlace(i).x, xs[i % 5]) << i;
        EXPECT_EQ(drawCardPlace(i).y, i < 5 ? 300 : 130) << i;
    }
}

TEST(ChargeRewardRules, ProgressHoldsToTheThresholdAndRowsFollowLevelAndCollection) {
    const auto over = chargeProgress(5000, 1000);
    EXPECT_EQ(over.shown, 1000);
    EXPECT_FLOAT_EQ(over.percent, 100);
    const auto part = chargeProgress(420, 1000);
    EXPECT_EQ(part.shown, 420);
    EXPECT_FLOAT_EQ(part.percent, 42);
    // A threshold of zero gives 0 percent, not a division by zero.
    EXPECT_FLOAT_EQ(chargeProgress(10, 0).percent, 0);
    EXPECT_EQ(chargeRowState(1, 0, {}), ChargeRowState::Locked);
    EXPECT_EQ(chargeRowState(2, 2, {}), ChargeRowState::Collectable);
    EXPECT_EQ(chargeRowState(2, 3, {1, 2}), ChargeRowState::Collected);
    // The level is checked before the collected list: row 3 stays locked at level 2 although 3 is
    // listed as collected.
    EXPECT_EQ(chargeRowState(3, 2, {3}), ChargeRowState::Locked);
}

}  // namespace
