// The story dungeons with the local server: from the chapter map to a stronghold and its fight on the dungeon map,
// the drops of the guards taken into the bag and sold from the fight bag, the clear with three stars, the way back
// to the map the role came from, the stars on the map and a sweep of the passed stronghold, whose goods are taken
// from the fight mail; then a second fight given up, which is lost and leads out to the same place. An adventure
// dungeon from the hub's list through its fight to the hub again, and one entered past its free entries with an
// extra-entry item. And the Under Palace: its warden and list, the teleport into its halls, a fight there and the
// stair back up to the capital.

#include <gtest/gtest.h>

#include "data/adventure_tables.h"
#include "data/dungeon_tables.h"
#include "data/item_table.h"
#include "features/activities/dungeons/adventure_list.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/drop_bag.h"
#include "features/activities/dungeons/dungeon_hub.h"
#include "features/activities/dungeons/dungeon_hud.h"
#include "features/activities/dungeons/result_popups.h"
#include "features/activities/dungeons/story_map.h"
#include "features/activities/dungeons/story_sweep.h"
#include "features/activities/dungeons/stronghold_detail.h"
#include "features/activities/dungeons/under_palace.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/social/mail/mail_cache.h"
#include "features/social/mail/mail_layer.h"
#include "game/handlers/game_ports.h"
#include "game/navigation.h"
#include "hud/frame/main_ui.h"
#include "hud/panels/hud_world.h"
#include "journeys/new_role.h"
#include "protocol/messages/growth/m_jin_zhen_fb_enter_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_panel_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_enter_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_panel_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_add_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_pick_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_sell_goods_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/text_format.h"
#include "world/core/world.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

using activities::XFightDropDownLayer;

template <class T>
T* panel() {
    return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(T::kTag));
}

/// The first slot of the fight bag whose item waits for the player; -1 for none.
int shownSlot() {
    auto* bag = XFightDropDownLayer::instance;
    if (bag == nullptr) return -1;
    for (int slot = 0; slot < XFightDropDownLayer::kSlots; ++slot) {
        if (bag->item(slot)->status() == activities::kDropShown) return slot;
    }
    return -1;
}

engine::Vec2 slotAt(int slot) {
    return XFightDropDownLayer::instance->convertToWorldSpace({7 + 75 * static_cast<float>(slot) + 37, 44});
}

/// The chapter map, open and laid out from the server's progress, with the first stronghold's button ready.
XButton* openMapAtFirstStronghold(Driver& driver) {
    nav::openStoryDungeonChapters();
    XButton* button = nullptr;
    driver.waitFor(
        [&] {
            auto* map = panel<activities::XJHLL>();
            button = map != nullptr ? map->strongholdButton(1) : nullptr;
            return button != nullptr && button->isEnabled() && button->isVisible();
        },
        kReplyFrames, "the first stronghold on the chapter map");
    return button;
}

/// The first card of the hub's adventure page, once the page shows it; null when it never does.
activities::XJHQYItem* firstAdventureCard(Driver& driver) {
    activities::XJHQYItem* card = nullptr;
    driver.waitFor(
        [&] {
            auto* hub = panel<activities::XDungeon>();
            auto* page = hub != nullptr ? dynamic_cast<activities::XJHQY*>(hub->page()) : nullptr;
            card = page != nullptr ? page->card(0) : nullptr;
            return card != nullptr;
        },
        48, "the adventure cards");
    return card;
}

