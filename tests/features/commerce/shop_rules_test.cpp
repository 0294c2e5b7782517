// The shop rules without a window: prices and totals in their single-precision steps, the price line a purchase
// takes, the amount and affordability of the purchase dialog, and the silver exchange.

#include <gtest/gtest.h>

#include <climits>

#include "data/game_config.h"
#include "features/commerce/sample_shop.h"
#include "features/commerce/shop/shop_price.h"
#include "features/commerce/shop/shop_rules.h"
#include "features/items/bag_cache.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"

namespace {

using namespace commerce;

// Each row names its case, and the price rule reads as base, mode and rise, followed by the units
// already bought. The step row gives 50 + 3 x 5 = 65. A mode outside the known ones gives 0, and a
// percent price that outgrows the int range is held at INT_MAX.
TEST(ShopPrice, UnitPricesFollowTheirModeInTheGamesSteps) {
    struct Case {
        const char* what;
        PriceRule rule;
        int bought;
        std::int64_t price;
    };
    const Case cases[] = {
        {"fixed", {100, kPriceFixed, 50}, 9, 100},
        {"percent, none bought", {100, kPricePercent, 10}, 0, 100},
        // 1 + 20/100 in single precision lies a little above 1.2: the unit rounds up to 121.
        {"percent 20, one bought", {100, kPricePercent, 20}, 1, 121},
        {"percent 10, two bought", {100, kPricePercent, 10}, 2, 122},
        {"step", {50, kPriceStep, 5}, 3, 65},
        {"unknown mode", {100, 7, 5}, 3, 0},
        {"percent far past the int range", {100, kPricePercent, 20}, 200, INT_MAX},
    };
    // The loop uses EXPECT and a trace, so a failing row is reported by its name and the later
    // rows still run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(unitPrice(c.rule, c.bought), c.price);
    }
}

// The last two arguments are the units already bought and the units wanted. A total prices each
// unit at its own position, so a purchase that starts after one unit at 10 rising by 2 costs 12,
// 14 and 16, and not three times the first price.
TEST(ShopPrice, TotalsSumEachUnitAndSaturateInsteadOfWrapping) {
    EXPECT_EQ(totalPrice({10, kPriceStep, 2}, 1, 3), 12 + 14 + 16);
    // The first unit costs 100 and the second 121, because the rounding up happens for each unit
    // before the sum.
    EXPECT_EQ(totalPrice({100, kPricePercent, 20}, 0, 2), 221);
    EXPECT_EQ(totalPrice({100, kPricePercent, 20}, 1, 1), 121);
    EXPECT_EQ(totalPrice({30, kPriceFixed, 0}, 0, 4), 120);
    EXPECT_EQ(totalPrice({30, 9, 0}, 0, 4), 0);
    // 84 units at 100 rising by 20 % pass the int range; the total holds at its end and is never affordable.
    const auto huge = totalPrice({100, kPricePercent, 20}, 0, 84);
    EXPECT_EQ(huge, INT_MAX);
    // The balance here is four times the total and is still refused: a total of INT_MAX means that
    // the real sum is unknown, so no balance may match it.
    EXPECT_FALSE(affordable(std::int64_t{INT_MAX} * 4, huge));
    EXPECT_EQ(totalPrice({INT_MAX, kPriceFixed, 0}, 0, 3), INT_MAX);
    EXPECT_EQ(totalPrice({INT_MAX, kPriceStep, INT_MAX}, INT_MAX, 5), INT_MAX);
    // A negative base is summed as it stands. The refusal comes from the affordability check,
    // which turns down a total below zero but lets a total of exactly zero pass with an empty
    // purse.
    EXPECT_EQ(totalPrice({-50, kPriceFixed, 0}, 0, 2), -100);
    EXPECT_FALSE(affordable(1000, -100));
    EXPECT_TRUE(affordable(50, 50));
    EXPECT_TRUE(affordable(0, 0));
}

// The sample lines read as currency, base, mode and rise, so the VIP line is 8 bound gold rising
// by 1 for each unit. The chosen line keeps a flag telling whether it came from the VIP list.
TEST(ShopRules, APurchaseTakesTheVipLineOnlyWithAVipLevel) {
    using commerce_sample::price;
    auto goods = commerce_sample::goods(10001, 1, 20010002, {price(2, 10)}, {price(4, 8, 2, 1)});
    const auto vip = chosenPrice(goods, 1);
    EXPECT_EQ(vip.kind, kCurrencyBoundGold);
    EXPECT_EQ(vip.rule.base, 8);
    EXPECT_EQ(vip.rule.mode, kPriceStep);
    EXPECT_EQ(vip.vipFlag, 1);
    const auto normal = chosenPrice(goods, 0);
    EXPECT_EQ(normal.kind, kCurrencyGold);
    EXPECT_EQ(normal.vipFlag, 0);
    // With both price lists empty the choice falls back to currency 0 and a rule that totals 0,
    // even for a role with a VIP level.
    goods.m_price.clear();
    goods.m_vip_price.clear();
    const auto free = chosenPrice(goods, 3);
    EXPECT_EQ(free.kind, 0);
    EXPECT_EQ(totalPrice(free.rule, 0, 5), 0);
    // The silver exchange costs its field 11 in bound gold.
    const auto exchange = chosenPrice(silverExchangeGoods(0), 0);
    EXPECT_EQ(exchange.kind, kCurrencyBoundGold);
    EXPECT_EQ(exchange.rule.mode, kPriceFixed);
}

