// The fashion screen's rules and the screen with the sample list, on the headless driver.

#include <gtest/gtest.h>

#include "data/table_context.h"
#include "features/character/fashion/fashion_rules.h"
#include "features/character/fashion/fashion_screen.h"
#include "features/character/sample_role.h"
#include "features/support/model_fixture.h"
#include "foundation/message_dispatcher.h"
#include "foundation/time_utils.h"
#include "platform/engine/caches.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/texture.h"
#include "protocol/messages/growth/m_shizhuang_load_toc.h"
#include "protocol/messages/growth/m_shizhuang_shop_buy_tos.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_toc.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_tos.h"
#include "protocol/messages/growth/p_shizhuang_info.h"
#include "support/driver.h"
#include "support/node_finder.h"
#include "ui/layer_manager.h"

namespace {

using namespace character;

/// The server's time as the game keeps it: the driver's clock, which runs on with the frames.
class FrameClock : public data::TableContext {
public:
    // Integer division drops the part of a second, so 1999 ms reads as 1.
    long long serverTime() const override { return CurrentTimeMillis() / 1000; }
};

// Puts a clock and fake services behind the game's global pointers for the length of one test.
// Members are built before the constructor's body and destroyed after the destructor's, so the
// globals point only at live objects.
class FashionTest : public ::testing::Test {
protected:
    FashionTest() {
        features::setGameServices(&services);
        data::setTableContext(&clock);
    }
    // The panels close while the fake services are still installed. The pointers to them and to
    // the item host are cleared afterwards.
    ~FashionTest() override {
        data::setTableContext(nullptr);
        LayerManager::Instance()->closeAllPanel();
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
    }
    // Shows the screen and then plays the server's part by dispatching the list. The layer is
    // pushed first, so the message reaches a screen that is already open. The result is null when
    // no dialog has the tag or it is of another type.
    XFashionLayer* open(const proto::m_shizhuang_shop_info_toc& list) {
        driver.show([this](engine::Scene&) {
            character_sample::fillRoleAndBag(host, 1);
            XFashionLayer::create()->push();
        });
        // The parameter is const and the dispatcher is handed a plain pointer, so a local copy
        // goes out. It lives only until this function returns.
        auto copy = list;
        CMessageDispatcher::Instance()->dispatchMsg(proto::m_shizhuang_shop_info_toc::kName, &copy);
        return dynamic_cast<XFashionLayer*>(LayerManager::Instance()->getDialogByTag(XFashionLayer::kTag));
    }

