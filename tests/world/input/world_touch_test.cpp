/*
 * Sends taps through the engine's event dispatcher at the screen points of tiles and checks
 * whether the own character gets a path. The touch handler is a shared node that each test hangs
 * into its scene and takes out again. Taps carry no time of their own, so the double tap test sets
 * the game's clock by hand between them.
 */
#include "foundation/time_utils.h"
#include "platform/engine/event_dispatcher.h"
#include "ui/button.h"
#include "world/input/world_touch_event.h"
#include "world_fixture.h"

namespace world_testing {
namespace {

class WorldTouchTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        scene->addChild(WorldTouchEvent::Instance());
    }
    void TearDown() override {
        // The handler outlives the test, so it leaves the scene before the base tears that down.
        WorldTouchEvent::Instance()->removeFromParent(false);
        WorldTest::TearDown();
    }
    /// The screen point of a tile.
    static engine::Vec2 screenOf(int x, int y) {
        const XPoint2D p = XWorld::Instance()->tile2map(x, y);
        engine::Node* root = XWorld::Instance()->rootNode();
        // Map points count y down from the top edge and nodes count it up: on a map 1000 high, a y
        // of 300 becomes 700.
        return root->convertToWorldSpace(
            {static_cast<float>(p.x), static_cast<float>(XWorld::Instance()->map()->height() - p.y)});
    }
    /// A tap on the screen point of a tile.
    static void tapTile(int x, int y) {
        const engine::Vec2 screen = screenOf(x, y);
        auto& events = engine::Director::getInstance()->getEventDispatcher();
        events.dispatchTouch(engine::TouchPhase::Began, 1, screen);
        events.dispatchTouch(engine::TouchPhase::Ended, 1, screen);
    }
};

TEST_F(WorldTouchTest, ATapDuringLoadingDoesNothing) {
    enterMap(10102, 3, 22);
    hud.progress = 60;
    tapTile(8, 22);
    EXPECT_TRUE(own()->getRunPath().empty());
}

TEST_F(WorldTouchTest, ATapOnTheGroundWalksThereAndForgetsTheRoute) {
    enterMap(10102, 3, 22);
    std::vector<XWayPoint> route{XWayPoint(10102, 4, 22, XWP_TILE, -1, -1), XWayPoint(10101, 1, 1, XWP_TILE, -1, -1)};
    XWorld::Instance()->setMoveWayPoints(route);
    // The hook is set beforehand so that the test can see the tap switch it off.
    own()->setHook(true);
    tapTile(8, 22);
    ASSERT_FALSE(own()->getRunPath().empty());
    EXPECT_EQ(own()->getRunPath().back(), (XPoint2D{8, 22}));
    EXPECT_TRUE(XWorld::Instance()->moveWayPoints().empty());
    EXPECT_FALSE(own()->hook());
}

TEST_F(WorldTouchTest, TheSecondTapOfADoubleTapOnAButtonThatClosedDoesNotWalk) {
    enterMap(10102, 3, 22);
    setCurrentTimeMillis(1'000'000'000);
    // A button over the tile that goes with its click, as the guide's Begin goes with its welcome.
    auto* begin = XButton::create();
    begin->setContentSize({80, 80});
    // Half the button's size is taken off, so the tile's point lies in its middle and the tap hits
    // it.
    begin->setPosition(screenOf(8, 22) - engine::Vec2{40, 40});
    begin->_callback = [begin](engine::Node*) { return begin->setVisible(false), true; };
    scene->addChild(begin, 10);
    tapTile(8, 22);
    EXPECT_FALSE(begin->isVisible());
    // 200 ms after the first tap the button is already hidden, yet this tap must not reach the
    // ground below it.
    setCurrentTimeMillis(1'000'000'200);
    tapTile(8, 22);
    EXPECT_TRUE(own()->getRunPath().empty());
    // 500 ms after the second tap the next one counts as new and walks.
    setCurrentTimeMillis(1'000'000'700);
    tapTile(8, 22);  // a tap of its own
    EXPECT_FALSE(own()->getRunPath().empty());
    // Gives up the fixed time, which would otherwise last into later tests.
    setCurrentTimeMillis(std::nullopt);
}

}  // namespace
}  // namespace world_testing
