// The escort, world boss and arena screens on the headless driver: what they send, what they refuse locally, how
// the replies change them, and the rules beside them.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "data/adventure_tables.h"
#include "data/dungeon_detail_tables.h"
#include "data/escort_vip_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "data/npc_tables.h"
#include "data/reward_price_tables.h"
#include "data/table_context.h"
#include "features/activities/arena/arena_buy.h"
#include "features/activities/arena/arena_page.h"
#include "features/activities/arena/arena_rank_reward.h"
#include "features/activities/arena/arena_rewards.h"
#include "features/activities/arena/arena_rules.h"
#include "features/activities/boss/boss_hud.h"
#include "features/activities/boss/boss_page.h"
#include "features/activities/boss/boss_rank.h"
#include "features/activities/boss/boss_result.h"
#include "features/activities/boss/boss_rules.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/dungeon_hub.h"
#include "features/activities/escort/escort_panel.h"
#include "features/activities/escort/escort_rules.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/sample_bag.h"
#include "features/services/game_services.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "protocol/messages/dungeon_arena/m_biaoche_get_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_get_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_refresh_color_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_refresh_color_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_buy_times_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_buy_times_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_cur_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_cur_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_fight_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_buff_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_buff_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_query_fight_mark_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_quit_tos.h"
#include "protocol/messages/dungeon_arena/p_fight_mark_info.h"
#include "protocol/messages/dungeon_arena/p_jingji_enemy.h"
#include "protocol/messages/dungeon_arena/p_jingji_self.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "support/driver.h"
#include "ui/button.h"
#include "ui/layer_manager.h"

