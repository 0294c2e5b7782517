/*
 * Builds and updates the widgets the maid screens share, as free functions that keep no state
 * between calls. Builders attach their nodes to the given parent and hand back raw pointers, which
 * are good only while the nodes stay in that tree; makeElementButton alone leaves the attaching to
 * its caller. showStars and dressCardFace later change what was built. Two pieces outlive their
 * call: the listener of listenAhead, which stays registered until removeAhead, and the tip's
 * action sequence, which gives its button back near the end.
 */
#include "features/companions/maid_widgets.h"

#include "data/maid_tables.h"
#include "features/items/bag_cache.h"
#include "features/items/boost/wash_rules.h"
#include "features/items/item_widgets.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/renderer.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/panel.h"
#include "ui/text_format.h"

namespace companions {

namespace {

constexpr TextId kElementCaption{11000633};
constexpr TextId kFriendCaption{11000347};
// Applied to the portrait's frame and picture alike, so the two keep their proportion to each
// other.
constexpr float kPictureScale = 0.78f;
// Stay and fade are in seconds and run one after the other, so a tip keeps its button disabled for
// 2 + 2 = 4 s.
constexpr float kTipStay = 2.0f;
constexpr float kTipFade = 2.0f;

}  // namespace

std::string maidPicture(int img) {
    return "data/maid/img/" + std::to_string(img) + ".png";
}

std::string maidQualityFrame(int quality) {
    return "data/maid/img/q" + std::to_string(quality) + ".png";
}

engine::Color3B qualityRgb(int quality) {
    return items::rgb(items::XBagCache::qualityColor(quality));
}

engine::Color3B tableRgb(int colour) {
    return items::rgb(colour);
}

engine::Color3B rateRgb(int rate) {
    return items::rgb(items::GetColorByRate(rate));
}

// The text ids do not follow the order of the types (5 gives 11000099, 7 gives 11000100, 1 gives
// 11000101), so each pair is spelled out instead of computed from a base. showElementTip relies on
// the empty result to leave out the bonus line.
std::string bonusTypeName(int type) {
    switch (type) {
        case 1:
            return textOf(TextId{11000101});
        case 5:
            return textOf(TextId{11000099});
        case 7:
            return textOf(TextId{11000100});
        case 9:
            return textOf(TextId{11000102});
        case 11:
            return textOf(TextId{11000103});
        default:
            return {};
    }
}

// Goes down the whole subtree and sets the program node by node. A child added later is not grey
// until this runs again, and nothing here puts the former program back. Without the grey program
// in the cache the nodes keep the one they have.
void drawGrey(engine::Node* node) {
    if (!node) return;
    if (auto* program =
            engine::ShaderCache::getInstance()->getProgram(XRenderer::SHADER_NAME_POSITION_TEXTURE_COLOR_GRAY)) {
        node->setShaderProgram(engine::Ptr<engine::ShaderProgram>(program));
    }
    // A button draws through its state pictures.
    for (const auto& child : node->getChildren()) drawGrey(child.get());
}

engine::Ptr<engine::EventListenerTouchOneByOne> listenAhead(XControl* owner, int panelTag) {
    auto listener = engine::Ptr<engine::EventListenerTouchOneByOne>(engine::EventListenerTouchOneByOne::create());
    // Evaluated again for each touch, so the listener needs no switching when panels open or
    // close. The empty check must come first, as back() on an empty list is undefined. The owner
    // is captured as a raw pointer, so removeAhead has to run before the owner is destroyed.
    const auto front = [owner, panelTag] {
        const auto& panels = LayerManager::Instance()->panels();
        return !panels.empty() && panels.back()->getTag() == panelTag && owner->isRunning() && owner->isVisible() &&
               XControl::isAncestorsVisible(owner);
    };
    listener->onTouchBegan = [owner, front](engine::Touch* touch, engine::Event* event) {
        if (!front()) return false;
        // The handler may lead to the owner being removed from its parent; this reference keeps it
        // alive until the call returns.
        engine::Ptr<XControl> hold(owner);
        return owner->ccxTouchBegan(touch, event);
    };
    listener->onTouchMoved = [owner, front](engine::Touch* touch, engine::Event* event) {
        // Asked again on a move, because another panel may have come to the front since the touch
        // began.
        if (!front()) return;
        engine::Ptr<XControl> hold(owner);
        owner->ccxTouchMoved(touch, event);
    };
    listener->setSwallowTouches(false);
    // A fixed priority is not bound to a node, so the listener does not go away with the owner and
    // needs an explicit removal.
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(listener.get(), -1);
    return listener;
}

// Clears the caller's pointer as well, so a second call returns at the check.
void removeAhead(engine::Ptr<engine::EventListenerTouchOneByOne>& listener) {
    if (!listener) return;
    engine::Director::getInstance()->getEventDispatcher().removeEventListener(listener.get());
    listener = nullptr;
}

XTabHost* addMaidTabs(XLayer* parent, std::function<void(int)> onSelect) {
    struct Pictures {
        const char* normal;
        const char* pressed;
        const char* disabled;
    };
    static constexpr Pictures kTabs[] = {
        {"data/maid/maid/btninfo1.png", "data/maid/maid/btninfo2.png", "data/maid/maid/btninfo3.png"},
        {"data/maid/maid/btnlevelup1.png", "data/maid/maid/btnlevelup2.png", "data/maid/maid/btnlevelup3.png"},
        {"data/maid/maid/btngrowup1.png", "data/maid/maid/btngrowup2.png", "data/maid/maid/btngrowup3.png"},
        {"data/maid/maid/btnwash1.png", "data/maid/maid/btnwash2.png", "data/maid/maid/btnwash3.png"},
        {"data/maid/maid/btngetway1.png", "data/maid/maid/btngetway2.png", "data/maid/maid/btngetway3.png"},
    };
    std::vector<XTabHost::Tab> tabs;
    for (const auto& tab : kTabs) tabs.push_back({tab.normal, tab.pressed});
    // The host counts from 0 and the pages from 1: the wash tab has index 3 and reports page 4.
    auto* host = parent->addTabs(tabs, {260, 540}, {120, 0},
                                 [onSelect = std::move(onSelect)](int index) { onSelect(index + 1); });
    // A tab record is filled with two pictures only, so the disabled one is set afterwards. The
    // index runs over the host's tabs and also reads kTabs, so the host must hold no more tabs
    // than the table.
    for (int i = 0; i < host->count(); ++i) {
        host->tab(i)->setTexture(XButtonState::Disabled, kTabs[static_cast<std::size_t>(i)].disabled);
    }
    return host;
}

std::array<engine::Sprite*, kStarCount> addStarRow(engine::Node* parent, const std::string& picture, engine::Vec2 first,
                                                   float step, float scale) {
    // Slots start null and stay so when the picture cannot be made, which is why showStars checks
    // each one. The position comes from the index: with first.x 105 and step 30 the stars stand at
    // 105, 135, 165, 195 and 225.
    std::array<engine::Sprite*, kStarCount> stars{};
    for (int i = 0; i < kStarCount; ++i) {
        auto* star = XSprite::create(picture);
        if (!star) continue;
        star->setScale(scale);
        star->setPosition({first.x + step * static_cast<float>(i), first.y});
        parent->addChild(star, 2);
        stars[static_cast<std::size_t>(i)] = star;
    }
    return stars;
}

void showStars(const std::array<engine::Sprite*, kStarCount>& stars, int count) {
    // A count of 3 shows indices 0 to 2. Counts of 0 or less hide the whole row and counts above 5
    // show it whole, so the caller need not clamp.
    for (int i = 0; i < kStarCount; ++i) {
        if (auto* star = stars[static_cast<std::size_t>(i)]) star->setVisible(i < count);
    }
}

XTextNode* addMaidText(engine::Node* parent, const std::string& text, engine::Vec2 at, float size,
                       engine::Color3B colour, engine::Vec2 anchor) {
    auto* label = items::addText(parent, text, at, size, colour, anchor);
    // Above the orders 1 and 2 that addBar gives its background and fill.
    if (label) label->setLocalZOrder(5);
    return label;
}

engine::ProgressTimer* addBar(engine::Node* parent, engine::Vec2 at, const std::string& background,
                              const std::string& fill, float percent) {
    // The background is optional: without it the bar is still made. Without the fill the result is
    // null, though the background may already be on the parent.
    if (auto* back = XSprite::create(background)) {
        back->setAnchorPoint({0, 0});
        back->setPosition(at);
        parent->addChild(back, 1);
    }
    auto* sprite = XSprite::create(fill);
    if (!sprite) return nullptr;
    auto* bar = engine::ProgressTimer::create(sprite);
    bar->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint x 0 pins the left edge and the change rate {1, 0} lets only the width vary, so 25
    // percent shows the left quarter at full height.
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0});
    bar->setPosition(at);
    bar->setPercentage(percent);
    parent->addChild(bar, 2);
    return bar;
}

