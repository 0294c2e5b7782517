/*
 * Shows two daily stamina windows and collects the gift of the open one. The panel reply records
 * which gifts are taken and starts a one-second tick; each tick passes the server's hour to
 * brushFrameShow, which sets the row texts, the button and _open. The button sends the number held
 * in _open, and the collect reply resets it to 0 so that the next tick draws the page afresh.
 */
#include "features/activities/welfare/motel_page.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/table_context.h"
#include "features/activities/welfare/welfare_rules.h"
#include "features/services/game_services.h"
#include "protocol/messages/login_system/m_system_reward_get_tili_toc.h"
#include "protocol/messages/login_system/m_system_reward_get_tili_tos.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_tos.h"
#include "ui/font_manager.h"
#include "ui/language_manager.h"

namespace activities {

namespace {

constexpr int kToCome = 11000255;
constexpr int kOver = 11000256;
constexpr int kCollected = 17000030;
constexpr int kOpen = 17000031;
constexpr TextId kCollectedToast{11000387};
constexpr const char* kTickKey = "motel_tick";
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kGreen{0, 255, 0};

// A window without a start counts as starting at 24, an hour the clock never reaches, so its row
// stays "to come".
int startOf(const std::vector<int>& window) {
    return window.empty() ? 24 : window[0];
}
// The end hour is exclusive: with 14 as the end, the window is over from 14:00. A missing end
// counts as midnight.
int endOf(const std::vector<int>& window) {
    return window.size() < 2 ? 24 : window[1];
}

}  // namespace

XMotel::XMotel() {
    setTag(kTag);
    listen(&XMotel::recv_system_reward_get_tili);
    listen(&XMotel::recv_system_reward_tili_panel);
}

XMotel::~XMotel() {
    unschedule(kTickKey);
}

bool XMotel::init() {
    if (!XLayer::init()) return false;
    addBackground("data/activity/motel/motelbg.png");
    const XLabelStyle style{.size = 30, .font = XFontManager::SystemFont(), .anchor = {0.5f, 0.5f}};
    addPicture("data/activity/motel/fg.png", {31, 360});
    addLabel(TextId{11000257}, {235, 397}, style);
    // Both state texts stay empty until the panel reply sets them off.
    _state1 = addLabel(std::string{}, {455, 397}, style);
    addPicture("data/activity/motel/fg.png", {31, 260});
    addLabel(TextId{11000258}, {235, 297}, style);
    _state2 = addLabel(std::string{}, {455, 297}, style);
    _button =
        addButton({"data/activity/motel/tili1.png", "data/activity/motel/tili2.png", "data/activity/motel/tili3.png"},
                  {228, 35}, &XMotel::onButtonGeted);
    send_system_reward_tili_panel();
    return true;
}

void XMotel::send_system_reward_tili_panel() {
    features::sendMessage(proto::m_system_reward_tili_panel_tos{});
}

void XMotel::send_system_reward_get_tili(int window) {
    proto::m_system_reward_get_tili_tos collect;
    collect.m_index = window;
    features::sendMessage(collect);
}

void XMotel::onButtonGeted() {
    // _open is 0 before the first reply, outside the windows and just after a collect, so a touch
    // then sends nothing.
    if (_open == 1 || _open == 2) send_system_reward_get_tili(_open);
}

void XMotel::setState(XTextNode* label, int text, engine::Color3B colour) {
    label->setString(XLanguageManager::Instance()->getText(text));
    label->setTextColor(engine::Color4B(colour));
}

// Uses the server's time, so changing the device clock does not move the windows.
void XMotel::updatetime(float) {
    brushFrameShow(data::tableContext().localTime(data::tableContext().serverTime()).tm_hour);
}

void XMotel::brushFrameShow(int hour) {
    const auto& tili = data::XGameConfigXml::Instance()->tiLi;
    // Where the windows overlap the first one is served, so the page does not flip between them.
    const int window = staminaWindow(tili.activateTime1, tili.activateTime2, hour);
    // An open window is drawn once, on entry, and later ticks return here. Window 0 is drawn on
    // each tick, because the rows still change between "to come" and "over" while nothing is open.
    if (window == _open && window != 0) return;
    if (window == 1) {
        _open = 1;
        if (_collected1) {
            setState(_state1, kCollected, kRed);
            _button->setEnable(false);
        } else {
            setState(_state1, kOpen, kGreen);
            _button->setEnable(true);
        }
        setState(_state2, kToCome, engine::Color3B::WHITE);
        return;
    }
    if (window == 2) {
        _open = 2;
        if (_collected2) {
            setState(_state2, kCollected, kRed);
            _button->setEnable(false);
        } else {
            setState(_state2, kOpen, kGreen);
            _button->setEnable(true);
        }
        // While the second window is open the first row reads "over", even if its gift was
        // collected.
        setState(_state1, kOver, kRed);
        return;
    }
    _open = 0;
    _button->setEnable(false);
    // With windows 12 to 14 and 18 to 20, hour 10 shows both to come, hour 15 shows the first over
    // and the second to come, and hour 21 shows both over.
    if (hour < startOf(tili.activateTime1)) {
        setState(_state1, kToCome, engine::Color3B::WHITE);
        setState(_state2, kToCome, engine::Color3B::WHITE);
    } else if (hour >= endOf(tili.activateTime1) && hour < startOf(tili.activateTime2)) {
        setState(_state1, kOver, kRed);
        setState(_state2, kToCome, engine::Color3B::WHITE);
    } else {
        setState(_state1, kOver, kRed);
        setState(_state2, kOver, kRed);
    }
}

void XMotel::recv_system_reward_tili_panel(const proto::m_system_reward_tili_panel_toc& reply) {
    const auto& taken = reply.m_taken;
    _collected1 = std::find(taken.begin(), taken.end(), 1) != taken.end();
    _collected2 = std::find(taken.begin(), taken.end(), 2) != taken.end();
    // Draws at once instead of waiting a second for the first tick. The taken flags must be set
    // before this, since an open window is not drawn again while _open stays the same.
    updatetime(0);
    schedule([this](float dt) { updatetime(dt); }, kTickKey, 1.0f);
}

void XMotel::recv_system_reward_get_tili(const proto::m_system_reward_get_tili_toc& reply) {
    features::toastText(kCollectedToast.value);
    // The reply may name both windows; a number other than 1 or 2 is ignored.
    for (int window : reply.m_taken) {
        if (window == 1) {
            _collected1 = true;
            setState(_state1, kCollected, kRed);
            _button->setEnable(false);
        } else if (window == 2) {
            _collected2 = true;
            setState(_state2, kCollected, kRed);
            _button->setEnable(false);
        }
    }
    // Makes the next tick pass the early return in brushFrameShow and draw from the new flags;
    // until then a touch sends nothing.
    _open = 0;
}

}  // namespace activities
