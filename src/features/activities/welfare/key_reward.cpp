/*
 * Takes a typed gift code, sends it to the server and reports success when the reply arrives. The
 * constructor registers the reply handler and init builds the edit box that both the button
 * handler and the reply handler use, so init must have succeeded before either runs.
 */
#include "features/activities/welfare/key_reward.h"

#include "data/game_config.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/items/bag_cache.h"
#include "features/services/game_services.h"
#include "protocol/messages/chat_friend_mail/m_newcomer_activate_code_toc.h"
#include "protocol/messages/chat_friend_mail/m_newcomer_activate_code_tos.h"
#include "ui/edit_box.h"
#include "ui/font_manager.h"
#include "ui/rich_edit.h"

namespace activities {

namespace {
constexpr TextId kEmptyCode{11000166};
constexpr TextId kBagIsFull{11002100};
constexpr TextId kRedeemed{11003010};
constexpr int kHelpId = 25;
constexpr float kPlaceholderSize = 36;
}  // namespace

XKeyReward::XKeyReward() {
    listen(&XKeyReward::recv_newcomer_activate_code);
}

bool XKeyReward::init() {
    if (!XLayer::init()) return false;
    addPicture("data/activity/code/title.png", {40, 460});
    _edit = XEditBox::create({435, 50}, "data/activity/code/key.png");
    _edit->setAnchorPoint({0, 0});
    _edit->setPosition({117, 364});
    _edit->setFontColor(engine::Color3B::BLACK);
    _edit->setFont(XFontManager::TTFFont(), kPlaceholderSize);
    // Limits the input to 27 characters.
    _edit->setMaxLength(kMaxLength);
    addChild(_edit, 2);
    addPicture("data/activity/code/dest.png", {12, 20});
    _tips = addRichEdit({35, 30, 595, 175}, 22, 0xffffff);
    _tips->setString(data::XGameConfigXml::Instance()->keyTipsText);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png"}, {568, 460}, &XKeyReward::onButtonHelp);
    addButton({"data/activity/code/active1.png", "data/activity/code/active2.png"}, {235, 260},
              &XKeyReward::OnButtonClickActive);
    return true;
}

// Checks run from the cheapest refusal on: an empty field or a full bag ends with a toast and
// sends nothing. With a full bag the typed code stays in the field, so the player can make room
// and touch again.
void XKeyReward::OnButtonClickActive() {
    const std::string code = _edit->getText();
    if (code.empty()) return features::toastText(kEmptyCode.value);
    if (items::XBagCache::Instance()->isFull()) return features::toastText(kBagIsFull.value);
    // Sent as typed: the server judges the code.
    send_newcomer_activate_code(code);
    // Cleared without waiting for the reply, so a second touch meets the empty-code check instead
    // of sending the same code twice.
    _edit->setText("");
}

void XKeyReward::send_newcomer_activate_code(const std::string& code) {
    proto::m_newcomer_activate_code_tos message;
    message.m_code = code;
    features::sendMessage(message);
}

void XKeyReward::recv_newcomer_activate_code(const proto::m_newcomer_activate_code_toc&) {
    // Also drops whatever was typed between the request and this reply.
    _edit->setText("");
    // Only a granted code comes this far; its goods and money have reached the bag before this reply.
    features::toastText(kRedeemed.value);
}

void XKeyReward::onButtonHelp() {
    welfareHost().openHelp(kHelpId);
}

}  // namespace activities
