/*
 * Checks what happens when a role enters the game: the plan of daily timers, the delay of the
 * new-day requests, which requests go out at which role level, and when a pending update notice is
 * shown. Clock times are handled as seconds since midnight. The tests write into shared config and
 * role singletons, call the game functions and read what the fakes recorded. The shell and world
 * fakes are installed by pointer, so they are taken out again before they go out of scope.
 */
#include <gtest/gtest.h>

#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "game/start/game_start.h"
#include "game/support/game_fixture.h"

namespace {

data::GCDTimer timer(const std::string& begin, const std::string& end, const std::string& key) {
    return {.begin_time = begin, .end_time = end, .tips = "tips " + key, .event = "event " + key, .key = key};
}

TEST(GameStart, DailyTimersFireAtTheirNextBegin) {
    const int now = game::secondsOfDay("12:00:00");
    const auto plans = game::planDailyTimers(
        {timer("08:00:00", "09:00:00", "over"), timer("11:00:00", "12:00:00", "open"),
         timer("13:30:00", "14:00:00", "later"), timer("12:00:00", "", "zero"), timer("11:00:00", "", "past")},
        now);
    ASSERT_EQ(plans.size(), 5u);
    // With now at 43200, tomorrow's 08:00 is 86400 - 43200 + 28800 = 72000 seconds away.
    EXPECT_EQ(plans[0].firstDelay, 86400 - now + 8 * 3600);
    EXPECT_FALSE(plans[0].fireNow);
    // A window whose end is now is still open: it fires at once and again tomorrow.
    EXPECT_TRUE(plans[1].fireNow);
    EXPECT_EQ(plans[1].firstDelay, 86400 - now + 11 * 3600);
    EXPECT_EQ(plans[2].firstDelay, 5400);
    // An empty end is a window of no length at its begin.
    EXPECT_EQ(plans[3].firstDelay, 0);
    EXPECT_FALSE(plans[4].fireNow);
    EXPECT_EQ(plans[4].firstDelay, 86400 - now + 11 * 3600);
}

TEST(GameStart, NewDayBatchGoesOutOneToFiveMinutesAfterMidnight) {
    // One second to midnight plus a fixed 60 gives 61. The second argument is added on top, so 0
    // to 239 covers 60 to 299 seconds after midnight.
    EXPECT_EQ(game::newDayDelay(86399, 0), 61);
    EXPECT_EQ(game::newDayDelay(0, 239), 86460 + 239);
}

class NewDay : public HandlerTest {};

TEST_F(NewDay, ARoleBelowEveryGateAsksOnlyForTheUngatedPanels) {
    auto& gates = data::XGameConfigXml::Instance()->openUI;
    for (auto* gate : {&gates.Maid, &gates.SBCQ, &gates.motel, &gates.levelgift, &gates.signed_, &gates.roleboost,
                       &gates.hslj, &gates.onlinereward, &gates.Group}) {
        gate->level = 10;
    }
    XRoleCache::Instance()->_role.m_attr.m_level = 5;
    // The role has a family here, yet no family request is expected, because level 5 is still
    // under the gates at 10.
    XRoleCache::Instance()->_role.m_base.m_family_id = 7;
    game::updateForNewDay();
    EXPECT_EQ(services.sentNames(),
              (std::vector<std::string>{"m_vip_pay_count_tos", "m_title_info_tos", "m_zaxiang_weixin_info_tos"}));

    // Above every gate: the whole batch, and the family only with a family.
    services.sent.clear();
    XRoleCache::Instance()->_role.m_attr.m_level = 50;
    game::updateForNewDay();
    EXPECT_EQ(services.sent.size(), 12u);
    services.sent.clear();
    XRoleCache::Instance()->_role.m_base.m_family_id = 0;
    game::updateForNewDay();
    EXPECT_EQ(services.sent.size(), 11u);
}

class StartHud : public game::GameStartHud {
public:
    // Keeps the key and drops the delay and the callback, so no scheduled work runs during the
    // test.
    void scheduleDaily(const std::string& key, int, std::function<void()>) override { keys.push_back(key); }
    std::vector<std::string> keys;
};

class NoticeShell : public FakeShell {
public:
    bool noticePending() const override { return pending; }
    void clearNoticePending() override { pending = false; }
    void showUpdateNotice() override { ++shown; }
    bool pending = true;
    int shown = 0;
};

class DungeonWorld : public FakeWorld {
public:
    bool mapIsDungeon() const override { return dungeon; }
    bool dungeon = true;
};

TEST_F(NewDay, TheUpdateNoticeWaitsForAnEntryOutsideDungeons) {
    NoticeShell notices;
    DungeonWorld dungeonWorld;
    game::setShell(&notices);
    game::setWorld(&dungeonWorld);
    data::XGameConfigXml::Instance()->timers = {timer("01:00:00", "", "dawn")};
    StartHud start;
    game::onLoadingOver(start, [](int) { return 0; });
    // Read before the second call, since the list only grows. The configured timers come first,
    // the new-day batch last.
    EXPECT_EQ(start.keys, (std::vector<std::string>{"dawn", "newday"}));
    EXPECT_TRUE(notices.pending);
    EXPECT_EQ(notices.shown, 0);

    dungeonWorld.dungeon = false;
    game::onLoadingOver(start, [](int) { return 0; });
    EXPECT_FALSE(notices.pending);
    EXPECT_EQ(notices.shown, 1);
    game::setShell(nullptr);
    game::setWorld(nullptr);
}

}  // namespace
