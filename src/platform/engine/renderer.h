#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/types.h"

// Drawing: nodes hand the renderer textured triangles in world coordinates; the renderer copies them into batches as
// they are, with one draw call for each run of the same program and blend over one texture, or over at most
// kBatchTextures shared pages (LabelAtlas) with the default program. The vertex shader takes them into clip space with
// the uniform CC_clip (x and y scales, then offsets) of the target they are drawn into. Programs take the attributes
// a_position (vec2, world space), a_texCoord (vec2), a_color (vec4, premultiplied) and a_slot (which texture of the
// batch), the uniform CC_clip and the sampler CC_Texture0 (and CC_Texture1 to 3 for the renderer's own program of
// several textures). A program without CC_clip gets its positions in clip space.

namespace engine {

class Texture2D;

struct V2F_C4B_T2F {
    Vec2 position;
    Color4B color;
    float u = 0, v = 0;
};

/// A linked GL program.
class ShaderProgram : public iPtr {
public:
    /// Compiles and links; null (with the log on standard error) when that fails or there is no GL context.
    static Ptr<ShaderProgram> create(const std::string& vertexSource, const std::string& fragmentSource);
    ~ShaderProgram() override;
    std::uint32_t getProgram() const { return _program; }
    /// Sets a float uniform (by name) for the next draws with this program.
    void setUniformFloat(const std::string& name, float value);

private:
    friend class Renderer;
    std::uint32_t _program = 0;
    int _samplerLocation = -1;
    int _clipLocation = -1;
    int _samplerLocations[4] = {-1, -1, -1, -1};  // CC_Texture0 to CC_Texture3
};

/// The programs by name. The built-in vertex shader takes positions into clip space with CC_clip, so a game's own
/// fragment shader (the gray one) pairs with it.
class ShaderCache {
public:
    static ShaderCache* getInstance();

    static const char* const kPositionTextureColor;             // the default
    static const char* const kPositionTextureColorAlphaTest;    // discards alpha at or below CC_alpha_value
    static const char* const kPositionTextureColorSeveral;      // with 2 to 4 after it: the default over as many
    static const char* const kPositionTextureColorNoMvpVertex;  // vertex source
    static const char* const kPositionTextureColorFragment;     // fragment source

    void addProgram(Ptr<ShaderProgram> program, const std::string& name);
    ShaderProgram* getProgram(const std::string& name);
    /// Builds the built-in programs; done by the director once the context exists.
    void loadDefaultPrograms();
    void clear();

private:
    std::unordered_map<std::string, Ptr<ShaderProgram>> _programs;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Textures that one draw call of the default program can take.
    static constexpr std::size_t kBatchTextures = 4;

    /// Adds triangles; a null texture draws plain colour, a null program the default.
    void drawTriangles(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const V2F_C4B_T2F* vertices,
                       std::size_t vertexCount, const std::uint16_t* indices, std::size_t indexCount);
    /// Adds a quad given as bottom-left, bottom-right, top-left, top-right.
    void drawQuad(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const V2F_C4B_T2F quad[4]);
    /// Sends what is batched to GL.
    void flush();
    /// While set, every draw uses this program (clipping masks with an alpha threshold use it).
    void setOverrideProgram(ShaderProgram* program);

    /// The world area that maps onto the current target (the design area, or a render texture).
    void pushTarget(const Rect& worldArea, int pixelWidth, int pixelHeight);
    void popTarget();

    /// Nested stencil clipping: draw the mask between beginClipMask and endClipMask, the clipped content after.
    /// Inverted masks show what lies outside them. Returns false when the stencil's 8 levels are used up.
    bool beginClipMask(bool inverted);
    void endClipMask();
    void endClip();
    int clipDepth() const { return _clipDepth; }

    void beginFrame(const Rect& viewportPixels, const Color4F& clear);
    unsigned getDrawCalls() const { return _lastDrawCalls; }
    /// Ends the frame's drawing (after its last flush) and keeps its draw calls for getDrawCalls.
    void resetDrawCalls();
    /// The number of the frame being drawn, counted from 1; 0 between two frames' drawing.
    static std::uint64_t drawingFrame() { return s_drawingFrame; }

    Texture2D* whiteTexture() const { return _white.get(); }

private:
    struct Target {
        Rect area;
        int width, height;
    };
    /// The scales and offsets that take the current target's world area into clip space.
    std::array<float, 4> clip() const;
    void applyStencilForDepth();

    /// A growing array of plain values whose new room is written by the caller, not filled first.
    template <typename T>
    class Run {
    public:
        T* append(std::size_t n) {
            if (_size + n > _capacity) grow(_size + n);
            T* at = _data.get() + _size;
            _size += n;
            return at;
        }
        T* data() { return _data.get(); }
        T* begin() { return _data.get(); }
        T* end() { return _data.get() + _size; }
        std::size_t size() const { return _size; }
        bool empty() const { return _size == 0; }
        void clear() { _size = 0; }

    private:
        void grow(std::size_t least) {
            const std::size_t capacity = std::max({least, 2 * _capacity, std::size_t(4096)});
            auto bigger = std::make_unique_for_overwrite<T[]>(capacity);
            if (_size) std::memcpy(bigger.get(), _data.get(), _size * sizeof(T));
            _data = std::move(bigger);
            _capacity = capacity;
        }
        std::unique_ptr<T[]> _data;
        std::size_t _size = 0, _capacity = 0;
    };

    Run<V2F_C4B_T2F> _vertices;
    Run<std::uint8_t> _slots;  // each vertex's texture in the batch
    Run<std::uint16_t> _indices;
    std::array<Texture2D*, kBatchTextures> _batchTextures{};
    std::size_t _batchTextureCount = 0;
    ShaderProgram* _batchProgram = nullptr;
    ShaderProgram* _defaultProgram = nullptr;  // looked up at each frame's start
    ShaderProgram* _override = nullptr;
    BlendFunc _batchBlend;
    Ptr<Texture2D> _white;
    std::vector<Target> _targets;
    std::vector<bool> _clipInverted;
    int _clipDepth = 0;
    unsigned _drawCalls = 0, _lastDrawCalls = 0;
    static inline std::uint64_t s_frames = 0, s_drawingFrame = 0;
    std::uint32_t _vbo = 0, _ibo = 0, _slotVbo = 0;
    Rect _viewport;
};

}  // namespace engine
