// The local server's teams: a team is made once per role; an application reaches only a team with room and is
// answered by its leader alone; invitations and the leader's actions are checked against the team; leaving hands
// the lead on and the last one out ends the team; a member whose link ends stays in it, away, until it comes back.

#include <gtest/gtest.h>

#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/role/m_role2_state_toc.h"
#include "protocol/messages/role/m_role2_state_tos.h"
#include "protocol/messages/team_ranking/m_team_accept_toc.h"
#include "protocol/messages/team_ranking/m_team_accept_tos.h"
#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "protocol/messages/team_ranking/m_team_auto_list_toc.h"
#include "protocol/messages/team_ranking/m_team_create_toc.h"
#include "protocol/messages/team_ranking/m_team_create_tos.h"
#include "protocol/messages/team_ranking/m_team_goal_toc.h"
#include "protocol/messages/team_ranking/m_team_goal_tos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_tos.h"
#include "protocol/messages/team_ranking/m_team_kick_toc.h"
#include "protocol/messages/team_ranking/m_team_kick_tos.h"
#include "protocol/messages/team_ranking/m_team_leave_toc.h"
#include "protocol/messages/team_ranking/m_team_leave_tos.h"
#include "protocol/messages/team_ranking/m_team_query_toc.h"
#include "protocol/messages/team_ranking/m_team_query_tos.h"
#include "server/capture_session.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/world_state.h"

namespace {

using server_testing::CaptureSession;

class TeamHandlersTest : public ::testing::Test {
protected:
    TeamHandlersTest() {
        server_testing::useSampleTables();
        server::FeatureHandlers::installAll(handlers);
        // The roles are made before the map's lock is taken: a request takes the database first, then the map.
        for (auto* s : {&ann, &bo, &cy})
            s->roleId = world.createRole("a" + std::to_string(s->id()), "R" + std::to_string(s->id()));
        auto& w = server::world_sim::mapWorld(world);
        std::lock_guard lock(w.mutex);
        for (auto* s : {&ann, &bo, &cy}) {
            w.players[s->roleId] = server::world_sim::Player{
                .roleId = s->roleId, .session = s->id(), .map = 10101, .name = "R" + std::to_string(s->id())};
        }
    }
    void request(CaptureSession& session, const nudol::Message& message) {
        server_testing::callHandler(handlers, world, session, message);
    }
    proto::m_team_create_toc create(CaptureSession& s, int goal = 2) {
        proto::m_team_create_tos make;
        make.m_role_id = s.roleId;
        make.m_goal_id = goal;
        request(s, make);
        return s.last<proto::m_team_create_toc>();
    }
    proto::m_team_apply_toc apply(CaptureSession& s, int target, int op, int applicant) {
        proto::m_team_apply_tos a;
        a.m_role_id = target;
        a.m_op = op;
        a.m_applicant_id = applicant;
        request(s, a);
        return s.last<proto::m_team_apply_toc>();
    }

    /// The role's link has ended: it plays no more.
    void away(CaptureSession& s) { setSession(s, 0); }
    void back(CaptureSession& s) { setSession(s, s.id()); }
    void setSession(CaptureSession& s, int session) {
        auto& w = server::world_sim::mapWorld(world);
        std::lock_guard lock(w.mutex);
        w.players[s.roleId].session = session;
    }