void fightFirstStronghold(Driver& driver) {
    XButton* stronghold = openMapAtFirstStronghold(driver);
    ASSERT_NE(stronghold, nullptr);
    driver.tap(*stronghold);
    ASSERT_TRUE(driver.waitFor([] { return panel<activities::XJHLLInfo>() != nullptr; }, 48, "the stronghold dialog"));
    ASSERT_TRUE(driver.tapPicture("data/dungeon/jhll/fight1.png"));
    ASSERT_TRUE(driver.waitFor(
        [] {
            return XWorld::Instance()->_mapId == 20001 && XMainUI::instance != nullptr &&
                   XMainUI::instance->_loadingStep > 100 && ObjectManager::Instance()->getMyCharacter() != nullptr &&
                   activities::XJHLLFightLayer::instance != nullptr && XFightDropDownLayer::instance != nullptr;
        },
        24 * 30, "the dungeon map with its strip and bag"));
    EXPECT_EQ(panel<activities::XJHLL>(), nullptr) << "the map closed on entry";
}

TEST(DungeonJourney, AStrongholdIsFoughtItsDropsTakenAndSoldWonWithThreeStarsAndLeftToWhereTheRoleCameFrom) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) { role.numbers["level"] = 30; }));
    Driver& driver = journey.driver();
    // A role of level 30 is past the welcome of a new one.
    ASSERT_TRUE(waitForPlay(driver));
    driver.step(24);
    LayerManager::Instance()->closeAllPanel();
    // The fight bag's items wait for the player's hand.
    auto settings = game::shell().settings();
    settings.m_pick_equip = false;
    settings.m_pick_general = false;
    game::shell().resetSettings(settings);
    const int homeMap = XWorld::Instance()->_mapId;
    const auto homeTile = XHudWorld::current().ownTile();

    ASSERT_NO_FATAL_FAILURE(fightFirstStronghold(driver));
    ObjectManager::Instance()->getMyCharacter()->setHook(true);

    // The guards' drops come into the fight bag: one tapped into the bag, one dragged up and sold.
    ASSERT_TRUE(driver.waitFor([] { return shownSlot() >= 0; }, 24 * 60, "a drop in the fight bag"));
    ObjectManager::Instance()->getMyCharacter()->setHook(false);
    int slot = shownSlot();
    const int typeId = XFightDropDownLayer::instance->item(slot)->goods().m_type_id;
    const int held = items::XBagCache::Instance()->GetGoodsAmountByTypeId(typeId);
    driver.tap(slotAt(slot));
    ASSERT_TRUE(driver.waitFor([&] { return items::XBagCache::Instance()->GetGoodsAmountByTypeId(typeId) > held; },
                               kReplyFrames, "the picked drop in the bag"));
    ObjectManager::Instance()->getMyCharacter()->setHook(true);
    ASSERT_TRUE(driver.waitFor([] { return shownSlot() >= 0; }, 24 * 60, "another drop"));
    slot = shownSlot();
    const int silver = items::XBagCache::Instance()->silver();
    driver.drag(slotAt(slot), slotAt(slot) + engine::Vec2{0, 130});
    EXPECT_TRUE(driver.waitFor([&] { return items::XBagCache::Instance()->silver() > silver; }, kReplyFrames,
                               "the silver of the sold drop"));

    // All three guards down within a minute: the dungeon is won.
    ASSERT_TRUE(driver.waitFor([] { return panel<activities::XDungeonSuccessLayer>() != nullptr; }, 24 * 60,
                               "the victory pop-up"));
    EXPECT_EQ(XFBData::Instance()->_leaveFlag, true);
    EXPECT_EQ(activities::XJHLLFightLayer::instance, nullptr) << "the strip goes with the result";
    ObjectManager::Instance()->getMyCharacter()->setHook(false);

    // The exit leaves at once; the role stands where it was before the dungeon.
    driver.tap(*XMainUI::instance->_buttonExit);
    ASSERT_TRUE(driver.waitFor(
        [&] {
            return XWorld::Instance()->_mapId == homeMap && XMainUI::instance != nullptr &&
                   XMainUI::instance->_loadingStep > 100 && ObjectManager::Instance()->getMyCharacter() != nullptr;
        },
        24 * 30, "back on the home map"));
    EXPECT_EQ(XFightDropDownLayer::instance, nullptr);
    EXPECT_EQ(XHudWorld::current().ownTile().x, homeTile.x);
    EXPECT_EQ(XHudWorld::current().ownTile().y, homeTile.y);

    // The map shows the stronghold passed with three stars.
    ASSERT_NE(openMapAtFirstStronghold(driver), nullptr);
    EXPECT_TRUE(driver.waitFor([] { return data::XDungeonStrongholdXml::Instance()->getStrongholdData(1)->stars == 3; },
                               kReplyFrames, "three stars"));
    EXPECT_TRUE(data::XDungeonXml::Instance()->getDungoenData(1001)->passed);

    // The passed stronghold is swept: its reward comes at once, shown on the sweep result and put into the bag.
    // The offer to wear the picked equipment and the chapter's new-dungeon notice are answered first.
    LayerManager::Instance()->closePanel(10010);
    LayerManager::Instance()->closePanel(activities::XJHLLChapterTips::kTag);
    driver.tap(*panel<activities::XJHLL>()->strongholdButton(1));
    ASSERT_TRUE(driver.waitFor([] { return panel<activities::XJHLLInfo>() != nullptr; }, 48, "the stronghold dialog"));
    ASSERT_TRUE(driver.waitFor([] { return panel<activities::XJHLLInfo>()->sweepButton()->isVisible(); }, 24,
                               "the sweep button"));
    const int stones = items::XBagCache::Instance()->GetGoodsAmountByTypeId(40010001);
    driver.tap(*panel<activities::XJHLLInfo>()->sweepButton());
    ASSERT_TRUE(driver.waitFor(
        [] {
            auto* result = panel<activities::XJHLLShaoDangLayer>();
            return result != nullptr && result->dungeon() != nullptr;
        },
        kReplyFrames, "the sweep result"));
    EXPECT_EQ(panel<activities::XJHLLShaoDangLayer>()->drops()->size(), 6);
    EXPECT_TRUE(panel<activities::XJHLLShaoDangLayer>()->cooldownShown()) << "the next sweep cools down";
    // The swept goods come as a fight letter; go-and-collect opens the fight mail, where they are taken.
    ASSERT_TRUE(driver.waitFor([] { return XMailCache::Instance()->_fight.letters.size() == 1; }, kReplyFrames,
                               "the sweep's fight letter"));
    EXPECT_EQ(items::XBagCache::Instance()->GetGoodsAmountByTypeId(40010001), stones)
        << "nothing straight into the bag";
    ASSERT_TRUE(driver.tapPicture("data/dungeon/gotoget1.png"));
    ASSERT_TRUE(driver.waitFor(
        [] {
            auto* mailbox = panel<mail::XMailLayer>();
            return mailbox != nullptr && mailbox->page() == 3 && mailbox->list()->size() == 1;
        },
        48, "the fight mail page"));
    EXPECT_EQ(panel<activities::XJHLLShaoDangLayer>(), nullptr);
    driver.step(2);
    ASSERT_TRUE(driver.tapPicture("data/mail/get1.png"));
    EXPECT_TRUE(driver.waitFor([&] { return items::XBagCache::Instance()->GetGoodsAmountByTypeId(40010001) > stones; },
                               kReplyFrames, "the swept goods taken into the bag"));
    LayerManager::Instance()->closeAllPanel();

    // A second fight given up is lost, and leads out to the same place.
    ASSERT_NO_FATAL_FAILURE(fightFirstStronghold(driver));
    // The dungeon map starts auto-battle by itself: it is stopped before a guard falls.
    ObjectManager::Instance()->getMyCharacter()->setHook(false);
    // A button takes one tap a second, and the server's quick answers may have brought the role back here sooner.
    driver.step(24);
    driver.tap(*XMainUI::instance->_buttonExit);
    ASSERT_TRUE(driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(81001) != nullptr; }, 48,
                               "the question whether to leave"));
    driver.step(2);
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    ASSERT_TRUE(driver.waitFor(
        [&] {
            return XWorld::Instance()->_mapId == homeMap && XMainUI::instance != nullptr &&
                   XMainUI::instance->_loadingStep > 100 && ObjectManager::Instance()->getMyCharacter() != nullptr;
        },
        24 * 30, "out of the lost dungeon"));
    EXPECT_FALSE(XFBData::Instance()->_leaveFlag);
    EXPECT_EQ(XHudWorld::current().ownTile().x, homeTile.x);
}

