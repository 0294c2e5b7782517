// The teams: kept in memory while the server runs (a team ends with its last member). A role creates a team with a
// goal, applies to one, is invited by its leader and answers; the leader accepts or refuses applications, kicks,
// hands over the lead and changes the goal; a member leaves. Every change is pushed to each member concerned, and
// the members' places go to the others whenever one of them enters a map or walks. A role whose link ends stays in
// its team, away, until it logs in again or the last member who plays is gone.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "protocol/messages/role/m_role2_state_toc.h"
#include "protocol/messages/role/m_role2_state_tos.h"
#include "protocol/messages/team_ranking/m_team_accept_toc.h"
#include "protocol/messages/team_ranking/m_team_accept_tos.h"
#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "protocol/messages/team_ranking/m_team_auto_list_toc.h"
#include "protocol/messages/team_ranking/m_team_change_leader_toc.h"
#include "protocol/messages/team_ranking/m_team_change_leader_tos.h"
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
#include "protocol/messages/team_ranking/m_team_refuse_toc.h"
#include "protocol/messages/team_ranking/m_team_refuse_tos.h"
#include "protocol/messages/team_ranking/p_team_nearby.h"
#include "protocol/messages/team_ranking/p_team_role.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/chat_delivery.h"
#include "server/handlers/world_state.h"

namespace server {

namespace {

// The handlers work on one Teams object per world and hold its mutex from the first check to the
// last push, so members hear changes in the order they happen. A handler finds the sender's team
// through teamOf, checks its rights, changes the team and sends the result to those concerned.
// Names, places and links are not kept here but read from the map world when needed, under the
// map's own mutex. That mutex is taken inside the teams' one, never around it; the reverse order
// could deadlock.
constexpr std::size_t kMaxMembers = 5;
// The three values of m_op in an apply message: the first comes from the applicant, the other two
// from the leader who answers.
constexpr int kApply = 1;
constexpr int kAccept = 2;
constexpr int kRefuse = 3;
constexpr int kMaxGoal = 999;
constexpr const char* kInTeam = "You are already in a team.";
constexpr const char* kNoTeam = "You are not in a team.";
constexpr const char* kNotLeader = "Only the team leader can do that.";
constexpr const char* kNoSuchTeam = "That team is gone.";
constexpr const char* kFull = "That team is full.";
constexpr const char* kNotMember = "That player is not in your team.";
constexpr const char* kOther = "That player is in a team already.";
constexpr const char* kAway = "That player is not online.";
constexpr const char* kNoApplication = "That request is no longer there.";
constexpr const char* kNoInvitation = "That invitation is no longer there.";
constexpr const char* kSelf = "That is you.";

// Between requests a team has at least one member, and its leader is one of them. An applicant is
// listed once at most and is not yet in teamOf for this team.
struct Team {
    int id = 0;
    int leader = 0;
    int goal = 0;
    std::vector<int> members;  // in the order they joined
    std::vector<int> applicants;
};

// The mutex guards every field below it. teamOf mirrors the member lists, so a change to one must
// be made to the other under the same lock. Ids start at 1 and are not reused, which leaves 0 free
// to mean no team and keeps an old invitation from matching a later team.
struct Teams {
    std::mutex mutex;
    std::map<int, Team> teams;
    std::map<int, int> teamOf;             // role id → team id
    std::map<int, std::set<int>> invited;  // role id → the teams that invited it
    int nextId = 1;

