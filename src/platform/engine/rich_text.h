#pragma once

#include <string>
#include <vector>

#include "platform/engine/label.h"
#include "platform/engine/node.h"

// Rich text: a run of elements (text in a font, size and colour; pictures; any node; line breaks) laid out in lines
// of a given width, text wrapping inside elements. Elements on a line stand on a common bottom.

namespace engine {

class RichElement : public iPtr {
public:
    enum class Type { Text, Image, Custom, NewLine };
    Type type = Type::Text;
    int tag = 0;
    Color3B color;
    std::uint8_t opacity = 255;
};

class RichElementText : public RichElement {
public:
    /// An empty or unreadable font name gives the system font.
    static RichElementText* create(int tag, Color3B color, std::uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize);
    std::string text, fontName;
    float fontSize = 20;
    /// Drawn with an outline of this colour when its alpha is above 0.
    Color4B outlineColor{0, 0, 0, 0};
    int outlineSize = 0;
};

class RichElementImage : public RichElement {
public:
    /// A picture file, or a sprite-frame name when `isFrame`.
    static RichElementImage* create(int tag, Color3B color, std::uint8_t opacity, const std::string& file,
                                    bool isFrame = false);
    std::string file;
    bool isFrame = false;
};

class RichElementCustomNode : public RichElement {
public:
    static RichElementCustomNode* create(int tag, Color3B color, std::uint8_t opacity, Node* node);
    Ptr<Node> node;
};

class RichElementNewLine : public RichElement {
public:
    static RichElementNewLine* create(int tag = 0);
};

class RichText : public Node {
public:
    static RichText* create();

    void pushBackElement(RichElement* element);
    std::size_t elementCount() const { return _elements.size(); }

    /// With true (the default) lines are as long as their content and the size follows it; with false lines wrap
    /// at the width given to setContentSize.
    void ignoreContentAdaptWithSize(bool ignore);
    void setContentSize(const Size& size) override;
    /// Lays the elements out now (done by itself before drawing); the content size is then known.
    void formatText();
    /// The nodes made for the element with this index (pieces of wrapped text, the picture, the custom node).
    std::vector<Node*> nodesOfElement(std::size_t index) const;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    std::vector<Ptr<RichElement>> _elements;
    std::vector<std::pair<std::size_t, Node*>> _made;
    bool _ignoreSize = true, _dirty = true;
    float _wrapWidth = 0, _verticalSpace = 0;
};

}  // namespace engine
