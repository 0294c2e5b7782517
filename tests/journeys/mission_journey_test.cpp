// A new player's first steps in the game with the local server: the welcome, the first mission from its giver to its
// hand-in and the level-up, a story played and skipped, a walk from the map screen and settings that come back at the
// next login.

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "app/shell/login/login_mirewood.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/panels/config_page.h"
#include "hud/panels/main_menu.h"
#include "hud/panels/npc_dialog.h"
#include "hud/panels/settings_panel.h"
#include "hud/panels/value_slider.h"
#include "hud/panels/world_map.h"
#include "hud/widgets/task_tracker.h"
#include "journeys/new_role.h"
#include "platform/engine/director.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_tos.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/mission_welfare/m_mission_do_tos.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "server/core/game_server.h"
#include "support/node_finder.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"
#include "ui/toast.h"
#include "world/core/world.h"
#include "world/links/command_link.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

bool storyMode() {
    return XGame::Instance()->_storyMode;
}

/// Taps the first link of the tracker's line, the one that walks to the mission's target.
bool tapTrackerLink(Driver& driver) {
    auto* item = XTaskInfoLayer::instance ? XTaskInfoLayer::instance->shown() : nullptr;
    auto* link = item ? item->text()->getLinkElement(0) : nullptr;
    auto* node = link ? dynamic_cast<engine::Node*>(link->node.get()) : nullptr;
    if (node == nullptr) return false;
    driver.tap(*node);
    return true;
}

/// Reads a mission's lines one tap a second, then takes the last button (accept or hand in).
bool talkThrough(Driver& driver, const char* lastButton) {
    for (int line = 0; line < 5 && driver.findPicture("data/npc/jixu1.png") != nullptr; ++line) {
        if (!driver.tapPicture("data/npc/jixu1.png")) return false;
        driver.step(24);
    }
    return driver.tapPicture(lastButton);
}

const proto::p_mission_info* held(int id) {
    const auto* list = XMissionCache::Instance()->list();
    if (list == nullptr) return nullptr;
    for (const auto& record : list->m_missions) {
        if (record.m_id == id) return &record;
    }
    return nullptr;
}

/// The first mission from its giver to its hand-in; the role is at level 2 with its reward after it.
void playTheFirstMission(JourneyFixture& journey) {
    Driver& driver = journey.driver();

    // The new role is welcomed first; then the first mission is on the tracker, and the walk to its giver opens
    // his dialog.
    ASSERT_TRUE(passTheWelcome(driver));
    EXPECT_FALSE(welcomeOpen());
    ASSERT_TRUE(driver.waitFor([] { return held(1001) != nullptr; }, kReplyFrames, "the first mission"));
    ASSERT_TRUE(driver.waitFor(dialogOpen, kReplyFrames, "the elder's dialog"));
    EXPECT_EQ(XRoleCache::Instance()->_role.m_attr.m_level, 1);

    // An NPC with one mission and no actions opens on its lines: three, then Accept.
    EXPECT_EQ(driver.findText("[Main]A New Road(new)"), nullptr);
    driver.step(24);
    ASSERT_TRUE(talkThrough(driver, "data/npc/linqu1.png"));
    ASSERT_TRUE(driver.waitFor([] { return held(1001) != nullptr && held(1001)->m_status == 3; }, kReplyFrames,
                               "the mission ready to hand in"));
    EXPECT_FALSE(dialogOpen());

    // Taking the mission plays its story, when the game has it; skipping it gives the HUD back.
    driver.step(24);
    if (storyMode()) {
        ASSERT_TRUE(driver.tapPicture("data/mainui/skipall1.png"));
        driver.step(2);
    }

    // The tracker now leads to the smith; his dialog hands the mission in.
    ASSERT_TRUE(tapTrackerLink(driver));
    ASSERT_TRUE(driver.waitFor(dialogOpen, kReplyFrames * 2, "the smith's dialog"));
    driver.step(24);
    if (driver.findPicture("data/npc/tijiao1.png") == nullptr) {
        ASSERT_TRUE(driver.tapText("[Main]A New Road(done)"));  // the smith has other business too
    }
    driver.step(24);
    ASSERT_TRUE(talkThrough(driver, "data/npc/tijiao1.png"));
    ASSERT_TRUE(
        driver.waitFor([] { return XRoleCache::Instance()->_role.m_attr.m_level >= 2; }, kReplyFrames, "the level-up"));
    EXPECT_TRUE(journey.server().game().waitForReceived([](const std::vector<server::Received>& received) {
        return std::count_if(received.begin(), received.end(),
                             [](const server::Received& m) { return m.name == "m_mission_do_tos"; }) == 2;
    }));
    ASSERT_TRUE(driver.waitFor([] { return held(1002) != nullptr; }, kReplyFrames, "the next mission"));
}