TEST(DungeonJourney, AnAdventureDungeonIsChosenOnTheHubFoughtToItsEndAndTheHubOpensAgain) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) { role.numbers["level"] = 30; }));
    Driver& driver = journey.driver();
    ASSERT_TRUE(waitForPlay(driver));
    driver.step(24);
    LayerManager::Instance()->closeAllPanel();
    const int homeMap = XWorld::Instance()->_mapId;

    nav::openDungeonHub(activities::kPageAdventure);
    activities::XJHQYItem* card = firstAdventureCard(driver);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->dungeon()->id, 101);
    driver.tap(*card);
    ASSERT_TRUE(driver.waitFor(
        [] {
            auto* info = panel<activities::XJHQYInfoLayer>();
            return info != nullptr && info->entriesLine() == formatText(TextId{11000293}, 2);
        },
        kReplyFrames, "the detail with today's entries"));
    ASSERT_TRUE(driver.tapPicture("data/dungeon/jhqy/enter1.png"));
    ASSERT_TRUE(driver.waitFor(
        [] {
            return XWorld::Instance()->_mapId == 20006 && XMainUI::instance != nullptr &&
                   XMainUI::instance->_loadingStep > 100 && ObjectManager::Instance()->getMyCharacter() != nullptr &&
                   activities::XJHQYFightLayer::instance != nullptr;
        },
        24 * 30, "the treasure grotto"));
    EXPECT_EQ(panel<activities::XDungeon>(), nullptr) << "the hub closed on entry";

    ObjectManager::Instance()->getMyCharacter()->setHook(true);
    ASSERT_TRUE(driver.waitFor([] { return panel<activities::XDungeonSuccessLayer>() != nullptr; }, 24 * 90,
                               "the adventure won"));
    EXPECT_EQ(XFBData::Instance()->_eventCount, 0) << "the result clears the counters";
    ObjectManager::Instance()->getMyCharacter()->setHook(false);
    driver.tap(*XMainUI::instance->_buttonExit);
    ASSERT_TRUE(driver.waitFor(
        [&] { return XWorld::Instance()->_mapId == homeMap && panel<activities::XDungeon>() != nullptr; }, 24 * 30,
        "home with the hub open again"));
}

