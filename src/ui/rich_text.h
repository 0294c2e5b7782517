#pragma once

#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/node.h"
#include "ui/html_parse.h"

// A markup string shown as coloured and sized text, inline pictures and looping inline animations, laid out in
// lines (the notice strip, recharge offers, speech bubbles). Links are not active here. Picture and animation
// names come from other players: absolute names and ".." are refused and missing files are skipped.

class XRichText : public engine::Node {
public:
    static XRichText* create();

    /// With adaptSize false the widget keeps `size` and wraps its lines at its width; otherwise it takes the size of
    /// its content. The elements are laid out at the next formatText (or the next frame).
    void setString(const std::string& markup, const std::string& fontName, unsigned fontSize, unsigned color,
                   bool adaptSize, engine::Size size);
    /// Lays the elements out now.
    void formatText();
    void buildElement(const XRichOBJ& run);

    std::size_t elementCount() const { return _elements.size(); }
    engine::Node* element(std::size_t i) const { return _elements[i].get(); }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

    bool _debugDraw = false;

private:
    std::vector<engine::Ptr<engine::Node>> _elements;
    bool _adaptSize = true;
    bool _dirty = false;
    engine::Node* _content = nullptr;
};
