/*
 * Shows messages in three ways: toasts that rise and fade, a modal box with one or two buttons,
 * and a strip across which a notice scrolls from right to left. Toasts and notices only enter a
 * queue at first; a tick every 0.3 seconds takes them from there, so both need AttachScene before
 * anything appears, and both drop what arrives during a story or without a parent. The box takes
 * its text and callbacks from setup, and closes itself before it runs the callback of the pressed
 * button. The functions at the end lead into the toast queue and the box.
 */
#include "ui/tips.h"
#include "ui/notices.h"

#include <algorithm>

#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "ui/clip_node.h"
#include "ui/font_manager.h"
#include "ui/language_manager.h"
#include "ui/layer_manager.h"
#include "ui/rich_text.h"
#include "ui/ui_environment.h"

namespace {

// An unset hook counts as no story, so toasts and notices also work before the environment is
// filled.
bool storyMode() {
    const auto& flag = uiEnvironment().storyMode;
    return flag && flag();
}

constexpr TextId kTipsTitle{10000019};
constexpr TextId kRechargeText{11000093};
constexpr TextId kBuyTiliText{11000051};
constexpr int kShopPageMall = 1;
constexpr int kShopPageRecharge = 3;

/// A toast's text breaks into lines beyond this width, and its box grows round the text it holds.
constexpr float kToastWidest = 880;
constexpr float kToastMarginX = 28;
constexpr float kToastMarginY = 12;

// Wraps the label first and measures it afterwards, because a new width changes the height that
// the box has to cover. The box grows by scaling its picture and never goes below the picture's
// own size: with a picture 200 wide, a text of 344 needs 344 + 56 = 400, which gives a scale of 2.
void fitToastBox(engine::Node& box, XTextNode& label) {
    if (label.getContentSize().width + 2 * kToastMarginX > kToastWidest) {
        // A text up to 824 wide, which is 880 less both margins, keeps its single line.
        label.setDimensions({kToastWidest - 2 * kToastMarginX, 0});
        label.setAlignment(XTextAlign::Center, XTextVAlign::Top);
    }
    const engine::Size picture = box.getContentSize();
    // Without a picture size the divisions below would have a zero divisor; the box then keeps its
    // scale, though the label is already wrapped.
    if (picture.width <= 0 || picture.height <= 0) return;
    const engine::Size text = label.getContentSize();
    box.setScaleX(std::max(1.0f, (text.width + 2 * kToastMarginX) / picture.width));
    box.setScaleY(std::max(1.0f, (text.height + 2 * kToastMarginY) / picture.height));
}

}  // namespace

// --- XTimerTips -------------------------------------------------------------------------------------------------

XTimerTips* XTimerTips::Instance() {
    // The extra reference is never given back, so the node survives the removal from its parent
    // and can be attached to the next scene.
    static XTimerTips* instance = [] {
        auto* tips = new XTimerTips();
        intrusive_ptr_add_ref(tips);
        tips->setAnchorPoint({0, 0});
        return tips;
    }();
    return instance;
}

// Does nothing while the node still has a parent, so a change of scene needs DeAttachScene first.
// The toasts hang in a holder of 960 x 640 that is stretched to the window on each axis by itself,
// which lets tick place them in that fixed space. In a window of 1920 x 1080 the scales are 2 and
// 1.6875.
void XTimerTips::AttachScene(engine::Node* scene) {
    if (scene == nullptr || getParent() != nullptr) return;
    // A scene that went away without detaching leaves its toasts here; they do not rise again on the new one.
    removeAllChildren(true);
    auto* holder = XLayer::create();
    scene->addChild(holder, kZOrder);
    holder->setContentSize({960, 640});
    holder->setPosition({0, 0});
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    holder->setScale(window.width / 960, window.height / 640);
    holder->addChild(this);
    _holder = holder;
    schedule([this](float) { tick(); }, "toast_tick", 0.3f);
}

