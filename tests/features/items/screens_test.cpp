// The item screens through real taps on the headless driver, with the sample bag.

#include <gtest/gtest.h>

#include "features/items/bag_screen.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/boost/level_up_page.h"
#include "features/items/boost/quality_route.h"
#include "features/items/details_popups.h"
#include "features/items/item_cells.h"
#include "features/items/piece_screens.h"
#include "features/items/sample_bag.h"
#include "features/items/source_panels.h"
#include "platform/engine/caches.h"
#include "support/driver.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/text_field.h"
#include "ui/tips.h"

namespace {

using namespace items;

class ItemScreensTest : public ::testing::Test {
protected:
    ~ItemScreensTest() override {
        LayerManager::Instance()->closeAllPanel();
        setItemsHost(nullptr);
    }
    std::size_t shown(const std::string& picture) const { return driver.findAll({.picture = picture}).size(); }
    mirewood_test::Driver driver;
    items_sample::SampleHost host;
};

TEST_F(ItemScreensTest, EveryAnimatedQualityIsCachedTheHighestToo) {
    driver.show([](engine::Scene&) { loadItemSheets(); });
    for (int quality = 3; quality <= 6; ++quality) {
        EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation("itemquality" + std::to_string(quality)), nullptr)
            << quality;
    }
}

TEST_F(ItemScreensTest, NamesUnderRewardCellsKeepToTheCellsWidth) {
    enum Fit { Whole, Smaller, Wrapped };
    struct Case {
        std::string name;
        Fit fit;
    };
    const Case cases[] = {
        {"Small Elixir", Whole},
        {"Iron Sword", Smaller},  // a little too wide at the cell's size
        {"Plain Needle Sword", Wrapped},
        {"Legendary Patched Vest", Wrapped},
        {"Legendary Needle Sword", Wrapped},
        {"Unbreakablewindsteelblade", Wrapped},  // one word longer than the cell is cut between letters
        {"\u4f20\u8bf4\u4e2d\u7684\u9488\u5251\u4e0e\u8865\u4e01\u80cc\u5fc3", Wrapped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XTextNode* name = cellName(c.name, 100);
        EXPECT_EQ(name->getString(), c.name);
        EXPECT_LE(name->getContentSize().width, 100);
        EXPECT_EQ(name->label()->getStringNumLines(), c.fit == Wrapped ? 2u : 1u);
        if (c.fit == Whole) {
            EXPECT_EQ(name->getFontSize(), 20);
        } else if (c.fit == Smaller) {
            EXPECT_LT(name->getFontSize(), 20);
        }
        EXPECT_GE(name->getFontSize(), 15);
        // One line sits on the cell's bottom edge, wrapped lines hang from the frame's.
        EXPECT_EQ(name->getAnchorPoint().y, c.fit == Wrapped ? 1 : 0);
    }
}

TEST_F(ItemScreensTest, DetailRefillsReplaceTheButtonsAndUnboundWearAsksOnce) {
    driver.show([this](engine::Scene&) {
        items_sample::fillSampleBag(host);
        openItemDetails(XBagCache::Instance()->GetBagGoodInfo(2), kFormRoleBag);
    });
    driver.step(2);
    EXPECT_EQ(shown("data/bag/details/wear1.png"), 1u);
    proto::m_equip_load_toc load;
    load.m_succ = true;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(CMessageDispatcher::Instance()->dispatchMsg("m_equip_load_toc", &load), 1);
    driver.step(1);
    EXPECT_EQ(shown("data/bag/details/wear1.png"), 1u);
    EXPECT_EQ(shown(kCloseNormal), 1u);

    ASSERT_TRUE(driver.tapPicture("data/bag/details/wear1.png"));
    driver.step(1);
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag) != nullptr, true);
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    driver.step(1);
    EXPECT_EQ(host.sent, std::vector<std::string>{"m_equip_load_tos"});
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag), nullptr);
}

TEST_F(ItemScreensTest, MultiSellTicksCheapGoodsAndSellsThemInOneRequest) {
    XBagLayer* bag = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        bag = XBagLayer::create();
        bag->show();
    });
    driver.step(2);
    EXPECT_FALSE(XBagCache::_showNewItemTips);
    bag->setChild(kBagGoods);
    driver.step(1);
    // The card is a single piece: its sell button enters multi-sell.
    auto* card = dynamic_cast<XBagItem2*>(bag->grid()->getItem(3));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->goods().m_id, 11);
    driver.tap(*card);
    driver.step(1);
    EXPECT_EQ(bag->selected().m_id, 11);
    ASSERT_TRUE(driver.tapPicture("data/bag/sellmony1.png"));
    driver.step(1);
    EXPECT_EQ(bag->mode(), 1);
    ASSERT_TRUE(driver.tapPicture("data/bag/sellselect1.png"));  // select all: the potions and forge stones
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    EXPECT_EQ(host.sent.back(), "m_bag_sell_tos");
    EXPECT_TRUE(host.sold.empty());  // single pieces only: the stacks are not offered, nothing was ticked
    bag->SellStateLink(kSellAll);
    bag->SelectStateLink();
    bag->SellOkStateLink();
    EXPECT_EQ(host.sold, (std::vector<int>{6, 7}));
}

