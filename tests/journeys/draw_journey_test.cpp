// The divine-weapon draw with the local server: the free draw opens its box and gives a prize; "draw again" from the
// result is a paid draw, whose price the server takes, and its result takes the first one's place.

#include <gtest/gtest.h>

#include "data/game_config.h"
#include "features/commerce/shop/draw_page.h"
#include "features/commerce/shop/shop_frame.h"
#include "features/items/bag_cache.h"
#include "game/navigation.h"
#include "journeys/new_role.h"
#include "ui/layer_manager.h"

namespace mirewood_test {
namespace {

// Taps on the client's shop page and result dialog start the draws, and waitFor polls until the
// server's replies show in the bag cache, the page's countdown or a new dialog. Both helpers look
// their panel up afresh by tag, so a polled condition notices a dialog that appears or is
// replaced. The free draw has to come first, because its result carries the button for the paid
// one.
constexpr int kGold = 500;

commerce::XShenBingActiveLayer* result() {
    return dynamic_cast<commerce::XShenBingActiveLayer*>(
        LayerManager::Instance()->getDialogByTag(commerce::XShenBingActiveLayer::kTag));
}

// Null while the shop is closed and also while it shows another page, so it can be polled during
// opening.
commerce::XShenBingPage* drawPage() {
    auto* shop = dynamic_cast<commerce::XShop*>(LayerManager::Instance()->getDialogByTag(commerce::XShop::kTag));
    return shop ? dynamic_cast<commerce::XShenBingPage*>(shop->currentPage()) : nullptr;
}

TEST(DrawJourney, AFreeDrawThenDrawAgainForGold) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) { role.numbers["gold"] = kGold; }));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    ASSERT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->gold() == kGold; }, kReplyFrames, "the gold"));

    nav::openShop(commerce::kPageDraw);
    ASSERT_TRUE(driver.waitFor([] { return drawPage() != nullptr; }, 24, "the draw page"));
    driver.step(24);
    ASSERT_FALSE(drawPage()->countdown().running());
    driver.tap(*drawPage()->singleButton());
    EXPECT_EQ(drawPage()->lastKind(), commerce::kDrawFree);
    ASSERT_TRUE(driver.waitFor([] { return result() != nullptr; }, kReplyFrames, "the result"));
    EXPECT_EQ(result()->kind(), commerce::kDrawFree);
    // The free draw's clock starts.
    ASSERT_TRUE(driver.waitFor([] { return drawPage()->countdown().running(); }, kReplyFrames, "the next free draw"));
    // The dialog is up before its buttons are, so the tap on the again button must wait for them.
    ASSERT_TRUE(driver.waitFor([] { return result()->buttonsShown(); }, 24 * 10, "the result's buttons"));
    EXPECT_EQ(items::XBagCache::Instance()->gold(), kGold);

    auto* first = result();
    driver.tap(*first->againButton());
    const int price = data::XGameConfigXml::Instance()->shenBing.lotteryone;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            // Both kinds of gold are summed, so the check holds whichever one pays: at a price of
            // 30, 500 must become 470.
            const auto* bag = items::XBagCache::Instance();
            return bag->gold() + bag->goldBind() == kGold - price;
        },
        kReplyFrames, "the draw paid"));
    // The old pointer is only compared, not dereferenced, as its dialog may be gone by now.
    ASSERT_TRUE(driver.waitFor([first] { return result() != nullptr && result() != first; }, kReplyFrames,
                               "the second result"));
    EXPECT_EQ(result()->kind(), commerce::kDrawSingle);
}

}  // namespace
}  // namespace mirewood_test
