// The cost of a frame with a scene like the game's: a map of tiles, units that reorder every frame with their name
// plates in a layer above them, and the per-frame drop of unused textures.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"

namespace {

using namespace engine;

bool openWindow() {
    static const bool ok = [] {
        WindowConfig config;
        config.headless = true;
        return Director::getInstance()->init(config);
    }();
    return ok;
}

Ptr<Texture2D> picture(int size, std::uint8_t shade) {
    Image image;
    image.initWithPixels(std::vector<std::uint8_t>(std::size_t(size * size * 4), shade), size, size, false);
    return Texture2D::create(image);
}

void BM_GameLikeFrame(benchmark::State& state) {
    if (!openWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    auto* director = Director::getInstance();
    auto* scene = Scene::create();
    director->runWithScene(scene);
    auto tiles = picture(64, 90);
    auto units = picture(32, 200);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 16; ++x) {
            auto* tile = Sprite::createWithTexture(tiles.get());
            tile->setAnchorPoint({0, 0});
            tile->setPosition(float(x * 64), float(y * 64));
            scene->addChild(tile, -10);
        }
    }
    // As in the world: the units in one layer, their name plates in a layer of their own above it.
    auto* layer = Node::create();
    scene->addChild(layer);
    auto* plates = Node::create();
    scene->addChild(plates, 1);
    std::vector<std::pair<Node*, Node*>> moving;
    for (int i = 0; i < int(state.range(0)); ++i) {
        auto* unit = Sprite::createWithTexture(units.get());
        unit->setPosition(float(i * 7 % 960), float(i * 13 % 640));
        unit->runAction(
            RepeatForever::create(Sequence::create({MoveBy::create(1, {20, 0}), MoveBy::create(1, {-20, 0})})));
        auto* name = Label::createWithSystemFont("名字" + std::to_string(i), "", 14);
        layer->addChild(unit);
        plates->addChild(name);
        moving.emplace_back(unit, name);
    }
    for (int i = 0; i < 300; ++i) TextureCache::getInstance()->addTexture("held" + std::to_string(i), picture(4, 1));
    director->stepFrame(1.0f / 24);
    for (auto _ : state) {
        // The world reorders its units by height every frame, and their plates follow them.
        for (auto [unit, name] : moving) {
            const int z = -int(unit->getPositionY());
            if (unit->getLocalZOrder() != z) layer->reorderChild(unit, z);
            if (name->getLocalZOrder() != z) plates->reorderChild(name, z);
            name->setPosition(unit->getPosition() + Vec2{0, 24});
        }
        TextureCache::getInstance()->removeUnusedTextures();
        director->stepFrame(1.0f / 24);
    }
    state.counters["draw_calls"] = director->getDrawCalls();
    director->replaceScene(Scene::create());
    director->stepFrame(0);
}
BENCHMARK(BM_GameLikeFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_DropUnusedTextures(benchmark::State& state) {
    auto* cache = TextureCache::getInstance();
    std::vector<Ptr<Texture2D>> held;
    for (int i = 0; i < int(state.range(0)); ++i) {
        auto texture = picture(2, 1);
        cache->addTexture("t" + std::to_string(i), texture);
        held.push_back(texture);
    }
    for (auto _ : state) cache->removeUnusedTextures();
    cache->removeAllTextures();
}
BENCHMARK(BM_DropUnusedTextures)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
