// The welfare, daily and ranking screens on the headless driver: what they send, what they refuse locally and how
// the replies change them.

#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "data/daily_activity_table.h"
#include "data/equip_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "data/reward_price_tables.h"
#include "data/table_context.h"
#include "features/activities/daily/daily_rows.h"
#include "features/activities/daily/daily_screen.h"
#include "features/activities/rankings/rank_layer.h"
#include "features/activities/rankings/rank_pages.h"
#include "features/activities/rankings/weapon_list_page.h"
#include "features/activities/welfare/activity_hub.h"
#include "features/activities/welfare/calendar.h"
#include "features/activities/welfare/key_reward.h"
#include "features/activities/welfare/level_gift.h"
#include "features/activities/welfare/motel_page.h"
#include "features/activities/welfare/online_reward.h"
#include "features/activities/welfare/rate_prompt.h"
#include "features/activities/welfare/shared_reward.h"
#include "features/activities/welfare/signed_page.h"
#include "features/activities/welfare/tomorrow_reward.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/activities/welfare_sample.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/sample_bag.h"
#include "features/items/ui_host.h"
#include "features/services/game_services.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "protocol/messages/chat_friend_mail/m_newcomer_activate_code_toc.h"
#include "protocol/messages/chat_friend_mail/m_newcomer_activate_code_tos.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "protocol/messages/growth/m_vip_get_reward_tos.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_get_tili_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_tos.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_tos.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_reward_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_reward_tos.h"
#include "protocol/messages/mission_welfare/m_level_gift_get_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_get_reward_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_get_reward_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_qian_dao_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_fenxiang_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_reward_tos.h"
#include "protocol/messages/shared_records/p_type_info.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_weapon_bags_info_toc.h"
#include "protocol/messages/shop/m_weapon_bags_info_tos.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_tos.h"
#include "support/driver.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/language_manager.h"
#include "ui/layer_manager.h"

namespace {

using namespace activities;

/// Keeps what is sent and toasted; a text is its id.
class Services : public features::GameServices {
public:
    // Nothing leaves the process: the class name is noted in sending order, plus one field of five
    // message types. Four of them share the numbers list, so a test comparing that list whole must
    // also count the requests a page sends on opening.
    void send(nudol::Message& message) override {
        sent.push_back(message.getClassName());
        if (auto* m = dynamic_cast<proto::m_system_reward_online_reward_tos*>(&message)) numbers.push_back(m->m_index);
        if (auto* m = dynamic_cast<proto::m_newcomer_activate_code_tos*>(&message)) codes.push_back(m->m_code);
        if (auto* m = dynamic_cast<proto::m_ranking_get_rank_tos*>(&message)) numbers.push_back(m->m_rank_id);
        if (auto* m = dynamic_cast<proto::m_huo_yue_task_reward_tos*>(&message)) numbers.push_back(m->m_id);
        if (auto* m = dynamic_cast<proto::m_system_reward_get_tili_tos*>(&message)) numbers.push_back(m->m_index);
    }
    // Expected texts are therefore plain ids, such as "11000611" for a toast, and do not depend on
    // a language file.
    std::string text(int id) const override { return std::to_string(id); }
    void toast(const std::string& text) override { toasts.push_back(text); }
    // Counts from the start of the test, since each test gets a new Services. A test interested in
    // a later request compares with a count taken earlier.
    int count(const std::string& name) const { return static_cast<int>(std::count(sent.begin(), sent.end(), name)); }

