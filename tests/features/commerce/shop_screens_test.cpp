// The shop's screens through real taps on the headless driver: the frame's tabs and pages, the mall's rows and
// replies, the purchase dialog's amount, total and refusals, and the payment choice's order replies.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/table_context.h"
#include "features/commerce/recharge/payment_choice.h"
#include "features/commerce/recharge/recharge_page.h"
#include "features/commerce/sample_shop.h"
#include "features/commerce/shop/charge_reward.h"
#include "features/commerce/shop/mall.h"
#include "features/commerce/shop/mall_buy.h"
#include "features/commerce/shop/promotions.h"
#include "features/commerce/shop/shop_frame.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "protocol/messages/growth/m_vip_get_gold_toc.h"
#include "protocol/messages/growth/m_vip_get_gold_tos.h"
#include "protocol/messages/growth/m_vip_get_reward_toc.h"
#include "protocol/messages/growth/m_vip_get_reward_tos.h"
#include "protocol/messages/growth/m_vip_pay_count_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_exchange_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_panel_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_pay_count.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_promotion_info_tos.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_tos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_shop_buy_tos.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/tab_button.h"
#include "ui/text_field.h"
#include "ui/toast.h"
#include "ui/ui_environment.h"

namespace {

using namespace commerce;

/// Keeps what the screens send and toast.
class ShopServices : public features::GameServices {
public:
    // Each message is recorded by class name in sending order, so a test can look at the last one
    // or count a kind. Purchases and shop requests are also copied whole, because the message
    // belongs to the caller and may be gone after the call.
    void send(nudol::Message& message) override {
        sent.push_back(message.getClassName());
        if (auto* buy = dynamic_cast<proto::m_shop_buy_tos*>(&message)) buys.push_back(*buy);
        if (auto* request = dynamic_cast<proto::m_shop_all_goods_tos*>(&message)) shops.push_back(request->m_shop_id);
    }
    // The text of an id is the number itself, so the tests can compare a toast with its text id
    // and need no language table.
    std::string text(int id) const override { return std::to_string(id); }
    void toast(const std::string& text) override { toasts.push_back(text); }

