/*
 * Collects textured triangles into batches and sends each batch to GL with one draw call.
 * drawTriangles() copies vertices into the current batch, or flushes and starts another when
 * program, blend, texture or size does not fit; flush() then picks the program, binds the textures
 * and uploads the arrays. Whatever changes GL state that a batch depends on, such as targets and
 * stencil clipping, flushes first, so that waiting triangles are drawn under the state they were
 * added in. The programs come from ShaderCache, which is filled once a GL context exists.
 */
#include "platform/engine/renderer.h"

#include <iostream>
#include <string>

#include "platform/engine/gl.h"
#include "platform/engine/texture.h"

namespace engine {

namespace {

// Every program is linked with these attribute places, so flush() can set up its arrays without
// asking the program.
constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2, kSlot = 3;
// Indices have 16 bits, so a full batch ends at vertex index 65534.
constexpr std::size_t kMaxVertices = 65535;

// Returns 0 on failure, with the log printed and the shader deleted; otherwise the caller has to
// delete the shader.
GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::cerr << "engine: shader does not compile: " << log << '\n';
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// --- Programs ---------------------------------------------------------------------------------------------------

Ptr<ShaderProgram> ShaderProgram::create(const std::string& vertexSource, const std::string& fragmentSource) {
    if (!gl::ready()) return nullptr;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    // Both shaders are compiled before this check, so the errors of both get printed; whichever
    // one succeeded is deleted here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute places take effect at linking, so they have to be bound before glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kSlot, "a_slot");
    glLinkProgram(program);
    // GL keeps an attached shader until its program is deleted, so these calls only give up our
    // hold on them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::cerr << "engine: program does not link: " << log << '\n';
        glDeleteProgram(program);
        return nullptr;
    }
    Ptr<ShaderProgram> result(new ShaderProgram);
    result->_program = program;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "CC_Texture" + std::to_string(i);
        // The location is -1 for a sampler the program does not use, and flush() skips those.
        result->_samplerLocations[i] = glGetUniformLocation(program, name.c_str());
    }
    result->_samplerLocation = result->_samplerLocations[0];
    result->_clipLocation = glGetUniformLocation(program, "CC_clip");
    return result;
}

ShaderProgram::~ShaderProgram() {
    if (_program && gl::ready()) glDeleteProgram(_program);
}

// The value goes into the program at once, whereas batched triangles read it when they are
// flushed. GL ignores a name the program does not have.
void ShaderProgram::setUniformFloat(const std::string& name, float value) {
    if (!_program || !gl::ready()) return;
    glUseProgram(_program);
    glUniform1f(glGetUniformLocation(_program, name.c_str()), value);
}

const char* const ShaderCache::kPositionTextureColor = "ShaderPositionTextureColor_noMVP";
const char* const ShaderCache::kPositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest_NoMV";
const char* const ShaderCache::kPositionTextureColorSeveral = "ShaderPositionTextureColorSeveral";

namespace {
std::string severalProgramName(std::size_t textures) {
    // Gives the key under which the program is both stored and looked up: 3 textures end it with
    // "Several3".
    return ShaderCache::kPositionTextureColorSeveral + std::to_string(textures);
}
}  // namespace
// CC_clip holds the scales in xy and the offsets in zw, so one uniform takes the place of a
// matrix.
const char* const ShaderCache::kPositionTextureColorNoMvpVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute float a_slot;
uniform vec4 CC_clip;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump float v_slot;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying float v_slot;
#endif
void main() {
    gl_Position = vec4(a_position * CC_clip.xy + CC_clip.zw, 0.0, 1.0);
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_slot = a_slot;
}
)";
const char* const ShaderCache::kPositionTextureColorFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

namespace {
// Each vertex says which of the batch's textures it reads; a quad's vertices all read the same one. One program for
// each count of textures: a software rasterizer reads every texture of the branches, so a batch of two reads two.
std::string severalFragment(std::size_t textures) {
    std::string source = R"(
#ifdef GL_ES
precision lowp float;
varying mediump float v_slot;
#else
varying float v_slot;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
)";
    for (std::size_t i = 0; i < textures; ++i) source += "uniform sampler2D CC_Texture" + std::to_string(i) + ";\n";
    source += "void main() {\n    vec4 texColor;\n";
    // Needs at least two textures, as the closing else belongs to an if written here. Three give
    // the tests v_slot < 0.5 and v_slot < 1.5, then else; the halves leave room for rounding in
    // the interpolated slot.
    for (std::size_t i = 0; i + 1 < textures; ++i) {
        source += std::string(i ? "    } else " : "    ") + "if (v_slot < " + std::to_string(i) + ".5) {\n" +
                  "        texColor = texture2D(CC_Texture" + std::to_string(i) + ", v_texCoord);\n";
    }
    source += "    } else {\n        texColor = texture2D(CC_Texture" + std::to_string(textures - 1) +
              ", v_texCoord);\n    }\n    gl_FragColor = v_fragmentColor * texColor;\n}\n";
    return source;
}

