/*
 * Runs the press, release and click cycle of buttons and draws their state pictures, caption,
 * underline and marker. A touch goes through acceptsTouch and the tap guard, then shows the
 * pressed picture; its end restores the normal one, applies the click interval and the movement
 * limit, and only then records the click, calls the callback and plays the sound. The variants
 * reuse this path and add animations, repeats while held or a listener that does not swallow.
 * Captions, underlines, animations and corner markers are placed by the button's current size, so
 * setup comes first. The check box stands apart and toggles as soon as it is touched.
 */
#include "ui/button.h"

#include "foundation/time_utils.h"
#include "platform/engine/caches.h"
#include "ui/font_manager.h"
#include "ui/sound_manager.h"

namespace {

std::int64_t nowSeconds() {
    return CurrentTimeMillis() / 1000;
}

// Tested per axis: a shift of (20, 20) still counts as a click, (21, 0) does not.
bool movedTooFar(engine::Vec2 a, engine::Vec2 b) {
    return std::fabs(a.x - b.x) > 20 || std::fabs(a.y - b.y) > 20;
}

}  // namespace

XButton* XButton::create() {
    return engine::makeInit<XButton>();
}

XButton::XButton() {
    // Made in the order of XButtonState, whose values index this array. They exist from here on,
    // so the other methods use them without a null test.
    for (auto*& sprite : _sprites) {
        sprite = engine::Sprite::create();
        addChild(sprite);
    }
}

void XButton::loadInto(engine::Sprite* sprite, const std::string& name, XTextureResType type) {
    if (name.empty()) return;
    if (type == XTextureResType::Image) {
        sprite->setTexture(name);
    } else if (type == XTextureResType::Frame) {
        sprite->setSpriteFrame(name);
    }
}

void XButton::setup(const std::string& normal, const std::string& pressed, const std::string& disabled,
                    XTextureResType type) {
    const std::string* names[3] = {&normal, &pressed, &disabled};
    bool sized = false;
    for (int i = 0; i < 3; ++i) {
        loadInto(_sprites[i], *names[i], type);
        // The first picture named gives the button its size; with no names at all the earlier size
        // stays.
        if (!sized && !names[i]->empty()) {
            setContentSize(_sprites[i]->getContentSize());
            sized = true;
        }
    }
    const engine::Size size = getContentSize();
    for (auto* sprite : _sprites) {
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition({size.width / 2, size.height / 2});
        sprite->setVisible(false);
    }
    _state = XButtonState::Normal;
    setState(XButtonState::Normal);
}

void XButton::setup(engine::Vec2 position, const std::string& normal, const std::string& pressed,
                    const std::string& disabled, XTextureResType type) {
    setPosition(position);
    setup(normal, pressed, disabled, type);
}

void XButton::setup(const engine::Rect& rect, const std::string& normal, const std::string& pressed,
                    const std::string& disabled, XTextureResType type) {
    setPosition(rect.origin);
    setup(normal, pressed, disabled, type);
    // Read before the next line overwrites it. A first picture of 100x40 in a rect of 200x60 gives
    // every sprite the scale 2 by 1.5.
    const engine::Size image = getContentSize();
    setContentSize(rect.size);
    for (auto* sprite : _sprites) {
        sprite->setPosition({rect.size.width / 2, rect.size.height / 2});
        if (image.width > 0 && image.height > 0)
            sprite->setScale(rect.size.width / image.width, rect.size.height / image.height);
    }
}

void XButton::setTexture(XButtonState state, const std::string& name, XTextureResType type) {
    engine::Sprite* sprite = _sprites[static_cast<int>(state)];
    loadInto(sprite, name, type);
    // Fits the new picture to the button: 50x50 on a button of 100x40 is scaled by 2 and 0.8.
    const engine::Size image = sprite->getContentSize(), size = getContentSize();
    if (image.width > 0 && image.height > 0) sprite->setScale(size.width / image.width, size.height / image.height);
}

void XButton::clearTexture(XButtonState state) {
    _sprites[static_cast<int>(state)]->setTexture(nullptr);
}

void XButton::setState(XButtonState state) {
    // A state without a texture of its own borrows the normal picture.
    auto spriteOf = [this](XButtonState s) {
        engine::Sprite* sprite = _sprites[static_cast<int>(s)];
        return sprite->getTexture() ? sprite : _sprites[0];
    };
    spriteOf(_state)->setVisible(false);
    // If the old state's texture was cleared while it showed, spriteOf now gives the normal
    // sprite, so the state's own one is hidden here.
    _sprites[static_cast<int>(_state)]->setVisible(false);
    _state = state;
    spriteOf(_state)->setVisible(true);
}

// Touches depend on _enabled, not on the state, so setState(Disabled) alone leaves the button
// clickable.
void XButton::setEnable(bool enabled) {
    _enabled = enabled;
    setState(enabled ? XButtonState::Normal : XButtonState::Disabled);
}

