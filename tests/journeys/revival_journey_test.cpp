// A role's health in play with the local server: an elixir taken from the shortcut bar at low health, and a death
// in the field with the revival at home.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/system_config.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/relive_panels.h"
#include "hud/panels/hud_world.h"
#include "journeys/new_role.h"
#include "protocol/messages/items/m_item_use_tos.h"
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
#include "protocol/messages/role/m_role2_relive_tos.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_role_base.h"
#include "server/core/game_server.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "ui/layer_manager.h"
#include "world/core/world.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

constexpr int kSmallElixir = 20010001;  // heals 200

bool sent(JourneyFixture& journey, const char* name) {
    return journey.server().game().waitForReceived([name](const std::vector<server::Received>& received) {
        return std::any_of(received.begin(), received.end(),
                           [name](const server::Received& m) { return m.name == name; });
    });
}

const proto::p_role_base& ownRole() {
    return XRoleCache::Instance()->_role.m_base;
}

/// The server's clock stands still from now on, so that a wounded role's own recovery out of a fight adds nothing
/// to what an elixir heals, however slowly the machine runs.
void holdTheServersClock(JourneyFixture& journey) {
    const std::int64_t now = journey.server().world().now();
    journey.server().world().setClock([now] { return now; });
}

TEST(RevivalJourney, AnElixirFromTheShortcutBarHealsARoleAtLowHealthByItsEffect) {
    JourneyFixture journey;
    holdTheServersClock(journey);
    // A role of level 2 (240 HP at most) that left the world with 30 and carries five elixirs.
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 2;
        role.numbers["hp"] = 30;
        auto store = server::ItemStore::load(role);
        store.grant(kSmallElixir, 5);
        store.save(role);
    }));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    EXPECT_EQ(ownRole().m_hp, 30);
    EXPECT_EQ(ownRole().m_max_hp, 240);
    ASSERT_EQ(items::XBagCache::Instance()->GetGoodsAmountByTypeId(kSmallElixir), 5);

    ASSERT_TRUE(driver.tapPicture("data/skill/hp1.png"));
    ASSERT_TRUE(sent(journey, "m_item_use_tos"));
    ASSERT_TRUE(driver.waitFor([] { return ownRole().m_hp == 230; }, kReplyFrames, "the healed role"));
    EXPECT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->GetGoodsAmountByTypeId(kSmallElixir) == 4; },
                               kReplyFrames, "one elixir fewer"));
}

TEST(RevivalJourney, AutoBattleDrinksTheChosenElixirBelowTheChosenShareOfHealth) {
    JourneyFixture journey;
    holdTheServersClock(journey);
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 2;
        role.numbers["hp"] = 100;
        auto store = server::ItemStore::load(role);
        store.grant(kSmallElixir, 5);
        store.save(role);
    }));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    ASSERT_EQ(ownRole().m_hp, 100);

    // The auto-battle panel's choices, saved: an elixir below half of the role's health.
    auto* config = SystemConfig::Instance();
    config->autoUseHp = true;
    config->autoUseHpPercent = 50;
    config->autoUseHpTypeId = kSmallElixir;
    config->save();
    ASSERT_NE(XMainUI::instance, nullptr);
    driver.tap(*XMainUI::instance->_buttonHook);
    ASSERT_TRUE(sent(journey, "m_item_use_tos"));
    EXPECT_TRUE(driver.waitFor([] { return ownRole().m_hp == 300 - 60; }, kReplyFrames, "the healed role"));
}

TEST(RevivalJourney, ARoleStruckDownInTheFieldRevivesAtHomeWhole) {
    JourneyFixture journey;
    // A role that left the world with 5 HP: the first bite in the field is its last.
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) { role.numbers["hp"] = 5; }));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));

    // Through the village's way out into the field, among the boars, and into a fight.
    ASSERT_NO_FATAL_FAILURE(fightInTheField(driver));

    // The role head's target plate shows the monster fought: its health and its head.
    ASSERT_TRUE(driver.waitFor([] { return XHudWorld::current().target().kind == 2; }, 24 * 30, "a monster fought"));
    const auto target = XHudWorld::current().target();
    EXPECT_GT(target.maxHp, 0);
    EXPECT_TRUE(target.head == "data/uiframe/head/3001.png" || target.head == "data/uiframe/head/3002.png")
        << target.head;

    // Death: the revival panel names the killer.
    ASSERT_TRUE(driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XReliveLayer::kTag) != nullptr; },
                               24 * 60, "the revival panel"));
    auto* panel = dynamic_cast<XReliveLayer*>(LayerManager::Instance()->getDialogByTag(XReliveLayer::kTag));
    ASSERT_NE(panel, nullptr);
    const std::string& killer = panel->killerText();
    EXPECT_TRUE(killer.find("Wild Boar") != std::string::npos || killer.find("Hill Bandit") != std::string::npos)
        << killer;

    // At home: at the field's way in, with every hit point back.
    ASSERT_TRUE(driver.tapPicture("data/commonui/hcfh1.png"));
    ASSERT_TRUE(sent(journey, "m_role2_relive_tos"));
    ASSERT_TRUE(driver.waitFor([] { return ownRole().m_hp == ownRole().m_max_hp && ownRole().m_max_hp > 0; },
                               kReplyFrames, "the revived role"));
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XReliveLayer::kTag), nullptr);
    EXPECT_TRUE(driver.waitFor(
        [] {
            const auto tile = XHudWorld::current().ownTile();
            return tile.x == 3 && tile.y == 22;
        },
        24 * 5, "the way in"));
}

}  // namespace
}  // namespace mirewood_test
