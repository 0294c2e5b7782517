#include "gallery/gallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/engine/director.h"
#include "platform/engine/sprite.h"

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
    if (const char* folder = std::getenv("MIREWOOD_GALLERY_DIR"); folder && *folder) return folder;
    return MIREWOOD_GALLERY_DIR;
}

namespace {

class Gallery : public ::testing::TestWithParam<GalleryScreen> {};

TEST_P(Gallery, Picture) {
    const auto& screen = GetParam();
    Driver driver;
    driver.show([&](engine::Scene& scene) { screen.build(driver, scene); });
    driver.step(screen.settleFrames);
    const auto path = (std::filesystem::path(galleryFolder()) / (screen.name + ".png")).string();
    ASSERT_TRUE(driver.screenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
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
    driver.show([&](engine::Scene& scene) { screen.build(driver, scene); });
    driver.step(screen.settleFrames);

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

INSTANTIATE_TEST_SUITE_P(Screens, Gallery, ::testing::ValuesIn(galleryScreens()),
                         [](const ::testing::TestParamInfo<GalleryScreen>& info) { return info.param.name; });

}  // namespace
}  // namespace mirewood_test
