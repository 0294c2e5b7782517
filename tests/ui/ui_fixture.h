/*
 * Puts up a small engine world before a test and takes it down afterwards. SetUp writes the
 * pictures before the director starts and sets the clock before the scene exists; the static
 * helpers then step frames and send touches to the director's dispatcher. Frame time and
 * wall-clock time are separate here: frame() only passes a time step to the director, so a test
 * that depends on the wall clock must move it itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "foundation/time_utils.h"
#include "platform/engine/director.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/object.h"
#include "platform/engine/texture.h"
#include "ui/layer.h"
#include "ui/layer_manager.h"

// A headless director with a scene that carries the dialog stack, pictures of known sizes in a folder of their
// own, a settable clock and real touches through the engine's dispatcher.
class UiTest : public testing::Test {
protected:
    void SetUp() override {
        // Tests also name pictures that don't exist, so reports of missing assets are ignored.
        engine::setMissingAssetReporter([](engine::AssetKind, const std::string&) {});
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("ui_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        engine::FileUtils::Instance()->setSearchPaths({root.string() + "/"});
        for (const auto& [name, size] : pictures()) picture(name, size.first, size.second);
        engine::Director::getInstance()->initWithoutWindow({960, 640});
        setCurrentTimeMillis(1'000'000'000);
        // Each test starts at the same millisecond, so a click remembered from the test before
        // could make the first tap here look like a repeat.
        XButton::forgetLastClick();
        scene = XBaseScene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frame();
    }

    void TearDown() override {
        LayerManager::Instance()->attachScene(nullptr);
        LayerManager::Instance()->removeFromParent(true);
        frame();
        engine::Director::getInstance()->shutdown();
        // Comes after the shutdown, so that what the pool still holds is let go before the next
        // test starts.
        engine::drainAutoreleasePool();
        setCurrentTimeMillis(std::nullopt);
        std::filesystem::remove_all(root);
    }

    // Each entry is width, then height. Tests compute touch points from these sizes: a button with
    // b1.png at (200, 200) covers 200 to 300 across and 200 to 250 up, so a changed size moves
    // hits elsewhere.
    static std::map<std::string, std::pair<int, int>> pictures() {
        return {{"data/commonui/screensmall.png", {466, 290}},
                {"data/commonui/screenfull.png", {960, 640}},
                {"data/commonui/askok1.png", {176, 82}},
                {"data/commonui/askok2.png", {176, 82}},
                {"data/commonui/askcancel1.png", {176, 82}},
                {"data/commonui/askcancel2.png", {176, 82}},
                {"data/commonui/close1.png", {60, 60}},
                {"data/commonui/close2.png", {60, 60}},
                {"data/commonui/timertips.png", {400, 40}},
                {"data/test/b1.png", {100, 50}},
                {"data/test/b2.png", {100, 50}},
                {"data/test/row1.png", {300, 60}},
                {"data/test/row2.png", {300, 60}},
                {"data/ccx/huadong.png", {8, 40}}};
    }

    // Four bytes per pixel, each 200: a 100 by 50 picture takes 20,000 bytes. Missing folders are
    // made first, so a test can add a picture under a new path.
    void picture(const std::string& name, int w, int h) {
        std::filesystem::create_directories((root / name).parent_path());
        engine::Image image;
        image.initWithPixels(std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 200), w, h, false);
        image.saveToPNG((root / name).string());
    }

    static void frame(float dt = 1.0f / 24) { engine::Director::getInstance()->stepFrame(dt); }
    // Rounds up to whole frames: 0.2 seconds is 4.8 frames, so five are stepped. The sum is a
    // float, so where the exact count matters, call frame() in a loop.
    static void frames(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 24) frame();
    }
    static void touch(engine::TouchPhase phase, engine::Vec2 at, int id = 0) {
        engine::Director::getInstance()->getEventDispatcher().dispatchTouch(phase, id, at);
    }
    static void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }
    // The release comes at the point of the last move and adds no travel of its own. A flick,
    // which needs travel at the release, must be sent with touch().
    static void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        touch(engine::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) touch(engine::TouchPhase::Moved, from + (to - from) * (float(i) / steps));
        touch(engine::TouchPhase::Ended, to);
    }
    // The count lives as long as the process and SetUp doesn't reset it, so tests may rely on a
    // later second than SetUp's, but not on a particular time.
    static void nextSecond() {
        static std::int64_t now = 1'000'000'000;
        now += 1000;
        setCurrentTimeMillis(now);
    }

    std::filesystem::path root;
    XBaseScene* scene = nullptr;
};
