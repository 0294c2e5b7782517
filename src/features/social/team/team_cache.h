#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/messages/team_ranking/m_team_accept_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_auto_list_toc.h"
#include "protocol/messages/team_ranking/m_team_change_leader_toc.h"
#include "protocol/messages/team_ranking/m_team_create_toc.h"
#include "protocol/messages/team_ranking/m_team_goal_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "protocol/messages/team_ranking/m_team_kick_toc.h"
#include "protocol/messages/team_ranking/m_team_leave_toc.h"
#include "protocol/messages/team_ranking/m_team_refuse_toc.h"
#include "protocol/messages/team_ranking/p_team_role.h"

// The client's model of the player's team: the team record with its members, goal and id, the applications waiting
// for the leader, the leader's auto-accept choice and the last invitation offered. The receive handlers call the
// `recv_` methods, which patch the cache and the own role's team id and show the replies' toasts; the handler then
// broadcasts the reply where the method says so. Main thread only.

/// What the team cache asks of the HUD.
class XTeamEvents {
public:
    virtual ~XTeamEvents() = default;
    /// Redraws the HUD's member heads.
    virtual void refreshTeamHeads() {}
    /// Shows the application badge (`show`) or hides it.
    virtual void setApplyBadge(bool /*show*/) {}
    /// The message box of an invitation (text 11005112 with the inviter); its OK calls `acceptInvitation`, its
    /// cancel `refuseInvitation`.
    virtual void askInvitation(const std::string& /*text*/) {}
};

class XTeamCache {
public:
    static constexpr std::size_t kMaxMembers = 5;

    static XTeamCache* Instance();

    XTeamCache(const XTeamCache&) = delete;
    XTeamCache& operator=(const XTeamCache&) = delete;

    void setEvents(XTeamEvents* events);

    /// Empties members and applications, zeroes the creator, team id, setting, goal and the invitation; the
    /// auto-accept flag stays.
    void clearData();
    bool isThisTeamLeader(std::int32_t roleId) const;
    /// The first member with the leader flag; a record with role id 0 when there is none.
    proto::p_team_role getLeaderInfo() const;
    proto::p_team_role getMemberInfo(int index) const;

    // Replies; each returns whether the handler broadcasts it. A false result flag shows the reply's reason as a toast
    // and changes nothing.
    bool recv_team_create(const proto::m_team_create_toc& message);
    bool recv_team_accept(const proto::m_team_accept_toc& message);
    bool recv_team_leave(const proto::m_team_leave_toc& message);
    bool recv_team_kick(const proto::m_team_kick_toc& message);
    bool recv_team_change_leader(const proto::m_team_change_leader_toc& message);
    bool recv_team_auto_list(const proto::m_team_auto_list_toc& message);
    bool recv_team_apply(const proto::m_team_apply_toc& message);
    bool recv_team_goal(const proto::m_team_goal_toc& message);
    bool recv_team_invite(const proto::m_team_invite_toc& message);
    bool recv_team_refuse(const proto::m_team_refuse_toc& message);

    /// Answers the pending invitation.
    void acceptInvitation();
    void refuseInvitation();

    /// Hides the application badge and shows it again while applications wait and the player leads.
    void refreshApplyBadge();

    proto::m_team_create_toc _team;
    std::vector<proto::p_team_role> _applications;
    bool _autoAccept = true;
    /// Fields 4, 6, 8 and 9 of the last invitation.
    std::array<std::int32_t, 4> _invitation{};

private:
    XTeamCache() = default;
    ~XTeamCache();

    void setTeamId(std::int32_t id);
    XTeamEvents& events() const;

    XTeamEvents* _events = nullptr;
};
