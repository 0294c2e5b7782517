/*
 * Turns a finger's position into a step on the diamond grid. The start of a touch puts the pad
 * under the finger, each move shifts the knob within the pad's half size, and getDTile reads the
 * knob's offset from the centre. _origin is the pad's place under the scaled root and _knob is a
 * place inside the pad, so touch locations are divided by the ui scale before either is computed.
 */
#include "world/input/dpad.h"

#include <cmath>
#include <numbers>

#include "platform/engine/event_dispatcher.h"

namespace {
constexpr float kDeadZone = 2;
}  // namespace

DPad* DPad::Instance() {
    static DPad pad;
    return &pad;
}

DPad::DPad() {
    _root = engine::Node::create();
    _root->setVisible(false);
    _pad = engine::Sprite::create("data/mainui/dpad.png");
    _pad->setAnchorPoint({0.5f, 0.5f});
    _root->addChild(_pad);
    _knobPicture = engine::Sprite::create("data/mainui/dpadfg.png");
    _knobPicture->setAnchorPoint({0.5f, 0.5f});
    _knob = halfSize();
    _knobPicture->setPosition(_knob);
    _pad->addChild(_knobPicture);
}

void DPad::setUiScale(float scale) {
    // Touch locations and deltas are divided by this scale, so zero and negative values become 1.
    _uiScale = scale > 0 ? scale : 1.0f;
    _root->setScale(_uiScale);
}

engine::Vec2 DPad::halfSize() const {
    const engine::Size size = _pad->getContentSize();
    return {size.width / 2, size.height / 2};
}

void DPad::show(bool shown) {
    _root->setVisible(shown);
}

bool DPad::getNodeShow() const {
    return _root->isVisible();
}

void DPad::destroy() {
    _pressed = false;
    _released = true;
    _knob = {0, 0};
    _pad->setPosition(_origin);
}

bool DPad::ccxTouchBegan(engine::Touch* touch) {
    _released = false;
    _knob = halfSize();
    const engine::Vec2 at = touch->getLocation();
    _origin = {at.x / _uiScale, at.y / _uiScale};
    _pad->setPosition(_origin);
    _pressed = true;
    return true;
}

void DPad::ccxTouchMoved(engine::Touch* touch) {
    if (!_pressed) return;
    const engine::Vec2 c = halfSize();
    const engine::Vec2 l{touch->getLocation().x / _uiScale, touch->getLocation().y / _uiScale};
    _knob = {l.x - _origin.x + c.x, l.y - _origin.y + c.y};
    // The distance is taken from the pad's centre, since _knob counts from the pad's corner.
    const double d = std::sqrt(static_cast<double>(_knob.x - c.x) * (_knob.x - c.x) +
                               static_cast<double>(_knob.y - c.y) * (_knob.y - c.y));
    // Past the rim the pad trails the finger by its delta and the knob is pulled back onto the
    // rim. With a half size of 50 and a knob 100 to the right, d is 100 and x becomes 100 * 50 /
    // 100 + 50 = 100, the right edge.
    if (d > c.x && d > 0) {
        const engine::Vec2 delta = touch->getDelta();
        _origin = {_origin.x + delta.x / _uiScale, _origin.y + delta.y / _uiScale};
        _pad->setPosition(_origin);
        _knob = {static_cast<float>((_knob.x - c.x) * c.x / d + c.x),
                 static_cast<float>((_knob.y - c.y) * c.y / d + c.y)};
    }
    _knobPicture->setPosition(_knob);
}

void DPad::ccxTouchEnded(engine::Touch*) {
    if (!_pressed) return;
    _pressed = false;
    _released = true;
    _knobPicture->setPosition(halfSize());
}

bool DPad::isReleased() {
    const bool released = _released;
    _released = false;
    return released;
}

void padStepOfAngle(int a, int& dx, int& dy) {
    struct Step {
        int from;
        int to;
        int dx;
        int dy;
    };
    // The ranges include both ends and cover -180 to 180 without a gap, so every whole degree in
    // that span finds a step.
    static constexpr Step kSteps[] = {
        {-15, 14, 1, -1},    {15, 74, 1, 0},      {75, 104, 1, 1},     {105, 169, 0, 1},  {170, 180, -1, 1},
        {-180, -171, -1, 1}, {-170, -106, -1, 0}, {-105, -76, -1, -1}, {-75, -16, 0, -1},
    };
    dx = 0;
    dy = 0;
    for (const Step& s : kSteps) {
        if (a >= s.from && a <= s.to) {
            dx = s.dx;
            dy = s.dy;
            return;
        }
    }
}

bool DPad::getDTile(int& dx, int& dy) const {
    dx = 0;
    dy = 0;
    if (!_pressed) return false;
    const engine::Vec2 c = halfSize();
    if (std::fabs(_knob.x - c.x) > kDeadZone && std::fabs(_knob.y - c.y) > kDeadZone) {
        // The y difference is taken as centre minus knob, which makes angles below the centre
        // positive. A knob 10 right and 10 below gives 45 degrees and the step 1, 0. The cast
        // drops the fraction towards zero, so -15.6 counts as -15 and gives 1, -1.
        const double radians = std::atan2(c.y - _knob.y, _knob.x - c.x);
        padStepOfAngle(static_cast<int>(radians * 180.0 / std::numbers::pi), dx, dy);
    }
    return true;
}
