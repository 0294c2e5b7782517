#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_delete_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"

// The client's model of the player's social circle: the friend list as the server last sent it (friends and
// enemies), the strangers the player has exchanged private messages with, the private-chat history of every peer,
// and the names asked for friendship from the recommendation page. Main thread only.

/// The private-chat history of one peer.
struct XFriendMessage {
    std::int32_t roleId = 0;
    std::int32_t unread = 0;
    std::vector<boost::intrusive_ptr<proto::m_chat_in_pairs_toc>> messages;
};

/// A role that is not a friend entry but has chatted with the player.
struct XStrangerInfo {
    std::int32_t roleId = 0;
    std::int32_t head = 0;
    std::string name;
    std::int32_t career = 0;
};

/// What the friend cache asks of the HUD.
class XFriendEvents {
public:
    virtual ~XFriendEvents() = default;
    /// Shows the red dot of the HUD's friends button.
    virtual void showFriendTips() {}
};

class XFriendCache {
public:
    static constexpr std::size_t kMaxHistories = 100;
    /// The most lines a peer's history keeps, as the chat channels do: the private chat shows a row for each.
    static constexpr std::size_t kMaxHistoryLines = 100;

    static XFriendCache* Instance();

    XFriendCache(const XFriendCache&) = delete;
    XFriendCache& operator=(const XFriendCache&) = delete;
    ~XFriendCache();

    void setEvents(XFriendEvents* events);

    void send_friend_list();
    /// Holds the list and sorts its entries: online first, then status 4 or 9, then level and field 6, higher first.
    void recv_friend_list(const boost::intrusive_ptr<proto::m_friend_list_toc>& message);
    void recv_friend_accept(const proto::m_friend_accept_toc& message);
    void recv_friend_black(const proto::m_friend_black_toc& message);
    void recv_friend_delete(const proto::m_friend_delete_toc& message);
    /// Files a private message under its peer.
    void recv_chat_in_pairs(const boost::intrusive_ptr<proto::m_chat_in_pairs_toc>& message);
    void addStranger(std::int32_t roleId, std::int32_t head, const std::string& name, std::int32_t career);
    /// Removes the stranger (keeping the history); for a role that is no stranger, removes its history.
    void delStranger(std::int32_t roleId);
    void clear();

    /// The held friend list; null until one arrives.
    proto::m_friend_list_toc* friendList() const { return _friendList.get(); }
    /// The friend entry of the role, or null.
    proto::p_friend_info* getFriend(std::int32_t roleId) const;
    XFriendMessage* getHistory(std::int32_t roleId);
    bool isStranger(std::int32_t roleId) const;

    std::vector<XFriendMessage> _histories;
    std::vector<XStrangerInfo> _strangers;
    std::vector<std::string> _askedNames;

private:
    XFriendCache() = default;

    void addOrReplaceFriend(const proto::p_friend_info& record);
    void removeHistory(std::int32_t roleId);
    void removeStranger(std::int32_t roleId);

    boost::intrusive_ptr<proto::m_friend_list_toc> _friendList;
    XFriendEvents* _events = nullptr;
};
