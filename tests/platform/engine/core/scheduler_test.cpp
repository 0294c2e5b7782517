/*
 * Feeds the scheduler time steps by hand and checks what ran through logs and counters that the
 * callbacks fill by reference. The SchedulerTest cases own a Scheduler on the stack, and time
 * passes there only when they call update. A timer is found by its target's address together with
 * a string key, a per-frame update by the target alone. The DirectorTest cases go through the
 * shared Director instead, where the fixture's step() runs a frame and the scene decides which
 * nodes take part. The last case runs no frame and checks how window coordinates map to design
 * coordinates under two resolution policies.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine_test.h"
#include "platform/engine/scheduler.h"

namespace engine::testing {
namespace {

TEST(SchedulerTest, PerFrameUpdatesRunBeforeIntervalZeroTimers) {
    Scheduler scheduler;
    std::vector<std::string> log;
    int timerTarget = 0, late = 0, early = 0;
    // Scheduled first yet expected last: a timer of interval 0 runs after the per-frame updates,
    // whatever the order of the calls. Among the updates the lower priority number goes first, so
    // -1 precedes 5 though it was added later.
    scheduler.schedule([&](float) { log.push_back("timer"); }, &timerTarget, 0, false, "pump");
    scheduler.scheduleUpdate(&late, 5, [&](float) { log.push_back("update5"); });
    scheduler.scheduleUpdate(&early, -1, [&](float) { log.push_back("update-1"); });
    scheduler.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update-1", "update5", "timer"}));
}

TEST(SchedulerTest, IntervalsDelaysRepeatsAndOnce) {
    Scheduler scheduler;
    int target = 0;
    std::vector<float> ticks;
    int once = 0, twice = 0;
    scheduler.schedule([&](float dt) { ticks.push_back(dt); }, &target, 0.25f, false, "tick");
    scheduler.scheduleOnce([&](float) { ++once; }, &target, 0.3f, "once");
    scheduler.schedule([&](float) { ++twice; }, &target, 0.1f, 1, 0, false, "twice");
    // Ten steps of 0.125 make 1.25 seconds. The 0.25 timer fires on every second step, five times;
    // the one-shot of 0.3 fires on the third step, at 0.375; a repeat count of 1 means one run and
    // one more, so two. Both 0.125 and 0.25 are exact in binary, which lets the ticks be compared
    // without a tolerance.
    for (int i = 0; i < 10; ++i) scheduler.update(0.125f);
    EXPECT_EQ(ticks, std::vector<float>(5, 0.25f));
    EXPECT_EQ(once, 1);
    EXPECT_EQ(twice, 2);
    EXPECT_FALSE(scheduler.isScheduled("once", &target));
}

TEST(SchedulerTest, SchedulingAgainRenewsOnlyTheInterval) {
    Scheduler scheduler;
    int target = 0, calls = 0, replaced = 0;
    scheduler.schedule([&](float) { ++calls; }, &target, 1.0f, false, "k");
    scheduler.update(0.6f);
    scheduler.schedule([&](float) { ++replaced; }, &target, 0.5f, false, "k");
    scheduler.update(0.1f);  // 0.7 elapsed of the new 0.5 interval: the old function runs
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(replaced, 0);
    // The second call found the timer by its target and key and changed it, so there is still one
    // timer and not two.
    EXPECT_EQ(scheduler.timerCount(), 1u);
}

TEST(SchedulerTest, CallbacksMayRemoveThemselvesAndOthers) {
    Scheduler scheduler;
    int a = 0, b = 0;
    int runsA = 0, runsB = 0;
    scheduler.schedule(
        [&](float) {
            ++runsA;
            scheduler.unschedule("a", &a);
            // The timer of b was added after that of a and is due in this same update. That runsB
            // stays 0 shows a removal counts at once, even for a timer the running pass has yet to
            // reach.
            scheduler.unscheduleAllForTarget(&b);
        },
        &a, 0, false, "a");
    scheduler.schedule([&](float) { ++runsB; }, &b, 0, false, "b");
    scheduler.update(0.1f);
    // A second pass shows that a's timer, which removed itself while running, does not come back.
    scheduler.update(0.1f);
    EXPECT_EQ(runsA, 1);
    EXPECT_EQ(runsB, 0);
    EXPECT_EQ(scheduler.timerCount(), 0u);
}

TEST(SchedulerTest, PausedTargetsWaitAndFunctionsFromOtherThreadsRunOnUpdate) {
    Scheduler scheduler;
    int target = 0, calls = 0, handed = 0;
    scheduler.schedule([&](float) { ++calls; }, &target, 0, false, "k");
    scheduler.pauseTarget(&target);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(&target);
    // The join makes sure the function has been handed over before the next update, and that no
    // other thread is running when the counter is read.
    std::thread([&] { scheduler.performFunctionInMainThread([&] { ++handed; }); }).join();
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handed, 1);
}

// A list of a hundred thousand rows schedules and ends a timer and an update for each: with a search through every
// timer for each of them, this took hours; each call must cost the same however many are scheduled. The test gives
// up with a failure once it has run for longer than the whole should take many times over.
TEST(SchedulerTest, ManyTargetsScheduleAndEndWithoutSearchingEachOther) {
    Scheduler scheduler;
    constexpr int kTargets = 100000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto late = [&](std::size_t i, const char* what) {
        // The clock is read only at multiples of 1000, which keeps the check itself cheap.
        // ADD_FAILURE doesn't leave the test, so the result tells the calling loop to return.
        if (i % 1000 != 0 || std::chrono::steady_clock::now() < deadline) return false;
        ADD_FAILURE() << what << " " << i << " of " << kTargets << " targets took over ten seconds";
        return true;
    };
    // Sized once and never grown: the addresses of the elements identify the targets, and a
    // reallocation would change them.
    std::vector<int> targets(kTargets);
    int calls = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto& target = targets[i];
        scheduler.schedule([&](float) { ++calls; }, &target, 0, false, "tick");
        scheduler.scheduleUpdate(&target, 0, [](float) {});
        EXPECT_TRUE(scheduler.isScheduled("tick", &target));
        if (late(i, "scheduling")) return;
    }
    scheduler.pauseTarget(&targets[1]);
    scheduler.update(0.1f);
    // One fewer than the targets, as the one at index 1 is paused.
    EXPECT_EQ(calls, kTargets - 1);
    for (std::size_t i = 0; i < targets.size(); i += 2) {
        scheduler.unscheduleAllForTarget(&targets[i]);
        if (late(i, "ending")) return;
    }
    // The odd targets lose only their timer here, while their per-frame update stays scheduled. So
    // timerCount reaching 0 below shows that it leaves such updates out, and target 1 is still
    // known, and still paused, after its timer has gone.
    for (std::size_t i = 1; i < targets.size(); i += 2) {
        scheduler.unschedule("tick", &targets[i]);
        // i is odd in this loop and would never be a multiple of 1000; i - 1 is.
        if (late(i - 1, "ending")) return;
    }
    EXPECT_EQ(scheduler.timerCount(), 0u);
    EXPECT_TRUE(scheduler.isTargetPaused(&targets[1]));
    calls = 0;
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 0);
}

using DirectorTest = EngineTest;

TEST_F(DirectorTest, TargetsOutsideScenesAndFrameHooksRunEveryFrame) {
    auto& scheduler = Director::getInstance()->getScheduler();
    int pumped = 0, hooked = 0;
    int target = 0;
    scheduler.scheduleUpdate(&target, 0, [&](float) { ++pumped; });
    // Declared ahead of the hook, which captures it by reference: the value is filled in when
    // addFrameHook returns, before a frame can run the hook.
    Director::FrameHookId id = 0;
    id = Director::getInstance()->addFrameHook([&](float) {
        // The hook takes itself out during its second call, while the hooks are being run, so the
        // third frame no longer calls it.
        if (++hooked == 2) Director::getInstance()->removeFrameHook(id);
    });
    for (int i = 0; i < 3; ++i) step();
    // The Director's scheduler outlives this test, and the update refers to locals of it.
    scheduler.unscheduleUpdate(&target);
    EXPECT_EQ(pumped, 3);
    EXPECT_EQ(hooked, 2);
}

TEST_F(DirectorTest, NodeTimersWaitUntilTheNodeEnters) {
    int calls = 0;
    auto* node = Node::create();
    // Holds the node through the first step, when no parent owns it yet.
    Ptr<Node> kept(node);
    node->schedule([&](float) { ++calls; }, "k", 0);
    step();
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    step();
    EXPECT_EQ(calls, 1);
}

TEST_F(DirectorTest, BackgroundStopsTheFramesUntilForeground) {
    auto* d = Director::getInstance();
    std::vector<std::string> log;
    d->setLifecycleCallbacks(
        [&] {
            log.push_back("background");
            d->stopAnimation();
        },
        [&] {
            log.push_back("foreground");
            d->startAnimation();
        });
    int ticks = 0;
    auto* node = Node::create();
    scene->addChild(node);
    node->schedule([&](float) { ++ticks; }, "k", 0);
    d->enterBackground();
    // Entering the background twice in a row must call the callback once, as the log shows.
    d->enterBackground();
    step();
    d->enterForeground();
    step();
    // The callbacks refer to the local log and the Director outlives it, so they are cleared
    // before the test ends.
    d->setLifecycleCallbacks(nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"background", "foreground"}));
    // Two steps were made, but the one in the background gave no tick, nor was it made up for
    // later.
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, DesignResolutionPolicies) {
    auto* d = Director::getInstance();
    d->setDesignResolutionSize(480, 480, ResolutionPolicy::ShowAll);  // window 960 x 640
    // ShowAll takes the smaller of 960/480 = 2 and 640/480 = 1.33, so the whole design fits. It
    // covers 640 x 640 pixels in the middle, which leaves a bar of 160 at either side.
    EXPECT_FLOAT_EQ(d->getScaleX(), 640.f / 480);
    EXPECT_EQ(d->getVisibleSize(), (Size{480, 480}));
    const Vec2 corner = d->convertToGL({160, 640});  // lower-left of the letterboxed area
    EXPECT_NEAR(corner.x, 0, 1e-3);
    EXPECT_NEAR(corner.y, 0, 1e-3);
    d->setDesignResolutionSize(480, 480, ResolutionPolicy::NoBorder);
    // NoBorder takes the larger scale, 2, and fills the window. Only 960/2 x 640/2 = 480 x 320 of
    // the design is seen, and the 160 units of height that are cut split evenly, so the visible
    // part starts at y = 80.
    EXPECT_FLOAT_EQ(d->getScaleX(), 2);
    EXPECT_EQ(d->getVisibleSize(), (Size{480, 320}));
    EXPECT_EQ(d->getVisibleOrigin(), (Vec2{0, 80}));
    d->setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    EXPECT_EQ(d->convertToGL({0, 640}), (Vec2{0, 0}));
}

}  // namespace
}  // namespace engine::testing
