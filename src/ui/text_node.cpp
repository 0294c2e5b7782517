#include "ui/text_node.h"

#include "ui/rich_edit_layout.h"

XTextNode* XTextNode::create(const std::string& text, const std::string& font, float size, engine::Size dimensions,
                             XTextAlign h, XTextVAlign v) {
    auto* node = engine::make<XTextNode>();
    node->_font = font;
    node->_fontSize = size;
    node->_dimensions = dimensions;
    node->_hAlign = h;
    node->_vAlign = v;
    node->setString(text);
    return node;
}

float XTextNode::measure(const std::string& text, float fontSize) {
    // Until glyph metrics are at hand a character of several bytes takes the font size and a single byte half of
    // it, the estimate that the rich edit box also breaks its lines by.
    float widest = 0, line = 0;
    int pos = 0;
    std::string ch;
    while ((pos = get_next_character_utf8(text, pos, ch)) >= 0) {
        if (ch == "\n") {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += ch.size() > 1 ? fontSize : fontSize / 2 + 1;
    }
    return std::max(widest, line);
}

void XTextNode::setString(const std::string& text) {
    _text = text;
    relayout();
}

void XTextNode::setTextColor(const engine::Color4B& color) {
    _textColor = color;
    setColor({color.r, color.g, color.b});
}

void XTextNode::setDimensions(engine::Size dimensions) {
    _dimensions = dimensions;
    relayout();
}

void XTextNode::setAlignment(XTextAlign h, XTextVAlign v) {
    _hAlign = h, _vAlign = v;
}

void XTextNode::setFontName(const std::string& font) {
    _font = font;
}

void XTextNode::setFontSize(float size) {
    _fontSize = size;
    relayout();
}

void XTextNode::relayout() {
    if (_dimensions.width > 0 && _dimensions.height > 0) {
        setContentSize(_dimensions);
        return;
    }
    int lines = 1;
    for (char c : _text) lines += c == '\n';
    setContentSize({measure(_text, _fontSize), _text.empty() ? 0 : _fontSize * 1.25f * static_cast<float>(lines)});
}
