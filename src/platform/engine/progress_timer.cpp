/*
 * Turns a percentage into the triangles that show that part of a sprite's quad. The setters only
 * store values, held to their ranges, and draw() rebuilds the shape from them each time, so they
 * may be called in any order between draws. The shape is worked out in fractions of the sprite,
 * then vertexAt() maps each point onto the quad's corners and texture coordinates. Last, the
 * transform takes the points to world coordinates for the renderer.
 */
#include "platform/engine/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/renderer.h"

namespace engine {

// A null sprite still yields a timer: its size is zero and draw() returns early until setSprite()
// gives it one.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = make<ProgressTimer>();
    timer->initWithSprite(sprite);
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    init();
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return sprite != nullptr;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float percent) {
    // NaN would pass through std::clamp, so it becomes 0 first; an infinity becomes 0 too, not
    // 100.
    _percentage = std::clamp(std::isfinite(percent) ? percent : 0.f, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    _midpoint = {std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f)};
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    _barChangeRate = {std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f)};
}

// A point of the sprite given in fractions of it (0 to 1, from the bottom-left), with its texture coordinates.
V2F_C4B_T2F ProgressTimer::vertexAt(const V2F_C4B_T2F q[4], Vec2 a) const {
    const auto lerp = [](float x, float y, float t) { return x + (y - x) * t; };
    V2F_C4B_T2F v;
    // Interpolates along the bottom and top edges by a.x, then between them by a.y, so corners
    // come as bottom-left, bottom-right, top-left, top-right. With x running from 0 to 100, a.x =
    // 0.25 gives 25.
    const float bx = lerp(q[0].position.x, q[1].position.x, a.x), tx = lerp(q[2].position.x, q[3].position.x, a.x);
    const float by = lerp(q[0].position.y, q[1].position.y, a.x), ty = lerp(q[2].position.y, q[3].position.y, a.x);
    v.position = {lerp(bx, tx, a.y), lerp(by, ty, a.y)};
    const float bu = lerp(q[0].u, q[1].u, a.x), tu = lerp(q[2].u, q[3].u, a.x);
    const float bv = lerp(q[0].v, q[1].v, a.x), tv = lerp(q[2].v, q[3].v, a.x);
    v.u = lerp(bu, tu, a.y);
    v.v = lerp(bv, tv, a.y);
    v.color = q[0].color;
    return v;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    // At 0 percent a plain shape is empty, but a reversed bar still has its hidden part to show
    // and goes on.
    if (!_sprite || !_sprite->getTexture() || _percentage <= 0) {
        if (!(_sprite && _sprite->getTexture() && _type == Type::Bar && _reverse)) return;
    }
    V2F_C4B_T2F quad[4];
    _sprite->quadVertices(quad);
    const Color4B own = displayedVertexColor();
    for (auto& v : quad) {
        // Colours are premultiplied, so the node's alpha scales all four channels: 200 at alpha
        // 128 becomes 100.
        v.color = {std::uint8_t(v.color.r * own.a / 255), std::uint8_t(v.color.g * own.a / 255),
                   std::uint8_t(v.color.b * own.a / 255), std::uint8_t(v.color.a * own.a / 255)};
    }
    std::vector<V2F_C4B_T2F> vertices;
    std::vector<std::uint16_t> indices;
    const auto addQuad = [&](Vec2 bl, Vec2 br, Vec2 tl, Vec2 tr) {
        const auto base = std::uint16_t(vertices.size());
        for (Vec2 p : {bl, br, tl, tr}) vertices.push_back(vertexAt(quad, p));
        for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(std::uint16_t(base + i));
    };
    const float alpha = _percentage / 100.f;

    if (_type == Type::Bar) {
        // Half the size of the visible window on each axis. Rate (1, 0) at 40 percent gives (0.2,
        // 0.5): two fifths of the width, the full height.
        const Vec2 offset{((1 - _barChangeRate.x) + alpha * _barChangeRate.x) / 2,
                          ((1 - _barChangeRate.y) + alpha * _barChangeRate.y) / 2};
        Vec2 min = _midpoint - offset, max = _midpoint + offset;
        // A window past an edge is slid back, not cut. Midpoint x = 0 with offset 0.2 spans -0.2
        // to 0.2 and becomes 0 to 0.4; max has to move before min is overwritten.
        if (min.x < 0) max.x -= min.x, min.x = 0;
        if (max.x > 1) min.x -= max.x - 1, max.x = 1;
        if (min.y < 0) max.y -= min.y, min.y = 0;
        if (max.y > 1) min.y -= max.y - 1, max.y = 1;
        if (!_reverse) {
            addQuad(min, {max.x, min.y}, {min.x, max.y}, max);
        } else {
            if (min.x > 0) addQuad({0, 0}, min, {0, 1}, {min.x, max.y});
            if (max.x < 1) addQuad({max.x, min.y}, {1, 0}, max, {1, 1});
        }
    } else {
        // The boundary clockwise from twelve o'clock above the midpoint; angles measured clockwise from up.
        const float full = 2 * std::numbers::pi_v<float>;
        const float end = full * alpha;
        const Vec2 m = _midpoint;
        const auto angleOf = [&](Vec2 p) {
            // Swapping atan2's usual arguments puts zero at straight up and makes angles grow
            // clockwise. From a central midpoint, corner (1, 1) lies at an eighth of a turn.
            float a = std::atan2(p.x - m.x, p.y - m.y);
            if (a < 0) a += full;
            if (_reverse) a = a == 0 ? 0 : full - a;
            return a;
        };
        // Listed in the order the sweep meets them, since the fan needs its points by rising
        // angle.
        std::vector<Vec2> corners = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
        if (_reverse) corners = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        std::vector<Vec2> fan = {m, {m.x, 1}};
        for (Vec2 c : corners) {
            const float a = angleOf(c);
            if (a > 0 && a < end) fan.push_back(c);
        }
        if (alpha >= 1) {
            fan.push_back({m.x, 1});
        } else {
            // Where the ray at the end angle leaves the square.
            const float a = _reverse ? -end : end;
            // The nearest edge along the ray ends the sweep; near-zero components are left out of
            // the divisions. At 25 percent from the centre the ray is (1, 0), t is 0.5 and the
            // point is (1, 0.5).
            const Vec2 d{std::sin(a), std::cos(a)};
            float t = 1e9f;
            if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
            if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
            if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
            if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
            fan.push_back({std::clamp(m.x + d.x * t, 0.f, 1.f), std::clamp(m.y + d.y * t, 0.f, 1.f)});
        }
        for (Vec2 p : fan) vertices.push_back(vertexAt(quad, p));
        // Triangles share the midpoint at index 0: four fan points give 0, 1, 2 and 0, 2, 3.
        for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
            indices.push_back(0);
            indices.push_back(std::uint16_t(i));
            indices.push_back(std::uint16_t(i + 1));
        }
    }
    if (indices.empty()) return;
    for (auto& v : vertices) v.position = transform.apply(v.position);
    renderer.drawTriangles(_sprite->getTexture(), getShaderProgram() ? getShaderProgram() : _sprite->getShaderProgram(),
                           _sprite->getBlendFunc(), vertices.data(), vertices.size(), indices.data(), indices.size());
}

}  // namespace engine
