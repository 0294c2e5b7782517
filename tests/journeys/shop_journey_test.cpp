// The mall with the local server: two units of goods whose price rises 20 % with each unit bought cost 100 and 121;
// the dialog shows 221, the server takes 221 gold and the goods come into the bag.

#include <gtest/gtest.h>

#include "features/commerce/shop/mall.h"
#include "features/commerce/shop/mall_buy.h"
#include "features/commerce/shop/shop_frame.h"
#include "features/items/bag_cache.h"
#include "game/navigation.h"
#include "journeys/new_role.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/layer_manager.h"
#include "ui/list.h"

namespace mirewood_test {
namespace {

// The item type counted in the bag at the end; the expected count of 2 holds because the new role
// owns none of it before the purchase.
constexpr int kStarStone = 40010002;
// The goods are told apart by this entry id, so the test does not depend on where the row stands
// in the list.
constexpr int kRisingEntry = 2;

// Null while the shop is closed or shows another page. The page is looked up again on each call,
// so no pointer is kept from one frame to the next.
commerce::XMall* mall() {
    auto* shop = dynamic_cast<commerce::XShop*>(LayerManager::Instance()->getDialogByTag(commerce::XShop::kTag));
    return shop ? dynamic_cast<commerce::XMall*>(shop->currentPage()) : nullptr;
}

// Null until the page is open and holds the entry, which lets the waits below use it as their
// condition.
commerce::XMallItem* risingRow() {
    auto* page = mall();
    if (page == nullptr) return nullptr;
    for (int i = 0; i < page->list()->size(); ++i) {
        auto* row = page->row(i);
        if (row != nullptr && row->goods().m_entry_id == kRisingEntry) return row;
    }
    return nullptr;
}

TEST(ShopJourney, TwoUnitsRisingByTwentyPercentCost221) {
    JourneyFixture journey;
    // 500 gold covers the 221 for both units and leaves 279, the amount that the wait after the
    // purchase looks for.
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) { role.numbers["gold"] = 500; }));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    ASSERT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->gold() == 500; }, kReplyFrames, "the gold"));

    nav::openShop(commerce::kPageMall);
    ASSERT_TRUE(driver.waitFor([] { return risingRow() != nullptr; }, kReplyFrames, "the mall's goods"));
    EXPECT_EQ(risingRow()->priceLabel()->getString(), "100");
    driver.tap(*risingRow()->buyButton());
    commerce::XMallBuy* dialog = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            // The capture by reference leaves the dialog found in the outer pointer, which the
            // lines after the wait use.
            dialog =
                dynamic_cast<commerce::XMallBuy*>(LayerManager::Instance()->getDialogByTag(commerce::XMallBuy::kTag));
            return dialog != nullptr;
        },
        24, "the purchase dialog"));
    // One press raises the amount from one unit to two, so the label shows the sum 100 + 121 and
    // not twice the first price.
    dialog->onButtonAdd();
    EXPECT_EQ(dialog->priceLabel()->getString(), "221");
    driver.tap(*dialog->buyButton());
    ASSERT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->gold() == 500 - 221; }, kReplyFrames,
                               "the gold taken"));
    // Checked once without a wait of its own, so it relies on the goods reaching the bag no later
    // than the gold leaves it.
    EXPECT_EQ(items::XBagCache::Instance()->GetBagGoodNumByTypeId(kStarStone), 2);
    // The row counts the two bought: the next unit costs 100 x 1.2^2, rounded up.
    ASSERT_TRUE(driver.waitFor([] { return risingRow() && risingRow()->goods().m_bought == 2; }, kReplyFrames,
                               "the row updated"));
    // Read after m_bought has reached 2, so the label belongs to the updated row. The expected 145
    // is one above the exact 144, as the second unit's 121 is one above 120; a change to the
    // rounding shows up here.
    EXPECT_EQ(risingRow()->priceLabel()->getString(), "145");
    EXPECT_EQ(risingRow()->goods().m_stock, 3);
}

}  // namespace
}  // namespace mirewood_test
