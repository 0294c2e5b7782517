// A screen opened a second time decodes no picture: the pictures of a closed screen stay in the texture cache within
// its budget, so a player who goes back to a screen does not wait for its pictures to be read and decoded again.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "hud/panels/main_menu.h"
#include "journeys/journey_fixture.h"
#include "journeys/ways_in.h"
#include "monkey/road.h"
#include "platform/engine/texture.h"
#include "ui/layer_manager.h"
#include "ui/panel.h"
#include "world/core/world.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

constexpr int kVillage = 10101;
/// The screens opened in each round: the main menu's first entries.
constexpr std::size_t kScreens = 16;
/// Frames a screen stays open: its request's answer comes and fills it within them.
constexpr int kOpenFrames = 24;

void closeEverything() {
    const auto open = LayerManager::Instance()->panels();
    for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->close();
}

TEST(ScreenReopen, SixteenScreensOpenedASecondTimeDecodeNoPicture) {
    JourneyFixture journey;
    ASSERT_TRUE(journey.launchToLogin());
    Driver& driver = journey.driver();
    RoadIntoPlay road(journey);
    // Past the sample line's last main mission, at a level that opens every entry of the main menu.
    road.prepareRole([](server::Role& role) {
        role.numbers["level"] = 50;
        role.numbers.erase("missions_welcome_due");
        role.texts["missions"] = "1011:2:1:1010:0";
    });
    ASSERT_TRUE(road.walk());
    ASSERT_TRUE(driver.waitFor(
        [] {
            return XWorld::Instance()->_mapId == kVillage && XWorld::Instance()->_mapReady &&
                   ObjectManager::Instance()->getMyCharacter() != nullptr;
        },
        24 * 30, "the birth village"));
    // The HUD's first panels come a while after the entry; the opening story is skipped.
    driver.step(24 * 5);
    if (auto* skip = driver.findPicture("data/mainui/skipall1.png")) driver.tap(*skip);
    driver.step(24);
    closeEverything();
    driver.step(2);

    const auto menu = [] { return LayerManager::Instance()->getDialogByTag(XMainMenu::kTag); };
    const auto openMenu = [&] {
        engine::Vec2 head;
        ASSERT_TRUE(roleHeadTouch(head));
        driver.tap(head);
        ASSERT_TRUE(driver.waitFor([&] { return menu() != nullptr; }, 24, "the main menu"));
    };
    const auto round = [&] {
        const auto before = engine::Image::decodeCount();
        for (std::size_t i = 0; i < kScreens; ++i) {
            SCOPED_TRACE("main menu entry " + std::to_string(i));
            openMenu();
            const auto entries = buttonsOf(*menu(), driver.findPicture(kMainMenuClose));
            EXPECT_GE(entries.size(), kScreens);
            if (i >= entries.size()) break;
            driver.tap(*entries[i]);
            driver.step(kOpenFrames);
            closeEverything();
            driver.step(2);
        }
        return engine::Image::decodeCount() - before;
    };
    const std::uint64_t first = round();
    const std::uint64_t second = round();
    std::printf("two rounds of %zu screen openings decoded %llu pictures the first time and %llu the second\n",
                kScreens, static_cast<unsigned long long>(first), static_cast<unsigned long long>(second));
    EXPECT_GT(first, 0u);
    EXPECT_EQ(second, 0u);
}

}  // namespace
}  // namespace mirewood_test