namespace {

using namespace activities;

// Takes the place of the game's services and records instead of delivering: class names of sent
// messages in sent, toasts in toasts. A test can then tell a request that went out from one the
// screen refused by itself.
class Services : public features::GameServices {
public:
    void send(nudol::Message& message) override {
        sent.push_back(message.getClassName());
        // Three kinds of message also leave their one argument in numbers, in sending order. Its
        // last element is therefore the latest argument among those three, whatever else has been
        // sent since.
        if (auto* m = dynamic_cast<proto::m_jingji_cur_reward_tos*>(&message)) numbers.push_back(m->m_reward_id);
        if (auto* m = dynamic_cast<proto::m_jingji_buy_times_tos*>(&message)) numbers.push_back(m->m_times);
        if (auto* m = dynamic_cast<proto::m_jingji_fight_tos*>(&message)) numbers.push_back(m->m_role_id);
    }
    // Texts come back as their id in digits, so an expected label is the id followed directly by
    // its value: 11000264 and 33% read "1100026433%".
    std::string text(int id) const override { return std::to_string(id); }
    void toast(const std::string& text) override { toasts.push_back(text); }
    int count(const std::string& name) const { return static_cast<int>(std::count(sent.begin(), sent.end(), name)); }
    std::vector<std::string> sent, toasts;
    std::vector<int> numbers;
};

// The sample item host, with two additions: gains are recorded instead of shown, and amounts can
// be swapped for a very wide text to test the layout.
class Items : public items_sample::SampleHost {
public:
    void showGoodsGain(const std::vector<proto::p_goods>& goods) override { gained.push_back(goods); }
    std::string formatSilver(long long amount) const override {
        return moneyInWords ? "1 gold 12 silver 50 copper" : SampleHost::formatSilver(amount);
    }
    std::vector<std::vector<proto::p_goods>> gained;
    bool moneyInWords = false;  // as long as the game's widest amounts
};

// A clock that stands still unless a test moves it. Countdown tests add to now for their deadlines
// and drive the passing seconds by calling UpdateTime themselves.
class Clock : public data::TableContext {
public:
    long long serverTime() const override { return now; }
    int roleLevel() const override { return 27; }
    /// 14 March 2026 at 09:00, outside the double-pay hours.
    long long now = [] {
        std::tm t{};
        // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 mean March 2026.
        t.tm_year = 126;
        t.tm_mon = 2;
        t.tm_mday = 14;
        t.tm_hour = 9;
        // Lets mktime work out daylight saving. The result is 09:00 local time in whichever zone
        // the test runs.
        t.tm_isdst = -1;
        return static_cast<long long>(std::mktime(&t));
    }();
};

// Plays a server reply: the message goes to whatever has registered for its name. A screen must
// therefore be open before its reply is dispatched, and the tests read the effect straight
// afterwards.
template <class M>
void dispatch(M& message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

// Common ground for the screens: tables loaded, fakes installed, a role of level 27 with id 7, an
// empty purse and 50 bag cells. Tables, caches and the layer manager are shared instances that
// outlive a test, so the constructor resets the role, VIP and bag state the tests change.
class ArenaScreens : public ::testing::Test {
protected:
    ArenaScreens() {
        data::XItemXml::Instance()->loadXml();
        data::XGameConfigXml::Instance()->loadXml();
        data::XYaBiaoXml::Instance()->loadXml();
        data::XFYZQXml::Instance()->loadXml();
        data::XDungeonTitleXml::Instance()->loadXml();
        data::XHSLJRewardXml::Instance()->loadXml();
        data::XVipXml::Instance()->loadXml();
        // These setters receive addresses of members, which are already constructed when the
        // constructor body runs. The destructor has to take them back.
        items::setItemsHost(&items);
        features::setGameServices(&services);
        data::setTableContext(&clock);
        // Cleared completely before the level and id are set, because tests leave values behind,
        // such as the status 5 of the boss page test.
        auto& role = XRoleCache::Instance()->_role;
        role = {};
        role.m_attr.m_level = 27;
        role.m_attr.m_role_id = 7;
        XRoleCache::Instance()->_vip = {};
        money(0, 0, 0);
        cells(50);
    }
    ~ArenaScreens() override {
        // Panels close first, while the services and item host they may call are still installed.
        // The pointers are cleared next, before the members they refer to are destroyed.
        LayerManager::Instance()->closeAllPanel();
        data::setTableContext(nullptr);
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
        cells(0);
    }
    static void cells(int count) {
        proto::m_bag_expand_toc expand;
        expand.m_max_grid = count;
        items::XBagCache::Instance()->UpdateMaxBagCount(expand);
    }
    // Sets the purse the way a login does, by replacing the bag data as a whole. The login also
    // carries the cell count, so 50 is repeated here to keep the size the fixture has set.
    static void money(int silver, int gold, int goldBind, int silverBind = 0) {
        proto::m_login_role_toc login;
        login.m_role.m_attr.m_silver = silver;
        login.m_role.m_attr.m_gold = gold;
        login.m_role.m_attr.m_gold_bind = goldBind;
        login.m_role.m_attr.m_silver_bind = silverBind;
        login.m_bag_info.m_max_grid = 50;
        items::XBagCache::Instance()->SetBagData(login);
    }
    // Runs the given code inside a new scene once the item sheets are loaded, then steps twice so
    // that the test looks at a screen already running.
    void open(const std::function<void()>& what) {
        driver.show([&](engine::Scene&) {
            items::loadItemSheets();
            what();
        });
        driver.step(2);
    }
    /// The arena page on the driver's scene.
    XHSLJPage* openArenaPage() {
        // The scene holds the page as its child; the pointer returned is for looking at it while
        // that scene lasts.
        XHSLJPage* page = nullptr;
        driver.show([&](engine::Scene& scene) {
            items::loadItemSheets();
            page = XHSLJPage::create();
            scene.addChild(page);
        });
        driver.step(2);
        return page;
    }
    // Null if no dialog has the tag or if it is of another type, so tests use it both to reach a
    // panel and to check that one has closed.
    template <class T>
    T* top(int tag) {
        return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(tag));
    }

    // Declared first and so destroyed last, after the fakes the scene's nodes may have used.
    mirewood_test::Driver driver;
    Items items;
    Services services;
    Clock clock;
};

// ---- Escort ----

TEST_F(ArenaScreens, EscortRulesPayAndCostAsTheTableSays) {
    data::XYaBiaoData row;
    // One amount per cart colour, and colours count from 1: colour 5 pays the fifth amount. The
    // second list holds the amounts for the extra-pay case.
    row.reward = {50000, 3000, 4500, 6500, 9000};
    row.exreward = {100000, 6000, 9000, 13000, 18000};
    row.yb_count = 3;
    // Each reduction takes a tenth of the base, so six leave 40 % of 50000, which is 20000.
    EXPECT_EQ(escortReward(row, 1, false, 6), 20000);
    EXPECT_EQ(escortReward(row, 5, false, 3), 6300);  // 70 % of the base
    // The flag switches to the second list, whose fifth amount is 18000. Colour 7, below, has no
    // amount in either list and pays 0.
    EXPECT_EQ(escortReward(row, 5, true, 0), 18000);
    EXPECT_EQ(escortReward(row, 7, false, 0), 0);
    // The first argument chooses the purse: 1 is silver, 2 adds gold and bound gold (5 + 7 = 12),
    // and an unknown kind has nothing to spend.
    EXPECT_EQ(escortPurse(1, 100, 5, 7), 100);
    EXPECT_EQ(escortPurse(2, 100, 5, 7), 12);  // gold re-rolls count bound gold
    EXPECT_EQ(escortPurse(3, 100, 5, 7), 0);
    EXPECT_EQ(escortNpc({4001, 4002}, 1), 4002);
    EXPECT_EQ(escortNpc({4001}, 1), 0);  // a route without its end is not indexed past the list
    EXPECT_EQ(escortNpc({}, 0), 0);
    // Three escorts done equals the row's yb_count of 3, so the day is over. An escort still under
    // way is tested first and wins over that, as the next line shows.
    EXPECT_EQ(escortState(row, {.doneToday = 3}), EscortState::Done);
    EXPECT_EQ(escortState(row, {.escorting = true, .doneToday = 3}), EscortState::Escorting);
    // With next_cycle set, the second argument alone decides between the "next" and the "open"
    // picture in these two lines.
    EXPECT_EQ(doubleWindowPicture({.next_cycle = true}, true, false), "data/activity/yabiao/time_next.png");
    EXPECT_EQ(doubleWindowPicture({.next_cycle = true}, false, false), "data/activity/yabiao/time_open.png");
    EXPECT_EQ(doubleWindowPicture({.open = true}, true, false), "data/activity/yabiao/time_close.png");
}

TEST_F(ArenaScreens, AnEscortPanelNeedsTheRowOfTheRoleLevel) {
    // The escort table's rows begin at level 27.
    XRoleCache::Instance()->_role.m_attr.m_level = 20;
    // The clock still reports level 27, so the null shows that the panel goes by the level in the
    // role cache.
    EXPECT_EQ(XYaBiao::create(), nullptr);
}

TEST_F(ArenaScreens, AReRollRunsItsMarqueeToTheNewColour) {
    // Plenty of bound silver beside the 5000 unbound, so that the later refusal can only come from
    // the unbound part.
    money(5000, 0, 0, 90000);
    open([] { nav::openEscort(); });
    auto* escort = top<XYaBiao>(XYaBiao::kTag);
    ASSERT_NE(escort, nullptr);
    // Nothing can be re-rolled before the server has told the panel its state; the reply below
    // enables the button.
    EXPECT_FALSE(escort->leftButton()->isEnabled());
    proto::m_biaoche_panel_toc panel;
    panel.m_is_yabiao = false;
    panel.m_is_finish = false;
    panel.m_color = 4;
    dispatch(panel);
    EXPECT_TRUE(escort->leftButton()->isEnabled());
    EXPECT_TRUE(escort->cart(4)->lit());
    escort->onButtonLeft();
    EXPECT_EQ(services.count("m_biaoche_refresh_color_tos"), 1);
    proto::m_biaoche_refresh_color_toc rolled;
    rolled.m_color = 2;
    dispatch(rolled);
    // From colour 4 to colour 2 the light makes one full lap of five carts and three steps more:
    // 5, 1, 2, 3, 4, 5, 1, 2.
    EXPECT_EQ(escort->marqueeLeft(), 8);
    for (int i = 0; i < 8; ++i) escort->scheduleMarquee(0.1f);
    EXPECT_TRUE(escort->cart(2)->lit());
    EXPECT_FALSE(escort->cart(4)->lit());
    // One tick beyond the eight steps closes the run, and the button and the toast are checked
    // after it.
    escort->scheduleMarquee(0.1f);
    EXPECT_TRUE(escort->leftButton()->isEnabled());
    EXPECT_EQ(services.toasts.back(), "11110002");
    // The silver re-roll counts only unbound silver: 5000 covers the price, bound silver would not.
    money(500, 0, 0, 90000);
    escort->onButtonLeft();
    // Still 1: with 500 silver the press was refused on the spot and opened a dialog instead of
    // asking the server.
    EXPECT_EQ(services.count("m_biaoche_refresh_color_tos"), 1);
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(81002), nullptr);
}