    std::vector<std::string> sent, toasts, codes;
    std::vector<int> numbers;
};

/// A Saturday, 14 March 2026, at the hour the test asks for.
class Clock : public data::TableContext {
public:
    long long serverTime() const override {
        // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 mean March 2026. The fields are
        // local time, and a tm_isdst of -1 lets mktime work out daylight saving itself.
        std::tm t{};
        t.tm_year = 126;
        t.tm_mon = 2;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_isdst = -1;
        return static_cast<long long>(std::mktime(&t));
    }
    int roleLevel() const override { return 30; }
    // Server time stands still while frames run; a test moves it by writing these fields, also
    // between two openings of a panel.
    int hour = 12;
    int minute = 0;
    int day = 14;
};

/// The sample bag's host, keeping the goods shown as gained.
class ItemsHost : public items_sample::SampleHost {
public:
    // One entry is kept for each call, so a test can tell both how often goods were shown and
    // which goods came in which order.
    void showGoodsGain(const std::vector<proto::p_goods>& goods) override { gains.push_back(goods); }
    std::vector<std::vector<proto::p_goods>> gains;
};

// Records what the rating prompt asks of its host, so the delay can be checked without waiting for
// it.
class Host : public WelfareHost {
public:
    void delayRate(float seconds) override { delays.push_back(seconds); }
    void markRated() override { ++rated; }
    std::vector<float> delays;
    int rated = 0;
};

// Hands a reply to the listeners directly, as if the server had sent it. The message stays the
// caller's own object, and only a page alive at this moment can react, so the page must be opened
// first.
template <class M>
void dispatch(M& message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

// Loads the tables, puts recording hosts behind the global hooks and gives the role known values.
// The screens work on process-wide singletons, so whatever a test changes there beyond the
// destructor's clean-up it has to restore itself.
class WelfareScreens : public ::testing::Test {
protected:
    WelfareScreens() {
        data::XItemXml::Instance()->loadXml();
        data::XGameConfigXml::Instance()->loadXml();
        data::XOnlineRewardXml::Instance()->loadXml();
        data::XDailyActivityXml::Instance()->loadXml();
        // The hooks get plain pointers to members of this fixture, which is why the destructor
        // clears them before those members are gone.
        items::setItemsHost(&items);
        features::setGameServices(&services);
        data::setTableContext(&clock);
        setWelfareHost(&host);
        auto& role = XRoleCache::Instance()->_role;
        // Level 30 opens the gift for level 30 but not the one for 40, and role id 7 marks the
        // player's own row in the rankings.
        role.m_attr.m_level = 30;
        role.m_attr.m_role_id = 7;
        bagCells(50);
    }
    ~WelfareScreens() override {
        // Panels are closed first, while the hosts, services and clock they may use are still set.
        LayerManager::Instance()->closeAllPanel();
        // A held panel would make the hub list the online reward in the next test too, and shift
        // the entries that it finds by index.
        XRoleCache::Instance()->_onlineRewardPanel.reset();
        setWelfareHost(nullptr);
        data::setTableContext(nullptr);
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
        bagCells(0);
    }
    static void bagCells(int cells) {
        // The capacity goes in through the bag's own update message. With 0 cells there is no room
        // at all, which is how the tests get a full bag.
        proto::m_bag_expand_toc expand;
        expand.m_max_grid = cells;
        items::XBagCache::Instance()->UpdateMaxBagCount(expand);
    }
    template <class T>
    T* top(int tag) {
        // The cast also yields null when the dialog under this tag has another type, so a null
        // result covers both a closed panel and a wrong one.
        return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(tag));
    }
    void open(const std::function<void()>& what) {
        driver.show([&](engine::Scene&) {
            // The item sheets are loaded inside the scene callback and before the dialog is built,
            // so that its item cells find their pictures.
            items::loadItemSheets();
            what();
        });
        // Two frames run before the test looks at the panel.
        driver.step(2);
    }
    void holdOnlinePanel(std::vector<int> taken, int counted) {
        auto* panel = new proto::m_system_reward_online_reward_panel_toc();
        panel->m_taken = std::move(taken);
        // Despite its name this field carries the seconds already counted towards the next reward:
        // 0 leaves the whole wait, and a value of the full need leaves none.
        panel->m_next_time = counted;
        XRoleCache::Instance()->_onlineRewardPanel = panel;
    }

    // Declared first, the driver is destroyed last, after the hosts and the clock below it.
    mirewood_test::Driver driver;
    ItemsHost items;
    Services services;
    Clock clock;
    Host host;
};

TEST_F(WelfareScreens, TheHubOpensOnTheOnlineRewardWhileRewardsAreLeftAndALinkPicksItsPage) {
    // One reward is taken and more are left, so the online reward heads the hub, and -1 asks for
    // no particular page.
    holdOnlinePanel({1}, 0);
    open([] { nav::openActivity(-1); });
    auto* hub = top<XActivity>(XActivity::kTag);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->item(0)->_type, kActivityOnlineReward);
    EXPECT_NE(dynamic_cast<XOnlineReward*>(hub->page()), nullptr);
    hub->selectPageByType(kActivitySignIn);
    EXPECT_NE(dynamic_cast<XSigned*>(hub->page()), nullptr);
    // The sign-in page asks for its data by itself when it is chosen.
    EXPECT_EQ(services.count("m_qian_dao_info_tos"), 1);
    // The stamina gate's mission is not reached: the link leaves the hub where it is.
    hub->selectPageByType(kActivityStamina);
    EXPECT_NE(dynamic_cast<XSigned*>(hub->page()), nullptr);
}

TEST_F(WelfareScreens, ChoosingAnEntryHidesOnlyItsDotAndALaterChangeShowsItAgain) {
    XRoleCache::Instance()->_tipSignIn = XRoleCache::Instance()->_tipLevelGift = true;
    open([] { nav::openActivity(-1); });
    auto* hub = top<XActivity>(XActivity::kTag);
    ASSERT_NE(hub, nullptr);
    // No online panel is held here, so sign-in is the first entry and the hub opens on it. That
    // counts as choosing it and hides its dot.
    auto* signIn = hub->item(0);
    auto* gifts = hub->item(1);
    ASSERT_EQ(signIn->_type, kActivitySignIn);
    EXPECT_FALSE(signIn->tipsShown());
    EXPECT_TRUE(gifts->tipsShown());
    // Choosing the entry did not clear the flag in the role cache, so working out the dots anew
    // brings this one back.
    hub->tips();
    EXPECT_TRUE(signIn->tipsShown());
    // The role cache outlives the test, so the flags are put back by hand.
    XRoleCache::Instance()->_tipSignIn = XRoleCache::Instance()->_tipLevelGift = false;
}

TEST_F(WelfareScreens, ASignThatReachesThreeDaysOpensTheFirstGroupWithItsClaimAndTheClaimMarksIt) {
    open([] { nav::openActivity(kActivitySignIn); });
    auto* page = dynamic_cast<XSigned*>(top<XActivity>(XActivity::kTag)->page());
    ASSERT_NE(page, nullptr);
    // Two days signed is one short of the first group's threshold of 3, so this reply alone must
    // open no popup; the sign of the 14th makes the third.
    auto info = welfare_sample::signInInfo({1, 2}, {}, false);
    dispatch(info);
    EXPECT_TRUE(page->signButton()->isVisible());
    EXPECT_FALSE(page->addSignButton()->isVisible());
    EXPECT_EQ(top<XSignedReward>(XSignedReward::kTag), nullptr);

    proto::m_qian_dao_qian_dao_toc signedToday;
    signedToday.m_day = 14;
    dispatch(signedToday);
    EXPECT_FALSE(page->signButton()->isVisible());
    EXPECT_TRUE(page->addSignButton()->isVisible());  // 3 signed by the 14th: days are left to make up
    // The cells count from 0, so index 13 is the 14th.
    EXPECT_TRUE(page->calendar()->days()[13]->isSigned());
    auto* popup = top<XSignedReward>(XSignedReward::kTag);
    ASSERT_NE(popup, nullptr);
    // The group can be claimed, so the popup offers the claim button in place of the plain closing
    // one.
    EXPECT_TRUE(popup->okButton()->isVisible());
    EXPECT_FALSE(popup->cancelButton()->isVisible());
    EXPECT_EQ(popup->list()->size(), 3);  // the elixirs, the silver and the bound gold

    popup->onButtonClickOk();
    EXPECT_EQ(services.count("m_qian_dao_get_reward_tos"), 1);
    // The reply's fields stay at their defaults; the mark is still expected on the first group,
    // the one just asked for.
    proto::m_qian_dao_get_reward_toc claimed;
    dispatch(claimed);
    driver.step();
    EXPECT_EQ(top<XSignedReward>(XSignedReward::kTag), nullptr);
    EXPECT_TRUE(page->groupClaimedMarkShown(0));
    EXPECT_FALSE(page->claimable(0));
}