// The test uses the texture's alpha before the vertex colour is applied. A discarded fragment
// leaves the stencil alone, so a mask drawn with this program marks only the texels above the
// threshold.
const char* const kAlphaTestFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform float CC_alpha_value;
void main() {
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    if (texColor.a <= CC_alpha_value) discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";
}  // namespace

ShaderCache* ShaderCache::getInstance() {
    static ShaderCache cache;
    return &cache;
}

void ShaderCache::addProgram(Ptr<ShaderProgram> program, const std::string& name) {
    // A null program, as from a failed compile, is dropped, and an entry already under that name
    // stays.
    if (program) _programs[name] = std::move(program);
}

// The cache keeps its hold on the program; a caller's pointer may go stale once the entry is
// replaced or cleared.
ShaderProgram* ShaderCache::getProgram(const std::string& name) {
    auto it = _programs.find(name);
    return it == _programs.end() ? nullptr : it->second.get();
}

void ShaderCache::loadDefaultPrograms() {
    addProgram(ShaderProgram::create(kPositionTextureColorNoMvpVertex, kPositionTextureColorFragment),
               kPositionTextureColor);
    addProgram(ShaderProgram::create(kPositionTextureColorNoMvpVertex, kAlphaTestFragment),
               kPositionTextureColorAlphaTest);
    // One program for each batch size from 2 up to kBatchTextures; a batch of one texture uses the
    // default program.
    for (std::size_t n = 2; n <= Renderer::kBatchTextures; ++n)
        addProgram(ShaderProgram::create(kPositionTextureColorNoMvpVertex, severalFragment(n)), severalProgramName(n));
}

void ShaderCache::clear() {
    _programs.clear();
}

// --- Renderer ---------------------------------------------------------------------------------------------------

Renderer::Renderer() {
    // Draws without a texture read this white one: multiplying by 1 leaves the vertex colour, so
    // plain shapes need no program of their own.
    Image white;
    white.initWithPixels({255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}, 2, 2, true);
    _white = Texture2D::create(white);
    if (gl::ready()) {
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        glGenBuffers(1, &_slotVbo);
    }
}

Renderer::~Renderer() {
    if (gl::ready()) {
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
        glDeleteBuffers(1, &_slotVbo);
    }
}

std::array<float, 4> Renderer::clip() const {
    // Without a target, positions pass through unchanged.
    if (_targets.empty()) return {1, 1, 0, 0};
    const Rect& area = _targets.back().area;
    // Maps the area onto -1 to 1. For an x origin of 100 and a width of 400 the scale is 0.005 and
    // the offset -1.5, so 100 becomes -1 and 500 becomes 1.
    const float sx = 2 / area.size.width, sy = 2 / area.size.height;
    return {sx, sy, -area.origin.x * sx - 1, -area.origin.y * sy - 1};
}

void Renderer::drawTriangles(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const V2F_C4B_T2F* vertices,
                             std::size_t vertexCount, const std::uint16_t* indices, std::size_t indexCount) {
    if (vertexCount == 0) return;
    if (!texture || !texture->getName()) texture = _white.get();
    if (_override) program = _override;
    // The default program is kept as null, so that draws naming it and draws passing null share a
    // batch. This follows the override, which may itself be the default.
    if (program == _defaultProgram) program = nullptr;
    // The texture's place among the batch's; a batch of the default program takes a few, any other one.
    std::size_t slot = kBatchTextures;
    // A slot left at kBatchTextures means that no place was found, and a new batch starts below.
    if (program == _batchProgram && blend == _batchBlend && _vertices.size() + vertexCount <= kMaxVertices) {
        for (std::size_t i = 0; i < _batchTextureCount; ++i) {
            if (_batchTextures[i] == texture) {
                slot = i;
                break;
            }
        }
        // Looking at the first texture is enough: a second one is let in only when both it and the
        // first are shared pages.
        const bool joins =
            _batchTextureCount == 0 || (!program && texture->isSharedPage() && _batchTextures[0]->isSharedPage());
        if (slot == kBatchTextures && joins && _batchTextureCount < kBatchTextures) {
            // What came so far read one page: it is drawn with the program of one, and the run of several starts
            // here, so that a layer of units on one page does not pay for the plates that follow on another.
            if (_batchTextureCount == 1) flush();
            // flush() leaves the texture list as it was. If page A came first and B follows, B
            // takes slot 1, and a later draw from A still finds slot 0.
            slot = _batchTextureCount++;
            _batchTextures[slot] = texture;
        }
    }
    if (slot == kBatchTextures) {
        // Has to come before the assignments, since flush() reads the old batch's textures,
        // program and blend.
        flush();
        _batchTextures[0] = texture;
        _batchTextureCount = 1;
        _batchProgram = program;
        _batchBlend = blend;
        slot = 0;
    }
    // Copied as they come: the vertex shader takes them into clip space.
    const auto base = std::uint16_t(_vertices.size());
    // append() returns unfilled room and may move the array, so its pointer is used at once and
    // not kept.
    std::memcpy(_vertices.append(vertexCount), vertices, vertexCount * sizeof(V2F_C4B_T2F));
    std::memset(_slots.append(vertexCount), int(slot), vertexCount);
    std::uint16_t* out = _indices.append(indexCount);
    // The caller counts from its own first vertex: after 4 batched vertices, a quad's 0, 1, 2, 2,
    // 1, 3 become 4, 5, 6, 6, 5, 7.
    for (std::size_t i = 0; i < indexCount; ++i) out[i] = std::uint16_t(base + indices[i]);
}

