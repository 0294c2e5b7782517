// A steady frame decodes no picture: once the birth village and its HUD have settled, frames draw from what is held,
// with nothing read from disk, decoded and uploaded again.

#include <gtest/gtest.h>

#include "journeys/journey_fixture.h"
#include "monkey/road.h"
#include "platform/engine/texture.h"
#include "world/core/world.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

constexpr int kVillage = 10101;
constexpr int kQuietFrames = 24 * 3;
constexpr int kMostSettleFrames = 24 * 20;

TEST(SteadyFrame, AHundredFramesOfTheVillageWithTheHudDecodeNoPicture) {
    JourneyFixture journey;
    ASSERT_TRUE(journey.launchToLogin());
    Driver& driver = journey.driver();
    RoadIntoPlay road(journey);
    ASSERT_TRUE(road.walk());
    ASSERT_TRUE(driver.waitFor(
        [] {
            return XWorld::Instance()->_mapId == kVillage && XWorld::Instance()->_mapReady &&
                   ObjectManager::Instance()->getMyCharacter() != nullptr;
        },
        24 * 30, "the birth village"));
    // Settled: the HUD's first panels and the units' sheets have come in, and three seconds went by without a
    // decode. A frame that decodes every time never settles, and the count below then shows it.
    int quiet = 0;
    for (int i = 0; i < kMostSettleFrames && quiet < kQuietFrames; ++i) {
        const auto decoded = engine::Image::decodeCount();
        driver.step();
        quiet = engine::Image::decodeCount() == decoded ? quiet + 1 : 0;
    }

    const auto before = engine::Image::decodeCount();
    driver.step(100);
    EXPECT_EQ(engine::Image::decodeCount() - before, 0u);
}

}  // namespace
}  // namespace mirewood_test
