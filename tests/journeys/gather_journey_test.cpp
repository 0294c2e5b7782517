// Gathering as a new player gathers with the local server: the herb's link on the mission tracker walks to the herb
// and gathers it on arrival; and when a second player (a bare game link) is gathering that herb already, the one who
// arrives after is told why nothing begins, and gathers nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "features/missions/mission_cache.h"
#include "hud/widgets/task_tracker.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
#include "protocol/messages/map_fight/m_collect_get_grafts_info_toc.h"
#include "protocol/messages/map_fight/m_collect_get_grafts_info_tos.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "ui/notices.h"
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

/// In the field, a few steps from the herbs, with the herb mission in hand and its link on the tracker.
bool enterBesideTheHerbs(JourneyFixture& journey) {
    return enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 3;
        role.numbers.erase("missions_welcome_due");
        role.numbers["map"] = 10102;
        role.numbers["tx"] = 40;
        role.numbers["ty"] = 21;
        role.texts["missions"] = "1005:2:1:1004:0";
    });
}

/// Taps the herb's link on the tracker.
void tapTheHerbsLink(Driver& driver) {
    ASSERT_TRUE(driver.waitFor([] { return counted(1005) == 0; }, kReplyFrames, "the herb mission"));
    ASSERT_TRUE(driver.waitFor(
        [] { return XTaskInfoLayer::instance != nullptr && XTaskInfoLayer::instance->shown() != nullptr; },
        kReplyFrames, "the tracker"));
    auto* link = XTaskInfoLayer::instance->shown()->text()->getLinkElement(0);
    ASSERT_NE(link, nullptr);
    auto* node = dynamic_cast<engine::Node*>(link->node.get());
    ASSERT_NE(node, nullptr);
    driver.tap(*node);
}

TEST(GatherJourney, TheHerbsLinkOnTheTrackerWalksThereAndGathersOnArrival) {
    JourneyFixture journey;
    ASSERT_TRUE(enterBesideTheHerbs(journey));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(tapTheHerbsLink(driver));
    EXPECT_TRUE(driver.waitFor([] { return counted(1005) == 1; }, 24 * 40, "one herb gathered"));
}

TEST(GatherJourney, AHerbThatAnotherPlayerIsGatheringIsRefusedWithTheReasonToTheOneWhoComesSecond) {
    JourneyFixture journey;
    ASSERT_TRUE(enterBesideTheHerbs(journey));
    Driver& driver = journey.driver();

    // The second player stands by the herb that the link leads to, and begins to gather it. The gathering lasts a
    // few seconds of the server's clock, which stands still meanwhile.
    OtherPlayer wren(journey.server(), OtherRole{.account = "wren", .name = "Wren", .prepare = [](server::Role& role) {
                                                     role.numbers["map"] = 10102;
                                                     role.numbers["tx"] = 36;
                                                     role.numbers["ty"] = 19;
                                                 }});
    const auto& spots = wren.entered.m_collects;
    const auto herb = std::find_if(spots.begin(), spots.end(),
                                   [](const auto& c) { return c.m_pos.m_tx == 36 && c.m_pos.m_ty == 18; });
    ASSERT_NE(herb, spots.end());
    auto& world = journey.server().world();
    const std::int64_t now = world.now();
    world.setClock([now] { return now; });
    proto::m_collect_get_grafts_info_tos gather;
    gather.m_collect_id = herb->m_collect_id;
    wren.send(gather);
    ASSERT_TRUE(wren.next<proto::m_collect_get_grafts_info_toc>().m_succ);

    // The player's link walks there too; the server refuses the second gathering and says why.
    ASSERT_NO_FATAL_FAILURE(tapTheHerbsLink(driver));
    const std::string reason = "Someone else is gathering this.";
    EXPECT_TRUE(driver.waitFor(
        [&] {
            const auto& queue = XTimerTips::Instance()->queue();
            return std::find(queue.begin(), queue.end(), reason) != queue.end() || driver.findText(reason) != nullptr;
        },
        24 * 40, "the reason"));
    EXPECT_EQ(counted(1005), 0);
}

}  // namespace
}  // namespace mirewood_test
