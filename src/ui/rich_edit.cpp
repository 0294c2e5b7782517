/*
 * Turns markup into lines of elements and shows them as nodes inside a clipped box. A change of
 * text runs splitText, which lays the lines out at once and sets `_dirty`; the next update of a
 * visible box then rebuilds the children of `_contentNode`. Dragging changes `_scrollY` and sets
 * the same flag. Drawing and hit testing both work out line places from `_scrollY` and the line
 * height, so the two must change together. Setup comes before the first text, since the layout
 * takes its width from the box.
 */
#include "ui/rich_edit.h"

#include "platform/engine/caches.h"
#include "platform/engine/sprite.h"
#include "ui/text_node.h"
#include "ui/utf8_text.h"

namespace {

engine::Node* nodeOf(const XEditElement& e) {
    return static_cast<engine::Node*>(e.node.get());
}

}  // namespace

XRichEdit* XRichEdit::create() {
    return engine::makeInit<XRichEdit>();
}

XRichEdit::~XRichEdit() {
    if (_attached) detachWithIME();
    unscheduleUpdate();
}

bool XRichEdit::init() {
    registerTouchListener(false);
    // The layout measures real nodes, so line breaks follow the width that is drawn. The colour is
    // packed as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
    _layout.makeLabel = [](const XRichOBJ& run, const std::string& text) {
        auto* label = XTextNode::create(text, run.font, static_cast<float>(run.size));
        label->setTextColor({static_cast<std::uint8_t>((run.color >> 16) & 0xFF),
                             static_cast<std::uint8_t>((run.color >> 8) & 0xFF),
                             static_cast<std::uint8_t>(run.color & 0xFF), 255});
        return XEditLayout::Made{label, static_cast<int>(label->getContentSize().width)};
    };
    _layout.makeEmoticon = [](const std::string& frame) -> std::optional<XEditLayout::Made> {
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        // An unknown frame yields no node, and the layout has to cope with the empty result.
        if (f == nullptr) return std::nullopt;
        auto* sprite = engine::Sprite::createWithSpriteFrame(f);
        return XEditLayout::Made{sprite, static_cast<int>(sprite->getContentSize().width)};
    };
    return true;
}

// The text argument is ignored; the content comes from setString.
void XRichEdit::setup(const std::string&, const engine::Size& size, const std::string& fontName, unsigned fontSize,
                      unsigned color) {
    setContentSize(size);
    _fontName = fontName;
    _fontSize = fontSize;
    _color = color;
    _clipNode = XClipRect::create({{0, 0}, size});
    _clipNode->setPosition({0, 0});
    addChild(_clipNode);
    _contentNode = engine::Node::create();
    _contentNode->setAnchorPoint({0, 0});
    _contentNode->setPosition({0, 0});
    _clipNode->addChild(_contentNode);
    scheduleUpdate();
}

void XRichEdit::setString(const std::string& text, int keepLines, bool scrollToTop) {
    // Setting the same text again does nothing, even with other scroll arguments or after the box
    // was resized.
    if (text == _text) return;
    if (_singleLine && _contentNode) _contentNode->setPositionX(0);
    _text = text;
    _charCount = utf8::weightedCount(_text);
    splitText(_text, keepLines, scrollToTop);
}

// Lays out the given text without storing it, so callers update `_text` themselves.
void XRichEdit::splitText(const std::string& text, int keepLines, bool scrollToTop) {
    _dirty = true;
    const engine::Size size = getContentSize();
    _layout.lineWidth = static_cast<int>(size.width);
    _layout.boxHeight = static_cast<int>(size.height);
    _layout.fontSize = static_cast<int>(_fontSize);
    _layout.lineHeight = lineHeight();
    _layout.singleLine = _singleLine;
    _layout.begin(keepLines);
    _layout.addMarkup(text, _fontName, static_cast<int>(_fontSize), static_cast<int>(_color));
    const int L = static_cast<int>(_layout.lines.size());
    const int h = lineHeight();
    if (_autoSize) {
        const int single = _layout.singleLineWidth();
        const engine::Size grown{single >= 0 ? static_cast<float>(single) : static_cast<float>(int(size.width)),
                                 static_cast<float>(L * h)};
        setContentSize(grown);
        if (_clipNode) _clipNode->addClipRect({{0, 0}, grown});
    }
    // Zero shows the end of the text and negative values move towards its start. Five lines of 29
    // in a box of 100 give 100 - 145 = -45, which puts the first line at the top edge.
    if (scrollToTop) _scrollY = static_cast<int>(getContentSize().height - static_cast<float>(L * h));
}

