// The frame of frame/N drawn for real: the same map (Fen Field, 10102, its ground tiles loaded) with 200 to 4,000
// walking players on screen, all within six tiles of the camera, each with its figure, shadow and name plate; the
// world's update, then the director's whole frame (scheduler, drawing through GL, the buffer swap), waited for
// with glFinish so that the GL driver's own work is in the time. Offscreen (SDL_VIDEODRIVER=offscreen), which on a
// machine without a graphics card is Mesa's software rasteriser (llvmpipe). `draw_calls` counts the last frame's.

#include <benchmark/benchmark.h>

#include <vector>

#include "benchmarks/counted_loop.h"
#include "benchmarks/world/world_setup.h"
#include "platform/engine/director.h"
#include "platform/engine/gl.h"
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
#include "world/core/world.h"
#include "world/units/object_manager.h"
#include "world/view/map_tile_layer.h"

namespace {

constexpr int kMap = 10102;
constexpr XPoint2D kCentre{28, 22};
constexpr int kSpread = 6;
constexpr int kWarmUpFrames = 24;
constexpr float kFrame = 1.0f / 24;

/// A few tiles to and fro around the unit's own place, as in frame/N.
std::vector<XPoint2D> stroll(const XPoint2D& at, int i) {
    const int d = (i % 2 == 0) ? 1 : -1;
    return {{at.x + d, at.y}, {at.x + 2 * d, at.y + d}, {at.x + d, at.y + d}, at};
}

void frameGl(benchmark::State& state) {
    if (!bench::setUp()) {
        state.SkipWithError("no offscreen window");
        return;
    }
    auto* director = engine::Director::getInstance();
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);
    XWorld* world = XWorld::Instance();
    scene->addChild(world->rootNode());
    world->_mapId = kMap;
    world->_mapType = 0;
    std::vector<proto::p_active_jump_point> none;
    world->loadMapByID(kMap, none);
    world->_mapReady = true;

    auto* objects = ObjectManager::Instance();
    boost::intrusive_ptr<proto::m_map_enter_toc> enter(new proto::m_map_enter_toc);
    enter->m_role = bench::role(1, kCentre);
    const auto count = static_cast<int>(state.range(0));
    const int side = 2 * kSpread + 1;
    for (int i = 0; i < count; ++i) {
        enter->m_roles.push_back(
            bench::role(100 + i, {kCentre.x - kSpread + i % side, kCentre.y - kSpread + (i / side) % side}));
    }
    objects->setMapEnterMessage(enter);
    objects->createMyCharacter();
    objects->createCharacters();
    world->camera().setScreenSize(960, 640);
    world->camera().setCameraPosition(world->tile2map(kCentre.x, kCentre.y));
    XMapTileLayer::_loadTileAsync = true;
    director->stepFrame(kFrame);

    int round = 0;
    const auto step = [&] {
        for (const auto& [id, unit] : objects->characters()) {
            if (!unit->isMoving()) unit->setPath(stroll(unit->tile(), id + round));
        }
        ++round;
        world->update(kFrame);
        director->stepFrame(kFrame);
        glFinish();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) step();
    {
        const bench::CountedLoop counted;
        for (auto _ : state) step();
    }
    state.counters["units"] = static_cast<double>(objects->characters().size());
    state.counters["draw_calls"] = director->getDrawCalls();
    objects->leaveGame();
    world->rootNode()->removeFromParent(false);
    director->replaceScene(engine::Scene::create());
    director->stepFrame(0);
}

}  // namespace

BENCHMARK(frameGl)->Name("frame_gl")->Arg(200)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
