/*
 * Turns a texture, a picture file or a sheet frame into textured quads: one for a plain sprite, up
 * to nine for a stretched one. The factories make an object and run one init path; for plain
 * sprites, the paths with something to show meet in setTextureRect, which sets rectangle, offset
 * and content size together. Drawing reads that state, works out corners in local space and sends
 * them through the transform to the renderer. The factories drop the init result and return the
 * object even when a lookup failed, in which case it draws nothing.
 */
#include "platform/engine/sprite.h"

#include "platform/engine/caches.h"
#include "platform/engine/renderer.h"

namespace engine {

// --- Sprite -----------------------------------------------------------------------------------------------------

Sprite* Sprite::create() {
    auto* sprite = make<Sprite>();
    sprite->init();
    return sprite;
}

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = make<Sprite>();
    sprite->initWithFile(file);
    return sprite;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* sprite = make<Sprite>();
    sprite->initWithFile(file, rect);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* sprite = make<Sprite>();
    sprite->initWithSpriteFrameName(name);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = make<Sprite>();
    sprite->initWithSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = make<Sprite>();
    // A null texture can't be asked for its size, so it gets an empty rectangle and the sprite
    // ends up empty.
    sprite->initWithTexture(texture, texture ? Rect{{}, texture->getContentSize()} : Rect{});
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = make<Sprite>();
    sprite->initWithTexture(texture, rect, rotated);
    return sprite;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return initWithTexture(texture, texture ? Rect{{}, texture->getContentSize()} : Rect{});
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    // The rectangle is kept even when the file gives no texture: the content size is still that of
    // rect, and it is the texture check in draw that keeps the sprite from showing.
    return initWithTexture(TextureCache::getInstance()->addImage(file), rect);
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        reportMissingAsset(AssetKind::Frame, name);
        init();
        return false;
    }
    const bool made = initWithSpriteFrame(frame);
    // Stored last, because initWithSpriteFrame goes through setSpriteFrame, which clears the name.
    _frameName = name;
    return made;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    init();
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    init();
    _texture = texture;
    // A frame or name left from before would make getFrameName and getResourceName answer for a
    // sheet frame that is no longer shown.
    _frame.reset();
    _frameName.clear();
    setTextureRect(rect, rotated, rect.size);
    return texture != nullptr;
}

void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    _frame.reset();
    _frameName.clear();
    setTextureRect(texture ? Rect{{}, texture->getContentSize()} : Rect{}, false, {});
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance()->addImage(file));
}

// Centres the rectangle in the untrimmed size: a 20x10 rectangle in a 30x16 size gets the offset
// (5, 3). Both sizes are as drawn, before the turn, so `rotated` swaps nothing here and matters
// only for texture coordinates.
void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    _rect = rect;
    _rotated = rotated;
    if (untrimmedSize.width <= 0 && untrimmedSize.height <= 0) untrimmedSize = rect.size;
    _offsetPosition = {(untrimmedSize.width - rect.size.width) / 2, (untrimmedSize.height - rect.size.height) / 2};
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame changes nothing, unlike a null texture in setTexture, which empties the sprite.
    if (!frame) return;
    _frame = frame;
    if (!_frameName.empty()) _frameName.clear();  // the frame's own name is read from the frame
    _texture = frame->getTexture();
    Size original = frame->getOriginalSize();
    // One side of zero or less is enough to discard the original size; the frame then counts as
    // untrimmed and the centring offset becomes zero.
    if (original.width <= 0 || original.height <= 0) original = frame->getRect().size;
    // Must run before the frame's offset is added, since it assigns _offsetPosition afresh. With a
    // 20x10 rectangle, a 30x16 original and the offset (2, -1), the lower-left ends at (5 + 2, 3 -
    // 1) = (7, 2).
    setTextureRect(frame->getRect(), frame->isRotated(), original);
    // The trimmed rectangle sits at the frame's offset from the untrimmed centre.
    _offsetPosition += frame->getOffset();
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        reportMissingAsset(AssetKind::Frame, name);
        return;
    }
    setSpriteFrame(frame);
    _frameName = name;
}

