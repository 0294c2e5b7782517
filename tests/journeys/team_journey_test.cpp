// A team between two players on one server: the player creates a team from the team panel; another player follows
// the link of the player's recruiting line and applies; the player's client accepts at once (auto-accept is on);
// both see each other as members, with their places; the player kicks the other from the member menu.

#include <gtest/gtest.h>

#include <string>

#include "features/character/role_cache.h"
#include "features/social/team/team_cache.h"
#include "features/social/team/team_layer.h"
#include "features/social/team/team_tags.h"
#include "game/navigation.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
#include "protocol/messages/team_ranking/m_team_accept_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "protocol/messages/team_ranking/m_team_kick_toc.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace mirewood_test {
namespace {

team::XTeamLayer* teamPanel() {
    return dynamic_cast<team::XTeamLayer*>(LayerManager::Instance()->getDialogByTag(team::kTeamPanelTag));
}

team::XTeamInfoLayer* teamPage() {
    return teamPanel() ? dynamic_cast<team::XTeamInfoLayer*>(teamPanel()->page()) : nullptr;
}

/// The leader id in a recruiting line's link ("event:jionteam,<id>"); 0 without one.
int linkedLeader(const std::string& line) {
    const std::string word = "event:jionteam,";
    const auto at = line.find(word);
    return at == std::string::npos ? 0 : std::stoi(line.substr(at + word.size()));
}

TEST(TeamJourney, AnApplicantFromTheRecruitingLineIsTakenInAutomaticallyAndKickedOut) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    const int me = XRoleCache::Instance()->_role.m_base.m_role_id;

    nav::openTeam();
    ASSERT_NE(teamPage(), nullptr);
    EXPECT_TRUE(teamPage()->createButton()->isVisible());
    driver.tap(*teamPage()->createButton());
    ASSERT_TRUE(driver.waitFor([] { return XRoleCache::Instance()->_role.m_base.m_team_id > 0; }, kReplyFrames,
                               "the new team"));
    EXPECT_TRUE(teamPanel()->requestTabShown());
    EXPECT_TRUE(teamPage()->recruitButton()->isVisible());
    EXPECT_TRUE(XTeamCache::Instance()->_autoAccept);

    // The recruiting line names the leader in its link; the other player's tap on it applies to that leader.
    const std::string line = formatText(TextId{11005118}, "Adventure", me);
    ASSERT_EQ(linkedLeader(line), me);
    OtherPlayer bo(journey.server(), "bo", "Linbo");
    proto::m_team_apply_tos apply;
    apply.m_role_id = linkedLeader(line);
    apply.m_op = 1;
    apply.m_applicant_id = bo.roleId;
    bo.send(apply);
    const auto sent = bo.next<proto::m_team_apply_toc>();
    ASSERT_TRUE(sent.m_succ) << sent.m_reason;

    // The leader's client accepts at once; both sides see the two members.
    ASSERT_TRUE(driver.waitFor([] { return XTeamCache::Instance()->_team.m_members.size() == 2; }, kReplyFrames,
                               "the applicant in the team"));
    const auto joined = bo.next<proto::m_team_accept_toc>();
    ASSERT_TRUE(joined.m_succ) << joined.m_reason;
    EXPECT_TRUE(joined.m_is_self);
    ASSERT_EQ(joined.m_members.size(), 2u);
    EXPECT_EQ(joined.m_members[0].m_role_id, me);
    EXPECT_TRUE(joined.m_members[0].m_is_leader);
    EXPECT_TRUE(XTeamCache::Instance()->_applications.empty());
    const auto& other = XTeamCache::Instance()->_team.m_members[1];
    EXPECT_EQ(other.m_role_id, bo.roleId);
    EXPECT_EQ(other.m_map_id, 10101);
    ASSERT_TRUE(driver.waitFor([&] { return teamPage()->slot(1)->roleId() == bo.roleId; }, 24, "the member's slot"));
    EXPECT_EQ(teamPage()->slot(1)->nameLabel()->getString(), "Linbo");

    // The member menu's kick: the other player is told it was removed (its client's text 11005109).
    teamPage()->slot(1)->onTouched();
    ASSERT_NE(teamPage()->menu(), nullptr);
    ASSERT_TRUE(teamPage()->menuButton(0)->isVisible());
    driver.tap(*teamPage()->menuButton(0));
    ASSERT_TRUE(driver.waitFor([] { return XTeamCache::Instance()->_team.m_members.size() == 1; }, kReplyFrames,
                               "the team without the member"));
    const auto kicked = bo.next<proto::m_team_kick_toc>();
    ASSERT_TRUE(kicked.m_succ) << kicked.m_reason;
    EXPECT_FALSE(kicked.m_is_self);
    EXPECT_EQ(kicked.m_role_id, bo.roleId);
    EXPECT_FALSE(teamPage()->slot(1)->isVisible() && teamPage()->slot(1)->roleId() != 0);
}

}  // namespace
}  // namespace mirewood_test
