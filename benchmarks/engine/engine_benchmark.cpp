// The cost of a frame with a scene like the game's: a map of tiles, units with their name plates in a layer above
// them, and the drop of unused textures; and the cost of putting a large frame's vertices into a batch.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/gl.h"
#include "platform/engine/label.h"
#include "platform/engine/renderer.h"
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

// The vertices of a frame of 2,000 units, about 554 KB (6,925 quads of 20-byte vertices), put into a batch as the
// renderer does: `batch_vertices/copied`, copied as they come (the vertex shader takes them into clip space), against
// `batch_vertices/clip_on_cpu`, the loop it replaced, which took each vertex into clip space as it was added. Only the
// work on the CPU counts: nothing is sent to the driver.
constexpr int kFrameQuads = 6925;
constexpr std::uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

std::vector<V2F_C4B_T2F> frameQuads() {
    std::vector<V2F_C4B_T2F> quads;
    for (int i = 0; i < kFrameQuads; ++i) {
        const float x = float(i * 7 % 960), y = float(i * 13 % 640);
        const Color4B c{255, 255, 255, 255};
        quads.insert(quads.end(),
                     {{{x, y}, c, 0, 1}, {{x + 32, y}, c, 1, 1}, {{x, y + 48}, c, 0, 0}, {{x + 32, y + 48}, c, 1, 0}});
    }
    return quads;
}

void BM_BatchVerticesCopied(benchmark::State& state) {
    if (!openWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    const auto quads = frameQuads();
    Renderer renderer;
    gl::setReady(false);
    for (auto _ : state) {
        renderer.beginFrame({0, 0, 960, 640}, {0, 0, 0, 1});
        renderer.pushTarget({0, 0, 960, 640}, 960, 640);
        for (int i = 0; i < kFrameQuads; ++i)
            renderer.drawQuad(nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quads[std::size_t(i) * 4]);
        renderer.flush();
        renderer.popTarget();
    }
    gl::setReady(true);
}
BENCHMARK(BM_BatchVerticesCopied)->Name("batch_vertices/copied")->Unit(benchmark::kMicrosecond);

// The loop that the renderer had: the same checks of the batch, then each vertex taken into clip space and appended.
struct ClipOnCpuBatch {
    std::vector<V2F_C4B_T2F> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<Rect> targets{Rect{0, 0, 960, 640}};
    const void* texture = nullptr;
    BlendFunc blend;

    Vec2 toClip(Vec2 world) const {
        if (targets.empty()) return world;
        const Rect& area = targets.back();
        return {(world.x - area.origin.x) / area.size.width * 2 - 1,
                (world.y - area.origin.y) / area.size.height * 2 - 1};
    }
    void draw(const void* tex, BlendFunc b, const V2F_C4B_T2F* in, std::size_t count, const std::uint16_t* idx,
              std::size_t idxCount) {
        if (tex != texture || !(b == blend) || vertices.size() + count > 65535) {
            vertices.clear();
            indices.clear();
            texture = tex;
            blend = b;
        }
        const auto base = std::uint16_t(vertices.size());
        for (std::size_t i = 0; i < count; ++i) {
            V2F_C4B_T2F v = in[i];
            v.position = toClip(v.position);
            vertices.push_back(v);
        }
        for (std::size_t i = 0; i < idxCount; ++i) indices.push_back(std::uint16_t(base + idx[i]));
    }
};

void BM_BatchVerticesClipOnCpu(benchmark::State& state) {
    const auto quads = frameQuads();
    ClipOnCpuBatch batch;
    batch.vertices.reserve(4096);
    batch.indices.reserve(6144);
    for (auto _ : state) {
        for (int i = 0; i < kFrameQuads; ++i)
            batch.draw(&batch, BlendFunc::ALPHA_PREMULTIPLIED, &quads[std::size_t(i) * 4], 4, kQuadIndices, 6);
        benchmark::DoNotOptimize(batch.vertices.data());
        batch.vertices.clear();
        batch.indices.clear();
    }
}
BENCHMARK(BM_BatchVerticesClipOnCpu)->Name("batch_vertices/clip_on_cpu")->Unit(benchmark::kMicrosecond);

}  // namespace