    // The caller must hold the mutex, and the pointer is good until that team is erased; adding
    // other teams does not move it. The index operator would create an empty team for an unknown
    // id, so entries in teamOf must go whenever their team does.
    Team* ofRole(int roleId) {
        const auto it = teamOf.find(roleId);
        return it == teamOf.end() ? nullptr : &teams[it->second];
    }
};

// The state hangs on the world under this key, with the lambda supplying a new object, so handlers
// share it without a global variable.
Teams& teams(World& world) {
    return world.live<Teams>("teams", [] { return std::make_unique<Teams>(); });
}

/// A role's record as the team screens show it, with its place; empty of looks for a role that is not on a map.
proto::p_team_role record(Request& r, const Team& team, int roleId) {
    proto::p_team_role role;
    role.m_role_id = roleId;
    role.m_is_leader = roleId == team.leader;
    auto& w = world_sim::mapWorld(r.world);
    {
        // This takes the map's mutex, which is not recursive, so no caller may hold it already.
        std::lock_guard lock(w.mutex);
        if (const auto it = w.players.find(roleId); it != w.players.end()) {
            const auto& p = it->second;
            role.m_role_name = p.name;
            role.m_skin = world_sim::roleRecord(p).m_skin;
            role.m_category = p.category;
            role.m_map_id = p.map;
            role.m_tx = p.tile.x;
            role.m_ty = p.tile.y;
            role.m_level = p.level;
            return role;
        }
    }
    // Off the map only the saved name is filled in; level, look and place keep their defaults. A
    // role that is not found keeps an empty name too.
    if (const auto saved = r.world.role(roleId)) role.m_role_name = saved->name;
    return role;
}

proto::p_team_role record(Request& r, int roleId) {
    // The empty team has leader 0, so a real role is never marked as leader in this form.
    return record(r, Team{}, roleId);
}

// The records follow the joining order. The map's lock is taken anew for each member, so the
// places are not one single snapshot.
std::vector<proto::p_team_role> members(Request& r, const Team& team) {
    std::vector<proto::p_team_role> out;
    for (const int id : team.members) out.push_back(record(r, team, id));
    return out;
}

std::string nameOf(Request& r, int roleId) {
    return record(r, roleId).m_role_name;
}

/// Sends to a role wherever it plays: the request's own link, or the player's.
void sendToRole(Request& r, int roleId, const nudol::Message& message) {
    // The sender is answered over its own link, which also works when it has no player on a map.
    if (roleId == r.session.roleId) return r.session.push(message);
    auto& w = world_sim::mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const auto it = w.players.find(roleId);
    // A role off the map or with no link (session 0) is skipped silently. Callers can therefore
    // loop over all members without checking who is away.
    if (it != w.players.end() && it->second.session != 0) world_sim::sendTo(r, it->second, message);
}

// Being on the map is not enough: a player can still stand there with session 0 after its link has
// gone.
bool online(Request& r, int roleId) {
    auto& w = world_sim::mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const auto it = w.players.find(roleId);
    return it != w.players.end() && it->second.session != 0;
}

// Apply refusals are built here so that the handler can refuse and return in one statement. The
// message goes to whoever sent the request, be it the applicant or the leader.
void refuseApply(Request& r, const char* reason) {
    proto::m_team_apply_toc refused;
    refused.m_succ = false;
    refused.m_reason = reason;
    r.session.push(refused);
}

/// The role joins the team; every member hears of it, the joiner with the whole team.
void join(Request& r, Teams& all, Team& team, int roleId) {
    // The caller has checked that there is room and that the role has no team. Membership is
    // recorded on both sides first, so that the list built below already includes the joiner.
    team.members.push_back(roleId);
    all.teamOf[roleId] = team.id;
    // All invitations of the role lapse, not just the one from this team, since it can be in one
    // team only.
    all.invited.erase(roleId);
    std::erase(team.applicants, roleId);
    const auto now = members(r, team);
    const std::string name = nameOf(r, roleId);
    for (const int member : team.members) {
        proto::m_team_accept_toc joined;
        joined.m_is_self = member == roleId;
        joined.m_members = now;
        joined.m_role_name = name;
        joined.m_team_id = team.id;
        joined.m_goal_id = team.goal;
        sendToRole(r, member, joined);
    }
}

/// The role leaves its team; the others hear of it, and the lead passes to the first who joined.
void removeMember(Teams& all, Team& team, int roleId) {
    // The member goes before the lead is passed on, so front() is somebody who stays. The team
    // itself may be left empty; a caller that can remove the last member has to call dropIfEmpty
    // afterwards.
    std::erase(team.members, roleId);
    all.teamOf.erase(roleId);
    if (team.leader == roleId && !team.members.empty()) {
        team.leader = team.members.front();
        team.applicants.clear();
    }
}

// The team is looked up again by id, so calling this for one that is already gone does nothing.
void dropIfEmpty(Teams& all, int teamId) {
    const auto it = all.teams.find(teamId);
    if (it != all.teams.end() && it->second.members.empty()) all.teams.erase(it);
}

void create(Request& r) {
    const auto message = requestAs<proto::m_team_create_tos>(r);
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    if (all.ofRole(r.session.roleId) != nullptr) return refuse<proto::m_team_create_toc>(r, kInTeam);
    // The goal is forced into 0 to 999: a request for 1500 gives 999 and one for -5 gives 0.
    Team team{.id = all.nextId++, .leader = r.session.roleId, .goal = std::clamp(message.m_goal_id, 0, kMaxGoal)};
    team.members = {r.session.roleId};
    // The map stores a copy. The local team only serves the reply from here on, so a change made
    // to it below this line would be lost.
    all.teams[team.id] = team;
    all.teamOf[r.session.roleId] = team.id;
    all.invited.erase(r.session.roleId);
    proto::m_team_create_toc reply;
    reply.m_leader_id = r.session.roleId;
    reply.m_members = members(r, team);
    reply.m_team_id = team.id;
    reply.m_goal_id = team.goal;
    r.session.push(reply);
}

void apply(Request& r) {
    const auto message = requestAs<proto::m_team_apply_tos>(r);
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    const int self = r.session.roleId;
    if (message.m_op == kApply) {
        // The applicant is always the sender, whatever the request names.
        if (all.ofRole(self) != nullptr) return refuseApply(r, kInTeam);
        // The request may name any member of the wanted team, not just its leader.
        Team* team = all.ofRole(message.m_role_id);
        if (team == nullptr) return refuseApply(r, kNoSuchTeam);
        if (team->members.size() >= kMaxMembers) return refuseApply(r, kFull);
        // Applying twice keeps one entry, but the leader is told again.
        if (std::find(team->applicants.begin(), team->applicants.end(), self) == team->applicants.end()) {
            team->applicants.push_back(self);
        }
        proto::m_team_apply_toc sent;
        sent.m_op = kApply;
        sent.m_applicant_id = self;
        r.session.push(sent);
        proto::m_team_apply_toc arrived;
        arrived.m_is_self = false;
        arrived.m_op = kApply;
        arrived.m_applicant_id = self;
        arrived.m_applicant = record(r, self);
        arrived.m_role_name = arrived.m_applicant.m_role_name;
        sendToRole(r, team->leader, arrived);
        return;
    }
    // An unknown operation is refused here, so below this line the request is either an accept or
    // a refusal.
    if (message.m_op != kAccept && message.m_op != kRefuse) return refuseApply(r, kNoApplication);
    Team* team = all.ofRole(self);
    if (team == nullptr) return refuseApply(r, kNoTeam);
    if (team->leader != self) return refuseApply(r, kNotLeader);
    const int applicant = message.m_applicant_id;
    const auto asked = std::find(team->applicants.begin(), team->applicants.end(), applicant);
    if (asked == team->applicants.end()) return refuseApply(r, kNoApplication);
    // The application is used up before the checks that follow. If the accept then fails because
    // the team is full or the applicant is away, the role has to apply again.
    team->applicants.erase(asked);
    if (message.m_op == kAccept) {
        // The applicant may have joined another team since applying, and the team may have filled
        // up, so both are checked again. A plain refusal needs none of this.
        if (all.ofRole(applicant) != nullptr) return refuseApply(r, kOther);
        if (team->members.size() >= kMaxMembers) return refuseApply(r, kFull);
        if (!online(r, applicant)) return refuseApply(r, kAway);
    }
    proto::m_team_apply_toc answered;
    answered.m_op = message.m_op;
    answered.m_applicant_id = applicant;
    r.session.push(answered);
    proto::m_team_apply_toc told;
    told.m_is_self = false;
    told.m_op = message.m_op;
    told.m_applicant_id = applicant;
    told.m_role_name = nameOf(r, self);
    sendToRole(r, applicant, told);
    // Joining comes last, so the leader and the applicant get the answer before the message that
    // carries the whole team.
    if (message.m_op == kAccept) join(r, all, *team, applicant);
}

void invite(Request& r) {
    const auto message = requestAs<proto::m_team_invite_tos>(r);
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    const int self = r.session.roleId;
    Team* team = all.ofRole(self);
    if (team == nullptr) return refuse<proto::m_team_invite_toc>(r, kNoTeam);
    if (team->leader != self) return refuse<proto::m_team_invite_toc>(r, kNotLeader);
    if (message.m_role_id == self) return refuse<proto::m_team_invite_toc>(r, kSelf);
    // This covers the leader's own members as well as those of other teams.
    if (all.ofRole(message.m_role_id) != nullptr) return refuse<proto::m_team_invite_toc>(r, kOther);
    if (team->members.size() >= kMaxMembers) return refuse<proto::m_team_invite_toc>(r, kFull);
    if (!online(r, message.m_role_id)) return refuse<proto::m_team_invite_toc>(r, kAway);
    // The set keeps one entry per team, however often the leader invites. The entry is what makes
    // a later acceptance valid; the offer pushed below only carries the keys.
    all.invited[message.m_role_id].insert(team->id);
    r.session.push(proto::m_team_invite_toc{});
    proto::m_team_invite_toc offer;
    offer.m_is_self = false;
    // The first key comes back with the answer and is matched against the recorded invitations.
    // The second names the inviter, and the handlers here do not read it.
    offer.m_key1 = team->id;
    offer.m_key2 = self;
    offer.m_role_name = nameOf(r, self);
    sendToRole(r, message.m_role_id, offer);
}

/// The team of an invitation the role holds, by the keys it sent back.
Team* invitingTeam(Teams& all, int roleId, int teamId) {
    const auto held = all.invited.find(roleId);
    // The team id comes from the client, so it counts only if this role was really invited by that
    // team.
    if (held == all.invited.end() || !held->second.contains(teamId)) return nullptr;
    const auto team = all.teams.find(teamId);
    // A team can end while its invitations remain recorded; such an entry simply finds nothing.
    return team == all.teams.end() ? nullptr : &team->second;
}

void acceptInvitation(Request& r) {
    const auto message = requestAs<proto::m_team_accept_tos>(r);
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    const int self = r.session.roleId;
    if (all.ofRole(self) != nullptr) return refuse<proto::m_team_accept_toc>(r, kInTeam);
    Team* team = invitingTeam(all, self, message.m_key1);
    if (team == nullptr) return refuse<proto::m_team_accept_toc>(r, kNoInvitation);
    // Refusing a full team leaves the invitation in place, so the role can try again once a member
    // has left.
    if (team->members.size() >= kMaxMembers) return refuse<proto::m_team_accept_toc>(r, kFull);
    join(r, all, *team, self);
}

void refuseInvitation(Request& r) {
    const auto message = requestAs<proto::m_team_refuse_tos>(r);
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    const int self = r.session.roleId;
    Team* team = invitingTeam(all, self, message.m_key1);
    // Turning down an invitation that no longer exists needs no answer.
    if (team == nullptr) return;
    all.invited[self].erase(team->id);
    proto::m_team_refuse_toc refused;
    refused.m_role_id = self;
    refused.m_role_name = nameOf(r, self);
    // The answer goes to whoever leads now, who may not be the one who sent the invitation.
    sendToRole(r, team->leader, refused);
}

void leave(Request& r) {
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    const int self = r.session.roleId;
    Team* team = all.ofRole(self);
    if (team == nullptr) return refuse<proto::m_team_leave_toc>(r, kNoTeam);
    // The id is kept for the cleanup at the end, once everyone has been told.
    const int teamId = team->id;
    const std::string name = nameOf(r, self);
    removeMember(all, *team, self);
    const auto now = members(r, *team);
    proto::m_team_leave_toc left;
    left.m_members = now;
    left.m_role_name = name;
    // The leaver's copy keeps the message's default for m_is_self; the flag is cleared only
    // afterwards for those who remain. Both get the list without the leaver.
    r.session.push(left);
    left.m_is_self = false;
    for (const int member : team->members) sendToRole(r, member, left);
    // This must stay last: it may erase the team that the pointer refers to, and the loop above
    // still reads its members.
    dropIfEmpty(all, teamId);
}

/// The team as it stands, as its members' clients take it whole.
proto::m_team_auto_list_toc stateOf(Request& r, const Team& team) {
    proto::m_team_auto_list_toc state;
    state.m_team_id = team.id;
    state.m_members = members(r, team);
    state.m_goal_id = team.goal;
    return state;
}

/// A role whose link ends stays in its team, away, and finds it again at its next login: the others hear the team as
/// it stands, the lead passes to one who plays, and a team whose members have all gone ends (it lives in memory).
void awayAtLinkEnd(Request& r) {
    if (r.session.roleId == 0) return;
    {
        // A newer link of the same role took the player over: it plays on in its team.
        auto& w = world_sim::mapWorld(r.world);
        std::lock_guard lock(w.mutex);
        const auto it = w.players.find(r.session.roleId);
        // The role counts as taken over only if its player holds another link that is not 0. With
        // no player, no link or this very link, the role is going away.
        if (it != w.players.end() && it->second.session != 0 && it->second.session != r.session.id()) return;
    }
    // The map's lock was released at the end of the block above. Holding it here would reverse the
    // order used by the other handlers, which take the teams first.
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    const int self = r.session.roleId;
    all.invited.erase(self);
    // Open applications and invitations do not outlast the link, while membership does.
    for (auto& [id, team] : all.teams) std::erase(team.applicants, self);
    Team* team = all.ofRole(self);
    if (team == nullptr) return;
    std::vector<int> playing;
    for (const int member : team->members) {
        // The role itself is left out explicitly, because its player may still carry the ending
        // link and would count as online.
        if (member != self && online(r, member)) playing.push_back(member);
    }
    if (playing.empty()) {
        // The members' entries go before the team does, since their list lives inside it. An entry
        // left behind would make ofRole create an empty team.
        for (const int member : team->members) all.teamOf.erase(member);
        all.teams.erase(team->id);
        return;
    }
    if (team->leader == self) {
        // The list keeps the joining order, so the lead goes to the longest-standing member who is
        // online. With members 7, 8 and 9, where 7 leads and drops while 8 is away, 9 takes over.
        team->leader = playing.front();
        team->applicants.clear();
    }
    const auto state = stateOf(r, *team);
    for (const int member : playing) sendToRole(r, member, state);
}

void kick(Request& r) {
    const auto message = requestAs<proto::m_team_kick_tos>(r);
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    const int self = r.session.roleId;
    Team* team = all.ofRole(self);
    if (team == nullptr) return refuse<proto::m_team_kick_toc>(r, kNoTeam);
    if (team->leader != self) return refuse<proto::m_team_kick_toc>(r, kNotLeader);
    const int kicked = message.m_role_id;
    if (kicked == self) return refuse<proto::m_team_kick_toc>(r, kSelf);
    // Pointers to the stored teams are compared. A role without a team gives null and so fails the
    // test as well.
    if (all.ofRole(kicked) != team) return refuse<proto::m_team_kick_toc>(r, kNotMember);
    const std::string name = nameOf(r, kicked);
    // The team cannot become empty here, as the leader stays and cannot be the one kicked; no
    // cleanup is needed.
    removeMember(all, *team, kicked);
    proto::m_team_kick_toc removed;
    removed.m_members = members(r, *team);
    removed.m_role_id = kicked;
    removed.m_role_name = name;
    removed.m_team_id = team->id;
    for (const int member : team->members) {
        removed.m_is_self = member == self;
        sendToRole(r, member, removed);
    }
    // The kicked role is no longer in the member list, so the loop misses it and it is told
    // separately.
    removed.m_is_self = false;
    sendToRole(r, kicked, removed);
}

void changeLeader(Request& r) {
    const auto message = requestAs<proto::m_team_change_leader_tos>(r);
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    const int self = r.session.roleId;
    Team* team = all.ofRole(self);
    if (team == nullptr) return refuse<proto::m_team_change_leader_toc>(r, kNoTeam);
    if (team->leader != self) return refuse<proto::m_team_change_leader_toc>(r, kNotLeader);
    if (message.m_role_id == self) return refuse<proto::m_team_change_leader_toc>(r, kSelf);
    if (all.ofRole(message.m_role_id) != team) return refuse<proto::m_team_change_leader_toc>(r, kNotMember);
    team->leader = message.m_role_id;
    // An application is shown only to the leader of that moment, so the new one starts with an
    // empty list and applicants have to ask again.
    team->applicants.clear();
    proto::m_team_change_leader_toc changed;
    changed.m_members = members(r, *team);
    changed.m_role_name = nameOf(r, message.m_role_id);
    changed.m_team_id = team->id;
    for (const int member : team->members) {
        changed.m_is_self = member == self;
        sendToRole(r, member, changed);
    }
}

void goal(Request& r) {
    const auto message = requestAs<proto::m_team_goal_tos>(r);
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    Team* team = all.ofRole(r.session.roleId);
    if (team == nullptr) return refuse<proto::m_team_goal_toc>(r, kNoTeam);
    if (team->leader != r.session.roleId) return refuse<proto::m_team_goal_toc>(r, kNotLeader);
    team->goal = std::clamp(message.m_goal_id, 0, kMaxGoal);
    proto::m_team_goal_toc set;
    set.m_goal_id = team->goal;
    // The leader is among the members and gets its confirmation through the same loop.
    for (const int member : team->members) sendToRole(r, member, set);
}

void query(Request& r) {
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    proto::m_team_query_toc reply;
    for (const auto& [id, team] : all.teams) {
        // Full teams are left out, since an application to one would be refused. The sender's own
        // team is listed too if it has room.
        if (team.members.size() >= kMaxMembers) continue;
        const auto leader = record(r, team, team.leader);
        proto::p_team_nearby nearby;
        nearby.m_member_count = static_cast<int>(team.members.size());
        nearby.m_member_max = static_cast<int>(kMaxMembers);
        nearby.m_leader_id = team.leader;
        // For a leader who is not on a map the level, category and look stay at their defaults;
        // only the name is known.
        nearby.m_leader_level = leader.m_level;
        nearby.m_category = leader.m_category;
        nearby.m_skin = leader.m_skin;
        nearby.m_leader_name = leader.m_role_name;
        nearby.m_goal_id = team.goal;
        reply.m_teams.push_back(nearby);
    }
    r.session.push(reply);
}

/// Whether another role may be teamed with: online or not, and its team; the client then applies or invites.
void roleState(Request& r) {
    const auto message = requestAs<proto::m_role2_state_tos>(r);
    proto::m_role2_state_toc reply;
    reply.m_type = message.m_type;
    reply.m_role_id = message.m_role_id;
    // A role the world does not know gets the same reason as one that is offline, without a
    // separate message for a wrong id.
    if (!r.world.role(message.m_role_id)) {
        reply.m_succ = false;
        reply.m_reason = kAway;
        return r.session.push(reply);
    }
    // This is asked before the teams are locked, so online state and team may be a moment apart.
    reply.m_online = online(r, message.m_role_id);
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    if (const Team* team = all.ofRole(message.m_role_id)) reply.m_team_id = team->id;
    r.session.push(reply);
}

/// The members hear where the walker stands now; on a map entry the walker hears its team too, which after a login
/// gives it back the team it was away from.
void pushPlaces(Request& r, bool toSelf) {
    // A link that has not chosen a role yet has no team to tell.
    if (r.session.roleId == 0) return;
    auto& all = teams(r.world);
    std::lock_guard lock(all.mutex);
    Team* team = all.ofRole(r.session.roleId);
    if (team == nullptr) return;
    // The state is built once and sent to each receiver. In a full team a step by one member
    // reaches up to four others, each with the records of all five.
    const auto state = stateOf(r, *team);
    for (const int member : team->members) {
        if (toSelf || member != r.session.roleId) sendToRole(r, member, state);
    }
}

void install(HandlerSet& set) {
    set.on(proto::m_team_create_tos::kName, create);
    set.on(proto::m_team_apply_tos::kName, apply);
    set.on(proto::m_team_invite_tos::kName, invite);
    set.on(proto::m_team_accept_tos::kName, acceptInvitation);
    set.on(proto::m_team_refuse_tos::kName, refuseInvitation);
    set.on(proto::m_team_leave_tos::kName, leave);
    set.on(proto::m_team_kick_tos::kName, kick);
    set.on(proto::m_team_change_leader_tos::kName, changeLeader);
    set.on(proto::m_team_goal_tos::kName, goal);
    set.on(proto::m_team_query_tos::kName, query);
    set.on(proto::m_role2_state_tos::kName, roleState);
    // These run after the enter and walk handlers, so the records read from the map hold the new
    // place and not the one before.
    set.after(proto::m_map_enter_tos::kName, [](Request& r) { pushPlaces(r, true); });
    set.after(proto::m_move_walk_tos::kName, [](Request& r) { pushPlaces(r, false); });
    set.onLinkEnd(awayAtLinkEnd);
    // The team channel of chat reaches the members of the speaker's team.
    chat_delivery::setTeamOf([](World& world, int roleId) {
        Teams& all = teams(world);
        // The chat code must not call this while the teams' mutex is held, as locking it twice on
        // one thread is not allowed. The id is returned instead of a pointer because the lock ends
        // with the call.
        std::lock_guard lock(all.mutex);
        const Team* team = all.ofRole(roleId);
        return team ? team->id : 0;
    });
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
