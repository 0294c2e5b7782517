// A log-out in the middle of play and a second account's new role in the same window: the log-out forgets the first
// role's missions, goods, depot, shortcut bar, gift clock and remembered dungeon chapter, and the second role meets
// its welcome and the walk to its first mission's giver as any new role does.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/depot_cache.h"
#include "features/missions/mission_cache.h"
#include "hud/widgets/shortcut_cache.h"
#include "journeys/new_role.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mission_rows.h"

namespace mirewood_test {
namespace {

constexpr int kStarStone = 40010002;

bool holdsStones(const std::vector<proto::p_goods>& goods) {
    return std::any_of(goods.begin(), goods.end(), [](const auto& g) { return g.m_type_id == kStarStone; });
}

TEST(LogoutJourney, ASecondRoleLoggedInAfterALogOutSeesOnlyItsOwnState) {
    JourneyFixture journey;
    // The first role walks to its first mission's giver as a new role does, with stones in its bag and its depot.
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        auto store = server::ItemStore::load(role);
        store.grant(kStarStone, 6);
        store.depot.push_back(store.make(kStarStone, 2));
        store.save(role);
    }));
    Driver& driver = journey.driver();
    ASSERT_TRUE(waitForPlay(driver));
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    auto* bag = items::XBagCache::Instance();
    auto* depot = items::XWareHouseCache::Instance();
    ASSERT_TRUE(driver.waitFor(
        [&] {
            return XMissionCache::Instance()->list() != nullptr && holdsStones(bag->goods()) &&
                   holdsStones(depot->goods()) && XShortcutCache::Instance()->layout() != nullptr &&
                   XRoleCache::Instance()->_onlineRewardPanel != nullptr;
        },
        kReplyFrames, "the first role's state"));
    XFBData::Instance()->_chosenChapter = 3;  // the story-dungeon screen was left on its third chapter

    // Logged out, the window holds nothing of the first role.
    ASSERT_NO_FATAL_FAILURE(logOutByLinkError(journey));
    EXPECT_EQ(XMissionCache::Instance()->list(), nullptr);
    EXPECT_TRUE(bag->goods().empty());
    EXPECT_TRUE(depot->goods().empty());
    EXPECT_EQ(XShortcutCache::Instance()->layout(), nullptr);
    EXPECT_EQ(XRoleCache::Instance()->_onlineRewardPanel, nullptr);
    EXPECT_EQ(XFBData::Instance()->_chosenChapter, 1);

    // A second account's new role: its welcome walks it to its first mission's giver, whose dialog opens, and it
    // holds its own missions as the server has them, and only its own goods.
    ASSERT_NO_FATAL_FAILURE(registerByHand(driver, "second01", "password12"));
    ASSERT_NO_FATAL_FAILURE(createRole(journey));
    ASSERT_TRUE(driver.tapPicture("data/mainui/skipall1.png"));
    ASSERT_TRUE(waitForPlay(driver));
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    std::vector<std::pair<int, int>> shown, held;
    for (const auto& m : XMissionCache::Instance()->list()->m_missions) shown.emplace_back(m.m_id, m.m_status);
    const auto role = journey.server().world().role(XRoleCache::Instance()->_role.m_base.m_role_id);
    ASSERT_TRUE(role);
    for (const auto& m : server::missions::loadHeld(*role)) held.emplace_back(m.id, m.status);
    EXPECT_EQ(shown, held);
    EXPECT_FALSE(holdsStones(bag->goods()));
    EXPECT_FALSE(holdsStones(depot->goods()));
}

}  // namespace
}  // namespace mirewood_test
