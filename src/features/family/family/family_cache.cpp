/*
 * Keeps one shared, client-side copy of the player's family and patches it as server messages
 * arrive. A full record replaces the held one, is completed with a recruiting notice where it
 * lacks one, drives the application red dot, and is then sorted and cut to length. Later messages
 * edit that record in place, and do nothing to it while none is held. The comparison functions at
 * the top are plain orders for std::sort; the member orders put online members first.
 */
#include "features/family/family/family_cache.h"

#include <algorithm>

#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "protocol/messages/family_country/m_family_add_event_toc.h"
#include "protocol/messages/family_country/m_family_event_list_toc.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "protocol/messages/family_country/p_notice_info.h"
#include "protocol/messages/family_country/p_role_member_list.h"

namespace {

constexpr int kFamilyPanelTag = 21000;
constexpr int kNoticeRecruit = 2;
// Members of this post or a higher one (a lower number) see the application red dot.
constexpr int kApplyTipsLevel = 3;

XFamilyEvents g_noEvents;

// The signed cast makes bytes from 0x80 up negative: a name starting with 0xE4 gives -28 and sorts
// before an empty name (0), which sorts before ASCII names.
signed char firstByte(const std::string& name) {
    return name.empty() ? static_cast<signed char>(0) : static_cast<signed char>(name.front());
}

}  // namespace

// Like the other orders here it must return false for equal entries, since std::sort requires a
// strict weak ordering. Ties end in no particular order, because std::sort is not stable.
bool sortByLevel(const proto::p_role_member_list& a, const proto::p_role_member_list& b) {
    if (a.m_is_online != b.m_is_online) return a.m_is_online;
    return a.m_level > b.m_level;
}

bool sortByCatelory(const proto::p_role_member_list& a, const proto::p_role_member_list& b) {
    if (a.m_is_online != b.m_is_online) return a.m_is_online;
    return a.m_category < b.m_category;
}

bool sortByZhiwei(const proto::p_role_member_list& a, const proto::p_role_member_list& b) {
    if (a.m_is_online != b.m_is_online) return a.m_is_online;
    return a.m_member_level < b.m_member_level;
}

bool sortByWeekFuns(const proto::p_role_member_list& a, const proto::p_role_member_list& b) {
    if (a.m_is_online != b.m_is_online) return a.m_is_online;
    return a.m_week_funds > b.m_week_funds;
}

bool sortByHistoryFuns(const proto::p_role_member_list& a, const proto::p_role_member_list& b) {
    if (a.m_is_online != b.m_is_online) return a.m_is_online;
    return a.m_history_funds > b.m_history_funds;
}

// Default order: online first, then post (lower number first), standing, level and the first byte
// of the name. Each key counts only when the ones before it are equal, so an online apprentice
// still precedes an offline head.
bool sortMember(const proto::p_role_member_list& a, const proto::p_role_member_list& b) {
    if (a.m_is_online != b.m_is_online) return a.m_is_online;
    if (a.m_member_level != b.m_member_level) return a.m_member_level < b.m_member_level;
    if (a.m_standing != b.m_standing) return a.m_standing > b.m_standing;
    if (a.m_level != b.m_level) return a.m_level > b.m_level;
    return firstByte(a.m_role_name) < firstByte(b.m_role_name);
}

bool sortGroup(const proto::p_family_summary& a, const proto::p_family_summary& b) {
    if (a.m_level != b.m_level) return a.m_level > b.m_level;
    if (a.m_member_num != b.m_member_num) return a.m_member_num > b.m_member_num;
    return firstByte(a.m_family_name) < firstByte(b.m_family_name);
}

XFamilyCache* XFamilyCache::Instance() {
    static XFamilyCache cache;
    return &cache;
}

XFamilyCache::~XFamilyCache() {
    clearData();
}

// Only the pointer is kept, so the listener must outlive its registration; null goes back to the
// empty handlers.
void XFamilyCache::setEvents(XFamilyEvents* events) {
    _hooks = events;
}

