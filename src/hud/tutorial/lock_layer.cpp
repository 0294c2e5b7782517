/*
 * Lays one tutorial step over the screen: a darkened cover with a hole, a pointing hand and a
 * speech bubble. showTutorial works out the step's rectangle and keeps its delay and event link. A
 * touch inside the rectangle is passed on to the game as well, and when it ends as a proper tap,
 * callbackEnd is scheduled to hide the overlay and run the link. That link may lead to the next
 * step, so the overlay is reset before it is parsed.
 */
#include "hud/tutorial/lock_layer.h"

#include <cmath>
#include <cstdlib>

#include "app/shell/game.h"
#include "data/tutorial_tables.h"
#include "features/items/item_cells.h"
#include "features/missions/mission_cache.h"
#include "foundation/time_utils.h"
#include "hud/frame/hud_widgets.h"
#include "hud/tutorial/guide_panels.h"
#include "platform/engine/action.h"
#include "platform/engine/clipping_node.h"
#include "platform/engine/director.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "ui/animation_builders.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/panel.h"
#include "ui/rich_edit.h"
#include "ui/sound_manager.h"
#include "world/links/command_link.h"

namespace {

constexpr const char* kMask = "data/mainui/tutomask.png";
constexpr const char* kClickAnimation = "click";
constexpr float kClickFrameSeconds = 0.2f;
constexpr engine::Color4B kDarkening{0, 0, 0, 128};
constexpr int kShortcutStep = 201;
constexpr float kSelfCompleteSeconds = 5;
// The most a finger may move on either axis, in screen units, for the touch to count as a tap.
constexpr float kMaxDrift = 20;
constexpr PanelTag kBagScreen = 12001;
constexpr PanelTag kRoleScreen = 11000;
constexpr int kRoleScreenBagTag = 11030;

constexpr const char* kEndKey = "tutorial_end";
constexpr const char* kAllowKey = "tutorial_allow";
constexpr const char* kSelfEndKey = "tutorial_self_end";

engine::Size window() {
    return engine::Director::getInstance()->getWinSize();
}

/// The first list below the node, breadth first.
CCXList* findList(engine::Node* root) {
    if (root == nullptr) return nullptr;
    std::vector<engine::Node*> queue{root};
    // The queue grows inside the loop, so it is walked by index; an iterator could be invalidated
    // by push_back.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (auto* list = dynamic_cast<CCXList*>(queue[i])) return list;
        for (const auto& child : queue[i]->getChildren()) queue.push_back(child.get());
    }
    return nullptr;
}

/// The first cell of the list that shows the item type, found among each row's nodes.
engine::Node* findCell(CCXList* list, int typeId) {
    if (list == nullptr) return nullptr;
    for (int i = 0; i < list->size(); ++i) {
        engine::Node* row = list->getItem(i);
        std::vector<engine::Node*> queue{row};
        for (std::size_t k = 0; k < queue.size(); ++k) {
            if (auto* cell = dynamic_cast<items::XGoodsCell*>(queue[k]);
                cell != nullptr && cell->goods().m_type_id == typeId) {
                // Returns the list row that holds the cell and not the cell itself, because
                // findItemRect hands the result to the list's topItem.
                return row;
            }
            for (const auto& child : queue[k]->getChildren()) queue.push_back(child.get());
        }
    }
    return nullptr;
}

}  // namespace

// --- Rules ------------------------------------------------------------------------------------------------------

bool skipsShortcutStep(int id, const std::optional<std::vector<int>>& layoutIds) {
    // The step is left out only when the second and third entries are both filled: {0, 5, 7} skips
    // it, {5, 0, 7} does not. Without a layout, or with fewer than three entries, it is shown.
    if (id != kShortcutStep || !layoutIds || layoutIds->size() < 3) return false;
    return (*layoutIds)[1] > 0 && (*layoutIds)[2] > 0;
}

// Steps whose target keeps its distance from the window's right edge, used by tutorialRect.
bool anchorsRight(int id) {
    return id == 301 || id == 1707 || id == 7101 || id == 7201 || id == 7301;
}

// Steps that end after kSelfCompleteSeconds even if the player never taps.
bool completesByItself(int id) {
    return id == 7101 || id == 7201 || id == 7301;
}

