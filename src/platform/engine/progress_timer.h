#pragma once

#include "platform/engine/node.h"
#include "platform/engine/sprite.h"

// Shows part of a sprite by a percentage: as a bar that grows from its midpoint along the change rate, or as a
// sweep round the midpoint clockwise from twelve o'clock (counter-clockwise when reversed). A reversed bar shows
// the part that a plain one hides.

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    /// 0 to 100; values outside are held to the range.
    void setPercentage(float percent);
    float getPercentage() const { return _percentage; }
    /// In fractions of the sprite: the centre of the sweep, or where the bar starts.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return _midpoint; }
    /// How much the bar grows along x and y: (1, 0) grows sideways only.
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    V2F_C4B_T2F vertexAt(const V2F_C4B_T2F quad[4], Vec2 alpha) const;

    Ptr<Sprite> _sprite;
    Type _type = Type::Radial;
    float _percentage = 0;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    bool _reverse = false;
};

}  // namespace engine
