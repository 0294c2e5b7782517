// Twenty map changes through the jump points between the birth village and the field, in the director's own loop at
// its 24 frames a second, as a player meets them: from the frame that sends the request to the end of the frame that
// draws the new map with its ground. It prints each change's time and their median; it asserts only that every change
// comes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "journeys/journey_fixture.h"
#include "monkey/map_jumps.h"
#include "monkey/road.h"
#include "platform/engine/director.h"
#include "platform/engine/object.h"
#include "platform/engine/sprite.h"
#include "world/core/world.h"
#include "world/units/object_manager.h"
#include "world/view/map_tile_layer.h"

namespace mirewood_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChanges = 20;
/// Frames on each map before the next change: its units, sheets and HUD settle.
constexpr int kSettleFrames = 48;
/// A change that takes longer than this has failed.
constexpr auto kGiveUp = std::chrono::seconds(30);

/// The own role stands on the map and every ground tile on screen has its picture.
bool drawnOn(int map) {
    XWorld* world = XWorld::Instance();
    if (world->_mapId != map || !world->_mapReady || ObjectManager::Instance()->getMyCharacter() == nullptr) {
        return false;
    }
    const XMapTileLayer* layer = world->tileLayer();
    if (!layer) return false;
    int shown = 0;
    for (const auto& tile : layer->tiles()) {
        if (layer->window(*tile) != XMapTileLayer::Window::OnScreen) continue;
        if (!tile->node()) return false;
        // A picture loaded in the background is the node's child; one loaded at once may be the node itself.
        const bool pictured = tile->node()->getChildrenCount() > 0 || dynamic_cast<engine::Sprite*>(tile->node());
        if (!pictured) return false;
        ++shown;
    }
    return shown > 0;
}

/// Made in a frame and let go with that frame's pool, after its drawing: the time at which it goes.
class FrameEnd : public iPtr {
public:
    explicit FrameEnd(Clock::time_point* at) : _at(at) {}
    ~FrameEnd() override { *_at = Clock::now(); }

private:
    Clock::time_point* _at;
};

TEST(MapChange, TwentyJumpsInTheRunningLoopAreTimedFromRequestToDrawnGround) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a time in the running loop means something only in the release build";
#endif
    JourneyFixture journey;
    ASSERT_TRUE(journey.launchToLogin());
    Driver& driver = journey.driver();
    RoadIntoPlay road(journey);
    ASSERT_TRUE(road.walk());
    ASSERT_TRUE(driver.waitFor([] { return drawnOn(kVillage); }, 24 * 30, "the birth village"));

    auto* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 24);
    const std::int64_t clockBase = driver.clock();
    const auto loopStart = Clock::now();
    std::vector<Clock::time_point> ends(kChanges);
    std::vector<Clock::time_point> requests(kChanges);
    std::vector<std::uint64_t> frames(kChanges);  // frames from the request's to the one that draws the ground
    int change = 0;
    int settled = 0;
    bool waiting = false;
    int target = 0;
    bool gaveUp = false;
    const auto hook = director->addFrameHook([&](float) {
        // The game's clock follows the loop's time, as the driver's frames moved it.
        driver.setClock(clockBase +
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - loopStart).count());
        if (waiting) {
            if (drawnOn(target)) {
                engine::make<FrameEnd>(&ends[std::size_t(change)]);
                frames[std::size_t(change)] = director->getTotalFrames() - frames[std::size_t(change)];
                waiting = false;
                settled = 0;
                ++change;
            } else if (Clock::now() - requests[std::size_t(change)] > kGiveUp) {
                gaveUp = true;
                director->end();
            }
            return;
        }
        if (change == kChanges) {
            director->end();
            return;
        }
        if (++settled < kSettleFrames) return;
        requests[std::size_t(change)] = Clock::now();
        frames[std::size_t(change)] = director->getTotalFrames();
        target = jumpToTheOtherMap();
        waiting = true;
    });
    director->runLoop();
    director->removeFrameHook(hook);
    ASSERT_FALSE(gaveUp) << "map change " << change + 1 << " did not come";
    ASSERT_EQ(change, kChanges);

    std::vector<double> milliseconds;
    for (int i = 0; i < kChanges; ++i) {
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(ends[std::size_t(i)] - requests[std::size_t(i)]).count());
        std::printf("map change %d took %.1f ms, %llu frames after the request's\n", i + 1, milliseconds.back(),
                    static_cast<unsigned long long>(frames[std::size_t(i)]));
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::sort(frames.begin(), frames.end());
    std::printf(
        "a map change in the running loop took %.1f ms at the median, %.1f ms at the least and %.1f ms at "
        "the most\n",
        (milliseconds[kChanges / 2 - 1] + milliseconds[kChanges / 2]) / 2, milliseconds.front(), milliseconds.back());
}

}  // namespace
}  // namespace mirewood_test