TEST(MissionJourney, TheFirstMissionFromItsGiverToItsHandInLevelsTheRoleUp) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    playTheFirstMission(journey);
}

TEST(MissionJourney, AStoryLinkPlaysToItsEndAndASkippedOneGivesTheHudBackAtOnce) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    Driver& driver = journey.driver();
    closeTheGiversDialog(driver);
    const auto hudShown = [] {
        return XMainUI::instance->_roleHeadLayer->isVisible() && XMainUI::instance->_taskInfoLayer->isVisible();
    };
    ASSERT_TRUE(hudShown());

    // Played: story mode hides the HUD until the last event, which gives it back.
    ASSERT_TRUE(event::parse("event:dostory,script/story/mire_gate.lua"));
    driver.step();
    ASSERT_TRUE(storyMode());
    EXPECT_FALSE(XMainUI::instance->_roleHeadLayer->isVisible());
    ASSERT_TRUE(driver.waitFor([] { return !storyMode(); }, 24 * 20, "the story's end"));
    EXPECT_TRUE(hudShown());

    // Skipped: the skip button runs the clean-up of the last event at once, and nothing of the story comes later.
    ASSERT_TRUE(event::parse("event:dostory,script/story/mire_gate.lua"));
    driver.step(30);
    ASSERT_TRUE(storyMode());
    ASSERT_TRUE(driver.tapPicture("data/mainui/skipall1.png"));
    EXPECT_FALSE(storyMode());
    EXPECT_TRUE(hudShown());
    driver.step(24 * 12);
    EXPECT_FALSE(storyMode());
}

/// A story figure shows on the map: its body is shown and draws a picture of its own.
bool figureShown(int id) {
    auto* figure = ObjectManager::Instance()->getStorySprite(id);
    if (figure == nullptr || !figure->bodyNode()->isVisible()) return false;
    bool drawn = false;
    forEachNode(*figure->bodyNode(), [&](engine::Node& node) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
        if (sprite != nullptr && isShown(node) && sprite->getTexture() != nullptr) drawn = true;
    });
    return drawn;
}

/// The figure stands inside the window, above the band at its foot that holds the story's lines.
bool figureInSight(Driver& driver, int id) {
    auto* figure = ObjectManager::Instance()->getStorySprite(id);
    auto* band = driver.findPicture("data/mainui/storedown.png");
    if (figure == nullptr || band == nullptr) return false;
    const engine::Vec2 at = figure->bodyNode()->convertToWorldSpace({0, 0});
    const float bandTop = band->convertToWorldSpace({0, band->getContentSize().height}).y;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    return at.x >= 0 && at.x <= window.width && at.y >= bandTop && at.y <= window.height;
}

TEST(MissionJourney, TheOpeningStorysBoyAndBoarShowOnTheMap) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    Driver& driver = journey.driver();
    closeTheGiversDialog(driver);
    // The player has zoomed the map in, as the settings' map scale does: the story plays at the game's own scale
    // and its camera still finds the figures.
    XGame::_sceneUserSetScale = XGame::_sceneScale * 1.3f;
    XWorld::Instance()->camera().setUserScale(XGame::_sceneUserSetScale);
    XWorld::Instance()->setSceneScale(XGame::_sceneUserSetScale);
    ASSERT_TRUE(event::parse("event:dostory,script/story/mossbrook_dawn.lua"));
    EXPECT_TRUE(driver.waitFor([&] { return figureShown(9101) && figureInSight(driver, 9101); }, 24 * 5, "the boy"));
    // The boar shows by the gate with the boy still in sight.
    EXPECT_TRUE(
        driver.waitFor([&] { return figureShown(9102) && figureInSight(driver, 9102) && figureInSight(driver, 9101); },
                       24 * 10, "the boar"));
    ASSERT_TRUE(driver.waitFor([] { return !storyMode(); }, 24 * 30, "the story's end"));
    EXPECT_FLOAT_EQ(XWorld::Instance()->camera().userScale(), XGame::_sceneScale * 1.3f);
}

