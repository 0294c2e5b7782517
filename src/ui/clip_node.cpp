/*
 * Draws the rectangles into a clip mask and then the children through it, so the visible area is
 * the union of the rectangles.
 */
#include "ui/clip_node.h"

#include "platform/engine/renderer.h"

XClipRect* XClipRect::create(const engine::Rect& rect) {
    auto* node = engine::make<XClipRect>();
    node->setAnchorPoint({0, 0});
    node->setClipRect(rect);
    return node;
}

void XClipRect::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const engine::AffineTransform transform = parentTransform * getNodeToParentTransform();
    // When the renderer can't begin a mask, the children are drawn unclipped rather than not at
    // all.
    if (!renderer.beginClipMask(false)) {
        Node::visit(renderer, parentTransform);
        return;
    }
    for (const auto& r : _rects) {
        engine::V2F_C4B_T2F quad[4];
        const engine::Vec2 corners[4] = {{r.getMinX(), r.getMinY()},
                                         {r.getMaxX(), r.getMinY()},
                                         {r.getMinX(), r.getMaxY()},
                                         {r.getMaxX(), r.getMaxY()}};
        for (int i = 0; i < 4; ++i) {
            quad[i].position = transform.apply(corners[i]);
            quad[i].color = {255, 255, 255, 255};
        }
        renderer.drawQuad(renderer.whiteTexture(), nullptr, engine::BlendFunc::ALPHA_PREMULTIPLIED, quad);
    }
    renderer.endClipMask();
    // Takes parentTransform because Node::visit applies this node's own transform itself; endClip
    // has to follow, or later nodes would be clipped too.
    Node::visit(renderer, parentTransform);
    renderer.endClip();
}
