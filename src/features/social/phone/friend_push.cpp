#include "features/social/phone/friend_push.h"

#include "features/character/role_cache.h"
#include "features/social/phone/friend_invited.h"
#include "features/social/phone/friend_rewards.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "ui/button.h"
#include "ui/tab_button.h"

namespace phone {

namespace {

constexpr engine::Vec2 kBadgeAt{102, 10};
constexpr float kTabScale = 112.0f / 120;

template <class T>
XLayer* makePage() {
    return createScreen<T>();
}

}  // namespace

XFriendPush::XFriendPush() {
    listen(&XFriendPush::recv_phone_info);
}

bool XFriendPush::init() {
    if (!XLayer::init()) return false;
    setContentSize({746, 580});
    _tabs = addTabs({{"data/activity/friendpush/invitefriend1.png", "data/activity/friendpush/invitefriend2.png"},
                     {"data/activity/friendpush/bindreward1.png", "data/activity/friendpush/bindreward2.png"},
                     {"data/activity/friendpush/invitedreward1.png", "data/activity/friendpush/invitedreward2.png"},
                     {"data/activity/friendpush/receivedreward1.png", "data/activity/friendpush/receivedreward2.png"}},
                    {10, 510}, {146, 0}, [this](int index) { setChild(index + 1); });
    // The row of tabs 146 apart would end against the hub's close button: each tab is drawn 112 points wide.
    for (int i = 0; i < _tabs->count(); ++i) _tabs->tab(i)->setScale(kTabScale);
    for (int i = 1; i < 4; ++i) _tabs->tab(i)->bindTips("data/commonui/info.png", kBadgeAt);
    showBadges();
    setChild(kPageInvite);
    return true;
}

void XFriendPush::showBadges() {
    const auto* role = XRoleCache::Instance();
    _tabs->tab(1)->showTips(role->_tipPhoneBindReward);
    _tabs->tab(2)->showTips(role->_tipPhoneInviteReward);
    _tabs->tab(3)->showTips(role->_tipPhoneReceiveReward);
}

void XFriendPush::setChild(int page) {
    if (_page != nullptr && page == _shown) return;
    if (_page != nullptr) _page->removeFromParent();
    _page = nullptr;
    _shown = page;
    XLayer* made = nullptr;
    switch (page) {
        case kPageInvite:
            made = makePage<XFriendInvited>();
            break;
        case kPageBind:
            made = makePage<XFriendBindReward>();
            break;
        case kPageInviteReward:
            made = makePage<XFriendInviteReward>();
            break;
        case kPageReceiveReward:
            made = makePage<XFriendReceiveReward>();
            break;
        default:
            return;
    }
    if (made == nullptr) return;
    addChild(made, 1);
    _page = made;
    // Focusing the tab calls back here, where the page shown ends it.
    _tabs->select(page - 1);
}

void XFriendPush::recv_phone_info(const proto::m_phone_info_toc& /*reply*/) {
    showBadges();
}

}  // namespace phone
