/*
 * Holds the friend list, the strangers, the private-chat histories and the asked names in one
 * process-wide object, which server messages change and the screens read. Roles are found by id
 * with linear searches. A role with a friend entry is not added as a stranger, and one that joins
 * the list leaves the strangers; histories are kept apart from both and can outlive them. Pointers
 * handed out by the lookups lead into vectors, so they must not be kept across a change.
 */
#include "features/social/friends/friend_cache.h"

#include <algorithm>

#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_delete_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_tos.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"

namespace {

constexpr int kFriendPanelTag = 14000;
constexpr int kTextBlackSet = 11000124;
constexpr int kTextBlackLifted = 11000125;
/// The most relations (friends, enemies, the black list) kept: a role has tens of each.
constexpr std::size_t kMostRelations = 500;

// XFriendItem tests the same two states for its boost picture, so the two checks have to change
// together.
bool statusFirst(const proto::p_friend_info& info) {
    return info.m_state == 4 || info.m_state == 9;
}

// The first difference decides: an online role of level 10 comes before an offline one of level
// 80, and among online roles state 4 at level 30 comes before state 1 at level 60. Equal records
// give false both ways, as the sort requires.
bool friendOrder(const proto::p_friend_info& a, const proto::p_friend_info& b) {
    if (a.m_online != b.m_online) return a.m_online;
    if (statusFirst(a) != statusFirst(b)) return statusFirst(a);
    if (a.m_level != b.m_level) return a.m_level > b.m_level;
    return a.m_order > b.m_order;
}

}  // namespace

XFriendCache* XFriendCache::Instance() {
    static XFriendCache cache;
    return &cache;
}

XFriendCache::~XFriendCache() {
    clear();
}

// The pointer is borrowed. The cache lives until the program exits, so the receiver has to be
// replaced or set to null here before it is destroyed.
void XFriendCache::setEvents(XFriendEvents* events) {
    _events = events;
}

void XFriendCache::send_friend_list() {
    features::sendMessage(proto::m_friend_list_tos{});
}

void XFriendCache::recv_friend_list(const boost::intrusive_ptr<proto::m_friend_list_toc>& message) {
    // The message is shared, not copied, so the sort and the cut below change it for every other
    // holder too. A null message drops the held list.
    _friendList = message;
    if (!_friendList) return;
    // Every relation the screens can list: a longer list keeps the first of the order in which they are shown.
    auto& friends = _friendList->m_friends;
    const auto kept = std::min(friends.size(), kMostRelations);
    // Only the kept part is put in order: of 620 entries the first 500 are sorted and the other
    // 120 are cut off by resize(). With 500 or fewer this is a full sort.
    std::partial_sort(friends.begin(), friends.begin() + static_cast<std::ptrdiff_t>(kept), friends.end(), friendOrder);
    friends.resize(kept);
}

proto::p_friend_info* XFriendCache::getFriend(std::int32_t roleId) const {
    if (!_friendList) return nullptr;
    auto& friends = _friendList->m_friends;
    const auto found =
        std::find_if(friends.begin(), friends.end(), [&](const auto& info) { return info.m_role_id == roleId; });
    return found == friends.end() ? nullptr : &*found;
}

XFriendMessage* XFriendCache::getHistory(std::int32_t roleId) {
    const auto found = std::find_if(_histories.begin(), _histories.end(),
                                    [&](const auto& history) { return history.roleId == roleId; });
    return found == _histories.end() ? nullptr : &*found;
}

bool XFriendCache::isStranger(std::int32_t roleId) const {
    return std::any_of(_strangers.begin(), _strangers.end(),
                       [&](const auto& stranger) { return stranger.roleId == roleId; });
}

void XFriendCache::removeHistory(std::int32_t roleId) {
    const auto found = std::find_if(_histories.begin(), _histories.end(),
                                    [&](const auto& history) { return history.roleId == roleId; });
    if (found != _histories.end()) _histories.erase(found);
}

void XFriendCache::removeStranger(std::int32_t roleId) {
    const auto found = std::find_if(_strangers.begin(), _strangers.end(),
                                    [&](const auto& stranger) { return stranger.roleId == roleId; });
    if (found != _strangers.end()) _strangers.erase(found);
}

