/*
 * Draws a node's children through a mask that another node's drawing makes. The stencil is held
 * apart from the children, so enter and exit are handed on to it here, and a visit draws it into
 * the mask first and then the children against that mask.
 */
#include "platform/engine/clipping_node.h"

#include "platform/engine/renderer.h"

namespace engine {

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = make<ClippingNode>();
    node->init();
    node->setStencil(stencil);
    return node;
}

ClippingNode::~ClippingNode() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    _stencil = stencil;
    if (_stencil && isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!_stencil) {
        // Nothing to clip by: an inverted clip hides nothing, a plain one hides everything.
        if (_inverted) Node::visit(renderer, parentTransform);
        return;
    }
    // The stencil is placed as a child would be, so it needs this node's own transform on top of
    // the parent's, while Node::visit is given the parent's alone.
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    if (!renderer.beginClipMask(_inverted)) {
        Node::visit(renderer, parentTransform);  // out of stencil levels: draw unclipped rather than nothing
        return;
    }
    ShaderProgram* alphaTest = nullptr;
    if (_alphaThreshold < 1) {
        alphaTest = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColorAlphaTest);
        if (alphaTest) alphaTest->setUniformFloat("CC_alpha_value", _alphaThreshold);
        renderer.setOverrideProgram(alphaTest);
    }
    _stencil->visit(renderer, transform);
    // Lifted before the children draw, or they would go through the alpha test too.
    if (alphaTest) renderer.setOverrideProgram(nullptr);
    renderer.endClipMask();
    Node::visit(renderer, parentTransform);
    renderer.endClip();
}

}  // namespace engine
