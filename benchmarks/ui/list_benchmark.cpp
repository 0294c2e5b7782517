// Filling a scrolling list of n rows and drawing it once, against the same fill with a row read after each one is
// added, which lays the whole list out every time (as each added row did before the layout waited for the frame):
// the first grows with n, the second with n * n.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchmarks/counted_loop.h"
#include "platform/engine/director.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "ui/layer.h"
#include "ui/list.h"

namespace {

// A headless director running one scene, made at the first call.
engine::Scene* theScene() {
    static engine::Scene* const scene = [] {
        engine::setMissingAssetReporter([](engine::AssetKind, const std::string&) {});
        engine::Director::getInstance()->initWithoutWindow({960, 640});
        auto* made = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(made);
        engine::Director::getInstance()->stepFrame(1.0f / 24);
        return made;
    }();
    return scene;
}

void fill(benchmark::State& state, bool readEachRow) {
    const int rows = static_cast<int>(state.range(0));
    std::size_t placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene* scene = theScene();
        auto* layer = XLayer::create();
        scene->addChild(layer);
        CCXList* list = layer->addList({0, 0, 420, 500}, {420, 64}, 1, {0, 8});
        std::vector<engine::Node*> cells;
        for (int i = 0; i < rows; ++i) {
            auto* cell = engine::Node::create();
            cell->setContentSize({420, 64});
            cells.push_back(cell);
        }
        const std::size_t before = list->rowsPlaced();
        state.ResumeTiming();
        {
            bench::CountedLoop counted;
            for (int i = 0; i < rows; ++i) {
                list->addItem(cells[static_cast<std::size_t>(i)]);
                if (readEachRow) benchmark::DoNotOptimize(list->row(i));
            }
            engine::Director::getInstance()->stepFrame(1.0f / 24);
        }
        state.PauseTiming();
        placed = list->rowsPlaced() - before;
        layer->removeFromParent(true);
        engine::drainAutoreleasePool();
        state.ResumeTiming();
    }
    state.counters["rows_placed"] = static_cast<double>(placed);
}

void BM_FillList(benchmark::State& state) {
    fill(state, false);
}

void BM_FillListReadingEachRow(benchmark::State& state) {
    fill(state, true);
}

BENCHMARK(BM_FillList)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillListReadingEachRow)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
