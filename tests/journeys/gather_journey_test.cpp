// Gathering as a new player gathers with the local server: the herb's link on the mission tracker walks to the herb
// and gathers it on arrival.

#include <gtest/gtest.h>

#include <string>

#include "features/missions/mission_cache.h"
#include "hud/widgets/task_tracker.h"
#include "journeys/new_role.h"
#include "ui/rich_edit.h"

namespace mirewood_test {
namespace {

int counted(int mission) {
    const auto* list = XMissionCache::Instance()->list();
    if (list == nullptr) return -1;
    for (const auto& record : list->m_missions) {
        if (record.m_id == mission && !record.m_listeners.empty()) return record.m_listeners.front().m_current_num;
    }
    return -1;
}

TEST(GatherJourney, TheHerbsLinkOnTheTrackerWalksThereAndGathersOnArrival) {
    JourneyFixture journey;
    // In the field, a few steps from the herbs, with the herb mission in hand.
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 3;
        role.numbers.erase("missions_welcome_due");
        role.numbers["map"] = 10102;
        role.numbers["tx"] = 40;
        role.numbers["ty"] = 21;
        role.texts["missions"] = "1005:2:1:1004:0";
    }));
    Driver& driver = journey.driver();
    ASSERT_TRUE(driver.waitFor([] { return counted(1005) == 0; }, kReplyFrames, "the herb mission"));
    ASSERT_TRUE(driver.waitFor(
        [] { return XTaskInfoLayer::instance != nullptr && XTaskInfoLayer::instance->shown() != nullptr; },
        kReplyFrames, "the tracker"));
    auto* link = XTaskInfoLayer::instance->shown()->text()->getLinkElement(0);
    ASSERT_NE(link, nullptr);
    auto* node = dynamic_cast<engine::Node*>(link->node.get());
    ASSERT_NE(node, nullptr);
    driver.tap(*node);
    EXPECT_TRUE(driver.waitFor([] { return counted(1005) == 1; }, 24 * 40, "one herb gathered"));
}

}  // namespace
}  // namespace mirewood_test