TEST(MissionJourney, TheMapScreensGoButtonWalksToTheChosenExit) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    Driver& driver = journey.driver();
    closeTheGiversDialog(driver);
    const auto walks = [&journey] {
        const auto received = journey.server().game().received();
        return std::count_if(received.begin(), received.end(),
                             [](const server::Received& m) { return m.name == "m_move_walk_path_tos"; });
    };
    driver.step(24 * 3);
    const auto before = walks();
    const auto* own = ObjectManager::Instance()->getMyCharacter();
    ASSERT_NE(own, nullptr);
    const XPoint2D start = own->tile();

    ASSERT_TRUE(driver.tapPicture("data_uiframe_mainui_map1.png"));
    ASSERT_TRUE(driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XMap::kTag) != nullptr; }, 24,
                               "the map screen"));
    EXPECT_NE(driver.findText("Exit to Fen Field"), nullptr) << "the village's way out names where it leads";
    ASSERT_TRUE(driver.tapPicture("data/mapui/goto1.png"));  // the first row, an exit, is chosen as the map opens
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(XMap::kTag), nullptr) << "the screen stays open";
    ASSERT_TRUE(driver.waitFor([&] { return walks() > before; }, kReplyFrames, "the walk sent to the server"));
    ASSERT_TRUE(driver.waitFor([&] { return ObjectManager::Instance()->getMyCharacter()->tile() != start; }, 24 * 10,
                               "the character on its way"));
}

TEST(MissionJourney, SettingsChangedInTheGameComeBackAtTheNextLogin) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    Driver& driver = journey.driver();
    closeTheGiversDialog(driver);
    const int before = SystemConfig::Instance()->musicVolume;
    ASSERT_GT(before, 0);

    // The role head opens the main menu, its settings button the settings, whose first page has the music slider.
    const float s = XGame::_uiScale;
    driver.tap(engine::Vec2{(10 + 15 + 40) * s, 640 - (181 - 80 - 40) * s});
    ASSERT_TRUE(driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XMainMenu::kTag) != nullptr; }, 24,
                               "the main menu"));
    ASSERT_TRUE(driver.tapPicture("data_uiframe_mainui_uisetting1.png"));
    auto* settings = dynamic_cast<XSetting*>(LayerManager::Instance()->getDialogByTag(XSetting::kTag));
    ASSERT_NE(settings, nullptr);
    auto* config = dynamic_cast<XConfig*>(settings->page());
    ASSERT_NE(config, nullptr);
    const auto at = Driver::centreOf(*config->musicSlider());
    driver.drag(at, {at.x - 400, at.y});
    EXPECT_EQ(SystemConfig::Instance()->musicVolume, 0);

    // Closing the settings sends them; the server keeps them for the role.
    LayerManager::Instance()->closeAllPanel();
    driver.step(2);
    ASSERT_TRUE(journey.server().game().waitForReceived([](const std::vector<server::Received>& received) {
        return std::any_of(received.begin(), received.end(),
                           [](const server::Received& m) { return m.name == "m_system_config_change_tos"; });
    }));

    // Logged out and in again with the remembered account: the settings are the role's again.
    ASSERT_NO_FATAL_FAILURE(logOutByLinkError(journey));
    SystemConfig::Instance()->musicVolume = before;  // what a fresh start would show
    driver.step(25);
    ASSERT_TRUE(driver.tapPicture("start1.png"));
    const auto serverPanel = [] {
        auto* login = dynamic_cast<XLogin_Mirewood*>(XLogin::instance);
        return login != nullptr && login->serverNode()->isVisible();
    };
    ASSERT_TRUE(driver.waitFor(serverPanel, kReplyFrames, "the server panel"));
    ASSERT_TRUE(driver.tapPicture("regenter1.png"));
    ASSERT_TRUE(journey.waitForScene(XGameScene_Game, kReplyFrames));
    ASSERT_TRUE(driver.waitFor([] { return XMainUI::instance != nullptr && XMainUI::instance->_loadingStep > 100; },
                               kReplyFrames, "the game in play again"));
    EXPECT_EQ(SystemConfig::Instance()->musicVolume, 0);
}

}  // namespace
}  // namespace mirewood_test