    server::World world;
    server::HandlerSet handlers;
    CaptureSession ann{1}, bo{2}, cy{3};
};

TEST_F(TeamHandlersTest, ATeamIsMadeOnceAndAnApplicationIsAnsweredByItsLeaderAlone) {
    const auto made = create(ann);
    ASSERT_TRUE(made.m_succ) << made.m_reason;
    EXPECT_GT(made.m_team_id, 0);
    EXPECT_EQ(made.m_goal_id, 2);
    ASSERT_EQ(made.m_members.size(), 1u);
    EXPECT_TRUE(made.m_members[0].m_is_leader);
    EXPECT_EQ(made.m_members[0].m_map_id, 10101);
    EXPECT_FALSE(create(ann).m_succ);

    // The applicant is the sender whatever the request names.
    EXPECT_TRUE(apply(bo, ann.roleId, 1, cy.roleId).m_succ);
    EXPECT_FALSE(apply(cy, ann.roleId, 2, bo.roleId).m_succ);   // not the leader
    EXPECT_FALSE(apply(ann, ann.roleId, 2, cy.roleId).m_succ);  // cy never applied
    const auto accepted = apply(ann, ann.roleId, 2, bo.roleId);
    ASSERT_TRUE(accepted.m_succ) << accepted.m_reason;
    const auto joined = ann.last<proto::m_team_accept_toc>();
    EXPECT_EQ(joined.m_members.size(), 2u);
    EXPECT_FALSE(joined.m_is_self);
    EXPECT_FALSE(create(bo).m_succ);
    EXPECT_FALSE(apply(ann, ann.roleId, 2, bo.roleId).m_succ);  // answered once
}

TEST_F(TeamHandlersTest, TheLeadersActionsAndInvitationsAreCheckedAgainstTheTeam) {
    create(ann);
    apply(bo, ann.roleId, 1, bo.roleId);
    apply(ann, ann.roleId, 2, bo.roleId);
    proto::m_team_kick_tos kick;
    kick.m_role_id = ann.roleId;
    request(bo, kick);
    EXPECT_FALSE(bo.last<proto::m_team_kick_toc>().m_succ);
    kick.m_role_id = cy.roleId;
    request(ann, kick);
    EXPECT_FALSE(ann.last<proto::m_team_kick_toc>().m_succ);

    // An answer to an invitation never made joins nothing; a made one joins once.
    proto::m_team_accept_tos answer;
    answer.m_key1 = 1;
    request(cy, answer);
    EXPECT_FALSE(cy.last<proto::m_team_accept_toc>().m_succ);
    proto::m_team_invite_tos invite;
    invite.m_role_id = cy.roleId;
    request(bo, invite);
    EXPECT_FALSE(bo.last<proto::m_team_invite_toc>().m_succ);  // only the leader invites
    request(ann, invite);
    EXPECT_TRUE(ann.last<proto::m_team_invite_toc>().m_succ);
    request(cy, answer);
    const auto joined = cy.last<proto::m_team_accept_toc>();
    ASSERT_TRUE(joined.m_succ) << joined.m_reason;
    EXPECT_EQ(joined.m_members.size(), 3u);

    kick.m_role_id = cy.roleId;
    request(ann, kick);
    const auto kicked = ann.last<proto::m_team_kick_toc>();
    ASSERT_TRUE(kicked.m_succ);
    EXPECT_TRUE(kicked.m_is_self);
    EXPECT_EQ(kicked.m_members.size(), 2u);

    // The leader leaves: the lead passes to the member left, who can now set the goal.
    request(ann, proto::m_team_leave_tos{});
    EXPECT_TRUE(ann.last<proto::m_team_leave_toc>().m_is_self);
    proto::m_team_goal_tos goal;
    goal.m_goal_id = 3;
    request(bo, goal);
    const auto set = bo.last<proto::m_team_goal_toc>();
    ASSERT_TRUE(set.m_succ) << set.m_reason;
    EXPECT_EQ(set.m_goal_id, 3);
    request(bo, proto::m_team_leave_tos{});
    request(cy, proto::m_team_query_tos{});
    EXPECT_TRUE(cy.last<proto::m_team_query_toc>().m_teams.empty());
}

TEST_F(TeamHandlersTest, ARolesStateTellsWhetherItIsOnlineAndInATeam) {
    create(ann);
    proto::m_role2_state_tos ask;
    ask.m_type = 1;
    ask.m_role_id = ann.roleId;
    server_testing::callHandler(handlers, world, bo, ask);
    const auto state = bo.last<proto::m_role2_state_toc>();
    EXPECT_TRUE(state.m_online);
    EXPECT_GT(state.m_team_id, 0);
    ask.m_role_id = cy.roleId;
    server_testing::callHandler(handlers, world, bo, ask);
    EXPECT_EQ(bo.last<proto::m_role2_state_toc>().m_team_id, 0);
}

TEST_F(TeamHandlersTest, ARoleWhoseLinkEndsStaysInItsTeamAndFindsItAgainAtItsNextLogin) {
    const int team = create(ann).m_team_id;
    apply(bo, ann.roleId, 1, bo.roleId);
    apply(ann, ann.roleId, 2, bo.roleId);
    server_testing::callLinkEnd(handlers, world, ann);
    away(ann);
    // Bo leads the team while Ann is away.
    proto::m_team_goal_tos goal;
    goal.m_goal_id = 1;
    server_testing::callHandler(handlers, world, bo, goal);
    EXPECT_TRUE(bo.last<proto::m_team_goal_toc>().m_succ);

    // Ann's next login: her first map entry gives her the team back.
    back(ann);
    request(ann, proto::m_map_enter_tos{});
    const auto again = ann.last<proto::m_team_auto_list_toc>();
    EXPECT_EQ(again.m_team_id, team);
    EXPECT_EQ(again.m_members.size(), 2u);
    EXPECT_FALSE(create(ann).m_succ) << "still in her team";

    // Once every member has gone, the team ends.
    server_testing::callLinkEnd(handlers, world, ann);
    away(ann);
    server_testing::callLinkEnd(handlers, world, bo);
    away(bo);
    back(ann);
    EXPECT_TRUE(create(ann).m_succ);
}

}  // namespace
