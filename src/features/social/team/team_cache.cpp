/*
 * Keeps the player's current team, the applications waiting for an answer and the last invitation,
 * and updates them from the server's team messages. Most handlers first turn away a failed message
 * with a toast, then change the held data, then tell the interface through the events object. The
 * team id lives both here and in the role cache. An invitation is held as four keys, which
 * acceptInvitation or refuseInvitation sends back.
 */
#include "features/social/team/team_cache.h"

#include <algorithm>

#include "data/social_tables.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "protocol/messages/team_ranking/m_team_accept_toc.h"
#include "protocol/messages/team_ranking/m_team_accept_tos.h"
#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "protocol/messages/team_ranking/m_team_auto_list_toc.h"
#include "protocol/messages/team_ranking/m_team_change_leader_toc.h"
#include "protocol/messages/team_ranking/m_team_create_toc.h"
#include "protocol/messages/team_ranking/m_team_goal_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "protocol/messages/team_ranking/m_team_kick_toc.h"
#include "protocol/messages/team_ranking/m_team_leave_toc.h"
#include "protocol/messages/team_ranking/m_team_refuse_toc.h"
#include "protocol/messages/team_ranking/m_team_refuse_tos.h"
#include "protocol/messages/team_ranking/p_team_role.h"

namespace {

constexpr int kTextJoined = 11005115;
constexpr int kTextSelfLeft = 11005108;
constexpr int kTextOtherLeft = 11005103;
constexpr int kTextKicked = 11005110;
constexpr int kTextSelfKicked = 11005109;
constexpr int kTextHandedOver = 11005116;
constexpr int kTextNewLeader = 11005117;
constexpr int kTextApplied = 11005104;
constexpr int kTextApplyAccepted = 11005105;
constexpr int kTextApplyRefused = 11005106;
constexpr int kTextGoal = 11005111;
constexpr int kTextInvited = 11005112;
constexpr int kTextInviteRefused = 11005114;

constexpr int kApply = 1;
constexpr int kAccept = 2;
constexpr int kRefuse = 3;

// An application is accepted automatically only while a place is free.
constexpr std::size_t kAutoAcceptBelow = 5;

// Stands in while no listener is set, so handlers can call events() without a null test.
XTeamEvents g_noEvents;

std::int32_t ownRoleId() {
    return XRoleCache::Instance()->_role.m_base.m_role_id;
}

void setOwnTeamId(std::int32_t id) {
    XRoleCache::Instance()->_role.m_base.m_team_id = id;
}

// Returns true when the message failed, after showing the server's reason. Handlers call it before
// touching any data, so a failed request leaves the team as it was.
bool refused(bool succ, const std::string& reason) {
    if (!succ) features::gameServices().toast(reason);
    return !succ;
}

}  // namespace

XTeamCache* XTeamCache::Instance() {
    static XTeamCache cache;
    return &cache;
}

XTeamCache::~XTeamCache() {
    clearData();
}

// The listener isn't owned: it must stay alive until it is replaced or set to null, which brings
// back g_noEvents.
void XTeamCache::setEvents(XTeamEvents* events) {
    _events = events;
}

XTeamEvents& XTeamCache::events() const {
    return _events ? *_events : g_noEvents;
}

void XTeamCache::clearData() {
    _team.m_members.clear();
    _applications.clear();
    _team.m_leader_id = 0;
    _team.m_team_id = 0;
    _team.m_setting = 0;
    _team.m_goal_id = 0;
    _invitation.fill(0);
}

// Needs both the id and the leader flag on the same member, so an empty team gives false for
// everyone.
bool XTeamCache::isThisTeamLeader(std::int32_t roleId) const {
    return std::any_of(_team.m_members.begin(), _team.m_members.end(),
                       [&](const auto& member) { return member.m_role_id == roleId && member.m_is_leader; });
}

// Goes by the member's flag, not by _team.m_leader_id. Without a flagged member it gives a default
// record, so callers must allow for one that names nobody.
proto::p_team_role XTeamCache::getLeaderInfo() const {
    const auto& members = _team.m_members;
    const auto found =
        std::find_if(members.begin(), members.end(), [](const auto& member) { return member.m_is_leader; });
    return found == members.end() ? proto::p_team_role{} : *found;
}

