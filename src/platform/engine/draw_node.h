#pragma once

#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/renderer.h"

// Shapes in plain colour: filled and outlined polygons, rectangles, segments and dots. What is drawn adds up until
// clear(). A clipping node takes one as its mask.

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();

    /// A filled polygon (convex, or star-shaped about its first corner) with an optional border.
    void drawPolygon(const Vec2* vertices, std::size_t count, Color4F fill, float borderWidth = 0,
                     Color4F borderColor = {0, 0, 0, 0});
    void drawSolidPoly(const std::vector<Vec2>& vertices, Color4F fill) {
        drawPolygon(vertices.data(), vertices.size(), fill);
    }
    /// The outline of a polygon, one unit wide; open when `closed` is false.
    void drawPoly(const std::vector<Vec2>& vertices, bool closed, Color4F color, float width = 1);
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    void drawRect(Vec2 origin, Vec2 destination, Color4F color, float width = 1);
    /// A segment `radius` wide on each side.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void drawLine(Vec2 from, Vec2 to, Color4F color) { drawSegment(from, to, 0.5f, color); }
    void drawDot(Vec2 position, float radius, Color4F color);
    void clear();
    bool empty() const { return _vertices.empty(); }

    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
    std::vector<V2F_C4B_T2F> _vertices;
    std::vector<std::uint16_t> _indices;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