TEST_F(ArenaScreens, AColourOutsideTheTableLightsNoCartAndTheRewardWaitsToBeCollected) {
    open([] { nav::openEscort(); });
    auto* escort = top<XYaBiao>(XYaBiao::kTag);
    ASSERT_NE(escort, nullptr);
    proto::m_biaoche_panel_toc panel;
    panel.m_is_yabiao = false;
    panel.m_is_finish = true;
    panel.m_reduce_num = 3;
    // Only colours 1 to 5 have a cart. The panel must take 9 without lighting one, and hold a
    // reward of 0.
    panel.m_color = 9;
    dispatch(panel);
    for (int c = 1; c <= 5; ++c) EXPECT_FALSE(escort->cart(c)->lit());
    EXPECT_EQ(escort->reward(), 0);
    panel.m_color = 5;
    dispatch(panel);
    // The same sum as in the rules test: a base of 9000 less three tenths.
    EXPECT_EQ(escort->reward(), 6300);
    escort->onButtonClickRight();
    EXPECT_EQ(services.count("m_biaoche_get_reward_tos"), 1);
    proto::m_biaoche_get_reward_toc collected;
    // The reply names colour 1, yet the gain checked below is 6300, the reward the panel already
    // held for colour 5.
    collected.m_color = 1;
    dispatch(collected);
    ASSERT_EQ(items.gained.size(), 1u);
    EXPECT_EQ(items.gained[0][0].m_type_id, 91000001);
    EXPECT_EQ(items.gained[0][0].m_amount, 6300);
}

TEST_F(ArenaScreens, ACartsRewardInGoldSilverAndCopperStaysOnItsCard) {
    // Set before the panel opens, so that the cards are built with the wide text.
    items.moneyInWords = true;
    open([] { nav::openEscort(); });
    auto* escort = top<XYaBiao>(XYaBiao::kTag);
    ASSERT_NE(escort, nullptr);
    // Carries a node's own rectangle through its world transform. Boxes of nodes with different
    // parents can then be compared directly.
    const auto windowBox = [](const engine::Node& node) {
        return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
    };
    for (int c = 1; c <= 5; ++c) {
        const auto* label = escort->cart(c)->rewardLabel();
        // Confirms that the wide text is really on the card; with a short amount the checks below
        // would prove little.
        ASSERT_EQ(label->getString(), "1 gold 12 silver 50 copper");
        const engine::Rect card = windowBox(*escort->cart(c));
        const engine::Rect text = windowBox(*label->label());
        // The left, right and bottom edges are checked; the top is left open.
        EXPECT_GE(text.getMinX(), card.getMinX()) << "cart " << c;
        EXPECT_LE(text.getMaxX(), card.getMaxX()) << "cart " << c;
        EXPECT_GE(text.getMinY(), card.getMinY()) << "cart " << c;
    }
}