proto::p_team_role XTeamCache::getMemberInfo(int index) const {
    // The negative test comes first because the cast would turn -1 into a huge index. An index
    // outside the list gives a default record.
    if (index < 0 || static_cast<std::size_t>(index) >= _team.m_members.size()) return {};
    return _team.m_members[static_cast<std::size_t>(index)];
}

// Writes both copies of the id, so that the role cache and the held team agree.
void XTeamCache::setTeamId(std::int32_t id) {
    setOwnTeamId(id);
    _team.m_team_id = id;
}

void XTeamCache::refreshApplyBadge() {
    // The badge shows only when applications wait and the player leads the team. The test against
    // 0 keeps it off when the leader's id and the own id are both 0 and would compare equal. Call
    // this after each change to the applications or the leader.
    events().setApplyBadge(!_applications.empty() && getLeaderInfo().m_role_id == ownRoleId() &&
                           getLeaderInfo().m_role_id != 0);
}

bool XTeamCache::recv_team_create(const proto::m_team_create_toc& message) {
    if (refused(message.m_succ, message.m_reason)) return false;
    setOwnTeamId(message.m_team_id);
    // The whole message becomes the held team, replacing every earlier value at once.
    _team = message;
    events().refreshTeamHeads();
    return true;
}

bool XTeamCache::recv_team_accept(const proto::m_team_accept_toc& message) {
    if (refused(message.m_succ, message.m_reason)) return false;
    setTeamId(message.m_team_id);
    _team.m_members = message.m_members;
    _team.m_setting = message.m_setting;
    _team.m_goal_id = message.m_goal_id;
    events().refreshTeamHeads();
    // The toast is for someone else's joining; the player's own acceptance updates the team
    // without one.
    if (!message.m_is_self) features::toastText(kTextJoined, message.m_role_name);
    return true;
}

bool XTeamCache::recv_team_leave(const proto::m_team_leave_toc& message) {
    if (refused(message.m_succ, message.m_reason)) return false;
    if (message.m_is_self) setTeamId(0);
    // The members come from the message whoever left; only the player's own leaving sets the team
    // id to 0.
    _team.m_members = message.m_members;
    if (message.m_is_self) {
        features::toastText(kTextSelfLeft);
    } else {
        features::toastText(kTextOtherLeft, message.m_role_name);
    }
    events().refreshTeamHeads();
    return true;
}

bool XTeamCache::recv_team_kick(const proto::m_team_kick_toc& message) {
    if (refused(message.m_succ, message.m_reason)) return false;
    setTeamId(message.m_team_id);
    _team.m_members = message.m_members;
    // True only when the message isn't marked as the player's own action and names the player as
    // the one removed.
    const bool selfKicked = !message.m_is_self && message.m_role_id == ownRoleId();
    if (selfKicked) {
        // Must follow the assignments above, which have just stored the message's id and members;
        // here they are cleared again because the player is out.
        setTeamId(0);
        _team.m_members.clear();
        features::toastText(kTextSelfKicked);
    } else {
        features::toastText(kTextKicked, message.m_role_name);
    }
    events().refreshTeamHeads();
    return true;
}

bool XTeamCache::recv_team_change_leader(const proto::m_team_change_leader_toc& message) {
    if (refused(message.m_succ, message.m_reason)) return false;
    _team.m_members = message.m_members;
    _team.m_team_id = message.m_team_id;
    // Only the leader sees the applications.
    _applications.clear();
    features::toastText(message.m_is_self ? kTextHandedOver : kTextNewLeader, message.m_role_name);
    events().refreshTeamHeads();
    // The list was emptied above, so this always switches the badge off, for the old leader and
    // the new one alike.
    refreshApplyBadge();
    return true;
}

bool XTeamCache::recv_team_auto_list(const proto::m_team_auto_list_toc& message) {
    // The server's push: its flag is not looked at.
    setTeamId(message.m_team_id);
    _team.m_setting = message.m_setting;
    _team.m_goal_id = message.m_goal_id;
    _team.m_members = message.m_members;
    events().refreshTeamHeads();
    return true;
}