// Texts still waiting go together with the toasts on screen, so nothing meant for the old scene
// appears on the next one.
void XTimerTips::DeAttachScene() {
    if (getParent() == nullptr) return;
    _queue.clear();
    removeAllChildren(true);
    removeFromParent(true);
    _holder = nullptr;
}

// A burst of toasts comes out one by one, a tick apart, instead of all on the same spot.
void XTimerTips::showTips(const std::string& text) {
    if (getParent() == nullptr || storyMode()) return;
    _queue.push_back(text);
}

// Takes one text per call. Its toast moves for 0.9 seconds and then fades for 0.6, so with a tick
// every 0.3 seconds about five toasts can be on screen together.
void XTimerTips::tick() {
    if (_queue.empty() || _holder == nullptr) return;
    const std::string text = _queue.front();
    _queue.erase(_queue.begin());
    const engine::Size size = _holder->getContentSize();
    // In the holder's space this is a rise from (480, 370) to (480, 520).
    const engine::Vec2 start{size.width / 2, size.height / 2 + 50}, end{size.width / 2, size.height / 2 + 200};
    auto rise = [&](engine::Node* node) {
        node->setPosition(start);
        addChild(node);
        node->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.9f, end), engine::FadeOut::create(0.6f), engine::RemoveSelf::create()}));
    };
    auto* box = engine::Sprite::create("data/commonui/timertips.png");
    auto* label = XTextNode::create(text, XFontManager::SystemFont(), 20);
    label->setTextColor({255, 255, 0, 255});
    fitToastBox(*box, *label);
    // Box and label are siblings that run the same actions. As a child of the box the label would
    // take on its scale, and the letters would be stretched. The label is added second so that it
    // is drawn over the box.
    rise(box);
    rise(label);
}

// --- XTipsLayer -------------------------------------------------------------------------------------------------

XTipsLayer* XTipsLayer::create() {
    return engine::makeInit<XTipsLayer>();
}

// Builds both buttons, with an empty text and no callbacks behind them; setup has to follow. The
// derived boxes run this first and then call setup themselves.
bool XTipsLayer::init() {
    XPanel::init();
    addBackground("data/commonui/screensmall.png");
    addMaskLayer(kMaskColor);
    _showPos = PANEL_POS_CENTER;
    addLabel(kTipsTitle, {50, 250}, {.size = 24});
    _message = XTextNode::create("", XFontManager::SystemFont(), 24, {400, 125}, XTextAlign::Center, XTextVAlign::Top);
    _message->setPosition({233, 165});
    addChild(_message, 1);
    _ok = XButton::create();
    _ok->setup(engine::Vec2{30, 30}, "data/commonui/askok1.png", "data/commonui/askok2.png", "");
    _ok->_callback = [this](engine::Node* sender) { return onButtonClickAskOk(sender); };
    addChild(_ok, 2);
    _cancel = XButton::create();
    _cancel->setup(engine::Vec2{260, 30}, "data/commonui/askcancel1.png", "data/commonui/askcancel2.png", "");
    _cancel->_callback = [this](engine::Node* sender) { return onButtonClickAskCancel(sender); };
    addChild(_cancel, 2);
    return true;
}

// Expects a box fresh from init: TIPS_OK moves one button and hides the other, and no value of
// `buttons` puts them back.
void XTipsLayer::setup(const std::string& text, int buttons, std::function<void()> onOk,
                       std::function<void()> onCancel) {
    if (buttons == TIPS_OK) {
        // Halfway between the two buttons' own places, 30 and 260.
        _ok->setPosition({145, 30});
        _cancel->setVisible(false);
    }
    _message->setString(text);
    _onOk = std::move(onOk);
    _onCancel = std::move(onCancel);
}

bool XTipsLayer::onButtonClickAskOk(engine::Node*) {
    return answer(_onOk);
}

bool XTipsLayer::onButtonClickAskCancel(engine::Node*) {
    return answer(_onCancel);
}