Ptr<SpriteFrame> Sprite::getSpriteFrame() const {
    if (_frame) return _frame;
    // Without a stored frame each call builds a new one, so results can't be compared by pointer.
    // The zero offset matches the centring done by setTextureRect.
    return SpriteFrame::create(_texture, _rect, _rotated, {}, getContentSize());
}

const std::string& Sprite::getFrameName() const {
    // The returned reference points into the sprite or its frame, so a caller that goes on to
    // change the sprite should copy the name first.
    if (!_frameName.empty() || !_frame) return _frameName;
    return _frame->getName();
}

std::string Sprite::getResourceName() const {
    if (const std::string& name = getFrameName(); !name.empty()) return name;
    return _texture ? _texture->getPath() : std::string{};
}

void Sprite::setFlippedX(bool flipped) {
    _flippedX = flipped;
}

void Sprite::setFlippedY(bool flipped) {
    _flippedY = flipped;
}

void Sprite::quadVertices(V2F_C4B_T2F out[4]) const {
    const Color4B color = displayedVertexColor();
    const float x0 = _offsetPosition.x, y0 = _offsetPosition.y;
    const float x1 = x0 + _rect.size.width, y1 = y0 + _rect.size.height;
    // Divisors of 1 let the method run on a sprite without a texture, with no null access and no
    // division by zero.
    const float tw = _texture ? float(_texture->getPixelsWide()) : 1.f;
    const float th = _texture ? float(_texture->getPixelsHigh()) : 1.f;
    // Texture coordinates of the drawn rectangle's corners: the picture's rows run from the top.
    float left, right, top, bottom;
    // A turned frame takes up its height across the sheet and its width down it. For origin (10,
    // 20) and size 30x8 in a 100x100 texture, u runs from 0.10 to 0.18 and v from 0.20 to 0.50.
    if (_rotated) {
        left = _rect.origin.x / tw;
        right = (_rect.origin.x + _rect.size.height) / tw;
        top = _rect.origin.y / th;
        bottom = (_rect.origin.y + _rect.size.width) / th;
    } else {
        left = _rect.origin.x / tw;
        right = (_rect.origin.x + _rect.size.width) / tw;
        top = _rect.origin.y / th;
        bottom = (_rect.origin.y + _rect.size.height) / th;
    }
    struct UV {
        float u, v;
    };
    // Corners as bottom-left, bottom-right, top-left, top-right of the sprite.
    UV uv[4];
    if (_rotated) {
        // Stored turned 90 degrees clockwise: the sprite's top-left is the stored top-right.
        uv[0] = {left, top};
        uv[1] = {left, bottom};
        uv[2] = {right, top};
        uv[3] = {right, bottom};
    } else {
        uv[0] = {left, bottom};
        uv[1] = {right, bottom};
        uv[2] = {left, top};
        uv[3] = {right, top};
    }
    // Flipping swaps texture coordinates and leaves the corner positions alone. It comes after the
    // turn is resolved, so it mirrors along the sprite's own axes for turned frames too; with both
    // flags set the picture is turned by 180 degrees.
    if (_flippedX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (_flippedY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    // The order has to match uv above. Local y runs upwards, so y1 belongs to the top pair.
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (int i = 0; i < 4; ++i) out[i] = {corners[i], color, uv[i].u, uv[i].v};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    V2F_C4B_T2F quad[4];
    quadVertices(quad);
    for (auto& v : quad) v.position = transform.apply(v.position);
    renderer.drawQuad(_texture.get(), getShaderProgram(), _blend, quad);
}

// --- Scale9Sprite -----------------------------------------------------------------------------------------------

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    auto* sprite = make<Scale9Sprite>();
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // The local Ptr holds the new frame until initWithSpriteFrame has stored it in _frame.
    Ptr<SpriteFrame> frame =
        texture ? SpriteFrame::create(texture, Rect{{}, texture->getContentSize()}) : Ptr<SpriteFrame>{};
    sprite->initWithSpriteFrame(frame.get(), capInsets);
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    auto* sprite = make<Scale9Sprite>();
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) reportMissingAsset(AssetKind::Frame, name);
    sprite->initWithSpriteFrame(frame, capInsets);
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = make<Scale9Sprite>();
    sprite->initWithSpriteFrame(frame, capInsets);
    return sprite;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    init();
    _frame = frame;
    _original = frame ? (frame->isRotated() ? Size{frame->getRect().size.width, frame->getRect().size.height}
                                            : frame->getRect().size)
                      : Size{};
    // Needs _original to be set already, because empty insets are derived from it.
    setCapInsets(capInsets);
    setContentSize(_original);
    return frame != nullptr;
}

