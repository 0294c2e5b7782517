#pragma once

#include <cstdint>
#include <functional>

#include "world/map/point_2d.h"

namespace engine {
class Node;
}

// Decides which part of the map is on screen: centres a map point clamped to the map's edges, plays scripted moves
// over a duration and shakes the view. It places the world's root node, which carries the ground, units and
// effects. Map y grows downwards, the engine's upwards.

class XCamera {
public:
    /// The node the camera moves; not owned.
    void setRoot(engine::Node* root) { _root = root; }
    /// The map's size in pixels, and the screen's in design points.
    void setMapSize(int width, int height);
    void setScreenSize(int width, int height);
    /// The player's zoom of the scene; map points are multiplied by it.
    void setUserScale(float scale) { _userScale = scale; }
    float userScale() const { return _userScale; }
    /// Screen points along the top that the HUD covers: at the map's top edge the view stops that much beyond it, so
    /// that the own role and its name plate show below the HUD's top icons. 0 stops it at the edge.
    void setTopInset(int points) { _topInset = points; }
    /// Draws the shake offsets; lrand48 unless a test sets another source of values in 0 .. 2^31 - 1.
    void setRandom(std::function<long()> random) { _random = std::move(random); }

    /// Centres a map point and ends a scripted move.
    void setCameraPosition(XPoint2D mapPoint);
    /// The scaled focus of a map point, clamped so that the view stays on the map.
    XPoint2D fixPosition(XPoint2D mapPoint) const;
    /// Places the root node for this frame.
    void update(float dt);
    /// Slides the view by an offset over some seconds and keeps it there.
    void moveBy(int dx, int dy, float seconds);
    /// Jitters the view by up to half the amplitude on each axis for some seconds.
    void shake(int amplitude, float seconds);

    XPoint2D focus() const { return _focus; }
    XPoint2D rootPosition() const { return _rootPosition; }
    bool shaking() const { return _shakeAmplitude != 0; }

private:
    int randomBelow(int bound) const;

    XPoint2D _focus;
    XPoint2D _rootPosition;
    float _elapsed = 0;
    XPoint2D _moveOffset;
    float _moveDuration = 0;
    int _shakeAmplitude = 0;
    float _shakeDuration = 0;

    engine::Node* _root = nullptr;
    int _mapWidth = 0;
    int _mapHeight = 0;
    int _screenWidth = 960;
    int _screenHeight = 640;
    float _userScale = 1.0f;
    int _topInset = 0;
    std::function<long()> _random;
};