// Both buttons end here. The order is close, callback, held screens, so a box that the callback
// opens comes before them. The held list is emptied before close() because close() opens whatever
// it still finds there, which would put those screens ahead of the callback.
bool XTipsLayer::answer(const std::function<void()>& callback) {
    // Closing may release the last reference to the box while its own button is still inside this
    // call; the hold keeps it until the return.
    engine::Ptr<XTipsLayer> hold(this);
    // `callback` refers to a member of the box, so a copy is taken that stays whole even if the
    // callback sets the box up again.
    auto answered = callback;  // closing first lets the callback open another box at once
    auto waiting = std::move(_afterClose);
    _afterClose.clear();
    close();
    if (answered) answered();
    for (auto& open : waiting) open();
    return true;
}

// Also serves a box that is closed without an answer: the held screens open and neither callback
// runs. The loop goes over a local list, so it does not depend on the box after XPanel::close, and
// a second close finds nothing to open again.
void XTipsLayer::close() {
    auto waiting = std::move(_afterClose);
    _afterClose.clear();
    XPanel::close();
    for (auto& open : waiting) open();
}

XRechargeTipsLayer* XRechargeTipsLayer::create() {
    return engine::makeInit<XRechargeTipsLayer>();
}

bool XRechargeTipsLayer::init() {
    XTipsLayer::init();
    _ok->setTexture(XButtonState::Normal, "data/commonui/askcz1.png");
    _ok->setTexture(XButtonState::Pressed, "data/commonui/askcz2.png");
    setup(XLanguageManager::Instance()->getText(kRechargeText.value), TIPS_OK_CANCEL,
          [] {
              // The hook is looked up at the press and not when the box is made. Without a shop,
              // OK just closes the box, as cancel does with its empty callback.
              if (uiEnvironment().openShop) uiEnvironment().openShop(kShopPageRecharge, false);
          },
          {});
    return true;
}

XBuyTiliTipsLayer* XBuyTiliTipsLayer::create() {
    return engine::makeInit<XBuyTiliTipsLayer>();
}

// Keeps the ordinary OK picture, and its shop page replaces the open page instead of being pushed
// over it.
bool XBuyTiliTipsLayer::init() {
    XTipsLayer::init();
    setup(XLanguageManager::Instance()->getText(kBuyTiliText.value), TIPS_OK_CANCEL,
          [] {
              if (uiEnvironment().openShop) uiEnvironment().openShop(kShopPageMall, true);
          },
          {});
    return true;
}

// --- XMarqueeTips -----------------------------------------------------------------------------------------------

XMarqueeTips* XMarqueeTips::instance = nullptr;

XMarqueeTips* XMarqueeTips::create() {
    return engine::makeInit<XMarqueeTips>();
}

// The newest strip becomes the shared one.
XMarqueeTips::XMarqueeTips() {
    instance = this;
}

// An older strip that dies after a newer one was made must leave the newer one's pointer alone.
XMarqueeTips::~XMarqueeTips() {
    if (instance == this) instance = nullptr;
}

// The strip does not add itself to the node it is given. Until a caller has put it under a parent,
// showTips drops every notice.
void XMarqueeTips::AttachScene(engine::Node*) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setContentSize({960, 50});
    setPosition({0, window.height - 150});
    setScale(window.width / 960, window.height / 640);
    schedule([this](float) { tick(); }, "marquee_tick", 0.3f);
    registerTouchListener(false);
    _dragging = false;
}

// Has to run while the strip still has its parent, as it returns at once without one. `_active` is
// reset by hand because removing the children also ends the scroll whose last step would have
// cleared it; left set, it would keep tick from starting another notice.
void XMarqueeTips::DeAttachScene() {
    if (getParent() == nullptr) return;
    unschedule("marquee_tick");
    _active = false;
    _queue.clear();
    removeAllChildren(true);
}

void XMarqueeTips::showTips(const std::string& markup) {
    if (getParent() == nullptr || storyMode()) return;
    _queue.push_back(markup);
}

// Takes a touch only on the strip and while a notice scrolls; the move handler relies on the flag
// set here.
bool XMarqueeTips::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!_active || !getGlobalBoundingBox().containsPoint(touch->getLocation())) return false;
    _dragging = true;
    return true;
}

