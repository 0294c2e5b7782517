/*
 * Checks that a GameAssembly connects the message handlers, table context and UI hooks to the
 * shell while it lives, and that its destructor disconnects them. Heartbeats sent through the
 * global dispatcher show whether a handler is attached, by moving the shell's clock or leaving it
 * alone. The ItemsPort tests cover maid card ownership and the order of two dialogs. Much of the
 * state lives in singletons and statics that outlast a test, so the tests set what they depend on
 * and put some of it back.
 */
#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "assembly/game_assembly.h"
#include "assembly/items_port.h"
#include "data/maid_tables.h"
#include "data/table_context.h"
#include "data/table_files.h"
#include "features/character/role_cache.h"
#include "features/companions/maid_cache.h"
#include "features/items/item_host.h"
#include "features/items/ui_host.h"
#include "hud/panels/new_func_tips.h"
#include "hud/tutorial/guide_panels.h"
#include "net/receive_queue.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/ui_environment.h"

namespace {

// Dispatches synchronously, so callers can check the clock right after; the intrusive pointer
// keeps the message alive during the call.
void deliverHeartbeat(int serverTime) {
    boost::intrusive_ptr<proto::m_system_heartbeat_toc> beat(new proto::m_system_heartbeat_toc);
    beat->m_server_time = serverTime;
    proto::g_dispatch_msg(beat.get());
}

TEST(GameAssembly, PlaysTheRealHandlersOnTheShellAndItsEndGivesTheDefaultsBack) {
    XRoleCache::Instance()->_role.m_attr.m_level = 12;
    // The clock is static, so it is zeroed to make sure that 1234 can only come from the heartbeat
    // below.
    XGame::_serverTime = 0;
    {
        assembly::GameAssembly assembly;
        deliverHeartbeat(1234);
        EXPECT_EQ(XGame::_serverTime, 1234) << "the heartbeat reply reaches the shell's clock";
        EXPECT_EQ(data::tableContext().roleLevel(), 12);
        EXPECT_EQ(data::tableContext().serverTime(), 1234);
        EXPECT_EQ(items::itemsHost().formatSilver(12345), XGame::formatSilver(12345));
        EXPECT_TRUE(uiEnvironment().openShop) << "the recharge and stamina boxes open the shop";
    }
    EXPECT_FALSE(uiEnvironment().openShop);
    deliverHeartbeat(5678);
    // The clock keeps its last value, as the second heartbeat finds no handler to store 5678.
    EXPECT_EQ(XGame::_serverTime, 1234) << "no handler outlives the assembly";
    // The role cache still holds level 12; the 0 comes from the default context being back in
    // place.
    EXPECT_EQ(data::tableContext().roleLevel(), 0);

    // A second assembly in the same process plays as the first did.
    assembly::GameAssembly again;
    deliverHeartbeat(5678);
    EXPECT_EQ(XGame::_serverTime, 5678);
    // The role cache outlives this test, so the level is put back for those that follow.
    XRoleCache::Instance()->_role.m_attr.m_level = 0;
}

TEST(GameAssembly, ALogOutForgetsTheOwnStallsEnd) {
    assembly::GameAssembly assembly;
    XGame::StallFinishTime = 4102444800;  // a stall open until 2100
    XLogin::clearCache();
    EXPECT_EQ(XGame::StallFinishTime, 0) << "the next role's stall screen would think its stall open";
}

TEST(ItemsPort, AMaidCardIsOwnedWhenAnOwnMaidIsOfItsKind) {
    TableFiles files;
    // A card's number is matched to a row's getid, and that row's id to the kind of an own maid:
    // 5002 leads to row 2, which the maid below has as m_nvpu_id.
    files.rows("maid.xml", R"(<maid id="1" getid="5001"/><maid id="2" getid="5002"/>)");
    data::XMaidXml::Instance()->loadXml();
    auto& own = XMaidCache::Instance()->_own.m_nvpu_list;
    own.resize(1);
    own[0].m_id = 900;
    own[0].m_nvpu_id = 2;
    const assembly::ItemsPort port;
    EXPECT_TRUE(port.ownsMaidOfCard(5002));
    EXPECT_FALSE(port.ownsMaidOfCard(5001));
    // 900 is the maid's own id, which must not be mistaken for a card number.
    EXPECT_FALSE(port.ownsMaidOfCard(900));
    // Empties the shared cache through the reference, which also tests the case of no maids.
    own.clear();
    EXPECT_FALSE(port.ownsMaidOfCard(5002));
}

TEST(ItemsPort, TheNewItemPromptWaitsUntilTheNewFunctionCardIsClosed) {
    mirewood_test::Driver driver;
    assembly::ItemsPort port;
    proto::p_goods goods;
    goods.m_id = 77;
    goods.m_name = "Iron Sword";
    auto* layers = LayerManager::Instance();
    // A card of an unknown function: its button closes it at once.
    driver.show([&](engine::Scene&) {
        items::loadItemSheets();
        showNewFuncTips(999);
        // Asked for while the card is up, so the port has to hold the prompt back.
        port.promptWear(goods, false);
    });
    ASSERT_NE(layers->getDialogByTag(XNewFuncTips::kTag), nullptr);
    EXPECT_EQ(layers->getDialogByTag(XNewHandPutonLayer::kTag), nullptr) << "the prompt is not stacked on the card";
    // Closing the card is what releases the waiting prompt; nothing calls promptWear again before
    // the checks below.
    driver.tapPicture("data/dungeon/jhll/exit1.png");
    EXPECT_EQ(layers->getDialogByTag(XNewFuncTips::kTag), nullptr);
    auto* prompt = dynamic_cast<XNewHandPutonLayer*>(layers->getDialogByTag(XNewHandPutonLayer::kTag));
    ASSERT_NE(prompt, nullptr) << "the prompt follows once the card is gone";
    EXPECT_EQ(prompt->_goods.m_id, 77);

    // With no card up, the prompt opens at once.
    prompt->onButtonCancel();
    driver.show([&](engine::Scene&) { port.promptWear(goods, false); });
    EXPECT_NE(layers->getDialogByTag(XNewHandPutonLayer::kTag), nullptr);
}

}  // namespace
