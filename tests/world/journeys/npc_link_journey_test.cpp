// A link to an NPC two maps away: from the birth village through the field into the capital, up to the NPC.

#include "journey_fixture.h"
#include "world/links/command_link.h"

namespace world_testing {
namespace {

using NpcLinkJourney = JourneyTest;

TEST_F(NpcLinkJourney, ALinkLeadsThroughTwoJumpsUpToTheNpc) {
    logInAndEnter();
    ASSERT_TRUE(event::parse("Steward Gao waits: event:gotonpc,1020101"));
    ASSERT_TRUE(pumpUntil([] { return XWorld::Instance()->_mapId == 10201; }, std::chrono::seconds(30)))
        << "stopped on map " << XWorld::Instance()->_mapId;
    ASSERT_TRUE(pumpUntil(
        [this] {
            return !own()->isMoving() && MyCharacter::checkDistance(own()->tile(), {23, 19}) <= 2;
        },
        std::chrono::seconds(20)))
        << "stopped at " << own()->tile().x << "," << own()->tile().y;
    EXPECT_EQ(journey_handlers::enteredMaps, 3);
}

}  // namespace
}  // namespace world_testing
