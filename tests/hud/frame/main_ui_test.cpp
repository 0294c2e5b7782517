// The game scene's HUD under the driver: the staged loading and its wait for the map entry, the loading screen,
// the team widgets, the map name, the alarms, the arena panels, story mode and its end with the HUD, and entering
// and leaving the game scene again and again without leaving anything behind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/shell/game.h"
#include "data/item_table.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/social/team/team_cache.h"
#include "foundation/message_dispatcher.h"
#include "game/handlers/game_ports.h"
#include "game/navigation.h"
#include "hud/frame/goods_effect_layer.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/top_layer.h"
#include "hud/panels/map_change_splash.h"
#include "hud/panels/task_panel.h"
#include "hud/widgets/shortcut_bar.h"
#include "net/game_link.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "support/driver.h"
#include "support/node_finder.h"
#include "ui/layer_manager.h"

namespace {

using mirewood_test::Driver;

// Must match the type_id in the item table that the arena test writes.
constexpr int kSmallElixir = 20010001;

/// The running HUD (the driver runs the game scene).
XMainUI& hud() {
    EXPECT_NE(XMainUI::instance, nullptr);
    return *XMainUI::instance;
}

// The role and team caches are singletons that outlive a test, so SetUp resets both before a scene
// is made. The scene is not entered there, which lets a test set the caches or check the state
// without a HUD first.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        XRoleCache::Instance()->_role = {};
        XRoleCache::Instance()->_role.m_attr.m_category = 1;  // a role always has a class, whose head the HUD shows
        XTeamCache::Instance()->clearData();
    }
    void enter() { driver.run(XMainUI::scene()); }
    // Replacing the game scene with an empty one is how these tests destroy the HUD.
    void leave() { driver.run(XBaseScene::create()); }
    /// Steps until the loading waits at 96 for the map entry.
    void loadUntilWaiting() {
        // A failed ASSERT returns only from this helper. A caller that must stop as well wraps the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(driver.waitFor([] { return XMainUI::instance->_loadingStep == 96; }, 200, "step 96"));
    }

    Driver driver;
};

TEST_F(GameSceneTest, LoadingHoldsTheDrainEarlyWaitsAtNinetySixAndEndsOnceAtAHundred) {
    enter();
    ASSERT_TRUE(driver.waitFor([] { return XMainUI::instance->_loadingStep >= 1; }, 2, "the first step"));
    // Every step up to 29 holds the drain, also the steps without work; none after.
    while (hud()._loadingStep <= 29) {
        EXPECT_FALSE(Client::Instance()->m_drainEnabled.load()) << hud()._loadingStep;
        // Switched back on by hand, so the check in the next pass succeeds only if that step
        // itself switched it off. The last pass leaves it on and moves to step 30, which must not
        // touch it.
        Client::Instance()->m_drainEnabled = true;
        driver.step();
    }
    EXPECT_TRUE(Client::Instance()->m_drainEnabled.load());
    loadUntilWaiting();
    // More than a second of frames passes without the map entry, and the step must not move.
    driver.step(30);
    EXPECT_EQ(hud()._loadingStep, 96);
    EXPECT_NE(hud()._splashLayer, nullptr);
    EXPECT_EQ(driver.findText("96%") != nullptr, true);
    EXPECT_FALSE(firstLoadFlag());  // step 28 cleared it for the rest of the run

    // Stands in for the finished map entry, the one thing the loading waits for at 96. The steps
    // then go on one a frame: 97 after the first, 100 after three more.
    hud().changeState(XMainUIState_Playing);
    driver.step();
    EXPECT_EQ(hud()._loadingStep, 97);
    EXPECT_TRUE(hud()._firstLoading);
    driver.step(3);
    EXPECT_EQ(hud()._loadingStep, 100);
    EXPECT_FALSE(hud()._firstLoading);
    EXPECT_EQ(hud()._splashLayer, nullptr);
    EXPECT_EQ(driver.findPicture("data/loginui/load1.png"), nullptr);
    // The step counter keeps rising by one a frame after the loading, so the end has to be tied to
    // 100 exactly and not to 100 or more.
    driver.step(5);
    EXPECT_EQ(hud()._loadingStep, 105);  // counts on without calling the loading again
}

