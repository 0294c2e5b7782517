// The arithmetic of the HUD's panels and widgets, without a window.

#include <gtest/gtest.h>

#include <map>

#include <limits>

#include "hud/panels/config_rules.h"
#include "hud/panels/feedback_rules.h"
#include "hud/panels/hooking_rules.h"
#include "hud/panels/main_menu_rules.h"
#include "hud/panels/map_rules.h"
#include "hud/panels/npc_dialog_rules.h"
#include "hud/widgets/icon_bar_rules.h"
#include "hud/widgets/role_head_rules.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"

TEST(RoleHeadRules, BarsOfRecordsNotYetHeldAreEmptyAndLargeValuesDoNotOverflow) {
    // A maximum of 0 is what a record not yet received holds, so 0 and negative maxima give an
    // empty bar and nothing is divided by them.
    EXPECT_EQ(barPercent(50, 0), 0);
    EXPECT_EQ(barPercent(50, -3), 0);
    EXPECT_EQ(barPercent(50, 200), 25);
    EXPECT_EQ(barPercent(2'000'000'000, 2'000'000'000), 100);
    // Half the maximum is 1073741823 here, a hair under half of 2147483647, so the 49.99...
    // percent is cut to 49 and not rounded up. Multiplying by 100 in 32 bits would overflow in
    // this case and in the one before it.
    EXPECT_EQ(barPercent(std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max()), 49);
    EXPECT_EQ(expPercent(10, 0), 0);
    // Both amounts are beyond the range of a 32-bit int, so experience can't be worked out in int.
    EXPECT_EQ(expPercent(3e9, 6e9), 50);
}

TEST(RoleHeadRules, TwoLevelsAtOnceClimbThroughFullRingsThenTwoAStep) {
    XExpRing ring{.shownLevel = 10, .percent = 90};
    // Only calls that return true are counted, so the one that finds the ring at its goal adds
    // nothing. The cap of 1000 turns a ring that never arrives into a wrong count instead of an
    // endless loop.
    int steps = 0;
    while (ring.step(12, 300, 1000) && steps < 1000) ++steps;
    EXPECT_EQ(ring.shownLevel, 12);
    EXPECT_EQ(ring.percent, 30);
    // 11 steps to pass 100 at level 10, 101 at level 11, then 2 a step from 0 to 30.
    EXPECT_EQ(steps, 11 + 101 + 15);

    // A fall in level is not animated: one call puts the ring at level 19 and at 100 of 400, which
    // is 25 percent, and returns false.
    XExpRing drop{.shownLevel = 20, .percent = 70};
    EXPECT_FALSE(drop.step(19, 100, 400));
    EXPECT_EQ(drop.shownLevel, 19);
    EXPECT_EQ(drop.percent, 25);
}

TEST(RoleHeadRules, EveryNetworkThresholdIsExclusive) {
    // A delay equal to a limit already counts as past it. 99 has passed none, 100 has passed one,
    // 599 has passed 100 and 300, and 600 has passed all three.
    const std::vector<int> limits{100, 300, 600};
    EXPECT_EQ(wifiFrame(99, limits), "data_uiframe_mainui_wifi.png");
    EXPECT_EQ(wifiFrame(100, limits), "data_uiframe_mainui_wifi1.png");
    EXPECT_EQ(wifiFrame(599, limits), "data_uiframe_mainui_wifi2.png");
    EXPECT_EQ(wifiFrame(600, limits), "data_uiframe_mainui_wifi3.png");
    // The picture number can't exceed the length of the list: 5000 has passed the single limit
    // given, so it gets the first picture after the plain one.
    EXPECT_EQ(wifiFrame(5000, {100}), "data_uiframe_mainui_wifi1.png");
}

TEST(MapRules, AMapOfNoSizeMarksNothingAndTakesNoTap) {
    // One side of zero is enough to make the scale meaningless, so the result is empty for a
    // missing width, a missing height or both.
    EXPECT_FALSE(mapToPicture({10, 10}, {0, 0}));
    EXPECT_FALSE(mapToPicture({10, 10}, {1000, 0}));
    EXPECT_FALSE(pictureToMap({10, 10}, {0, 800}));
    const XMapSize map{1184, 1040};
    // The map's y runs down while the picture's runs up. The middle, 592 of 1184 and 520 of 1040,
    // lands on 296 and 260 either way, so the flip shows only at the edges: map y 0 gives the
    // picture's top, and picture y 520 gives map y 0.
    auto point = mapToPicture({592, 520}, map);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 296);
    EXPECT_EQ(point->y, 260);
    EXPECT_EQ(mapToPicture({0, 0}, map, 543)->y, 543);
    auto pixel = pictureToMap({296, 520}, map);
    ASSERT_TRUE(pixel);
    EXPECT_EQ(pixel->x, 592);
    EXPECT_EQ(pixel->y, 0);
    // The picture is 592 wide for this map, so a tap at 593 is outside it and gives no tile.
    EXPECT_FALSE(pictureToMap({593, 10}, map));
}

