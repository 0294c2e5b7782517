// A steady frame decodes no picture: once the birth village and its HUD have settled, frames draw from what is held,
// with nothing read from disk, decoded and uploaded again; with a target chosen, its plate in the role head neither
// looks its head picture up on disk nor makes its labels' pictures again while nothing of it changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "journeys/journey_fixture.h"
#include "monkey/road.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/texture.h"
#include "world/core/world.h"
#include "world/units/my_character.h"
#include "world/units/npc.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

constexpr int kVillage = 10101;
constexpr int kQuietFrames = 24 * 3;
constexpr int kMostSettleFrames = 24 * 20;
constexpr int kSecondsWithTarget = 4;

/// Into play in the birth village, and on until three seconds went by without a decode: the HUD's first panels and
/// the units' sheets have come in. A frame that decodes every time never settles, and the counts after it show it.
void enterAndSettle(JourneyFixture& journey) {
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
    int quiet = 0;
    for (int i = 0; i < kMostSettleFrames && quiet < kQuietFrames; ++i) {
        const auto decoded = engine::Image::decodeCount();
        driver.step();
        quiet = engine::Image::decodeCount() == decoded ? quiet + 1 : 0;
    }
}

TEST(SteadyFrame, AHundredFramesOfTheVillageWithTheHudDecodeNoPicture) {
    JourneyFixture journey;
    ASSERT_NO_FATAL_FAILURE(enterAndSettle(journey));
    const auto before = engine::Image::decodeCount();
    journey.driver().step(100);
    EXPECT_EQ(engine::Image::decodeCount() - before, 0u);
}

TEST(SteadyFrame, FramesWithAnNpcAsTargetLookNothingUpAndMakeNoLabelAgain) {
    JourneyFixture journey;
    ASSERT_NO_FATAL_FAILURE(enterAndSettle(journey));
    const auto& npcs = ObjectManager::Instance()->npcs();
    ASSERT_FALSE(npcs.empty());
    MyCharacter::setTarget(npcs.begin()->second.get());
    // The plate shows the target, and its labels' pictures are made.
    journey.driver().step(24);
    const auto lookups = engine::FileUtils::lookupCount();
    const auto writes = engine::Texture2D::writeCount();
    journey.driver().step(kSecondsWithTarget * 24);
    std::printf("%d s of frames with a target looked %llu names up on disk and wrote %llu pictures into textures\n",
                kSecondsWithTarget, static_cast<unsigned long long>(engine::FileUtils::lookupCount() - lookups),
                static_cast<unsigned long long>(engine::Texture2D::writeCount() - writes));
    EXPECT_EQ(engine::FileUtils::lookupCount() - lookups, 0u);
    // The icon bar's countdown to the next online reward changes its text once a second, and makes its picture
    // again then; nothing else in the frame does, and the plate's labels, whose texts stay, never.
    EXPECT_LE(engine::Texture2D::writeCount() - writes, std::uint64_t(kSecondsWithTarget + 1));
    EXPECT_EQ(MyCharacter::target(), npcs.begin()->second.get());
}

}  // namespace
}  // namespace mirewood_test