TEST_F(GameSceneTest, TheLoadingBarAndItsPercentStayWithinNoughtAndAHundred) {
    enter();
    // The label and the bar are both checked because each is set from the percent: -5 must give 0
    // in both, and 130 must give 100.
    hud().updateChangeMapSplash(-5);
    EXPECT_EQ(hud()._splashPercent->getString(), "0%");
    EXPECT_FLOAT_EQ(hud()._splashBar->getPercentage(), 0);
    hud().updateChangeMapSplash(130);
    EXPECT_EQ(hud()._splashPercent->getString(), "100%");
    EXPECT_FLOAT_EQ(hud()._splashBar->getPercentage(), 100);
}

TEST_F(GameSceneTest, TheHudIsReachableOnlyWhileTheGameSceneRuns) {
    EXPECT_EQ(game::hud(), nullptr);
    enter();
    EXPECT_NE(game::hud(), nullptr);
    EXPECT_NE(XTopLayer::instance, nullptr);
    // This layer is a singleton, so it is attached to and detached from the scene instead of being
    // created with it; its parent tells which.
    EXPECT_NE(XGetGoodsEffectLayer::Instance()->getParent(), nullptr);
    leave();
    EXPECT_EQ(XMainUI::instance, nullptr);
    EXPECT_EQ(game::hud(), nullptr);
    EXPECT_EQ(XTopLayer::instance, nullptr);
    EXPECT_EQ(XGetGoodsEffectLayer::Instance()->getParent(), nullptr);
}

TEST_F(GameSceneTest, AGameSceneThatFollowsAnotherKeepsWhatItSetUp) {
    enter();
    // The old HUD's teardown runs when the new one has already set the shared pointers, so it may
    // clear only those that still point to itself. Clearing them blindly would leave the running
    // scene without a HUD.
    enter();  // the first HUD goes after the second was made
    EXPECT_NE(XMainUI::instance, nullptr);
    EXPECT_NE(game::hud(), nullptr);
    EXPECT_NE(XTopLayer::instance, nullptr);
    // The layer's grandparent is the running scene, so it moved to the new scene and did not stay
    // with the old one.
    EXPECT_EQ(XGetGoodsEffectLayer::Instance()->getParent()->getParent(), driver.scene());
    leave();
    EXPECT_EQ(game::hud(), nullptr);
    EXPECT_EQ(XTopLayer::instance, nullptr);
}

TEST_F(GameSceneTest, TeamHeadsShowFiveMembersAtMostAndStayForTheNextTeam) {
    enter();
    XRoleCache::Instance()->_role.m_base.m_team_id = 7;
    auto& members = XTeamCache::Instance()->_team.m_members;
    members.resize(6);  // more than the HUD holds: the sixth is not drawn, and nothing is written past the slots
    for (int i = 0; i < 6; ++i) {
        auto& member = members[static_cast<std::size_t>(i)];
        member.m_role_id = 100 + i;
        // Cycles through the classes 1, 2 and 3, so different heads are drawn side by side.
        member.m_category = 1 + i % 3;
    }
    hud().setTeamInfo();
    for (int i = 0; i < XMainUI::kTeamSlots; ++i) {
        ASSERT_NE(hud()._teamHeadButtons[static_cast<std::size_t>(i)], nullptr);
        EXPECT_TRUE(hud()._teamHeadButtons[static_cast<std::size_t>(i)]->isVisible()) << i;
    }

    // With two members left, slot 1 is the last one shown and slot 2 the first one hidden.
    members.resize(2);
    hud().setTeamInfo();
    EXPECT_TRUE(hud()._teamHeadButtons[1]->isVisible());
    EXPECT_FALSE(hud()._teamHeadButtons[2]->isVisible());

    // The member list still holds two entries here, so it is the team id of 0 alone that hides the
    // heads.
    XRoleCache::Instance()->_role.m_base.m_team_id = 0;
    // The same button after the call shows that the widgets are hidden for reuse and not built
    // again for each team.
    auto* kept = hud()._teamHeadButtons[0];
    hud().setTeamInfo();
    EXPECT_EQ(hud()._teamHeadButtons[0], kept);
    for (auto* button : hud()._teamHeadButtons) EXPECT_FALSE(button->isVisible());
    for (auto* head : hud()._teamHeadSprites) EXPECT_FALSE(head->isVisible());
}

