// Recharge with the local server: a payment choice closed while its order request runs pays nothing; the next one
// pays with WeChat Pay through the desktop's stand-in, the server credits the order's gold once and raises the VIP
// level, and the recharge rewards then collect the first level's reward.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "features/character/role_cache.h"
#include "features/commerce/recharge/payment_choice.h"
#include "features/commerce/recharge/recharge_page.h"
#include "features/commerce/shop/charge_reward.h"
#include "features/commerce/shop/shop_frame.h"
#include "features/items/bag_cache.h"
#include "game/navigation.h"
#include "journeys/new_role.h"
#include "protocol/messages/growth/m_vip_get_gold_toc.h"
#include "protocol/messages/growth/m_vip_get_reward_toc.h"
#include "protocol/messages/growth/m_vip_pay_count_toc.h"
#include "ui/layer_manager.h"
#include "ui/list.h"

namespace mirewood_test {
namespace {

constexpr int kOffer = 6;  // 980 gold for 98, with 120 bound gold beside it

commerce::XShop* shop() {
    return dynamic_cast<commerce::XShop*>(LayerManager::Instance()->getDialogByTag(commerce::XShop::kTag));
}

commerce::XIAPItem* offerRow() {
    auto* page = shop() ? dynamic_cast<commerce::XIAP*>(shop()->currentPage()) : nullptr;
    if (page == nullptr) return nullptr;
    for (int i = 0; i < page->grid()->size(); ++i) {
        if (auto* row = page->row(i); row != nullptr && row->key().id == kOffer) return row;
    }
    return nullptr;
}

commerce::XIAPChoose* choice() {
    for (const auto& panel : LayerManager::Instance()->panels()) {
        if (auto* c = dynamic_cast<commerce::XIAPChoose*>(panel.get())) return c;
    }
    return nullptr;
}

std::string outbox(JourneyFixture& journey) {
    std::ifstream in(journey.desktop().outboxPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RechargeJourney, AClosedChoicePaysNothingAndAPaidOrderCreditsItsGoldOnce) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));

    nav::openShop(commerce::kPageRecharge);
    ASSERT_TRUE(driver.waitFor([] { return offerRow() != nullptr; }, kReplyFrames, "the recharge offers"));
    driver.tap(*offerRow()->buyButton());
    ASSERT_TRUE(driver.waitFor([] { return choice() != nullptr; }, 24, "the payment choice"));
    // Alipay, and the dialog closed at once: its order's reply reaches nobody.
    choice()->onButtonAliPay();
    choice()->close();
    driver.step(24 * 2);
    EXPECT_EQ(outbox(journey).find("alipay"), std::string::npos);
    EXPECT_TRUE(offerRow()->buyButton()->isVisible());

    driver.tap(*offerRow()->buyButton());
    ASSERT_TRUE(driver.waitFor([] { return choice() != nullptr; }, 24, "the payment choice again"));
    choice()->onButtonWXPay();
    ASSERT_TRUE(
        driver.waitFor([] { return items::XBagCache::Instance()->gold() == 980; }, kReplyFrames, "the order's gold"));
    EXPECT_EQ(choice(), nullptr);
    EXPECT_NE(outbox(journey).find("wxpay"), std::string::npos);
    EXPECT_NE(outbox(journey).find("9800"), std::string::npos);
    ASSERT_TRUE(
        driver.waitFor([] { return XRoleCache::Instance()->_vip.m_vip_level == 2; }, kReplyFrames, "the VIP level"));
    driver.step(24);
    EXPECT_EQ(items::XBagCache::Instance()->gold(), 980);

    // The recharge rewards: the first level's reward is collected once.
    shop()->setPage(commerce::kPageChargeReward);
    auto* rewards = dynamic_cast<commerce::XChargeReward*>(shop()->currentPage());
    ASSERT_NE(rewards, nullptr);
    auto* first = rewards->rows().front();
    EXPECT_EQ(first->level(), 1);
    driver.tap(*first->collectButton());
    ASSERT_TRUE(
        driver.waitFor([first] { return first->collectedMark()->isVisible(); }, kReplyFrames, "the reward collected"));
    EXPECT_GT(items::XBagCache::Instance()->GetBagGoodNumByTypeId(20010002), 0);
    EXPECT_FALSE(first->collectButton()->isVisible());
}

}  // namespace
}  // namespace mirewood_test
