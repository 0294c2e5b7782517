// The maids inside the assembled game against the local server: a role meets a maid through her card, interacts
// with her, places her on the formation and sees the bonus, levels her up through the card roll, and washes her
// with two locks and keeps the result; a second player then opens her from a chat link and looks at the first
// player's maids.

#include <gtest/gtest.h>

#include "app/shell/game.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_card_roll.h"
#include "features/companions/maid_detail.h"
#include "features/companions/maid_formation.h"
#include "features/companions/maid_hub.h"
#include "features/companions/maid_levelup.h"
#include "features/companions/maid_link.h"
#include "features/companions/maid_other.h"
#include "features/companions/maid_wash.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "game/navigation.h"
#include "hud/frame/main_ui.h"
#include "journeys/new_role.h"
#include "net/send.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/items/m_item_use_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_load_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_toc.h"
#include "protocol/messages/maid_pet/p_friend_nvpu_info.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "server/handlers/item_store.h"
#include "server/store/database.h"
#include "ui/layer_manager.h"

namespace mirewood_test {
namespace {

using namespace companions;

constexpr int kCard = 50010001;
constexpr int kComb = 40010101;

template <class T>
T* panel(int tag) {
    return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(tag));
}

XMaidCache& cache() {
    return *XMaidCache::Instance();
}

TEST(MaidsJourney, AMaidIsMetPlacedLevelledWashedAndShownToAnotherPlayer) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 45;
        auto store = server::ItemStore::load(role);
        store.grant(kCard, 1);
        store.grant(kComb, 10);
        store.silver = 200000;
        store.save(role);
    }));
    Driver& driver = journey.driver();
    // A role past the first levels gets no welcome; whatever the start opened is closed.
    driver.step(48);
    LayerManager::Instance()->closeAllPanel();
    driver.step(2);
    const int owner = XGame::Instance()->_roleId;

    // Her card brings her.
    auto* bag = items::XBagCache::Instance();
    ASSERT_TRUE(driver.waitFor([&] { return bag->GetBagGoodNumByTypeId(kCard) == 1; }, kReplyFrames, "the card"));
    proto::m_item_use_tos use;
    use.m_goods_id = bag->GetBagGoodInfoByTypeId(kCard).m_id;
    proto::send(&use);
    ASSERT_TRUE(driver.waitFor([] { return cache().getMaidInfo(1) != nullptr; }, kReplyFrames, "the maid met"));

    // The hub lists her first; her card opens her detail, where she is interacted with.
    nav::openMaids();
    auto* hub = panel<XMaidLayer>(XMaidLayer::kTag);
    ASSERT_NE(hub, nullptr);
    auto* list = dynamic_cast<XMaidListPage*>(hub->page());
    ASSERT_TRUE(driver.waitFor([&] { return list->card(0) && list->card(0)->owned(); }, kReplyFrames, "her card"));
    EXPECT_EQ(list->card(0)->maidId(), 1);
    list->card(0)->onButtonEnter();
    auto* detail = panel<XMaidAttrLayer>(XMaidAttrLayer::kTag);
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->interactButton()->isEnabled());
    driver.tap(*detail->interactButton());
    ASSERT_TRUE(
        driver.waitFor([] { return cache().getMaidInfo(1)->m_friendly > 0; }, kReplyFrames, "her friendliness up"));
    EXPECT_FALSE(detail->interactButton()->isEnabled()) << "she rests now";

    // Sent to the formation, she takes the first place and the grid gives its bonus.
    driver.step(30);
    driver.tap(*detail->useButton());
    driver.step();
    auto* formation = dynamic_cast<XMaidFightPage*>(hub->page());
    ASSERT_NE(formation, nullptr);
    driver.tap(*formation->place(0));
    ASSERT_TRUE(driver.waitFor([] { return cache().getMyAllGridMaidNum() == 1; }, kReplyFrames, "her place"));
    const auto bonus = cache().getGridMaidAttrAdd();
    EXPECT_GT(bonus.front().m_attr_value, 0) << "her HP line";
    EXPECT_TRUE(driver.waitFor([&] { return formation->place(0)->goods().m_type_id == kCard; }, 24, "her cell"));

    // The level-up goes through the card roll; her first levels are sure.
    nav::openMaidAttributes(1, kAttrPageLevelUp);
    driver.step();
    ASSERT_TRUE(driver.tapPicture("data/maid/levelup/levelup1.png"));
    auto* roll = panel<XMaidLevelupSelectLayer>(XMaidLevelupSelectLayer::kTag);
    ASSERT_NE(roll, nullptr);
    driver.step();
    driver.tap(*roll->back(0));
    ASSERT_TRUE(driver.waitFor([] { return cache().getMaidInfo(1)->m_level == 2; }, kReplyFrames, "her next level"));
    EXPECT_TRUE(roll->success());
    ASSERT_TRUE(driver.waitFor([] { return panel<XMaidLevelupSelectLayer>(XMaidLevelupSelectLayer::kTag) == nullptr; },
                               24 * 6, "the roll over"));
    EXPECT_LT(bag->GetBagGoodNumByTypeId(kComb), 10);

    // Raised to the third quality on the server, she has three lines: two are locked for a wash, then kept.
    {
        server::store::Transaction tx(journey.server().world().database());
        tx.prepare("UPDATE maids SET level = 23, lines = ? WHERE role_id = ?")
            .bind(1, "1:1:3000:9000;2:5:4000:9000;3:7:5000:9000;")
            .bind(2, owner)
            .run();
        tx.commit();
    }
    LayerManager::Instance()->closePanel(XMaidAttrLayer::kTag);
    proto::m_nvpu_info_tos refresh;
    proto::send(&refresh);
    ASSERT_TRUE(driver.waitFor([] { return cache().getMaidInfo(1)->m_xilian_attrs.size() == 3; }, kReplyFrames,
                               "her three lines"));
    nav::openMaidAttributes(1, kAttrPageWash);
    driver.step();
    auto* wash = dynamic_cast<XMaidWashPage*>(panel<XMaidAttrLayer>(XMaidAttrLayer::kTag)->page());
    ASSERT_NE(wash, nullptr);
    driver.tap(*wash->lockBox(0));
    driver.tap(*wash->lockBox(2));
    EXPECT_EQ(wash->price(), 3000 + 3 * 1500);
    const int silver = bag->silver();
    driver.tap(*wash->washButton());
    ASSERT_TRUE(driver.waitFor([&] { return wash->pending(); }, kReplyFrames, "the wash result"));
    const auto* washed = cache().getMaidInfo(1);
    EXPECT_EQ(washed->m_xilian_new_attrs[0].m_attr_value, 3000);
    EXPECT_EQ(washed->m_xilian_new_attrs[2].m_attr_value, 5000);
    EXPECT_TRUE(driver.waitFor([&] { return bag->silver() == silver - 7500; }, kReplyFrames, "the price paid"));
    const int second = washed->m_xilian_new_attrs[1].m_attr_value;
    driver.step(30);
    driver.tap(*wash->keepButton());
    ASSERT_TRUE(driver.waitFor([&] { return !wash->pending(); }, kReplyFrames, "the result kept"));
    EXPECT_EQ(cache().getMaidInfo(1)->m_xilian_attrs[1].m_attr_value, second);
    const int link = cache().getMaidInfo(1)->m_id;
    LayerManager::Instance()->closeAllPanel();

    // A second player opens her from a chat link, then looks at the first player's maids.
    ASSERT_NO_FATAL_FAILURE(logOutByLinkError(journey));
    ASSERT_NO_FATAL_FAILURE(registerByHand(driver, "guest0202", "lanternway3"));
    ASSERT_NO_FATAL_FAILURE(createRole(journey));
    ASSERT_TRUE(driver.tapPicture("data/mainui/skipall1.png"));
    ASSERT_TRUE(driver.waitFor([] { return XMainUI::instance != nullptr && XMainUI::instance->_loadingStep > 100; },
                               kReplyFrames, "the second player in play"));
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    ASSERT_NE(XGame::Instance()->_roleId, owner);
    nav::showMaidLink(link);
    auto* card = panel<XMaidInfoLink>(XMaidInfoLink::kTag);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(driver.waitFor([&] { return card->maid().m_nvpu_id == 1; }, kReplyFrames, "the linked maid"));
    EXPECT_EQ(card->maid().m_xilian_attrs.size(), 3u);
    card->close();
    nav::openOtherMaids(owner, "owner");
    auto* others = panel<XMaidOtherLayer>(XMaidOtherLayer::kTag);
    ASSERT_NE(others, nullptr);
    ASSERT_TRUE(driver.waitFor([&] { return others->card(0) && others->card(0)->owned(); }, kReplyFrames,
                               "the first player's maids"));
    EXPECT_EQ(others->card(0)->maidId(), 1);
    EXPECT_FALSE(others->card(1)->isVisible());
}

}  // namespace
}  // namespace mirewood_test
