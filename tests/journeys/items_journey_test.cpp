// The item screens inside the assembled game: a new role plays into the game scene, takes the first mission's
// reward, wears it from its details and sells part of a stack from the bag; in the capital the steward's dialog
// opens the depot, where goods are stored and taken out again.

#include <gtest/gtest.h>

#include "app/shell/game.h"
#include "data/item_table.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/bag_screen.h"
#include "features/items/depot_cache.h"
#include "features/items/depot_screen.h"
#include "features/items/details_popups.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/missions/mission_cache.h"
#include "hud/panels/new_func_tips.h"
#include "hud/panels/npc_dialog.h"
#include "hud/story/story_layer.h"
#include "hud/tutorial/guide_panels.h"
#include "journeys/new_role.h"
#include "net/send.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/mission_welfare/m_mission_do_tos.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "server/handlers/item_store.h"
#include "ui/layer_manager.h"
#include "world/units/npc.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

constexpr int kSmallElixir = 20010001;
constexpr int kFirstMission = 1001;
constexpr int kElder = 1010101;
constexpr int kSmith = 1010102;
constexpr int kSteward = 1020101;
constexpr int kCapital = 10201;
constexpr int kForgeStone = 40010001;
constexpr int kNpcTalkDialog = 9001;
constexpr int kNpcMissionDialog = 9002;

items::XBagItem2* cellOf(CCXList* list, int goodsId) {
    for (int i = 0; i < list->size(); ++i) {
        auto* cell = dynamic_cast<items::XBagItem2*>(list->getItem(i));
        if (cell && cell->goods().m_id == goodsId) return cell;
    }
    return nullptr;
}

TEST(ItemsJourney, InTheGameAMissionRewardIsWornAndPartOfAStackSold) {
    JourneyFixture journey;
    ASSERT_TRUE(journey.launchToLogin());
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(registerByHand(driver, "trader0101", "reedpath7"));
    ASSERT_NO_FATAL_FAILURE(createRole(journey));
    ASSERT_TRUE(driver.tapPicture("data/mainui/skipall1.png"));
    ASSERT_TRUE(driver.waitFor([] { return XMissionCache::Instance()->mainMissionID() == kFirstMission; }, kReplyFrames,
                               "the mission line at the end of the start-up chain"));

    // The elder's mission, handed in at the smith's as their dialogs would.
    auto* bagCache = items::XBagCache::Instance();
    for (int npc : {kElder, kSmith}) {
        proto::m_mission_do_tos step;
        step.m_mission_id = kFirstMission;
        step.m_npc_id = npc;
        proto::send(&step);
    }
    ASSERT_TRUE(driver.waitFor(
        [bagCache] {
            return bagCache->GetBagGoodNumByTypeId(kSmallElixir) == 5 &&
                   bagCache->GetBagEquipItems(0, items::kSortNone).size() == 1;
        },
        kReplyFrames, "the reward in the bag"));
    // The one piece of equipment is the weapon of the role's class, whichever class that is.
    const auto weapon = bagCache->GetBagEquipItems(0, items::kSortNone).front();
    const auto* item = data::XItemXml::Instance()->getData(weapon.m_type_id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->category, std::vector<int>{items::itemsHost().roleCategory()});
    // A role that wears no weapon is offered it for wearing at once; the player passes.
    auto* prompt =
        dynamic_cast<XNewHandPutonLayer*>(LayerManager::Instance()->getDialogByTag(XNewHandPutonLayer::kTag));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->_goods.m_id, weapon.m_id);
    prompt->close();
    // The mission line plays the next mission's story, which the player skips, and walks the character on to
    // that mission's NPC, whose dialog opens there; the player closes it before going to the bag.
    for (int frame = 0, still = 0; frame < kReplyFrames && still < 48; ++frame) {
        driver.step();
        if (XStoryLayer::instance != nullptr && XStoryLayer::instance->isVisible()) {
            ASSERT_TRUE(driver.tapPicture("data/mainui/skipall1.png"));
            still = 0;
            continue;
        }
        const auto* own = ObjectManager::Instance()->getMyCharacter();
        still = own != nullptr && own->isMoving() ? 0 : still + 1;
    }
    for (int tag : {kNpcTalkDialog, kNpcMissionDialog}) LayerManager::Instance()->closePanel(tag);
    // The card of a newly opened function stands over everything until its button sends it away.
    if (LayerManager::Instance()->getDialogByTag(XNewFuncTips::kTag) != nullptr) {
        ASSERT_TRUE(driver.tapPicture("data/dungeon/jhll/exit1.png"));
        ASSERT_TRUE(
            driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XNewFuncTips::kTag) == nullptr; },
                           kReplyFrames, "the new function's card gone"));
    }
    driver.step();

    items::XBagLayer* bag = items::XBagLayer::create();
    ASSERT_NE(bag, nullptr);
    bag->show();
    driver.step();
    ASSERT_NE(cellOf(bag->grid(), weapon.m_id), nullptr);

    // Worn from the character screen's form of its details; unbound, so it asks first.
    items::openItemDetails(weapon, items::kFormRoleBag);
    driver.step();
    ASSERT_TRUE(driver.tapPicture("data/bag/details/wear1.png"));
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    ASSERT_TRUE(driver.waitFor([&] { return bagCache->IsWeared(weapon.m_id); }, kReplyFrames, "the weapon worn"));
    driver.step(2);
    EXPECT_FALSE(driver.findAll({.picture = "data/commonui/itemworn.png"}).empty());

    // Three of the five elixirs sold through the sell dialog.
    LayerManager::Instance()->closePanel(items::XEquipDetails::kTag);
    ASSERT_TRUE(driver.tapPicture("data/bag/general1.png"));
    const auto elixirs = bagCache->GetBagGoodInfoByTypeId(kSmallElixir);
    auto* cell = cellOf(bag->grid(), elixirs.m_id);
    ASSERT_NE(cell, nullptr);
    driver.tap(*cell);
    ASSERT_TRUE(driver.tapPicture("data/bag/sell1.png"));
    auto* dialog =
        dynamic_cast<items::XBagSellLayer*>(LayerManager::Instance()->getDialogByTag(items::XBagSellLayer::kTag));
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(driver.tapPicture("data/shop/shop/buyadd1.png"));
        driver.step(24);  // a button takes one click a second
    }
    ASSERT_EQ(dialog->count(), 3);
    const int silver = bagCache->silver();
    ASSERT_TRUE(driver.tapPicture("data/bag/sell1.png"));
    ASSERT_TRUE(
        driver.waitFor([&] { return bagCache->GetBagGoodNumByTypeId(kSmallElixir) == 2; }, kReplyFrames, "the sale"));
    ASSERT_TRUE(driver.waitFor([&] { return bagCache->silver() > silver; }, kReplyFrames, "the silver"));

    const auto role = journey.server().world().rolesOf("trader0101").front();
    const auto store = server::ItemStore::load(role);
    EXPECT_TRUE(store.isWorn(weapon.m_id));
    EXPECT_EQ(store.held(kSmallElixir), 2);
    EXPECT_EQ(store.silver, bagCache->silver());
}

