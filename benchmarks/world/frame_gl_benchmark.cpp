// The frame of frame/N drawn for real: the same map (Fen Field, 10102, its ground tiles loaded) with 200 to 4,000
// walking players on screen, all within six tiles of the camera, each with its figure, shadow and name plate; the
// world's update, then the director's whole frame (scheduler, drawing through GL, the buffer swap), waited for
// with glFinish so that the GL driver's own work is in the time. Offscreen (SDL_VIDEODRIVER=offscreen), which on a
// machine without a graphics card is Mesa's software rasteriser (llvmpipe). `draw_calls` counts the last frame's.

#include <benchmark/benchmark.h>

#include "benchmarks/counted_loop.h"
#include "benchmarks/world/world_setup.h"
#include "platform/engine/director.h"
#include "platform/engine/gl.h"
#include "world/core/world.h"
#include "world/units/object_manager.h"

namespace {

constexpr int kMap = 10102;
constexpr XPoint2D kCentre{28, 22};
constexpr int kSpread = 6;
constexpr int kWarmUpFrames = 24;
constexpr float kFrame = 1.0f / 24;

void frameGl(benchmark::State& state) {
    XWorld* world = bench::openCrowd(kMap, kCentre, kSpread, static_cast<int>(state.range(0)));
    if (world == nullptr) {
        state.SkipWithError("no offscreen window");
        return;
    }
    auto* director = engine::Director::getInstance();
    director->stepFrame(kFrame);

    int round = 0;
    const auto step = [&] {
        bench::keepWalking(round++);
        world->update(kFrame);
        director->stepFrame(kFrame);
        glFinish();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) step();
    {
        const bench::CountedLoop counted;
        for (auto _ : state) step();
    }
    state.counters["units"] = static_cast<double>(ObjectManager::Instance()->characters().size());
    state.counters["draw_calls"] = director->getDrawCalls();
    bench::closeWorld();
}

}  // namespace

BENCHMARK(frameGl)->Name("frame_gl")->Arg(200)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
