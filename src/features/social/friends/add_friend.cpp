/*
 * Sends friend requests, either to a typed name or to a role picked from a page the server
 * recommends. init() asks for the first page; a reply goes to recv_friend_recommend(), which
 * replaces _page and rebuilds _cells from it, and the apply buttons carry the index of their role
 * in _page. Names asked from a page go into XFriendCache, so their mark outlives both the page and
 * the panel.
 */
#include "features/social/friends/add_friend.h"

#include <algorithm>

#include "features/character/head_picture.h"
#include "features/services/game_services.h"
#include "features/social/friends/friend_cache.h"
#include "features/social/social_tags.h"
#include "protocol/messages/chat_friend_mail/m_friend_recommend_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_recommend_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_tos.h"
#include "ui/edit_box.h"
#include "ui/font_manager.h"
#include "ui/text_format.h"
#include "ui/word_filter.h"

namespace {

constexpr int kTextNoName = 11000166;
constexpr int kTextBadName = 11000167;
constexpr int kTextJob = 12000060;
constexpr int kTextLevel = 17000034;
constexpr float kColumn = 450;
constexpr float kRow = 106;

void send_friend_request(const std::string& name) {
    proto::m_friend_request_tos ask;
    ask.m_role_name = name;
    features::sendMessage(ask);
}

void send_friend_recommend() {
    features::sendMessage(proto::m_friend_recommend_tos{});
}

}  // namespace

XAddFriend* XAddFriend::create() {
    return createScreen<XAddFriend>();
}

XAddFriend::XAddFriend() {
    setTag(social::kTagAddFriend);
    listen(&XAddFriend::recv_friend_recommend);
}

bool XAddFriend::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addFrame("data/commonui/frame8.png");
    addMaskLayer(kMaskColor);
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    addTitle(PANEL_POS_TITLE, "data/friend/add/title.png");
    _name = XEditBox::create({253, 45}, "data/friend/add/input.png");
    _name->setAnchorPoint({0, 0});
    _name->setPosition({250, 470});
    _name->setMaxLength(12);
    _name->setNormalMode(true);
    _name->setFontColor(engine::Color3B::BLACK);
    addChild(_name, 3);
    addButton({"data/friend/add/ok1.png", "data/friend/add/ok2.png", ""}, {550, 460}, &XAddFriend::onButtonAdd);
    addButton({"data/friend/add/next1.png", "data/friend/add/next2.png", ""}, {660, 370}, &XAddFriend::onButtonNext);
    _cells = XLayer::create();
    addChild(_cells, 2);
    addPicture("data/friend/add/recommend.png", {385, 385});
    addPicture("data/friend/add/line.png", {296, 365});
    // Asked last, because the reply's handler clears and fills _cells, which has to exist by then.
    send_friend_recommend();
    return true;
}

// The typed name isn't added to _askedNames, so a page that recommends this role still offers its
// apply button. A refused name is wiped from the box; an empty one just brings the hint.
void XAddFriend::onButtonAdd() {
    const std::string name = _name->getText();
    if (name.empty()) return features::toastText(kTextNoName);
    if (!XWordfilterManager::Instance()->checkWordAllow(name)) {
        _name->setText("");
        return features::toastText(kTextBadName);
    }
    send_friend_request(name);
}

void XAddFriend::onButtonNext() {
    send_friend_recommend();
}

void XAddFriend::onButtonApply(int index) {
    // The index was fixed when the button was made, so it is checked against the page held now.
    if (index < 0 || index >= static_cast<int>(_page.m_roles.size())) return;
    const std::string name = _page.m_roles[static_cast<std::size_t>(index)].m_role_name;
    send_friend_request(name);
    XFriendCache::Instance()->_askedNames.push_back(name);
    // The button is found by its tag, which recv_friend_recommend() sets to the index. It is
    // hidden rather than removed, since this code runs from the button's own callback.
    if (auto* button = dynamic_cast<XButton*>(_cells->getChildByTag(index))) {
        _cells->addPicture("data/friend/add/do.png", button->getPosition(), 3);
        button->setVisible(false);
    }
}

void XAddFriend::recv_friend_recommend(const proto::m_friend_recommend_toc& reply) {
    _page = reply;
    // Drops the old cells with their buttons, whose indexes refer to the page just replaced.
    _cells->removeAllChildren();
    const std::string font = XFontManager::SystemFont();
    const auto& asked = XFriendCache::Instance()->_askedNames;
    for (std::size_t i = 0; i < _page.m_roles.size(); ++i) {
        const auto& role = _page.m_roles[i];
        // Cells fill left to right, then downwards: role 3 gets c = 450 * (3 % 2) = 450 and r =
        // -106 * (3 / 2) = -106, the second column of the second row.
        const float c = kColumn * static_cast<float>(i % 2);
        const float r = -kRow * static_cast<float>(i / 2);
        _cells->addPicture("data/friend/add/addfriend.png", {30 + c, 250 + r});
        const std::string icon = XHeadPicture::headIcon(role.m_role_id, role.m_head, role.m_category);
        if (!icon.empty()) {
            auto* head = _cells->addPicture(icon, {46 + c, 265 + r}, 1);
            const auto size = head->getContentSize();
            // Each axis is fitted to 70 on its own, so a 140 by 100 picture is scaled by 0.5 and
            // 0.7. A picture without a size is left alone, which avoids a division by zero.
            if (size.width > 0 && size.height > 0) head->setScale(70 / size.width, 70 / size.height);
        }
        _cells->addPicture("data/friend/add/headframe.png", {44 + c, 263 + r}, 2);
        _cells->addLabel(role.m_role_name, {140 + c, 305 + r}, {.size = 24, .font = font, .box = {150, 30}});
        // The class names of the sample run longer than the room before the level: the level stands after them.
        _cells->addLabel(textOf(textIdAt(kTextJob, role.m_category)), {140 + c, 265 + r}, {.size = 20, .font = font});
        _cells->addLabel(formatText(TextId{kTextLevel}, role.m_level), {262 + c, 265 + r}, {.size = 20, .font = font});
        const engine::Vec2 at{330 + c, 260 + r};
        const int index = static_cast<int>(i);
        auto* apply = _cells->addButton({"data/friend/add/apply1.png", "data/friend/add/apply2.png", ""}, at,
                                        [this, index] { onButtonApply(index); });
        apply->setTag(index);
        // Matched by name, as _askedNames holds no ids. The cell then looks the way
        // onButtonApply() leaves it after a tap.
        if (std::find(asked.begin(), asked.end(), role.m_role_name) != asked.end()) {
            _cells->addPicture("data/friend/add/do.png", at, 3);
            apply->setVisible(false);
        }
    }
}