TEST_F(ArenaScreens, WithEveryEscortDoneThePanelOffersNothing) {
    open([] { nav::openEscort(); });
    auto* escort = top<XYaBiao>(XYaBiao::kTag);
    proto::m_biaoche_panel_toc panel;
    panel.m_is_yabiao = false;
    panel.m_is_finish = false;
    // Three is the whole allowance for the day, so the re-roll button goes and all five carts turn
    // gray, although the reply does name a colour.
    panel.m_today_num = 3;
    panel.m_color = 1;
    dispatch(panel);
    EXPECT_FALSE(escort->leftButton()->isVisible());
    for (int c = 1; c <= 5; ++c) EXPECT_TRUE(escort->cart(c)->gray());
    EXPECT_EQ(escort->line1()->getString(), "11100011");
}

// ---- World boss ----

TEST_F(ArenaScreens, BossRulesFormatTheCountdownAndGuardTheShare) {
    // The open phase counts in minutes and seconds, the waiting phase with hours: 3723 seconds are
    // 1 hour, 2 minutes and 3 seconds.
    EXPECT_EQ(bossCountdown(kBossOpen, 59), "00:59");
    EXPECT_EQ(bossCountdown(kBossWaiting, 3723), "01:02:03");
    // A total of zero gives a share of 0 instead of a division by zero. Shares are in percent, so
    // 1 of 4 is 25.
    EXPECT_EQ(damageShare(5, 0), 0.0);
    EXPECT_DOUBLE_EQ(damageShare(1, 4), 25.0);
    // The result is the id of the text that explains the refusal, and 0 means the role may enter.
    // The first argument is the role's status, as the page test below shows by setting it to 5.
    EXPECT_EQ(entryRefusal(5, 0, false), 11000229);
    EXPECT_EQ(entryRefusal(9, 0, false), 11000229);
    EXPECT_EQ(entryRefusal(0, 1, false), 11005340);
    EXPECT_EQ(entryRefusal(0, 0, true), 11002070);
    EXPECT_EQ(entryRefusal(0, 0, false), 0);
}

TEST_F(ArenaScreens, TheRankingShowsTenLinesAndTheOwnLineBelowALongList) {
    // Builds n marks ranked from 1, with the own role (id 7) at rank ownAt. An ownAt of 0 leaves
    // it out, and the other ids start at 100, so they never match 7.
    const auto marks = [](int n, int ownAt) {
        std::vector<proto::p_fight_mark_info> list(n);
        for (int i = 0; i < n; ++i) {
            list[i].m_rank = i + 1;
            list[i].m_role_id = i + 1 == ownAt ? 7 : 100 + i;
        }
        return list;
    };
    // Ten entries fit, so no separate line is needed even though the own role is among them, and
    // ownLine is -1.
    EXPECT_EQ(rankLayout(marks(10, 3), 7).ownLine, -1);
    EXPECT_EQ(rankLayout(marks(10, 3), 7).lines, 10);
    const auto eleven = rankLayout(marks(11, 7), 7);
    // An index from 0, so rank 7 is entry 6. With eleven entries the own line appears even though
    // rank 7 is also among the ten shown.
    EXPECT_EQ(eleven.ownLine, 6);
    EXPECT_EQ(eleven.listY, 157);
    EXPECT_EQ(eleven.lines, 10);
    EXPECT_EQ(rankLayout(marks(11, 0), 7).listHeight, 380);
    EXPECT_EQ(rankLayout(marks(0, 0), 7).lines, 0);
    // The own role is not among these 120 entries: the layout flags it as beyond a hundred and
    // gives 100 as its line.
    const auto many = rankLayout(marks(120, 0), 7);
    EXPECT_TRUE(many.beyondHundred);
    EXPECT_EQ(many.ownLine, 100);

    open([] { XFYZQRankLayer::create()->show(); });
    auto* rank = top<XFYZQRankLayer>(XFYZQRankLayer::kTag);
    ASSERT_NE(rank, nullptr);
    proto::m_world_boss_fb_query_fight_mark_toc reply;
    reply.m_marks = marks(11, 7);
    reply.m_marks[6].m_mark_value = 30;  // the boss's total is unknown
    dispatch(reply);
    EXPECT_EQ(rank->list()->size(), 10);
    ASSERT_NE(rank->ownLine(), nullptr);
    EXPECT_EQ(rank->ownLine()->damageLabel()->getString(), "30 (0.00%)");
    for (const auto* head : rank->columnHeads()) EXPECT_TRUE(head->isVisible());
    // The second ranking uses the same tag, so the first is closed before top looks that tag up
    // again.
    rank->close();

    // Nobody fought: the taunt takes the place of the column heads.
    open([] { XFYZQRankLayer::create()->show(); });
    rank = top<XFYZQRankLayer>(XFYZQRankLayer::kTag);
    ASSERT_NE(rank, nullptr);
    proto::m_world_boss_fb_query_fight_mark_toc nobody;
    dispatch(nobody);
    EXPECT_EQ(rank->list()->size(), 0);
    for (const auto* head : rank->columnHeads()) EXPECT_FALSE(head->isVisible());
}

