#pragma once

#include "platform/engine/node.h"

// Shows its children only where its stencil node draws (or, inverted, only where it doesn't). The stencil is any
// node: a DrawNode rectangle, or a sprite whose pixels above the alpha threshold count. Clipping nodes nest.

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create(Node* stencil = nullptr);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil.get(); }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }
    /// Pixels of the stencil with alpha at or below the threshold don't count; 1 (the default) counts every pixel
    /// the stencil draws.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    Ptr<Node> _stencil;
    bool _inverted = false;
    float _alphaThreshold = 1;
};

}  // namespace engine
