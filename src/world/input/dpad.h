#pragma once

#include "platform/engine/node.h"
#include "platform/engine/sprite.h"

// The on-screen direction pad: it moves to where the finger touches and turns the knob's direction into a one-tile
// step on the diamond grid, which the own character polls every frame. Nothing shows it or feeds it touches yet,
// so the character finds it never pressed.

class DPad {
public:
    static DPad* Instance();
    virtual ~DPad() = default;

    virtual bool ccxTouchBegan(engine::Touch* touch);
    virtual void ccxTouchMoved(engine::Touch* touch);
    virtual void ccxTouchEnded(engine::Touch* touch);

    void show(bool shown);
    bool getNodeShow() const;
    /// Not pressed, just released, knob and pad back in place.
    void destroy();
    /// The tile step the knob points to; the result is whether the pad is pressed.
    bool getDTile(int& dx, int& dy) const;
    /// The released flag, cleared by reading it.
    bool isReleased();
    /// Sets the pad's scale (XGame's ui scale).
    void setUiScale(float scale);

    engine::Node* root() const { return _root.get(); }
    engine::Vec2 knob() const { return _knob; }
    void setKnob(engine::Vec2 knob) { _knob = knob; }
    bool pressed() const { return _pressed; }

protected:
    DPad();

private:
    engine::Vec2 halfSize() const;

    engine::Ptr<engine::Node> _root;
    engine::Vec2 _knob;
    engine::Vec2 _origin;
    engine::Sprite* _pad = nullptr;
    engine::Sprite* _knobPicture = nullptr;
    bool _pressed = false;
    bool _released = false;
    float _uiScale = 1.0f;
};

/// The tile step of a knob angle in whole degrees (0 right, positive below the centre).
void padStepOfAngle(int degrees, int& dx, int& dy);