TEST_F(GameSceneTest, TheMapNameGoesOnThePlateOrOnABannerThatFades) {
    enter();
    hud().showMapName("Pine Village");
    EXPECT_EQ(hud()._labelMapName->getString(), "Pine Village");

    // Hiding the plate makes showMapName() fall back to the banner, which removes itself; the wait
    // allows it 96 frames, or four seconds.
    hud()._spriteMapName->setVisible(false);
    hud().showMapName("Misty Ford");
    EXPECT_NE(driver.findText("Misty Ford"), nullptr);
    EXPECT_TRUE(driver.waitFor([&] { return driver.findText("Misty Ford") == nullptr; }, 24 * 4, "the banner"));
}

TEST_F(GameSceneTest, OnlyTheBossAlarmLightsAFireAndOnlyItsEndPutsItOut) {
    enter();
    hud().AlarmOff();  // without an alarm: nothing
    hud().AlarmOn(DungoenCondition_Rescue);
    // The rescue alarm shows its picture but makes no fire particle, so the pointer stays null.
    EXPECT_EQ(hud()._alarmParticle, nullptr);
    EXPECT_NE(driver.findPicture("data/dungeon/qrlx.png"), nullptr);
    hud().AlarmOn(DungoenCondition_Boss);
    ASSERT_NE(hud()._alarmParticle, nullptr);
    hud().AlarmOff();
    EXPECT_EQ(hud()._alarmParticle, nullptr);
    // A second end must be harmless, since the first has already dropped the fire.
    hud().AlarmOff();
}

TEST_F(GameSceneTest, LeavingTheArenaBringsThePotionButtonBackAndEmptiesTheSidePanels) {
    enter();
    ASSERT_NO_FATAL_FAILURE(loadUntilWaiting());  // the loading adds the item cells' sheets
    auto* bar = hud()._shortcutLayer;
    ASSERT_NE(bar->subPanel(), nullptr);
    // Gives the panel a child to lose; without it the check for an empty panel at the end would
    // pass trivially.
    hud()._fightPanelLayer->addChild(engine::Node::create(), 0, XMainUI::kAttrPopupTag);
    hud()._fightPanelLayer->setVisible(true);

    // With an elixir in the bag the button comes back; with none it stays away.
    const auto tables = std::filesystem::temp_directory_path() / ("hud_arena_" + std::to_string(::getpid()));
    std::filesystem::create_directories(tables / "xmllib");
    std::ofstream(tables / "xmllib" / "item.xml")
        << R"(<?xml version="1.0"?><root><item type_id="20010001" type="107" name="Small Elixir" quality="1" )"
           R"(ico="20010001" sort="1" cd="3000"/></root>)";
    auto* files = engine::FileUtils::Instance();
    // Kept so that the test can restore the paths before it deletes its directory.
    const auto paths = files->getSearchPaths();
    files->addSearchPath(tables.string(), true);
    // The table has to know the elixir before the bag is filled with it and the shortcut bar looks
    // for a potion.
    data::XItemXml::Instance()->loadXml();
    proto::m_login_role_toc login;
    proto::p_goods elixir;
    elixir.m_id = 1;
    elixir.m_type_id = kSmallElixir;
    elixir.m_amount = 3;
    login.m_goods = {elixir};
    // The single grid entry equals the elixir's m_id.
    login.m_bag_info.m_grid_goods = {1};
    // The full bag goes first and the empty one second, on the same HUD, so the button has to
    // follow the bag as it is now and not an earlier result.
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held);
        if (held) {
            items::XBagCache::Instance()->SetBagData(login);
        } else {
            items::XBagCache::Instance()->clear();
        }
        bar->setupHpTypeID(0);               // as each change of the bag does
        bar->subPanel()->setVisible(false);  // the arena's panels hid it
        hud().hideFightJJCPanel();
        EXPECT_EQ(bar->subPanel()->isVisible(), held);
    }
    EXPECT_FALSE(hud()._fightPanelLayer->isVisible());
    EXPECT_TRUE(hud()._fightPanelLayer->getChildren().empty());
    // The bag is filled again so that the stored flag is the only reason left for the button to
    // stay hidden in the next check.
    items::XBagCache::Instance()->SetBagData(login);

    // A screen that stored a hidden bar keeps it hidden.
    hud()._shortcutSubVisible = false;
    hud().hideFightJJCPanel();
    EXPECT_FALSE(bar->subPanel()->isVisible());
    items::XBagCache::Instance()->clear();
    files->setSearchPaths(paths);
    std::filesystem::remove_all(tables);
    // The table is a singleton, so it is loaded again from the restored paths; otherwise the
    // one-item table would stay for later tests.
    data::XItemXml::Instance()->loadXml();
}

