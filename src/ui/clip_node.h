#pragma once

#include "platform/engine/node.h"

// A node that shows its children only inside a rectangle of its own space (the stencil of lists, the rich edit box
// and the notice strip). The rectangle may grow by further rectangles.

class XClipRect : public engine::Node {
public:
    static XClipRect* create(const engine::Rect& rect);

    void setClipRect(const engine::Rect& rect) { _rects.assign(1, rect); }
    void addClipRect(const engine::Rect& rect) { _rects.push_back(rect); }
    const std::vector<engine::Rect>& clipRects() const { return _rects; }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

private:
    std::vector<engine::Rect> _rects;
};
