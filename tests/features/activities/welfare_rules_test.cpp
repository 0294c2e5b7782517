// The rules of the welfare, daily and ranking screens apart from their widgets: entries, dots, months, sign-in
// groups, stamina windows, the clock hand, the next-day wait and the daily activity's rows and windows.

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "data/game_config.h"
#include "features/activities/daily/daily_rules.h"
#include "features/activities/welfare/welfare_rules.h"
#include "features/activities/welfare_sample.h"
#include "protocol/messages/shared_records/p_task_info.h"

namespace {

using namespace activities;

// Both hub tests read their gates from the shared config object, so the fixture overwrites them
// with small known numbers and puts the old ones back afterwards. What the config held before has
// no say in the results.
class WelfareRules : public ::testing::Test {
protected:
    WelfareRules() {
        auto& gates = data::XGameConfigXml::Instance()->openUI;
        saved = gates;
        gates.onlinereward = {1, 0, 0};
        gates.signed_ = {5, 0, 0};
        gates.levelgift = {3, 0, 0};
        // The second number is a mission: level 25 with mission 10 passes the 20 but not the 1005
        // and lists no stamina entry, while level 30 with mission 1005 does.
        gates.motel = {20, 1005, 3};
        // Mission 2000 lies above every mission used below, yet the bank entry is expected at
        // missions 10 and 1005. Only the 25 counts, and level 25 itself is enough.
        gates.bank = {25, 2000, 0};
    }
    ~WelfareRules() override { data::XGameConfigXml::Instance()->openUI = saved; }