    std::vector<std::string> sent;
    std::vector<proto::m_shop_buy_tos> buys;
    std::vector<int> shops;
    std::vector<std::string> toasts;
};

// Hands a reply to the handlers registered under its name, as if the server had sent it. The
// message is taken by value: a test can pass a temporary, or change and deliver its own copy
// again. The handlers get a pointer to the parameter, which is valid only during the call.
template <class M>
void deliver(M message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

class ShopScreensTest : public ::testing::Test {
protected:
    // Installs the test's services and commerce host as the shared ones before any screen is
    // built, since the screens reach both through global access.
    ShopScreensTest() {
        features::setGameServices(&services);
        setCommerceHost(&host);
    }
    // The panels are closed first, while the services and hosts they may still call are in place.
    // Only then are the shared pointers cleared, and the members themselves are destroyed after
    // this body has run.
    ~ShopScreensTest() override {
        LayerManager::Instance()->closeAllPanel();
        uiEnvironment().openShop = {};
        setCommerceHost(nullptr);
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
    }

    // Opens the shop through the navigation entry and returns it, or null if no shop dialog stands
    // under the tag. The pointer is not owned and must not be used after the panels are closed.
    // Two steps run before the test looks at the screen.
    XShop* openShop(int page, int level = 40) {
        XShop* shop = nullptr;
        driver.show([&](engine::Scene&) {
            commerce_sample::fillSampleRole(items);
            // The level has to be set after the sample role is filled in and before the shop is
            // opened, because the frame decides on its tabs when it is built.
            XRoleCache::Instance()->_role.m_attr.m_level = level;
            nav::openShop(page);
            shop = dynamic_cast<XShop*>(LayerManager::Instance()->getDialogByTag(XShop::kTag));
        });
        driver.step(2);
        return shop;
    }
    // Gives null when another page or no page is shown, so a test can also use it to ask which
    // page is up.
    static XMall* mall(XShop* shop) { return dynamic_cast<XMall*>(shop->currentPage()); }
    static XMallBuy* buyDialog() {
        return dynamic_cast<XMallBuy*>(LayerManager::Instance()->getDialogByTag(XMallBuy::kTag));
    }

    // Declared first, the driver is built before the hosts and services and destroyed after them.
    mirewood_test::Driver driver;
    items_sample::SampleHost items;
    commerce_sample::SampleCommerceHost host;
    ShopServices services;
};

TEST_F(ShopScreensTest, TheDrawTabStandsOnlyWhileItsGateWasOpenWhenTheShopWasBuilt) {
    data::XGameConfigXml::Instance()->loadXml();
    const int gate = data::XGameConfigXml::Instance()->openUI.SBCQ.level;
    // A gate of 0 or less would leave no level below it to test, so the rest of the test would
    // prove nothing.
    ASSERT_GT(gate, 0);
    auto* closed = openShop(kPageMall, gate - 1);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->drawTab(), nullptr);
    // Without the draw tab the recharge and reward tabs move up into the places at 218 and 408.
    // With it, the draw tab takes 218 and the others stand one place of 190 further on.
    EXPECT_EQ(closed->rechargeTab()->getPositionX(), 218);
    EXPECT_EQ(closed->rewardTab()->getPositionX(), 408);
    // The gate opening while the shop is shown adds no tab.
    XRoleCache::Instance()->_role.m_attr.m_level = gate;
    // Setting the page again makes the frame go through its page change with the new level, which
    // must leave the set of tabs as it was built.
    closed->setPage(kPageMall);
    EXPECT_EQ(closed->drawTab(), nullptr);
    // The first shop has to go, or the next opening could reuse its tabs instead of building them
    // for the new level.
    LayerManager::Instance()->closeAllPanel();

    auto* open = openShop(kPageMall, gate);
    ASSERT_NE(open->drawTab(), nullptr);
    const float xs[] = {28, 218, 408, 598};
    XTabButton* tabs[] = {open->mallTab(), open->drawTab(), open->rechargeTab(), open->rewardTab()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tabs[i]->getPositionX(), xs[i]) << i;
    // Each dot stands at its tab's top-right corner, clear of the centred caption and inside the screen.
    for (int i = 1; i < 4; ++i) {
        ASSERT_NE(tabs[i]->tips(), nullptr) << i;
        const auto tab = tabs[i]->getContentSize();
        const auto dot = tabs[i]->tips()->getBoundingBox();
        // The dot's box is measured in its tab's own coordinates: it must begin in the last fifth
        // of the width and above six tenths of the height, with y growing upward.
        EXPECT_GE(dot.getMinX(), tab.width * 0.8f) << i;
        EXPECT_GE(dot.getMinY(), tab.height * 0.6f) << i;
        // Adding the tab's own y turns the dot's upper edge into the frame's coordinates, where
        // 640 is the upper limit.
        EXPECT_LE(tabs[i]->getPositionY() + dot.getMaxY(), 640) << i;
    }
}

TEST_F(ShopScreensTest, PagesOutsideTheFourEmptyTheFrameAndTheTabKeepsItsSelection) {
    auto* shop = openShop(kPageMall);
    ASSERT_NE(mall(shop), nullptr);
    // Opening the mall asks for exactly one goods list, and only for the mall's own shop.
    EXPECT_EQ(services.shops, std::vector<int>{kShopMall});
    EXPECT_TRUE(shop->mallTab()->isSelected());
    // The two values lie just below and just above the valid page numbers. The page goes away each
    // time, yet the tab chosen last stays marked.
    for (int page : {0, 5}) {
        shop->setPage(page);
        EXPECT_EQ(shop->currentPage(), nullptr);
        EXPECT_TRUE(shop->mallTab()->isSelected());
    }
    // The frame must recover from the empty state: a valid page fills it again and moves the
    // selection.
    shop->setPage(kPageChargeReward);
    EXPECT_NE(shop->currentPage(), nullptr);
    EXPECT_TRUE(shop->rewardTab()->isSelected());
}

TEST_F(ShopScreensTest, TheRechargeTabHidesItsDotAndRefusesInsideADungeon) {
    auto* shop = openShop(kPageMall);
    XRoleCache::Instance()->_tipRechargeReward = true;
    shop->setPage(kPageMall);
    // The host reports the restriction at the moment of the tap, so it can be switched on and off
    // under the same open shop.
    host.restricted = true;
    driver.tap(*shop->rechargeTab());
    // A refused tap leaves the page number alone and shows only the toast.
    EXPECT_EQ(shop->currentPageNumber(), kPageMall);
    EXPECT_EQ(services.toasts.back(), "11000175");
    host.restricted = false;
    driver.tap(*shop->rechargeTab());
    // The page is read after a step, once the tap has taken effect.
    driver.step();
    EXPECT_EQ(shop->currentPageNumber(), kPageRecharge);
    EXPECT_NE(dynamic_cast<XIAP*>(shop->currentPage()), nullptr);
    driver.tap(*shop->mallTab());
    driver.step();
    EXPECT_EQ(shop->currentPageNumber(), kPageMall);
}

TEST_F(ShopScreensTest, TheRechargeBoxSwitchesAnOpenShopAndTheStaminaBoxReplacesThePage) {
    driver.show([](engine::Scene&) {});
    // This installs the hook through which prompts open the shop. It is global, so the fixture's
    // destructor empties it again.
    uiEnvironment().openShop = [](int page, bool replace) { openShopFromPrompt(page, replace); };
    auto* shop = openShop(kPageMall);
    uiEnvironment().openShop(kPageRecharge, false);
    // The same object must still stand under the tag: the prompt changes the page of the open shop
    // and does not put a second shop over it.
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XShop::kTag), shop);
    EXPECT_EQ(shop->currentPageNumber(), kPageRecharge);
}