TEST(DungeonJourney, PastItsFreeEntriesAnAdventureIsEnteredWithAnExtraEntryItem) {
    constexpr int kExtraItem = 20010002;
    JourneyFixture journey;
    // VIP 2 allows one extra entry a day into the treasure hunt; the role holds two of its items.
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 30;
        role.numbers[server::commerce_money::kRechargedKey] = 300;
        auto store = server::ItemStore::load(role);
        store.grant(kExtraItem, 2);
        store.save(role);
    }));
    Driver& driver = journey.driver();
    ASSERT_TRUE(waitForPlay(driver));
    driver.step(24);
    LayerManager::Instance()->closeAllPanel();
    // Today's two free entries are used.
    auto& world = journey.server().world();
    const int me = ObjectManager::Instance()->getMyCharacter()->id();
    const auto day = (world.now() + 8 * 3600) / 86400;
    world.database().exec("INSERT INTO adventure_entries(role_id, dungeon_id, day, entries, extra) VALUES(" +
                          std::to_string(me) + ", 101, " + std::to_string(day) + ", 2, 0)");

    nav::openDungeonHub(activities::kPageAdventure);
    activities::XJHQYItem* card = firstAdventureCard(driver);
    ASSERT_NE(card, nullptr);
    driver.tap(*card);
    const std::string itemName = data::XItemXml::Instance()->getData(kExtraItem)->name;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            auto* info = panel<activities::XJHQYInfoLayer>();
            return info != nullptr && info->entriesLine() == formatText(TextId{11001080}, 1, itemName);
        },
        kReplyFrames, "the detail with one extra entry"));
    ASSERT_TRUE(driver.tapPicture("data/dungeon/jhqy/enter1.png"));
    ASSERT_TRUE(driver.waitFor([] { return XWorld::Instance()->_mapId == 20006; }, 24 * 30, "the treasure grotto"));
    EXPECT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->GetGoodsAmountByTypeId(kExtraItem) == 1; },
                               kReplyFrames, "one extra item spent"));
}

