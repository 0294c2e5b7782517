#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/social_tables.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "ui/layer.h"

class XAniButton;
class XEditBox;

namespace items {
class XBagItem;
}
namespace engine {
struct HttpResponse;
}

// Pages 2 to 4 of the phone pages: the rewards for binding the phone (by role level), for friends who joined on
// the player's invitation (by their number) and for having joined on someone's invitation (by role level), claimable
// first, then in progress, then claimed. The received-invitation page first asks for the inviter's number.

namespace phone {

/// 0 not yet known, 1 in progress, 2 claimed, 3 claimable.
enum RewardState : int { kRewardUnknown = 0, kRewardInProgress = 1, kRewardClaimed = 2, kRewardClaimable = 3 };
using BindRewardState = RewardState;
using ReceiveRewardState = RewardState;
enum class RewardKind { Bind, Invite, Receive };

/// One row of a reward page as the rules order them.
struct RewardRow {
    int id = 0;
    int state = kRewardUnknown;
    /// The first number of the progress label: the own level, or the joined friends.
    int reached = 0;
    /// The second: the record's level or the friends needed.
    int needed = 0;
};

/// The rows of a page's table for a reply: claimable, then in progress, then claimed, each in ascending id.
std::vector<RewardRow> rewardRows(RewardKind kind, const proto::m_phone_info_toc& reply, int ownLevel);
/// The rows before the server answered: every record in ascending id, state 0.
std::vector<RewardRow> firstRows(RewardKind kind, int ownLevel);

class XFriendRewardItem : public XLayer {
public:
    static constexpr engine::Size kSize{619, 114};

    bool init() override;
    void setData(RewardKind kind, const RewardRow& row);
    void onButtonGet();

    int id() const { return _id; }
    int state() const { return _state; }
    XTextNode* progress() const { return _progress; }
    XAniButton* claimButton() const { return _claim; }
    engine::Sprite* stateIcon() const { return _icon; }
    items::XBagItem* cell() const { return _cell; }

private:
    int _id = 0;
    int _state = 0;
    items::XBagItem* _cell = nullptr;
    XTextNode* _desc = nullptr;
    XTextNode* _progress = nullptr;
    XAniButton* _claim = nullptr;
    engine::Sprite* _icon = nullptr;
};

class XFriendBindRewardItem : public XFriendRewardItem {};
class XFriendInviteRewardItem : public XFriendRewardItem {};
class XFriendReceiveRewardItem : public XFriendRewardItem {};

/// The three pages share their list and reply handling.
class XFriendRewardPage : public XLayer {
public:
    explicit XFriendRewardPage(RewardKind kind);
    bool init() override;
    virtual void recv_phone_info(const proto::m_phone_info_toc& reply);

    CCXList* list() const { return _list; }
    XFriendRewardItem* row(int index) const;

protected:
    void fill(const std::vector<RewardRow>& rows);

    RewardKind _kind;
    CCXList* _list = nullptr;
};

class XFriendBindReward : public XFriendRewardPage {
public:
    XFriendBindReward() : XFriendRewardPage(RewardKind::Bind) {}
};

class XFriendInviteReward : public XFriendRewardPage {
public:
    XFriendInviteReward() : XFriendRewardPage(RewardKind::Invite) {}
};

class XFriendReceiveReward : public XFriendRewardPage {
public:
    XFriendReceiveReward();
    ~XFriendReceiveReward() override;
    bool init() override;

    void onButtonSendMessage();
    void sendReceiveReward(const std::string& url, const std::string& body);
    void receiveRewardBackCall(const engine::HttpResponse* response);

    engine::Node* inviterPanel() const { return _panel; }
    XButton* sendButton() const { return _send; }
    XEditBox* inviterBox() const { return _box; }

    void showInviterPanel();
    void recv_phone_info(const proto::m_phone_info_toc& reply) override;

private:
    XLayer* _panel = nullptr;
    XEditBox* _box = nullptr;
    XButton* _send = nullptr;
};

}  // namespace phone