engine::Rect tutorialRect(const data::XTutorialData& step, engine::Size size, float s, bool missionStep) {
    const float x = static_cast<float>(step.clickrect[0]), y = static_cast<float>(step.clickrect[1]);
    const float W = size.width, H = size.height;
    engine::Rect rect{x * s, y * s, static_cast<float>(step.clickrect[2]) * s,
                      static_cast<float>(step.clickrect[3]) * s};
    if (step.inwindow == 0) {
        // The starting point for steps outside a window is stretched on each axis; mission steps
        // keep it, while the others are placed again below.
        rect.origin = {x * W / 960, y * H / 640};
        if (!missionStep) {
            // Measures from the right edge: x 900 with scale 1.5 in a window 1600 wide gives 1600
            // - 60 * 1.5 = 1510.
            if (anchorsRight(step.id)) rect.origin.x = W - (960 - x) * s;
            // Below 400 the height counts from the bottom edge, otherwise from the top: y 600 with
            // scale 1.5 and height 1080 gives 1080 - 40 * 1.5 = 1020.
            rect.origin.y = y < 400 ? y * s : H - (640 - y) * s;
        }
    } else if (H > 0 && W / H < 1.5f) {
        // A window narrower than 3:2 has spare height around the 960 by 640 area, and half of it
        // goes below. At 1024 by 768 the area is about 683 high, so y moves up by about 43.
        rect.origin.y += (H - W * 640 / 960) / 2;
    } else {
        // A wider window has the spare room at the sides: at 1280 by 720 the area is 1080 wide and
        // x moves by 100. A height of 0 also ends up here, which avoids dividing by it.
        rect.origin.x += (W - H * 960 / 640) / 2;
    }
    return rect;
}

bool completesStep(engine::Vec2 start, engine::Vec2 end, std::int64_t now, std::int64_t lastEnd, float delay) {
    if (std::fabs(end.x - start.x) > kMaxDrift || std::fabs(end.y - start.y) > kMaxDrift) return false;
    // The delay is in seconds and the times in milliseconds. With a delay of 0.5 and the last
    // completed tap at 1000, a tap ending at 1400 is refused and one at 1500 is accepted.
    return now - lastEnd >= static_cast<std::int64_t>(delay * 1000);
}

// --- The overlay -------------------------------------------------------------------------------------------------

XLockLayer* XLockLayer::create() {
    return createScreen<XLockLayer>();
}

XLockLayer::XLockLayer() {
    instance = this;
    // The guide's welcome opens while the HUD, and with it this overlay, is up.
    XHudRoutes::showWelcome = [] {
        if (auto* welcome = createScreen<XWelcome>()) welcome->show();
    };
}

XLockLayer::~XLockLayer() {
    // If a newer overlay has taken over, both the pointer and the welcome route are its own and
    // must stay.
    if (instance != this) return;
    instance = nullptr;
    XHudRoutes::showWelcome = nullptr;
}

bool XLockLayer::init() {
    if (!XLayer::init()) return false;
    setAnchorPoint({0, 0});
    setPosition({0, 0});
    setContentSize(window());
    registerTouchListener(true);
    return true;
}

void XLockLayer::forget() {
    removeAllChildren();
    // The hand was one of the removed children, so the pointer must not outlive it.
    _hand = nullptr;
}

// Clears the previous step's nodes first, the bubble included, so addBubble has to be called after
// this. Without the lock there is no darkening, only the hand at the rectangle's centre.
void XLockLayer::setNoLockRect(const engine::Rect& rect, bool lock) {
    forget();
    _rect = rect;
    _lock = lock;
    if (lock) {
        auto* stencil = engine::Sprite::create(kMask);
        stencil->setAnchorPoint({0, 0});
        stencil->setPosition(rect.origin);
        const engine::Size picture = stencil->getContentSize();
        // An empty picture would mean a division by zero in the scale.
        if (picture.width > 0 && picture.height > 0) {
            stencil->setScale(rect.size.width / picture.width, rect.size.height / picture.height);
        }
        auto* clip = engine::ClippingNode::create(stencil);
        // Inverting the stencil draws the darkening everywhere except where the mask has visible
        // pixels, which leaves the hole over the target.
        clip->setInverted(true);
        clip->setAlphaThreshold(0);
        clip->setContentSize(getContentSize());
        clip->addChild(engine::LayerColor::create(kDarkening, window().width, window().height));
        addChild(clip);
    }
    addHand({rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2});
}

void XLockLayer::addHand(engine::Vec2 centre) {
    _hand = engine::Sprite::create();
    _hand->setPosition(centre);
    _hand->setScale(XGame::_uiScale);
    addChild(_hand, 1);
    if (auto* animate = XCreateAnimateByPlists(kClickAnimation, kClickFrameSeconds)) {
        _hand->runAction(engine::RepeatForever::create(animate));
    }
}