items::XWareHouseLayer* depotScreen() {
    return dynamic_cast<items::XWareHouseLayer*>(
        LayerManager::Instance()->getDialogByTag(items::XWareHouseLayer::kTag));
}

TEST(ItemsJourney, TheCapitalsStewardOpensTheDepotWhereGoodsAreStoredAndTakenOut) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["country"] = 1;
        role.numbers["map"] = kCapital;
        role.numbers["tx"] = 26;
        role.numbers["ty"] = 22;
        auto store = server::ItemStore::load(role);
        store.grant(kForgeStone, 5);
        store.save(role);
    }));
    Driver& driver = journey.driver();
    auto* bagCache = items::XBagCache::Instance();
    ASSERT_TRUE(driver.waitFor([&] { return bagCache->GetBagGoodNumByTypeId(kForgeStone) == 5; }, kReplyFrames,
                               "the stones in the bag"));
    driver.step(48);
    LayerManager::Instance()->closeAllPanel();
    driver.step(2);

    // The player taps the steward on the map; the character walks up and his dialog offers the depot.
    XNpc* steward = nullptr;
    ASSERT_TRUE(driver.waitFor([&] { return (steward = ObjectManager::Instance()->getNpc(kSteward).get()) != nullptr; },
                               kReplyFrames, "the steward on the map"));
    const auto body = steward->bodyOffset();
    driver.tap(steward->bodyNode()->convertToWorldSpace({static_cast<float>(body.x), static_cast<float>(body.y)}));
    ASSERT_TRUE(driver.waitFor(dialogOpen, kReplyFrames, "the steward's dialog"));
    ASSERT_TRUE(driver.tapText("Depot"));
    ASSERT_TRUE(driver.waitFor([] { return depotScreen() != nullptr; }, kReplyFrames, "the depot"));
    EXPECT_FALSE(dialogOpen());
    ASSERT_TRUE(driver.waitFor([] { return items::XWareHouseCache::Instance()->cells() > 0; }, kReplyFrames,
                               "the depot's cells"));

    // The stones are stored from the bag's side of the goods page...
    ASSERT_TRUE(driver.tapPicture("data/bag/general1.png"));
    const int stones = bagCache->GetBagGoodInfoByTypeId(kForgeStone).m_id;
    auto* inBag = cellOf(depotScreen()->bagList(), stones);
    ASSERT_NE(inBag, nullptr);
    driver.tap(*inBag);
    ASSERT_TRUE(driver.tapPicture("data/bag/details/depotin1.png"));
    const auto* depot = items::XWareHouseCache::Instance();
    ASSERT_TRUE(
        driver.waitFor([&] { return depot->goods().size() == 1 && bagCache->GetBagGoodNumByTypeId(kForgeStone) == 0; },
                       kReplyFrames, "the stones in the depot"));
    driver.step();
    EXPECT_EQ(cellOf(depotScreen()->bagList(), stones), nullptr);
    const int roleId = XRoleCache::Instance()->_role.m_base.m_role_id;
    const auto stored = journey.server().world().role(roleId);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(server::ItemStore::load(*stored).depot.size(), 1u);

    // ...and taken out again from the depot's side.
    LayerManager::Instance()->closePanel(items::XGeneralDetails::kTag);
    auto* inDepot = cellOf(depotScreen()->depotList(), depot->goods().front().m_id);
    ASSERT_NE(inDepot, nullptr);
    driver.tap(*inDepot);
    ASSERT_TRUE(driver.tapPicture("data/bag/details/depotout1.png"));
    ASSERT_TRUE(
        driver.waitFor([&] { return depot->goods().empty() && bagCache->GetBagGoodNumByTypeId(kForgeStone) == 5; },
                       kReplyFrames, "the stones back in the bag"));
    const auto after = journey.server().world().role(roleId);
    ASSERT_TRUE(after.has_value());
    const auto store = server::ItemStore::load(*after);
    EXPECT_TRUE(store.depot.empty());
    EXPECT_EQ(store.held(kForgeStone), 5);
}

}  // namespace
}  // namespace mirewood_test