// One side of zero or less replaces the whole rectangle, its origin included. A 30x60 picture then
// gets origin (10, 20) and size 10x20, which puts the cuts at 10 and 20 across and at 20 and 40
// down.
void Scale9Sprite::setCapInsets(const Rect& insets) {
    if (insets.size.width <= 0 || insets.size.height <= 0) {
        _insets = {_original.width / 3, _original.height / 3, _original.width / 3, _original.height / 3};
    } else {
        _insets = insets;
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!_frame || !_frame->getTexture() || _original.width <= 0) return;
    Texture2D* texture = _frame->getTexture();
    const Rect& r = _frame->getRect();
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    const Size size = getContentSize();
    // Column and row edges in the picture (from its top-left) and on screen (from the bottom-left).
    float srcX[4] = {0, _insets.getMinX(), _insets.getMaxX(), _original.width};
    float srcY[4] = {0, _insets.getMinY(), _insets.getMaxY(), _original.height};
    float left = _insets.getMinX(), right = _original.width - _insets.getMaxX();
    float top = _insets.getMinY(), bottom = _original.height - _insets.getMaxY();
    // When the two caps don't fit, both shrink by the same factor. Caps of 20 and 20 in a width of
    // 30 give 0.75, so the column edges become 0, 15, 15, 30 and the middle column vanishes. The
    // second test keeps a zero sum from being a divisor.
    const float kx = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1;
    const float ky = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1;
    float dstX[4] = {0, left * kx, size.width - right * kx, size.width};
    float dstY[4] = {size.height, size.height - top * ky, bottom * ky, 0};  // rows from the top
    const Color4B color = displayedVertexColor();
    const bool rotated = _frame->isRotated();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips cells without area, such as a squeezed-out middle or a cap of zero width. dstY
            // falls from row to row, hence the reversed comparison.
            if (dstX[col + 1] <= dstX[col] || dstY[row] <= dstY[row + 1]) continue;
            const auto uvAt = [&](float sx, float sy) -> std::pair<float, float> {
                if (!rotated) return {(r.origin.x + sx) / tw, (r.origin.y + sy) / th};
                // Turned clockwise in the sheet: picture x runs down the sheet, picture y runs to the left.
                return {(r.origin.x + (r.size.height - sy)) / tw, (r.origin.y + sx) / th};
            };
            // Source y grows downwards, so the lower edge of a cell is row + 1 in both srcY and
            // dstY.
            const auto [u0, v0] = uvAt(srcX[col], srcY[row + 1]);      // bottom-left
            const auto [u1, v1] = uvAt(srcX[col + 1], srcY[row + 1]);  // bottom-right
            const auto [u2, v2] = uvAt(srcX[col], srcY[row]);          // top-left
            const auto [u3, v3] = uvAt(srcX[col + 1], srcY[row]);      // top-right
            V2F_C4B_T2F quad[4] = {{transform.apply(Vec2{dstX[col], dstY[row + 1]}), color, u0, v0},
                                   {transform.apply(Vec2{dstX[col + 1], dstY[row + 1]}), color, u1, v1},
                                   {transform.apply(Vec2{dstX[col], dstY[row]}), color, u2, v2},
                                   {transform.apply(Vec2{dstX[col + 1], dstY[row]}), color, u3, v3}};
            renderer.drawQuad(texture, getShaderProgram(), BlendFunc::ALPHA_PREMULTIPLIED, quad);
        }
    }
}

}  // namespace engine