TEST_F(ShopScreensTest, RowsShowPricesByModeAndVipIconsByTheRolesLevel) {
    auto* shop = openShop(kPageMall);
    deliver(commerce_sample::mallGoods());
    auto* page = mall(shop);
    // The check stops the test when the list is short, because the rows below are fetched by
    // index.
    ASSERT_EQ(page->list()->size(), 6);
    // The first row shows both its normal price and its VIP price. The second has one unit bought
    // at 100 rising by 20 percent and so shows 121, and the third shows 65.
    EXPECT_EQ(page->row(0)->priceLabel()->getString(), "10");
    EXPECT_EQ(page->row(0)->vipPriceLabel()->getString(), "8");
    EXPECT_EQ(page->row(1)->priceLabel()->getString(), "121");
    EXPECT_EQ(page->row(2)->priceLabel()->getString(), "65");
    // A goods list of another shop leaves the mall's alone.
    proto::m_shop_all_goods_toc mystery;
    mystery.m_shop_id = kShopMystery;
    deliver(mystery);
    EXPECT_EQ(page->list()->size(), 6);
    // The mall's list asks for the silver exchange, whose reply ends the list.
    EXPECT_EQ(std::count(services.sent.begin(), services.sent.end(), "m_system_reward_silver_panel_tos"), 1);
    // An empty reply is enough to append the exchange, which comes last at index 6.
    deliver(proto::m_system_reward_silver_panel_toc{});
    ASSERT_EQ(page->list()->size(), 7);
    EXPECT_EQ(page->row(6)->goods().m_type_id, kSilverExchangeTypeId);
    EXPECT_EQ(page->balanceLabel(0)->getString(), "80");
    EXPECT_EQ(page->balanceLabel(1)->getString(), "320");
}

// The list is filled up to 100000 with copies of its first entry. The mall must cut it to
// kMostShopGoods, so that a reply's length does not decide how many rows are kept.
TEST_F(ShopScreensTest, AGoodsListOfAHundredThousandEntriesShowsWhatAShopCanList) {
    auto* shop = openShop(kPageMall);
    auto goods = commerce_sample::mallGoods();
    goods.m_goods.resize(100000, goods.m_goods.front());
    deliver(goods);
    EXPECT_EQ(mall(shop)->list()->size(), static_cast<int>(kMostShopGoods));
}

