// The team cache fed by the team replies.

#include <gtest/gtest.h>

#include "data/social_tables.h"
#include "features/character/role_cache.h"
#include "features/social/team/team_cache.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/team_ranking/m_team_accept_tos.h"
#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "protocol/messages/team_ranking/m_team_auto_list_toc.h"
#include "protocol/messages/team_ranking/m_team_change_leader_toc.h"
#include "protocol/messages/team_ranking/m_team_goal_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "protocol/messages/team_ranking/m_team_kick_toc.h"
#include "protocol/messages/team_ranking/m_team_leave_toc.h"
#include "protocol/messages/team_ranking/m_team_refuse_toc.h"
#include "protocol/messages/team_ranking/m_team_refuse_tos.h"
#include "protocol/messages/team_ranking/p_team_role.h"

namespace {

// Feeds server replies straight into the team cache and checks what it stores, what it answers and
// what it tells the screens. The own team id lives in the role cache and the team itself in the
// team cache, so joining, leaving and being kicked have to keep both in step. Requests and toasts
// are recorded by the services of the model fixture, and screen notices by an events listener.
// Both caches are singletons, so the constructor sets the starting state each time.
constexpr int kOwnId = 7;

proto::p_team_role member(int id, bool leader = false) {
    proto::p_team_role record;
    record.m_role_id = id;
    record.m_is_leader = leader;
    return record;
}

// Ids run upwards from the leader, who comes first: members(3, 20) gives 20, 21 and 22 with 20
// leading.
std::vector<proto::p_team_role> members(int count, int leader) {
    std::vector<proto::p_team_role> list;
    for (int i = 0; i < count; ++i) list.push_back(member(leader + i, i == 0));
    return list;
}

// Records each notice in order, so a test can tell a badge raised twice from one raised once.
class Events : public XTeamEvents {
public:
    void refreshTeamHeads() override { ++heads; }
    void setApplyBadge(bool show) override { badges.push_back(show); }
    void askInvitation(const std::string& text) override { asked.push_back(text); }
    int heads = 0;
    std::vector<bool> badges;
    std::vector<std::string> asked;
};

class TeamCacheTest : public ModelTest {
protected:
    TeamCacheTest() {
        XRoleCache::Instance()->_role.m_base.m_role_id = kOwnId;
        cache().clearData();
        // clearData leaves this setting as it was, so a value from an earlier test has to be
        // overwritten by hand.
        cache()._autoAccept = true;
        cache().setEvents(&events);
    }
    // The listener is a member of this fixture, and the cache lives on after it, so the pointer
    // must be withdrawn.
    ~TeamCacheTest() override { cache().setEvents(nullptr); }
    static XTeamCache& cache() { return *XTeamCache::Instance(); }
    static int ownTeamId() { return XRoleCache::Instance()->_role.m_base.m_team_id; }

    // Can be called again within a test to change the team's size, as each reply replaces the
    // member list. By default the player leads and has the first place.
    void join(int teamSize, int leader = kOwnId) {
        proto::m_team_auto_list_toc list;
        list.m_team_id = 40;
        list.m_members = members(teamSize, leader);
        cache().recv_team_auto_list(list);
    }
    // The op tells the stage: 1 is a new application, 2 an accepted one and 3 a refused one. The
    // result is the handler's own return value.
    bool apply(int op, bool self, int applicant) {
        proto::m_team_apply_toc reply;
        reply.m_op = op;
        reply.m_is_self = self;
        reply.m_applicant_id = applicant;
        reply.m_applicant = member(applicant);
        reply.m_role_name = "who";
        return cache().recv_team_apply(reply);
    }

