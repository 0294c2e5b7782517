/*
 * Checks the driver from a test's point of view: screens of engine nodes and toolkit controls are
 * put up, then tapped, dragged, typed into and photographed. Target counts raw touches, which a
 * button's callback would not show, and SampleApplication brings its scene through launch()
 * instead of show(). Expected failures are wrapped in gtest's EXPECT_NONFATAL_FAILURE, which wants
 * exactly one failure holding the given text. Problems reported by the engine wait in a list until
 * a step or a screenshot flushes them, so the flush has to happen inside the wrapped statement.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/time_utils.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/ime.h"
#include "platform/engine/sprite.h"
#include "support/driver.h"
#include "ui/layer.h"
#include "ui/layer_manager.h"
#include "ui/panel.h"
#include "ui/sound_manager.h"
#include "ui/text_format.h"

namespace mirewood_test {
namespace {

constexpr const char* kOk = "data/commonui/askok1.png";
constexpr TextId kCancelText{10000021};
// Its text in the sample content is "%d steps", so it takes exactly one integer; the format tests
// below depend on that.
constexpr TextId kStepsText{11000086};

/// A picture that counts the touches it claims and the taps that end on it, as a button does.
struct Target {
    engine::Sprite* sprite = nullptr;
    // A claimed touch counts in moved wherever the finger goes, but in taps only if it lifts on
    // the sprite.
    int began = 0, moved = 0, taps = 0;

    // The listener's callbacks keep the address of this Target, so it must not be copied or moved
    // once attached and must live as long as touches are sent to the sprite.
    void attach(engine::Node& parent, const std::string& picture, engine::Vec2 at, bool swallow = true) {
        sprite = engine::Sprite::create(picture);
        sprite->setPosition(at);
        parent.addChild(sprite);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            // Refusing here leaves the touch to the listeners below, and this one then gets
            // neither its moves nor its end.
            if (!hit(touch->getLocation())) return false;
            ++began;
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch*, engine::Event*) { ++moved; };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
            if (hit(touch->getLocation())) ++taps;
        };
        // Ties the listener to the sprite's place in drawing order: a sibling added later is asked
        // first, and a sprite taken off the scene no longer gets touches.
        engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, sprite);
    }

    bool hit(engine::Vec2 world) const {
        const auto local = sprite->convertToNodeSpace(world);
        const auto size = sprite->getContentSize();
        // Half-open on both axes: on a sprite 100 wide, x = 0 hits and x = 100 misses, so sprites
        // set edge to edge never both claim a point.
        return local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
    }
};

TEST(Driver, TapOnAButtonFoundByPictureOrTextRunsItsCallback) {
    Driver driver;
    int ok = 0, cancel = 0;
    XButton* okButton = nullptr;
    driver.show([&](engine::Scene& scene) {
        auto* layer = XLayer::create();
        scene.addChild(layer);
        okButton = layer->addButton({kOk, "data/commonui/askok2.png", ""}, {200, 200}, [&] { ++ok; });
        layer->addTextButton({"data/commonui/btncommon1.png", "data/commonui/btncommon2.png", ""}, {600, 200},
                             kCancelText, [&] { ++cancel; });
    });
    ASSERT_NE(driver.findPicture(kOk), nullptr);

    EXPECT_TRUE(driver.tapPicture(kOk));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(driver.tapText("Cancel"));
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(driver.heldTouches(), 0u);

    // A hidden button can't be found, nor tapped.
    driver.step(24);
    okButton->setVisible(false);
    EXPECT_EQ(driver.findPicture(kOk), nullptr);
    // The picture is still in the scene but hidden, and the search behind tapPicture() takes shown
    // nodes, so no touch is sent and ok stays at 1.
    EXPECT_NONFATAL_FAILURE(driver.tapPicture(kOk), "nothing shown draws the picture data/commonui/askok1.png");
    EXPECT_NONFATAL_FAILURE(driver.tapText("Nobody"), "nothing shown has the text \"Nobody\"");
    EXPECT_EQ(ok, 1);
}

TEST(Driver, TapOnASwallowedAreaDoesNotReachBelow) {
    Driver driver;
    Target below, cover, passing;
    driver.show([&](engine::Scene& scene) {
        below.attach(scene, kOk, {480, 320});
        // A full-screen panel over it that swallows, and a marker above both that lets touches through.
        cover.attach(scene, "data/commonui/screenfull.png", {480, 320});
        passing.attach(scene, "data/commonui/star.png", {480, 320}, false);
    });
    // All three sprites sit on this point. The marker is asked first and claims without
    // swallowing, the cover claims and swallows, and the lowest is never asked, which is why even
    // its began stays 0.
    driver.tap(Driver::centreOf(*below.sprite));
    EXPECT_EQ(passing.taps, 1);
    EXPECT_EQ(cover.taps, 1);
    EXPECT_EQ(below.began, 0);
    EXPECT_EQ(below.taps, 0);

    // Without the cover the same tap reaches it.
    cover.sprite->removeFromParent();
    // Same spot as the last tap, so the driver first steps frames until the double-tap time is
    // over.
    driver.tapPicture(kOk);
    EXPECT_EQ(below.taps, 1);
}

TEST(Driver, AMissingPictureFrameOrSoundFailsTheTest) {
    Driver driver;
    // The report is made while the scene is being built; the frame that show() steps afterwards
    // turns it into the failure expected here.
    EXPECT_NONFATAL_FAILURE(driver.show([](engine::Scene& scene) {
        scene.addChild(engine::Sprite::create("data/commonui/no_such_picture.png"));
    }),
                            "missing picture: data/commonui/no_such_picture.png");
    EXPECT_NONFATAL_FAILURE(driver.show([](engine::Scene& scene) {
        scene.addChild(engine::Sprite::createWithSpriteFrameName("no_such_frame.png"));
    }),
                            "missing sprite frame: no_such_frame.png");
    // Playing steps no frame by itself, so the step stands inside the block to flush the report
    // there.
    EXPECT_NONFATAL_FAILURE(
        {
            XSoundManager::playEffect("audio/internal/no_such_sound.wav", false);
            driver.step();
        },
        "no_such_sound.wav");

    // Pictures and frames that exist report nothing, and are found by their names.
    driver.show([](engine::Scene& scene) {
        scene.addChild(engine::Sprite::create(kOk));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/uiframe/chat_0.plist");
        scene.addChild(engine::Sprite::createWithSpriteFrameName("data_uiframe_chat_05.png"));
    });
    EXPECT_NE(driver.findPicture(kOk), nullptr);
    EXPECT_NE(driver.findPicture("data_uiframe_chat_05.png"), nullptr);
    EXPECT_EQ(driver.findPicture("data_uiframe_chat_06.png"), nullptr);

    // A format shown without its arguments is caught on the picture.
    auto* layer = XLayer::create();
    // The layer is made outside the builder so that a second label can join it after the first
    // screenshot.
    driver.show([&](engine::Scene& scene) {
        scene.addChild(layer);
        layer->addLabel(formatText(kStepsText, 250), {100, 300});
    });
    const auto picture = ::testing::TempDir() + "driver_format.png";
    EXPECT_TRUE(driver.screenshot(picture));
    // Adding the raw text id runs no formatting, so no mismatch is reported; the label simply
    // shows "%d steps". It takes screenshot()'s look through the shown texts to find it. The
    // picture is still written, over the earlier one.
    layer->addLabel(kStepsText, {100, 200});
    EXPECT_NONFATAL_FAILURE(driver.screenshot(picture), "text shown unformatted: \"%d steps\"");
}

TEST(Driver, AMissingTextIdOrAFormatThatDoesNotFitFailsTheTest) {
    Driver driver;
    EXPECT_NONFATAL_FAILURE(
        {
            formatText(TextId{99999999});
            driver.step();
        },
        "missing text id 99999999");
    EXPECT_NONFATAL_FAILURE(
        {
            formatText(kStepsText, "many");
            driver.step();
        },
        "the format \"%d steps\" doesn't fit its arguments: argument 1 is a text for %d");
    EXPECT_NONFATAL_FAILURE(
        {
            formatText(kStepsText);
            driver.step();
        },
        "no argument for %d");
    // Were this reported after all, the step below would flush it outside a wrapper and fail the
    // test.
    formatText(kStepsText, 250);  // what fits reports nothing
    driver.step();
}

TEST(Driver, FindsASheetFrameAfterItsSheetLeftTheCache) {
    Driver driver;
    auto* frames = engine::SpriteFrameCache::getInstance();
    driver.show([&](engine::Scene& scene) {
        frames->addSpriteFramesWithFile("plist/uiframe/chat_0.plist");
        scene.addChild(engine::Sprite::createWithSpriteFrameName("data_uiframe_chat_05.png"));
        // Removed after the sprite was made from it: the search asks the nodes in the scene, so
        // the name has to survive without the cache.
        frames->removeSpriteFramesFromFile("plist/uiframe/chat_0.plist");
    });
    EXPECT_NE(driver.findPicture("data_uiframe_chat_05.png"), nullptr);
    EXPECT_EQ(driver.findPicture("data_uiframe_chat_06.png"), nullptr);
}

TEST(Driver, WaitForStepsFramesAndGivesUpAfterItsLimit) {
    Driver driver;
    const auto start = driver.clock();
    bool fired = false;
    driver.show([&](engine::Scene& scene) { scene.scheduleOnce([&](float) { fired = true; }, 1.0f, "once"); });
    // 48 frames are two seconds, twice what the timer needs, so a timer that never fires ends as a
    // failure and not as a hang.
    EXPECT_TRUE(driver.waitFor([&] { return fired; }, 48, "the timer"));
    // One second of game time is 24 frames, give or take the frame that started the scene.
    EXPECT_NEAR(double(driver.frames()), 25.0, 1.0);
    // The clock is rounded once from the total count: 25 frames give 1041.67, so 1042 ms. Adding a
    // rounded 42 ms per frame would give 1050.
    EXPECT_EQ(driver.clock() - start, std::llround(double(driver.frames()) * 1000.0 / 24));

    const auto before = driver.frames();
    EXPECT_NONFATAL_FAILURE(driver.waitFor([] { return false; }, 10, "nothing"),
                            "gave up waiting for nothing after 10 frames");
    // The condition is looked at once more after the tenth frame, without another step.
    EXPECT_EQ(driver.frames() - before, 10);

    // Setting the clock also restarts its frame count, so the next 24 frames add exactly 1000 ms,
    // with no fraction carried over from the frames before.
    driver.setClock(1'000'000);
    driver.step(24);
    EXPECT_EQ(driver.clock(), 1'001'000);
    // Formats the default start, not the clock just changed. 09:05 UTC plus the driver's eight
    // hours is 17:05, and the format pads no zeros.
    EXPECT_EQ(FormatTime(long(DriverOptions{}.startMillis / 1000)), "2026-3-7 17:5");
}

TEST(Driver, DragsMoveTheFingerAndTypingReachesTheFocusedControl) {
    Driver driver;
    Target strip;
    driver.show([&](engine::Scene& scene) { strip.attach(scene, "data/commonui/line1.png", {480, 320}); });
    // Five moves of 70 units each: 370, 440, 510, 580, 650. Both ends must lie on the strip, since
    // began needs a hit at 300 and taps one at 650.
    driver.drag({300, 320}, {650, 320}, 5);
    EXPECT_EQ(strip.began, 1);
    EXPECT_EQ(strip.moved, 5);
    EXPECT_EQ(strip.taps, 1);

    struct Field : engine::IMEDelegate {
        std::string text;
        void insertText(std::string_view typed) override { text += typed; }
        void deleteBackward() override {
            // Popping an empty string is undefined. One byte goes per call, which is a whole
            // letter for the plain ASCII typed here.
            if (!text.empty()) text.pop_back();
        }
    } field;
    // Has to come before the field attaches. type() returns without sending anything, so "lost"
    // doesn't turn up in the field later.
    EXPECT_NONFATAL_FAILURE(driver.type("lost"), "nothing takes the typed text");
    ASSERT_TRUE(field.attachWithIME());
    driver.type("Mirewood");
    driver.backspace(4);
    EXPECT_EQ(field.text, "Mire");
    // The dispatcher is shared by the whole program, while the field is local to this test.
    field.detachWithIME();
}

}  // namespace
}  // namespace mirewood_test

namespace mirewood_test {
namespace {

/// Stands for the game's application object: its launch sets the frame and builds the first scene.
class SampleApplication : public engine::Application {
public:
    int presses = 0;
    bool applicationDidFinishLaunching() override {
        engine::Director::getInstance()->setAnimationInterval(1.0 / 24);
        auto* scene = XBaseScene::create();
        auto* layer = XLayer::create();
        scene->addChild(layer);
        layer->addButton({"data/loginui/create1.png", "data/loginui/create2.png", ""}, {392, 40},
                         [this] { ++presses; });
        // The application runs its scene itself; launch() then steps the frame after which the
        // button can be found and tapped.
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
};

TEST(Driver, LaunchesAnApplicationAndDrivesItsFirstScene) {
    Driver driver;
    SampleApplication application;
    ASSERT_TRUE(driver.launch(application));
    EXPECT_TRUE(driver.tapPicture("data/loginui/create1.png"));
    EXPECT_EQ(application.presses, 1);
}

// A test that ends on a scene without the dialog stack (a screen closed by replacing its scene) leaves nothing of
// its panels to the next test's scenes.
TEST(Driver, APanelOfAnEarlierTestDoesNotShowOnTheNextTestsScene) {
    {
        // The inner block ends this driver before the next one starts, so its destructor does the
        // clearing under test.
        Driver driver;
        driver.show([](engine::Scene&) {
            auto* panel = engine::makeInit<XPanel>();
            panel->setContentSize({400, 200});
            panel->addLabel("Left behind", {50, 50});
            LayerManager::Instance()->open(panel);
        });
        // Without this, a panel that never showed would let the last check pass for nothing.
        ASSERT_NE(driver.findText("Left behind"), nullptr);
        // A plain scene carries no dialog stack, so the stack is left without a parent, the panel
        // still on it.
        driver.run(engine::Scene::create());
    }
    Driver driver;
    // The default scene carries the dialog stack again, so a panel left on it would show here.
    driver.show([](engine::Scene&) {});
    EXPECT_EQ(driver.findText("Left behind"), nullptr);
}

// What the graphics libraries keep to the end is exempt from the leak checks by their names, which the checker
// knows only while they are mapped; a test that closes the director itself must not unload them.
TEST(Driver, TheGraphicsLibrariesStayLoadedAfterTheDirectorCloses) {
    const auto isEgl = [](const std::string& name) { return name.find("libEGL") != std::string::npos; };
    {
        Driver driver;
        const auto loaded = loadedLibraries();
        // If EGL were never loaded, the check after the shutdown would say nothing about pinning.
        ASSERT_TRUE(std::any_of(loaded.begin(), loaded.end(), isEgl)) << "the window loads no EGL";
    }
    // Comes after the driver's destructor, which still works on the running scene. The next Driver
    // finds no window and opens a new one.
    engine::Director::getInstance()->shutdown();
    const auto loaded = loadedLibraries();
    // Holds because the driver reopened the libraries with RTLD_NODELETE, which keeps them mapped
    // whatever is closed later.
    EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), isEgl));
}

}  // namespace
}  // namespace mirewood_test
