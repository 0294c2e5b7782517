// Frames of the world with many walking players on screen: the sample map Fen Field (10102) with its ground tiles
// loaded, the own role and 200 to 4,000 players within six tiles of the camera (all on screen, each with its figure,
// shadow and name plate), each walking a few tiles to and fro, so that the crowd reorders every frame. frame/N times
// the world's update and the scene's batches without the GL driver. frame_gl/N draws through GL (llvmpipe) the
// crowd as players make it (`bench::Mixed`): three countries and three looks, families with their posts, text and
// picture titles, every tenth player at a stall, and a quarter of the units monsters showing their greeting bubbles;
// it counts the draw calls. Run from the release preset with SDL_VIDEODRIVER=offscreen; it needs the built
// sample content.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/counted_loop.h"
#include "benchmarks/world/world_setup.h"
#include "data/game_config.h"
#include "data/map_trap_tables.h"
#include "data/monster_table.h"
#include "data/skill_effect_table.h"
#include "data/skill_tree_suit_tables.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/gl.h"
#include "platform/engine/label_atlas.h"
#include "platform/engine/object.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"
#include "world/core/world.h"
#include "world/units/object_manager.h"

namespace {

constexpr int kMap = 10102;
constexpr XPoint2D kCentre{28, 22};
constexpr int kSpread = 6;  // units stand within this many tiles of the centre: all on screen
constexpr int kWarmUpFrames = 24;

/// The crowd of `count` players around the own character, its ground and sheets loaded.
bool enterCrowd(benchmark::State& state, int count, bool mixed = false) {
    if (bench::openCrowd(kMap, kCentre, kSpread, count, mixed) == nullptr) {
        state.SkipWithError("no offscreen window");
        return false;
    }
    engine::Director::getInstance()->stepFrame(1.0f / 24);  // the ground and the sheets load once, before the timing
    return true;
}

void leaveCrowd(benchmark::State& state) {
    const auto* objects = ObjectManager::Instance();
    state.counters["units"] = static_cast<double>(objects->characters().size() + objects->monsters().size());
    bench::closeWorld();
}

// One frame of the world with N walking players on screen: the world's update (units, animations, camera, ground)
// and the engine's scheduler, then the batches of the whole scene built as for drawing, with the GL driver left out
// (nothing is sent to it).
void frame(benchmark::State& state) {
    if (!enterCrowd(state, static_cast<int>(state.range(0)))) return;
    auto* director = engine::Director::getInstance();
    XWorld* world = XWorld::Instance();
    engine::Scene* scene = director->getRunningScene();
    engine::Renderer renderer;
    const float dt = 1.0f / 24;
    int round = 0;
    // What the director does in a frame, less the GL driver: the walks go on, the world and the scheduler run,
    // the scene is drawn and the frame's pool is let go.
    const auto step = [&] {
        bench::keepWalking(round++);
        world->update(dt);
        director->getScheduler().update(dt);
        engine::gl::setReady(false);
        renderer.beginFrame({0, 0, 960, 640}, {0, 0, 0, 1});
        renderer.pushTarget({0, 0, 960, 640}, 960, 640);
        scene->visit(renderer, engine::AffineTransform::identity());
        renderer.flush();
        renderer.popTarget();
        engine::gl::setReady(true);
        engine::drainAutoreleasePool();
    };
    // The first frames sort the units out of their order of creation and start every animation: not timed.
    for (int i = 0; i < kWarmUpFrames; ++i) step();
    {
        const bench::CountedLoop counted;
        for (auto _ : state) step();
    }
    leaveCrowd(state);
}

// A frame as the director steps it, drawn with GL (llvmpipe in the offscreen window) and swapped: the ground, the
// mixed crowd of N units with their shadows, sheets, plates and bubbles, the own character. `draw_calls` is the most
// that a frame of the timed ones took, `draw_calls_mean` their mean, `pages` the shared pages that the process has made
// so far (an emptied page is kept and cut anew, so a run of a smaller crowd after a larger one counts the larger's).
void frameGl(benchmark::State& state) {
    if (!enterCrowd(state, static_cast<int>(state.range(0)), true)) return;
    auto* director = engine::Director::getInstance();
    XWorld* world = XWorld::Instance();
    const float dt = 1.0f / 24;
    int round = 0;
    const auto step = [&] {
        bench::keepWalking(round++);
        world->update(dt);
        director->stepFrame(dt);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) step();
    unsigned most = 0;
    double sum = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        step();
        most = std::max(most, director->getDrawCalls());
        sum += director->getDrawCalls();
        ++frames;
    }
    state.counters["draw_calls"] = most;
    state.counters["draw_calls_mean"] = frames ? sum / double(frames) : 0;
    state.counters["pages"] = static_cast<double>(engine::LabelAtlas::getInstance()->pageCount());
    leaveCrowd(state);
}

}  // namespace

BENCHMARK(frame)->Name("frame")->Arg(200)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(frameGl)
    ->Name("frame_gl")
    ->Arg(400)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->UseRealTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