void XButton::setString(const std::string& text, const std::string& font, float size, XTextFontType type,
                        engine::Color3B color, engine::Vec2 offset) {
    if (_label) _label->removeFromParent();
    // `font` is used for TTF only; the system type takes the font manager's.
    _label = XTextNode::create(text, type == XTextFontType::TTF ? font : XFontManager::SystemFont(), size, {},
                               XTextAlign::Center, XTextVAlign::Center);
    _label->setAnchorPoint({0.5f, 0.5f});
    _label->setPosition(engine::Vec2{getContentSize().width / 2, getContentSize().height / 2} + offset);
    _label->setTextColor(engine::Color4B(color));
    addChild(_label, 2);
}

void XButton::setString(const std::string& text) {
    if (_label) _label->setString(text);
    refreshUnderline();
}

void XButton::setFontColor(engine::Color3B color) {
    _fontColor = color;
    if (_label) _label->setTextColor(engine::Color4B(color));
    refreshUnderline();
}

void XButton::setAlignment(XTextAlign h, XTextVAlign v) {
    if (_label) _label->setAlignment(h, v);
    refreshUnderline();
}

void XButton::setUnderline(bool on, const char* file) {
    _underlineOn = on;
    // A null file only switches an existing underline on or off; the sprite is made at the first
    // call that turns it on with a file.
    if (on && file != nullptr) {
        if (_underline == nullptr) {
            _underline = engine::Sprite::create(file);
            _underline->setPosition({getContentSize().width / 2, 0});
            addChild(_underline, 3);
        } else {
            _underline->setTexture(file);
        }
    }
    refreshUnderline();
}

void XButton::refreshUnderline() {
    if (!_underline || !_label) return;
    if (_underlineOn) {
        _underline->setScaleX(_label->getScaleX());
        _underline->setColor(_label->getColor());
    }
    _underline->setVisible(_underlineOn);
}

void XButton::bindTips(const std::string& file, engine::Vec2 position) {
    if (_tips) _tips->removeFromParent();
    _tips = engine::Sprite::create(file);
    _tips->setAnchorPoint({0, 0});
    _tips->setPosition(position);
    _tips->setVisible(false);
    _tips->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)})));
    addChild(_tips, 4);
}

void XButton::bindCornerTips(const std::string& file) {
    // bindTips does the replacing, blinking and hiding; the anchor and place it sets are then
    // overruled.
    bindTips(file, {0, 0});
    _tips->setAnchorPoint({0.5f, 0.5f});
    _tips->setPosition(cornerTipsCentre(getContentSize()));
}

engine::Vec2 cornerTipsCentre(const engine::Size& button) {
    constexpr float kInset = 8;
    return {button.width - kInset, button.height};
}

void XButton::showTips(bool show) {
    if (_tips) _tips->setVisible(show);
}

bool XButton::acceptsTouch(engine::Touch* touch, bool clip) {
    const engine::Vec2 p = touch->getLocation();
    // The filter comes last, so it is asked only about touches that would otherwise be accepted.
    return isVisible() && isAncestorsVisible(this) && _enabled && isPointInContentArea(p) &&
           (!clip || isClippingParentContainsPoint(p)) && (!_touchFilter || _touchFilter(this));
}

void XButton::forgetLastClick() {
    XTapGuard::forget();
}

bool XButton::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!acceptsTouch(touch, true)) return false;
    // A quick tap after a click on its spot is taken, so that nothing behind the button gets it either. A button
    // without a click guard takes every tap of its own, as fast as they come (a stepper's plus).
    if (_tapGuard.began(touch->getLocation(), this, _clickInterval <= 0)) return true;
    _began = touch->getLocation();
    setState(XButtonState::Pressed);
    return true;
}

void XButton::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Ptr<XButton> hold(this);  // the callback may close the screen that holds this button
    if (_tapGuard.ended(touch->getLocation())) return;
    // Done before the tests below, so a release that is no click still lifts the button.
    setState(XButtonState::Normal);
    const std::int64_t now = nowSeconds();
    // Whole seconds are compared: with an interval of 1, a click at 10.9 s lets one at 11.1 s
    // through (11 - 10 = 1), while one at 10.1 s blocks one at 10.8 s.
    if (now - _lastClick < _clickInterval) return;
    // Set before the movement test, so a drag off the spot starts the interval as well.
    _lastClick = now;
    if (movedTooFar(touch->getLocation(), _began)) {
        _began = {-1, -1};
        return;
    }
    // Before the callback, so that a callback calling forgetLastClick clears this click too.
    XTapGuard::clicked(touch->getLocation(), this);
    if (_callback) _callback(this);
    XSoundManager::playEffect(kClickSound, false);
}

XAniButton* XAniButton::create() {
    return engine::makeInit<XAniButton>();
}

void XAniButton::bindAni(engine::Animate* animate, bool visible) {
    // An empty size means no scaling, and z -1 puts the animation behind the state pictures.
    bindAni(animate, {}, visible, -1);
}

void XAniButton::bindAni(engine::Animate* animate, engine::Size size, bool visible, int z) {
    removeAni();
    _ani = engine::Sprite::create();
    _ani->setPosition({getContentSize().width / 2, getContentSize().height / 2});
    if (size.width > 0 && size.height > 0) {
        const engine::Size normal = _sprites[0]->getContentSize();
        _ani->setScale(normal.width / size.width, normal.height / size.height);
    }
    if (animate) _ani->runAction(engine::RepeatForever::create(animate));
    _ani->setVisible(visible);
    addChild(_ani, z);
}

