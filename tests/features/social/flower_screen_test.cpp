// The send-flowers dialog shows the flowers held as they change while it is open: a bouquet bought in the mall
// counts at once. Its offer of the mall keeps to the mall's own gate.

#include <gtest/gtest.h>

#include "data/game_config.h"
#include "data/social_tables.h"
#include "features/character/role_cache.h"
#include "features/commerce/shop/shop_frame.h"
#include "features/items/bag_cache.h"
#include "features/items/sample_bag.h"
#include "features/social/friends/send_flower.h"
#include "features/support/model_fixture.h"
#include "foundation/message_dispatcher.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"
#include "ui/text_node.h"
#include "ui/tips.h"

namespace {

// The send-flowers dialog is opened for another role over a sample bag that holds no bouquet. One
// test then puts a bouquet into the bag and follows the count on the label, and the other accepts
// the dialog's offer of the mall at two role levels. There is no fixture, so every test undoes its
// own changes to the shared caches, the configuration and the global pointers before its locals go
// out of scope.
constexpr int kBouquet = 80010002;
constexpr int kBouquetType = 2;

TEST(FlowerScreen, ABouquetBoughtWhileTheDialogIsOpenIsCountedAtOnce) {
    mirewood_test::Driver driver;
    items_sample::SampleHost host;
    items_sample::fillSampleBag(host);
    data::XFlowerXml::Instance()->loadXml();
    XSendFlower* dialog = nullptr;
    driver.show([&](engine::Scene&) {
        dialog = XSendFlower::create();
        dialog->setup(2002, "Rowan", 1);
        dialog->show();
    });
    ASSERT_NE(dialog, nullptr);
    const std::string held = textOf(TextId{12000044});
    // The label is a translated prefix followed by the number, so the prefix is looked up and the
    // check holds in any language.
    EXPECT_EQ(dialog->ownedLabel(kBouquetType)->getString(), held + "0");

    // The mall's purchase arrives as a goods update, which the bag takes first.
    proto::m_goods_update_toc bought;
    bought.m_goods = {items_sample::sampleGoods(90, kBouquet)};
    items::XBagCache::Instance()->UpdateBagData(bought.m_goods, {});
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_goods_update_toc::kName, &bought);
    EXPECT_EQ(dialog->ownedLabel(kBouquetType)->getString(), held + "1");

    LayerManager::Instance()->closeAllPanel();
    // The dialog is closed apart from the panels, and a frame runs before the bag is cleared and
    // the host removed, so no open dialog is left looking at them. The host is a local, hence the
    // reset of the global pointer.
    dialog->close();
    driver.step(1);
    items::XBagCache::Instance()->clear();
    items::setItemsHost(nullptr);
}

TEST(FlowerScreen, TheMallOfferedForAMissingFlowerOpensOnlyPastTheMallsGate) {
    mirewood_test::Driver driver;
    items_sample::SampleHost host;
    items_sample::fillSampleBag(host);
    FakeServices toasts;
    features::setGameServices(&toasts);
    data::XFlowerXml::Instance()->loadXml();
    // This is a reference into the shared configuration, so the copy below is needed to put the
    // old gate back.
    auto& gate = data::XGameConfigXml::Instance()->openUI.Shop;
    const auto kept = gate;
    gate = {.level = 5, .taskid = 0, .state = 0};
    auto& level = XRoleCache::Instance()->_role.m_attr.m_level;
    const int ownLevel = level;
    XSendFlower* dialog = nullptr;
    driver.show([&](engine::Scene&) {
        dialog = XSendFlower::create();
        dialog->setup(2002, "Rowan", 1);
        dialog->show();
    });
    ASSERT_NE(dialog, nullptr);
    const auto shop = [] { return LayerManager::Instance()->getDialogByTag(commerce::XShop::kTag); };
    // The two levels stand on either side of the gate at 5: 4 is the last one refused and 5 the
    // first one let in.
    for (const int roleLevel : {4, 5}) {
        SCOPED_TRACE(roleLevel);
        level = roleLevel;
        dialog->onButtonFlower(kBouquet);
        driver.step();
        auto* box = dynamic_cast<XTipsLayer*>(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag));
        ASSERT_NE(box, nullptr) << "the bag holds no bouquet";
        driver.tap(*box->okButton());
        driver.step();
        EXPECT_EQ(shop() != nullptr, roleLevel >= 5);
        // Toasts add up over both rounds. Level 4 gives one, and level 5 opens the shop without
        // another, so the total is 1 each time.
        EXPECT_EQ(toasts.toasts.size(), 1u) << "the gate says why, once";
    }
    EXPECT_EQ(toasts.toasts.front(), "T12000002|5");

    LayerManager::Instance()->closeAllPanel();
    dialog->close();
    driver.step(1);
    // Level and gate were changed through references and are restored here, and the services
    // pointer is reset because it points at a local.
    level = ownLevel;
    gate = kept;
    features::setGameServices(nullptr);
    items::XBagCache::Instance()->clear();
    items::setItemsHost(nullptr);
}

}  // namespace
