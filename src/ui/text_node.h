#pragma once

#include <string>
#include <vector>

#include "platform/engine/label.h"
#include "platform/engine/node.h"

// The toolkit's text node: one string in a font, size, colour and optional box, with its laid-out size readable at
// once. Every widget that shows text goes through it; it draws with the engine's label.

enum class XTextAlign { Left, Center, Right };
enum class XTextVAlign { Top, Center, Bottom };

class XTextNode : public engine::Node {
public:
    /// A text in a font file (TTF) or the system font; `dimensions` zero sizes the node to its text.
    static XTextNode* create(const std::string& text, const std::string& font, float size, engine::Size dimensions = {},
                             XTextAlign h = XTextAlign::Left, XTextVAlign v = XTextVAlign::Top);

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _text; }
    void setTextColor(const engine::Color4B& color);
    const engine::Color4B& getTextColor() const { return _textColor; }
    void setDimensions(engine::Size dimensions);
    engine::Size getDimensions() const { return _dimensions; }
    void setAlignment(XTextAlign h, XTextVAlign v);
    const std::string& getFontName() const { return _font; }
    float getFontSize() const { return _fontSize; }
    void setFontSize(float size);

    /// The width a line of text takes in this node's font and size.
    static float measure(const std::string& text, float fontSize);
    /// Sets the text smaller, a point at a time from its current size, until it is at most `width` wide or at
    /// `smallest`.
    void shrinkToWidth(float width, float smallest);

    engine::Label* label() const { return _label; }

protected:
    void relayout();
    void rebuild();

    engine::Label* _label = nullptr;
    std::string _text;
    std::string _font;
    float _fontSize = 24;
    engine::Size _dimensions;
    XTextAlign _hAlign = XTextAlign::Left;
    XTextVAlign _vAlign = XTextVAlign::Top;
    engine::Color4B _textColor{255, 255, 255, 255};
};

/// A row of texts, each centred on its column: sets each smaller, as `shrinkToWidth` does, until it keeps between
/// `left` and `right` (in its parent's space) and at least `gap` off its neighbours' texts. Each text may take half
/// the way to a neighbour's centre, and more where the neighbour's own text leaves room (a name beside a level of
/// two digits). The texts and their centres are in order, from left to right.
void fitRowToColumns(const std::vector<XTextNode*>& texts, const std::vector<float>& centres, float left, float right,
                     float gap, float smallest);

/// A line of texts laid one after another from `left` (in their parent's space): sets them all smaller together, as
/// `shrinkToWidth` does, until the line ends by `right` or they are at `smallest`, and lays them one after another
/// again.
void fitLineToWidth(const std::vector<XTextNode*>& texts, float left, float right, float smallest);