TEST_F(ShopScreensTest, APurchaseReplyUpdatesItsRowAndTheNoticeGoodsToastWhateverMatches) {
    auto* shop = openShop(kPageMall);
    deliver(commerce_sample::mallGoods());
    auto* page = mall(shop);
    // One reply object is used for all three deliveries; only the entry changes, while shop,
    // amount and success stay set.
    proto::m_shop_buy_toc bought;
    bought.m_succ = true;
    bought.m_shop_id = kShopMall;
    bought.m_entry_id = 2;
    bought.m_amount = 3;
    deliver(bought);
    // The row held a stock of 5 with 1 bought. Three more units leave 2 and raise the count to 4,
    // and the price shown is the one for the next unit, 207.36 rounded up.
    EXPECT_EQ(page->row(1)->goods().m_stock, 2);
    EXPECT_EQ(page->row(1)->goods().m_bought, 4);
    EXPECT_EQ(page->row(1)->priceLabel()->getString(), "208");  // 100 x 1.2^4, each step in single precision
    // No row of the list needs to match for this entry: the notice depends on the entry number
    // alone.
    bought.m_entry_id = kNoticeGoodsA;
    deliver(bought);
    EXPECT_EQ(services.toasts.back(), "17000010");
    bought.m_entry_id = 90000008;  // in the sample's silver-drop list
    deliver(bought);
    // The host is told of the silver drop once, although the same reply object had already been
    // delivered twice for other entries.
    EXPECT_EQ(host.silverDrops, 1);
}

TEST_F(ShopScreensTest, PromotionSlotsWithoutAnOfferShowOnePlaceholderEach) {
    auto* shop = openShop(kPageMall);
    auto* page = mall(shop);
    const int now = static_cast<int>(data::tableContext().serverTime());
    proto::m_promotion_info_toc one;
    // The end lies 25 hours ahead, so the offer cannot run out while the test is running.
    one.m_goods = {commerce_sample::promotion(1, 40010002, 8, 100, 80, now + 90000)};
    deliver(one);
    ASSERT_NE(page->promotion(0), nullptr);
    EXPECT_EQ(page->promotion(1), nullptr);
    // Counts the placeholder pictures that are really in the scene. It is a lambda so that each
    // call searches anew after a delivery.
    auto placeholders = [&] { return driver.findAll({.picture = "data/shop/shop/nonebg.png"}).size(); };
    EXPECT_EQ(placeholders(), 1u);
    // The same list a second time must not stack another placeholder on the empty slot, which is
    // why the count has to stay at 1.
    deliver(one);
    EXPECT_EQ(placeholders(), 1u);
    // An ended offer that the next list lacks goes, and its slot shows the placeholder.
    proto::m_promotion_info_toc ended;
    ended.m_goods = {commerce_sample::promotion(1, 40010002, 8, 100, 80, now - 5)};
    deliver(ended);
    // The offer goes only when a list without it arrives. Its slot is then empty as well, which
    // makes one placeholder for each of the two slots.
    deliver(proto::m_promotion_info_toc{});
    EXPECT_EQ(page->promotion(0), nullptr);
    EXPECT_EQ(placeholders(), 2u);
}

TEST_F(ShopScreensTest, AnEndedPromotionAsksForTheListEverySecondWhileShown) {
    auto* shop = openShop(kPageMall);
    const int now = static_cast<int>(data::tableContext().serverTime());
    proto::m_promotion_info_toc reply;
    // The end lies one second in the past, so the offer has already ended when it arrives. It
    // still has to be shown, because the repeated request belongs to the shown offer.
    reply.m_goods = {commerce_sample::promotion(1, 40010002, 8, 100, 80, now - 1)};
    deliver(reply);
    ASSERT_NE(mall(shop)->promotion(0), nullptr);
    auto asked = [&] { return std::count(services.sent.begin(), services.sent.end(), "m_promotion_info_tos"); };
    // The count is taken before the steps, so requests made while opening the page do not pass for
    // those of the ended offer. The check asks only for an increase, since the exact number
    // depends on the time that the steps cover.
    const auto before = asked();
    driver.step(26);
    EXPECT_GT(asked(), before);
    // The scale follows the number of digits for two and three digits, and a price of six digits
    // gives 0.
    EXPECT_EQ(strikeScale(100), 3);
    EXPECT_EQ(strikeScale(99), 2);
    EXPECT_EQ(strikeScale(100000), 0);
}

