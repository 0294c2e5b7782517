#include "gallery/gallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "app/shell/game_application.h"
#include "app/shell/login/login_layer.h"
#include "assembly/logout_clearers.h"
#include "features/missions/mission_cache.h"
#include "gallery/label_layout.h"
#include "hud/widgets/shortcut_cache.h"
#include "platform/engine/director.h"
#include "platform/engine/sprite.h"
#include "support/driver.h"
#include "ui/panel.h"
#include "world/core/world.h"

#ifndef MIREWOOD_GALLERY_DIR
#error "MIREWOOD_GALLERY_DIR names the gallery's folder"
#endif

namespace mirewood_test {

namespace {

std::map<std::string, GalleryScreen>& registry() {
    static std::map<std::string, GalleryScreen> screens;
    return screens;
}

}  // namespace

bool registerScreen(GalleryScreen screen) {
    auto name = screen.name;
    const bool added = registry().emplace(name, std::move(screen)).second;
    if (!added) {
        // Two screens of one name would write one picture; the second is refused loudly at start.
        std::fprintf(stderr, "gallery: the screen %s is registered twice\n", name.c_str());
        std::abort();
    }
    return true;
}

std::vector<GalleryScreen> galleryScreens() {
    std::vector<GalleryScreen> screens;
    for (const auto& [name, screen] : registry()) screens.push_back(screen);
    return screens;
}

std::string galleryFolder() {
    std::filesystem::path folder = MIREWOOD_GALLERY_DIR;
    if (const char* chosen = std::getenv("MIREWOOD_GALLERY_DIR"); chosen && *chosen) folder = chosen;
    // Pictures of another window size than 960 x 640 go to a folder of their own, named for the size.
    const auto frame = engine::Director::getInstance()->getFrameSize();
    if (frame.width != 960 || frame.height != 640)
        folder /= std::to_string(static_cast<int>(frame.width)) + "x" + std::to_string(static_cast<int>(frame.height));
    return folder.string();
}

void layOutLikeTheGame() {
    const auto frame = engine::Director::getInstance()->getFrameSize();
    if (frame.width != 960 || frame.height != 640) GameApplication::applyScreenMetrics();
}

namespace {

/// The screens' checks run many to a process: what an earlier screen's sample data left in the game's caches is
/// forgotten first, as a log-out forgets it (the role, the team, the units, the chat and the rest of the log-out's
/// list), with the missions and the shortcut layout, which a new login's lists replace. Left there, they showed on
/// screens that fill none of their own: the mission list behind the loading screen of the HUD.
void forgetEarlierScreens() {
    assembly::addLogoutClearers();
    XLogin::clearCache();
    XMissionCache::Instance()->clear();
    XShortcutCache::Instance()->clear();
}

class Gallery : public ::testing::TestWithParam<GalleryScreen> {
protected:
    void SetUp() override { forgetEarlierScreens(); }
};

/// A map that an earlier screen entered is left, with the camera's scale and place: every HUD puts the world's ground
/// behind it.
void leaveEnteredMap() {
    auto* world = XWorld::Instance();
    if (world->_mapId == 0) return;
    std::vector<proto::p_active_jump_point> none;
    world->loadMapByID(0, none);
    world->_mapId = 0;
    world->_mapType = XM_UNDEFINE;
    world->_mapReady = false;
    world->camera().setUserScale(1);
    world->setSceneScale(1);
    world->rootNode()->setPosition({0, 0});
}

/// Puts the screen up as the game would in a window of the driver's size, and lets it settle.
void putUp(Driver& driver, const GalleryScreen& screen) {
    leaveEnteredMap();
    layOutLikeTheGame();
    driver.show([&](engine::Scene& scene) { screen.build(driver, scene); });
    driver.step(screen.settleFrames);
}

}  // namespace

bool putUpScreen(Driver& driver, const std::string& name) {
    const auto found = registry().find(name);
    if (found == registry().end()) return false;
    putUp(driver, found->second);
    return true;
}

namespace {

TEST_P(Gallery, Picture) {
    const auto& screen = GetParam();
    Driver driver;
    putUp(driver, screen);
    const auto path = (std::filesystem::path(galleryFolder()) / (screen.name + ".png")).string();
    ASSERT_TRUE(driver.screenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
}

// Screens that came with their features after this check and still have labels over each other; each is to leave
// this list as its layout is mended.
const std::set<std::string> kLayoutsToMend = {};

TEST_P(Gallery, LabelsNeitherOverlapNorRunPastTheirPanel) {
    const auto& screen = GetParam();
    if (kLayoutsToMend.count(screen.name) != 0) GTEST_SKIP() << "its layout is still to be mended";
    Driver driver;
    putUp(driver, screen);
    const auto problems = labelLayoutProblems(*driver.scene(), engine::Director::getInstance()->getWinSize());
    for (const auto& problem : problems) ADD_FAILURE() << problem;
}

TEST(LayoutCheck, CountsWhatShowsAndNotWhatADialogCovers) {
    Driver driver;
    XPanel* page = nullptr;
    driver.show([&](engine::Scene& scene) {
        page = engine::makeInit<XPanel>();
        page->setContentSize({960, 640});
        page->addLabel("Price of the page", {100, 300});
        page->addLabel("Count of the page", {120, 305});
        scene.addChild(page);
    });
    const auto screen = engine::Director::getInstance()->getWinSize();
    EXPECT_FALSE(labelLayoutProblems(*driver.scene(), screen).empty()) << "two labels of the page over each other";

    // A dialog over the page: its own labels meet the page's only where the page is under it.
    auto* dialog = engine::makeInit<XPanel>();
    dialog->setContentSize({400, 200});
    dialog->setPosition({60, 250});
    dialog->addLabel("Buy how many?", {50, 50});
    driver.scene()->addChild(dialog);
    driver.step();
    EXPECT_TRUE(labelLayoutProblems(*driver.scene(), screen).empty());

    // Two labels of the dialog itself still count.
    dialog->addLabel("Buy how many, now?", {55, 52});
    driver.step();
    const auto problems = labelLayoutProblems(*driver.scene(), screen);
    EXPECT_FALSE(problems.empty());
    for (const auto& problem : problems)
        EXPECT_NE(problem.find("\"Buy how many, now?\""), std::string::npos) << problem;
}

/// Where a finger goes down on the screen: the centre of the front-most picture smaller than the screen (most
/// often a button), else the middle of the screen.
engine::Vec2 pressPoint(Driver& driver) {
    const auto size = engine::Director::getInstance()->getWinSize();
    engine::Node* front = nullptr;
    forEachNode(*driver.scene(), [&](engine::Node& node) {
        if (!isShown(node) || !dynamic_cast<engine::Sprite*>(&node)) return;
        const auto box = node.getContentSize();
        if (box.width * box.height > 0 && box.width * box.height < size.width * size.height / 4) front = &node;
    });
    return front ? Driver::centreOf(*front) : engine::Vec2{size.width / 2, size.height / 2};
}

TEST_P(Gallery, ClosedInMidTouch) {
    const auto& screen = GetParam();
    Driver driver;
    putUp(driver, screen);

    const auto at = pressPoint(driver);
    driver.touchDown(at);
    driver.step();
    driver.touchMove({at.x + 12, at.y + 6});
    driver.step();
    if (screen.close) {
        screen.close(driver);
    } else {
        driver.run(engine::Scene::create());
    }
    driver.step(2);
    // The finger goes on moving and lifts after the screen is gone.
    driver.touchMove({at.x + 24, at.y + 12});
    driver.step();
    driver.touchUp({at.x + 24, at.y + 12});
    driver.step(2);
    EXPECT_EQ(driver.heldTouches(), 0u);
}

/// The screens whose checks run: all, or only the one that MIREWOOD_GALLERY_SCREEN names, so that one screen's checks
/// can run through ctest's batches. A name that no screen has stops the program, naming it.
std::vector<GalleryScreen> screensToCheck() {
    auto screens = galleryScreens();
    const char* only = std::getenv("MIREWOOD_GALLERY_SCREEN");
    if (!only || !*only) return screens;
    std::erase_if(screens, [&](const GalleryScreen& screen) { return screen.name != only; });
    if (screens.empty()) {
        std::fprintf(stderr, "gallery: MIREWOOD_GALLERY_SCREEN names no screen: %s\n", only);
        std::abort();
    }
    return screens;
}

INSTANTIATE_TEST_SUITE_P(Screens, Gallery, ::testing::ValuesIn(screensToCheck()),
                         [](const ::testing::TestParamInfo<GalleryScreen>& info) { return info.param.name; });

}  // namespace
}  // namespace mirewood_test