TEST_F(GameSceneTest, AttributePopupsOfTheSidePanelsCloseOnAMapTouch) {
    enter();
    auto* popup = engine::Node::create();
    popup->addChild(engine::Node::create());
    // The popup is found by its tag, and it has a child of its own so that a whole subtree is
    // removed.
    hud()._targetPanelLayer->addChild(popup, 0, XMainUI::kAttrPopupTag);
    hud().closeAttr();
    EXPECT_EQ(hud()._targetPanelLayer->getChildByTag(XMainUI::kAttrPopupTag), nullptr);
}

TEST_F(GameSceneTest, AStoryCutShortEndsWithItsHud) {
    enter();
    // Read before story mode starts, because the end of the HUD has to bring back exactly this
    // scale.
    const float scale = XGame::_sceneUserSetScale;
    hud().setStoryMode(true);
    EXPECT_TRUE(XGame::Instance()->_storyMode);
    EXPECT_FALSE(hud()._buttonTeam->isVisible());
    // Nothing calls setStoryMode(false) here: the HUD's own teardown has to undo the mode, whose
    // flag and scale live in XGame and would otherwise carry over into the next scene.
    leave();  // the link went in mid-story
    EXPECT_FALSE(XGame::Instance()->_storyMode);
    EXPECT_FLOAT_EQ(XGame::_sceneUserSetScale, scale);
}

TEST_F(GameSceneTest, ThePushModeEventHidesTheWidgets) {
    enter();
    int mode = 1;
    // The event carries a pointer to the mode, so the variable has to live until the dispatch
    // returns, by which time the widgets are already hidden.
    CMessageDispatcher::Instance()->dispatchMsg("event_push_mode", &mode);
    EXPECT_FALSE(hud()._buttonFriend->isVisible());
    EXPECT_FALSE(hud()._roleHeadLayer->isVisible());
}

TEST_F(GameSceneTest, AChatLineLongerThanTheStripIsCutBetweenCharacters) {
    enter();
    // The name with its markup takes 32 bytes, and each character added below takes three in
    // UTF-8. The loop stops at 65537 bytes, far beyond the 512 that may be shown.
    std::string line = "<font color=0xffffff>Wen</font>:";
    while (line.size() < 65536) line += "\xe4\xb8\xad";
    hud().setChatLine(line);
    const std::string& shown = hud()._chatText->getString();
    EXPECT_LE(shown.size(), 512u);
    EXPECT_TRUE(line.starts_with(shown));
    // A cut at the full 512 bytes leaves 480 after the name, which is 160 whole characters. A
    // remainder of 1 or 2 would mean that a character was split and the text is no longer valid
    // UTF-8.
    EXPECT_EQ((shown.size() - 32) % 3, 0u);  // whole characters after the name
}

// The things a scene could leave behind: nodes in the tree, cached textures, scheduled timers and
// message subscriptions.
struct Counts {
    std::size_t nodes, textures, timers, subscriptions;
};

Counts countsOf(const Driver& driver) {
    // Hidden nodes are counted as well, since a leaked widget need not be visible.
    return {driver.findAll({.shownOnly = false}).size(), engine::TextureCache::getInstance()->textureCount(),
            engine::Director::getInstance()->getScheduler().timerCount(),
            CMessageDispatcher::Instance()->registrationCount()};
}

