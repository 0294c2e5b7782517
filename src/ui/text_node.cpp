/*
 * Wraps an engine label in a node that takes its size from the label, and fits texts into given
 * widths. The setters for text, size and dimensions store their value and call relayout, which
 * updates the label in place or has rebuild make the first one. Both copy the label's size to the
 * node, and the fitting functions rely on this: they lower the font size a step at a time and read
 * the new width after each.
 */
#include "ui/text_node.h"

#include <algorithm>
#include <cmath>

#include "ui/rich_edit_layout.h"

XTextNode* XTextNode::create(const std::string& text, const std::string& font, float size, engine::Size dimensions,
                             XTextAlign h, XTextVAlign v) {
    auto* node = engine::make<XTextNode>();
    node->_font = font;
    node->_fontSize = size;
    node->_dimensions = dimensions;
    node->_hAlign = h;
    node->_vAlign = v;
    // The fields are filled directly, so that the label is made once, with all of them.
    node->_text = text;
    node->rebuild();
    return node;
}

float XTextNode::measure(const std::string& text, float fontSize) {
    // The estimate that the rich edit box breaks its lines by: a character of several bytes takes the font size,
    // a single byte half of it.
    float widest = 0, line = 0;
    int pos = 0;
    std::string ch;
    while ((pos = get_next_character_utf8(text, pos, ch)) >= 0) {
        if (ch == "\n") {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        // At font size 20 a single byte takes 11 and a longer character 20, so "ab" measures 22.
        line += ch.size() > 1 ? fontSize : fontSize / 2 + 1;
    }
    return std::max(widest, line);
}

// Each setter lays the label out again and makes its picture again only when something changed: widgets set their
// texts every frame, and a picture made again is a texture write.
void XTextNode::setString(const std::string& text) {
    if (_label && text == _text) return;
    _text = text;
    relayout();
}

void XTextNode::setTextColor(const engine::Color4B& color) {
    _textColor = color;
    if (_label) _label->setTextColor(color);
}

void XTextNode::setDimensions(engine::Size dimensions) {
    if (_label && dimensions.width == _dimensions.width && dimensions.height == _dimensions.height) return;
    _dimensions = dimensions;
    relayout();
}

void XTextNode::setAlignment(XTextAlign h, XTextVAlign v) {
    _hAlign = h, _vAlign = v;
}

void XTextNode::shrinkToWidth(float width, float smallest) {
    // Each step lays the text out again before the width is read. From 20 with a smallest size of
    // 16, it takes four steps at most and may still be too wide.
    for (float size = _fontSize; size > smallest && getContentSize().width > width; --size) setFontSize(size - 1);
}

void fitRowToColumns(const std::vector<XTextNode*>& texts, const std::vector<float>& centres, float left, float right,
                     float gap, float smallest) {
    const std::size_t count = std::min(texts.size(), centres.size());
    std::vector<float> half(count);
    // Widths are taken before anything shrinks, so the result does not depend on the order of the
    // texts. A null or empty text counts as 0 and leaves its room to its neighbours.
    for (std::size_t i = 0; i < count; ++i)
        half[i] = texts[i] && !texts[i]->getString().empty() ? texts[i]->getContentSize().width / 2 : 0;
    const auto room = [&](std::size_t i, std::size_t j) {
        const float distance = std::abs(centres[j] - centres[i]);
        // A neighbour claims at most half the distance. With centres 100 apart and half widths of
        // 30 and 60, the first text has 50 on that side and the second 70.
        return distance - std::min(half[j], distance / 2);
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (!texts[i]) continue;
        const float toLeft = i == 0 ? centres[i] - left : room(i, i - 1);
        const float toRight = i + 1 == count ? right - centres[i] : room(i, i + 1);
        // The text is taken as centred, so the tighter side counts twice.
        texts[i]->shrinkToWidth(2 * (std::min(toLeft, toRight) - gap), smallest);
    }
}

void fitLineToWidth(const std::vector<XTextNode*>& texts, float left, float right, float smallest) {
    const auto width = [&] {
        float sum = 0;
        for (const auto* text : texts) sum += text->getContentSize().width;
        return sum;
    };
    const auto largest = [&] {
        float size = 0;
        for (const auto* text : texts) size = std::max(size, text->getFontSize());
        return size;
    };
    // Each round takes 1 off every text above the smallest size, so sizes 20 and 15 with a
    // smallest of 14 go to 19 and 14, then 18 and 14. The pointers must not be null here, unlike
    // in fitRowToColumns.
    while (width() > right - left && largest() > smallest) {
        for (auto* text : texts) {
            if (text->getFontSize() > smallest) text->setFontSize(text->getFontSize() - 1);
        }
    }
    float x = left;
    for (auto* text : texts) {
        // Lines the texts up edge to edge if their anchor is at the left.
        text->setPositionX(x);
        x += text->getContentSize().width;
    }
}

void XTextNode::setFontSize(float size) {
    if (_label && size == _fontSize) return;
    _fontSize = size;
    relayout();
}

void XTextNode::rebuild() {
    if (_label) _label->removeFromParent();
    // A font that is no readable file gives the system font.
    _label = engine::Label::createWithSystemFont(_text, _font, _fontSize, _dimensions,
                                                 static_cast<engine::TextHAlignment>(_hAlign),
                                                 static_cast<engine::TextVAlignment>(_vAlign));
    _label->setAnchorPoint({0, 0});
    _label->setPosition({0, 0});
    // A new label knows nothing of the colour set earlier, so it is given again.
    _label->setTextColor(_textColor);
    addChild(_label);
    setContentSize(_label->getContentSize());
}

void XTextNode::relayout() {
    if (!_label) return rebuild();
    _label->setString(_text);
    _label->setDimensions(_dimensions.width, _dimensions.height);
    _label->setFontSize(_fontSize);
    setContentSize(_label->getContentSize());
}
