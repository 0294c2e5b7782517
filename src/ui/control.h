#pragma once

#include <string>

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/node.h"
#include "ui/subscription.h"

// The node from which every widget and screen derives. It turns the engine's touch events into virtual calls on
// itself, decides whether a touch hits it (visible with all its ancestors, a hit box of at least 40 x 40, clipping
// by an enclosing list), and owns the subscriptions of the screen it is, which end with it.

class XTouchDelegate {
public:
    virtual bool ccxTouchBegan(engine::Touch*, engine::Event*) { return false; }
    virtual void ccxTouchMoved(engine::Touch*, engine::Event*) {}
    virtual void ccxTouchEnded(engine::Touch*, engine::Event*) {}
    virtual void ccxTouchCancelled(engine::Touch*, engine::Event*) {}

protected:
    ~XTouchDelegate() = default;
};

class XKeyboardDelegate {
public:
    virtual bool ccxKeyboardDown(unsigned) { return false; }
    virtual bool ccxKeyboardUp(unsigned) { return false; }
    virtual bool ccxKeyboardClicked(unsigned) { return false; }
    virtual bool ccxKeyboard(unsigned) { return false; }

protected:
    ~XKeyboardDelegate() = default;
};

/// Draws the outline of a rectangle of a node's space (debug frames, the frame of a text field).
void drawOutline(engine::Renderer& renderer, const engine::AffineTransform& transform, const engine::Rect& rect,
                 engine::Color4B color);

class XControl : public engine::Node, public XTouchDelegate, public XKeyboardDelegate {
public:
    XControl();
    ~XControl() override;

    /// Registers a swallowing one-by-one touch listener for this control.
    bool init() override;

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch*, engine::Event*) override {}
    void ccxTouchEnded(engine::Touch*, engine::Event*) override {}
    bool ccxKeyboard(unsigned key) override { return static_cast<int>(key) == _keyCode; }

    /// The global bounding box, widened to at least 40 x 40 from its origin, holds the point.
    virtual bool isPointInContentArea(engine::Vec2 point);

    engine::Rect getGlobalBoundingBox() const;
    engine::Vec2 getGlobalPosition() const;
    /// The nearest ancestor that is a control; null when there is none.
    static XControl* getAncensterWidget(engine::Node* node);
    /// The nearest clipping ancestor control holds the point (true when there is none).
    bool isClippingParentContainsPoint(engine::Vec2 point);
    /// No ancestor of the node is invisible (the node itself is not tested).
    static bool isAncestorsVisible(engine::Node* node);

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;

    /// The subscriptions of this node; they end with it.
    XSubscriptions& subscriptions() { return _subscriptions; }

    /// Registers this control's touch listener; `swallow` false lets a touch pass to what lies behind.
    void registerTouchListener(bool swallow, bool withMoved = true);

    bool _debugDraw = false;
    int _keyCode = -1;
    bool _isClipping = false;
    XControl* _touchTarget = nullptr;

protected:
    engine::Ptr<engine::EventListenerTouchOneByOne> _listener;

private:
    XSubscriptions _subscriptions;
};
