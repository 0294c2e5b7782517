/*
 * Implements a text box and a slider, both driven by touch listeners bound to their place in the
 * scene graph. The box keeps its content as UTF-8 in `_text`; typing and deleting decode it,
 * change whole characters and encode it again, then refresh() lays out label, clip rectangle and
 * cursor from the current state. The slider keeps `_value` within its range, and layout() derives
 * the filled part and the thumb from it. Callbacks run last, with a reference held on the control,
 * since they may remove it.
 */
#include "platform/engine/edit_box.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/draw_node.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/text.h"

namespace engine {

namespace {

// Between the box's edges and its text, on both sides, so that the text stands clear of the background's frame.
constexpr float kTextMargin = 10;

// The point is taken into the node's own space, where its area starts at (0,0) wherever the node
// stands.
bool hits(Node* node, Vec2 world) {
    const Size size = node->getContentSize();
    return Rect{0, 0, size.width, size.height}.containsPoint(node->convertToNodeSpace(world));
}

// A node's own flag stays true under a hidden parent, so the whole chain up to the root is asked.
bool shownInTree(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

// --- EditBox ----------------------------------------------------------------------------------------------------

EditBox* EditBox::create(Size size, const std::string& background, bool frame) {
    auto* box = make<EditBox>();
    Scale9Sprite* sprite = nullptr;
    if (!background.empty()) {
        sprite = frame ? Scale9Sprite::createWithSpriteFrameName(background) : Scale9Sprite::create(background);
    }
    box->initWithSize(size, sprite);
    return box;
}

bool EditBox::initWithSize(Size size, Scale9Sprite* background) {
    init();
    _background = background;
    if (_background) {
        _background->setAnchorPoint({0, 0});
        addChild(_background.get(), -1);
    }
    _textArea = DrawNode::create();
    _textClip = ClippingNode::create(_textArea.get());
    addChild(_textClip.get());
    // makeLabel() adds to `_textClip`, so the clip must exist by now.
    makeLabel();
    auto* cursor = DrawNode::create();
    // Centred on the cursor's origin, so that refresh() can place it at half the box's height.
    cursor->drawSolidRect({0, -_fontSize / 2}, {2, _fontSize / 2}, {1, 1, 1, 1});
    cursor->setVisible(false);
    _cursor = cursor;
    addChild(cursor);

    _listener = EventListenerTouchOneByOne::create();
    // Captures a plain pointer: the box owns the listener, and a counted reference back would keep
    // both alive for ever. Returning true claims the touch, and the keyboard opens on release if
    // the finger is still inside.
    _listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!_enabled || !shownInTree(this)) return false;
        if (hits(this, touch->getLocation())) return true;
        if (isEditing()) closeKeyboard();  // a tap elsewhere ends the typing
        return false;
    };
    _listener->onTouchEnded = [this](Touch* touch, Event*) {
        if (hits(this, touch->getLocation())) openKeyboard();
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(_listener.get(), this);
    setContentSize(size);
    return true;
}

EditBox::~EditBox() = default;

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (_background) _background->setContentSize(size);
    refresh();
}

void EditBox::onEnter() {
    Node::onEnter();
}

void EditBox::onExit() {
    if (isEditing()) closeKeyboard();
    Node::onExit();
}

// Takes the text as given: accepts() and the maximum length apply to typed input, and
// onTextChanged is not called.
void EditBox::setText(const std::string& text) {
    _text = text;
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeholder = text;
    refresh();
}

void EditBox::setFont(const std::string& fontName, float size) {
    _fontName = fontName;
    _fontSize = size;
    if (_label) {
        _label->removeFromParent();
        // The new label starts out empty; the refresh() below fills it again.
        makeLabel();
    }
    refresh();
}

void EditBox::makeLabel() {
    _label = Label::createWithSystemFont("", _fontName, _fontSize);
    _label->setAnchorPoint({0, 0.5f});
    _textClip->addChild(_label.get());
}

void EditBox::setFontColor(Color3B color) {
    _fontColor = color;
    refresh();
}

void EditBox::setInputFlag(InputFlag flag) {
    _password = flag == InputFlag::Password;
    refresh();
}

std::string EditBox::displayedText() const {
    if (_text.empty()) return _placeholder;
    if (!_password) return _text;
    std::string masked;
    // One mask per decoded character, not per byte: a two-byte "é" shows one "*".
    for (std::size_t i = 0, n = text::decodeUtf8(_text).size(); i < n; ++i) masked += _mask;
    return masked;
}

void EditBox::refresh() {
    if (!_label) return;
    _label->setString(displayedText());
    _label->setColor(_text.empty() ? _placeholderColor : _fontColor);
    const Size size = getContentSize();
    const float room = std::max(0.f, size.width - 2 * kTextMargin);
    // Drawings add up, so without this the old rectangle would stay part of the clip after the box
    // shrinks.
    _textArea->clear();
    _textArea->drawSolidRect({kTextMargin, 0}, {kTextMargin + room, size.height}, {1, 1, 1, 1});
    _label->setPosition(kTextMargin, size.height / 2);
    // The text keeps to the box: a long one shows its end, where the cursor is, and the rest is cut off.
    const float over = _label->getContentSize().width - room;
    // In a box 200 wide the room is 180; a label of 230 is 50 over and moves to x = -40, so its
    // end falls on the right margin at 190.
    if (over > 0) _label->setPositionX(kTextMargin - over);
    if (_cursor) {
        // With no text the label holds the placeholder, so the cursor stands at its start instead
        // of its end.
        const float x = _text.empty() ? kTextMargin : _label->getPositionX() + _label->getContentSize().width + 1;
        _cursor->setPosition(std::min(x, size.width - 3), size.height / 2);
    }
}

// Looks at one character by itself. Modes without a case of their own, such as EmailAddress and
// Url, refuse just control characters.
bool EditBox::accepts(char32_t c) const {
    switch (_mode) {
        case InputMode::Numeric:
        case InputMode::PhoneNumber:
            return (c >= U'0' && c <= U'9') || (_mode == InputMode::PhoneNumber && (c == U'+' || c == U'-'));
        case InputMode::Decimal:
            return (c >= U'0' && c <= U'9') || c == U'.';
        default:
            return c >= 0x20 && c != 0x7f;
    }
}

void EditBox::didAttachWithIME() {
    _cursor->setVisible(true);
    _cursor->runAction(RepeatForever::create(Blink::create(1, 1)))->setTag(1);
    Ptr<Node> self(this);
    if (onEditingBegan) onEditingBegan(this);
}

void EditBox::didDetachWithIME() {
    // The blink toggles visibility, so it must stop before the cursor is hidden.
    _cursor->stopActionByTag(1);
    _cursor->setVisible(false);
    // At a count of zero the box is already being destroyed; a new reference would drop back to
    // zero and destroy it again.
    Ptr<Node> self(useCount() > 0 ? this : nullptr);
    if (onEditingEnded) onEditingEnded(this);
}

void EditBox::insertText(std::string_view typed) {
    Ptr<Node> self(this);  // a callback may remove the box
    // A lone newline is the Return key and leaves the text alone; newlines within a longer piece
    // are skipped below.
    if (typed == "\n") {
        if (onReturn) onReturn(this);
        closeKeyboard();
        return;
    }
    std::u32string current = text::decodeUtf8(_text);
    bool changed = false;
    for (char32_t c : text::decodeUtf8(typed)) {
        if (c == U'\n' || c == U'\r' || !accepts(c)) continue;
        // With a limit of 5 and 4 characters present, typing "abc" adds "a" and drops the rest.
        if (_maxLength > 0 && current.size() >= std::size_t(_maxLength)) break;
        current.push_back(c);
        changed = true;
    }
    if (!changed) return;
    _text = text::encodeUtf8(current);
    refresh();
    if (onTextChanged) onTextChanged(this, _text);
}

void EditBox::deleteBackward() {
    if (_text.empty()) return;
    Ptr<Node> self(this);
    std::u32string current = text::decodeUtf8(_text);
    // Removes a whole character; cutting a byte off `_text` could leave broken UTF-8.
    current.pop_back();
    _text = text::encodeUtf8(current);
    refresh();
    if (onTextChanged) onTextChanged(this, _text);
}

// --- Slider -----------------------------------------------------------------------------------------------------

Slider* Slider::create(const std::string& bar, const std::string& progress, const std::string& thumb) {
    auto* slider = make<Slider>();
    slider->init();
    slider->_bar = Sprite::create(bar);
    slider->_bar->setAnchorPoint({0, 0});
    slider->addChild(slider->_bar.get());
    auto* timer = ProgressTimer::create(Sprite::create(progress));
    timer->setType(ProgressTimer::Type::Bar);
    // Midpoint and change rate together make the bar fill from its left end, in width alone.
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setAnchorPoint({0, 0.5f});
    slider->_progress = timer;
    slider->addChild(timer);
    slider->_thumb = Sprite::create(thumb);
    slider->addChild(slider->_thumb.get(), 1);
    slider->setContentSize(slider->_bar->getContentSize());

    slider->_listener = EventListenerTouchOneByOne::create();
    slider->_listener->setSwallowTouches(true);
    slider->_listener->onTouchBegan = [slider](Touch* touch, Event*) {
        if (!slider->_enabled || !shownInTree(slider)) return false;
        const Vec2 p = touch->getLocation();
        // The thumb is centred on the value, so at either end half of it lies beyond the bar and
        // needs its own test.
        if (!hits(slider, p) && !hits(slider->_thumb.get(), p)) return false;
        slider->setFromTouch(p);
        return true;
    };
    slider->_listener->onTouchMoved = [slider](Touch* touch, Event*) { slider->setFromTouch(touch->getLocation()); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(slider->_listener.get(),
                                                                                         slider);
    slider->layout();
    return slider;
}

Slider::~Slider() = default;

void Slider::setValue(float value) {
    // NaN would pass through clamp unchanged, so any value that is not finite becomes the minimum
    // first.
    _value = std::clamp(std::isfinite(value) ? value : _min, _min, _max);
    layout();
}

void Slider::layout() {
    const Size size = getContentSize();
    // An empty range gives 0 instead of a division by zero. For 25 in 0 to 100 on a bar 200 wide,
    // the fill is 25 percent and the thumb stands at x = 50.
    const float t = _max > _min ? (_value - _min) / (_max - _min) : 0;
    if (auto* timer = static_cast<ProgressTimer*>(_progress.get())) {
        timer->setPosition(0, size.height / 2);
        timer->setPercentage(t * 100);
    }
    if (_thumb) _thumb->setPosition(size.width * t, size.height / 2);
}

void Slider::setFromTouch(Vec2 world) {
    const float width = getContentSize().width;
    if (width <= 0) return;
    // A drag past either end holds at that end. At x = 150 of 200 the default range gives 75.
    const float t = std::clamp(convertToNodeSpace(world).x / width, 0.f, 1.f);
    const float old = _value;
    setValue(_min + (_max - _min) * t);
    Ptr<Node> self(this);
    if (_value != old && onValueChanged) onValueChanged(this, _value);
}

}  // namespace engine
