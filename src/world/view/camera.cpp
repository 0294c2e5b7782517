/*
 * Turns a focus point on the map into a position for the root node. setCameraPosition fixes the
 * resting position, moveBy and shake set up motion on top of it, and update combines them each
 * frame and places the node. The move and the shake run on one clock, _elapsed, which either of
 * them sets back to zero.
 */
#include "world/view/camera.h"

#include <cstdlib>

#include "foundation/saturating.h"
#include "platform/engine/node.h"

void XCamera::setMapSize(int width, int height) {
    _mapWidth = width;
    _mapHeight = height;
}

void XCamera::setScreenSize(int width, int height) {
    _screenWidth = width;
    _screenHeight = height;
}

XPoint2D XCamera::fixPosition(XPoint2D p) const {
    const int hw = _screenWidth / 2;
    const int hh = _screenHeight / 2;
    XPoint2D f{static_cast<int>(static_cast<float>(p.x) * _userScale),
               static_cast<int>(static_cast<float>(p.y) * _userScale)};
    // Half a screen from the left or top edge is as close as the focus gets: on a large map at 960
    // x 640 and scale 1, (100, 100) becomes (480, 320), or (480, 260) with an inset of 60.
    if (f.x < hw) f.x = hw;
    if (f.y < hh - _topInset) f.y = hh - _topInset;
    // On a map smaller than the screen the upper limits win.
    const int maxX = static_cast<int>(static_cast<float>(_mapWidth) * _userScale - static_cast<float>(hw));
    const int maxY = static_cast<int>(static_cast<float>(_mapHeight) * _userScale - static_cast<float>(hh));
    if (f.x > maxX) f.x = maxX;
    if (f.y > maxY) f.y = maxY;
    return f;
}

void XCamera::setCameraPosition(XPoint2D mapPoint) {
    _focus = fixPosition(mapPoint);
    const int hw = _screenWidth / 2;
    const int hh = _screenHeight / 2;
    // Brings the focus to the screen's centre, with y turned over because the engine's grows
    // upwards. On a map 1500 high, focus (480, 320) on a 960 x 640 screen gives (0, -860), which
    // puts the map's top at 640, the screen's upper edge.
    _rootPosition = {sat::sub(hw, _focus.x),
                     sat::toInt(static_cast<double>(_focus.y) + hh - static_cast<double>(_mapHeight) * _userScale)};
    _moveOffset = {};
    _moveDuration = 0;
}

int XCamera::randomBelow(int bound) const {
    const long r = _random ? _random() : lrand48();
    return static_cast<int>(static_cast<float>(bound) * static_cast<float>(r) / 2147483648.0f);
}

void XCamera::update(float dt) {
    _elapsed += dt;
    float x = 0;
    float y = 0;
    if (_elapsed < _moveDuration) {
        const float part = _elapsed / _moveDuration;
        x = static_cast<float>(static_cast<int>(static_cast<float>(_rootPosition.x) - _moveOffset.x * part));
        y = static_cast<float>(static_cast<int>(static_cast<float>(_rootPosition.y) - _moveOffset.y * part));
    } else {
        x = static_cast<float>(_rootPosition.x - _moveOffset.x);
        y = static_cast<float>(_rootPosition.y - _moveOffset.y);
    }
    if (_shakeAmplitude != 0) {
        // The jitter goes into this frame's x and y alone, so nothing of it stays in
        // _rootPosition.
        const int a = _shakeAmplitude;
        // NOLINTBEGIN(bugprone-integer-division): whole pixels
        x += static_cast<float>(randomBelow(a) - a / 2);
        y += static_cast<float>(randomBelow(a) - a / 2);
        // NOLINTEND(bugprone-integer-division)
        if (_elapsed > _shakeDuration) _shakeAmplitude = 0;
    }
    if (_root) _root->setPosition(x, y);
}

void XCamera::moveBy(int dx, int dy, float seconds) {
    // An earlier move counts in full, even if cut short, and the new one starts from its end.
    _rootPosition = {_rootPosition.x - _moveOffset.x, _rootPosition.y - _moveOffset.y};
    _moveOffset = {static_cast<int>(static_cast<float>(dx) * _userScale),
                   static_cast<int>(static_cast<float>(dy) * _userScale)};
    _moveDuration = seconds;
    _elapsed = 0;
}

void XCamera::shake(int amplitude, float seconds) {
    _shakeAmplitude = amplitude;
    _shakeDuration = seconds;
    _elapsed = 0;
}