TEST(ShopRules, TheSilverExchangeTakesTheVipPriceFromItsLevelOn) {
    auto& bank = data::XGameConfigXml::Instance()->bank;
    // This is a copy, while bank refers to the shared configuration. The copy is written back at
    // the end so that later tests read the loaded values.
    const auto saved = bank;
    bank.gold = 10;
    bank.glodvip = 8.7f;
    bank.viplevel = 3;
    // The exchange goods carry their price in m_bought, not a count. Level 2 is below the limit of
    // 3 and pays 10; level 3 pays 8.7 cut down to 8.
    EXPECT_EQ(silverExchangeGoods(2).m_bought, 10);
    EXPECT_EQ(silverExchangeGoods(3).m_bought, 8);
    const auto goods = silverExchangeGoods(5);
    EXPECT_EQ(goods.m_type_id, kSilverExchangeTypeId);
    EXPECT_TRUE(goods.m_limited);
    EXPECT_EQ(goods.m_stock, kSilverExchangeStock);
    bank = saved;
}

TEST(ShopRules, TheAmountKeepsToTheStockOrTo200AndSoldOutIsNeverAllowed) {
    using commerce_sample::price;
    const auto unlimited = commerce_sample::goods(10001, 1, 20010002, {price(2, 1)});
    const auto seven = commerce_sample::goods(10001, 2, 20010002, {price(2, 1)}, {}, 7);
    const auto none = commerce_sample::goods(10001, 3, 20010002, {price(2, 1)}, {}, 0);
    // Without a stock limit the cap is 200, and an amount of 0 is raised to 1.
    EXPECT_EQ(purchaseAmount(unlimited, 500), 200);
    EXPECT_EQ(purchaseAmount(unlimited, 0), 1);
    EXPECT_EQ(purchaseAmount(seven, 500), 7);
    // Sold-out goods still get an amount of 1, so the amount alone never tells that a purchase is
    // impossible; purchaseAllowed has to refuse it, as it does below with a balance of 1000.
    EXPECT_EQ(purchaseAmount(none, 3), 1);
    EXPECT_TRUE(purchaseAllowed(seven, 7, 100, 7));
    EXPECT_FALSE(purchaseAllowed(seven, 7, 6, 7));
    EXPECT_FALSE(purchaseAllowed(none, 1, 1000, 1));
    EXPECT_TRUE(purchaseAllowed(unlimited, 200, 200, 200));
}

TEST(ShopRules, GoldAndBoundGoldPayTogetherAndSilverAlone) {
    items_sample::SampleHost host;
    items_sample::fillSampleBag(host);
    auto* bag = items::XBagCache::Instance();
    bag->setGold(20);
    bag->setGoldBind(30);
    EXPECT_EQ(purchaseBalance(kCurrencyGold), 50);
    EXPECT_EQ(purchaseBalance(kCurrencyBoundGold), 50);
    EXPECT_TRUE(affordable(purchaseBalance(kCurrencyGold), 50));
    EXPECT_EQ(purchaseBalance(kCurrencySilver), bag->silver());
    EXPECT_EQ(purchaseBalance(kCurrencyCrystal), bag->GetBagGoodNumByTypeId(kCrystalTypeId));
    EXPECT_EQ(purchaseBalance(kCurrencyPoints), 0);
    // A currency that the balance does not know counts as 0, so goods priced in it cannot be paid
    // for.
    EXPECT_EQ(purchaseBalance(3), 0);
    // Two balances near the top of the int range add up without wrapping.
    bag->setGold(INT_MAX);
    bag->setGoldBind(INT_MAX);
    EXPECT_EQ(purchaseBalance(kCurrencyGold), 2LL * INT_MAX);
    // Clears the shared pointer before the local host goes out of scope.
    items::setItemsHost(nullptr);
}

TEST(ShopRules, APurchaseLowersALimitedStockAndRaisesTheBoughtCount) {
    using commerce_sample::price;
    auto limited = commerce_sample::goods(10001, 2, 40010002, {price(2, 100, 1, 20)}, {}, 5, 0);
    // Three units lower the stock from 5 to 2 and raise the count from 0 to 3.
    applyPurchase(limited, 3);
    EXPECT_EQ(limited.m_stock, 2);
    EXPECT_EQ(limited.m_bought, 3);
    auto open = commerce_sample::goods(10001, 3, 40010002, {price(2, 50, 2, 5)}, {}, -1, 0);
    applyPurchase(open, 3);
    // The stock of unlimited goods is not counted down and stays at 0; only the bought count
    // moves. The next unit then costs 50 + 3 x 5 = 65.
    EXPECT_EQ(open.m_stock, 0);
    EXPECT_EQ(unitPrice(priceRule(open.m_price.front()), open.m_bought), 65);
    proto::m_shop_buy_toc reply;
    reply.m_shop_id = 10001;
    reply.m_entry_id = 3;
    // A row matches on both shop and entry. The same entry number under another shop gives -1.
    EXPECT_EQ(matchingRow({limited, open}, reply), 1);
    reply.m_shop_id = 30001;
    EXPECT_EQ(matchingRow({limited, open}, reply), -1);
}

}  // namespace
