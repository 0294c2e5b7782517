/*
 * Exercises the game configuration reader through a file written to disk, a stubbed game that
 * supplies tablet state and clock, and records filled in by hand. One test loads twice into the
 * same object, so that values from the first file would show up if they survived. Another skips
 * the file and sets the price and range records directly. The last loads a set of time windows
 * once, then moves the clock from case to case. The clock has to be set before each query, because
 * the window functions take no time argument.
 */
#include "data/game_config.h"

#include <gtest/gtest.h>

#include "table_files.h"

namespace {

using data::GCWindowState;
using data::XGameConfigXml;

// Four loads run on one config object: two good files, then a cut-off one, then none. The order
// matters, since the later expectations check what the earlier loads left behind.
TEST(GameConfig, ReadsTheFileAndEachLoadReplacesTheLast) {
    TableFiles files;
    FakeGame game;
    files.write("game_config.xml", R"(<c>
        <device phone_scale_pct="110" pad_scale_pct="100"/>
        <UiEffect><Learnskill particle="learn.plist" scale="1.5"/><Levelup ani="up"/></UiEffect>
        <LevelGift><gift level="10" png="a.png"/><other level="20" png="b.png"/><gift level="10" png="dup.png"/></LevelGift>
        <Bank glodvip="8.9" viplevel="3"/>
        <network heartbeat="30" wifi="100,300"/>
        <jhll><icon event="go"/><maid talk="one"/><line talk="two"/></jhll>
    </c>)");
    XGameConfigXml config;
    config.loadXml();
    // With the tablet flag unset the phone percentage is picked; after the flag is set below, the
    // same attributes yield 100.
    EXPECT_EQ(config.device.scale_pct, 110);
    EXPECT_EQ(config.uiEffect.Learnskill.particle, "learn.plist");
    EXPECT_FLOAT_EQ(config.uiEffect.Learnskill.scale, 1.5f);
    EXPECT_EQ(config.uiEffect.Levelup.particle, "");
    EXPECT_EQ(config.uiEffect.Levelup.ani, "up");
    // Rows named gift and other feed one map keyed by level. The first row for level 10 wins, so
    // dup.png is dropped.
    EXPECT_EQ(config.levelGifts, (std::map<int, std::string>{{10, "a.png"}, {20, "b.png"}}));
    EXPECT_FLOAT_EQ(config.bank.glodvip, 8.0f);  // an int attribute: 8.9 reads as 8
    // The attribute holds two numbers, so index 2 is past the end and reads as 0.
    EXPECT_EQ(XGameConfigXml::at(config.network.wifi, 2), 0);
    // The maid and line elements both land in this list, in file order.
    EXPECT_EQ(config.jhll.maid_talks, (std::vector<std::string>{"one", "two"}));

    game.tablet = true;
    files.write("game_config.xml", R"(<c><device phone_scale_pct="110" pad_scale_pct="100"/>
        <LevelGift><gift level="30" png="c.png"/></LevelGift><jhll><maid talk="three"/></jhll></c>)");
    config.loadXml();
    // The second file repeats both percentages, so 100 comes from the tablet flag and not from
    // changed data.
    EXPECT_EQ(config.device.scale_pct, 100);
    EXPECT_EQ(config.levelGifts, (std::map<int, std::string>{{30, "c.png"}}));
    EXPECT_EQ(config.uiEffect.Learnskill.particle, "") << "not in the new file";
    EXPECT_EQ(config.jhll.maid_talks, (std::vector<std::string>{"three"}));
    EXPECT_EQ(config.network.heartbeat, 0);

    // A file that is gone or broken changes nothing.
    files.write("game_config.xml", "<c><device phone_scale_pct=");
    config.loadXml();
    files.remove("game_config.xml");
    config.loadXml();
    EXPECT_EQ(config.device.scale_pct, 100);
    // One gift, the level 30 row of the second file, must still be there after both failed loads.
    EXPECT_EQ(config.levelGifts.size(), 1u);
}

// The records are filled directly, so this test covers the calculations without any parsing.
TEST(GameConfig, Prices) {
    XGameConfigXml config;
    config.shopShenmi.basemoney = 10;
    config.shopShenmi.addmoney = 5;
    config.shopShenmi.maxmoney = 30;
    // Refreshes cost nothing up to the second. From the third on, these values fit 10 + 5 * (used
    // - 3) capped at 30: the fifth gives 20, and the tenth would give 45 but stops at 30.
    for (const auto& [used, price] : std::initializer_list<std::pair<int, int>>{{2, 0}, {3, 10}, {5, 20}, {10, 30}}) {
        EXPECT_EQ(config.shopShenmi.refreshPrice(used), price) << used;
    }
    // Both ends of a range belong to it: 40 falls in the first and 41 in the second. A rate beyond
    // the last range gives an empty list.
    config.washColors = {{{0, 40}, {255, 255, 255}}, {{41, 100}, {66, 180, 255}}};
    EXPECT_EQ(config.GetColorByRate(41), (std::vector<int>{66, 180, 255}));
    EXPECT_EQ(config.GetColorByRate(40), (std::vector<int>{255, 255, 255}));
    EXPECT_TRUE(config.GetColorByRate(101).empty());
    config.suitDescs = {{{0, 3000}, "Bronze"}, {{3001, 6000}, "Silver"}};
    EXPECT_EQ(config.suitDescByRatio(3001), "Silver");
    EXPECT_EQ(config.suitDescByRatio(9000), "");
    // Adding 1000 once per earlier wash would make price(3) 5000; the expected 8000 shows that the
    // price grows faster than that.
    config.equipsWash = {2000, 1000};
    EXPECT_EQ(config.equipsWash.price(0), 2000);
    EXPECT_EQ(config.equipsWash.price(3), 8000);
}

// Weekly begin times start with a weekday number, where 7 is Sunday. The bind attribute is the id
// that the queries look up, and several timers may share one, as the two weekly rows with bind 2
// do.
constexpr const char* kWindows = R"(<c>
    <roleboost low_exp_time="02:00:00,06:00:00"/>
    <YaBiao><EffectDTimer begin_time="12:00:00" end_time="13:00:00"/><EffectDTimer begin_time="20:00:00" end_time="21:00:00"/></YaBiao>
    <JHQY_W>
        <EffectWTimer begin_time="7_10:00:00" open_dur_time="02:00:00" bind="1" opentype="0"/>
        <EffectWTimer begin_time="1_00:00:00" open_dur_time="00:00:00" bind="2" opentype="1"/>
        <EffectWTimer begin_time="3_20:00:00" open_dur_time="01:00:00" bind="2" opentype="0"/>
    </JHQY_W>
    <JHQY_L>
        <EffectLTimer begin_time="2026-12-28 00:00:00" open_dur_time="01:00:00" close_dur_time="02:00:00" bind="1" opentype="2"/>
        <EffectLTimer begin_time="2026-12-01 00:00:00" open_dur_time="00:00:00" close_dur_time="00:00:00" bind="2" opentype="0"/>
        <EffectLTimer begin_time="2026-12-01 00:00:00" open_dur_time="01:00:00" close_dur_time="01:00:00" weekend_open="1" bind="3"/>
        <EffectLTimer begin_time="2027-01-01 00:00:00" open_dur_time="01:00:00" close_dur_time="01:00:00" bind="4"/>
        <EffectLTimer begin_time="2026-12-01 00:00:00" open_dur_time="01:00:00" close_dur_time="01:00:00" bind="5" opentype="1"/>
    </JHQY_L>
</c>)";

