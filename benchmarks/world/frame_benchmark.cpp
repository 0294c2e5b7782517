// One frame of the world with many walking players on screen: the sample map Fen Field (10102) with its ground
// tiles loaded, the own role and 200 to 4,000 players within six tiles of the camera (all on screen, each with its
// figure, shadow and name plate), each walking a few tiles to and fro. Timed: the world's update (units,
// animations, camera, ground) and the engine's scheduler, then the batches of the whole scene built as for drawing,
// with the GL driver left out (nothing is sent to it; frame_gl/N draws the same frame through GL). Run from the
// release preset; it needs the built sample content.

#include <benchmark/benchmark.h>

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
#include "platform/engine/object.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"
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

namespace {

constexpr int kMap = 10102;
constexpr XPoint2D kCentre{28, 22};
constexpr int kSpread = 6;  // units stand within this many tiles of the centre: all on screen
constexpr int kWarmUpFrames = 24;

void frame(benchmark::State& state) {
    XWorld* world = bench::openCrowd(kMap, kCentre, kSpread, static_cast<int>(state.range(0)));
    if (world == nullptr) {
        state.SkipWithError("no offscreen window");
        return;
    }
    auto* director = engine::Director::getInstance();
    director->stepFrame(1.0f / 24);             // the ground and the sheets load once, before the timing
    auto* scene = director->getRunningScene();  // the world's scene takes over in that frame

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
    state.counters["units"] = static_cast<double>(ObjectManager::Instance()->characters().size());
    bench::closeWorld();
}

}  // namespace

BENCHMARK(frame)->Name("frame")->Arg(200)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