void Renderer::drawQuad(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const V2F_C4B_T2F quad[4]) {
    static constexpr std::uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, program, blend, quad, 4, kIndices, 6);
}

void Renderer::setOverrideProgram(ShaderProgram* program) {
    flush();
    // The program is not owned, so it must live until another call replaces it; null gives each
    // draw its own program again.
    _override = program;
}

void Renderer::flush() {
    // With no indices or no GL context there is nothing to draw, but the arrays are still emptied
    // so they cannot grow without end.
    if (_indices.empty() || !gl::ready()) {
        _vertices.clear();
        _slots.clear();
        _indices.clear();
        return;
    }
    ShaderProgram* program = _batchProgram;
    bool several = false;
    // A null batch program stands for the default, and the number of textures decides which
    // variant that is.
    if (!program || !program->getProgram()) {
        several = _batchTextureCount > 1;
        program = ShaderCache::getInstance()->getProgram(several ? severalProgramName(_batchTextureCount)
                                                                 : ShaderCache::kPositionTextureColor);
    }
    if (program) {
        glUseProgram(program->getProgram());
        const std::size_t units = several ? _batchTextureCount : 1;
        for (std::size_t i = 0; i < units; ++i) {
            glActiveTexture(GLenum(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, _batchTextures[i] ? _batchTextures[i]->getName() : 0);
            // Marks the shared page as read during the current frame.
            if (_batchTextures[i] && _batchTextures[i]->isSharedPage())
                _batchTextures[i]->_drawnInFrame = s_drawingFrame;
            if (program->_samplerLocations[i] >= 0) glUniform1i(program->_samplerLocations[i], GLint(i));
        }
        glActiveTexture(GL_TEXTURE0);
        const auto c = clip();
        // Set at each flush, because the uniform belongs to the program while the target may have
        // changed since its last use.
        if (program->_clipLocation >= 0) {
            glUniform4f(program->_clipLocation, c[0], c[1], c[2], c[3]);
        } else {
            // A program of its own vertex shader takes its positions in clip space.
            for (auto& v : _vertices) v.position = {v.position.x * c[0] + c[2], v.position.y * c[1] + c[3]};
        }
        if (_batchBlend == BlendFunc::DISABLE) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(_batchBlend.src, _batchBlend.dst);
        }
        if (several) {
            glBindBuffer(GL_ARRAY_BUFFER, _slotVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_slots.size()), _slots.data(), GL_STREAM_DRAW);
            glEnableVertexAttribArray(kSlot);
            // Not normalised, so a slot byte of 2 reaches the shader as 2.0.
            glVertexAttribPointer(kSlot, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1, nullptr);
        } else {
            // The constant slot 0 counts only while the attribute's array is switched off.
            glDisableVertexAttribArray(kSlot);
            glVertexAttrib1f(kSlot, 0);
        }
        // glVertexAttribPointer takes the buffer bound at the time, so this one is bound after the
        // slot buffer and before the three pointers below.
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(V2F_C4B_T2F)), _vertices.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indices.size() * sizeof(std::uint16_t)), _indices.data(),
                     GL_STREAM_DRAW);
        // The pointers below rely on this layout: position at byte 0, colour at 8, texture
        // coordinates at 12. Colour bytes are normalised, so 255 arrives as 1.0.
        static_assert(sizeof(V2F_C4B_T2F) == 20);
        glEnableVertexAttribArray(kPosition);
        glEnableVertexAttribArray(kTexCoord);
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(V2F_C4B_T2F), reinterpret_cast<void*>(0));
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V2F_C4B_T2F), reinterpret_cast<void*>(8));
        glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(V2F_C4B_T2F), reinterpret_cast<void*>(12));
        glDrawElements(GL_TRIANGLES, GLsizei(_indices.size()), GL_UNSIGNED_SHORT, nullptr);
        ++_drawCalls;
    }
    // Only the sizes go back to zero; the memory is kept for the next batch, as are the batch's
    // textures, program and blend.
    _vertices.clear();
    _slots.clear();
    _indices.clear();
}

