#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/director.h"
#include "platform/engine/scene.h"
#include "platform/engine/texture.h"
#include "support/common/temp_folder.h"

// Tests run the director in an offscreen window (real GL, no display), 960 x 640, and step frames themselves.

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto* director = Director::getInstance();
        if (!director->hasWindow()) {
            WindowConfig config;
            config.headless = true;
            ASSERT_TRUE(director->init(config));
        }
        director->setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    }

    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        step(0);
        ASSERT_EQ(Director::getInstance()->getRunningScene(), scene);
    }

    void TearDown() override {
        // The test's timers and actions end with the test: they may refer to its locals.
        scene->cleanup();
        Director::getInstance()->replaceScene(Scene::create());
        step(0);
        drainAutoreleasePool();
    }

    static void step(float dt = 1.0f / 24) { Director::getInstance()->stepFrame(dt); }

    /// Draws the running scene and reads it back.
    static Image capture() {
        const mirewood_test::TempFolder folder("engine_capture");
        const auto path = (folder / "capture.png").string();
        EXPECT_TRUE(Director::getInstance()->saveScreenshot(path));
        Image image;
        EXPECT_TRUE(image.initWithFile(path));
        return image;
    }

    /// The pixel at a design point (y up) of a capture.
    static Color4B at(const Image& image, float x, float y) {
        return image.pixelAt(int(x), image.height() - 1 - int(y));
    }

    /// A picture of one colour.
    static Ptr<Texture2D> solid(int w, int h, Color4B c) {
        Image image;
        std::vector<std::uint8_t> px;
        for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
        image.initWithPixels(std::move(px), w, h, false);
        return Texture2D::create(image);
    }

    Scene* scene = nullptr;
};

}  // namespace engine::testing
