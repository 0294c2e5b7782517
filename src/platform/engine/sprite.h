#pragma once

#include <string>

#include "platform/engine/node.h"
#include "platform/engine/sprite_frame.h"

// A sprite draws a rectangle of a texture: a whole picture, a named frame of a sheet, a sub-rectangle, or nothing
// at all (an empty sprite still has a size and children). It can be flipped and tinted. A missing picture or
// frame gives an empty sprite and is reported once.

namespace engine {

class Renderer;
struct V2F_C4B_T2F;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    /// Shows the whole texture (a null texture shows nothing).
    void setTexture(Texture2D* texture);
    /// Shows the whole picture file; a missing one shows nothing.
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return _texture.get(); }
    /// The part of the texture shown, in texture pixels; the content size becomes `untrimmedSize` (or rect size).
    void setTextureRect(const Rect& rect, bool rotated = false, Size untrimmedSize = {});
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rotated; }

    void setSpriteFrame(SpriteFrame* frame);
    /// A frame from the sprite-frame cache; a missing one is reported once and leaves the sprite as it was.
    void setSpriteFrame(const std::string& name);
    /// The frame shown now (made from the texture and rectangle).
    Ptr<SpriteFrame> getSpriteFrame() const;
    /// The name of the sheet frame the sprite was made or last set from (the name asked for, else the frame's own
    /// name); empty once it shows a texture of its own. It stays after the sheet left the cache.
    const std::string& getFrameName() const;
    /// What the sprite shows, by name: its sheet frame's name, else its picture file; empty for none. The test
    /// driver finds controls by it.
    std::string getResourceName() const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    BlendFunc getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    /// The four corners in local space: bottom-left, bottom-right, top-left, top-right, with texture coordinates.
    void quadVertices(V2F_C4B_T2F out[4]) const;

protected:
    // What drawing reads comes first, in the cache line after the node's own.
    Ptr<Texture2D> _texture;
    Rect _rect;
    Vec2 _offsetPosition;  // lower-left of the drawn rectangle within the content size
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _rotated = false;
    bool _flippedX = false, _flippedY = false;
    Ptr<SpriteFrame> _frame;  // the frame last set, so that isFrameDisplayed holds for it
    std::string _frameName;   // the name asked for, when the frame was set by name; else the frame's own
};

/// A picture cut in nine: the corners keep their size, the edges and the centre stretch to the content size.
class Scale9Sprite : public Node {
public:
    /// `capInsets` is the centre rectangle in the picture's pixels; an empty one takes the middle third.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    /// The size of the untouched picture.
    Size getOriginalSize() const { return _original; }
    void setCapInsets(const Rect& insets);
    /// Sizes smaller than the corners squeeze the corners.
    void setPreferredSize(const Size& size) { setContentSize(size); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    Ptr<SpriteFrame> _frame;
    Rect _insets;
    Size _original;
};

}  // namespace engine
