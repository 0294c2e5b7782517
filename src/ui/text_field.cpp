/*
 * Joins the typing rules of XTextEntry to a label, the engine's keyboard and touch. Edits arrive
 * through the IME overrides, run through XTextEntry and come back by display, which writes to the
 * XTextNode base. Touches arrive through a listener that lives from initWithPlaceHolder to the
 * destructor, and the end of each accepted touch decides whether the keyboard opens or closes.
 */
#include "ui/text_field.h"

#include "platform/engine/director.h"
#include "ui/control.h"

XTextField* XTextField::textFieldWithPlaceHolder(const std::string& placeHolder, const engine::Size& dimensions,
                                                 XTextAlign h, const std::string& fontName, float fontSize) {
    auto* field = engine::make<XTextField>();
    if (!field->initWithPlaceHolder("", dimensions, h, fontName, fontSize)) return nullptr;
    if (!placeHolder.empty()) field->setPlaceHolder(placeHolder);
    return field;
}

bool XTextField::initWithPlaceHolder(const std::string& placeHolder, const engine::Size& dimensions, XTextAlign h,
                                     const std::string& fontName, float fontSize) {
    _placeHolder = placeHolder;
    _font = fontName;
    _fontSize = fontSize;
    // Builds the label, so the font and its size must be set before it.
    setDimensions(dimensions);
    setAlignment(h, XTextVAlign::Center);
    display(_placeHolder, true);
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        // Holds a reference while the handler runs, so that the field outlives the call even if
        // something in it lets the field go.
        engine::Ptr<XTextField> hold(this);
        return ccxTouchBegan(t, e);
    };
    _listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        engine::Ptr<XTextField> hold(this);
        ccxTouchEnded(t, e);
    };
    _listener->setSwallowTouches(false);
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(_listener.get(), this);
    return true;
}

XTextField::~XTextField() {
    if (_attached) detachWithIME();
    // The listener's handlers captured this, so it must not outlive the field.
    engine::Director::getInstance()->getEventDispatcher().removeEventListener(_listener.get());
}

void XTextField::display(const std::string& text, bool placeHolder) {
    // The base is named on purpose: a plain setString would enter XTextEntry::setString, which
    // calls display again without end, and a plain setTextColor would overwrite the field's own
    // text colour with that of the place holder.
    XTextNode::setString(text);
    XTextNode::setTextColor(placeHolder ? _placeHolderColor : _textColor);
}

void XTextField::setTextColor(const engine::Color4B& color) {
    _textColor = color;
    if (!_inputText.empty()) XTextNode::setTextColor(color);
}

bool XTextField::attachWithIME() {
    if (!IMEDelegate::attachWithIME()) return false;
    _attached = true;
    return true;
}

bool XTextField::detachWithIME() {
    const bool done = IMEDelegate::detachWithIME();
    if (done) _attached = false;
    // Runs even when the engine refuses to detach, so the label matches the stored input either
    // way.
    display(shownText(), showingPlaceHolder());
    return done;
}

void XTextField::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    XTextNode::visit(renderer, parentTransform);
    const engine::Size d = getDimensions();
    if (!_showFrame || !isVisible() || d.width == 0 || d.height == 0) return;
    // Around the field, relative to its position in its parent.
    const engine::Vec2 a = getAnchorPoint();
    const engine::Vec2 p = getPosition();
    drawOutline(renderer, parentTransform, {p.x - d.width * a.x, p.y - d.height * a.y, d.width, d.height},
                {255, 0, 0, 255});
}

bool XTextField::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    // A touch outside the field is accepted too, since its end is what closes the keyboard.
    if (!isVisible() || !XControl::isAncestorsVisible(this)) return false;
    _began = touch->getLocation();
    return true;
}

void XTextField::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 end = touch->getLocation();
    // Moving more than 20 on either axis makes it a drag, which leaves the keyboard as it is.
    if (std::fabs(end.x - _began.x) > 20 || std::fabs(end.y - _began.y) > 20) {
        _began = {-1, -1};
        return;
    }
    if (_readOnly) return;
    const engine::Vec2 local = convertToNodeSpace(end);
    const engine::Size d = getDimensions();
    if (engine::Rect({0, 0}, d).containsPoint(local)) {
        detachWithIME();
        attachWithIME();
    } else {
        detachWithIME();
    }
}