TEST_F(WelfareScreens, ADoubleTapSignsOnceOrMakesUpOneDayAndNeverPaysForTheSecondTap) {
    open([] { nav::openActivity(kActivitySignIn); });
    auto* page = dynamic_cast<XSigned*>(top<XActivity>(XActivity::kTag)->page());
    ASSERT_NE(page, nullptr);
    auto info = welfare_sample::signInInfo({1}, {}, false);
    dispatch(info);
    // The position is taken now, because the reply hides this button and the later taps must land
    // on the same point.
    const engine::Vec2 at = mirewood_test::Driver::centreOf(*page->signButton());

    // Sign, and its reply puts Make Up on the same spot before the second tap lands.
    driver.tap(at);
    ASSERT_EQ(services.count("m_qian_dao_qian_dao_tos"), 1);
    proto::m_qian_dao_qian_dao_toc signedToday;
    signedToday.m_day = 14;
    dispatch(signedToday);
    ASSERT_TRUE(page->addSignButton()->isVisible());
    // Without this match the next tap could miss Make Up altogether, and the zero below would
    // prove nothing.
    ASSERT_EQ(mirewood_test::Driver::centreOf(*page->addSignButton()), at);
    // This tap belongs to the same double tap as the sign, so it must not buy a make-up day.
    driver.quickTap(at);
    EXPECT_EQ(services.count("m_qian_dao_bu_qian_tos"), 0);

    // Make Up itself, tapped twice across a second boundary, where the button's guard of whole seconds lets both by.
    driver.setClock((driver.clock() / 1000 + 2) * 1000 + 948);
    // The clock was set 948 ms into a second, 52 ms before the next one: from 5300 it goes to
    // 7948, and 8000 is the boundary. The two taps then fall in different whole seconds, so the
    // page itself has to drop the second.
    driver.doubleTap(at);
    EXPECT_EQ(services.count("m_qian_dao_bu_qian_tos"), 1);
    // After 24 more frames the next tap no longer counts as part of the double tap and is sent,
    // which makes two in all.
    driver.step(24);
    driver.tap(at);  // a tap of its own
    EXPECT_EQ(services.count("m_qian_dao_bu_qian_tos"), 2);
}

TEST_F(WelfareScreens, TheMakeUpPriceShowsItsCoinInsideItsPlateAndTheGroupButtonsKeepAboveTheFrame) {
    open([] { nav::openActivity(kActivitySignIn); });
    auto* page = dynamic_cast<XSigned*>(top<XActivity>(XActivity::kTag)->page());
    ASSERT_NE(page, nullptr);
    // Today is signed but only two days are, so Make Up and its price take the place of the sign
    // button.
    auto info = welfare_sample::signInInfo({1, 2}, {}, true);
    dispatch(info);
    ASSERT_TRUE(page->addSignButton()->isVisible());
    EXPECT_TRUE(page->priceIcon()->isVisible());
    // The three boxes are compared with each other directly, without a change to world space as
    // for the group buttons below, so the nodes must share one coordinate space.
    const auto plate = page->priceFrame()->getBoundingBox();
    const auto coin = page->priceIcon()->getBoundingBox();
    const auto price = page->priceLabel()->getBoundingBox();
    for (const auto& box : {coin, price}) {
        EXPECT_GE(box.getMinX(), plate.getMinX());
        EXPECT_LE(box.getMaxX(), plate.getMaxX());
    }
    // The coin ends before the price begins, so the two cannot overlap inside the plate.
    EXPECT_LE(coin.getMaxX(), price.getMinX());
    // The hub's frame runs some 20 pixels deep along the bottom of the window.
    for (int i = 0; i < 5; ++i) EXPECT_GE(page->groupButton(i)->convertToWorldSpace({0, 0}).y, 20) << i;
}

TEST_F(WelfareScreens, TheCalendarStampsOnlyDaysOfTheMonthItHasCells) {
    open([] { nav::openActivity(kActivitySignIn); });
    auto* page = dynamic_cast<XSigned*>(top<XActivity>(XActivity::kTag)->page());
    auto* calendar = page->calendar();
    ASSERT_EQ(calendar->days().size(), 31u);  // March
    // Day d belongs to cell d - 1, so 0, 32 and 40 would reach for indexes -1, 31 and 39 of a list
    // that runs from 0 to 30.
    for (int day : {0, 32, 40}) calendar->setSigned(day);
    for (const auto* cell : calendar->days()) EXPECT_FALSE(cell->isSigned());
    const int days[] = {2, 33};
    // The middle argument is the length of the array. Day 2 is stamped and day 33 of the same list
    // is dropped without spoiling it.
    calendar->setSignedDate(clock.serverTime(), 2, days);
    EXPECT_TRUE(calendar->days()[1]->isSigned());
    EXPECT_TRUE(calendar->getIsSigned(2));
    // With a count of 0 the pointer must not be read, as it is null here.
    calendar->setSignedDate(clock.serverTime(), 0, nullptr);  // keeps the earlier list
    EXPECT_TRUE(calendar->getIsSigned(2));
}

