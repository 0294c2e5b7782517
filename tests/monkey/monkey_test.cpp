// Soak test of play: a seeded random player taps, drags, types and presses keys through the whole client against
// the local server and opens its screens by the ways a player finds, while the server's game side now and then
// drops every link and stays away for a while. The client must neither crash, hang nor leak; the seed is printed,
// and MIREWOOD_MONKEY_SEED replays a run.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <typeinfo>

#include "app/shell/game.h"
#include "foundation/time_utils.h"
#include "journeys/journey_fixture.h"
#include "monkey/content_problems.h"
#include "monkey/monkey.h"
#include "monkey/road.h"
#include "monkey/screen_acts.h"
#include "platform/engine/director.h"
#include "server/core/local_server.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "ui/layer_manager.h"
#include "ui/panel.h"

namespace mirewood_test {
namespace {

#if defined(__SANITIZE_THREAD__)
// The thread sanitizer runs the program some ten times slower; its run looks at the threads, not at length.
constexpr int kActs = 500;
#else
constexpr int kActs = 5'000;
#endif
/// The soak is this many runs of `kActs` acts, each with a seed of its own, so that ctest spreads them over the
/// cores and no one test sets the length of the whole run.
constexpr int kRuns = 4;
/// About one act in this many cuts the link.
constexpr int kActsPerCut = 400;
/// Acts enough for the road back into play once the server has come back after a cut.
constexpr int kActsToComeBack = 300;
/// Out of play, one act in two is a step on the road back in.
constexpr int kRoadShare = 2;
/// In play, one act in this many opens a screen the way a player does and taps inside it.
constexpr int kScreenShare = 16;
/// The monkey is after the frames' logic; drawing them all would take most of its time.
constexpr int kDrawInterval = 24;

/// Aborts the program, naming the seed and the last act, when the client makes no progress for a minute: a hang.
class Watchdog {
public:
    explicit Watchdog(std::uint64_t seed) : _seed(seed), _thread([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(_mutex);
            _done = true;
        }
        _wake.notify_one();
        _thread.join();
    }
    void progress(std::string last) {
        std::lock_guard lock(_mutex);
        _last = std::move(last);
        ++_count;
    }

private:
    void watch() {
        std::unique_lock lock(_mutex);
        for (long seen = -1; !_done; seen = _count) {
            if (_wake.wait_for(lock, std::chrono::seconds(60), [&] { return _done || _count != seen; })) continue;
            std::fprintf(stderr, "monkey: no progress for 60 s after \"%s\"; replay with MIREWOOD_MONKEY_SEED=%llu\n",
                         _last.c_str(), static_cast<unsigned long long>(_seed));
            std::abort();
        }
    }

    std::uint64_t _seed;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _done = false;
    long _count = 0;
    std::string _last = "the start";
    std::thread _thread;
};

/// Draws one frame in `frames` while it lives.
class SparseDrawing {
public:
    explicit SparseDrawing(int frames) { engine::Director::getInstance()->setDrawInterval(frames); }
    ~SparseDrawing() { engine::Director::getInstance()->setDrawInterval(1); }
    SparseDrawing(const SparseDrawing&) = delete;
    SparseDrawing& operator=(const SparseDrawing&) = delete;
};

class MonkeyRun {
public:
    MonkeyRun(JourneyFixture& journey, std::uint64_t seed)
        : _journey(journey), _monkey(journey.driver(), seed), _road(journey), _screens(journey.driver(), _monkey) {
        // A role of a level that opens every screen, with money to spend in them and a country of its own.
        _road.prepareRole([](server::Role& role) {
            role.numbers["level"] = 50;
            role.numbers["country"] = 1;
            auto store = server::ItemStore::load(role);
            store.gold = 5000;
            store.silver = 500000;
            store.save(role);
        });
    }

    /// Cuts the link now and then and brings the server back later.
    void maybeCutTheLink() {
        auto& game = _journey.server().game();
        if (_downFor > 0) {
            if (--_downFor == 0) {
                ASSERT_EQ(game.start({.port = _port}), _port) << "the game server does not come back on its port";
                if (firstReturn < 0) firstReturn = _acts;
            }
            return;
        }
        if (!_monkey.oneIn(kActsPerCut)) return;
        _port = game.port();
        game.stop();
        ++cuts;
        _downFor = _monkey.oneIn(3) ? 1 : _monkey.below(200) + 1;
        _monkey.note("the link cut for " + std::to_string(_downFor) + " acts");
    }

