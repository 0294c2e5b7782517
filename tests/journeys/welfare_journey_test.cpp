// The welfare screens played against the local server: signing in a third time opens the first group's reward,
// whose claim flies the goods in and clears the red dot; the online reward waited out on the test clock and
// claimed; a gift code redeemed twice, the second time refused; and the own role found in the heroes' ranking.

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>

#include "app/shell/game.h"
#include "features/activities/rankings/rank_layer.h"
#include "features/activities/rankings/rank_pages.h"
#include "features/activities/welfare/activity_hub.h"
#include "features/activities/welfare/key_reward.h"
#include "features/activities/welfare/online_reward.h"
#include "features/activities/welfare/signed_page.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "game/navigation.h"
#include "hud/frame/goods_effect_layer.h"
#include "journeys/new_role.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "server/store/database.h"
#include "ui/edit_box.h"
#include "ui/layer_manager.h"

namespace mirewood_test {
namespace {

using namespace activities;

/// Noon of 14 March 2026 on the device's clock.
std::int64_t noonOfTheFourteenth() {
    // The tm fields count years from 1900 and months from 0, so 126 and 2 give March 2026. The -1
    // leaves daylight saving for mktime to settle in the device's zone.
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

// Null while no hub is open, since a dynamic_cast of null yields null. It is looked up anew on
// each call, so nothing holds on to a hub that has closed.
XActivity* hub() {
    return dynamic_cast<XActivity*>(LayerManager::Instance()->getDialogByTag(XActivity::kTag));
}

// Null as well when the hub shows a page of another type, which lets a wait poll it until the
// wanted page stands there.
template <class Page>
Page* hubPage() {
    return hub() != nullptr ? dynamic_cast<Page*>(hub()->page()) : nullptr;
}

/// The hub's entry of a type; null when it has none.
XActivityItem* entry(XActivityItemType type) {
    if (hub() == nullptr) return nullptr;
    for (int i = 0; i < hub()->list()->size(); ++i) {
        if (auto* item = hub()->item(i); item != nullptr && item->_type == type) return item;
    }
    return nullptr;
}

// Each test gets a fixture object of its own, and so its own server, clock and role; what one test
// claims or redeems doesn't reach the next.
class WelfareJourney : public ::testing::Test {
protected:
    WelfareJourney() {
        // The server's clock stands still unless the journey moves it; the phone's tells the same day, as the
        // server refuses signed requests whose time is far from its own.
        journey.server().world().setClock([this] { return serverNow.load(); });
        // The driver's clock counts milliseconds, the server's seconds.
        journey.driver().setClock(serverNow.load() * 1000);
    }

    /// Enters with a new role of level 12 whose welfare rows the statements prepare before it logs in.
    bool enter(const std::vector<std::string>& statements = {}) {
        auto& world = journey.server().world();
        return enterWithNewRole(journey, [&](server::Role& role) {
            role.numbers["level"] = 12;
            server::store::Transaction tx(world.database());
            // Each statement must keep its first placeholder for the role id, the one value bound
            // here; months, days and counts stand in it as literals.
            for (const auto& sql : statements) tx.prepare(sql).bind(1, role.id).run();
            tx.commit();
        });
    }

    /// Opens the hub from the HUD's activity icon and picks an entry.
    void openEntry(XActivityItemType type) {
        // ASSERT_* leaves only the function it stands in, so a helper's failure has to be passed
        // on by ASSERT_NO_FATAL_FAILURE, here and around the calls of openEntry itself.
        ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(journey.driver()));
        ASSERT_TRUE(journey.driver().tapPicture("data_uiframe_mainui_activy1.png"));
        ASSERT_TRUE(journey.driver().waitFor([] { return hub() != nullptr; }, 24, "the activity hub"));
        auto* cell = entry(type);
        ASSERT_NE(cell, nullptr);
        journey.driver().tap(*cell);
    }

    // Declared before the journey so that it is built first and destroyed last: the server's clock
    // reads it for as long as the journey lives. Being atomic, it can be moved on while another
    // thread reads it.
    std::atomic<std::int64_t> serverNow{noonOfTheFourteenth()};
    JourneyFixture journey;
};

TEST_F(WelfareJourney, TheThirdSignInOpensTheGroupRewardWhoseClaimFliesInAndClearsTheDot) {
    // Signed on the 12th and 13th, the role makes its third sign-in of the month with the tap on
    // the 14th, the day both clocks tell.
    ASSERT_TRUE(enter({"INSERT INTO welfare_signed(role_id, month, day) VALUES(?, 202603, 12)",
                       "INSERT INTO welfare_signed(role_id, month, day) VALUES(?, 202603, 13)"}));
    Driver& driver = journey.driver();
    ASSERT_TRUE(driver.waitFor([] { return XRoleCache::Instance()->_tipSignIn; }, kReplyFrames, "the sign-in dot"));
    ASSERT_NO_FATAL_FAILURE(openEntry(kActivitySignIn));
    // The page may stand before its button shows, so both are polled, the page first because the
    // button is reached through it.
    ASSERT_TRUE(
        driver.waitFor([] { return hubPage<XSigned>() != nullptr && hubPage<XSigned>()->signButton()->isVisible(); },
                       kReplyFrames, "the sign button"));
    driver.tap(*hubPage<XSigned>()->signButton());

    // Asked afresh each time, because the claim closes the dialog and a kept pointer would outlive
    // it.
    const auto popup = [] {
        return dynamic_cast<XSignedReward*>(LayerManager::Instance()->getDialogByTag(XSignedReward::kTag));
    };
    ASSERT_TRUE(driver.waitFor([&] { return popup() != nullptr; }, kReplyFrames, "the first group's reward"));
    EXPECT_FALSE(XRoleCache::Instance()->_tipSignIn);
    EXPECT_FALSE(entry(kActivitySignIn)->tipsShown());
    // Taken before the claim, so that the check at the end measures only what the claim adds: with
    // 3 held, the wait ends at exactly 5.
    const int held = items::XBagCache::Instance()->GetGoodsAmountByTypeId(20010001);
    ASSERT_TRUE(popup()->okButton()->isVisible());
    driver.tap(*popup()->okButton());
    ASSERT_TRUE(driver.waitFor([] { return XGetGoodsEffectLayer::Instance()->card() != nullptr; }, kReplyFrames,
                               "the goods flying in"));
    // Checked without a further wait: by the time the card flies, the dialog must be gone and the
    // first group, index 0, marked as claimed.
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(hubPage<XSigned>()->groupClaimedMarkShown(0));
    EXPECT_TRUE(
        driver.waitFor([&] { return items::XBagCache::Instance()->GetGoodsAmountByTypeId(20010001) == held + 2; },
                       kReplyFrames, "the elixirs in the bag"));
}

TEST_F(WelfareJourney, TheOnlineRewardIsWaitedOutAndClaimed) {
    // Ten seconds short of the first reward's five minutes.
    ASSERT_TRUE(
        enter({"INSERT INTO welfare_online(role_id, day, taken, counted, since) VALUES(?, 20260314, 0, 290, 0)"}));
    Driver& driver = journey.driver();
    ASSERT_TRUE(driver.waitFor([] { return XRoleCache::Instance()->_onlineRewardPanel != nullptr; }, kReplyFrames,
                               "the online reward panel"));
    ASSERT_NO_FATAL_FAILURE(openEntry(kActivityOnlineReward));
    // The waits below use the page without a null check and rest on this one.
    ASSERT_NE(hubPage<XOnlineReward>(), nullptr);
    EXPECT_GT(hubPage<XOnlineReward>()->remaining(), 0);
    // Up to 480 frames, twenty seconds at 24 frames a second, for a wait of about ten.
    ASSERT_TRUE(driver.waitFor([] { return hubPage<XOnlineReward>()->remaining() == 0; }, 24 * 20, "the wait"));
    // The frames moved only the game's countdown; the server's clock stood still. Fifteen seconds
    // more take its count from 290 to 305, past the 300 needed, and must be added before the tap
    // asks for the reward.
    serverNow += 15;
    const int held = items::XBagCache::Instance()->GetGoodsAmountByTypeId(20010001);
    driver.tap(*hubPage<XOnlineReward>()->cell(0));
    ASSERT_TRUE(
        driver.waitFor([] { return hubPage<XOnlineReward>()->doneShown(0); }, kReplyFrames, "the reward taken"));
    // The panel numbers rewards from 1, while the page's cells start at 0.
    EXPECT_EQ(XRoleCache::Instance()->_onlineRewardPanel->m_taken, (std::vector<int>{1}));
    EXPECT_FALSE(XRoleCache::Instance()->_tipOnlineReward);
    EXPECT_TRUE(
        driver.waitFor([&] { return items::XBagCache::Instance()->GetGoodsAmountByTypeId(20010001) == held + 5; },
                       kReplyFrames, "the elixirs in the bag"));
}

TEST_F(WelfareJourney, AGiftCodeIsRedeemedOnceAndRefusedTheSecondTime) {
    ASSERT_TRUE(enter());
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(openEntry(kActivityGiftCode));
    // This pointer serves both redemptions, so the hub has to stay open on this page throughout.
    auto* page = hubPage<XKeyReward>();
    ASSERT_NE(page, nullptr);
    // Types the whole code each time, which relies on the box being empty at the start; the check
    // after the first redemption makes sure of that.
    const auto redeem = [&] {
        driver.tap(*page->editBox());
        driver.type("MOSSBROOK");
        driver.pressKey(13);
        ASSERT_TRUE(driver.tapPicture("data/activity/code/active1.png"));
    };
    ASSERT_NO_FATAL_FAILURE(redeem());
    // An absolute count, unlike in the other tests: the new role must start with none of these
    // stones.
    ASSERT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->GetGoodsAmountByTypeId(40010001) == 5; },
                               kReplyFrames, "the code's stones"));
    EXPECT_TRUE(driver.waitFor([&] { return driver.findText("Gift code redeemed: its rewards are yours.") != nullptr; },
                               kReplyFrames, "the word of the redeemed code"));
    EXPECT_EQ(page->editBox()->getText(), "");
    driver.step(24);  // a button takes one click a second
    ASSERT_NO_FATAL_FAILURE(redeem());
    EXPECT_TRUE(driver.waitFor([&] { return driver.findText("This gift code has been used on this role.") != nullptr; },
                               kReplyFrames, "the refusal"));
    // Read once the refusal is on screen, so the second attempt has been answered when the stones
    // are counted.
    EXPECT_EQ(items::XBagCache::Instance()->GetGoodsAmountByTypeId(40010001), 5);
}

TEST_F(WelfareJourney, TheOwnRoleStandsInTheHeroesRanking) {
    ASSERT_TRUE(enter());
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    nav::openRank();
    const auto heroes = [] {
        auto* rank = dynamic_cast<XRankLayer*>(LayerManager::Instance()->getDialogByTag(XRankLayer::kTag));
        return rank != nullptr ? dynamic_cast<XHeroPlayerPage*>(rank->page()) : nullptr;
    };
    // The page can be there before its rows, so the list must have filled before it is searched.
    ASSERT_TRUE(driver.waitFor([&] { return heroes() != nullptr && heroes()->list()->size() > 0; }, kReplyFrames,
                               "the heroes' rows"));
    const int own = XRoleCache::Instance()->_role.m_attr.m_role_id;
    bool found = false;
    for (int i = 0; i < heroes()->list()->size(); ++i) {
        if (heroes()->row(i)->roleId() == own) found = true;
    }
    EXPECT_TRUE(found);
    // Looks for the digit anywhere in the label, whatever text surrounds it.
    EXPECT_NE(heroes()->ownRank()->getString().find('1'), std::string::npos);
}

}  // namespace
}  // namespace mirewood_test