void XLockLayer::addBubble(const data::XTutorialData& step) {
    if (step.text.empty()) return;
    auto* tip = XTutorialTipLayer::create();
    tip->setAnchorPoint({0.5f, 0.5f});
    tip->setText(step.text);
    addChild(tip, 10);
    // setDir reads the parent's size to place the bubble, so it must come after addChild.
    tip->setDir(step.dir);
}

std::optional<engine::Rect> XLockLayer::findItemRect(const data::XTutorialData& step) {
    auto* stack = LayerManager::Instance();
    CCXList* lists[] = {findList(stack->getDialogByTag(kBagScreen)), nullptr};
    if (auto* role = stack->getDialogByTag(kRoleScreen)) lists[1] = findList(role->getChildByTag(kRoleScreenBagTag));
    // The bag screen's list is searched before the one inside the role screen. A screen that is
    // not open gives a null list, which findCell answers with null.
    for (CCXList* list : lists) {
        if (engine::Node* cell = findCell(list, step.equipid)) {
            list->topItem(cell);
            // The rectangle comes from the step's data and not from the row's position, so it
            // relies on topItem having brought the row to a known place.
            return tutorialRect(step, window(), XGame::_uiScale, true);
        }
    }
    return std::nullopt;
}

void XLockLayer::showTutorial(int id) {
    if (id < 0) return;
    if (skipsShortcutStep(id, shortcutIds ? shortcutIds() : std::nullopt)) return;
    const data::XTutorialData* step = data::XTutorialXml::Instance()->getTutorialData(id);
    if (step == nullptr) return;

    engine::Rect rect;
    if (step->missionid != 0) {
        // Nothing to point at: the overlay stays as it was, hidden between steps.
        if (step->missionid != XMissionCache::Instance()->mainMissionID()) return;
        const auto found = findItemRect(*step);
        if (!found) return;
        // Closing must wait until the item has been found, since the search goes through the lists
        // of the open panels.
        if (step->inwindow == 0) LayerManager::Instance()->closeAllPanel();
        rect = *found;
    } else {
        if (step->inwindow == 0) LayerManager::Instance()->closeAllPanel();
        rect = tutorialRect(*step, window(), XGame::_uiScale, false);
        if (completesByItself(id)) scheduleOnce([this](float) { callbackEnd(); }, kSelfCompleteSeconds, kSelfEndKey);
    }

    if (!step->soundeffect.empty()) XSoundManager::stopAllAddPlayEffect(step->soundeffect, false);
    // One delay serves three purposes: the least time between accepted touches, the least time
    // between completed taps, and the wait before the event link runs.
    _delay = step->delay;
    setVisible(true);
    setNoLockRect(rect, step->lockscreen != 0);
    addBubble(*step);
    _event.clear();
    _event = step->event;
}

void XLockLayer::showBattlePickTutorial(int id) {
    const data::XTutorialData* step = data::XTutorialXml::Instance()->getTutorialData(id);
    if (step == nullptr) return;
    if (!step->soundeffect.empty()) XSoundManager::playEffect(step->soundeffect, false);
    const float s = XGame::_uiScale;
    const engine::Size size = window();
    // Only y, width and height come from the step; x is worked out from the window. With scale 1
    // and a width of 960 it is (960 - 469) / 2 - 80 = 165.5.
    const engine::Rect hand{(size.width - 469 * s) / 2 - 80, static_cast<float>(step->clickrect[1]) * s,
                            static_cast<float>(step->clickrect[2]) * s, static_cast<float>(step->clickrect[3]) * s};
    _delay = step->delay;
    setVisible(true);
    forget();
    _lock = step->lockscreen != 0;
    addHand({hand.origin.x + hand.size.width / 2, hand.origin.y + hand.size.height / 2});
    if (id == 5101 || id == 5301) {
        // addHand has already started an endless animation, which must stop for the five-time one
        // to come to an end.
        _hand->stopAllActions();
        if (auto* animate = XCreateAnimateByPlists(kClickAnimation, kClickFrameSeconds)) {
            _hand->runAction(engine::Repeat::create(animate, 5));
        }
    } else if (id == 5201) {
        // The hand also hops 50 up and back, 0.4 seconds a round, on top of the click animation
        // from addHand.
        _hand->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::MoveBy::create(0.2f, {0, 50}), engine::MoveBy::create(0.2f, {0, -50})})));
    }
    addBubble(*step);
    scheduleOnce([this](float) { callbackEnd(); }, kSelfCompleteSeconds, kSelfEndKey);
    _event.clear();
    _event = step->event;
}