XButton* makeElementButton(int attrib, std::function<void()> onClick) {
    auto* button = XButton::create();
    // The attribute and the state digit are simply joined: attribute 3 gives btn31.png, and
    // btn32.png when pressed. The normal picture also serves as the third one.
    const std::string normal = "data/maid/five/btn" + std::to_string(attrib) + "1.png";
    const std::string pressed = "data/maid/five/btn" + std::to_string(attrib) + "2.png";
    button->setup(normal, pressed, normal);
    button->_callback = [onClick = std::move(onClick)](engine::Node*) {
        onClick();
        return true;
    };
    return button;
}

// The quality, picture, name and desc nodes of the face must exist already, as they are used
// unchecked; only the element button may be null, as before the first dressing.
void dressCardFace(XLayer* card, MaidCardFace& face, const data::XMaidData& maid, const std::string& frame,
                   std::function<void()> onElement) {
    face.quality->setTexture(frame);
    // The old picture has to leave the card before its pointer is overwritten, or it would stay
    // there with nothing in the face leading to it.
    face.picture->removeFromParent();
    face.picture = card->addPicture(maidPicture(maid.img), centre(151, 265), 2);
    face.name->setString(maid.name);
    face.desc->setString(maid.describe);
    showStars(face.stars, maid.star);
    if (face.element) face.element->removeFromParent();
    face.element = makeElementButton(maid.attrib, std::move(onElement));
    face.element->setPosition({8, 150});
    card->addChild(face.element, 10);
}