TEST_F(WelfareScreens, TheOnlineRewardRefusesAFullBagAndClaimsTheReadyReward) {
    holdOnlinePanel({1, 2}, 5000);
    open([] { nav::openActivity(kActivityOnlineReward); });
    auto* page = dynamic_cast<XOnlineReward*>(top<XActivity>(XActivity::kTag)->page());
    ASSERT_NE(page, nullptr);
    // The 5000 seconds counted cover the third reward's need, so the wait stops at 0 and does not
    // go negative.
    EXPECT_EQ(page->remaining(), 0);
    // Two rewards taken and no wait left put the hand at 60 * 2 + 30 = 150 degrees, on the third
    // cell.
    EXPECT_FLOAT_EQ(page->handAngle(), 150);
    EXPECT_EQ(page->countdown()->getString(), "00:00:00");
    EXPECT_TRUE(page->doneShown(1));
    EXPECT_TRUE(page->doubleShown(0));  // a Saturday

    // Cell 1 is reward 2, already taken; cell 4 is reward 5, whose turn has not come. Each refusal
    // has its own text, and neither sends anything.
    page->onBagItemSelect(page->cell(1));
    page->onBagItemSelect(page->cell(4));
    EXPECT_EQ(services.toasts, (std::vector<std::string>{"11000611", "11000610"}));
    bagCells(0);
    // This cell is the one that is ready, so the full bag is the only reason left to refuse.
    page->onBagItemSelect(page->cell(2));
    EXPECT_EQ(services.toasts.back(), "11002100");
    EXPECT_EQ(services.count("m_system_reward_online_reward_tos"), 0);
    bagCells(50);
    page->onBagItemSelect(page->cell(2));
    // Cells count from 0 and the message from 1, so cell 2 asks for reward 3.
    EXPECT_EQ(services.numbers, (std::vector<int>{3}));

    // The panel kept in the role cache and the reply are given the same list, so the page finds
    // three rewards taken in either.
    XRoleCache::Instance()->_onlineRewardPanel->m_taken = {1, 2, 3};
    proto::m_system_reward_online_reward_toc reply;
    reply.m_taken = {1, 2, 3};
    dispatch(reply);
    EXPECT_TRUE(page->doneShown(2));
    // With three taken the fourth is next. Its wait starts at the full need: nothing of the 5000
    // seconds counted before is carried over.
    const int needed = data::XOnlineRewardXml::Instance()->getData(4)->needtime;
    EXPECT_EQ(page->remaining(), needed);
    // The clock shows the next reward's wait at once and counts it down.
    EXPECT_EQ(page->countdown()->getString(),
              formatText("%02d:%02d:%02d", needed / 3600, needed / 60 % 60, needed % 60));
    // The exact frame of the next second is not fixed, so the test waits for the change within a
    // limit.
    ASSERT_TRUE(driver.waitFor([&] { return page->remaining() < needed; }, 24 * 3, "the next second"));
    EXPECT_NE(page->countdown()->getString(), "00:00:00");
}

TEST_F(WelfareScreens, ATapOnTheHandClaimsTheRewardItPointsAtOnceItIsReady) {
    // Before its time the hand says the reward is not ready, and nothing is sent.
    const int needed = data::XOnlineRewardXml::Instance()->getData(3)->needtime;
    // Two seconds short of the third reward's need: long enough to try the hand too early, short
    // enough to wait out.
    holdOnlinePanel({1, 2}, needed - 2);
    bagCells(50);
    open([] { nav::openActivity(kActivityOnlineReward); });
    auto* page = dynamic_cast<XOnlineReward*>(top<XActivity>(XActivity::kTag)->page());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->handTouch(), nullptr);
    driver.tap(*page->handTouch());
    EXPECT_EQ(services.toasts, (std::vector<std::string>{"11000610"}));
    EXPECT_EQ(services.count("m_system_reward_online_reward_tos"), 0);

    // Its time come, the reward it points at blinks, and the hand claims it.
    ASSERT_TRUE(driver.waitFor([&] { return page->remaining() == 0; }, 24 * 4, "the reward ready"));
    // Index 2 is the third reward, the one the hand points at with two taken.
    auto* blink = page->cell(2)->effectSprite();
    ASSERT_NE(blink, nullptr);
    EXPECT_TRUE(blink->isVisible());
    EXPECT_FLOAT_EQ(page->handAngle(), 150);
    // The button remembers its last click; clearing that lets this tap count as a first one.
    XButton::forgetLastClick();
    driver.tap(*page->handTouch());
    EXPECT_EQ(services.numbers, (std::vector<int>{3}));
}

