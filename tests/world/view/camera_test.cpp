/*
 * Checks the camera's arithmetic against a 960 x 640 screen and a 3000 x 2000 map: where the focus
 * is held back, how zoom and inset shift the limits, and how moves and shakes play out over time.
 * The focus can be read as soon as the camera is placed, while the root node is checked after an
 * update.
 */
#include <gtest/gtest.h>

#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "world/view/camera.h"
#include "world_fixture.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world_testing::ensureEngine());
        root = engine::Node::create();
        camera.setRoot(root.get());
        camera.setScreenSize(960, 640);
        camera.setMapSize(3000, 2000);
    }
    engine::Ptr<engine::Node> root;
    XCamera camera;
};

TEST_F(CameraTest, TheViewStopsAtTheMapEdges) {
    camera.setCameraPosition({10, 10});
    // The focus stays half a screen from the edges: 960 / 2 = 480 and 640 / 2 = 320.
    EXPECT_EQ(camera.focus(), (XPoint2D{480, 320}));
    camera.update(0);
    // The top-left corner of the map (map y grows downwards) shows in the top-left corner of the screen.
    EXPECT_EQ(root->getPosition().x, 0);
    EXPECT_EQ(root->getPosition().y, 320 + 320 - 2000);

    camera.setCameraPosition({2990, 1990});
    // The far limits are 3000 - 480 = 2520 and 2000 - 320 = 1680.
    EXPECT_EQ(camera.focus(), (XPoint2D{2520, 1680}));
    camera.setCameraPosition({1500, 1000});
    EXPECT_EQ(camera.focus(), (XPoint2D{1500, 1000}));
}

TEST_F(CameraTest, AtTheTopEdgeTheViewStopsBeyondItByTheHudsInset) {
    camera.setTopInset(110);
    camera.setCameraPosition({1500, 10});
    // The inset lowers the top limit from 320 to 320 - 110 = 210.
    EXPECT_EQ(camera.focus(), (XPoint2D{1500, 210}));
    // Only the top edge: the others, and points inside the map, are as before.
    camera.setCameraPosition({10, 1990});
    EXPECT_EQ(camera.focus(), (XPoint2D{480, 1680}));
    camera.setCameraPosition({1500, 1000});
    EXPECT_EQ(camera.focus(), (XPoint2D{1500, 1000}));
}

TEST_F(CameraTest, ZoomScalesTheFocusAndOnASmallMapTheUpperLimitsWin) {
    camera.setUserScale(2.0f);
    camera.setCameraPosition({1000, 600});
    // The focus is in scaled points. The map is then 6000 x 4000, so (2000, 1200) lies well inside
    // the limits.
    EXPECT_EQ(camera.focus(), (XPoint2D{2000, 1200}));
    camera.setUserScale(1.0f);
    camera.setMapSize(600, 400);
    camera.setCameraPosition({300, 200});
    // The map is smaller than the screen, so the limits cross: at least 480 but at most 600 - 480
    // = 120 across, and at least 320 but at most 400 - 320 = 80 down.
    EXPECT_EQ(camera.focus(), (XPoint2D{120, 80}));
}

TEST_F(CameraTest, AMoveSlidesOverItsDurationAndStays) {
    camera.setCameraPosition({1500, 1000});
    const XPoint2D rest = camera.rootPosition();
    camera.moveBy(100, -40, 1.0f);
    camera.update(0.5f);
    // Halfway through, half of the move is taken off the root's position on both axes: 100 gives
    // -50 and -40 gives +20.
    EXPECT_EQ(root->getPosition().x, rest.x - 50);
    EXPECT_EQ(root->getPosition().y, rest.y + 20);
    // The total of 1.25 seconds is past the duration, and the offset stops at 100 instead of
    // running on to 125.
    camera.update(0.75f);
    EXPECT_EQ(root->getPosition().x, rest.x - 100);
    camera.update(5.0f);
    EXPECT_EQ(root->getPosition().y, rest.y + 40);
    // A second move starts from where the first ended.
    camera.moveBy(10, 0, 0);
    // With a duration of 0 the whole move lands on the next update, giving 100 + 10 = 110.
    camera.update(0.1f);
    EXPECT_EQ(root->getPosition().x, rest.x - 110);
}

TEST_F(CameraTest, AShakeJittersWithinHalfTheAmplitudeThenRests) {
    camera.setCameraPosition({1500, 1000});
    const XPoint2D rest = camera.rootPosition();
    long r = 0;
    camera.setRandom([&r] {
        // A repeatable source whose step is about a third of 2147483648, so successive draws fall
        // near one third, two thirds and the bottom of the range.
        r = (r + 715827883) % 2147483648L;
        return r;
    });
    camera.shake(10, 0.5f);
    int low = 100;
    int high = -100;
    // Twenty updates of 0.02 make 0.4 seconds, so the whole loop lies within the shake's 0.5.
    for (int i = 0; i < 20; ++i) {
        camera.update(0.02f);
        const int dx = static_cast<int>(root->getPosition().x) - rest.x;
        const int dy = static_cast<int>(root->getPosition().y) - rest.y;
        low = std::min({low, dx, dy});
        high = std::max({high, dx, dy});
    }
    // An amplitude of 10 gives whole offsets from -5 to 4. The last check makes sure that the root
    // moved at all.
    EXPECT_GE(low, -5);
    EXPECT_LE(high, 4);
    EXPECT_LT(low, high);
    // Brings the total to 0.6 seconds, past the end of the shake.
    camera.update(0.2f);
    EXPECT_FALSE(camera.shaking());
    camera.update(0.02f);
    EXPECT_EQ(root->getPosition().x, rest.x);
}

}  // namespace