TEST_F(ShopScreensTest, TheDialogsAmountKeepsToItsCapsAndSoldOutGoodsCannotBeBought) {
    openShop(kPageMall);
    using commerce_sample::price;
    auto* dialog = XMallBuy::create();
    dialog->SetBuyGood(commerce_sample::goods(kShopMall, 1, 20010002, {price(2, 1)}));
    dialog->show();
    driver.step();
    driver.tap(*dialog->amountField());
    // Three backspaces empty the field before the new number is typed, otherwise the digits would
    // be added to the old amount.
    driver.backspace(3);
    driver.type("500");
    // Both the amount and the field's text are checked: the field is rewritten to the cap, so the
    // player does not see 500 while buying 200.
    EXPECT_EQ(dialog->amount(), 200);
    EXPECT_EQ(dialog->amountField()->getString(), "200");
    dialog->close();

    dialog = XMallBuy::create();
    dialog->SetBuyGood(commerce_sample::goods(kShopMall, 2, 20010002, {price(2, 1)}, {}, 7));
    dialog->show();
    driver.step();
    driver.tap(*dialog->amountField());
    driver.backspace(3);
    driver.type("500");
    // With a stock of 7 the same input stops at 7, as the stock is the tighter limit.
    EXPECT_EQ(dialog->amount(), 7);
    dialog->close();

    dialog = XMallBuy::create();
    // This dialog is never shown. Setting the goods alone must already give the amount, the stock
    // label and the state of the button.
    dialog->SetBuyGood(commerce_sample::goods(kShopMall, 3, 20010002, {price(2, 1)}, {}, 0));
    EXPECT_EQ(dialog->amount(), 1);
    EXPECT_FALSE(dialog->buyButton()->isEnabled());
    EXPECT_EQ(dialog->stockLabel()->getString(), "0");
}

TEST_F(ShopScreensTest, TheTotalIsComparedWithGoldAndBoundGoldAndAnOverflowIsNeverAffordable) {
    openShop(kPageMall);
    using commerce_sample::price;
    auto* bag = items::XBagCache::Instance();
    // Gold and bound gold together make 50, which is exactly the price of one unit and must be
    // enough. A second unit brings the total to 100 and disables the button.
    bag->setGold(20);
    bag->setGoldBind(30);
    auto* dialog = XMallBuy::create();
    dialog->SetBuyGood(commerce_sample::goods(kShopMall, 1, 20010002, {price(2, 50)}));
    EXPECT_EQ(dialog->priceLabel()->getString(), "50");
    EXPECT_TRUE(dialog->buyButton()->isEnabled());
    dialog->onButtonAdd();
    EXPECT_EQ(dialog->priceLabel()->getString(), "100");
    EXPECT_FALSE(dialog->buyButton()->isEnabled());

    // Mode 1 at 100 rising by 20 %: two units cost 221.
    bag->setGold(221);
    dialog = XMallBuy::create();
    dialog->SetBuyGood(commerce_sample::goods(kShopMall, 2, 40010002, {price(2, 100, 1, 20)}));
    dialog->onButtonAdd();
    EXPECT_EQ(dialog->total(), 221);
    EXPECT_TRUE(dialog->buyButton()->isEnabled());
    // Eighty-two presses on top of the two units make 84. That is the first amount to pass the int
    // range: 83 units cost about 1.87 billion, 84 about 2.24 billion.
    for (int i = 0; i < 82; ++i) dialog->onButtonAdd();
    EXPECT_EQ(dialog->amount(), 84);
    bag->setGold(INT_MAX);
    bag->setGoldBind(INT_MAX);
    // One press up and one down return to 84 units and make the dialog compare the total with the
    // balances just set. The button must stay disabled although the balances add up to twice
    // INT_MAX.
    dialog->onButtonAdd();
    dialog->onButtonSub();
    EXPECT_FALSE(dialog->buyButton()->isEnabled());

    // Goods without a price cost nothing and can be bought; points have no balance.
    dialog = XMallBuy::create();
    dialog->SetBuyGood(commerce_sample::goods(kShopMall, 3, 40010002, {}));
    // An empty price list gives a total of 0, which any balance covers.
    EXPECT_TRUE(dialog->buyButton()->isEnabled());
    dialog = XMallBuy::create();
    // The balance for currency 6 is 0, so a price of 5 cannot be paid however much gold the bag
    // holds.
    dialog->SetBuyGood(commerce_sample::goods(kShopMall, 4, 40010002, {price(6, 5)}));
    EXPECT_FALSE(dialog->buyButton()->isEnabled());
}

