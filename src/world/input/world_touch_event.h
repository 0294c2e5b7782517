#pragma once

#include "ui/layer.h"
#include "ui/tap_guard.h"

class XGSprite;

// The transparent layer over the map that turns a tap into an action: a tap on a unit selects it and attacks it,
// talks to it, gathers from it or opens its stall; a tap on the ground walks there and marks the spot. It follows
// one touch at a time.

class WorldTouchEvent : public XLayer {
public:
    static WorldTouchEvent* Instance();

    bool init() override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// The unit under the finger when the touch began; every unit clears it when it goes.
    static inline XGSprite* _selectXSprite = nullptr;

    int followedTouch() const { return _touchId; }
    bool moved() const { return _moved; }

private:
    void tapUnit(XGSprite* unit);
    void tapGround(engine::Touch* touch);

    int _touchId = -1;
    bool _moved = false;
    XTapGuard _tapGuard;
};
