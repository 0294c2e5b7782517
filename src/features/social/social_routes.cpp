// The screen functions of chat and friends: the chat panel, the big-face picker, the loudspeaker dialog, the friend
// panel (also on a private chat) and the send-flowers dialog.

#include "features/social/chat/big_face.h"
#include "features/social/chat/chat_manager.h"
#include "features/social/chat/chat_panel.h"
#include "features/social/chat/loudspeaker.h"
#include "features/social/friends/friend_panel.h"
#include "features/social/friends/send_flower.h"
#include "features/social/social_tags.h"
#include "game/navigation.h"
#include "ui/layer_manager.h"

namespace nav {

void openChat() {
    if (LayerManager::Instance()->getDialogByTag(XChatFullLayer::kTag) != nullptr) return;
    if (auto* panel = XChatFullLayer::create()) panel->show();
}

// A country chat event blinks the role head's country button; its tap opens the chat on the country's tab.
void openCountryChat() {
    XChatManager::Instance()->_currentChannel = kChatFaction;
    if (auto* open = dynamic_cast<XChatFullLayer*>(LayerManager::Instance()->getDialogByTag(XChatFullLayer::kTag))) {
        open->changeChannel(kChatFaction);
        return;
    }
    openChat();
}

void openBigFace(std::function<void(const std::string&)> onPick) {
    auto* picker = XBigFace::create();
    if (!picker) return;
    picker->setCallback(std::move(onPick));
    picker->push();
}

void openLoudspeaker(int goodsId) {
    auto* dialog = XSendLabaLayer::create();
    if (!dialog) return;
    dialog->setLabaID(goodsId);
    // At the top of the screen.
    dialog->_showPos = {-1, 640 - dialog->getContentSize().height};
    dialog->show();
}

void openFriends() {
    if (LayerManager::Instance()->getDialogByTag(social::kTagFriendPanel) != nullptr) return;
    if (auto* panel = XFriend::create()) panel->show();
}

void openFriendChat(int roleId) {
    LayerManager::Instance()->closePanel(social::kTagFriendPanel);
    auto* panel = XFriend::create();
    if (!panel) return;
    panel->setup(roleId);
    panel->show();
}

void openSendFlower(int roleId, const std::string& name, int head) {
    auto* dialog = XSendFlower::create();
    if (!dialog) return;
    dialog->setup(roleId, name, head);
    dialog->show();
}

}  // namespace nav