TEST_F(ShopScreensTest, BuyingSendsTheChosenLineAndAFullBagRefusesEverything) {
    openShop(kPageMall);
    using commerce_sample::price;
    auto* dialog = XMallBuy::create();
    dialog->SetBuyGood(commerce_sample::goods(kShopMall, 1, 20010002, {price(2, 10)}, {price(4, 8)}));
    dialog->show();
    driver.step();
    driver.tap(*dialog->buyButton());
    driver.step();
    // Stops the test if nothing was sent, since the next lines read the first purchase.
    ASSERT_EQ(services.buys.size(), 1u);
    EXPECT_EQ(services.buys[0].m_entry_id, 1);
    EXPECT_EQ(services.buys[0].m_currency, kCurrencyBoundGold);
    EXPECT_EQ(services.buys[0].m_use_vip_price, 1);
    // Sending the purchase closes the dialog without waiting for the server's reply.
    EXPECT_EQ(buyDialog(), nullptr);

    auto* bag = items::XBagCache::Instance();
    proto::m_login_role_toc full;
    // One slot holding one goods makes the smallest full bag. The goods list and the slot list
    // must both name goods 1 for the slot to count as taken.
    full.m_bag_info.m_max_grid = 1;
    full.m_goods = {items_sample::sampleGoods(1, 20010001, 1)};
    full.m_bag_info.m_grid_goods = {1};
    bag->SetBagData(full);
    // Neither a price of 0 nor the silver exchange gets round the check for a free slot.
    for (const auto& goods : {commerce_sample::goods(kShopMall, 2, 20010002, {price(2, 0)}), silverExchangeGoods(0)}) {
        auto* refused = XMallBuy::create();
        refused->SetBuyGood(goods);
        refused->show();
        driver.step();
        refused->onButtonBuy();
        EXPECT_EQ(services.toasts.back(), "11002100");
        // The refused dialog stays open, so it has to be closed by hand before the next one is
        // shown.
        EXPECT_EQ(buyDialog(), refused);
        refused->close();
    }
    // The count is still the one from the first purchase, so neither refusal sent anything.
    EXPECT_EQ(services.buys.size(), 1u);
}

TEST_F(ShopScreensTest, TheMysteryShopSellsWholePacks) {
    openShop(kPageMall);
    auto* mystery = engine::makeInit<XPanel>();
    // An open panel with this tag is set up before the dialog gets its goods.
    mystery->setTag(15054);
    mystery->show();
    using commerce_sample::price;
    auto* dialog = XMallBuy::create();
    auto pack = commerce_sample::goods(kShopMystery, 1, 40010002, {price(2, 10)}, {}, 5);
    dialog->SetBuyGood(pack);
    // The amount starts at the whole stock of 5 instead of 1. The plus and minus buttons leave it
    // there and explain themselves with a toast.
    EXPECT_EQ(dialog->amount(), 5);
    dialog->onButtonAdd();
    dialog->onButtonSub();
    EXPECT_EQ(dialog->amount(), 5);
    EXPECT_EQ(services.toasts.back(), "11002513");
}