// Drags the strip up and down by the finger's way since the last event, within its parent. With a
// parent 640 high and a panel scale of 1, the position stays between 0 and 590. The inner max
// keeps the upper bound from falling below the lower one, which std::clamp does not allow.
void XMarqueeTips::ccxTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!_active || !_dragging || getParent() == nullptr) return;
    const float top = getParent()->getContentSize().height - 50 * uiEnvironment().uiScale;
    const float y = getPositionY() + touch->getLocation().y - touch->getPreviousLocation().y;
    setPositionY(std::clamp(y, 0.0f, std::max(top, 0.0f)));
}

void XMarqueeTips::ccxTouchEnded(engine::Touch*, engine::Event*) {
    _dragging = false;
}

// Starts the front notice when none is running. The notice stays at the front of the queue while
// it scrolls, and the action's last step removes it.
void XMarqueeTips::tick() {
    if (_queue.empty() || _active) return;
    removeAllChildren(true);
    auto* background = engine::Sprite::create("data/commonui/marqueetips.png");
    background->setAnchorPoint({0, 0});
    background->setPosition({0, 0});
    addChild(background);
    const engine::Size b = background->getContentSize();
    // The clip leaves out one point at either side of the picture; the max covers a picture
    // narrower than two points.
    auto* clip = XClipRect::create({1, 0, std::max(b.width - 2, 0.0f), b.height});
    addChild(clip, 1);
    auto* notice = XRichText::create();
    notice->setString(_queue.front(), XFontManager::TTFFont(), 28, 0xFFFFFF, true, {});
    notice->setAnchorPoint({0, 0});
    // The text starts just beyond the right end, outside the clip, and enters from there.
    notice->setPosition({b.width, 10});
    clip->addChild(notice);
    notice->formatText();
    const engine::Size t = notice->getContentSize();
    _active = true;
    // The way covers the strip and the whole text, so the end of the text leaves on the left too.
    // With a strip of 960 and a text of 340 it is 1300 points, or 13 seconds at a speed of 100.
    const int distance = static_cast<int>(b.width + t.width);
    // A speed of 0 or less from the configuration would give no usable duration: such a notice takes the default
    // speed instead of scrolling for ever or never ending.
    int speed = uiEnvironment().marqueeSpeed ? uiEnvironment().marqueeSpeed() : 100;
    if (speed <= 0) speed = 100;
    const float duration = static_cast<float>(distance) / static_cast<float>(speed);
    notice->runAction(engine::Sequence::create(
        {engine::MoveBy::create(duration, {static_cast<float>(-distance), 0}), engine::CallFunc::create([this] {
             if (!_queue.empty()) _queue.erase(_queue.begin());
             _active = false;
             // With more notices waiting, the old strip may stay, since the next tick clears it
             // before it builds the new one.
             if (_queue.empty()) {
                 // Removing the strip's children ends this very action: leave that to the next frame.
                 scheduleOnce([this](float) { removeAllChildren(true); }, 0, "marquee_clear");
             }
         })}));
}

// --- Helpers ----------------------------------------------------------------------------------------------------

void toast(TextId id) {
    XTimerTips::Instance()->showTips(XLanguageManager::Instance()->getText(id.value));
}

void toast(const std::string& text) {
    XTimerTips::Instance()->showTips(text);
}

// An empty `onCancel` is what makes a box with one button; a caller who wants a cancel button
// without effect passes a callback that does nothing. The box is already showing when it is
// returned, and openAfterClose can still be called on it.
XTipsLayer* messageBox(const std::string& text, std::function<void()> onOk, std::function<void()> onCancel) {
    auto* box = XTipsLayer::create();
    const int buttons = onCancel ? TIPS_OK_CANCEL : TIPS_OK;
    box->setup(text, buttons, std::move(onOk), std::move(onCancel));
    box->show();
    return box;
}

XTipsLayer* messageBox(TextId id, std::function<void()> onOk, std::function<void()> onCancel) {
    return messageBox(XLanguageManager::Instance()->getText(id.value), std::move(onOk), std::move(onCancel));
}