void XAniButton::showAni(bool show) {
    if (_ani && _ani->isVisible() != show) _ani->setVisible(show);
}

void XAniButton::removeAni() {
    if (_ani) _ani->removeFromParent();
    _ani = nullptr;
}

void XAniButton::setAlphaBlink(bool on) {
    engine::Sprite* normal = _sprites[0];
    // Stops a running blink first, so repeated calls don't stack fades; it may stop halfway, hence
    // the opacity reset below.
    normal->stopAllActions();
    if (on) {
        normal->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)})));
    } else {
        normal->setOpacity(255);
    }
}

void XAniButton::setSwitchBlink(bool on) {
    if (on) {
        // The first tick, after one second, shows Pressed, the next Normal.
        _phase = true;
        schedule(
            [this](float) {
                setState(_phase ? XButtonState::Pressed : XButtonState::Normal);
                _phase = !_phase;
            },
            "switch_blink", 1.0f);
    } else {
        unschedule("switch_blink");
        setState(XButtonState::Normal);
    }
}

XRunButton* XRunButton::create() {
    return engine::makeInit<XRunButton>();
}

bool XRunButton::init() {
    // Stands in for the swallowing listener XControl::init would register, so touches also reach
    // what lies behind.
    registerTouchListener(false);
    return true;
}

bool XRunButton::ccxTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!XButton::ccxTouchBegan(touch, event)) return false;
    // The base also returns true for a tap it drops; such a touch must not start the repeat.
    if (_tapGuard.dropping()) return true;
    _held = true;
    schedule(
        [this](float) {
            engine::Ptr<XRunButton> hold(this);
            if (_held && _callback) _callback(this);
        },
        "run_repeat", 0.125f);
    return true;
}

void XRunButton::ccxTouchEnded(engine::Touch* touch, engine::Event* event) {
    // The repeat ends before the base runs its click, which calls the callback once more if it
    // passes the tests. A tap shorter than 0.125 s gets just that one.
    _held = false;
    unschedule("run_repeat");
    XButton::ccxTouchEnded(touch, event);
}

XNoSwallowTouchesButton* XNoSwallowTouchesButton::create() {
    return engine::makeInit<XNoSwallowTouchesButton>();
}

bool XNoSwallowTouchesButton::init() {
    registerTouchListener(false);
    return true;
}

XCheckBox* XCheckBox::create() {
    return engine::makeInit<XCheckBox>();
}

void XCheckBox::setup(const engine::Rect& rect, const char* unchecked, const char* checked, const char* disabled) {
    setContentSize(rect.size);
    setPosition(rect.origin);
    // A null name gives no sprite, and the other methods test for that. Pictures are centred in
    // the rect at their own size.
    auto make = [&](const char* name) -> engine::Sprite* {
        if (name == nullptr) return nullptr;
        auto* sprite = engine::Sprite::create(name);
        sprite->setPosition({rect.size.width / 2, rect.size.height / 2});
        addChild(sprite);
        return sprite;
    };
    _unchecked = make(unchecked);
    _checked = make(checked);
    _disabled = make(disabled);
    if (_checked) _checked->setVisible(false);
    if (_disabled) _disabled->setVisible(false);
}

void XCheckBox::setup(engine::Vec2 position, const char* unchecked, const char* checked, const char* disabled) {
    setPosition(position);
    auto make = [&](const char* name) -> engine::Sprite* {
        if (name == nullptr) return nullptr;
        auto* sprite = engine::Sprite::create(name);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition({0, 0});
        addChild(sprite);
        return sprite;
    };
    _unchecked = make(unchecked);
    _checked = make(checked);
    _disabled = make(disabled);
    // The unchecked picture sets the touch area; without it the earlier size stays.
    if (_unchecked) setContentSize(_unchecked->getContentSize());
    if (_checked) _checked->setVisible(false);
    if (_disabled) _disabled->setVisible(false);
}

// Does not call _target, so code can set the mark without being told of it.
void XCheckBox::setSelected(bool selected) {
    _selected = selected;
    if (_unchecked) _unchecked->setVisible(!selected);
    if (_checked) _checked->setVisible(selected);
}

void XCheckBox::setEnable(bool enabled) {
    _enabled = enabled;
    if (enabled) {
        // _selected outlives being disabled, so the right picture comes back here.
        setSelected(_selected);
        if (_disabled) _disabled->setVisible(false);
    } else {
        if (_unchecked) _unchecked->setVisible(false);
        if (_checked) _checked->setVisible(false);
        if (_disabled) _disabled->setVisible(true);
    }
}

bool XCheckBox::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!(isVisible() && isAncestorsVisible(this) && _enabled && isPointInContentArea(touch->getLocation())))
        return false;
    // Keeps the box alive while _target runs, which may remove it. The toggle comes first, so
    // _target reads the new value.
    engine::Ptr<XCheckBox> hold(this);
    setSelected(!_selected);
    if (_target) _target(this);
    return true;
}
