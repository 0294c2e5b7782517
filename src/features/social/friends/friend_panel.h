/*
 * Declares the friend panel and the row type that fills its list. Input reaches the panel from
 * button and list callbacks, from server messages passed to the recv_ methods, and from touch and
 * voice hooks. These paths share the current tab and one chosen peer, kept as an id, a name and a
 * head picture number. The rows hold their own role data, so the panel can read the peer's details
 * from a row without going back to the server message.
 */
#pragma once

#include <memory>
#include <string>

#include "features/character/role/role_func.h"
#include "features/social/chat/chat_rules.h"
#include "features/social/chat/voice_recorder.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_delete_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"
#include "protocol/messages/items/m_goods_show_goods_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_show_toc.h"
#include "protocol/messages/team_ranking/m_flower_send_toc.h"
#include "ui/panel.h"

// These three are used here only through pointers, so a forward declaration is enough. Code that
// calls into them needs their own headers.
class XListChat;
class XEditBox;
class XRichEdit;
namespace proto {
class m_flower_send_toc;
class m_goods_show_goods_toc;
class m_nvpu_show_toc;
}  // namespace proto

// The friend panel: the friends, enemies and strangers of the friend cache in three tabs, the actions on the chosen
// role, the add-friend panel, and on the right the private chat with the chosen role (its history, a text box with
// item and maid links, and voice messages).

/// The panel's tabs.
enum XFriendType : int { kFriendNone = 0, kFriendStrangers = 1, kFriendFriends = 2, kFriendEnemies = 3 };

class XFriendItem : public XSelectLayer {
public:
    static XFriendItem* create();
    bool init() override;
    // The role id and head are neighbouring ints, so swapped arguments still compile.
    void setup(int roleId, int head, const std::string& name, int career, int charm);
    // The row has no member that refers to the record. A later change to that record therefore
    // shows only after another setup, or setupCharm for the charm alone.
    void setup(const proto::p_friend_info& info);
    void setupCharm(int charm);
    void showTips(bool show);
    void setChosen(bool chosen);

    int roleId() const { return _roleId; }
    // Refers to the row's own string, so copy it if it must outlive the row or its next setup.
    const std::string& name() const { return _name; }
    int head() const { return _head; }
    int dateStamp() const { return _date; }
    // The pointer itself is the state: code that takes the unread sprite away must also null
    // _unread, or this stays true.
    bool unreadShown() const { return _unread != nullptr; }

private:
    int _roleId = 0;
    std::string _name;
    int _head = 0;
    int _date = 0;
    engine::Sprite* _frame = nullptr;
    engine::Sprite* _headSprite = nullptr;
    XTextNode* _nameLabel = nullptr;
    XTextNode* _jobLabel = nullptr;
    XTextNode* _charmLabel = nullptr;
    engine::Sprite* _unread = nullptr;
};

// Has four bases, so a pointer to the voice listener base need not equal the XFriend pointer. Let
// the compiler convert between them and don't pass them through void*.
class XFriend : public XPanel, public XRoleFunc, public XVoiceHolder, public YVSDK::YVListern::YVFinishPlayListern {
public:
    static XFriend* create();
    XFriend();
    ~XFriend() override;
    bool init() override;

    /// The role to talk to, found when the friend list arrives.
    void setup(int roleId) { _peerId = roleId; }

    // Both parameters are plain ints, so the compiler can't catch a swap; tab takes an XFriendType
    // value.
    void selectRole(int tab, int target);
    void onListItemSelected(int index);
    void onButtonTab(int tab);
    void onButtonSend();
    void onButtonWidget();
    void onButtonDelete();
    // Takes the readable text and its markup as two strings of one type, so their order matters.
    void insert(const std::string& display, const std::string& markup);

    void recv_friend_list(const proto::m_friend_list_toc& reply);
    void recv_friend_accept(const proto::m_friend_accept_toc& reply);
    void recv_friend_black(const proto::m_friend_black_toc& reply);
    void recv_friend_delete(const proto::m_friend_delete_toc& reply);
    void recv_flower_send(const proto::m_flower_send_toc& reply);
    void recv_chat_in_pairs(const proto::m_chat_in_pairs_toc& line);
    void recv_goods_show_goods(const proto::m_goods_show_goods_toc& reply);
    void recv_nvpu_show(const proto::m_nvpu_show_toc& reply);
    /// 102404: playback ended.
    void FinishPlayListern(YVSDK::YVMessage* message);
    /// The rows of the private chat stop their speakers; a parked message plays.
    void onFinishPlayListern(YVSDK::StartPlayVoiceRespond* respond) override;

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    int currentTab() const { return _tab; }
    int peerId() const { return _peerId; }
    // Refers to the member, so the text changes when another peer is chosen. Copy it to keep the
    // old name.
    const std::string& peerName() const { return _peerName; }
    CCXList* roleList() const { return _list; }
    XListChat* chatArea() const { return _chat; }
    XEditBox* textBox() const { return _edit; }
    // Three buttons serve the four XFriendType values; kFriendNone has no button of its own.
    XButton* tabButton(int tab) const;
    /// Sends a private line to the chosen peer (the text box's path after its checks).
    void sendPrivate(const std::string& text);

protected:
    void sendVoice(const std::string& text) override;

private:
    void addTabsAndHelp();
    void addFriendList();
    void addActions();
    void addPrivateChat();
    XFriendItem* row(int index) const;
    void focusTab(int tab);
    void placeActions(int tab);
    void openChatOf(XFriendItem* item);

    // Starts as kFriendNone, which matches no real tab, so the first choice of any tab counts as a
    // change.
    int _tab = kFriendNone;
    // Id, name and head describe one peer and belong together. The public setup writes the id
    // alone, so until the list is handled the name and head can still be empty or belong to the
    // previous peer.
    int _peerId = 0;
    std::string _peerName;
    int _peerHead = 0;
    chat::LinkMap _links;
    bool _talkTouch = false;

    XButton* _tabFriends = nullptr;
    XButton* _tabEnemies = nullptr;
    XButton* _tabStrangers = nullptr;
    XButton* _addFriend = nullptr;
    CCXList* _list = nullptr;
    XTextNode* _count = nullptr;
    XTextNode* _charm = nullptr;
    XButton* _team = nullptr;
    XButton* _flower = nullptr;
    XButton* _maid = nullptr;
    XButton* _view = nullptr;
    XButton* _black = nullptr;
    XButton* _delete = nullptr;
    XButton* _add = nullptr;
    XListChat* _chat = nullptr;
    XRichEdit* _header1 = nullptr;
    XRichEdit* _header2 = nullptr;
    XEditBox* _edit = nullptr;
    engine::Sprite* _talk = nullptr;
    engine::Sprite* _indicator = nullptr;
};