// Counts from zero in reading order, one per element, so a link split into two elements counts
// twice. The pointer leads into the layout and should not be kept across a new one.
XEditElement* XRichEdit::getLinkElement(int n) {
    for (auto& line : _layout.lines) {
        for (auto& e : line) {
            if (e.link.empty()) continue;
            if (n-- == 0) return &e;
        }
    }
    return nullptr;
}

void XRichEdit::update(float) {
    // A hidden box keeps `_dirty` set, so its pending rebuild happens once it is visible again.
    if (!isVisible() || !_dirty || !_contentNode) return;
    _dirty = false;
    _contentNode->removeAllChildren(true);
    const int L = static_cast<int>(_layout.lines.size());
    const int h = lineHeight();
    const int boxHeight = static_cast<int>(getContentSize().height);
    auto place = [&](const std::vector<XEditElement>& line, int y) {
        for (const auto& e : line) {
            engine::Node* node = nodeOf(e);
            if (!node) continue;
            node->setAnchorPoint({0.5f, 0.5f});
            node->setPosition(
                {static_cast<float>(int(e.x + node->getContentSize().width * 0.5f)), static_cast<float>(y)});
            _contentNode->addChild(node);
        }
    };
    // With a box of 100 and lines of 29, 100 / 29 = 3 lines fit, centred at 86, 57 and 28 from the
    // top down.
    if (L <= boxHeight / h) {
        for (int i = 0; i < L; ++i) place(_layout.lines[i], int(boxHeight - h / 2 - i * h));
    } else {
        // Taller text is placed from the last line upwards, and a line gets nodes only while its
        // centre is inside the box. With five lines and `_scrollY` at -45 the centres are -31, -2,
        // 27, 56 and 85, so the upper three lines show.
        for (int k = 1; k <= L; ++k) {
            const int y = h / 2 + _scrollY + (k - 1) * h;
            if (y >= 0 && y < boxHeight) place(_layout.lines[L - k], y);
        }
    }
    // Shifts an overlong single line left so that its end stays in view: a pen at 260 in a box of
    // 200 gives -60.
    if (_singleLine && _layout.penX > getContentSize().width)
        _contentNode->setPositionX(-(static_cast<float>(_layout.penX) - getContentSize().width));
}

bool XRichEdit::attachWithIME() {
    if (!IMEDelegate::attachWithIME()) return false;
    _attached = true;
    return true;
}

bool XRichEdit::detachWithIME() {
    const bool done = IMEDelegate::detachWithIME();
    _attached = false;
    return done;
}

// Takes the text up to the first line feed, which ends the input and releases the keyboard. Text
// that would pass the limit is refused whole: at 8 of 10, an insert weighing 3 adds nothing and
// returns before the line feed is handled.
void XRichEdit::insertText(std::string_view typed) {
    const std::size_t lf = typed.find('\n');
    const std::string text(typed.substr(0, lf));
    if (!text.empty()) {
        const int n = utf8::weightedCount(text);
        // Widened so that the sum cannot overflow and signed and unsigned values compare
        // correctly.
        if (static_cast<long long>(_charCount) + n > static_cast<long long>(_maxCount)) return;
        _charCount += n;
        _text += text;
    }
    splitText(_text, 0, true);
    if (lf != std::string_view::npos) detachWithIME();
}