TEST(DungeonJourney, TheUnderPalaceIsEnteredFromItsWardenFoughtInAndLeftByItsStair) {
    JourneyFixture journey;
    // A seasoned role in the capital, a few steps from the palace warden.
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 40;
        role.numbers["country"] = 1;  // the warden serves the roles of his country
        role.numbers["map"] = 10201;
        role.numbers["tx"] = 11;
        role.numbers["ty"] = 14;
    }));
    Driver& driver = journey.driver();
    ASSERT_TRUE(driver.waitFor(
        [] {
            return XWorld::Instance()->_mapId == 10201 && XMainUI::instance != nullptr &&
                   XMainUI::instance->_loadingStep > 100 && ObjectManager::Instance()->getMyCharacter() != nullptr;
        },
        24 * 30, "the capital"));
    driver.step(24);
    LayerManager::Instance()->closeAllPanel();

    // The walk to the warden opens his dialog; its palace row opens the list of halls.
    ObjectManager::Instance()->getMyCharacter()->runToNpc(1020105, 10201);
    ASSERT_TRUE(driver.waitFor(dialogOpen, 24 * 30, "the warden's dialog"));
    driver.step(2);
    ASSERT_TRUE(driver.tapText("Under Palace"));
    ASSERT_TRUE(driver.waitFor([] { return panel<activities::XDiGong>() != nullptr; }, 48, "the palace list"));
    // It opens on its first hall; Enter teleports the role to the hall's arrival.
    driver.step(2);
    ASSERT_TRUE(driver.tapPicture("data/dungeon/digong/enter1.png"));
    ASSERT_TRUE(driver.waitFor(
        [] {
            return XWorld::Instance()->_mapId == 30001 && XMainUI::instance != nullptr &&
                   XMainUI::instance->_loadingStep > 100 && ObjectManager::Instance()->getMyCharacter() != nullptr;
        },
        24 * 30, "the palace halls"));
    EXPECT_EQ(panel<activities::XDiGong>(), nullptr);
    EXPECT_EQ(XHudWorld::current().ownTile().x, 12);
    EXPECT_EQ(XHudWorld::current().ownTile().y, 30);
    EXPECT_EQ(XWorld::Instance()->_mapType, XM_DG);

    // Its guards fight back and fall.
    const double exp = XRoleCache::Instance()->_role.m_attr.m_exp;
    ObjectManager::Instance()->getMyCharacter()->setHook(true);
    ASSERT_TRUE(driver.waitFor([&] { return XRoleCache::Instance()->_role.m_attr.m_exp > exp; }, 24 * 90,
                               "a palace monster felled"));
    ObjectManager::Instance()->getMyCharacter()->setHook(false);

    // The stair climbs back to the capital, beside the warden.
    ObjectManager::Instance()->getMyCharacter()->runToMapTile(10201, 13, 14);
    ASSERT_TRUE(driver.waitFor(
        [] {
            return XWorld::Instance()->_mapId == 10201 && XMainUI::instance != nullptr &&
                   XMainUI::instance->_loadingStep > 100 && ObjectManager::Instance()->getMyCharacter() != nullptr;
        },
        24 * 60, "back up in Mirehold"));
}

}  // namespace
}  // namespace mirewood_test
