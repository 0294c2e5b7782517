// Lookups of the world that once grew with the map or the units: the meditation tile that no character stands on,
// on the sample capital Mirehold (10201, which has meditation tiles) with 200 or 2,000 standing players spread over
// its first 60 x 60 tiles; and a unit sheet that is not there, asked for at every change of action.

#include <benchmark/benchmark.h>

#include <vector>

#include "benchmarks/counted_loop.h"
#include "benchmarks/world/world_setup.h"
#include "platform/engine/scene.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "world/core/world.h"
#include "world/units/object_manager.h"
#include "world/units/scene_unit.h"
#include "world/units/sheet_cache.h"

namespace {

constexpr int kCapital = 10201;  // the sample capital: it has meditation tiles

void boostTile(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    XWorld* world = bench::openWorld(kCapital, {20, 20}, count, [](int i) { return XPoint2D{i % 60, (i / 60) % 60}; });
    if (world == nullptr) {
        state.SkipWithError("no offscreen window");
        return;
    }
    {
        const bench::CountedLoop counted;
        for (auto _ : state) benchmark::DoNotOptimize(world->getRoleBoostTile());
    }
    state.counters["units"] = static_cast<double>(ObjectManager::Instance()->characters().size());
    bench::closeWorld();
}

void missingSheet(benchmark::State& state) {
    if (!bench::setUp()) {
        state.SkipWithError("no offscreen window");
        return;
    }
    auto& sheets = XUnitSheets::Instance();
    XUnitSheets::setNow(1000);
    int action = 0;
    {
        const bench::CountedLoop counted;
        for (auto _ : state) sheets.useRole(987654, action++ % kActionCount);
    }
    XUnitSheets::setNow(0);
}

}  // namespace

BENCHMARK(boostTile)->Name("lookups/boost_tile")->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(missingSheet)->Name("lookups/missing_sheet")->Unit(benchmark::kMicrosecond);
