// The mystery and currency shops: the wait to the next renewal hour, the extra-slot rows, the currency area in the
// order the goods name them, packs sold out, and goods lists of other shops left alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "features/commerce/sample_shop.h"
#include "features/commerce/shop/currency_shop.h"
#include "features/commerce/shop/mall.h"
#include "features/commerce/shop/mystery_shop.h"
#include "features/items/bag_cache.h"
#include "features/services/game_services.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_add_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_tos.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_tos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/list.h"

namespace {

using namespace commerce;
using commerce_sample::goods;
using commerce_sample::price;

// Keeps the class name of every message sent and the text of every toast, in order. text() gives
// the id's digits back, so a test can compare a toast or label with a text id and needs no
// language table.
class SentServices : public features::GameServices {
public:
    void send(nudol::Message& message) override { sent.push_back(message.getClassName()); }
    std::string text(int id) const override { return std::to_string(id); }
    void toast(const std::string& text) override { toasts.push_back(text); }
    std::vector<std::string> sent;
    std::vector<std::string> toasts;
};

template <class M>
void deliver(M message) {
    // Handlers get a pointer to this function's own copy, which is gone once deliver returns.
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

TEST(MysteryShopRules, TheWaitRunsToTheNextHourAndPastTheLastToTomorrowsFirst) {
    // 13:30 is 48600 seconds into the day and the next hour, 18:00, is 64800, so the wait is
    // 16200.
    EXPECT_EQ(secondsToRenewal({0, 6, 12, 18, 24}, 13 * 3600 + 1800), 16200);
    // At 20:00 every listed hour has passed: four hours to midnight plus six to the first hour
    // make ten.
    EXPECT_EQ(secondsToRenewal({6, 12, 18}, 20 * 3600), 10 * 3600);
    // Exactly on a renewal hour the wait is zero, not a whole day.
    EXPECT_EQ(secondsToRenewal({6, 12, 18}, 6 * 3600), 0);
    EXPECT_EQ(secondsToRenewal({18}, 20 * 3600), 22 * 3600);
    // An empty list has its own result, kNoRenewal, so that it can't be taken for a wait of zero,
    // which means renewal is due now.
    EXPECT_EQ(secondsToRenewal({}, 20 * 3600), kNoRenewal);
}

class MysteryShopTest : public ::testing::Test {
protected:
    // The globals get plain pointers to members of this fixture, which are already built when the
    // constructor's body runs.
    MysteryShopTest() {
        features::setGameServices(&services);
        setCommerceHost(&host);
    }
    // Panels close first, while the host and services they may use are still set. The pointers are
    // then cleared, because the members they point to are destroyed right after this body.
    ~MysteryShopTest() override {
        LayerManager::Instance()->closeAllPanel();
        setCommerceHost(nullptr);
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
    }
    /// Opens the shop on the sample role; `configure` changes the tables once they are loaded, before the shop opens.
    XShopShenmiLayer* open(int slots, int renewals, const std::function<void()>& configure = {}) {
        driver.show([&](engine::Scene&) {
            commerce_sample::fillSampleRole(items);
            if (configure) configure();
            // The role cache is shared by all tests, so both counts are written on every opening,
            // and before the panel opens.
            XRoleCache::Instance()->_shenmiState = slots;
            XRoleCache::Instance()->_shenmiRefreshCount = renewals;
            nav::openMysteryShop();
        });
        driver.step(2);
        // Gives null when no dialog has the tag or it is of another type.
        return dynamic_cast<XShopShenmiLayer*>(LayerManager::Instance()->getDialogByTag(XShopShenmiLayer::kTag));
    }
    static proto::m_shop_all_goods_toc mysteryGoods() {
        proto::m_shop_all_goods_toc reply;
        reply.m_shop_id = kShopMystery;
        // The kinds first appear in the order 1, 2, 5, and the fourth goods has no price at all.
        // Entry 2 has a single piece, so one purchase sells it out. Tests rely on both.
        reply.m_goods = {goods(kShopMystery, 1, 40010002, {price(1, 60)}, {}, 5),
                         goods(kShopMystery, 2, 20010002, {price(2, 80)}, {}, 1),
                         goods(kShopMystery, 3, 30010001, {price(5, 40)}, {}, 2),
                         goods(kShopMystery, 4, 80010001, {}, {}, 3)};
        return reply;
    }
    // Tells the extra-slot rows from the goods rows by their type, since both lie in the same
    // list.
    static int extraRows(XShopShenmiLayer* shop) {
        int n = 0;
        for (int i = 0; i < shop->list()->size(); ++i)
            n += dynamic_cast<XShenmiItem*>(shop->list()->getItem(i)) != nullptr;
        return n;
    }

    // Declared first, so it is destroyed last, after the hosts and the services.
    mirewood_test::Driver driver;
    items_sample::SampleHost items;
    commerce_sample::SampleCommerceHost host;
    SentServices services;
};

TEST_F(MysteryShopTest, WithoutRenewalHoursTheGoodsAreAskedForOnceNotEverySecond) {
    auto& hours = data::XGameConfigXml::Instance()->shopShenmi.refreshtime;
    // A copy, while hours refers to the shared configuration itself. The hours are put back from
    // it so that later tests find them.
    const auto kept = hours;
    auto* shop = open(0, 0, [&] { hours.clear(); });
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(data::XGameConfigXml::Instance()->shopShenmi.refreshtime.empty());
    // Five ticks of one second each. The single request expected below is the one made on opening;
    // a missing hour read as a wait of zero would add one per tick.
    for (int second = 0; second < 5; ++second) shop->updateTime(1.0f);
    hours = kept;
    EXPECT_EQ(std::count(services.sent.begin(), services.sent.end(), "m_shop_all_goods_tos"), 1);
}

TEST_F(MysteryShopTest, ExtraSlotRowsFollowTheGoodsUntilBothAreOpen) {
    // Indexed by the number of open slots: each opened slot takes away one extra row, and the four
    // goods stay.
    const int expected[] = {2, 1, 0};
    for (int slots = 0; slots <= 2; ++slots) {
        SCOPED_TRACE(slots);
        auto* shop = open(slots, 0);
        ASSERT_NE(shop, nullptr);
        deliver(mysteryGoods());
        EXPECT_EQ(extraRows(shop), expected[slots]);
        EXPECT_EQ(shop->list()->size(), 4 + expected[slots]);
        // Closes this round's panel so that the next open() starts a new one with the new slot
        // count.
        LayerManager::Instance()->closeAllPanel();
    }
}

TEST_F(MysteryShopTest, TheCurrencyAreaTakesGoldFirstThenKindsInOrderOfFirstAppearance) {
    auto* shop = open(0, 0);
    deliver(mysteryGoods());
    // With both slots still closed gold leads, although the goods name silver first. With both
    // open, further down, the order is the goods' own.
    EXPECT_EQ(shop->currencies(), (std::vector<int>{kCurrencyGold, kCurrencySilver, kCurrencyDovrak}));
    // The third amount is Dovrak, and 260 is the m_douqi that fillSampleRole gives the role.
    EXPECT_EQ(shop->amountLabel(2)->getString(), "260");
    LayerManager::Instance()->closeAllPanel();
    shop = open(2, 0);
    deliver(mysteryGoods());
    EXPECT_EQ(shop->currencies(), (std::vector<int>{kCurrencySilver, kCurrencyGold, kCurrencyDovrak}));

    // Much silver keeps clear of its caption.
    items::XBagCache::Instance()->SetSilver(2'000'000'000);
    deliver(mysteryGoods());
    driver.step(1);
    // Measures in world coordinates, so that labels with different parents can be compared.
    const auto box = [](const engine::Node* node) {
        return node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
    };
    EXPECT_LE(box(shop->captionLabel(0)).getMaxX(), box(shop->amountLabel(0)).getMinX());
}

TEST_F(MysteryShopTest, TheRenewalButtonOffersThreeFreeThenARisingPriceHeldToItsMaximum) {
    const auto& config = data::XGameConfigXml::Instance();
    auto* shop = open(0, 2);
    deliver(mysteryGoods());
    // Two renewals are used, so one of the three free ones is left: the label counts what remains.
    EXPECT_EQ(shop->renewButton()->getLabel()->getString(), "Renew free (1/3)");
    LayerManager::Instance()->closeAllPanel();
    shop = open(0, 5);
    deliver(mysteryGoods());
    const auto& mystery = config->shopShenmi;
    // Three of the five renewals were free, so the price has risen by two steps over the base,
    // unless the maximum is lower.
    EXPECT_EQ(mystery.refreshPrice(5), std::min(mystery.basemoney + 2 * mystery.addmoney, mystery.maxmoney));
    EXPECT_EQ(mystery.refreshPrice(1000), mystery.maxmoney);
    driver.tap(*shop->renewButton());
    EXPECT_EQ(services.sent.back(), "m_shenmi_shop_refresh_tos");
    // The reply asks for the goods again.
    const auto before = std::count(services.sent.begin(), services.sent.end(), "m_shop_all_goods_tos");
    deliver(proto::m_shenmi_shop_refresh_toc{});
    EXPECT_EQ(std::count(services.sent.begin(), services.sent.end(), "m_shop_all_goods_tos"), before + 1);
}

TEST_F(MysteryShopTest, APackBoughtOutIsGreyedAndOtherShopsListsAreLeftAlone) {
    auto* shop = open(2, 0);
    deliver(mysteryGoods());
    proto::m_shop_buy_toc bought;
    bought.m_succ = true;
    bought.m_shop_id = kShopMystery;
    bought.m_entry_id = 2;
    // Entry 2 had one piece, so this purchase takes its stock to 0. It is the second goods, hence
    // row 1 below.
    bought.m_amount = 1;
    deliver(bought);
    auto* row = dynamic_cast<XMallItem*>(shop->list()->getItem(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->goods().m_stock, 0);
    EXPECT_FALSE(row->buyButton()->isEnabled());
    // These six goods belong to shop 10001. If the panel took them, the list would no longer hold
    // four rows.
    deliver(commerce_sample::mallGoods());
    EXPECT_EQ(shop->list()->size(), 4);
}

TEST_F(MysteryShopTest, TheCurrencyShopShowsDovrakAndKeepsItsRowsBuyable) {
    XMallDVKT* page = nullptr;
    driver.show([&](engine::Scene& scene) {
        commerce_sample::fillSampleRole(items);
        page = XMallDVKT::create();
        scene.addChild(page);
    });
    ASSERT_NE(page, nullptr);
    // The page asks for its goods by itself once it is created and added to the scene.
    EXPECT_EQ(services.sent.back(), "m_shop_all_goods_tos");
    proto::m_shop_all_goods_toc reply;
    reply.m_shop_id = kShopCurrency;
    reply.m_goods = {goods(kShopCurrency, 1, 40010002, {price(5, 30)}, {}, 1)};
    deliver(reply);
    EXPECT_EQ(page->amountLabel()->getString(), "260");
    proto::m_shop_buy_toc bought;
    bought.m_shop_id = kShopCurrency;
    bought.m_entry_id = 1;
    bought.m_amount = 1;
    deliver(bought);
    // The stock falls from 1 to 0 here too, but unlike in the mystery shop the button stays
    // enabled.
    EXPECT_EQ(page->row(0)->goods().m_stock, 0);
    EXPECT_TRUE(page->row(0)->buyButton()->isEnabled());
    // A purchase of another shop's notice goods only toasts.
    bought.m_shop_id = kShopMall;
    bought.m_entry_id = kNoticeGoodsB;
    deliver(bought);
    EXPECT_EQ(services.toasts.back(), "17000010");
    // Still 1, from the first purchase: the second names another shop and must not count on this
    // row.
    EXPECT_EQ(page->row(0)->goods().m_bought, 1);
}

}  // namespace
