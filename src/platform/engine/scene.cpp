/*
 * Builds the containers that fill the design area and a layer that paints one colour. Each takes
 * its size from the director at creation, so the window size must be known by then; LayerColor can
 * replace that size, and draws a single quad from its node's size and displayed colour.
 */
#include "platform/engine/scene.h"

#include "platform/engine/director.h"
#include "platform/engine/renderer.h"

namespace engine {

Scene* Scene::create() {
    return makeInit<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() {
    return makeInit<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(Color4B color) {
    const Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = make<LayerColor>();
    layer->initWithColor(color, width, height);
    return layer;
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    // Layer::init sets the window size, so the given size has to follow it.
    Layer::init();
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Size size = getContentSize();
    const Color4B color = displayedVertexColor();
    // Corners run lower left, lower right, upper left, upper right, each taken through the
    // transform here.
    V2F_C4B_T2F quad[4] = {{transform.apply(Vec2{0, 0}), color, 0, 0},
                           {transform.apply(Vec2{size.width, 0}), color, 1, 0},
                           {transform.apply(Vec2{0, size.height}), color, 0, 1},
                           {transform.apply(Vec2{size.width, size.height}), color, 1, 1}};
    renderer.drawQuad(nullptr, getShaderProgram(), _blend, quad);
}

}  // namespace engine