    // A full copy of the gates, not a reference, since the constructor goes on to write through
    // its own reference to the same object.
    decltype(data::XGameConfigXml::openUI) saved;
};

TEST_F(WelfareRules, TheHubListsItsEntriesInTheirOrderAsGatesAndFlagsAllow) {
    struct Case {
        const char* what;
        HubFacts facts;
        std::vector<XActivityItemType> entries;
    };
    // An unset onlineTaken stands for "no panel" and hides the online reward. The newcomer sets it
    // to 0 explicitly and does see the entry, so the default must stay distinct from 0 taken.
    const Case cases[] = {
        {"rewards left: the online reward comes first",
         {.level = 30, .mission = 1005, .onlineTaken = 2, .onlineRows = 6},
         {kActivityOnlineReward, kActivitySignIn, kActivityLevelGift, kActivityStamina, kActivityBank}},
        {"all taken",
         {.level = 30, .mission = 1005, .onlineTaken = 6, .onlineRows = 6},
         {kActivitySignIn, kActivityLevelGift, kActivityStamina, kActivityBank}},
        {"no panel kept",
         {.level = 30, .mission = 1005, .onlineRows = 6},
         {kActivitySignIn, kActivityLevelGift, kActivityStamina, kActivityBank}},
        // The silver entry is gated by the level alone, and it is always the last.
        {"below the stamina mission, flags set",
         {.level = 25, .mission = 10, .onlineRows = 6, .friendInvited = true, .keyReward = true},
         {kActivitySignIn, kActivityLevelGift, kActivityFriendInvite, kActivityGiftCode, kActivityBank}},
        {"a newcomer", {.level = 3, .onlineTaken = 0, .onlineRows = 6}, {kActivityOnlineReward, kActivityLevelGift}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hubEntries(c.facts), c.entries);
    }
}

TEST_F(WelfareRules, AnEntryDotFollowsItsFlagAndGate) {
    const HubFacts low{.level = 4};
    const HubFacts high{.level = 30, .mission = 1005};
    // The flags are given by position, so reordering the fields of HubFlags would silently change
    // which dots are set here.
    const HubFlags all{true, true, true, true, false, true, false};
    EXPECT_EQ(hubEntryTips(kActivitySignIn, low, all), false);  // the gate does not pass yet
    EXPECT_EQ(hubEntryTips(kActivitySignIn, high, all), true);
    EXPECT_EQ(hubEntryTips(kActivityStamina, high, all), true);
    // The same low facts give true here and false with empty flags below, so the flag alone
    // decides this dot.
    EXPECT_EQ(hubEntryTips(kActivityFriendInvite, low, all), true);
    EXPECT_EQ(hubEntryTips(kActivityFriendInvite, low, HubFlags{}), false);
    EXPECT_EQ(hubEntryTips(kActivityOnlineReward, low, all), true);
    // No value differs from false: these entries have no dot to switch at all. Comparing an empty
    // optional with false would fail, hence has_value.
    EXPECT_FALSE(hubEntryTips(kActivityBank, high, all).has_value());
    EXPECT_FALSE(hubEntryTips(kActivityGiftCode, high, all).has_value());
}

TEST(WelfareCalendar, FebruaryFollowsTheLeapYearRule) {
    // Months count from 0 as in tm_mon, so 1 is February. 2100 divides by 100 but not by 400 and
    // has 28 days; 2000 divides by 400 and has 29.
    EXPECT_EQ(daysInMonth(2024, 1), 29);
    EXPECT_EQ(daysInMonth(2023, 1), 28);
    EXPECT_EQ(daysInMonth(2100, 1), 28);
    EXPECT_EQ(daysInMonth(2000, 1), 29);
    EXPECT_EQ(daysInMonth(2023, 0), 31);
    EXPECT_EQ(daysInMonth(2023, 10), 30);
    // Month 12 is one past December and yields 0 days instead of wrapping round to January.
    EXPECT_EQ(daysInMonth(2023, 12), 0);
}

TEST(WelfareSignIn, GroupsOpenAtTheirThresholdsAndOnlyAnExactCountOpensThePopup) {
    // The arguments are the days signed, the number of configs received and the group numbers
    // already taken.
    const auto at3 = signGroupStates(3, 5, {});
    EXPECT_TRUE(at3[0].reached && at3[0].claimable && at3[0].justReached);
    EXPECT_FALSE(at3[1].reached || at3[1].claimable);
    // Taken groups are numbered from 1, so {1} marks index 0. Six days lie past the second
    // threshold without equalling it: the group can be claimed, but justReached stays false.
    const auto at6 = signGroupStates(6, 5, {1});
    EXPECT_TRUE(at6[0].claimed);
    EXPECT_FALSE(at6[0].claimable || at6[0].justReached);
    EXPECT_TRUE(at6[1].claimable && !at6[1].justReached);
    // Groups the server sent no config for are left as they were.
    const auto short_ = signGroupStates(30, 2, {});
    // Index 4 lies beyond the two configs, so even 30 days leave reached false, and claimable
    // keeps its initial true. Claimable alone therefore does not prove that a threshold was met.
    EXPECT_TRUE(short_[4].claimable);
    EXPECT_FALSE(short_[4].reached);
}

TEST(WelfareStamina, WindowsIncludeTheirFirstHourAndTheFirstWinsWhereTheyOverlap) {
    // Each window is a first hour and an end hour that no longer belongs to it: {12, 14} covers 12
    // and 13. The result is the window's number, or 0 for none.
    const std::vector<int> noon{12, 14}, evening{18, 20}, wide{13, 19};
    EXPECT_EQ(staminaWindow(noon, evening, 11), 0);
    EXPECT_EQ(staminaWindow(noon, evening, 12), 1);
    EXPECT_EQ(staminaWindow(noon, evening, 14), 0);
    EXPECT_EQ(staminaWindow(noon, evening, 18), 2);
    EXPECT_EQ(staminaWindow(noon, evening, 20), 0);
    // Hour 13 is the only one that noon and wide share, and the earlier argument wins it.
    for (int hour = 13; hour < 14; ++hour) EXPECT_EQ(staminaWindow(noon, wide, hour), 1);
    EXPECT_EQ(staminaWindow(noon, wide, 15), 2);
    // An empty window matches no hour, and the second window still keeps its number 2.
    EXPECT_EQ(staminaWindow({}, evening, 19), 2);
}

TEST(WelfareOnlineReward, TheHandMovesFromCellToCellAndAZeroNeedIsNoDivision) {
    EXPECT_FLOAT_EQ(onlineHandAngle(0, 300, 150), 15);
    // With n rewards taken the hand ends at 60n + 30 degrees, having started at 60n - 30, or at 0
    // for the first. For n = 2 it runs from 90 to 150, so half of the 1800 seconds left gives 120.
    EXPECT_FLOAT_EQ(onlineHandAngle(2, 1800, 900), 120);
    EXPECT_FLOAT_EQ(onlineHandAngle(2, 1800, 0), 150);
    EXPECT_FLOAT_EQ(onlineHandAngle(6, 0, 0), 330);
    // A need of 0 leaves the hand at its start, 60 * 3 - 30 = 150, where a plain division by the
    // need would give infinity or NaN.
    const float zero = onlineHandAngle(3, 0, 5);
    EXPECT_FALSE(std::isnan(zero));
    EXPECT_FLOAT_EQ(zero, 150);
    EXPECT_EQ(clockText(3725), "01:02:05");
    EXPECT_EQ(clockText(-5), "00:00:00");
}

TEST(WelfareTomorrow, TheWaitRunsToTheStampsMidnightAndEndsWithItsDay) {
    // The calendar fields and the second counts are separate arguments, so only the day and time
    // that matter are filled in. At 23:59 on the stamp's day 60 seconds are left.
    std::tm stamp{};
    stamp.tm_mday = 14;
    std::tm now = stamp;
    now.tm_hour = 23;
    now.tm_min = 59;
    EXPECT_EQ(tomorrowWait(1000, 1000 + 3600, stamp, now), 60);
    now.tm_mday = 15;
    EXPECT_EQ(tomorrowWait(1000, 1000 + 3600, stamp, now), 0);  // yesterday, less than a day ago
    now.tm_mday = 14;
    EXPECT_EQ(tomorrowWait(1000, 1000 + 86401, stamp, now), 0);  // a month later on the same day
}

data::XDailyActivityDate activity(int id, int minLevel, int total, std::vector<int> open = {},
                                  std::vector<int> days = {}) {
    data::XDailyActivityDate r;
    r.id = id;
    r.minLevel = minLevel;
    r.total_check = total;
    r.opentime = std::move(open);
    // The closing time is one hour after the first opening at the same minute, so {19, 0} closes
    // at {20, 0}. A given opening must hold both an hour and a minute.
    if (!r.opentime.empty()) r.closetime = {r.opentime[0] + 1, r.opentime[1]};
    r.opendays = std::move(days);
    return r;
}

TEST(DailyRules, RowsGoToTheirTabAndGroupInProgressFinishedUntouchedCompleted) {
    const std::vector<data::XDailyActivityDate> sorted{
        activity(100, 1, 100),        activity(101, 1, 10),         activity(102, 1, 5),
        activity(103, 1, 3),          activity(104, 1, 2),          activity(105, 1, 1, {19, 0}),
        activity(106, 1, 1, {}, {6}), activity(107, 1, 1, {}, {3}), activity(108, 50, 1, {20, 0})};
    const std::vector<proto::p_task_info> tasks{welfare_sample::task(100, 40), welfare_sample::task(101, 10),
                                                welfare_sample::task(102, 2), welfare_sample::task(104, 1)};
    const std::vector<int> done{1, 103};
    constexpr int kSaturday = 6;
    // Id 100 is the points record and gets no row. 102 (2 of 5) and 104 (1 of 2) are in progress;
    // 103 is in the done list without a task and shows its total of 3; 101 with 10 of 10 goes
    // last.
    EXPECT_EQ(dailyRows(sorted, 100, kDailyAlways, 30, kSaturday, tasks, done),
              (std::vector<DailyRow>{
                  {102, 2, kDailyOpen}, {104, 1, kDailyOpen}, {103, 3, kDailyFinished}, {101, 10, kDailyCompleted}}));
    // 105 has an opening time and 106 opens on Saturday. 107 opens only on day 3, so it appears in
    // none of the tabs.
    EXPECT_EQ(dailyRows(sorted, 100, kDailyTimed, 30, kSaturday, tasks, done),
              (std::vector<DailyRow>{{105, 0, kDailyOpen}, {106, 0, kDailyOpen}}));
    // 108 has an opening time too, but its level 50 is above 30, and the level decides first.
    EXPECT_EQ(dailyRows(sorted, 100, kDailyLocked, 30, kSaturday, tasks, done),
              (std::vector<DailyRow>{{108, 0, kDailyOpen}}));
}

TEST(DailyRules, ThePointsMarkerStopsAtTheBarsEndsAndDayValuesAreWeekdaysMod7) {
    EXPECT_EQ(pointsMarkerX(0), 210);
    // The bar spans 877 - 210 = 667 pixels. Half of it is 333.5, and 543.5 is cut down to 543.
    EXPECT_EQ(pointsMarkerX(50), 543);
    EXPECT_EQ(pointsMarkerX(100), 877);
    EXPECT_EQ(pointsMarkerX(120), 877);
    EXPECT_EQ(pointsMarkerX(-5), 210);
    // Sunday may be written as 7 in the table while the weekday passed in is 0; 7 mod 7 makes them
    // meet.
    EXPECT_TRUE(opensOnDay({7}, 0));
    EXPECT_TRUE(opensOnDay({6}, 6));
    EXPECT_FALSE(opensOnDay({6}, 5));
}

TEST(DailyRules, ALockedRowNamesTheFirstWindowOrTheNextLaterOne) {
    auto r = activity(1, 1, 1);
    r.opentime = {19, 0, 21, 30};
    r.closetime = {20, 0, 22, 0};
    const auto windows = dailyWindows(r);
    ASSERT_EQ(windows.size(), 2u);
    // Times are minutes since midnight: 18:30 is 1110 and the first window starts at 1140.
    EXPECT_FALSE(windowAt(windows, 18 * 60 + 30));
    EXPECT_TRUE(windowAt(windows, 19 * 60 + 30));
    EXPECT_EQ(nextOpening(windows, 18 * 60 + 30)->startHour, 19);
    EXPECT_EQ(nextOpening(windows, 20 * 60 + 30)->startHour, 21);
    // Nothing opens after 23:00, so the search wraps round to the first window of the list.
    EXPECT_EQ(nextOpening(windows, 23 * 60)->startHour, 19);
    // An opening without its closing pair is no window.
    r.closetime = {20, 0};
    EXPECT_EQ(dailyWindows(r).size(), 1u);
    // An hour without its minute is not a full opening time either, so no window comes out.
    r.opentime = {19};
    EXPECT_TRUE(dailyWindows(r).empty());
}

}  // namespace