TEST(MapRules, PathDotsAndTeamMarks) {
    // Dots are counted back from the goal, every third tile: of x 1 to 7 they fall on 7, 4 and 1,
    // so the end of the path has a dot whatever its length.
    std::vector<XHudTile> path;
    for (int i = 1; i <= 7; ++i) path.push_back({i, 0});
    const auto dots = pathDots(path);
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots[0].x, 7);
    EXPECT_EQ(dots[1].x, 4);
    EXPECT_EQ(dots[2].x, 1);
    EXPECT_TRUE(pathDots({}).empty());

    // Two members, one of them the player: only the other is marked; the slots past them stay hidden.
    const auto marks = teamMarks({{.self = true, .mapId = 5}, {.self = false, .mapId = 5, .tile = {3, 4}}}, 5);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_FALSE(marks[0]);
    ASSERT_TRUE(marks[1]);
    EXPECT_EQ(marks[1]->y, 4);
    EXPECT_FALSE(marks[2]);
    // A member on map 6 gets no mark while map 5 is shown.
    EXPECT_FALSE(teamMarks({{.mapId = 6}}, 5)[0]);
    // Six members still give four slots, the same number as for two, so the caller can rely on a
    // fixed size.
    EXPECT_EQ(teamMarks(std::vector<XMapMember>(6, XMapMember{.mapId = 5}), 5).size(), 4u);
}

TEST(ConfigRules, ZoomStepsAreWholeAndAMissingStepSizeCountsAsOnePercent) {
    // The range is held in whole steps, not percent: 60 / 10 is 6 and 150 / 10 is 15. 125 percent
    // is 12.5 steps and drops to 12, and a slider at 12.9 also drops to 12, which reads back as
    // 120.
    const auto range = zoomRange(60, 150, 10);
    EXPECT_EQ(range.minimum, 6);
    EXPECT_EQ(range.maximum, 15);
    EXPECT_EQ(zoomSteps(125, range), 12);
    EXPECT_EQ(zoomPercent(12.9f, range), 120);
    EXPECT_EQ(zoomLabel(100), "X1.00");
    EXPECT_EQ(zoomLabel(125), "X1.25");
    // A step of 0 would divide by zero. Taken as 1, it makes steps and percent the same number.
    const auto none = zoomRange(60, 150, 0);
    EXPECT_EQ(none.step, 1);
    EXPECT_EQ(none.maximum, 150);
    EXPECT_EQ(zoomSteps(77, none), 77);
    // 50 percent would be 0.5, which is raised to the floor of 0.8; 120 percent is above the floor
    // and stays 1.2.
    EXPECT_FLOAT_EQ(userSceneScale(50, 1.0f, 0.8f), 0.8f);
    EXPECT_FLOAT_EQ(userSceneScale(120, 1.0f, 0.8f), 1.2f);
    EXPECT_EQ(volumeLabel(0), "0%");
}