// A known role is overwritten in place and keeps its position. A new one is appended without
// sorting, so it stands last until the next list arrives.
void XFriendCache::addOrReplaceFriend(const proto::p_friend_info& record) {
    if (auto* entry = getFriend(record.m_role_id)) {
        *entry = record;
        return;
    }
    removeStranger(record.m_role_id);
    // Before the first friend list there is no list to join; the server's next list will hold the friend.
    if (_friendList) _friendList->m_friends.push_back(record);
}

void XFriendCache::recv_friend_accept(const proto::m_friend_accept_toc& message) {
    addOrReplaceFriend(message.m_friend);
}

void XFriendCache::recv_friend_black(const proto::m_friend_black_toc& message) {
    const auto& record = message.m_friend;
    if (message.m_add) {
        addOrReplaceFriend(record);
        features::toastText(kTextBlackSet, record.m_role_name);
        return;
    }
    // A found entry proves that _friendList is set and that the search below succeeds; erasing
    // end() would be undefined.
    if (getFriend(record.m_role_id)) {
        auto& friends = _friendList->m_friends;
        friends.erase(std::find_if(friends.begin(), friends.end(),
                                   [&](const auto& info) { return info.m_role_id == record.m_role_id; }));
    } else {
        removeStranger(record.m_role_id);
    }
    removeHistory(record.m_role_id);
    features::toastText(kTextBlackLifted, record.m_role_name);
}

void XFriendCache::recv_friend_delete(const proto::m_friend_delete_toc& message) {
    if (getFriend(message.m_role_id)) {
        auto& friends = _friendList->m_friends;
        friends.erase(std::find_if(friends.begin(), friends.end(),
                                   [&](const auto& info) { return info.m_role_id == message.m_role_id; }));
    }
    removeHistory(message.m_role_id);
}

void XFriendCache::recv_chat_in_pairs(const boost::intrusive_ptr<proto::m_chat_in_pairs_toc>& message) {
    if (!message) return;
    const auto& sender = message->m_sender;
    const std::int32_t own = XRoleCache::Instance()->_role.m_base.m_role_id;
    // The server also delivers the player's own lines. If the player is 5 and writes to 9, the
    // sender is 5, so the line is an echo and is filed under 9; an answer from 9 is filed under 9
    // as well.
    const bool echo = sender.m_role_id == own;
    const std::int32_t peer = echo ? message->m_receiver.m_role_id : sender.m_role_id;

    if (!echo) addStranger(sender.m_role_id, sender.m_head, sender.m_role_name, sender.m_category);
    if (auto* history = getHistory(peer)) {
        // The oldest line goes once the history is full, so that a flood of lines can't stall the private chat.
        if (history->messages.size() >= kMaxHistoryLines) history->messages.erase(history->messages.begin());
        history->messages.push_back(message);
        // A flag, not a count: ten new lines still leave 1. An echo doesn't touch it.
        if (!echo) history->unread = 1;
    } else {
        // Only a new peer makes room: the oldest history goes so that at most 100 are kept.
        if (_histories.size() >= kMaxHistories) _histories.erase(_histories.begin());
        // New histories go to the back and later lines don't move them, so the front one, dropped
        // when room is needed, is the one created first, even if it was used recently.
        _histories.push_back({peer, echo ? 0 : 1, {message}});
    }
    // With the friends panel open the hint is skipped, as that panel handles the line itself.
    if (!echo && _events && !features::gameServices().isPanelOpen(kFriendPanelTag)) _events->showFriendTips();
}

void XFriendCache::addStranger(std::int32_t roleId, std::int32_t head, const std::string& name, std::int32_t career) {
    // Keeps each role in one place: no stranger who also has a friend entry, and no second entry
    // when the same stranger writes again.
    if (getFriend(roleId) || isStranger(roleId)) return;
    _strangers.push_back({roleId, head, name, career});
}

void XFriendCache::delStranger(std::int32_t roleId) {
    if (isStranger(roleId)) {
        removeStranger(roleId);
    } else {
        removeHistory(roleId);
    }
}

// Leaves _events registered, so the HUD hint goes on working after the data is dropped.
void XFriendCache::clear() {
    _histories.clear();
    _friendList.reset();
    _strangers.clear();
    _askedNames.clear();
}