void Renderer::pushTarget(const Rect& worldArea, int pixelWidth, int pixelHeight) {
    // flush() takes its clip values from the last target, so the waiting triangles must go before
    // the list changes.
    flush();
    _targets.push_back({worldArea, pixelWidth, pixelHeight});
    // The first target keeps the viewport that beginFrame() set.
    if (gl::ready() && _targets.size() > 1) glViewport(0, 0, pixelWidth, pixelHeight);
}

void Renderer::popTarget() {
    flush();
    if (!_targets.empty()) _targets.pop_back();
    if (!gl::ready()) return;
    // Back at the first target, the frame's viewport returns with its own origin; a deeper target
    // starts at pixel 0, 0.
    if (_targets.size() == 1) {
        glViewport(GLint(_viewport.origin.x), GLint(_viewport.origin.y), GLsizei(_viewport.size.width),
                   GLsizei(_viewport.size.height));
    } else if (!_targets.empty()) {
        glViewport(0, 0, _targets.back().width, _targets.back().height);
    }
}

void Renderer::beginFrame(const Rect& viewportPixels, const Color4F& clear) {
    s_drawingFrame = ++s_frames;
    _viewport = viewportPixels;
    _targets.clear();
    _clipDepth = 0;
    _clipInverted.clear();
    // Forgets the last frame's textures, so the first draw is not compared with pointers that may
    // no longer be valid.
    _batchTextureCount = 0;
    _batchProgram = nullptr;
    _defaultProgram = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    if (!gl::ready()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    // glClear obeys the write masks, and clipping may have left them closed.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(GLint(viewportPixels.origin.x), GLint(viewportPixels.origin.y), GLsizei(viewportPixels.size.width),
               GLsizei(viewportPixels.size.height));
}

void Renderer::resetDrawCalls() {
    // From here until the next beginFrame(), drawingFrame() gives 0.
    s_drawingFrame = 0;
    _lastDrawCalls = _drawCalls;
    _drawCalls = 0;
}

// Each clipping level owns one bit of the stencil: a pixel shows when the bits of every level up to the current
// one are set. An inverted level starts all set and clears its bit where the mask draws.
bool Renderer::beginClipMask(bool inverted) {
    flush();
    // The depth is unchanged on failure, so a caller that gets false must not call endClip() for
    // this level.
    if (_clipDepth >= 8) return false;
    ++_clipDepth;
    _clipInverted.push_back(inverted);
    if (!gl::ready() || _targets.empty()) return true;
    // Depth 3 gives bit 4. With the write mask set to it, the bits of the outer levels stay as
    // they are.
    const GLuint bit = 1u << (_clipDepth - 1);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // No fragment passes, so the first operation of glStencilOp applies to each of them, and
    // GL_REPLACE writes this bit.
    glStencilFunc(GL_NEVER, GLint(bit), bit);
    glStencilOp(inverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
    const Rect& area = _targets.back().area;
    const Color4B white{255, 255, 255, 255};
    V2F_C4B_T2F quad[4] = {{{area.getMinX(), area.getMinY()}, white},
                           {{area.getMaxX(), area.getMinY()}, white},
                           {{area.getMinX(), area.getMaxY()}, white},
                           {{area.getMaxX(), area.getMaxY()}, white}};
    // Covers the whole target to give the bit its starting value, which also wipes what an earlier
    // mask at this depth left behind.
    drawQuad(nullptr, nullptr, BlendFunc::DISABLE, quad);
    // The quad has to be drawn before the operation is turned round for the mask itself.
    flush();
    glStencilFunc(GL_NEVER, GLint(bit), bit);
    glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    return true;
}

void Renderer::endClipMask() {
    // The last mask triangles must be drawn while colour writes are still off and the mask's
    // stencil operation is set.
    flush();
    if (!gl::ready()) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyStencilForDepth();
}

void Renderer::applyStencilForDepth() {
    if (_clipDepth == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    // One bit for each open level: depth 3 gives 7, so a pixel must have all three set. The write
    // mask of 0 keeps the content from changing the masks.
    const GLuint bits = (1u << _clipDepth) - 1;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, GLint(bits), bits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void Renderer::endClip() {
    // The clipped content is drawn before its level is given up. Without an open level the call
    // does nothing more.
    flush();
    if (_clipDepth == 0) return;
    --_clipDepth;
    _clipInverted.pop_back();
    if (gl::ready()) applyStencilForDepth();
}

}  // namespace engine