TEST_F(ArenaScreens, TheBossPageShowsThePhaseButtonsAndRefusesAStall) {
    XFYZQPage* page = nullptr;
    driver.show([&](engine::Scene& scene) {
        page = XFYZQPage::create();
        scene.addChild(page);
    });
    driver.step(2);
    ASSERT_NE(page, nullptr);
    proto::m_world_boss_fb_panel_toc panel;
    panel.m_state = 2;
    // The reply carries a moment in server time, not a duration. The clock's now plus 59 therefore
    // shows as 00:59.
    panel.m_time = static_cast<int>(clock.now + 59);
    panel.m_boss_id = 1;
    dispatch(panel);
    EXPECT_EQ(page->countdown()->getString(), "00:59");
    EXPECT_TRUE(page->enterButton()->isVisible());
    EXPECT_FALSE(page->shopButton()->isVisible());
    XRoleCache::Instance()->_role.m_base.m_status = 5;
    // Status 5 is refused by the page itself: the reason appears as a toast and no enter message
    // is sent.
    page->onButtonEnter();
    EXPECT_EQ(services.toasts.back(), "11000229");
    EXPECT_EQ(services.count("m_world_boss_fb_enter_tos"), 0);
    // At the end of the phase the buttons go until the next reply.
    for (int i = 0; i < 59; ++i) page->UpdateTime(1);
    EXPECT_FALSE(page->enterButton()->isVisible());
    // The page has asked for its panel a second time by now; the reply to that would bring the
    // next phase.
    EXPECT_EQ(services.count("m_world_boss_fb_panel_tos"), 2);
    panel.m_state = 7;
    dispatch(panel);
    EXPECT_FALSE(page->enterButton()->isVisible());
    EXPECT_FALSE(page->rankButton()->isVisible());
}

TEST_F(ArenaScreens, InTheHubTheBossPagesHelpButtonKeepsClearOfTheTabsTheCloseButtonAndTheDescription) {
    XDungeon* hub = nullptr;
    open([&] {
        // Opened through the hub and not on its own, because the tabs and the close button belong
        // to the hub.
        nav::openDungeonHub(kPageWorldBoss);
        hub = top<XDungeon>(XDungeon::kTag);
    });
    ASSERT_NE(hub, nullptr);
    auto* page = dynamic_cast<XFYZQPage*>(hub->page());
    ASSERT_NE(page, nullptr);
    const auto windowBox = [](const engine::Node& node) {
        return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
    };
    const engine::Rect help = windowBox(*page->helpButton());
    for (int tab : {kPageAdventure, kPageArena, kPageWorldBoss}) {
        // A tab may be absent from the hub, and then there is nothing to overlap.
        if (hub->tab(tab) != nullptr) {
            EXPECT_FALSE(help.intersectsRect(windowBox(*hub->tab(tab)))) << "tab " << tab;
        }
    }
    // The close button stands above every other child of the panel.
    const engine::Node* close = nullptr;
    for (const auto& child : hub->getChildren()) {
        // Finds the close button by its type together with its z-order of 1000, so a change of
        // that order in the panel has to be repeated here.
        if (dynamic_cast<const XButton*>(child.get()) != nullptr && child->getLocalZOrder() == 1000)
            close = child.get();
    }
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(help.intersectsRect(windowBox(*close)));
    // The description box (500 x 380 from (418, 114)) and the boss picture (380 x 400 from (25, 95)).
    const engine::Rect page0 = windowBox(*page);
    // The boxes are given in the page's own coordinates and moved by its window position. They are
    // not scaled, so this assumes the page is drawn at its natural size.
    EXPECT_FALSE(help.intersectsRect({page0.origin.x + 418, page0.origin.y + 114, 500, 380}));
    EXPECT_FALSE(help.intersectsRect({page0.origin.x + 25, page0.origin.y + 95, 380, 400}));
}

