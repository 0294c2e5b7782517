// A stall between two players on one server: the player lists stones from the bag at the reference price + 10 %,
// a second player (a bare game link) browses the stall and buys; the gold comes to the seller once, the stall's list
// shrinks and the sale stands in the seller's records.

#include <gtest/gtest.h>

#include <algorithm>

#include "data/game_config.h"
#include "features/commerce/stall/own_stall.h"
#include "features/commerce/stall/stall_listing.h"
#include "features/commerce/stall/stall_records.h"
#include "features/commerce/stall/stall_rules.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "foundation/byte_array.h"
#include "game/navigation.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
#include "journeys/two_player_steps.h"
#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/role/m_role_stall_buy_toc.h"
#include "protocol/messages/role/m_role_stall_buy_tos.h"
#include "protocol/messages/role/m_role_stall_finish_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_tos.h"
#include "protocol/messages/role/m_role_stall_history_toc.h"
#include "protocol/messages/role/m_role_stall_request_toc.h"
#include "protocol/messages/role/m_role_stall_update_toc.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "server/core/protocol_glue.h"
#include "server/handlers/item_store.h"
#include "server/handlers/login_keys.h"
#include "server/wire_client.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/text_field.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

// The stones granted to the seller, put on sale and counted in the bag throughout the journey.
constexpr int kStarStone = 40010002;

// Null when no own stall is open. Callers ask again each time instead of keeping the pointer,
// which matters once the panels are closed and the stall is opened a second time.
commerce::XStallParentLayer* ownStall() {
    return dynamic_cast<commerce::XStallParentLayer*>(
        LayerManager::Instance()->getDialogByTag(commerce::XStallParentLayer::kTag));
}

