#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/texture.h"
#include "platform/engine/types.h"

// A sprite frame is a rectangle of a texture (possibly stored turned by 90 degrees and trimmed of transparent
// borders), and an animation a list of frames with their times. Both keep their texture alive, so a running
// animation still shows after its sheet was dropped from the caches.

namespace engine {

class SpriteFrame : public iPtr {
public:
    /// `rect` in texture pixels (its size as drawn, before the turn); `offset` of the trimmed centre from the
    /// untrimmed centre; `originalSize` the untrimmed size.
    static Ptr<SpriteFrame> create(Ptr<Texture2D> texture, const Rect& rect, bool rotated = false, Vec2 offset = {},
                                   Size originalSize = {});

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    Vec2 getOffset() const { return _offset; }
    Size getOriginalSize() const { return _originalSize; }
    /// The name the frame has in its sheet (empty for frames made in code).
    const std::string& getName() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    /// Keeps `holder` (the place of a sheet on a shared page) for as long as the frame lives.
    void holdWhileUsed(std::shared_ptr<const void> holder) { _held = std::move(holder); }

private:
    std::string _name;
    Ptr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    std::shared_ptr<const void> _held;
};

class AnimationFrame {
public:
    Ptr<SpriteFrame> frame;
    /// Units of the animation's delay per unit.
    float delayUnits = 1;
};

class Animation : public iPtr {
public:
    static Animation* create();
    static Animation* create(const std::vector<Ptr<SpriteFrame>>& frames, float delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(Ptr<SpriteFrame> frame);
    /// Adds the frame of that name from the sprite-frame cache; a missing one is reported and skipped.
    void addSpriteFrameWithName(const std::string& name);

    const std::vector<AnimationFrame>& getFrames() const { return _frames; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    /// Shows the sprite's first frame again when the animation ends.
    void setRestoreOriginalFrame(bool restore) { _restore = restore; }
    bool getRestoreOriginalFrame() const { return _restore; }
    float getTotalDelayUnits() const;
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit * float(_loops); }

private:
    std::vector<AnimationFrame> _frames;
    float _delayPerUnit = 0.1f;
    unsigned _loops = 1;
    bool _restore = false;
};

}  // namespace engine
