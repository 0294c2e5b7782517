/*
 * Gives a node touch handling and the hit tests that go with it. A listener registered with the
 * dispatcher forwards touches to the ccxTouch methods, which subclasses override; the base
 * ccxTouchBegan accepts a touch that lands on a control visible along with its ancestors. Hit
 * tests work in world space on the content area, and helpers walk up the parents for visibility,
 * clipping and the nearest control. A listener stays registered until it is replaced or the
 * control is destroyed.
 */
#include "ui/control.h"

#include "platform/engine/director.h"
#include "platform/engine/renderer.h"

XControl::XControl() : _subscriptions(this) {
    setAnchorPoint({0, 0});
}

// The listener's lambdas hold a bare `this`, so it must leave the dispatcher before the control is
// gone.
XControl::~XControl() {
    _subscriptions.clear();
    if (_listener) engine::Director::getInstance()->getEventDispatcher().removeEventListener(_listener.get());
}

bool XControl::init() {
    registerTouchListener(true);
    return true;
}

void XControl::registerTouchListener(bool swallow, bool withMoved) {
    auto& dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // A second call, such as one made to change swallowing, replaces the old listener; with both
    // registered a touch would arrive twice.
    if (_listener) dispatcher.removeEventListener(_listener.get());
    _listener = engine::EventListenerTouchOneByOne::create();
    // Each call holds the control, so that a callback that closes the screen never frees it under itself.
    _listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        engine::Ptr<XControl> hold(this);
        return ccxTouchBegan(t, e);
    };
    if (withMoved) {
        _listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
            engine::Ptr<XControl> hold(this);
            ccxTouchMoved(t, e);
        };
    }
    _listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        engine::Ptr<XControl> hold(this);
        ccxTouchEnded(t, e);
    };
    _listener->setSwallowTouches(swallow);
    dispatcher.addEventListenerWithSceneGraphPriority(_listener.get(), this);
}

bool XControl::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    return isVisible() && isAncestorsVisible(this) && isPointInContentArea(touch->getLocation());
}

bool XControl::isPointInContentArea(engine::Vec2 point) {
    engine::Rect box = getGlobalBoundingBox();
    // Raised to 40 a side for small controls. The origin stays, so the area grows right and up: a
    // control 20 wide at x = 100 is hit from 100 to 140.
    if (box.size.width < 40) box.size.width = 40;
    if (box.size.height < 40) box.size.height = 40;
    return box.containsPoint(point);
}

engine::Rect XControl::getGlobalBoundingBox() const {
    return getNodeToWorldTransform().apply(engine::Rect({0, 0}, getContentSize()));
}

engine::Vec2 XControl::getGlobalPosition() const {
    return convertToWorldSpace({0, 0});
}

XControl* XControl::getAncensterWidget(engine::Node* node) {
    for (engine::Node* p = node ? node->getParent() : nullptr; p != nullptr; p = p->getParent()) {
        if (auto* control = dynamic_cast<XControl*>(p)) return control;
    }
    return nullptr;
}

bool XControl::isClippingParentContainsPoint(engine::Vec2 point) {
    for (engine::Node* p = getParent(); p != nullptr; p = p->getParent()) {
        auto* control = dynamic_cast<XControl*>(p);
        // The nearest clipping ancestor decides alone; clipping ones further up are not asked.
        if (control && control->_isClipping) return control->isPointInContentArea(point);
    }
    return true;
}

// Leaves out `node` itself, so callers test its own isVisible too.
bool XControl::isAncestorsVisible(engine::Node* node) {
    for (engine::Node* p = node ? node->getParent() : nullptr; p != nullptr; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

void drawOutline(engine::Renderer& renderer, const engine::AffineTransform& transform, const engine::Rect& rect,
                 engine::Color4B color) {
    const engine::Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                                     {rect.getMaxX(), rect.getMinY()},
                                     {rect.getMaxX(), rect.getMaxY()},
                                     {rect.getMinX(), rect.getMaxY()}};
    // Four thin quads, one a side.
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 a = transform.apply(corners[i]), b = transform.apply(corners[(i + 1) % 4]);
        // Half a unit on either side: an untransformed side from (0, 0) to (100, 0) becomes a box
        // from (-0.5, -0.5) to (100.5, 0.5).
        const engine::Vec2 lo{std::min(a.x, b.x) - 0.5f, std::min(a.y, b.y) - 0.5f};
        const engine::Vec2 hi{std::max(a.x, b.x) + 0.5f, std::max(a.y, b.y) + 0.5f};
        engine::V2F_C4B_T2F quad[4];
        quad[0].position = lo, quad[1].position = {hi.x, lo.y}, quad[2].position = {lo.x, hi.y}, quad[3].position = hi;
        for (auto& v : quad) v.color = color;
        renderer.drawQuad(renderer.whiteTexture(), nullptr, engine::BlendFunc::ALPHA_PREMULTIPLIED, quad);
    }
}

void XControl::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    Node::draw(renderer, transform);
    if (_debugDraw) drawOutline(renderer, transform, {{0, 0}, getContentSize()}, {255, 255, 0, 255});
}