TEST_F(ItemScreensTest, LevelUpPageAutoSelectsAndSendsTheFeed) {
    XEquipBoost* boost = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        boost = XEquipBoost::create();
        boost->setPage(kBoostLevelUp);
        boost->push();
        boost->SetBagItem(XBagCache::Instance()->GetBagGoodInfo(3));
    });
    driver.step(2);
    auto* page = dynamic_cast<XEquipBoostLevelUpPage*>(boost->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver.tapPicture("data/equipboost/levelup/autoselect1.png"));
    EXPECT_GT(page->getSelectEquipsExp(), 0);
    ASSERT_TRUE(driver.tapPicture("data/equipboost/levelup/levelup1.png"));
    EXPECT_EQ(host.sent.back(), "m_equip_level_up_tos");
    // A second auto-select over the same distinct units empties the cells.
    ASSERT_TRUE(driver.tapPicture("data/equipboost/levelup/autoselect1.png"));
    driver.step(30);  // the experience icons fly off and remove themselves
    boost->close();
    driver.step(1);
    EXPECT_EQ(boostSelection().m_id, 0);
}

TEST_F(ItemScreensTest, ComposePageOpensOnTheFirstRecipeAndSendsItsEquipment) {
    XPiece* panel = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        panel = XPiece::create();
        panel->push();
    });
    driver.step(2);
    auto* page = dynamic_cast<XPieceCompose*>(panel->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->counts().has_value());
    // 6 of 8 shards held, 3 universal shards, at most 2 of them: 2 used, 6 shards, enough.
    EXPECT_EQ(page->counts()->universalUsed(), 2);
    EXPECT_EQ(page->counts()->fragmentsUsed(), 6);
    ASSERT_TRUE(driver.tapPicture("data/piece/btncompair1.png"));
    EXPECT_EQ(host.sent.back(), "m_pieces_compose_tos");
}

TEST_F(ItemScreensTest, TheSellDialogsCountIsTypedOrSteppedWithinTheStack) {
    XBagSellLayer* dialog = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        dialog = XBagSellLayer::create();
        dialog->SetBuyGood(XBagCache::Instance()->GetBagGoodInfo(6));  // twelve elixirs
        dialog->show();
    });
    driver.tap(*dialog->countField());
    driver.backspace();
    driver.type("0");  // below one shows one
    EXPECT_EQ(dialog->count(), 1);
    EXPECT_EQ(dialog->countField()->getString(), "1");
    driver.type("9");  // nineteen is more than the stack
    EXPECT_EQ(dialog->count(), 12);
    EXPECT_EQ(dialog->countField()->getString(), "12");
    driver.backspace();
    EXPECT_EQ(dialog->count(), 1);
    ASSERT_TRUE(driver.tapPicture("data/shop/shop/buyadd1.png"));
    EXPECT_EQ(dialog->countField()->getString(), "2");
    ASSERT_TRUE(driver.tapPicture("data/shop/shop/buysub1.png"));
    driver.step(24);  // a button takes one click a second
    ASSERT_TRUE(driver.tapPicture("data/shop/shop/buysub1.png"));
    EXPECT_EQ(dialog->count(), 1);
    ASSERT_TRUE(driver.tapPicture("data/bag/sell1.png"));
    EXPECT_EQ(host.sent, std::vector<std::string>{"m_bag_sell_tos"});
}

TEST_F(ItemScreensTest, MaterialRowsShowTheirGoButtonOnlyForALinkThatLeadsSomewhere) {
    XEquipQualitylineItem* linked = nullptr;
    XBoostQualityUpLineItem* unlinked = nullptr;
    driver.show([&](engine::Scene& scene) {
        items_sample::fillSampleBag(host);
        linked = XEquipQualitylineItem::create();
        linked->SetInfo({.type_id = 40010001, .quality = 1, .sub_quality = 0, .count = 4}, false);
        scene.addChild(linked);
        unlinked = XBoostQualityUpLineItem::create();
        unlinked->SetInfo({.type_id = 20010001, .quality = 1, .sub_quality = 0, .count = 2}, true);
        unlinked->setPosition({0, 300});
        scene.addChild(unlinked);
    });
    driver.step(1);
    EXPECT_TRUE(linked->goButton()->isVisible());
    EXPECT_FALSE(unlinked->goButton()->isVisible());  // the item has no where-to-get link
    EXPECT_NE(driver.findText("Drops in Misty Cave"), nullptr);
    ASSERT_TRUE(driver.tapPicture("data/bag/goto1.png"));
    EXPECT_EQ(host.links, std::vector<std::string>{"event:fb_jiang_hu"});
}

TEST_F(ItemScreensTest, TheQualityRouteListsTheStepMaterialsAsRouteRows) {
    XBoostQualityUpLineLayer* route = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        route = XBoostQualityUpLineLayer::create();
        route->setSelectGoods(XBagCache::Instance()->GetBagGoodInfo(3));
        route->push();
    });
    driver.step(2);
    ASSERT_GT(route->materials()->size(), 0);
    for (int i = 0; i < route->materials()->size(); ++i) {
        EXPECT_NE(dynamic_cast<XBoostQualityUpLineItem*>(route->materials()->getItem(i)), nullptr) << i;
    }
}

TEST_F(ItemScreensTest, AHowToObtainPanelTakesThePlaceOfTheAttributesBelowTheHeader) {
    XGeneralDetails* popup = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        popup = XGeneralDetails::create();
        popup->setup(7, 40010001, 30, kFormMaterialSlot);
        popup->show();
    });
    driver.step(2);
    ASSERT_NE(driver.findText("Feeds the forge."), nullptr);
    popup->onButtonGetWay();
    driver.step(2);
    EXPECT_EQ(driver.findText("Feeds the forge."), nullptr);  // the description is part of the attributes
    EXPECT_EQ(driver.findAll({.picture = "data/bag/details/lanmu.png"}).size(), 0u);
    const auto* row = driver.findText("Sold in the mall");
    const auto* amount = driver.findText("Amount: 30");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(amount, nullptr);
    EXPECT_LT(row->convertToWorldSpace({0, row->getContentSize().height}).y, amount->convertToWorldSpace({0, 0}).y);
}

}  // namespace
