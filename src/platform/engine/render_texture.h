#pragma once

#include "platform/engine/node.h"
#include "platform/engine/sprite.h"
#include "platform/engine/texture.h"

// Drawing into a texture: begin(), visit nodes (or call renderNode), end(). The texture shows through the node's
// sprite and can be written to a PNG file. It has a stencil of its own, so clipping works inside it.

namespace engine {

class RenderTexture : public Node {
public:
    /// Null without a GL context.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(Color4F color);
    void end();
    void clear(Color4F color);
    /// Draws the node (with its own position, scale and rotation, as if its parent stood at the origin).
    void renderNode(Node* node);

    Sprite* getSprite() const { return _sprite.get(); }
    Texture2D* getTexture() const { return _texture.get(); }
    /// What has been drawn, rows from the top.
    Image newImage() const;

private:
    bool initWithSize(int width, int height);
    Ptr<Texture2D> _texture;
    Ptr<Sprite> _sprite;
    std::uint32_t _fbo = 0, _stencil = 0;
    int _oldFbo = 0;
    int _width = 0, _height = 0;
    bool _begun = false;
};

}  // namespace engine