TEST_F(ArenaScreens, TheCountdownEndsWithAToastAndTheBuffHudSellsForGold) {
    engine::Scene* hud = nullptr;
    driver.show([&](engine::Scene& scene) { hud = &scene; });
    driver.step(1);
    auto& scene = *hud;
    // The deadline is the present moment, so the first tick already ends the countdown.
    XFBData::Instance()->_worldBossTime = static_cast<int>(clock.now);
    XFYZQTimeDownLayer::EnterFB(&scene);
    ASSERT_NE(XFYZQTimeDownLayer::instance, nullptr);
    proto::m_world_boss_fb_panel_toc panel;
    dispatch(panel);
    XFYZQTimeDownLayer::instance->UpdateTime(1);
    EXPECT_EQ(services.toasts.back(), "14000002");
    // The layer is checked for removal after a frame has run, not straight after the tick.
    driver.step(1);
    EXPECT_EQ(XFYZQTimeDownLayer::instance, nullptr);

    XFYZQFightLayer::EnterFB(&scene);
    auto* buff = XFYZQFightLayer::instance;
    ASSERT_NE(buff, nullptr);
    // Gold and bound gold count together: 4 + 5 = 9 is refused here, while 4 + 6 = 10 below is
    // enough.
    money(0, 4, 5);
    buff->OnButtonClickGold();
    EXPECT_EQ(services.toasts.back(), "11000192");
    money(0, 4, 6);
    buff->OnButtonClickGold();
    EXPECT_EQ(services.count("m_world_boss_fb_buff_tos"), 2);  // the ask on entry and the purchase
    proto::m_world_boss_fb_buff_toc reply;
    reply.m_tips = "undefined";
    reply.m_buff_percent = 30;
    // No purchases left disables the button, while the bonus already bought is still shown as 30%.
    reply.m_left_num = 0;
    dispatch(reply);
    EXPECT_EQ(buff->bonusLabel()->getString(), "30%");
    EXPECT_FALSE(buff->buyButton()->isEnabled());
    XFYZQFightLayer::setHide();
    driver.step(1);
    EXPECT_EQ(XFYZQFightLayer::instance, nullptr);
}

TEST_F(ArenaScreens, TheResultGuardsAZeroTotalAndShowsAnEscape) {
    open([] {});
    // The layer is given its message directly instead of through the dispatcher, so it does not
    // have to be shown first.
    auto* result = XFYZQResultLayer::create();
    proto::m_world_boss_fb_fight_stop_toc stop;
    stop.m_succ = false;
    // Only the own mark is set. The total stays at zero, which is why 500 damage still reads as a
    // share of 0.00%.
    stop.m_mark.m_mark_value = 500;
    // The server's word for a text it does not have. The label checked below stays empty instead
    // of showing it.
    stop.m_field5 = "undefined";
    stop.m_boss_id = 1;
    result->recv_world_boss_fb_fight_stop(stop);
    EXPECT_EQ(result->shareLabel()->getString(), "0.00%");
    EXPECT_EQ(result->resultPicture(), "data/dungeon/fyzq/faild.png");
    EXPECT_FALSE(result->lightShown());
    EXPECT_EQ(result->text(1)->getString(), "");
    // Closing the result also leaves the dungeon: the quit message goes out with it.
    result->onButtonClose();
    EXPECT_EQ(services.count("m_world_boss_fb_quit_tos"), 1);
}

// ---- Arena ----

TEST_F(ArenaScreens, ArenaRulesDecideRatiosColoursAndChallenges) {
    EXPECT_EQ(winRatio(0, 0), 0);
    // One win in three fights is 33.3 %, cut to 33. Without any fights the ratio is 0, not a
    // division by zero.
    EXPECT_EQ(winRatio(1, 2), 33);
    // Both comparisons must agree before a look is chosen: 200 against 100 and 3 ahead of 5 is
    // Stronger, and the reverse on both is Weaker. An equal or contradicting pair stays Plain.
    EXPECT_EQ(opponentLook(200, 3, 100, 5), OpponentLook::Stronger);
    EXPECT_EQ(opponentLook(50, 9, 100, 5), OpponentLook::Weaker);
    EXPECT_EQ(opponentLook(100, 3, 100, 5), OpponentLook::Plain);
    EXPECT_EQ(opponentLook(200, 9, 100, 5), OpponentLook::Plain);
    // A cool-down that starts now has 60 seconds left, written as 0:60 and not 1:00.
    EXPECT_EQ(coolDownText(coolDownLeft(1000, 1000)), "0:60");
    EXPECT_EQ(coolDownText(coolDownLeft(0, 1000)), "0");
    // The order of the tests matters: an escort is reported before the missing challenges, and
    // buying challenges comes before clearing the cool-down.
    EXPECT_EQ(challengeOf({.escorting = true, .challengesLeft = 0}), Challenge::Escorting);
    EXPECT_EQ(challengeOf({.busyState = 1}), Challenge::Busy);
    EXPECT_EQ(challengeOf({.challengesLeft = 0, .opponent = 4}), Challenge::BuyChallenges);
    EXPECT_EQ(challengeOf({.challengesLeft = 2, .coolDownLeft = 5, .opponent = 4}), Challenge::ClearCoolDown);
    EXPECT_EQ(challengeOf({.challengesLeft = 2, .opponent = 4}), Challenge::Fight);
    EXPECT_EQ(clampChallengeCount(5, 3), 3);
    EXPECT_EQ(clampChallengeCount(0, 3), 1);
    // The lower bound wins over the allowance, so the count is 1 even when nothing may be bought.
    // The purchase screen covers that case by disabling its confirm button.
    EXPECT_EQ(clampChallengeCount(1, 0), 1);
    EXPECT_FALSE(hasRankReward(51));
    EXPECT_TRUE(hasRankReward(50));
}