TEST_F(WelfareScreens, TheOnlineRewardTakesTheServersOnlineTimeAtTheIntLimits) {
    // The wait left is the next reward's time less the time counted, held within the int range.
    const int needed = data::XOnlineRewardXml::Instance()->getData(2)->needtime;
    // The wait is need minus counted. The lowest int would push it past the top of the range, so
    // it stops at the maximum; the highest would make it negative, so it stops at 0. A count of -1
    // simply adds one second.
    const std::pair<int, int> cases[] = {{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
                                         {std::numeric_limits<int>::max(), 0},
                                         {-1, needed + 1},
                                         {0, needed}};
    for (const auto& [counted, left] : cases) {
        holdOnlinePanel({1}, counted);
        open([] { nav::openActivity(kActivityOnlineReward); });
        auto* page = dynamic_cast<XOnlineReward*>(top<XActivity>(XActivity::kTag)->page());
        ASSERT_NE(page, nullptr) << counted;
        EXPECT_EQ(page->remaining(), left) << counted;
        // The page is closed so that the next pass builds a new one from the next panel.
        LayerManager::Instance()->closeAllPanel();
    }
}

TEST_F(WelfareScreens, TheStaminaPageServesTheFirstWindowWhereTheWindowsOverlap) {
    auto& tili = data::XGameConfigXml::Instance()->tiLi;
    // A copy to restore from at the end, since the windows below are written into the shared
    // config.
    const auto saved = tili;
    // The windows cover 12 to 14 and 14 to 19, so hour 14 is the only one in both.
    tili.activateTime1 = {12, 15};
    tili.activateTime2 = {14, 20};
    open([] { nav::openActivity(kActivityStamina); });
    // The page is built by hand, because the hub does not show it while the stamina gate's mission
    // is not reached. The hours are then passed in directly, whatever the clock says.
    auto* motel = engine::make<XMotel>();
    ASSERT_TRUE(motel->init());
    EXPECT_EQ(motel->openWindow(), 0);  // before the panel reply
    // With no window open there is no number to ask for, so the button must send nothing.
    motel->onButtonGeted();
    EXPECT_EQ(services.count("m_system_reward_get_tili_tos"), 0);
    // The same hour is refreshed several times, since a result that swapped between the two
    // windows from one refresh to the next would show only on a repeat.
    for (int second = 0; second < 3; ++second) {
        motel->brushFrameShow(14);
        EXPECT_EQ(motel->openWindow(), 1);
    }
    motel->onButtonGeted();
    // The request carries the number of the window being served.
    EXPECT_EQ(services.numbers, (std::vector<int>{1}));
    // Hour 15 no longer belongs to the first window, so the second takes over.
    motel->brushFrameShow(15);
    EXPECT_EQ(motel->openWindow(), 2);
    motel->brushFrameShow(20);
    EXPECT_EQ(motel->openWindow(), 0);
    EXPECT_FALSE(motel->button()->isEnabled());
    tili = saved;
}

TEST_F(WelfareScreens, AGiftCodeIsSentAsTypedUnlessEmptyOrTheBagIsFull) {
    open([] { nav::openActivity(-1); });
    auto* page = engine::make<XKeyReward>();
    ASSERT_TRUE(page->init());
    page->OnButtonClickActive();
    EXPECT_EQ(services.toasts, (std::vector<std::string>{"11000166"}));
    // Two spaces are not an empty code: the text is not trimmed and goes out exactly as typed.
    page->editBox()->setText("  ");
    page->OnButtonClickActive();
    EXPECT_EQ(services.codes, (std::vector<std::string>{"  "}));
    // Sending clears the box, so the same code is not sent again by a second press.
    EXPECT_EQ(page->editBox()->getText(), "");
    bagCells(0);
    page->editBox()->setText("MIRE-2026");
    page->OnButtonClickActive();
    EXPECT_EQ(services.toasts.back(), "11002100");
    // A refused code stays in the box, so the player can make room and try again without retyping
    // it.
    EXPECT_EQ(page->editBox()->getText(), "MIRE-2026");
    EXPECT_EQ(services.codes.size(), 1u);

    // A granted code says so: its goods and money come in messages of their own, which say nothing.
    proto::m_newcomer_activate_code_toc granted;
    dispatch(granted);
    EXPECT_EQ(services.toasts.back(), "11003010");
    EXPECT_EQ(page->editBox()->getText(), "");
}

TEST_F(WelfareScreens, DailyBoxesClaimOnlyWhenReachedAndNotTakenAndAStrayBoxNumberIsIgnored) {
    open([] { nav::openDaily(); });
    auto* daily = top<XDaily>(XDaily::kTag);
    ASSERT_NE(daily, nullptr);
    proto::m_huo_yue_task_panel_toc panel;
    panel.m_reward_list = {1};
    // Task 100 is the points record, so its count of 45 becomes the points; 101 is an ordinary
    // activity.
    panel.m_task_list = {welfare_sample::task(100, 45), welfare_sample::task(101, 3)};
    dispatch(panel);
    EXPECT_EQ(daily->points(), 45);
    EXPECT_TRUE(XRoleCache::Instance()->_role.m_is_huoyue);  // box 2 is reached and not taken
    // Box index 0 is box 1, already taken, and index 2 is box 3, not reached with 45 points. Each
    // case has its own toast, and no claim is sent.
    daily->onBagItemSelectGet(daily->box(0));
    daily->onBagItemSelectGet(daily->box(2));
    EXPECT_EQ(services.toasts, (std::vector<std::string>{"11002613", "11002612"}));
    daily->onBagItemSelectGet(daily->box(1));
    EXPECT_EQ(services.numbers, (std::vector<int>{2}));
    // The effect goes out with the press, before any reply arrives.
    EXPECT_FALSE(daily->box(1)->effectSprite()->isVisible());

    // The panel was already asked for on opening, so the count is noted here. Even a reply with an
    // unknown box number must bring exactly one new request.
    const int panels = services.count("m_huo_yue_task_panel_tos");
    proto::m_huo_yue_task_reward_toc stray;
    stray.m_id = 9;
    dispatch(stray);
    EXPECT_EQ(services.count("m_huo_yue_task_panel_tos"), panels + 1);
    ASSERT_GT(daily->list()->size(), 0);

    // Only the numbers of the points record's five boxes show their goods; the first and the last of them do.
    for (const int id : {0, 6, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        // 0 and 6 lie just outside the boxes 1 to 5. The int limits are there for the arithmetic
        // too: the lowest int minus 1 would overflow if the index were worked out before the range
        // check.
        stray.m_id = id;
        dispatch(stray);
    }
    EXPECT_TRUE(items.gains.empty());
    for (const int id : {1, 5}) {
        // 1 and 5 are the ends of the range, indexes 0 and 4 of the record's goods, so a check
        // that is off by one at either end is caught.
        proto::m_huo_yue_task_reward_toc claimed;
        claimed.m_id = id;
        dispatch(claimed);
    }
    ASSERT_EQ(items.gains.size(), 2u);
    EXPECT_EQ(items.gains[0].at(0).m_type_id, 20010001);
    EXPECT_EQ(items.gains[1].at(0).m_type_id, 92000001);
}

TEST_F(WelfareScreens, DailyCountsStopAtTheirTotalAndThePointsStandClearOfTheBoxes) {
    open([] { nav::openDaily(); });
    auto* daily = top<XDaily>(XDaily::kTag);
    ASSERT_NE(daily, nullptr);
    proto::m_huo_yue_task_panel_toc panel;
    // 102 points and 41 of 20 kills both exceed their totals, so neither number may be shown as it
    // came.
    panel.m_task_list = {welfare_sample::task(100, 102), welfare_sample::task(102, 41)};
    dispatch(panel);
    driver.step(1);
    bool boarShown = false;
    for (int i = 0; i < daily->list()->size(); ++i) {
        const auto* row = dynamic_cast<XDailyItem*>(daily->list()->getItem(i));
        // Rows are found by their total and not by index, as their order depends on the progress
        // of each.
        if (row == nullptr || row->countLabel()->getString().find("/20") == std::string::npos) continue;
        EXPECT_EQ(row->countLabel()->getString(), "20/20") << "41 done of 20 shows the total";
        boarShown = true;
    }
    // Without this flag the loop would pass when no row with a total of 20 exists at all.
    EXPECT_TRUE(boarShown);
    // The rectangle is turned into world coordinates because the label and the boxes may hang
    // under different parents.
    const auto box = [](const engine::Node* node) {
        return node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
    };
    const auto points = box(daily->pointsLabel());
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(points.intersectsRect(box(daily->box(k)))) << "box " << k;
}

TEST_F(WelfareScreens, TheOwnRowTakesItsColourAndTheRankLineAndListsAreFetchedOncePerOpening) {
    open([] { nav::openRank(kRankCharm); });  // as the send-flowers dialog opens it
    auto* rank = top<XRankLayer>(XRankLayer::kTag);
    ASSERT_NE(rank, nullptr);
    auto* charm = dynamic_cast<XRankMlbPage*>(rank->page());
    ASSERT_NE(charm, nullptr);
    EXPECT_TRUE(rank->item(3)->isSelect());
    EXPECT_FALSE(rank->item(0)->isSelect());
    proto::m_ranking_get_rank_toc other;
    // The list of another ranking arrives while the charm page is open. The page must compare the
    // id and leave its own list empty.
    other.m_rank_id = 1000;
    other.m_rows = {welfare_sample::rankRow(1, 9, {"阿朱", "1", "10"})};
    dispatch(other);
    EXPECT_EQ(charm->list()->size(), 0);
    proto::m_ranking_get_rank_toc reply;
    // Rank id 1009 is the charm list. The second row has role id 7, the player's own, and one
    // column too few; the third has no columns at all.
    reply.m_rank_id = 1009;
    reply.m_rows = {welfare_sample::rankRow(1, 9, {"阿朱", "1", "88"}), welfare_sample::rankRow(2, 7, {"林风", "2"}),
                    welfare_sample::rankRow(3, 8, {})};
    dispatch(reply);
    ASSERT_EQ(charm->list()->size(), 3);
    // The rank line shows the id of its text, since Services::text returns ids.
    EXPECT_EQ(charm->ownRank()->getString(), "11000253");
    proto::m_ranking_get_rank_toc flood = reply;
    // However many rows arrive, the page builds at most 100, so a huge reply cannot fill the scene
    // with cells.
    flood.m_rows.resize(100000, reply.m_rows.front());
    dispatch(flood);
    EXPECT_EQ(charm->list()->size(), 100);
    // The same reply again replaces the rows and does not add to them.
    dispatch(reply);
    EXPECT_NE(charm->row(1)->medal(), nullptr);
    EXPECT_EQ(charm->row(1)->labels()[1]->getString(), "林风");
    // The fourth label takes its text from the third column, which this row lacks, so it stays
    // empty.
    EXPECT_EQ(charm->row(1)->labels()[3]->getString(), "");  // a short row is not read past its end

    rank->onListItemSelectedPage(kRankHeroWeapons);
    rank->onListItemSelectedPage(kRankHeroPlayers);
    rank->onListItemSelectedPage(kRankCharm);
    // Coming back to the charm page fills it from the reply kept earlier; 1009 appears only once
    // among the requests below.
    EXPECT_EQ(dynamic_cast<XRankMlbPage*>(rank->page())->list()->size(), 3);
    // The heroes' list asked for by the first page came while no heroes' page lived: it is asked for again.
    EXPECT_EQ(services.numbers, (std::vector<int>{1000, 1009, 1001, 1000}));
}

TEST_F(WelfareScreens, EachListDrawsItsOwnRowCellWithItsColumns) {
    // These texts feed the language manager itself, not Services::text, so a school or title
    // number shows as a word in the lists that translate it.
    XLanguageManager::Instance()->parseStr("12000062=Emei");
    XLanguageManager::Instance()->parseStr("11000407=Champion");
    open([] { nav::openRank(); });
    auto* rank = top<XRankLayer>(XRankLayer::kTag);
    ASSERT_NE(rank, nullptr);
    struct Case {
        // The lambdas capture nothing and so convert to plain function pointers, each returning
        // its page as the common base type.
        XRankListPage* (*create)();
        int rankId;
        const std::type_info& cell;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {[]() -> XRankListPage* { return XHeroPlayerPage::create(); },
         1000,
         typeid(XHeroPlayerItem),
         {"1", "阿朱", "Emei", "7"}},
        {[]() -> XRankListPage* { return XHeroWeapenPage::create(); },
         1001,
         typeid(XHeroWeapenItem),
         {"1", "阿朱", "2", "7"}},
        {[]() -> XRankListPage* { return XRankJJCPage::create(); },
         1002,
         typeid(XRankJJCItem),
         {"1", "阿朱", "Emei", "Champion", "88"}},
        {[]() -> XRankListPage* { return XRankMlbPage::create(); },
         1009,
         typeid(XRankMlbItem),
         {"1", "阿朱", "Emei", "7"}},
        {[]() -> XRankListPage* { return XMoneyGoldPage::create(); },
         1008,
         typeid(XMoneyGoldItem),
         {"1", "阿朱", "Emei", "7"}},
        {[]() -> XRankListPage* { return XMoneySilverPage::create(); },
         1007,
         typeid(XMoneySilverItem),
         {"1", "阿朱", "Emei", "7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rankId);
        auto* page = c.create();
        ASSERT_NE(page, nullptr);
        rank->addChild(page);
        proto::m_ranking_get_rank_toc reply;
        reply.m_rank_id = c.rankId;
        // Every list gets the same four columns, so the expected labels show which it picks and
        // how: column "2" is Emei in the player list but stays "2" in the weapon list, and only
        // the 1002 list shows "88".
        reply.m_rows = {welfare_sample::rankRow(1, 9, {"阿朱", "2", "7", "88"})};
        dispatch(reply);
        ASSERT_EQ(page->list()->size(), 1);
        const XRankRow& row = *page->row(0);
        // typeid on a reference to a polymorphic object gives the type it really has, so a row of
        // the base class or of another list would fail.
        EXPECT_EQ(std::type_index(typeid(row)), std::type_index(c.cell));
        std::vector<std::string> shown;
        for (const auto* label : row.labels()) shown.push_back(label->getString());
        EXPECT_EQ(shown, c.labels);
        // The page is taken off before the next case, so that it no longer stands in the layer
        // when the next reply goes out.
        page->removeFromParent();
    }
}

TEST_F(WelfareScreens, LaterAsksAgainAfterTheConfiguredDelayAndRateNowMarksTheGameRated) {
    open([] { nav::openRate(); });
    auto* rate = top<XRate>(XRate::kTag);
    ASSERT_NE(rate, nullptr);
    rate->onButtonClickRate2();
    // The delay is in seconds, so the prompt comes back after half an hour.
    EXPECT_EQ(host.delays, (std::vector<float>{1800.0f}));
    open([] { nav::openRate(); });
    top<XRate>(XRate::kTag)->onButtonClickRate1();
    EXPECT_EQ(host.rated, 1);
}

TEST_F(WelfareScreens, ALevelGiftOpensAtItsLevelAndAClaimMarksTheRowAndAsksAgain) {
    open([] { nav::openActivity(kActivityLevelGift); });
    auto* page = dynamic_cast<XLevelGift*>(top<XActivity>(XActivity::kTag)->page());
    ASSERT_NE(page, nullptr);
    proto::m_level_gift_info_toc gifts;
    // At level 30 the gift for 10 is already claimed, the one for 30 is exactly reached and the
    // one for 40 is out of reach.
    gifts.m_gift_list = {welfare_sample::gift(10, 20, 1), welfare_sample::gift(30, 60, 0),
                         welfare_sample::gift(40, 80, 0)};
    dispatch(gifts);
    ASSERT_EQ(page->list()->size(), 3);
    EXPECT_TRUE(page->row(0)->claimedShown());
    EXPECT_FALSE(page->row(0)->button()->isVisible());
    EXPECT_TRUE(page->row(1)->button()->isEnabled());  // the role's own level
    EXPECT_FALSE(page->row(2)->button()->isEnabled());
    // The page has already asked once on opening, so only the increase after the claim counts.
    const int asked = services.count("m_level_gift_info_tos");
    proto::m_level_gift_get_toc claimed;
    // The reply names the gift by its level and not by its row, and level 30 is found at index 1.
    claimed.m_level = 30;
    dispatch(claimed);
    EXPECT_TRUE(page->row(1)->claimedShown());
    EXPECT_EQ(services.count("m_level_gift_info_tos"), asked + 1);
}

TEST_F(WelfareScreens, TheNextDayClaimWaitsForMidnightOfTheStampsDay) {
    clock.hour = 23;
    clock.minute = 59;
    // The role was created at 22:59 on the 14th, one hour before the clock's 23:59, so midnight is
    // 60 seconds away.
    XRoleCache::Instance()->_role.m_base.m_create_time = static_cast<int>(clock.serverTime() - 3600);
    open([] { nav::openTomorrowReward(); });
    auto* panel = top<XTomorrowReward>(XTomorrowReward::kTag);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->wait(), 60);
    // The label already shows one second less than wait() returns, and the text after it is joined
    // on as its bare id.
    EXPECT_EQ(panel->countdown()->getString(), "00:00:5911000781");
    EXPECT_FALSE(panel->button()->isEnabled());
    LayerManager::Instance()->closeAllPanel();
    // Now it is 09:59 on the 15th, only 11 hours after the stamp. The claim opens because the day
    // has changed, not because 24 hours have passed.
    clock.day = 15;
    clock.hour = 9;
    open([] { nav::openTomorrowReward(); });
    panel = top<XTomorrowReward>(XTomorrowReward::kTag);
    EXPECT_TRUE(panel->button()->isEnabled());
    panel->onButtonGet();
    EXPECT_EQ(services.count("m_vip_get_reward_tos"), 1);
}

TEST_F(WelfareScreens, TheShareRewardsClaimStartsAShareBeforeSharingAndDoesNothingOnceTaken) {
    auto* role = XRoleCache::Instance();
    // _tipShare says that a share was made and _tipShareReward that its reward was taken; the
    // claim button chooses what to send from these two.
    role->_tipShare = role->_tipShareReward = false;
    open([] { nav::openSharedReward(); });
    auto* panel = top<XSharedReward>(XSharedReward::kTag);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->list()->size(), XSharedReward::kMinCells);  // filled up with empty cells
    // Nothing has been shared yet, so the claim button sends the share request in place of the
    // claim.
    panel->onButtonGet();
    EXPECT_EQ(services.count("m_zaxiang_weixin_fenxiang_tos"), 1);
    EXPECT_EQ(services.count("m_zaxiang_weixin_reward_tos"), 0);
    // With the share noted the same button now sends the claim itself.
    role->_tipShare = true;
    panel->onButtonGet();
    EXPECT_EQ(services.count("m_zaxiang_weixin_reward_tos"), 1);
    role->_tipShareReward = true;
    panel->onButtonGet();
    // Once the reward is taken neither button sends anything more, so both counts stay at 1.
    panel->onButtonSahred();
    EXPECT_EQ(services.count("m_zaxiang_weixin_reward_tos"), 1);
    EXPECT_EQ(services.count("m_zaxiang_weixin_fenxiang_tos"), 1);
    role->_tipShare = role->_tipShareReward = false;
}

TEST_F(WelfareScreens, TheWeaponListShowsEveryStepOfTheOwnSchoolsPiecesAndGreysTheUnregistered) {
    // An empty opening still sets up the scene and the item sheets that the page needs further
    // down.
    open([] {});
    data::XEquipsRankDataXml::Instance()->loadXml();
    data::XEquipBoostQualityupXml::Instance()->loadXml();
    // One known piece supplies a type and a school that surely occur in the tables.
    const auto* sword = data::XItemXml::Instance()->getData(10010001);
    ASSERT_NE(sword, nullptr);
    const auto type = static_cast<XRankEquipType>(sword->type);
    const auto mine = weaponCells(type, sword->category.front());
    ASSERT_FALSE(mine.empty());
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const auto* item = data::XItemXml::Instance()->getData(mine[i].typeId);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type, sword->type);
        // Within a piece the qualities rise, and the sub-qualities within a quality.
        if (i > 0 && mine[i - 1].typeId == mine[i].typeId) {
            // Quality and sub-quality join into one number for comparing: quality 2 with
            // sub-quality 3 gives 203, below 301 for the next quality. This holds as long as
            // sub-qualities stay below 100.
            EXPECT_LT(mine[i - 1].quality * 100 + mine[i - 1].subQuality, mine[i].quality * 100 + mine[i].subQuality);
        }
    }
    // Turns 1 into 2, 2 into 3 and 3 into 1, so the result always differs from the sword's own
    // school.
    const int otherSchool = sword->category.front() % 3 + 1;
    for (const auto& c : weaponCells(type, otherSchool)) EXPECT_NE(c.typeId, sword->type_id);

    auto* page = XRankLayerBingQiPage::create();
    ASSERT_NE(page, nullptr);
    // Set before setChild, because the page takes the player's school from the role cache to pick
    // its cells.
    XRoleCache::Instance()->_role.m_attr.m_category = sword->category.front();
    proto::m_weapon_bags_info_toc held;
    proto::p_type_info piece;
    // A held piece is matched by item, quality and sub-quality together. Only the first cell's
    // step is registered, so the next step of the same piece must stay grey.
    piece.m_field1 = mine.front().typeId;
    piece.m_field2 = mine.front().quality;
    piece.m_field3 = mine.front().subQuality;
    held.m_weapons = {piece};
    // The first choice of a type finds no register yet and asks the server for it.
    page->setChild(type);
    EXPECT_EQ(services.count("m_weapon_bags_info_tos"), 1);
    // The handler is called directly, so no dispatch is involved in filling the register.
    page->recv_weapon_bags_info(held);
    ASSERT_EQ(page->cells().size(), mine.size());
    EXPECT_TRUE(page->registered(0));
    // A type may have a single cell, and then there is no second one to look at.
    if (mine.size() > 1) {
        EXPECT_FALSE(page->registered(1));
    }
    page->setChild(type);  // the register is kept: no second request
    EXPECT_EQ(services.count("m_weapon_bags_info_tos"), 1);
    // A refused reply keeps the register held.
    proto::m_weapon_bags_info_toc refused;
    refused.m_succ = false;
    page->recv_weapon_bags_info(refused);
    EXPECT_TRUE(page->registered(0));
    EXPECT_EQ(XRankLayerBingQiPage::weaponsList.size(), 1u);
    // The register is static and outlives the page, so it is emptied here; otherwise a later page
    // would find it filled and skip its request.
    XRankLayerBingQiPage::weaponsList.clear();
}

}  // namespace
