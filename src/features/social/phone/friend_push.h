#pragma once

#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "ui/layer.h"

class XTabHost;

// The phone binding and invitation page of the activity screen: four tabs (invitation, binding rewards,
// invitation rewards, received-invitation rewards) over one sub-page; the reward tabs carry red dots.

namespace phone {

/// 1 phone verification and invitation, 2 binding rewards, 3 invitation rewards, 4 received-invitation rewards.
enum XInfoPages : int { kPageInvite = 1, kPageBind = 2, kPageInviteReward = 3, kPageReceiveReward = 4 };

class XFriendPush : public XLayer {
public:
    XFriendPush();
    bool init() override;

    void setChild(int page);
    void recv_phone_info(const proto::m_phone_info_toc& reply);

    engine::Node* page() const { return _page; }
    XTabHost* tabs() const { return _tabs; }

private:
    void showBadges();

    XTabHost* _tabs = nullptr;
    engine::Node* _page = nullptr;
    int _shown = 0;
};

}  // namespace phone
