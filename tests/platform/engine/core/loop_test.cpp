// The loop between frames and the pictures it holds: a reply that comes while the loop sleeps, or while a frame is
// drawn, is taken at once, with no extra frame; the texture cache keeps what nobody holds within its budget; labels
// hold their pages.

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

// A reply to a request of a frame's own logic comes while that frame is drawn: it is taken before the frame's swap, and
// may ask for the next frame at once.
TEST_F(LoopTest, AWakeWhileAFrameIsDrawnIsTakenBeforeItsSwap) {
    /// Made in a frame's logic and let go with that frame's pool, after its swap.
    class FrameEnd : public iPtr {
    public:
        explicit FrameEnd(bool* over) : _over(over) {}
        ~FrameEnd() override { *_over = true; }

    private:
        bool* _over;
    };
    auto* director = Director::getInstance();
    const double interval = director->getAnimationInterval();
    director->setAnimationInterval(30);  // the next frame would come long after the test's limit
    const auto framesBefore = director->getTotalFrames();
    bool frameOver = false;
    int arrivals = 0;
    bool takenInTheFrame = false;
    const auto frameHook = director->addFrameHook([&](float) {
        if (director->getTotalFrames() - framesBefore >= 2) return director->end();
        make<FrameEnd>(&frameOver);
        Director::wake();  // as the link's thread does once the reply to this frame's request is in
    });
    const auto arrivalHook = director->addArrivalHook([&] {
        if (++arrivals > 1) return;
        takenInTheFrame = !frameOver;
        director->drawSoon();
    });
    const auto start = std::chrono::steady_clock::now();
    director->runLoop();
    director->removeFrameHook(frameHook);
    director->removeFrameHook(arrivalHook);
    director->setAnimationInterval(interval);
    EXPECT_TRUE(takenInTheFrame);
    EXPECT_EQ(director->getTotalFrames() - framesBefore, 2u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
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

TEST_F(LoopTest, TheCacheKeepsUnheldPicturesWithinItsBudgetAndLetsThoseUsedLongestAgoGoFirst) {
    auto* cache = TextureCache::getInstance();
    cache->purgeUnusedTextures();
    const mirewood_test::TempFolder dir("engine_budget");
    Image img;
    img.initWithPixels(std::vector<std::uint8_t>(64 * 64 * 4, 255), 64, 64, false);  // 16 KB each
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) ASSERT_TRUE(img.saveToPNG((dir / name).string()));
    const auto path = [&](const char* name) { return (dir / name).string(); };
    const auto cached = [&](const char* name) { return cache->getTextureForKey(path(name)) != nullptr; };
    const auto base = cache->textureBytes();
    cache->setBudget(base + 40 * 1024);  // two of them fit, three do not
    ASSERT_NE(cache->addImage(path("a.png")), nullptr);
    ASSERT_NE(cache->addImage(path("b.png")), nullptr);
    step();
    step();
    // Frames and a screen's closing keep what nobody holds while it fits.
    cache->removeUnusedTextures();
    EXPECT_TRUE(cached("a.png"));
    EXPECT_TRUE(cached("b.png"));

    // "a" is used again and "c" passes the budget: "b", used longest ago, goes, and nothing is decoded again.
    const auto decoded = Image::decodeCount();
    ASSERT_NE(cache->addImage(path("a.png")), nullptr);
    EXPECT_EQ(Image::decodeCount(), decoded);
    Texture2D* third = cache->addImage(path("c.png"));
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(cached("b.png"));
    EXPECT_TRUE(cached("a.png"));
    EXPECT_EQ(cache->getTextureForKey(path("c.png")), third);

    // A held picture stays, and counts as used for as long as it is held: "a", held since before "c" was last
    // looked up, outlasts "c" once it is let go.
    Ptr<Texture2D> held(cache->getTextureForKey(path("a.png")));
    ASSERT_NE(cache->getTextureForKey(path("c.png")), nullptr);
    cache->removeUnusedTextures();
    held.reset();
    ASSERT_NE(cache->addImage(path("d.png")), nullptr);
    EXPECT_TRUE(cached("a.png"));
    EXPECT_FALSE(cached("c.png"));
    EXPECT_TRUE(cached("d.png"));
    EXPECT_LE(cache->textureBytes(), base + 40 * 1024);

    cache->setBudget(TextureCache::kDefaultBudget);
    cache->purgeUnusedTextures();
    EXPECT_EQ(cache->textureBytes(), base);
}

}  // namespace
}  // namespace engine::testing