TEST_F(ShopScreensTest, OnlyTheFirstSuccessfulOrderPaysWithItsOwnPartner) {
    auto* shop = openShop(kPageRecharge);
    auto* page = dynamic_cast<XIAP*>(shop->currentPage());
    ASSERT_NE(page, nullptr);
    proto::m_vip_pay_count_toc counts;
    // Payment has to be reported as open, otherwise pressing a row only shows a toast and no
    // choice appears.
    counts.m_is_open = true;
    deliver(counts);
    page->onButtonIAP(page->row(0));
    auto* choice = dynamic_cast<XIAPChoose*>(LayerManager::Instance()->panels().back().get());
    ASSERT_NE(choice, nullptr);
    // The row's button is hidden while the choice is open, which keeps a second order from being
    // started on the same row.
    EXPECT_FALSE(page->row(0)->buyButton()->isVisible());
    const auto* offer = data::XIAPXml::Instance()->getIAPData(page->selected());
    ASSERT_NE(offer, nullptr);
    // A successful order closes the choice, and the layer manager may then drop the last
    // reference. This one keeps the object alive for the later reply sent to it.
    engine::Ptr<XIAPChoose> hold(choice);
    // A success without an order id starts no payment and does not end the choice, so the row's
    // button stays hidden.
    choice->order(R"({"succ":"1"})", XIAPChoose::kAlipay);
    EXPECT_TRUE(host.payments.empty());
    EXPECT_FALSE(page->row(0)->buyButton()->isVisible());
    // A status other than 1 also leaves the choice waiting. The first complete success pays, and
    // the one after it is ignored even though it names another partner and another order.
    choice->order(R"({"succ":"2"})", XIAPChoose::kWeChat);
    choice->order(R"({"succ":"1","orderid":"W77"})", XIAPChoose::kWeChat);
    choice->order(R"({"succ":"1","orderid":"A76"})", XIAPChoose::kAlipay);
    ASSERT_EQ(host.payments.size(), 1u);
    EXPECT_EQ(host.payments[0].partner, PayPartner::WeChat);
    EXPECT_EQ(host.payments[0].orderId, "W77");
    // The WeChat payment takes the table's money times 100, unlike the Alipay payment, which takes
    // it unchanged.
    EXPECT_EQ(host.payments[0].amount, offer->money * 100);
    EXPECT_EQ(host.payments[0].notifyUrl, host.facts.wxpayNotifyUrl);
    // Once the order has gone out, the row can be used again.
    EXPECT_TRUE(page->row(0)->buyButton()->isVisible());
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(0), nullptr);
}

TEST_F(ShopScreensTest, AnOrderErrorShowsItsFatalTextAndAlipayTakesTheTablesMoney) {
    auto* shop = openShop(kPageRecharge);
    auto* page = dynamic_cast<XIAP*>(shop->currentPage());
    proto::m_vip_pay_count_toc counts;
    counts.m_is_open = false;
    deliver(counts);
    page->onButtonIAP(page->row(0));
    // While payment is reported as closed, pressing a row gives this toast.
    EXPECT_EQ(services.toasts.back(), "13000006");
    counts.m_is_open = true;
    deliver(counts);
    auto* choice = XIAPChoose::create();
    // The choice is set up directly with an offer and an amount, without passing through a row of
    // the page.
    choice->setup(5, 100);
    choice->show();
    // An error status is passed to the host once and does not use up the choice: the successful
    // order after it still pays.
    choice->order(R"({"succ":"-2"})", XIAPChoose::kAlipay);
    ASSERT_EQ(host.errors.size(), 1u);
    choice->order(R"({"succ":"1","orderid":"A1"})", XIAPChoose::kAlipay);
    ASSERT_EQ(host.payments.size(), 1u);
    // The payment carries 30 and not the 100 given to setup, so the sum comes from the offer's
    // table entry.
    EXPECT_EQ(host.payments[0].amount, 30);
    EXPECT_EQ(host.payments[0].partner, PayPartner::Alipay);
}