TEST_F(ArenaScreens, ThePurchaseHoldsTheCountToTheAllowanceAndTheSilver) {
    // Exactly the price of three challenges, the allowance set below.
    money(600, 0, 0);
    open([] {});
    auto* buy = XHSLJBuyTimesLayer::create();
    buy->show();
    buy->SetBuyTimes(3);
    // A typed 5 is over the allowance of 3, and both the field and the chosen count are brought
    // back to it.
    buy->onTextFieldInputText(buy->field(), "5");
    EXPECT_EQ(buy->field()->getString(), "3");
    EXPECT_EQ(buy->chosen(), 3);
    EXPECT_TRUE(buy->confirmButton()->isEnabled());  // silver exactly the price
    buy->onButtonAdd();
    EXPECT_EQ(buy->chosen(), 3);
    // Three presses from 3 give 2, 1 and again 1: the count does not go below one.
    buy->onButtonSub();
    buy->onButtonSub();
    buy->onButtonSub();
    EXPECT_EQ(buy->chosen(), 1);
    buy->SetBuyTimes(0);
    EXPECT_FALSE(buy->confirmButton()->isEnabled());
    buy->SetBuyTimes(2);
    // Adding stops at the new allowance, so the purchase sent below is for 2.
    buy->onButtonAdd();
    buy->onButtonBuy();
    EXPECT_EQ(services.numbers.back(), 2);
}

TEST_F(ArenaScreens, TheArenaPageChallengesBuysOrWaitsAndAddsTheBoughtCount) {
    XHSLJPage* page = openArenaPage();
    proto::m_jingji_info_toc info;
    info.m_self.m_rank = 51;
    info.m_self.m_left_times = 0;
    info.m_self.m_buy_times = 0;
    info.m_self.m_win_num = 1;
    info.m_self.m_lose_num = 2;
    proto::p_jingji_enemy enemy;
    enemy.m_role_id = 44;
    enemy.m_rank = 3;
    // Far more opponents than the list will show; the page has to cap the cards it builds.
    info.m_enemies.assign(100000, enemy);
    dispatch(info);
    EXPECT_EQ(page->list()->size(), 20) << "a server's list of thousands shows a few opponents";
    info.m_enemies = {enemy};
    dispatch(info);
    // One win and two losses make 33 %, appended to the text id 11000264.
    EXPECT_EQ(page->info(4)->getString(), "1100026433%");
    ASSERT_EQ(page->list()->size(), 1);
    auto* card = page->list()->getItem(0);
    XRoleCache::Instance()->_vip.m_vip_level = 1;
    // With no challenges left, choosing an opponent opens the purchase instead of a fight.
    page->onListItemSelected(card, 0);
    auto* buy = top<XHSLJBuyTimesLayer>(XHSLJBuyTimesLayer::kTag);
    ASSERT_NE(buy, nullptr);
    // VIP level 1 allows two, and none has been bought yet.
    EXPECT_EQ(buy->allowed(), 2);
    proto::m_jingji_buy_times_toc bought;
    bought.m_times = 2;
    dispatch(bought);
    // The bought count is added to the 0 left: text id 11000266 followed by 2. The same reply
    // closes the purchase dialog.
    EXPECT_EQ(page->info(6)->getString(), "110002662");
    EXPECT_EQ(top<XHSLJBuyTimesLayer>(XHSLJBuyTimesLayer::kTag), nullptr);
    // The same choice as before now goes through, because two challenges are available. The
    // message and the page's static target both carry the opponent's role id.
    page->onListItemSelected(card, 0);
    EXPECT_EQ(services.numbers.back(), 44);
    EXPECT_EQ(XHSLJPage::_HSLJTargetID, 44);
    page->onButtonClickRankReward();
    ASSERT_NE(top<XPanel>(81001), nullptr);  // place 51 earns nothing
}

TEST_F(ArenaScreens, ATripleTapOnAnOpponentsCardChallengesOnce) {
    XHSLJPage* page = openArenaPage();
    proto::m_jingji_info_toc info;
    info.m_self.m_rank = 51;
    // Five challenges are left, so a count of one after the triple tap cannot come from running
    // out.
    info.m_self.m_left_times = 5;
    proto::p_jingji_enemy enemy;
    enemy.m_role_id = 44;
    enemy.m_rank = 3;
    info.m_enemies = {enemy};
    dispatch(info);
    ASSERT_EQ(page->list()->size(), 1);
    const engine::Vec2 card = mirewood_test::Driver::centreOf(*page->list()->getItem(0));
    // Real taps through the driver, unlike the direct calls in the tests above, because the
    // repetition lies in the touch input.
    driver.tripleTap(card);
    EXPECT_EQ(services.count("m_jingji_fight_tos"), 1);
    // A later tap of its own challenges again.
    driver.tap(card);
    EXPECT_EQ(services.count("m_jingji_fight_tos"), 2);
}

