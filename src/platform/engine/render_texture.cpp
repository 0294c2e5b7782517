/*
 * Redirects drawing into a texture through a framebuffer object and shows the result with a child
 * sprite. begin() and end() bracket the drawing: each flushes the renderer before the framebuffer
 * changes, and _begun stops a second begin() from overwriting the saved binding. clear() and
 * renderNode() open and close such a pass themselves unless one is already open.
 */
#include "platform/engine/render_texture.h"

#include "platform/engine/director.h"
#include "platform/engine/gl.h"
#include "platform/engine/renderer.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    if (!gl::ready() || width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    auto* rt = make<RenderTexture>();
    return rt->initWithSize(width, height) ? rt : nullptr;
}

bool RenderTexture::initWithSize(int width, int height) {
    init();
    _width = width;
    _height = height;
    _texture = Texture2D::createEmpty(width, height);
    GLint old = 0;
    // The caller's framebuffer is put back afterwards, because initialisation may run while
    // another target is bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
    GLuint fbo = 0, stencil = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    // Eight bits give one for each of the renderer's clipping levels.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(old));
    // Stored even when the framebuffer is incomplete, so that the destructor still deletes both
    // names.
    _fbo = fbo;
    _stencil = stencil;
    _sprite = Sprite::createWithTexture(_texture.get());
    _sprite->setFlippedY(true);  // GL's rows run from the bottom
    addChild(_sprite.get());
    setContentSize({float(width), float(height)});
    _sprite->setPosition(float(width) / 2, float(height) / 2);
    if (complete) clear({0, 0, 0, 0});
    return complete;
}

RenderTexture::~RenderTexture() {
    if (!gl::ready()) return;
    GLuint fbo = _fbo, stencil = _stencil;
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (stencil) glDeleteRenderbuffers(1, &stencil);
}

void RenderTexture::begin() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || _begun) return;
    // Triangles batched so far belong to the old target and must be drawn before the binding
    // changes.
    renderer->flush();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    renderer->pushTarget(Rect{0, 0, float(_width), float(_height)}, _width, _height);
    // pushTarget() sets the viewport only when another target lies beneath; this covers the case
    // of none.
    glViewport(0, 0, _width, _height);
    _begun = true;
}

void RenderTexture::beginWithClear(Color4F color) {
    begin();
    if (!_begun) return;
    glClearColor(color.r, color.g, color.b, color.a);
    // glClear obeys the write mask, which active clipping leaves at 0.
    glStencilMask(0xff);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderTexture::end() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !_begun) return;
    // popTarget() flushes too, but by then the old framebuffer is bound again.
    renderer->flush();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(_oldFbo));
    renderer->popTarget();
    _begun = false;
}

void RenderTexture::clear(Color4F color) {
    // Inside an open pass only the colour is wiped, which leaves the stencil bits of any clipping
    // under way.
    const bool was = _begun;
    if (!was) {
        beginWithClear(color);
        end();
        return;
    }
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTexture::renderNode(Node* node) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!node || !renderer) return;
    const bool was = _begun;
    if (!was) begin();
    node->visit(*renderer, AffineTransform::identity());
    renderer->flush();
    if (!was) end();
}

// Reads what GL has drawn so far; triangles still waiting in the renderer's batch are not
// included.
Image RenderTexture::newImage() const {
    Image image;
    if (!gl::ready() || !_fbo) return image;
    GLint old = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    std::vector<std::uint8_t> pixels(std::size_t(_width) * std::size_t(_height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(old));
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = std::size_t(_width) * 4;
    for (int y = 0; y < _height; ++y) {
        // GL gives the bottom row first: with a height of 3, row 0 of the image comes from row 2.
        std::copy_n(pixels.data() + std::size_t(_height - 1 - y) * row, row, flipped.data() + std::size_t(y) * row);
    }
    image.initWithPixels(std::move(flipped), _width, _height, true);
    return image;
}

}  // namespace engine