// Starts with neutral content: the first quality frame, picture 1 and no star shown. The caller
// puts the actual maid on it through the returned pointers.
MaidPortrait addMaidPortrait(XLayer* parent) {
    MaidPortrait portrait;
    portrait.quality = parent->addPicture(kFirstQualityFrame, centre(140, 335), 1);
    portrait.quality->setScale(kPictureScale);
    portrait.picture = parent->addPicture(maidPicture(1), centre(140, 320), 2);
    portrait.picture->setScale(kPictureScale);
    portrait.stars = addStarRow(parent, "data/commonui/star.png", {105, 470}, 30);
    showStars(portrait.stars, 0);
    return portrait;
}

XAniButton* addInteractButton(XLayer* parent, engine::Vec2 at, std::function<void()> onTap) {
    auto* button = XAniButton::create();
    button->setup(at, "data/maid/name/btnjiao1.png", "data/maid/name/btnjiao2.png", "data/maid/name/btnjiao3.png");
    button->_callback = [onTap = std::move(onTap)](engine::Node*) {
        onTap();
        return true;
    };
    parent->addChild(button, 10);
    return button;
}

void placeElementButton(XLayer* parent, XButton*& button, int attrib, std::function<void()> onClick) {
    // A later call with another attribute changes neither picture nor callback; the caller must
    // remove the button and null its pointer to get a new one.
    if (button) return;
    button = makeElementButton(attrib, std::move(onClick));
    button->setPosition({20, 454});
    parent->addChild(button, 10);
}

FriendshipRow addFriendshipRow(XLayer* parent, const std::string& standing, const std::string& fill, float percent,
                               const std::string& number) {
    FriendshipRow row;
    parent->addLabel(kFriendCaption, {35, 70}, {.size = 20});
    row.standing = parent->addLabel(standing, {155, 70}, {.size = 20});
    row.bar = addBar(parent, {35, 30}, "data/maid/maid/ptbg.png", fill, percent);
    parent->addPicture("data/maid/name/heart.png", centre(35, 40), 5);
    row.number = parent->addLabel(number, centre(115, 39),
                                  {.size = 16, .color = engine::Color3B::WHITE, .anchor = {0.5f, 0.5f}});
    // Level with the heart, and above the bar's fill at 2, which would otherwise cover the number.
    row.number->setLocalZOrder(5);
    return row;
}

void showElementTip(engine::Node* parent, XButton* button, int maidId, engine::Vec2 at) {
    // Both lookups come before the button is touched, so a missing maid or element leaves it
    // enabled.
    const auto* maid = data::XMaidXml::Instance()->getData(maidId);
    const auto* element = maid ? data::XMaidAttribXml::Instance()->getData(maid->attrib) : nullptr;
    if (!element || !button) return;
    // Stays disabled while the tip is up, so further taps cannot stack a second one.
    button->setEnable(false);
    button->setState(XButtonState::Pressed);
    auto* pop = XLayer::create();
    pop->addBackground("data/maid/maid/tipspop.png");
    pop->setPosition(at);
    // Lets the fade of the pop-up reach its background and labels, which would otherwise stay
    // opaque.
    pop->setCascadeOpacityEnabled(true);
    pop->addLabel(kElementCaption, {5, 50}, {.size = 26});
    if (const auto name = bonusTypeName(element->addtype); !name.empty()) {
        // The table holds a fraction: 0.25 shows as 25%. The cast drops decimals, so 0.125 shows
        // as 12%.
        pop->addLabel(formatText("%s%d%%", name, static_cast<int>(element->add * 100.0f)), {5, 15}, {.size = 24});
    }
    parent->addChild(pop, 50);
    // The sequence outlasts this call by seconds, in which the button may be taken off its screen,
    // as dressCardFace does; the reference keeps it valid for the callback.
    engine::Ptr<XButton> held(button);
    pop->runAction(engine::Sequence::create({engine::DelayTime::create(kTipStay), engine::FadeOut::create(kTipFade),
                                             engine::CallFunc::create([held] {
                                                 held->setEnable(true);
                                                 held->setState(XButtonState::Normal);
                                             }),
                                             engine::RemoveSelf::create()}));
}

}  // namespace companions
