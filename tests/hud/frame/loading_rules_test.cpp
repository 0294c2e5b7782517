// The rules of the loading screen's tips, the daily timers and the goods fly-in, without a window.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "hud/frame/goods_effect_layer.h"
#include "hud/frame/main_ui.h"

namespace {

/// Draws the given values in turn, then zeros.
std::function<long()> draws(std::deque<long> values) {
    return [values]() mutable {
        if (values.empty()) return 0L;
        const long v = values.front();
        values.pop_front();
        return v;
    };
}

TEST(LoadingTips, TakeTipsOnOddDrawsNumberedUpToTwo) {
    const std::vector<std::string> tips{"Rest to heal.", "Sell junk.", "Join a family."};
    struct Case {
        int start;
        std::deque<long> draws;
        std::string text;
    };
    const std::vector<Case> cases{
        {0, {1, 1}, "1.Rest to heal.\n\n2.Sell junk.\n\n"},
        {0, {0, 1, 0}, "1.Sell junk.\n\n"},  // from tip 0 one pass only, even with one tip taken
        {0, {0, 0, 0}, ""},
        {2, {1, 1}, "1.Join a family.\n\n2.Rest to heal.\n\n"},  // wraps past the end
        {1, {0, 0, 1, 0, 1}, "1.Rest to heal.\n\n2.Join a family.\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buildLoadingTips(tips, c.start, draws(c.draws)), c.text) << "start " << c.start;
    }
}

TEST(LoadingTips, OneTipIsTakenOnceOrNotAtAllAndNoTipsGiveNothing) {
    EXPECT_EQ(buildLoadingTips({"Only tip."}, 0, draws({1})), "1.Only tip.\n\n");
    EXPECT_EQ(buildLoadingTips({"Only tip."}, 0, draws({0})), "");
    EXPECT_EQ(buildLoadingTips({}, 0, draws({1})), "");
    // A source that never gives an odd value does not hang the walk.
    EXPECT_EQ(buildLoadingTips({"a", "b"}, 1, [] { return 0L; }), "");
}

TEST(DailyTimers, WaitForTheirWindowOrFireNowAndAgainTomorrow) {
    constexpr int day = 86400;
    struct Case {
        int now, begin, end;
        int delay;
        bool now_;
    };
    const std::vector<Case> cases{
        {10 * 3600, 12 * 3600, 13 * 3600, 2 * 3600, false},        // still to come today
        {12 * 3600 + 60, 12 * 3600, 13 * 3600, day - 60, true},    // open now: fires, then tomorrow
        {13 * 3600, 12 * 3600, 13 * 3600, day - 3600, true},       // an end equal to now is still open
        {14 * 3600, 12 * 3600, 13 * 3600, day - 2 * 3600, false},  // over today
        {12 * 3600 + 1, 12 * 3600, -1, day - 1, false},            // no end: a zero-length window
    };
    for (const auto& c : cases) {
        bool fires = false;
        EXPECT_EQ(dailyTimerDelay(c.now, c.begin, c.end, fires), c.delay) << c.now;
        EXPECT_EQ(fires, c.now_) << c.now;
    }
}

TEST(GoodsFlyIn, NeedsBothThresholdsOfTheItem) {
    EXPECT_TRUE(goodsFliesIn(4, 0, {4, 0}));
    EXPECT_TRUE(goodsFliesIn(5, 2, {4, 1}));
    EXPECT_FALSE(goodsFliesIn(3, 5, {4, 0}));
    EXPECT_FALSE(goodsFliesIn(4, 0, {4, 1}));
    EXPECT_FALSE(goodsFliesIn(6, 6, {4}));  // an item without both thresholds never flies in
    EXPECT_FALSE(goodsFliesIn(6, 6, {}));
}

}  // namespace
