// The road back into play after the server drops the link, walked without the monkey's noise.

#include <gtest/gtest.h>

#include "app/shell/game.h"
#include "journeys/journey_fixture.h"
#include "monkey/content_problems.h"
#include "monkey/road.h"

namespace mirewood_test {
namespace {

// Cuts the link three times in one session, so that a return which works only once would show.
TEST(MonkeyRoad, AfterTheServerDropsTheLinkTheOkOfItsBoxLeadsToLoginAndBackIntoPlay) {
    ::setenv("LP_NUM_THREADS", "1", 0);
    JourneyFixture journey;
    ASSERT_TRUE(journey.launchToLogin());
    Driver& driver = journey.driver();
    ContentProblems problems;
    RoadIntoPlay road(journey);
    ASSERT_TRUE(road.walk());
    driver.step(48);

    auto& game = journey.server().game();
    for (int cut = 0; cut < 3; ++cut) {
        // Read before the stop, because the server has to come back on the same port for the game
        // to find it again.
        const auto port = game.port();
        game.stop();
        ASSERT_EQ(game.start({.port = port}), port);
        // Allows ten seconds, at 24 frames a second, for the loss to be noticed.
        ASSERT_TRUE(driver.waitFor([&] { return driver.findPicture("data/commonui/askok1.png") != nullptr; }, 240,
                                   "the box of the lost link"));
        ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
        ASSERT_TRUE(journey.waitForScene(XGameScene_Login, 48));
        // The same road is walked again, now from the login scene.
        ASSERT_TRUE(road.walk()) << "back into play after cut " << cut + 1;
        driver.step(48);
    }
    problems.print();
}

}  // namespace
}  // namespace mirewood_test