TEST(StallJourney, ASecondPlayerBuysFromTheStallAndTheSellerSeesTheSale) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        auto store = server::ItemStore::load(role);
        // Of these six, four go on sale and two stay in the bag; the buyer takes three of the
        // four, so one is left on the stall at the end.
        store.grant(kStarStone, 6);
        store.save(role);
    }));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    // The client's bag must hold the stones before the stall opens, since openListing looks for
    // them among the cells of the stall's bag page.
    ASSERT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->GetBagGoodNumByTypeId(kStarStone) == 6; },
                               kReplyFrames, "the stones"));

    // The stall opens under its name; the stones go on sale at the reference price + 10 %.
    nav::openOwnStall();
    ASSERT_TRUE(driver.waitFor([] { return ownStall() != nullptr; }, 24, "the own stall"));
    driver.tap(*ownStall()->startButton());
    ASSERT_TRUE(driver.waitFor([] { return ownStall()->stalling(); }, kReplyFrames, "the stall open"));
    // Brings up the bag page that openListing searches; it comes after the stall has been reported
    // open.
    ownStall()->OnButtonClickItem();
    auto* listing = openListing(driver, kStarStone);
    // openListing has already recorded why it failed; this stops the test before the null dialog
    // is used.
    ASSERT_NE(listing, nullptr);
    listing->OnButtonClickAddPrice();
    // The expected percentage follows the game's configuration: with a limit of 10 it is 110, and
    // a single press of the add button must reach it.
    const int percent = 100 + data::XGameConfigXml::Instance()->stallLimit.percent;
    EXPECT_EQ(listing->percent(), percent);
    // The price of one stone, kept because the buyer's view, the seller's gold and the sale record
    // are all checked against it.
    const int price = listing->priceField()->getInt();
    EXPECT_EQ(price, commerce::stallPriceAt(listing->reference(), percent));
    listing->amountField()->setString("4");
    listing->onButtonOK();
    ASSERT_TRUE(
        driver.waitFor([] { return ownStall()->selling()->getItemNum() == 1; }, kReplyFrames, "the stones on sale"));
    // Six stones less the four listed. There is no separate wait, so the bag has to be up to date
    // by the time the goods show on the stall.
    EXPECT_EQ(items::XBagCache::Instance()->GetBagGoodNumByTypeId(kStarStone), 2);
    // The buyer addresses the seller by this id, first to find him on the map and then in both
    // stall requests.
    const int sellerId = ObjectManager::Instance()->getMyCharacter()->id();

    // The second player finds the stall on the map, walks up, looks and buys three.
    OtherPlayer bo(journey.server(), OtherRole{});
    // This is the map as it stood when the second player entered, so the stall has to be open
    // before that player is constructed; a stall opened later would not be in this reply.
    const auto& roles = bo.entered.m_roles;
    const auto seller =
        std::find_if(roles.begin(), roles.end(), [&](const auto& r) { return r.m_role_id == sellerId; });
    // Guards the iterator, which the next two checks dereference.
    ASSERT_NE(seller, roles.end());
    EXPECT_EQ(seller->m_status, commerce::kStallStateA);
    EXPECT_EQ(seller->m_stall_name, ownStall()->selling()->getStallName());
    // The buyer gets gold on the server after the login and before the purchase. 5000 is enough
    // for three stones at a unit price of up to 1666.
    journey.server().world().updateRole(bo.roleId, [](server::Role& role) {
        auto store = server::ItemStore::load(role);
        store.gold = 5000;
        store.save(role);
    });
    // Looking comes before buying because the reply carries the entry id that the purchase must
    // name.
    proto::m_role_stall_guangtan_tos look;
    look.m_role_id = sellerId;
    bo.send(look);
    const auto onSale = bo.next<proto::m_role_stall_guangtan_toc>();
    // The four stones stand on the stall as a single entry with an amount, not as four entries.
    ASSERT_EQ(onSale.m_goods.size(), 1u);
    EXPECT_EQ(onSale.m_goods[0].m_price, price);
    proto::m_role_stall_buy_tos buy;
    buy.m_role_id = sellerId;
    // The purchase names the stall's entry, not the item type.
    buy.m_id = onSale.m_goods[0].m_entry_id;
    buy.m_num = 3;
    bo.send(buy);
    const auto bought = bo.next<proto::m_role_stall_buy_toc>();
    ASSERT_TRUE(bought.m_succ) << bought.m_reason;

    // The seller's gold and stall follow at once; the records name the buyer.
    ASSERT_TRUE(driver.waitFor([price] { return items::XBagCache::Instance()->gold() == 3 * price; }, kReplyFrames,
                               "the seller's gold"));
    // The row stays in the list with its amount lowered from 4 to 1. The cast and the null check
    // let the poll go on while the row is missing or of another type.
    ASSERT_TRUE(driver.waitFor(
        [] {
            auto* row = ownStall()->selling()->list()->getItem(0);
            auto* item = dynamic_cast<commerce::XStallSellingItemLayer*>(row);
            return item != nullptr && item->getgoodsinfo().m_amount == 1;
        },
        kReplyFrames, "the stall's list"));
    ownStall()->selling()->OnButtonClickInfo();
    commerce::XStallRecordLayer* records = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            // The records have no tag lookup here, so they are taken as the topmost panel. The
            // cast fails until they are on top, and the text stays empty until their content has
            // arrived, so both are waited for. Calling back() needs at least one open panel.
            records = dynamic_cast<commerce::XStallRecordLayer*>(LayerManager::Instance()->panels().back().get());
            return records != nullptr && !records->text().empty();
        },
        kReplyFrames, "the records"));
    // Linbo is the default name in OtherRole, which the buyer was built with.
    EXPECT_NE(records->text().find("Linbo"), std::string::npos);
    // The record must show the total for the three stones, not the price of one.
    EXPECT_NE(records->text().find(std::to_string(3 * price)), std::string::npos);

    // The screen opened again finds the stall running, under its name, with the stone left.
    const std::string name = ownStall()->selling()->getStallName();
    LayerManager::Instance()->closeAllPanel();
    nav::openOwnStall();
    ASSERT_TRUE(driver.waitFor([] { return ownStall() != nullptr; }, 24, "the own stall again"));
    // The running state and the name must be there as soon as the screen is open, while the goods
    // may take a server reply and are waited for.
    EXPECT_TRUE(ownStall()->stalling());
    EXPECT_EQ(ownStall()->selling()->getStallName(), name);
    EXPECT_TRUE(driver.waitFor([] { return ownStall()->selling()->getItemNum() == 1; }, kReplyFrames,
                               "the stall's goods again"));
}

}  // namespace
}  // namespace mirewood_test