// One message serves several events, told apart by the operation and by m_is_self: a sent
// application is confirmed, another's is accepted or listed, an answer given here takes the
// applicant off the list, and an answer from elsewhere is only announced. An unknown operation
// changes nothing and still returns true.
bool XTeamCache::recv_team_apply(const proto::m_team_apply_toc& message) {
    if (refused(message.m_succ, message.m_reason)) return false;
    const int op = message.m_op;
    if (op == kApply && message.m_is_self) {
        features::toastText(kTextApplied);
    } else if (op == kApply) {
        const std::int32_t applicant = message.m_applicant_id;
        // With four members and automatic acceptance on, the answer goes out at once; with five,
        // or with it off, the application is listed for the player to decide.
        if (_team.m_members.size() < kAutoAcceptBelow && _autoAccept) {
            proto::m_team_apply_tos answer;
            answer.m_role_id = applicant;
            answer.m_op = kAccept;
            answer.m_applicant_id = applicant;
            features::gameServices().send(answer);
        } else {
            const std::int32_t id = message.m_applicant.m_role_id;
            // Listed once per role id, so a repeated application adds no second row and the first
            // record stays.
            if (std::none_of(_applications.begin(), _applications.end(),
                             [&](const auto& held) { return held.m_role_id == id; })) {
                _applications.push_back(message.m_applicant);
            }
            refreshApplyBadge();
        }
    } else if ((op == kAccept || op == kRefuse) && message.m_is_self) {
        // An applicant who is no longer in the list is simply passed over; the badge is worked out
        // again either way, as the last application may have gone.
        const auto found = std::find_if(_applications.begin(), _applications.end(),
                                        [&](const auto& held) { return held.m_role_id == message.m_applicant_id; });
        if (found != _applications.end()) _applications.erase(found);
        refreshApplyBadge();
    } else if (op == kAccept) {
        features::toastText(kTextApplyAccepted, message.m_role_name);
    } else if (op == kRefuse) {
        features::toastText(kTextApplyRefused, message.m_role_name);
    }
    return true;
}

bool XTeamCache::recv_team_goal(const proto::m_team_goal_toc& message) {
    if (refused(message.m_succ, message.m_reason)) return false;
    _team.m_goal_id = message.m_goal_id;
    // The goal is stored even when the table has no record of it; only the toast, which needs the
    // name, is left out.
    if (const auto* goal = data::XTeamMubiaoXml::Instance()->getData(message.m_goal_id)) {
        features::toastText(kTextGoal, goal->name);
    }
    return true;
}

bool XTeamCache::recv_team_invite(const proto::m_team_invite_toc& message) {
    if (refused(message.m_succ, message.m_reason)) return false;
    if (message.m_is_self) return true;
    // The keys are stored before the question is asked, so they are in place however soon the
    // answer comes. There is room for one invitation: a newer one overwrites the older, and an
    // answer then goes to the newer.
    _invitation = {message.m_key1, message.m_key2, message.m_key3, message.m_key4};
    events().askInvitation(features::formatTextId(kTextInvited, message.m_role_name));
    // False here doesn't mean failure: the invitation was taken in and the question asked. Only
    // the echo of the player's own invitation returns true.
    return false;
}

// Returns false in every case and changes no team data; the toast is left out when the refusal is
// the player's own.
bool XTeamCache::recv_team_refuse(const proto::m_team_refuse_toc& message) {
    if (message.m_role_id != ownRoleId()) features::toastText(kTextInviteRefused, message.m_role_name);
    return false;
}

// Sends the stored keys back in the order they came, so it makes sense only after an invitation.
// The team itself changes when recv_team_accept handles the reply. The keys aren't cleared by
// sending.
void XTeamCache::acceptInvitation() {
    proto::m_team_accept_tos answer;
    answer.m_key1 = _invitation[0];
    answer.m_key2 = _invitation[1];
    answer.m_key3 = _invitation[2];
    answer.m_key4 = _invitation[3];
    features::gameServices().send(answer);
}

// Answers the same stored invitation as acceptInvitation, with the same four keys; only the
// message type tells the server which answer was given.
void XTeamCache::refuseInvitation() {
    proto::m_team_refuse_tos answer;
    answer.m_key1 = _invitation[0];
    answer.m_key2 = _invitation[1];
    answer.m_key3 = _invitation[2];
    answer.m_key4 = _invitation[3];
    features::gameServices().send(answer);
}
