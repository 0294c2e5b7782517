#pragma once

#include "platform/engine/node.h"

// The roots and plain containers of the scene graph.

namespace engine {

/// The root of what the director draws; as large as the design area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

/// A container the size of the design area, placed by its lower-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

/// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);
    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