    Events events;
};

TEST_F(TeamCacheTest, NoTeamMeansNoLeader) {
    // Without a team the cache gives an empty record with id 0, so callers can read it without a
    // null check.
    EXPECT_EQ(cache().getLeaderInfo().m_role_id, 0);
    EXPECT_FALSE(cache().isThisTeamLeader(kOwnId));
    EXPECT_EQ(cache().getMemberInfo(0).m_role_id, 0);
    join(3);
    EXPECT_EQ(ownTeamId(), 40);
    EXPECT_TRUE(cache().isThisTeamLeader(kOwnId));
    EXPECT_FALSE(cache().isThisTeamLeader(kOwnId + 1));
    EXPECT_EQ(cache().getMemberInfo(2).m_role_id, kOwnId + 2);
    // Three members fill indexes 0 to 2; 3 and -1 lie outside and give the empty record.
    EXPECT_EQ(cache().getMemberInfo(3).m_role_id, 0);
    EXPECT_EQ(cache().getMemberInfo(-1).m_role_id, 0);
}

TEST_F(TeamCacheTest, ApplicationsAreAcceptedWhileAPlaceIsFree) {
    // Four of five places are taken, so the application can be accepted at once and is not stored.
    join(4);
    EXPECT_TRUE(apply(1, false, 90));
    const auto answers = services.sentOf<proto::m_team_apply_tos>();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(std::tuple(answers[0].m_role_id, answers[0].m_op, answers[0].m_applicant_id), std::tuple(90, 2, 90));
    EXPECT_TRUE(cache()._applications.empty());

    // A full team keeps the application waiting although automatic accepting is on.
    join(5);
    apply(1, false, 91);
    apply(1, false, 91);
    EXPECT_EQ(cache()._applications.size(), 1u);
    // The repeated application is stored once but raises the badge both times.
    EXPECT_EQ(events.badges, (std::vector<bool>{true, true}));
    // The accepted applicant leaves the list, and as nobody else waits, the badge goes out.
    apply(2, true, 91);
    EXPECT_TRUE(cache()._applications.empty());
    EXPECT_EQ(events.badges.back(), false);

    cache()._autoAccept = false;
    // Places are free now, but with automatic accepting off the application still waits.
    join(2);
    apply(1, false, 92);
    EXPECT_EQ(cache()._applications.size(), 1u);
    apply(1, true, 0);
    apply(2, false, 0);
    apply(3, false, 0);
    // The whole list is compared, so it also shows that the earlier calls in this test raised no
    // toast.
    EXPECT_EQ(services.toasts, (std::vector<std::string>{"T11005104", "T11005105|who", "T11005106|who"}));

    proto::m_team_apply_toc refused;
    refused.m_succ = false;
    refused.m_reason = "full";
    EXPECT_FALSE(cache().recv_team_apply(refused));
    // The server's own reason is shown as it came, not looked up as a text.
    EXPECT_EQ(services.toasts.back(), "full");
}

TEST_F(TeamCacheTest, LeavingAndBeingKicked) {
    join(3, 20);
    proto::m_team_kick_toc kick;
    // The flag says otherwise, yet the role id is the player's own: the id decides who was kicked.
    kick.m_is_self = false;
    kick.m_role_id = kOwnId;
    kick.m_team_id = 40;
    kick.m_members = members(2, 20);
    cache().recv_team_kick(kick);
    EXPECT_EQ(ownTeamId(), 0);
    EXPECT_EQ(cache()._team.m_team_id, 0);
    // The two members sent along are dropped, since the player no longer belongs to that team.
    EXPECT_TRUE(cache()._team.m_members.empty());

    join(3, 20);
    kick.m_role_id = 21;
    kick.m_role_name = "other";
    // The kick of somebody else takes over the member list sent with it, here two of the former
    // three.
    cache().recv_team_kick(kick);
    EXPECT_EQ(ownTeamId(), 40);
    EXPECT_EQ(cache()._team.m_members.size(), 2u);

    proto::m_team_leave_toc leave;
    leave.m_is_self = true;
    leave.m_members = members(1, 20);
    cache().recv_team_leave(leave);
    EXPECT_EQ(ownTeamId(), 0);
    EXPECT_EQ(cache()._team.m_team_id, 0);
    // Unlike the own kick, the own leave clears the team id but stores the list that came with the
    // reply.
    EXPECT_EQ(cache()._team.m_members.size(), 1u);
    EXPECT_EQ(services.toasts, (std::vector<std::string>{"T11005109", "T11005110|other", "T11005108"}));
}

TEST_F(TeamCacheTest, ALeaderChangeEmptiesTheApplications) {
    cache()._autoAccept = false;
    join(5);
    apply(1, false, 91);
    proto::m_team_change_leader_toc change;
    change.m_is_self = true;
    change.m_role_name = "new";
    change.m_team_id = 40;
    // Ids 30 to 34 with 30 leading, so the player's id 7 no longer leads.
    change.m_members = members(5, 30);
    EXPECT_TRUE(cache().recv_team_change_leader(change));
    EXPECT_TRUE(cache()._applications.empty());
    EXPECT_FALSE(cache().isThisTeamLeader(kOwnId));
    EXPECT_EQ(services.toasts.back(), "T11005116|new");
}

TEST_F(TeamCacheTest, InvitationsGoalsAndClearing) {
    proto::m_team_invite_toc invite;
    invite.m_is_self = false;
    invite.m_role_name = "boss";
    invite.m_key1 = 1;
    invite.m_key2 = 2;
    invite.m_key3 = 3;
    invite.m_key4 = 4;
    // An invitation from another player is put as a question through the events, and the handler
    // returns false.
    EXPECT_FALSE(cache().recv_team_invite(invite));
    EXPECT_EQ(events.asked, std::vector<std::string>{"T11005112|boss"});
    // The answers carry the four keys of the stored invitation. Answering does not block a second
    // answer: the refusal right after it is sent too.
    cache().acceptInvitation();
    cache().refuseInvitation();
    const auto accepted = services.sentOf<proto::m_team_accept_tos>();
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(std::tuple(accepted[0].m_key1, accepted[0].m_key2, accepted[0].m_key3, accepted[0].m_key4),
              std::tuple(1, 2, 3, 4));
    EXPECT_EQ(services.sentOf<proto::m_team_refuse_tos>().size(), 1u);
    invite.m_is_self = true;
    EXPECT_TRUE(cache().recv_team_invite(invite));

    // Only goal 3 has a row here, so goal 8 below has no name to show.
    files.rows("teammubiao.xml", R"(<flower type="3" name="Boss hunt"/>)");
    data::XTeamMubiaoXml::Instance()->loadXml();
    proto::m_team_goal_toc goal;
    goal.m_goal_id = 3;
    cache().recv_team_goal(goal);
    goal.m_goal_id = 8;
    cache().recv_team_goal(goal);
    EXPECT_EQ(cache()._team.m_goal_id, 8);
    // The unnamed goal is stored but raises no toast, which leaves this one alone in the list.
    EXPECT_EQ(services.toasts, std::vector<std::string>{"T11005111|Boss hunt"});

    proto::m_team_refuse_toc refuse;
    refuse.m_role_id = 12;
    refuse.m_role_name = "shy";
    EXPECT_FALSE(cache().recv_team_refuse(refuse));
    // With the player's own id in the reply, the refusal is toasted with the name it carries.
    refuse.m_role_id = kOwnId;
    cache().recv_team_refuse(refuse);
    EXPECT_EQ(services.toasts.back(), "T11005114|shy");

    join(3);
    // Differs from the fixture's starting value, so the last check can tell a kept setting from a
    // reset one.
    cache()._autoAccept = false;
    cache().clearData();
    EXPECT_EQ(cache()._invitation, (std::array<std::int32_t, 4>{}));
    EXPECT_TRUE(cache()._team.m_members.empty());
    EXPECT_EQ(cache()._team.m_team_id, 0);
    EXPECT_FALSE(cache()._autoAccept);
}

}  // namespace