TEST_F(GameSceneTest, TheHandlersAndTheLinksReachTheRealWidgetsWhileTheHudLives) {
    enter();
    EXPECT_EQ(hud()._roleHeadLayer, XRoleheadLayer::instance);
    EXPECT_EQ(hud()._taskInfoLayer, XTaskInfoLayer::instance);
    EXPECT_EQ(hud()._shortcutLayer, XShortcutLayer::instance);
    EXPECT_EQ(hud()._iconLinksLayer, XIconLinksLayer::instance);
    auto* splash = XMapChangeSplashLayer::instance;
    ASSERT_NE(splash, nullptr);
    // The splash hangs beside the HUD under the same parent, not inside it.
    EXPECT_EQ(splash->getParent(), hud().getParent());

    // A map change covers the game with the splash until the entry is done. An entry done before the next frame
    // leaves it unshown, and none of its pictures is read.
    ASSERT_NE(game::hud(), nullptr);
    hud().unloadChangeMapSplash();  // the first loading's own splash holds the same pictures
    // With unused textures gone, showing the splash would have to decode its pictures again, and
    // the decode counter would reveal it.
    engine::TextureCache::getInstance()->purgeUnusedTextures();
    const auto decoded = engine::Image::decodeCount();
    // Makes the splash visible at once but leaves its pictures to the next frame. That gap is what
    // lets an entry that finishes in the same frame cost no decoding.
    game::hud()->splashReload();
    EXPECT_TRUE(splash->isVisible());
    game::hud()->splashDone();
    EXPECT_EQ(engine::Image::decodeCount(), decoded);
    // The load put off to this frame must have been cancelled by splashDone() and not merely
    // delayed.
    driver.step();
    EXPECT_FALSE(splash->loaded());
    // The same again with a frame in between, so this time the pictures are loaded, and
    // splashDone() has to release them.
    game::hud()->splashReload();
    driver.step();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->loaded());
    game::hud()->splashDone();
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(splash->loaded());

    // The navigation calls reach the HUD through routes it sets while it lives; leaving must empty
    // them, as the last check shows, or a later call would run into a destroyed HUD.
    nav::openTasks();
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(XTask::kTag), nullptr);
    nav::showTaskLink(1001, 0, "Su Yao", "Talk to the Elder.");
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(XTaskInfoLink::kTag), nullptr);
    LayerManager::Instance()->closeAllPanel();

    leave();
    EXPECT_EQ(game::hud(), nullptr);
    EXPECT_EQ(XRoleheadLayer::instance, nullptr);
    EXPECT_EQ(XMapChangeSplashLayer::instance, nullptr);
    EXPECT_FALSE(XHudRoutes::openTasks);
}

TEST_F(GameSceneTest, EnteringAndLeavingTenTimesLeavesNothingBehind) {
    // One full visit: the loading runs to its end, and an alarm is still burning when the scene
    // goes, so leaving has to clean up an effect in progress.
    const auto cycle = [&] {
        enter();
        loadUntilWaiting();
        hud().changeState(XMainUIState_Playing);
        driver.step(6);
        hud().showMapName("Pine Village");
        hud().AlarmOn(DungoenCondition_Boss);
        leave();
        // Two frames let work that was put off to a later frame finish. The purge after them
        // leaves only textures that something still holds.
        driver.step(2);
        engine::TextureCache::getInstance()->purgeUnusedTextures();
    };
    cycle();
    // The first cycle is the baseline, because singletons and caches that are filled on first use
    // may stay. Nine more bring the total to ten; even one leaked node per visit would show as
    // nine extra.
    const Counts first = countsOf(driver);
    for (int i = 0; i < 9; ++i) cycle();
    const Counts last = countsOf(driver);
    EXPECT_LE(last.nodes, first.nodes);
    EXPECT_LE(last.textures, first.textures);
    EXPECT_LE(last.timers, first.timers);
    EXPECT_LE(last.subscriptions, first.subscriptions);
}

}  // namespace

/// The window box of a node's own content.
engine::Rect windowBox(const engine::Node& node) {
    // Starts from the node's own box at its origin and applies the full transform up to the
    // window, so nodes with different parents and scales can be compared.
    return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
}

