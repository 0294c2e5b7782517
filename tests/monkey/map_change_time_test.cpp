// Twenty map changes through the jump points between the birth village and the field, in the director's own loop at
// its 24 frames a second, as a player meets them: from the frame that sends the request to the end of the frame that
// draws the new map with its ground; once with the maps' own units, once with fifty other players on each map entered.
// Each run prints each change's time and their median; it asserts only that every change comes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "journeys/journey_fixture.h"
#include "monkey/map_crowd.h"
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
/// The other players of the crowded run.
constexpr int kCrowd = 50;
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

/// What a run does before each request besides settling: readies the map about to be entered, and returns true once
/// it may be asked for. It is asked once a frame until then.
using Readying = std::function<bool(int map)>;

/// Launches the game and walks into play in the birth village.
bool walkIntoTheVillage(JourneyFixture& journey) {
    if (!journey.launchToLogin()) return false;
    RoadIntoPlay road(journey);
    return road.walk() && journey.driver().waitFor([] { return drawnOn(kVillage); }, 24 * 30, "the birth village");
}

/// Times the twenty changes in the director's loop and prints them, each with the other players the game held when
/// it drew the new map; `what` names the run in its summary.
void timeTwentyChanges(Driver& driver, const Readying& ready, const char* what) {
    auto* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 24);
    const std::int64_t clockBase = driver.clock();
    const auto loopStart = Clock::now();
    std::vector<Clock::time_point> ends(kChanges);
    std::vector<Clock::time_point> requests(kChanges);
    std::vector<std::uint64_t> frames(kChanges);  // frames from the request's to the one that draws the ground
    std::vector<std::size_t> others(kChanges);
    int change = 0;
    int settled = 0;
    bool waiting = false;
    int target = 0;
    // The frame in which the map about to be entered was readied, and when its readying began.
    std::uint64_t readiedIn = 0;
    Clock::time_point readying{};
    bool gaveUp = false;
    const auto hook = director->addFrameHook([&](float) {
        // The game's clock follows the loop's time, as the driver's frames moved it.
        driver.setClock(clockBase +
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - loopStart).count());
        if (waiting) {
            if (drawnOn(target)) {
                engine::make<FrameEnd>(&ends[std::size_t(change)]);
                frames[std::size_t(change)] = director->getTotalFrames() - frames[std::size_t(change)];
                others[std::size_t(change)] = ObjectManager::Instance()->characters().size();
                waiting = false;
                settled = 0;
                readiedIn = 0;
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
        if (settled == kSettleFrames) readying = Clock::now();
        const int next = XWorld::Instance()->_mapId == kVillage ? kField : kVillage;
        if (ready && readiedIn == 0) {
            if (ready(next)) {
                readiedIn = director->getTotalFrames();
            } else if (Clock::now() - readying > kGiveUp) {
                gaveUp = true;
                director->end();
            }
            return;
        }
        // What readying the map sent the own role's game (others leaving its map) is taken in a frame before the
        // request's.
        if (ready && director->getTotalFrames() == readiedIn) return;
        requests[std::size_t(change)] = Clock::now();
        frames[std::size_t(change)] = director->getTotalFrames();
        target = jumpToTheOtherMap();
        waiting = true;
    });
    director->runLoop();
    director->removeFrameHook(hook);
    ASSERT_FALSE(gaveUp) << "map change " << change + 1 << (waiting ? " did not come" : ": its map was not readied");
    ASSERT_EQ(change, kChanges);

    std::vector<double> milliseconds;
    for (int i = 0; i < kChanges; ++i) {
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(ends[std::size_t(i)] - requests[std::size_t(i)]).count());
        std::printf("map change %d took %.1f ms, %llu frames after the request's, with %zu other players\n", i + 1,
                    milliseconds.back(), static_cast<unsigned long long>(frames[std::size_t(i)]),
                    others[std::size_t(i)]);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf(
        "a map change in the running loop%s took %.1f ms at the median, %.1f ms at the least and %.1f ms at "
        "the most\n",
        what, (milliseconds[kChanges / 2 - 1] + milliseconds[kChanges / 2]) / 2, milliseconds.front(),
        milliseconds.back());
}

TEST(MapChange, TwentyJumpsInTheRunningLoopAreTimedFromRequestToDrawnGround) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a time in the running loop means something only in the release build";
#endif
    JourneyFixture journey;
    ASSERT_TRUE(walkIntoTheVillage(journey));
    timeTwentyChanges(journey.driver(), {}, "");
}

// The same changes with fifty other players on the map being entered: before each request they all go there ahead
// of the own role (a transfer and its entry each) and stand about the place where the jump arrives, walking two
// tiles to and fro, so that every entry builds fifty other players, each with its name plate, on screen.
TEST(MapChange, TwentyJumpsWithFiftyPlayersOnTheNewMapAreTimedFromRequestToDrawnGround) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a time in the running loop means something only in the release build";
#endif
    JourneyFixture journey;
    ASSERT_TRUE(walkIntoTheVillage(journey));
    MapCrowd crowd(journey.server(), kCrowd, kVillage);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the crowd did not log in";
    timeTwentyChanges(
        journey.driver(),
        [&](int map) {
            crowd.goTo(map, kGiveUp);
            return crowd.standOn(map);
        },
        " with 50 players on the new map");
}

}  // namespace
}  // namespace mirewood_test