enum class Query { escort, week, loop };

struct WindowCase {
    const char* what;
    Query query;
    // Matched against bind; the escort query takes no id, so its cases pass 0.
    int id;
    int day;  // of December 2026: 26 Saturday, 27 Sunday, 28 Monday
    int hour, minute;
    GCWindowState expected;
};

TEST(GameConfig, TimeWindows) {
    TableFiles files;
    FakeGame game;
    files.write("game_config.xml", kWindows);
    XGameConfigXml config;
    config.loadXml();

    // Expected values read open, next cycle, seconds, type. Seconds count to the end of an open
    // window, or to the next start when closed. Monday 9:00 to Sunday 10:00 is six days and one
    // hour, 522000. Loop 1 repeats every three hours, one open and two closed, so 4:30 is closed
    // for another 5400 seconds. On a weekend loop 3 stays open until Monday 0:00.
    const WindowCase cases[] = {
        {"escort inside the first window", Query::escort, 0, 28, 12, 30, {true, false, 1800, 0}},
        {"escort at its start", Query::escort, 0, 28, 12, 0, {true, false, 3600, 0}},
        {"escort at its end", Query::escort, 0, 28, 13, 0, {false, false, 25200, 0}},
        {"escort between windows", Query::escort, 0, 28, 14, 0, {false, false, 21600, 0}},
        {"escort after the last", Query::escort, 0, 28, 22, 0, {false, true, 50400, 0}},
        {"weekly window open on Sunday", Query::week, 1, 27, 11, 0, {true, false, 3600, 0}},
        {"weekly window ahead from Monday", Query::week, 1, 28, 9, 0, {false, false, 522000, 0}},
        {"weekly window passed this Sunday", Query::week, 1, 27, 13, 0, {false, true, 594000, 0}},
        {"always open comes first", Query::week, 2, 28, 9, 0, {true, false, 0, 1}},
        {"no weekly window", Query::week, 9, 28, 9, 0, {}},
        {"repeating window closed", Query::loop, 1, 28, 4, 30, {false, false, 5400, 2}},
        {"repeating window open", Query::loop, 1, 28, 3, 15, {true, false, 2700, 2}},
        {"window without length", Query::loop, 2, 28, 3, 15, {false, false, 0, 0}},
        {"weekend Saturday", Query::loop, 3, 26, 18, 0, {true, false, 108000, 0}},
        {"weekend Sunday", Query::loop, 3, 27, 18, 0, {true, false, 21600, 0}},
        {"before the first cycle", Query::loop, 4, 28, 23, 0, {false, false, 262800, 0}},
        {"repeating always open", Query::loop, 5, 28, 23, 0, {false, false, 0, 1}},
    };
    for (const auto& each : cases) {
        game.at(2026, 12, each.day, each.hour, each.minute, 0);
        const auto state = each.query == Query::escort ? config.GetYaBiaoDoubleTime()
                           : each.query == Query::week ? config.GetJHQYEffectTime_week(each.id)
                                                       : config.GetJHQYEffectTime_loop(each.id);
        EXPECT_EQ(state, each.expected) << each.what << ": open " << state.open << " next " << state.next_cycle
                                        << " seconds " << state.seconds << " type " << state.opentype;
    }

    // The start hour is inside the low period and the end hour outside it: 2:00 counts, 6:00 does
    // not.
    for (const auto& [hour, low] :
         std::initializer_list<std::pair<int, bool>>{{1, false}, {2, true}, {5, true}, {6, false}}) {
        game.at(2026, 12, 28, hour, 0, 0);
        EXPECT_EQ(config.IsLowExpTime(), low) << hour;
    }
    // With no timers the escort query returns a default state, and a period that has a start but
    // no end never counts as low.
    config.yaBiaoTimers.clear();
    config.roleboost.low_exp_time = {"02:00:00"};
    EXPECT_EQ(config.GetYaBiaoDoubleTime(), GCWindowState{});
    EXPECT_FALSE(config.IsLowExpTime());
}

}  // namespace