TEST_F(GameSceneTest, TheSwordButtonsAuraStandsClearRoundIt) {
    enter();
    loadUntilWaiting();
    auto* hook = hud()._buttonHook;
    ASSERT_NE(hook, nullptr);
    const engine::Node* aura = nullptr;
    for (const auto& child : hook->getChildren()) {
        // A negative order draws the child behind its parent, which sets the aura apart from the
        // button's other children.
        if (child->getLocalZOrder() < 0) aura = child.get();
    }
    ASSERT_NE(aura, nullptr);
    EXPECT_FALSE(aura->isVisible()) << "off while auto-battle does not run";
    // This box is in the button's own coordinates, so it can be compared with the button's content
    // size without a conversion.
    const auto box = aura->getBoundingBox();
    EXPECT_GE(box.size.width, 1.4f * hook->getContentSize().width) << "a ring wide enough to be seen round the button";
}

TEST_F(GameSceneTest, AtBothWindowSizesTheSpinnerAndTheTrackerKeepClearOfTheirNeighbours) {
    struct Size {
        float width, height, uiScale;
    };
    // Restores the shared design size and UI scale in its destructor, so that a failed ASSERT that
    // leaves the test early does not pass the larger size on to the next test.
    struct DesignSizeBack {
        ~DesignSizeBack() {
            engine::Director::getInstance()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
            XGame::_uiScale = 1.0f;
        }
    } back;
    // The second scale follows from the heights: 720 / 640 = 1.125.
    for (const Size size : {Size{960, 640, 1.0f}, Size{1280, 720, 1.125f}}) {
        SCOPED_TRACE(size.width);
        // The size and scale are set before the scene is entered, so that the HUD is laid out for
        // them as it is built.
        engine::Director::getInstance()->setDesignResolutionSize(size.width, size.height,
                                                                 engine::ResolutionPolicy::ShowAll);
        XGame::_uiScale = size.uiScale;
        enter();
        // The loading screen: the spinner and its percent stay off the tips' board and inside the window.
        const engine::Rect spinner = windowBox(*hud()._splashSpinner);
        const engine::Rect window({0, 0}, {size.width, size.height});
        auto* board = hud()._splashLayer->getChildByTag(197);
        ASSERT_NE(board, nullptr);
        EXPECT_FALSE(spinner.intersectsRect(windowBox(*board)));
        // Two opposite corners inside an upright rectangle mean that the whole spinner is inside.
        EXPECT_TRUE(window.containsPoint(spinner.origin) &&
                    window.containsPoint({spinner.getMaxX(), spinner.getMaxY()}));
        EXPECT_EQ(hud()._splashPercent->getPosition(), hud()._splashSpinner->getPosition());

        // The task tracker and the buttons of the left edge.
        const engine::Rect tracker = windowBox(*hud()._taskInfoLayer);
        const XButton* buttons[] = {hud()._buttonTeam, hud()._buttonExit, hud()._buttonRoleHide, hud()._buttonFriend,
                                    hud()._buttonBigFace};
        for (const XButton* button : buttons) {
            EXPECT_FALSE(tracker.intersectsRect(windowBox(*button)));
        }
        EXPECT_FALSE(tracker.intersectsRect(windowBox(*hud()._roleHeadLayer)));

        // The target's box beside the role head and the rail of the activity icons at the top.
        const auto target = mirewood_test::findNodes(*driver.scene(),
                                                     {.picture = "data_uiframe_mainui_target.png", .shownOnly = false});
        // Hidden nodes are searched too, so both pictures are found whatever is on show at this
        // moment. Exactly one of each is required before the first entry is used.
        const auto rail = mirewood_test::findNodes(
            *driver.scene(), {.picture = "data_uiframe_mainui_activitys.png", .shownOnly = false});
        ASSERT_EQ(target.size(), 1u);
        ASSERT_EQ(rail.size(), 1u);
        EXPECT_FALSE(windowBox(*target[0]).intersectsRect(windowBox(*rail[0])));
        // Ends this HUD before the next size is set, so that no widget laid out for the old size
        // is measured again.
        leave();
    }
}