    FrameClock clock;
    mirewood_test::Driver driver;
    FakeServices services;
    items::XItemsUiHost host;
};

TEST_F(FashionTest, ADayOrMoreShowsDaysAndLessCountsDown) {
    data::XFashionData robe;
    robe.type_id = 7;
    proto::p_shizhuang_info owned;
    owned.m_type_id = 7;
    // Exactly 86400 seconds remain at time 1000, which is one whole day: days is 1 and the
    // countdown stays 0. One second less, below, gives a countdown of 86399.
    owned.m_end_time = 1000 + 86400;
    auto action = fashionAction(robe, {owned}, 1000);
    EXPECT_EQ(action.days, 1);
    EXPECT_EQ(action.countdown, 0);
    EXPECT_EQ(action.mode, kFashionTakeOff);
    owned.m_end_time = 1000 + 86399;
    // The first call left this flag at its default and expected the take-off mode; clearing it
    // must turn the same owned fashion to wear.
    owned.m_is_load = false;
    action = fashionAction(robe, {owned}, 1000);
    EXPECT_EQ(action.countdown, 86399);
    EXPECT_EQ(action.mode, kFashionWear);
    // With nothing owned the price alone decides: 0 leads to the go mode, 10 to buying.
    robe.price = 0;
    EXPECT_EQ(fashionAction(robe, {}, 1000).mode, kFashionGo);
    robe.price = 10;
    EXPECT_EQ(fashionAction(robe, {}, 1000).mode, kFashionBuy);
}

TEST_F(FashionTest, OwnedFashionsSumTheirBonusesEvenWithoutAFigure) {
    auto* screen = open(character_sample::sampleFashions());
    ASSERT_NE(screen, nullptr);
    // The crown has no figure: three of the four are listed, worn first.
    EXPECT_EQ(screen->list()->size(), 3);
    EXPECT_EQ(screen->sums().at(1), 200 + 300);  // the robe's and the crown's HP
    EXPECT_EQ(screen->sums().at(5), 30 + 150);
    // The 500 is the 200 + 300 of kind 1, yet it is expected in the fifth row: rows don't follow
    // the kinds' numbers.
    EXPECT_EQ(screen->sumRow(4)->getString(), bonusLine(1, 500));
    EXPECT_EQ(screen->mode(), kFashionTakeOff);
}

TEST_F(FashionTest, WithNothingOwnedTheSumsShowNothing) {
    auto* screen = open({});
    for (int row = 0; row < 5; ++row) {
        // A kind without any bonus still has its line, with 0 as the value, rather than a blank
        // row.
        EXPECT_EQ(screen->sumRow(row)->getString(), bonusLine(kSummedKinds[row], 0)) << row;
    }
    EXPECT_EQ(screen->mode(), kFashionBuy);
    screen->onButtonBuy();
    // The count is asserted before the message is indexed, so a missing request ends the test
    // instead of reading past the end.
    ASSERT_EQ(services.sentOf<proto::m_shizhuang_shop_buy_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_shizhuang_shop_buy_tos>()[0].m_type_id, 60010001);
    EXPECT_EQ(services.sentOf<proto::m_shizhuang_shop_buy_tos>()[0].m_price_type, 2);
}

TEST_F(FashionTest, TheBoxesKeepInsideTheirFramesAndClearOfTheButton) {
    auto* screen = open(character_sample::sampleFashions());
    ASSERT_NE(screen, nullptr);
    // Turns a node's own rectangle into world coordinates, so that nodes under different parents
    // can be compared.
    auto box = [](const engine::Node& node) {
        return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
    };
    // The picture must occur exactly once, or the box measured might be another node's. A lambda
    // that returns a value can't use ASSERT, so a missing picture is reported and an empty
    // rectangle returned.
    auto pictureBox = [&](const char* file) {
        const auto found = mirewood_test::findNodes(*screen, {.picture = file});
        EXPECT_EQ(found.size(), 1u) << file;
        return found.empty() ? engine::Rect{} : box(*found.front());
    };
    // Clear of a frame's rim and its inner line, and a little more.
    constexpr float kRim = 16;
    // The margin applies on all four sides and touching it passes: in an outer span of 0 to 100
    // with margin 16, an inner span of 16 to 84 fits.
    auto inside = [&](const engine::Rect& inner, const engine::Rect& outer, float margin) {
        return inner.getMinX() >= outer.getMinX() + margin && inner.getMaxX() <= outer.getMaxX() - margin &&
               inner.getMinY() >= outer.getMinY() + margin && inner.getMaxY() <= outer.getMaxY() - margin;
    };
    const auto sums = pictureBox("data/role/fashion/attr.png");
    const auto bonuses = pictureBox("data/role/fashion/attrfg.png");
    EXPECT_TRUE(inside(sums, pictureBox("data/role/fashion/10.png"), kRim));
    EXPECT_TRUE(inside(bonuses, pictureBox("data/role/fashion/9.png"), kRim));
    // Y grows upwards here, so the box's lower edge must be at least 4 above the button's upper
    // edge.
    EXPECT_GE(bonuses.getMinY(), box(*screen->actionButton()).getMaxY() + 4) << "the bonus box sits on the button";
    const auto* getWay = driver.findText("Sold in the mall");
    ASSERT_NE(getWay, nullptr);
    EXPECT_LE(bonuses.getMaxY(), box(*getWay).getMinY());
    for (int row = 0; row < 5; ++row) EXPECT_TRUE(inside(box(*screen->sumRow(row)), sums, 4)) << row;
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(inside(box(*screen->bonusRow(row)), bonuses, 4)) << row;
}

TEST_F(FashionTest, TheRingsSheetLoadsWithStraightColours) {
    // The screen is opened only for the textures it brings in, so the returned pointer is dropped.
    // The cache is then asked under the file's full path.
    open(character_sample::sampleFashions(2));
    auto* ring = engine::TextureCache::getInstance()->getTextureForKey(
        engine::FileUtils::Instance()->fullPathForFilename("plist/uieffect/loginselectrole_0.pvr.ccz"));
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->sourcePremultiplied()) << "its colours were multiplied at upload";
    // This setting belongs to the image loader as a whole, not to one texture, so a changed value
    // would carry over to images loaded later.
    EXPECT_TRUE(engine::Image::PVRImagesHavePremultipliedAlpha()) << "and the loader is told so again after";
}

TEST_F(FashionTest, TheCountdownAsksForTheListWhenItEnds) {
    auto list = character_sample::sampleFashions(6);
    auto* screen = open(list);
    // Worn fashions are listed first, so the second item is picked to get one that is owned but
    // not worn.
    screen->onListItemSelected(dynamic_cast<XFashionRoleItemLayer*>(screen->list()->getItem(1)), 1);
    EXPECT_EQ(screen->mode(), kFashionWear);
    // Opening the screen may already have sent requests, so the checks count from here.
    const auto before = services.sentOf<proto::m_shizhuang_shop_info_tos>().size();
    // The clock runs on with the frames, so these 192 frames carry it past the end of the
    // countdown. Exactly one more request is expected, not one for each frame after the end.
    driver.step(24 * 8);
    EXPECT_EQ(services.sentOf<proto::m_shizhuang_shop_info_tos>().size(), before + 1);

    // Any action's answer asks again too.
    proto::m_shizhuang_load_toc worn;
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_shizhuang_load_toc::kName, &worn);
    EXPECT_EQ(services.sentOf<proto::m_shizhuang_shop_info_tos>().size(), before + 2);
}

}  // namespace
