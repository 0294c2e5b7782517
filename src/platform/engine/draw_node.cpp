/*
 * Turns filled and outlined shapes into flat-coloured triangles and hands them to the renderer.
 * Shapes reach addTriangle() directly or through drawPolygon() and drawSegment(), and their
 * corners gather in `_vertices` and `_indices` until clear(). draw() applies the node's transform
 * and opacity to a copy, so the stored shapes stay in the node's own space and can be drawn again
 * frame after frame.
 */
#include "platform/engine/draw_node.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Colour is multiplied by alpha to suit the node's default blend, and each product is clamped
// before rounding: {1, 0.5, 0, 0.5} becomes {128, 64, 0, 128}.
Color4B premultiplied(Color4F c) {
    const auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {byte(c.r * c.a), byte(c.g * c.a), byte(c.b * c.a), byte(c.a)};
}

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = make<DrawNode>();
    node->init();
    return node;
}

// Triangles share no corners, so there is one index per vertex, in the same order; draw() counts
// on this when it cuts its pieces.
void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
    const auto base = std::uint16_t(_vertices.size());
    for (Vec2 p : {a, b, c}) _vertices.push_back({p, color, 0.5f, 0.5f});
    for (int i = 0; i < 3; ++i) _indices.push_back(std::uint16_t(base + i));
}

void DrawNode::drawPolygon(const Vec2* vertices, std::size_t count, Color4F fill, float borderWidth,
                           Color4F borderColor) {
    if (!vertices || count < 3) return;
    const Color4B color = premultiplied(fill);
    if (fill.a > 0) {
        // A fan about the first corner: four corners give the triangles 0-1-2 and 0-2-3.
        for (std::size_t i = 1; i + 1 < count; ++i) addTriangle(vertices[0], vertices[i], vertices[i + 1], color);
    }
    if (borderWidth > 0 && borderColor.a > 0) {
        for (std::size_t i = 0; i < count; ++i) {
            drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth / 2, borderColor);
        }
    }
}

void DrawNode::drawPoly(const std::vector<Vec2>& vertices, bool closed, Color4F color, float width) {
    if (vertices.size() < 2) return;
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) drawSegment(vertices[i], vertices[i + 1], width / 2, color);
    // With two points the closing segment would cover the first one again.
    if (closed && vertices.size() > 2) drawSegment(vertices.back(), vertices.front(), width / 2, color);
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, Color4F color) {
    const Vec2 corners[4] = {o, {d.x, o.y}, d, {o.x, d.y}};
    drawPolygon(corners, 4, color);
}

void DrawNode::drawRect(Vec2 o, Vec2 d, Color4F color, float width) {
    drawPoly({o, {d.x, o.y}, d, {o.x, d.y}}, true, color, width);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    const Vec2 along = to - from;
    const float length = along.length();
    if (length <= 0 || radius <= 0) return;
    // From (0,0) to (10,0) with radius 1, the normal is (0,1) and the extension (1,0), so the quad
    // runs from (-1,-1) to (11,1).
    const Vec2 normal = Vec2{-along.y, along.x} * (radius / length);
    const Vec2 ext = along * (radius / length);  // square ends, so that corners of outlines close
    const Color4B c = premultiplied(color);
    const Vec2 a = from - ext + normal, b = from - ext - normal, e = to + ext + normal, f = to + ext - normal;
    addTriangle(a, b, e, c);
    addTriangle(e, b, f, c);
}

void DrawNode::drawDot(Vec2 position, float radius, Color4F color) {
    if (radius <= 0) return;
    const Color4B c = premultiplied(color);
    constexpr int kSegments = 24;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * float(i) / kSegments;
        const float a1 = 2 * std::numbers::pi_v<float> * float(i + 1) / kSegments;
        addTriangle(position, position + Vec2{std::cos(a0), std::sin(a0)} * radius,
                    position + Vec2{std::cos(a1), std::sin(a1)} * radius, c);
    }
}

void DrawNode::clear() {
    _vertices.clear();
    _indices.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_vertices.empty()) return;
    std::vector<V2F_C4B_T2F> vertices = _vertices;
    const unsigned opacity = getDisplayedOpacity();
    for (auto& v : vertices) {
        v.position = transform.apply(v.position);
        // All four channels shrink together, which keeps the colour premultiplied: at opacity 128
        // a channel of 100 becomes 50.
        if (opacity != 255) {
            v.color = {std::uint8_t(v.color.r * opacity / 255), std::uint8_t(v.color.g * opacity / 255),
                       std::uint8_t(v.color.b * opacity / 255), std::uint8_t(v.color.a * opacity / 255)};
        }
    }
    // Large drawings go in pieces that fit 16-bit indices.
    constexpr std::size_t kChunk = std::size_t{3} * 20000;
    // A piece holds whole triangles, 60000 vertices at most, and numbers them from zero; 150000
    // vertices go as 60000, 60000 and 30000.
    for (std::size_t start = 0; start < _indices.size(); start += kChunk) {
        const std::size_t n = std::min(kChunk, _indices.size() - start);
        std::vector<std::uint16_t> local(n);
        for (std::size_t i = 0; i < n; ++i) local[i] = std::uint16_t(i);
        renderer.drawTriangles(nullptr, getShaderProgram(), _blend, vertices.data() + start, n, local.data(), n);
    }
}

}  // namespace engine