TEST(FeedbackRules, ShortTextsAndSendsWithinTenMinutesAreRefused) {
    const std::string text = "The bridge near the mill is blocked.";
    EXPECT_EQ(checkFeedback("fourteen bytes", 0, 10'000), XFeedbackCheck::TooShort);
    EXPECT_EQ(checkFeedback(text, 0, 10'000), XFeedbackCheck::Ok);
    // The second argument is the last send and the third is now, in seconds: 599 seconds apart is
    // refused, and exactly 600 is allowed.
    EXPECT_EQ(checkFeedback(text, 10'000, 10'599), XFeedbackCheck::TooSoon);
    EXPECT_EQ(checkFeedback(text, 10'000, 10'600), XFeedbackCheck::Ok);
    // A clock set back reads as long ago.
    EXPECT_EQ(checkFeedback(text, 10'000, 9'000), XFeedbackCheck::Ok);
}

TEST(FeedbackRules, TheFormEncodesEveryValue) {
    // An & or = left as it is inside a value would split the form into wrong fields, so they
    // become %26 and %3D, with %20 for a space and %0A for a line break.
    EXPECT_EQ(feedbackBody("S1 & me", "a=b\nc", "9b2d", XFeedbackBug),
              "title=S1%20%26%20me&content=a%3Db%0Ac&pwd=9b2d&fid=42");
    EXPECT_EQ(feedbackFormNumber(XFeedbackSuggest), 43);
    EXPECT_EQ(feedbackFormNumber(XFeedbackComplaint), 43);
    EXPECT_EQ(feedbackFormNumber(XFeedbackOther), 43);
}

TEST(HookingRules, AShortSkillListGivesSixSlots) {
    // A 0 marks an empty slot. Short lists are filled up with zeros and long ones cut, so code
    // that goes by slot index can count on six.
    EXPECT_EQ(hookSlots({}), std::vector<int>(6, 0));
    EXPECT_EQ(hookSlots({7, 8}), (std::vector<int>{7, 8, 0, 0, 0, 0}));
    EXPECT_EQ(hookSlots({1, 2, 3, 4, 5, 6, 7}).size(), 6u);
    auto slots = hookSlots({11, 0, 0, 0, 0, 0});
    // A skill stands in one slot at most: putting 11 into slot 3 empties slot 0, where it was.
    placeHookSkill(slots, 3, 11);
    EXPECT_EQ(slots, (std::vector<int>{0, 0, 0, 11, 0, 0}));
    // Slots run from 0 to 5, so 6 and -1 change nothing.
    placeHookSkill(slots, 6, 12);
    placeHookSkill(slots, -1, 12);
    EXPECT_EQ(slots, (std::vector<int>{0, 0, 0, 11, 0, 0}));
    // Text without a number gives 0, while a number is held between 1 and 100. A typed 0 therefore
    // becomes 1 and stays distinct from no number at all.
    EXPECT_EQ(hookHpPercent(""), 0);
    EXPECT_EQ(hookHpPercent("abc"), 0);
    EXPECT_EQ(hookHpPercent("0"), 1);
    EXPECT_EQ(hookHpPercent("250"), 100);
    EXPECT_EQ(hookHpPercent("45"), 45);
}

TEST(HookingRules, WithoutAChoiceTheSmallestPotionHeldIsTaken) {
    // Medicines by sort: 1 the small elixir, 2 the great one, 5 a third.
    const std::map<int, int> medicines{{1, 101}, {2, 102}, {5, 105}};
    // The lowest sort held wins, however many there are of the others: 2 of item 101 go before 9
    // of item 102. The last case shows that an entry with an amount of 0 counts as not held.
    const struct {
        std::map<int, int> held;
        int expected;
    } cases[] = {{{{101, 2}, {102, 9}}, 101}, {{{102, 1}, {105, 4}}, 102}, {{{105, 1}}, 105}, {{}, 0}, {{{101, 0}}, 0}};
    for (const auto& c : cases) {
        // The held map is const here, which rules out operator[], and at() throws on a missing
        // key, hence the check first.
        const auto count = [&](int typeId) { return c.held.contains(typeId) ? c.held.at(typeId) : 0; };
        EXPECT_EQ(defaultHpPotion(medicines, count), c.expected);
    }
}

TEST(MainMenuRules, TheGridRunsFourAcross) {
    // The column is the index modulo 4 and the row the index divided by 4. Index 9 is column 1 of
    // row 2, at 360 and 120; columns lie 130 apart, and each further row is 150 lower.
    EXPECT_EQ(mainMenuGridPoint(9).x, 360);
    EXPECT_EQ(mainMenuGridPoint(9).y, 120);
    EXPECT_EQ(mainMenuGridPoint(10).x, 490);
    EXPECT_EQ(mainMenuGridPoint(3).x, 620);
    EXPECT_EQ(mainMenuGridPoint(4).y, 270);
}

TEST(NpcDialogRules, ButtonPicturesDistanceAndTalkLines) {
    // The first argument, lines still to read, goes before the status: status 1 shows the accept
    // picture only once it is false.
    EXPECT_EQ(missionButtonPictures(true, 1).normal, "data/npc/jixu1.png");
    EXPECT_EQ(missionButtonPictures(false, 1).normal, "data/npc/linqu1.png");
    EXPECT_EQ(missionButtonPictures(false, 3).normal, "data/npc/tijiao1.png");
    // An offset of (3, 4) is exactly 5 tiles in a straight line and still near; (4, 4) is about
    // 5.66 and too far.
    EXPECT_FALSE(walkedAway(10, 10, 13, 14));
    EXPECT_TRUE(walkedAway(10, 10, 14, 14));
    // The second argument is a fraction from 0 up to but not including 1: 3 * 0.999 is 2.997,
    // which cuts to the last index, 2. With no lines the answer is -1, which must not be used as
    // an index.
    EXPECT_EQ(talkLineIndex(0, 0.5), -1);
    EXPECT_EQ(talkLineIndex(3, 0.999), 2);
    EXPECT_EQ(talkLineIndex(3, 0.0), 0);
}

TEST(NpcDialogRules, TheJoinMissionWaitsForTheCountryChoice) {
    // The wait needs everything at once: the join mission, status 3 and country 0. Each case below
    // breaks one of these.
    EXPECT_TRUE(handInWaitsForCountry(1010, 3, 0, 1010));
    EXPECT_FALSE(handInWaitsForCountry(1010, 1, 0, 1010)) << "taking it is what offers the choice";
    EXPECT_FALSE(handInWaitsForCountry(1010, 3, 2, 1010)) << "a country chosen";
    EXPECT_FALSE(handInWaitsForCountry(1009, 3, 0, 1010)) << "another mission";
    EXPECT_FALSE(handInWaitsForCountry(1010, 3, 0, 0)) << "no join mission in the table";
}

TEST(NpcDialogRules, LongMissionTitlesShrinkThenWrap) {
    // The row is 320 wide, and the size falls from 24 until the title fits, but not under 18. A
    // width of 400 needs 19, as 400 * 19 / 24 is about 316.7. 426 just fits at 18 with 319.5,
    // while 427 would be 320.25 and has to wrap.
    const struct {
        float width, size;
        bool wraps;
    } cases[] = {
        {320, 24, false}, {400, 19, false}, {426, 18, false}, {427, 18, true}, {900, 18, true},
    };
    for (const auto& c : cases) {
        // A width in proportion to the size, as wide as c.width at 24.
        const XTitleFit fit = missionTitleFit([&](float size) { return c.width * size / 24; });
        EXPECT_EQ(fit.size, c.size) << c.width;
        EXPECT_EQ(fit.wraps, c.wraps) << c.width;
    }
}

TEST(IconBarRules, ShownIconsPackInOrder) {
    // Hidden icons take no slot and leave no gap; their entry stays empty, as for IconMail below.
    std::array<bool, kPackedIcons> visible{};
    visible[IconMap] = visible[IconDaily] = visible[IconGuide] = visible[IconActivity] = true;
    const auto slots = packIcons(visible);
    EXPECT_EQ(slots[IconMap], 0);
    EXPECT_EQ(slots[IconDaily], 1);
    EXPECT_EQ(slots[IconGuide], 2);
    EXPECT_EQ(slots[IconActivity], 3);
    EXPECT_FALSE(slots[IconMail]);
    // Slots are placed from the right and top edges of the screen, here 960 by 640, so the bar
    // keeps its corner at other sizes.
    EXPECT_FLOAT_EQ(iconSlotPoint(5, 960, 640, 1).x, 960 - 185);
    EXPECT_FLOAT_EQ(iconSlotPoint(11, 960, 640, 1).y, 640 - 215);
}

TEST(IconBarRules, TheOnlineCountdownNeedsAHeldPanelAndARewardLeft) {
    EXPECT_FALSE(onlineCountdown(nullptr, 600).running);
    proto::m_system_reward_online_reward_panel_toc panel;
    panel.m_taken = {1, 2};
    panel.m_next_time = 100;
    // Rewards 1 and 2 are taken, so 3 is next. Its wait of 700 seconds less the 100 already passed
    // leaves 600; a wait of 100 leaves none and is ready.
    EXPECT_EQ(nextOnlineReward(&panel), 3);
    auto running = onlineCountdown(&panel, 700);
    EXPECT_TRUE(running.running);
    EXPECT_EQ(running.secondsLeft, 600);
    EXPECT_FALSE(running.ready);
    EXPECT_TRUE(onlineCountdown(&panel, 100).ready);
    EXPECT_FALSE(onlineCountdown(&panel, std::nullopt).running);
    // Elapsed times from the server at the int limits.
    panel.m_next_time = -2147483647 - 1;
    // 300 minus -2147483648 is 2147483948, more than an int holds, so the result stops at
    // 2147483647. The next case goes past the other end and must read as ready, not wrap round to
    // a long wait.
    EXPECT_EQ(onlineCountdown(&panel, 300).secondsLeft, 2147483647);
    panel.m_next_time = 2147483647;
    EXPECT_TRUE(onlineCountdown(&panel, -300).ready);
    panel.m_next_time = 100;
    // With all six rewards taken there is no next one, so the countdown stops even though a wait
    // is passed in.
    panel.m_taken = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(nextOnlineReward(&panel));
    EXPECT_FALSE(onlineCountdown(&panel, 700).running);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(countdownText(3725), "01:02:05");
}
