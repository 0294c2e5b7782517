#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "protocol/messages/family_country/m_family_add_event_toc.h"
#include "protocol/messages/family_country/m_family_event_list_toc.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/p_family_event.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "protocol/messages/family_country/p_role_member_list.h"

// The client's model of the player's own family: the last family record (summary, own membership, members,
// buildings and the application flag), the recruiting text and the family event log; and the orders in which the
// family screens list members and families. Main thread only.

/// Member levels: 1 the head, 2 to 5 posts (lower ranks higher), 6 apprentice; 0 no family.
enum XFamilyMemberLevel : int { kFamilyHead = 1, kFamilyApprentice = 6 };

/// The most members the cache keeps of a family: more than any family hall has places for. A longer list from the
/// server is cut after sorting, so that the member lists, one row a member, stay quick to build.
inline constexpr std::size_t kMostFamilyMembers = 500;

/// What the family cache asks of the HUD and the family panel.
class XFamilyEvents {
public:
    virtual ~XFamilyEvents() = default;
    /// XRoleheadLayer::updateTips, when the HUD has its role head.
    virtual void refreshRoleHeadTips() {}
    /// The family panel's UpDateTipsByGroup, while it is open.
    virtual void refreshFamilyPanelTips() {}
};

class XFamilyCache {
public:
    static XFamilyCache* Instance();

    XFamilyCache(const XFamilyCache&) = delete;
    XFamilyCache& operator=(const XFamilyCache&) = delete;

    void setEvents(XFamilyEvents* events);

    /// Holds the record, takes the recruiting text from it, sets the application red dot, sorts the members.
    void recv_family_info(const boost::intrusive_ptr<proto::m_family_info_toc>& message);
    /// Log-out: a held record keeps only its shell (family id 0, no members, no buildings); texts and log empty.
    void clearData();
    /// The own member level; 0 with no record or when the own role is not listed.
    int getMyMemberLevel() const;
    /// Sorts the held members by column 1 level, 2 career, 3 post, 4 week devotion, 5 total devotion.
    void sortMemberByType(int type);
    static void sortFamilyMemberList(std::vector<proto::p_role_member_list>& members);
    static void sortFamilyGroupList(std::vector<proto::p_family_summary>& families);

    // Patches of the receive handlers; each does nothing while no record is held.
    /// A member's new level; a new head also takes the head's name and leaves its old level to the own entry.
    void recv_member_change(std::int32_t roleId, int memberLevel);
    void recv_fire(std::int32_t roleId);
    void setFactionId(int factionId);
    /// The player left the family: the record goes, and with it the event log and the recruiting text.
    void recv_family_quit();
    /// The log is filled only while it is empty, newest first.
    void recv_family_event_list(const proto::m_family_event_list_toc& message);
    void recv_family_add_event(const proto::m_family_add_event_toc& message);

    proto::m_family_info_toc* record() const { return _record.get(); }

    std::string _recruitText;
    std::vector<proto::p_family_event> _events;

private:
    XFamilyCache() = default;
    ~XFamilyCache();

    boost::intrusive_ptr<proto::m_family_info_toc> _record;
    XFamilyEvents* _hooks = nullptr;
};

bool sortByLevel(const proto::p_role_member_list& a, const proto::p_role_member_list& b);
bool sortByCatelory(const proto::p_role_member_list& a, const proto::p_role_member_list& b);
bool sortByZhiwei(const proto::p_role_member_list& a, const proto::p_role_member_list& b);
bool sortByWeekFuns(const proto::p_role_member_list& a, const proto::p_role_member_list& b);
bool sortByHistoryFuns(const proto::p_role_member_list& a, const proto::p_role_member_list& b);
bool sortMember(const proto::p_role_member_list& a, const proto::p_role_member_list& b);
bool sortGroup(const proto::p_family_summary& a, const proto::p_family_summary& b);
