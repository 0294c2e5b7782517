/*
 * Drives the client's screens through a driver, step by step, from registration to play and back
 * to the login scene. Each step taps a picture, or acts on the world directly, and then waits for
 * a visible result, since the next step needs the screen that the last one opened. The bool
 * helpers return false at the first step that fails; the void ones use gtest's fatal assertions,
 * which only leave the helper itself, so a caller has to check for a fatal failure before it goes
 * on.
 */
#include "journeys/new_role.h"

#include <gtest/gtest.h>

#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "app/shell/login/login_mirewood.h"
#include "app/shell/role/select_category.h"
#include "hud/frame/main_ui.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/npc_dialog.h"
#include "hud/tutorial/guide_panels.h"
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
#include "ui/layer_manager.h"
#include "ui/tips.h"
#include "world/core/world.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {

bool enterWithNewRole(JourneyFixture& journey, const std::function<void(server::Role&)>& prepare) {
    if (!journey.launchToLogin()) return false;
    Driver& driver = journey.driver();
    if (!driver.tapPicture("register1.png") || !driver.tapPicture("fastenter1.png")) return false;
    if (!driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag) != nullptr; },
                        kReplyFrames, "the saved account"))
        return false;
    if (!driver.tapPicture("data/commonui/askok1.png")) return false;
    // Polled while the screen may still be changing, so the null check has to come before the call
    // to serverNode().
    const auto serverPanel = [] { return loginScreen() != nullptr && loginScreen()->serverNode()->isVisible(); };
    if (!driver.waitFor(serverPanel, kReplyFrames, "the server panel")) return false;
    if (!driver.tapPicture("regenter1.png")) return false;
    if (!journey.waitForScene(XGameScene_CreateRole, kReplyFrames)) return false;
    if (!driver.tapPicture("data/loginui/create1.png")) return false;
    if (!driver.waitFor([] { return XSelectCategory::instance == nullptr; }, kReplyFrames, "the opening story"))
        return false;
    // Runs after the creation screen is gone, because the change is addressed by _roleId, and
    // before the skip button is tapped, so that play starts from the changed record. An empty
    // prepare skips the step; a failed update ends the entry.
    if (prepare && !journey.server().world().updateRole(XGame::Instance()->_roleId, prepare)) return false;
    if (!driver.tapPicture("data/mainui/skipall1.png")) return false;
    return driver.waitFor([] { return XMainUI::instance != nullptr && XMainUI::instance->_loadingStep > 100; },
                          kReplyFrames, "the game in play");
}

XLogin_Mirewood* loginScreen() {
    // A dynamic_cast of a null pointer gives null, so no separate check is needed when there is no
    // login layer.
    return dynamic_cast<XLogin_Mirewood*>(XLogin::instance);
}

void registerByHand(Driver& driver, const char* account, const char* password) {
    auto* login = loginScreen();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(driver.tapPicture("register1.png"));
    // The first entry spells out std::pair, which fixes the element type for the bare braces after
    // it. The password is entered twice, the second time in the confirmation box.
    for (auto [box, text] :
         {std::pair{login->accountBox(), account}, {login->passwordBox(), password}, {login->confirmBox(), password}}) {
        // type() names no box, so the tap before it chooses where the text goes.
        driver.tap(*box);
        driver.type(text);
    }
    ASSERT_TRUE(driver.tapPicture("regenter1.png"));
    ASSERT_TRUE(
        driver.waitFor([] { return loginScreen()->serverNode()->isVisible(); }, kReplyFrames, "the server panel"));
}

// Stops while the story is still playing: the caller taps the skip button itself, unlike with
// enterWithNewRole.
void createRole(JourneyFixture& journey) {
    Driver& driver = journey.driver();
    driver.step(25);
    ASSERT_TRUE(driver.tapPicture("regenter1.png"));
    ASSERT_TRUE(journey.waitForScene(XGameScene_CreateRole, kReplyFrames));
    ASSERT_TRUE(driver.tapPicture("data/loginui/create1.png"));
    ASSERT_TRUE(driver.waitFor([] { return XSelectCategory::instance == nullptr; }, kReplyFrames, "the story"));
}

void logOutByLinkError(JourneyFixture& journey) {
    Driver& driver = journey.driver();
    g_game_error("The link was lost.", true);
    // Lets a frame pass so that the error's dialog can appear before its OK is looked for.
    driver.step();
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    ASSERT_TRUE(journey.waitForScene(XGameScene_Login, 24));
    journey.pointServicesAtServer();
    driver.step(2);
}

bool welcomeOpen() {
    return LayerManager::Instance()->getDialogByTag(XWelcome::kTag) != nullptr;
}

bool dialogOpen() {
    return LayerManager::Instance()->getDialogByTag(XNPCTaskLayer::kTag) != nullptr;
}

// Stricter than the last wait of enterWithNewRole, which doesn't ask for the own character. The
// limit is 24 * 30 = 720 frames, half of kReplyFrames.
bool waitForPlay(Driver& driver) {
    return driver.waitFor(
        [] {
            return XMainUI::instance != nullptr && XMainUI::instance->_loadingStep > 100 &&
                   ObjectManager::Instance()->getMyCharacter() != nullptr;
        },
        24 * 30, "the game scene");
}

bool passTheWelcome(Driver& driver) {
    if (!driver.waitFor(welcomeOpen, kReplyFrames, "the welcome")) return false;
    // Gives the walk 24 frames in which it could wrongly start: a giver's dialog that is open
    // before the button is tapped makes the helper fail.
    driver.step(24);
    if (dialogOpen()) return false;
    return driver.tapPicture("data/mainui/welcome1.png");
}

void closeTheGiversDialog(Driver& driver) {
    ASSERT_TRUE(passTheWelcome(driver));
    ASSERT_TRUE(driver.waitFor(dialogOpen, kReplyFrames, "the elder's dialog"));
    // Closed by its tag, without a tap on a close button; the two frames after it let the HUD
    // settle.
    LayerManager::Instance()->closePanel(XNPCTaskLayer::kTag);
    driver.step(2);
}

void fightInTheField(Driver& driver) {
    const auto jumps = XHudWorld::current().jumpPoints();
    ASSERT_FALSE(jumps.empty());
    // front() needs a list that isn't empty, hence the assertion before it.
    XHudWorld::current().moveTo(jumps.front().tile);
    ASSERT_TRUE(driver.waitFor(
        [] {
            // The map id is what tells the field from the village, where the other three
            // conditions may already hold before the walk ends.
            return XWorld::Instance()->_mapId == 10102 && XMainUI::instance != nullptr &&
                   XMainUI::instance->_loadingStep > 100 && ObjectManager::Instance()->getMyCharacter() != nullptr;
        },
        24 * 30, "the field"));
    XHudWorld::current().moveTo({38, 21});
    ASSERT_TRUE(driver.waitFor(
        [] {
            // Both coordinates must match, so passing through column 38 on another row doesn't end
            // the wait.
            const auto tile = XHudWorld::current().ownTile();
            return tile.x == 38 && tile.y == 21;
        },
        24 * 20, "the grass"));
    // The character is looked up only now, after the change of map, and auto-battle starts from
    // the grass instead of from the arrival point.
    ObjectManager::Instance()->getMyCharacter()->setHook(true);
}

}  // namespace mirewood_test