void XRichEdit::deleteBackward() {
    if (_text.empty()) return;
    const std::size_t size = _text.size();
    std::size_t cut;
    // An emoticon code goes as one unit: "ab&12" becomes "ab". Otherwise the cut falls on the
    // start of the last UTF-8 character, so no partial bytes remain.
    if (size >= 3 && _text[size - 3] == '&' && std::isdigit(static_cast<unsigned char>(_text[size - 2])) &&
        std::isdigit(static_cast<unsigned char>(_text[size - 1]))) {
        cut = size - 3;
    } else {
        cut = utf8::lastCharStart(_text);
    }
    const std::string removed = _text.substr(cut);
    _text.resize(cut);
    _charCount = _text.empty() ? 0 : std::max(0, _charCount - utf8::weightedCount(removed));
    splitText(_text, 0, true);
}

bool XRichEdit::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = touch->getLocation();
    if (_touchEnabled && isVisible() && isAncestorsVisible(this) && isPointInContentArea(p) &&
        isClippingParentContainsPoint(p)) {
        _touchBegan = p;
        return true;
    }
    // A touch that the box does not accept takes the keyboard away from it.
    if (_attached) detachWithIME();
    _attached = false;
    return false;
}

void XRichEdit::ccxTouchMoved(engine::Touch* touch, engine::Event*) {
    const int L = static_cast<int>(_layout.lines.size());
    const int h = lineHeight();
    const float boxHeight = getContentSize().height;
    if (L <= static_cast<int>(boxHeight) / h) return;
    _dirty = true;
    _scrollY = static_cast<int>(static_cast<float>(_scrollY) + touch->getLocation().y - touch->getPreviousLocation().y);
    // The scroll stays between box height minus text height and 0, here -45 to 0 for five lines of
    // 29 in a box of 100.
    const int lowest = -static_cast<int>(static_cast<float>(L * h) - boxHeight);
    if (_scrollY >= 1) _scrollY = 0;
    if (_scrollY < lowest) _scrollY = lowest;
}

// Requires `_editEvent` to be set; ccxTouchEnded checks that before any hit test.
void XRichEdit::report(XEditElement* element) {
    engine::Ptr<XRichEdit> hold(this);  // the listener may close the screen that shows this box
    _editEvent->onEditClick(this, element);
}

void XRichEdit::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 end = touch->getLocation();
    // More than 20 units along either axis makes it a drag, which reports no link and releases the
    // keyboard.
    if (std::fabs(end.x - _touchBegan.x) > 20 || std::fabs(end.y - _touchBegan.y) > 20) {
        _touchBegan = {-1, -1};
        detachWithIME();
        return;
    }
    if (!_readOnly) {
        detachWithIME();
        attachWithIME();
        return;
    }
    if (_editEvent == nullptr) return;
    // The hit test uses the place where the finger went down, not where it was lifted.
    const engine::Vec2 p = convertToNodeSpace(_touchBegan);
    const int L = static_cast<int>(_layout.lines.size());
    const int h = lineHeight();
    const int boxHeight = static_cast<int>(getContentSize().height);
    const bool fits = L <= boxHeight / h;
    for (int n = 0; n < L; ++n) {
        // Fitting text is scanned from the first line down, taller text from the last line up.
        const int index = fits ? n : L - 1 - n;
        // Lower edge of the line, matching the centres used in update: in a box of 100 with lines
        // of 29, the first line starts at 71 when the text fits.
        const int bottom = fits ? boxHeight - h - n * h : _scrollY + n * h;
        auto& line = _layout.lines[static_cast<std::size_t>(index)];
        XEditElement* candidate = nullptr;
        bool plainHit = false;
        for (auto& e : line) {
            // With `_linkLine`, a tap on plain text reports a link of the same line: the nearest
            // one before it, or else the first one after it. In link A, plain, link B, a tap on
            // the plain part reports A. A tap beside all elements reports nothing.
            if (_linkLine && !e.link.empty()) {
                candidate = &e;
                if (plainHit) return report(candidate);
            }
            const bool under = p.x >= e.x && p.x <= e.x + e.width && p.y >= bottom && p.y <= bottom + e.height;
            if (!under) continue;
            if (!e.link.empty()) return report(&e);
            if (candidate) return report(candidate);
            plainHit = true;
        }
        if (candidate && plainHit) return report(candidate);
    }
}