void XLockLayer::setTouchAllow() {
    _touchAllowed = true;
}

void XLockLayer::callbackEnd() {
    // A step that completes by itself may have been tapped first; dropping its timer keeps it from
    // ending twice.
    unschedule(kSelfEndKey);
    _lock = false;
    forget();
    setVisible(false);
    _touchAllowed = true;
    // The link is copied because parsing it may show another step, which overwrites _event while
    // the text is still in use.
    const std::string link = _event;
    if (!link.empty()) event::parse(link);
}

void XLockLayer::clearTips() {
    forget();
    setVisible(false);
}

bool XLockLayer::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible()) return false;
    // From the completing tap until the step's end, touches are claimed and swallowed wherever
    // they land, so neither the game nor the guide reacts to them.
    if (!_touchAllowed) {
        _listener->setSwallowTouches(true);
        return true;
    }
    const engine::Vec2 at = touch->getLocation();
    _accepted = false;
    if (_rect.containsPoint(at)) {
        const std::int64_t now = CurrentTimeMillis();
        // A touch too soon after the last accepted one is held back from the game too, and with
        // _accepted still false its end cannot complete the step.
        if (now - lastTouchBegan < static_cast<std::int64_t>(_delay * 1000)) {
            _listener->setSwallowTouches(true);
            return true;
        }
        lastTouchBegan = now;
        _touchStart = at;
        _accepted = true;
        _listener->setSwallowTouches(false);  // the game gets the tap too
        return true;
    }
    // Outside the rectangle the lock decides: a locked step swallows the touch, an unlocked one
    // lets it through to the game.
    _listener->setSwallowTouches(_lock);
    return _lock;
}

void XLockLayer::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!isVisible() && _touchAllowed) return;
    const std::int64_t now = CurrentTimeMillis();
    if (!_touchAllowed || !completesStep(_touchStart, touch->getLocation(), now, lastTouchEnded, _delay)) return;
    // Only the tap that was let through to the game completes the step, not one that was held back.
    if (!_accepted) return;
    _accepted = false;
    // Set only for a tap that completes a step, so refused taps do not push back the time from
    // which the next one counts.
    lastTouchEnded = now;
    // Without a link there is nothing to wait for, and the step ends at once.
    if (_event.empty()) {
        forget();
        _lock = false;
        _touchAllowed = true;
        setVisible(false);
        return;
    }
    _touchAllowed = false;
    // With a delay of 0.5, callbackEnd runs at 0.5 seconds and already allows touches again; the
    // second timer does the same at 0.6.
    scheduleOnce([this](float) { callbackEnd(); }, _delay, kEndKey);
    scheduleOnce([this](float) { setTouchAllow(); }, _delay + 0.1f, kAllowKey);
}

// --- The speech bubble ---------------------------------------------------------------------------------------------

XTutorialTipLayer* XTutorialTipLayer::create() {
    return createScreen<XTutorialTipLayer>();
}

bool XTutorialTipLayer::init() {
    if (!XLayer::init()) return false;
    setTag(kTag);
    const float s = XGame::_uiScale;
    addBackground("data/commonui/tutorialbg.png");
    if (_background != nullptr) _background->setScale(s);
    _text = addRichEdit({40, 20, 240, 160}, 32, 0xFFFFFF);
    // The layers are ordered by depth: the portrait at -1, the name plate at 1 and the name at 2,
    // so the name stays readable on its plate.
    _portrait = addPicture("data/commonui/tutorial.png", XPlace({285, 115}, {0, 0.5f}), -1);
    auto* plate = addPicture("namebg.png", centre(250, 55), 1);
    plate->setRotation(90);
    auto* name = addLabel(TextId{11000346}, centre(250, 55), {.size = 30, .anchor = {0.5f, 0.5f}});
    name->setLocalZOrder(2);
    return true;
}

void XTutorialTipLayer::setText(const std::string& text) {
    _text->setString(text);
}

void XTutorialTipLayer::setDir(int dir) {
    // Any direction other than 0 or 1 leaves the bubble where and as it was built, without placing
    // it in the parent.
    if (dir != 0 && dir != 1) return;
    if (engine::Node* parent = getParent()) {
        setPosition({parent->getContentSize().width / 2, parent->getContentSize().height / 3});
    }
    if (dir == 0) {
        if (_background != nullptr) _background->setFlippedX(true);
    } else {
        // Direction 1 moves the portrait to the other side and mirrors it, leaving the background
        // as it is; direction 0 keeps the portrait and mirrors the background.
        _portrait->setPositionX(-450);
        _portrait->setFlippedX(true);
    }
}