void XFamilyCache::recv_family_info(const boost::intrusive_ptr<proto::m_family_info_toc>& message) {
    if (!message) return;
    // The record is shared with the sender of the message, not copied, so the edits below show
    // through every other pointer to it.
    _record = message;
    auto& notices = _record->m_summary.m_notices;
    bool found = false;
    for (const auto& notice : notices) {
        if (notice.m_type == kNoticeRecruit) {
            _recruitText = notice.m_content;
            found = true;
        }
    }
    // Guarantees an entry of the recruiting kind, so code that edits that notice can find one to
    // write to. The cached text is cleared as well, or the previous record's would remain.
    if (!found) {
        proto::p_notice_info recruit;
        recruit.m_type = kNoticeRecruit;
        notices.push_back(recruit);
        _recruitText.clear();
    }
    // The flag is set before the hooks run, because the screens they refresh read it. The own
    // level is also looked up before the cut below, while the list is still whole.
    XRoleCache::Instance()->_tipFamilyApply = getMyMemberLevel() <= kApplyTipsLevel && !_record->m_no_apply;
    auto& hooks = _hooks ? *_hooks : g_noEvents;
    hooks.refreshRoleHeadTips();
    if (features::gameServices().isPanelOpen(kFamilyPanelTag)) hooks.refreshFamilyPanelTips();
    // Sorting first decides who is dropped: of 620 members the last 120 in the default order go,
    // so offline members of low post are lost before online ones.
    sortFamilyMemberList(_record->m_members);
    if (_record->m_members.size() > kMostFamilyMembers) _record->m_members.resize(kMostFamilyMembers);
}

void XFamilyCache::clearData() {
    // The record is emptied in place rather than released, so anyone still holding its pointer
    // sees family id 0 too.
    if (_record) {
        _record->m_summary.m_family_id = 0;
        _record->m_members.clear();
        _record->m_builds.clear();
    }
    _recruitText.clear();
    _events.clear();
}

int XFamilyCache::getMyMemberLevel() const {
    if (!_record) return 0;
    const std::int32_t own = XRoleCache::Instance()->_role.m_base.m_role_id;
    for (const auto& member : _record->m_members) {
        if (member.m_role_id == own) return member.m_member_level;
    }
    return 0;
}

void XFamilyCache::sortMemberByType(int type) {
    if (!_record) return;
    using Order = bool (*)(const proto::p_role_member_list&, const proto::p_role_member_list&);
    static constexpr Order kOrders[] = {sortByLevel, sortByCatelory, sortByZhiwei, sortByWeekFuns, sortByHistoryFuns};
    // Columns count from 1 and the table from 0, so type 4 picks sortByWeekFuns at index 3. Other
    // numbers leave the order as it is.
    if (type < 1 || type > 5) return;
    std::sort(_record->m_members.begin(), _record->m_members.end(), kOrders[type - 1]);
}

void XFamilyCache::sortFamilyMemberList(std::vector<proto::p_role_member_list>& members) {
    std::sort(members.begin(), members.end(), sortMember);
}

void XFamilyCache::sortFamilyGroupList(std::vector<proto::p_family_summary>& families) {
    std::sort(families.begin(), families.end(), sortGroup);
}

void XFamilyCache::recv_member_change(std::int32_t roleId, int memberLevel) {
    if (!_record) return;
    auto& members = _record->m_members;
    const auto member =
        std::find_if(members.begin(), members.end(), [&](const auto& held) { return held.m_role_id == roleId; });
    if (member == members.end()) return;
    // The own entry takes the new head's former level, so this must run before that level is
    // overwritten below. If a head hands over to a member of post 3, the own entry becomes 3 and
    // the member 1. When the new head is the player, the last line still sets 1.
    if (memberLevel == kFamilyHead) {
        _record->m_summary.m_leader_name = member->m_role_name;
        const std::int32_t own = XRoleCache::Instance()->_role.m_base.m_role_id;
        const auto self =
            std::find_if(members.begin(), members.end(), [&](const auto& held) { return held.m_role_id == own; });
        if (self != members.end()) self->m_member_level = member->m_member_level;
    }
    member->m_member_level = memberLevel;
}

void XFamilyCache::recv_fire(std::int32_t roleId) {
    if (!_record) return;
    auto& members = _record->m_members;
    const auto member =
        std::find_if(members.begin(), members.end(), [&](const auto& held) { return held.m_role_id == roleId; });
    if (member != members.end()) members.erase(member);
}

void XFamilyCache::setFactionId(int factionId) {
    if (_record) _record->m_summary.m_faction_id = factionId;
}

void XFamilyCache::recv_family_quit() {
    _record.reset();
    // The log is filled only while it is empty: the old family's must not stand in for the next one's.
    _events.clear();
    _recruitText.clear();
}

void XFamilyCache::recv_family_event_list(const proto::m_family_event_list_toc& message) {
    // A non-empty log is kept and the message ignored. Otherwise the list is copied backwards:
    // events 1, 2, 3 are held as 3, 2, 1.
    if (!_events.empty()) return;
    _events.assign(message.m_events.rbegin(), message.m_events.rend());
}

void XFamilyCache::recv_family_add_event(const proto::m_family_add_event_toc& message) {
    _events.insert(_events.end(), message.m_events.begin(), message.m_events.end());
}
