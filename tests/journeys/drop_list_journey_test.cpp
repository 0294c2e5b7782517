// The drops of a kill in the field, picked from the HUD's pick list with the local server: the goods go into the
// bag and their cell hides.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "features/activities/dungeons/drop_pick_list.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "hud/frame/main_ui.h"
#include "hud/panels/hud_world.h"
#include "journeys/new_role.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_quit_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "support/node_finder.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "world/core/world.h"
#include "world/units/ground_units.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

/// A goods drop of the own role lying on the map; 0 while there is none.
int ownGoodsDrop() {
    auto* objects = ObjectManager::Instance();
    const auto* own = objects->getMyCharacter();
    if (own == nullptr) return 0;
    for (const auto& drop : objects->dropThings()) {
        const auto* record = drop->record();
        if (record == nullptr || record->m_type_id == 0) continue;
        const auto& owners = record->m_owner_ids;
        if (std::find(owners.begin(), owners.end(), own->id()) != owners.end()) return record->m_drop_id;
    }
    return 0;
}

engine::Rect worldBox(const engine::Node& node) {
    return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
}

activities::XDiGongDropDownLayer* pickList() {
    return dynamic_cast<activities::XDiGongDropDownLayer*>(
        LayerManager::Instance()->getDialogByTag(activities::XDiGongDropDownLayer::kTag));
}

TEST(DropListJourney, AKillsGoodsArePickedFromTheHudsListIntoTheBag) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    // No drop is the role's in the village: the pick button stays hidden.
    driver.step(2);
    ASSERT_NE(XMainUI::instance, nullptr);
    EXPECT_FALSE(XMainUI::instance->_buttonDropDown->isVisible());

    // Into the field and among the boars until a kill leaves goods.
    ASSERT_NO_FATAL_FAILURE(fightInTheField(driver));
    ASSERT_TRUE(driver.waitFor([] { return ownGoodsDrop() != 0; }, 24 * 240, "goods left by a kill"));
    ObjectManager::Instance()->getMyCharacter()->setHook(false);
    const int dropId = ownGoodsDrop();
    int typeId = 0;
    for (const auto& drop : ObjectManager::Instance()->dropThings()) {
        if (drop->record()->m_drop_id == dropId) typeId = drop->record()->m_type_id;
    }
    const int held = items::XBagCache::Instance()->GetGoodsAmountByTypeId(typeId);

    // The pick button shows and opens the list; its cell of the goods asks for them.
    ASSERT_TRUE(driver.waitFor([] { return XMainUI::instance->_buttonDropDown->isVisible(); }, 24, "the pick button"));
    driver.tap(*XMainUI::instance->_buttonDropDown);
    ASSERT_TRUE(driver.waitFor([] { return pickList() != nullptr; }, 24 * 2, "the pick list"));
    // The fight goes on beside the list: the HUD stays, and the role head's health is not under the list.
    driver.step();
    const auto& own = XRoleCache::Instance()->_role.m_base;
    auto* health = driver.findText(std::to_string(own.m_hp) + "/" + std::to_string(own.m_max_hp));
    ASSERT_NE(health, nullptr);
    EXPECT_TRUE(isShown(*health));
    EXPECT_FALSE(worldBox(*pickList()).intersectsRect(worldBox(*health)));
    auto* list = pickList()->list();
    items::XBagItem2* cell = nullptr;
    for (int i = 0; i < list->size() && cell == nullptr; ++i) {
        auto* candidate = dynamic_cast<items::XBagItem2*>(list->getItem(i));
        if (candidate != nullptr && candidate->goods().m_id == dropId) cell = candidate;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->goods().m_type_id, typeId);
    driver.tap(*cell);
    ASSERT_TRUE(driver.waitFor([&] { return items::XBagCache::Instance()->GetGoodsAmountByTypeId(typeId) > held; },
                               kReplyFrames, "the goods in the bag"));
    EXPECT_TRUE(driver.waitFor([&] { return !cell->isVisible(); }, kReplyFrames, "the cell hidden"));
    // The map's notice that the drop is gone follows the pick's reply, possibly in a later read.
    EXPECT_TRUE(driver.waitFor([&] { return ObjectManager::Instance()->getDropThing(dropId) == nullptr; }, kReplyFrames,
                               "the drop gone from the map"));
}

}  // namespace
}  // namespace mirewood_test
