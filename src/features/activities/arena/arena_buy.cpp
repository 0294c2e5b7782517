/*
 * Lets the player choose how many extra challenges to buy, prices them in silver and sends the
 * request. SetBuyTimes brings the limit and the unit price; stepping and typing both change
 * _chosen and then pass through updateInfo, which clamps the count, rewrites the field and hands
 * the total to updateMoney, where the confirm button is decided. No silver or challenge count
 * changes here: the dialog stays open after a request until the reply closes it.
 */
#include "features/activities/arena/arena_buy.h"

#include <climits>

#include "features/activities/arena/arena_rules.h"
#include "features/items/bag_cache.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "protocol/messages/dungeon_arena/m_jingji_buy_times_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_buy_times_tos.h"
#include "ui/font_manager.h"

namespace activities {

namespace {
constexpr int kAllowanceCaption = 11000240;
const engine::Color3B kRed{255, 0, 0};
}  // namespace

XHSLJBuyTimesLayer* XHSLJBuyTimesLayer::create() {
    return createScreen<XHSLJBuyTimesLayer>();
}

XHSLJBuyTimesLayer::XHSLJBuyTimesLayer() {
    setTag(kTag);
    listen(&XHSLJBuyTimesLayer::recv_jingji_buy_times);
}

bool XHSLJBuyTimesLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screensmall.png");
    addPicture("data/dungeon/hslj/challenge.png", {33, 100});
    addPicture("data/dungeon/hslj/sprname.png", {50, 157});
    auto* plus = addButton({"data/shop/shop/buyadd1.png", "data/shop/shop/buyadd2.png"}, centre(365, 170),
                           &XHSLJBuyTimesLayer::onButtonAdd);
    auto* minus = addButton({"data/shop/shop/buysub1.png", "data/shop/shop/buysub2.png"}, centre(150, 170),
                            &XHSLJBuyTimesLayer::onButtonSub);
    for (auto* step : {plus, minus}) {
        step->_clickInterval = 0;
        step->setLocalZOrder(1);
    }
    addPicture("data/shop/shop/edit.png", XPlace({250, 145}, {0, 0}));
    _field = XTextField::textFieldWithPlaceHolder("", {60, 40}, XTextAlign::Center, XFontManager::TTFFont(), 36);
    _field->setAnchorPoint({0.5f, 0.5f});
    _field->setPosition({300, 170});
    _field->setNumberMode(true);
    // The field reports edits to this panel, so typed text arrives in the two onTextField handlers
    // and follows the same path as the step buttons.
    _field->_delegate = this;
    _field->setString("1");
    addChild(_field, 1);
    addPicture("data/shop/shop/silver.png", {150, 110});
    _price = addLabel(std::string{}, {190, 112}, {.size = 28});
    _allowCaption = addLabel(TextId{kAllowanceCaption}, XPlace({325, 112}, {1, 0}), {.size = 28});
    _allowValue = addLabel(std::string{}, {340, 112}, {.size = 28});
    // Both allowance labels stay hidden until updateInfo has a real limit to print.
    _allowCaption->setVisible(false);
    _allowValue->setVisible(false);
    addButton({"data/shop/shop/askcan1.png", "data/shop/shop/askcan2.png"}, {255, 20}, [this] { close(); });
    _confirm = addButton({"data/shop/shop/askok1.png", "data/shop/shop/askok2.png", "data/shop/shop/askok3.png"},
                         {40, 20}, &XHSLJBuyTimesLayer::onButtonBuy);
    return true;
}

void XHSLJBuyTimesLayer::SetBuyTimes(int allowed) {
    _unitPrice = kChallengePrice;
    _allowed = allowed;
    // The count starts from what the field holds, which is the "1" written by init, so the panel
    // must be initialised before this call.
    _chosen = _field->getInt();
    updateInfo();
}

void XHSLJBuyTimesLayer::updateInfo() {
    _field->setNumberMode(true, 1, _allowed);
    _allowCaption->setVisible(true);
    _allowValue->setVisible(true);
    // The count is clamped before it is printed or priced, so callers may leave _chosen outside
    // the limit and rely on this step.
    _chosen = clampChallengeCount(_chosen, _allowed);
    _allowValue->setString(std::to_string(_allowed));
    _field->setString(std::to_string(_chosen));
    // The price is widened before the multiplication; two int factors could overflow before the
    // result reached the long long parameter.
    updateMoney(static_cast<long long>(_unitPrice) * _chosen);
}

void XHSLJBuyTimesLayer::updateMoney(long long cost) {
    _price->setString(items::itemsHost().formatSilver(cost));
    // The button is switched off first, so the early return for too little silver leaves it off.
    // Otherwise canBuyChallenges gives the final answer from the silver, cost, count and limit.
    _confirm->setEnable(false);
    const long long silver = items::XBagCache::Instance()->silver();
    if (silver < cost) {
        _price->setTextColor(engine::Color4B(kRed));
        return;
    }
    _confirm->setEnable(canBuyChallenges(silver, cost, _chosen, _allowed));
    _price->setTextColor(engine::Color4B(engine::Color3B::WHITE));
}

void XHSLJBuyTimesLayer::onButtonAdd() {
    // This guard only prevents integer overflow; the day's limit is applied by the clamp in
    // updateInfo.
    if (_chosen < INT_MAX) ++_chosen;
    updateInfo();
}

void XHSLJBuyTimesLayer::onButtonSub() {
    if (_chosen > 1) --_chosen;
    updateInfo();
}

void XHSLJBuyTimesLayer::onButtonBuy() {
    send_jingji_buy_times(_chosen);
}

void XHSLJBuyTimesLayer::send_jingji_buy_times(int count) {
    proto::m_jingji_buy_times_tos request;
    request.m_times = count;
    features::sendMessage(request);
}

bool XHSLJBuyTimesLayer::onTextFieldInputText(XTextField*, const std::string& text) {
    _chosen = saturatingAtoi(text);
    updateInfo();
    return true;  // the field shows the count as updateInfo left it
}

bool XHSLJBuyTimesLayer::onTextFieldInputBackward(XTextField*, const std::string& text) {
    _chosen = saturatingAtoi(text);
    updateInfo();
    return false;
}

// The bought count is not read here. XHSLJPage listens to the same message and adds it to the
// challenges left.
void XHSLJBuyTimesLayer::recv_jingji_buy_times(const proto::m_jingji_buy_times_toc&) {
    close();
}

}  // namespace activities