    void act() {
        ++_acts;
        const bool playing = inPlay();
        if (playing) {
            ++actsInPlay;
            if (!_wasPlaying) ++entries;
        }
        _wasPlaying = playing;
        if (!playing && _monkey.oneIn(kRoadShare)) {
            if (const char* button = _road.step()) return _monkey.note(std::string("road: ") + button);
        }
        if (playing && _monkey.oneIn(kScreenShare)) {
            _monkey.note(_screens.act());
            ++screenActs;
            for (const auto& panel : LayerManager::Instance()->panels()) panelsSeen.insert(typeid(*panel).name());
            return;
        }
        _monkey.act();
    }

    /// The road into play walked alone, from the login scene's first panel.
    bool walkIn() { return _road.walk(); }
    std::string recent() const { return _monkey.recent(); }

    int cuts = 0;
    /// The act at which the server first came back after a cut; -1 while it has not.
    int firstReturn = -1;
    int entries = 0;
    int actsInPlay = 0;
    int screenActs = 0;
    /// The kinds of panel open after a way into a screen.
    std::set<std::string> panelsSeen;

private:
    JourneyFixture& _journey;
    Monkey _monkey;
    RoadIntoPlay _road;
    ScreenActs _screens;
    std::uint16_t _port = 0;
    int _downFor = 0;
    int _acts = 0;
    bool _wasPlaying = false;
};

class MonkeySoak : public ::testing::TestWithParam<int> {};

TEST_P(MonkeySoak, RandomTouchesKeysAndCutLinksNeitherCrashNorHang) {
    // A seed given to replay a run is that run's own; else each run draws one.
    const std::uint64_t seed = monkeySeed();
    const int acts = monkeyActs(kActs);
    std::printf("monkey seed %llu, %d acts (MIREWOOD_MONKEY_SEED=%llu replays it)\n",
                static_cast<unsigned long long>(seed), acts, static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    RecordProperty("seed", std::to_string(seed));

    // The software rasteriser's worker threads only slow a headless run down on a busy machine.
    ::setenv("LP_NUM_THREADS", "1", 0);
    JourneyFixture journey;
    // The game's clock runs on with the frames, and a long run draws them faster or slower than real time passes;
    // the server keeps the game's time, so that the signed time of a login minutes into the run is never refused
    // as far from the server's, as a phone's and its server's clocks agree.
    journey.server().world().setClock([] { return CurrentTimeMillis() / 1000; });
    ASSERT_TRUE(journey.launchToLogin());

    SparseDrawing drawing(kDrawInterval);
    ContentProblems problems;
    MonkeyRun run(journey, seed);
    Watchdog watchdog(seed);
    // The road in is walked by the road steps alone first: quick registration, a role, the story skipped.
    ASSERT_TRUE(run.walkIn()) << "the road into play does not lead there";

    for (int i = 0; i < acts && !::testing::Test::HasFatalFailure(); ++i) {
        run.maybeCutTheLink();
        run.act();
        watchdog.progress(std::to_string(i));
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "at act " << i << " of seed " << seed << ", after:\n" << run.recent();
            break;
        }
    }
    problems.print();
    std::printf(
        "monkey: %d acts, %d in play, %d entries into play, %d cuts of the link, %d ways into screens, %zu kinds "
        "of panel opened\n",
        acts, run.actsInPlay, run.entries, run.cuts, run.screenActs, run.panelsSeen.size());
    if (std::getenv("MIREWOOD_MONKEY_PANELS") != nullptr) {
        for (const auto& panel : run.panelsSeen) std::printf("  %s\n", panel.c_str());
    }
    EXPECT_GT(run.actsInPlay, acts / 4) << "the monkey spent too little of its run in play";
    // The road back into play takes some acts: a run whose server came back only near its end is not held to it.
    if (run.firstReturn >= 0 && run.firstReturn < acts - kActsToComeBack) {
        EXPECT_GT(run.entries, 1) << "the monkey never came back into play after a cut; its last acts:\n"
                                  << run.recent();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySoak, ::testing::Range(0, kRuns));

}  // namespace
}  // namespace mirewood_test
