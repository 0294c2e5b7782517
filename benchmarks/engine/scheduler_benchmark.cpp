// The scheduler with a timer and a per-frame update for each of n targets, as a list of n rows makes them: what
// scheduling them all, one frame and ending them all cost together. Linear in n when no call searches the others.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/scheduler.h"

namespace {

void BM_ScheduleFrameAndEnd(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<int> targets(n);
    for (auto _ : state) {
        engine::Scheduler scheduler;
        for (auto& target : targets) {
            scheduler.schedule([](float) {}, &target, 1.0f, false, "tick");
            scheduler.scheduleUpdate(&target, 0, [](float) {});
        }
        scheduler.update(0.1f);
        for (auto& target : targets) scheduler.unscheduleAllForTarget(&target);
        benchmark::DoNotOptimize(scheduler.timerCount());
    }
    state.SetComplexityN(static_cast<long>(n));
}
BENCHMARK(BM_ScheduleFrameAndEnd)->RangeMultiplier(4)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