TEST_F(ArenaScreens, TheArenaPageTakesTheServersExtremeNumbers) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // The sum of these two counts does not fit an int, yet the ratio must still come out as one
    // half.
    EXPECT_EQ(winRatio(kMax, kMax), 50);
    EXPECT_EQ(winRatio(kMin, kMin), 0);
    // One negative count is enough to make the ratio 0, even with the largest number of wins
    // beside it.
    EXPECT_EQ(winRatio(kMax, kMin), 0);
    XHSLJPage* page = openArenaPage();
    proto::m_jingji_info_toc info;
    info.m_self.m_title_level = kMax;
    info.m_self.m_win_num = kMax;
    info.m_self.m_lose_num = kMax;
    info.m_self.m_left_times = kMax;
    dispatch(info);
    EXPECT_EQ(page->info(4)->getString(), "1100026450%");
    proto::m_jingji_buy_times_toc bought;
    // Added to challenges already at the int limit; the label must stay at that limit and not turn
    // negative.
    bought.m_times = kMax;
    dispatch(bought);
    EXPECT_EQ(page->info(6)->getString(), "11000266" + std::to_string(kMax));
    driver.step(2);

    // Challenges bought past the VIP level's allowance leave the allowance at the int limit, not past it.
    info.m_self.m_left_times = 0;
    // Subtracting this from the allowance would run past the int range, so the purchase dialog has
    // to show the limit instead.
    info.m_self.m_buy_times = kMin;
    info.m_enemies.resize(1);
    info.m_enemies[0].m_role_id = 44;
    dispatch(info);
    ASSERT_EQ(page->list()->size(), 1);
    XRoleCache::Instance()->_vip.m_vip_level = 1;
    page->onListItemSelected(page->list()->getItem(0), 0);
    auto* buy = top<XHSLJBuyTimesLayer>(XHSLJBuyTimesLayer::kTag);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->allowed(), kMax);
}

TEST_F(ArenaScreens, ARefusedScoreRewardShowsItsReasonAndNoGain) {
    open([] {});
    auto* rewards = XHSLJRewardLayer::create();
    // Pushed before any reply is dispatched, so that it is on screen to receive the two rewards
    // below.
    rewards->push();
    proto::p_jingji_self self;
    self.m_reward_count = 300;
    self.m_title_level = 3;  // the top title
    self.m_is_get_title_reward = true;
    // Reward ids start at 1 and slots at 0: the collected reward 1 is slot 0, which shows its mark
    // and does not blink.
    self.m_got_reward_ids = {1};
    rewards->set(self);
    EXPECT_TRUE(rewards->slot(0).mark->isVisible());
    EXPECT_FALSE(rewards->slot(0).blinking);
    EXPECT_TRUE(rewards->slot(1).blinking);  // a score equal to the threshold counts
    EXPECT_TRUE(rewards->slot(2).veil->isVisible());
    // Three rewards are configured: the slots past them, and the arrow that would lead on, are hidden.
    EXPECT_TRUE(rewards->slot(2).cell->isVisible());
    EXPECT_TRUE(rewards->slot(1).arrow->isVisible());
    EXPECT_FALSE(rewards->slot(2).arrow->isVisible());
    EXPECT_FALSE(rewards->slot(3).cell->isVisible());
    EXPECT_FALSE(rewards->slot(5).threshold->isVisible());
    EXPECT_FALSE(rewards->nextShown());
    EXPECT_TRUE(rewards->maxShown());
    EXPECT_FALSE(rewards->getButton()->isEnabled());
    // The veiled third reward can still be chosen, and the request for id 3 goes out. The server
    // decides, and its refusal follows.
    rewards->onBagItemSelect(rewards->slot(2).cell);
    EXPECT_EQ(services.numbers.back(), 3);

    proto::m_jingji_cur_reward_toc refused;
    refused.m_succ = false;
    refused.m_reason = "Your score has not reached that reward yet.";
    refused.m_reward_id = 3;
    dispatch(refused);
    EXPECT_EQ(services.toasts.back(), refused.m_reason);
    EXPECT_TRUE(items.gained.empty());
    // A refusal shows its reason and does not make the screen ask for fresh arena information.
    EXPECT_EQ(services.count("m_jingji_info_tos"), 0);
    proto::m_jingji_cur_reward_toc granted;
    // The success flag keeps its default here, which the screen takes as granted. The gain comes
    // from the configured reward 2.
    granted.m_reward_id = 2;
    dispatch(granted);
    ASSERT_EQ(items.gained.size(), 1u);
    EXPECT_EQ(items.gained[0][0].m_type_id, 40010001);

    // A title level without a row draws no title.
    self.m_title_level = 40;
    rewards->set(self);
    EXPECT_EQ(rewards->scoreLabel()->getString(), "300");
}

TEST_F(ArenaScreens, ARankWithoutARowPreviewsNothing) {
    open([] {});
    auto* preview = XHSLJRankRewardLayer::create();
    // The missing place is asked for first and the existing one after it, on the same layer, so an
    // empty preview must still be able to fill.
    preview->SetReward(40);
    EXPECT_EQ(preview->list()->size(), 0);
    preview->SetReward(1);
    EXPECT_EQ(preview->list()->size(), 2);
    EXPECT_EQ(preview->description()->getString(), "First place");
}

}  // namespace