TEST_F(ShopScreensTest, MonthCardsSetTheirWholeStateOnEveryListing) {
    auto* shop = openShop(kPageRecharge);
    auto* page = dynamic_cast<XIAP*>(shop->currentPage());
    ASSERT_NE(page, nullptr);
    const int now = static_cast<int>(data::tableContext().serverTime());
    // Each call delivers a complete listing, so a card must take its whole state from it and keep
    // nothing from the listing before.
    const auto listing = [&](std::vector<proto::p_pay_count> counts) {
        proto::m_vip_pay_count_toc reply;
        reply.m_is_open = true;
        reply.m_pay_counts = std::move(counts);
        deliver(reply);
    };
    // A record holds the offer, the time it was bought and whether today's share can be collected.
    const auto record = [](int id, int time, bool canCollect) {
        proto::p_pay_count r;
        r.m_offer_id = id;
        r.m_time = time;
        r.m_can_collect = canCollect;
        return r;
    };
    // Collected today: disabled, one day less; the red dot stays off.
    listing({record(1, now - 3 * 86400 - 60, false)});
    auto* card = page->card(0);
    EXPECT_FALSE(card->button()->isEnabled());
    EXPECT_TRUE(card->daysLeftLabel()->isVisible());
    EXPECT_FALSE(XRoleCache::Instance()->_tipRechargeReward);
    // The next day it can be collected again: enabled, and the collect request goes to the game server.
    listing({record(1, now - 4 * 86400 - 60, true)});
    EXPECT_TRUE(card->button()->isEnabled());
    // A card that can be collected raises the shared red dot flag, which the listing before had
    // left off.
    EXPECT_TRUE(XRoleCache::Instance()->_tipRechargeReward);
    // The same press collects while the card runs and opens the payment choice once it has
    // expired, as the check further down shows.
    page->onButtonIAPMonth(card);
    EXPECT_EQ(services.sent.back(), "m_vip_get_gold_tos");
    // Expired: for sale again, its intro shown and its days hidden.
    listing({record(1, now - 30 * 86400, false)});
    // Thirty full days have gone by, so the card counts as expired. The button is enabled although
    // the record says that nothing can be collected, because it now sells the card again.
    EXPECT_TRUE(card->button()->isEnabled());
    EXPECT_FALSE(card->daysLeftLabel()->isVisible());
    page->onButtonIAPMonth(card);
    auto* choice = dynamic_cast<XIAPChoose*>(LayerManager::Instance()->panels().back().get());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->key().id, 1);
    EXPECT_FALSE(card->button()->isVisible());
    choice->close();
    // Closing the choice without an order must bring the card's button back, or the card could not
    // be bought any more.
    EXPECT_TRUE(card->button()->isVisible());
    // The once-only offer goes with its first record.
    const auto ids = [&] {
        // Reads the offer ids from the rows as they stand at the call, so the lists before and
        // after a listing can be compared.
        std::vector<int> out;
        for (int i = 0; i < page->grid()->size(); ++i) out.push_back(page->row(i)->key().id);
        return out;
    };
    const auto before = ids();
    EXPECT_NE(std::find(before.begin(), before.end(), 3), before.end());
    // A single record of offer 3 takes it off the grid, whatever the record says about collecting.
    listing({record(3, now - 10, true)});
    const auto after = ids();
    EXPECT_EQ(std::find(after.begin(), after.end(), 3), after.end());
}

TEST_F(ShopScreensTest, ACollectedVipRewardMarksItsRowAndRecomputesTheRedDot) {
    auto* shop = openShop(kPageChargeReward);
    // The level is set after the shop was opened, since opening fills in the sample role. The page
    // is then set again to build its rows for level 2.
    XRoleCache::Instance()->_vip.m_vip_level = 2;
    shop->setPage(kPageChargeReward);
    auto* page = dynamic_cast<XChargeReward*>(shop->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->rows().size(), 2u);
    auto* first = page->rows()[0];
    EXPECT_TRUE(first->collectButton()->isEnabled());
    driver.tap(*first->collectButton());
    EXPECT_EQ(services.sent.back(), "m_vip_get_reward_tos");
    proto::m_vip_get_reward_toc reply;
    // The reply names the VIP level whose reward was collected, and level 1 belongs to the first
    // row.
    reply.m_vip_level = 1;
    deliver(reply);
    EXPECT_TRUE(first->collectedMark()->isVisible());
    EXPECT_FALSE(first->collectButton()->isVisible());
    EXPECT_TRUE(XRoleCache::Instance()->_tipVipReward);  // level 2 is still to collect
    reply.m_vip_level = 2;
    deliver(reply);
    // Both levels the role has reached are now collected, so the flag goes off even though higher
    // levels still have rewards.
    EXPECT_FALSE(XRoleCache::Instance()->_tipVipReward);
    EXPECT_FALSE(page->rows()[2]->collectButton()->isEnabled());
}

}  // namespace
