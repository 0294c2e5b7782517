// The loop between frames and the pictures it holds: a reply that comes while the loop sleeps is taken at once, with
// no extra frame; the texture cache keeps what it holds until told or past its budget; labels hold their pages.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine_test.h"
#include "platform/engine/caches.h"
#include "platform/engine/label.h"

namespace engine::testing {
namespace {

using LoopTest = EngineTest;

TEST_F(LoopTest, AWakeBetweenFramesTakesTheArrivalsAtOnceWithoutAFrameMore) {
    auto* director = Director::getInstance();
    const double interval = director->getAnimationInterval();
    director->setAnimationInterval(30);  // the next frame would come long after the test's limit
    const auto framesBefore = director->getTotalFrames();
    std::atomic<bool> stepped{false};
    int arrivals = 0;
    // A second frame means the wake was slept through: the loop ends there, and the counts tell.
    const auto frameHook = director->addFrameHook([&](float) {
        if (director->getTotalFrames() - framesBefore >= 2) director->end();
        stepped = true;
    });
    const auto arrivalHook = director->addArrivalHook([&] {
        ++arrivals;
        director->end();
    });
    std::thread reply([&] {
        while (!stepped) std::this_thread::yield();
        Director::wake();
    });
    director->runLoop();
    reply.join();
    director->removeFrameHook(frameHook);
    director->removeFrameHook(arrivalHook);
    director->setAnimationInterval(interval);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(director->getTotalFrames() - framesBefore, 1u);
}

// An arrival that asks for a frame (a map entered) gets it at once; one asked for within a frame was that frame's.
TEST_F(LoopTest, AFrameAskedForBetweenFramesComesAtOnce) {
    auto* director = Director::getInstance();
    const double interval = director->getAnimationInterval();
    director->setAnimationInterval(30);  // the next frame would come long after the test's limit
    const auto framesBefore = director->getTotalFrames();
    std::atomic<int> arrivals{0};
    std::atomic<bool> stepped{false};
    int arrivalsAtTheSecondFrame = -1;
    const auto frameHook = director->addFrameHook([&](float) {
        if (director->getTotalFrames() - framesBefore >= 2) {
            arrivalsAtTheSecondFrame = arrivals;
            director->end();
            return;
        }
        director->drawSoon();  // within the frame: nothing more
        stepped = true;
    });
    const auto arrivalHook = director->addArrivalHook([&] {
        if (++arrivals == 2) director->drawSoon();
    });
    std::thread replies([&] {
        while (!stepped) std::this_thread::yield();
        Director::wake();
        while (arrivals < 1) std::this_thread::yield();
        Director::wake();
    });
    const auto start = std::chrono::steady_clock::now();
    director->runLoop();
    replies.join();
    director->removeFrameHook(frameHook);
    director->removeFrameHook(arrivalHook);
    director->setAnimationInterval(interval);
    EXPECT_EQ(arrivalsAtTheSecondFrame, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(LoopTest, OpaquePicturesAreTakenAsTheyAreAndOthersMultiplied) {
    const mirewood_test::TempFolder dir("engine_opaque");
    Image straight;
    straight.initWithPixels({200, 100, 50, 128}, 1, 1, false);
    ASSERT_TRUE(straight.saveToPNG((dir / "half.png").string()));
    // An RGB picture with no alpha channel: what a JPEG ground tile decodes to.
    const unsigned char rgbPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
                                    0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78,
                                    0x9c, 0x63, 0x38, 0x91, 0x62, 0x04, 0x00, 0x03, 0x56, 0x01, 0x5f, 0xe8, 0x17, 0x84,
                                    0x52, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    Image opaque;
    ASSERT_TRUE(opaque.initWithData(rgbPng, sizeof rgbPng));
    EXPECT_TRUE(opaque.opaque());
    const Color4B colour = opaque.pixelAt(0, 0);
    EXPECT_EQ(colour, (Color4B{200, 100, 50, 255}));
    opaque.premultiply();
    EXPECT_EQ(opaque.pixelAt(0, 0), colour);

    Image half;
    ASSERT_TRUE(half.initWithFile((dir / "half.png").string()));
    EXPECT_FALSE(half.opaque());
    half.premultiply();
    EXPECT_EQ(half.pixelAt(0, 0), (Color4B{100, 50, 25, 128}));
}

TEST_F(LoopTest, TheCacheKeepsUnheldPicturesUntilItPassesItsBudget) {
    auto* cache = TextureCache::getInstance();
    cache->removeUnusedTextures();
    const mirewood_test::TempFolder dir("engine_budget");
    Image img;
    img.initWithPixels(std::vector<std::uint8_t>(64 * 64 * 4, 255), 64, 64, false);  // 16 KB each
    for (const char* name : {"a.png", "b.png", "c.png"}) ASSERT_TRUE(img.saveToPNG((dir / name).string()));
    const auto base = cache->textureBytes();
    cache->setBudget(base + 40 * 1024);
    ASSERT_NE(cache->addImage((dir / "a.png").string()), nullptr);
    ASSERT_NE(cache->addImage((dir / "b.png").string()), nullptr);
    step();
    step();
    EXPECT_NE(cache->getTextureForKey((dir / "a.png").string()), nullptr) << "frames keep what nobody holds";
    // The third passes the budget: the unheld ones go, the one asked for stays.
    Texture2D* third = cache->addImage((dir / "c.png").string());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(cache->getTextureForKey((dir / "a.png").string()), nullptr);
    EXPECT_EQ(cache->getTextureForKey((dir / "c.png").string()), third);
    cache->setBudget(TextureCache::kDefaultBudget);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureBytes(), base);
}

}  // namespace
}  // namespace engine::testing
