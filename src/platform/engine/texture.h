#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/types.h"

// Pictures: decoded pixels in memory (Image) and pictures on the GPU (Texture2D). The decoder is chosen by the
// data's content, not by the file's name; data packed as "CCZ!" (a zlib-compressed body) is unpacked first.

namespace engine {

/// RGBA pixels, 8 bits a channel, rows from the top, straight (not premultiplied) alpha unless said otherwise.
class Image {
public:
    /// Decodes PNG, JPEG and the other formats SDL2_image knows. False for damaged or unknown data.
    bool initWithData(const unsigned char* data, std::size_t size);
    /// Decodes a file; a PVR file's (".pvr", ".pvr.ccz") colours count as premultiplied while the loader is told so.
    bool initWithFile(const std::string& path);
    /// Whether PVR files hold colours premultiplied by alpha, which the upload then takes as they are; otherwise
    /// their colours are multiplied at upload like every other picture's. On unless switched off; any thread reads it.
    static void setPVRImagesHavePremultipliedAlpha(bool premultiplied);
    static bool PVRImagesHavePremultipliedAlpha();
    void initWithPixels(std::vector<std::uint8_t> rgba, int width, int height, bool premultiplied);
    bool saveToPNG(const std::string& path) const;
    /// Multiplies the colours by alpha, as the drawing expects; nothing to do for an opaque picture.
    void premultiply();
    /// Whether the picture has no alpha of its own (a JPEG, a PNG without an alpha channel): every pixel is opaque,
    /// so its colours are the same premultiplied or not.
    bool opaque() const { return _opaque; }
    /// How many pictures were decoded from data since the start, on any thread.
    static std::uint64_t decodeCount();

    int width() const { return _width; }
    int height() const { return _height; }
    bool premultiplied() const { return _premultiplied; }
    /// Whether the colours came premultiplied from their source, whatever premultiply() did to them since.
    bool sourcePremultiplied() const { return _sourcePremultiplied; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    std::vector<std::uint8_t>& pixels() { return _pixels; }
    /// The pixel at (x, y) from the top left.
    Color4B pixelAt(int x, int y) const;

private:
    std::vector<std::uint8_t> _pixels;
    int _width = 0, _height = 0;
    bool _premultiplied = false;
    bool _sourcePremultiplied = false;
    bool _opaque = false;
};

/// A picture on the GPU. Without a GL context it keeps its size only, so layouts still work.
class Texture2D : public iPtr {
public:
    static Ptr<Texture2D> create(const Image& image);
    static Ptr<Texture2D> createEmpty(int width, int height);
    ~Texture2D() override;

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    /// Whether its picture came with premultiplied colours; otherwise the upload multiplied them.
    bool sourcePremultiplied() const { return _sourcePremultiplied; }
    /// The GL texture name; 0 without a context.
    std::uint32_t getName() const { return _name; }
    /// Smooth (linear) or sharp (nearest) sampling.
    void setAntiAlias(bool smooth);
    /// Replaces the pixels (same or new size).
    void update(const Image& image);
    /// Replaces the pixels of a part, whose top-left pixel goes to (x, y); the part must lie inside.
    void updateRegion(int x, int y, const Image& part);
    /// A shared page of small pictures (LabelAtlas): a batch of the default program draws from several pages at
    /// once. Other textures batch alone, so that large areas such as the ground keep the cheapest program.
    bool isSharedPage() const { return _sharedPage; }
    void setSharedPage(bool shared) { _sharedPage = shared; }
    /// Pictures written onto a shared page after the frame being drawn had read from it, since the start: each one
    /// made the GL driver finish all that the frame had drawn so far, and wait for it.
    static std::uint64_t pageWritesAfterDrawing() { return s_pageWritesAfterDrawing; }
    /// Pictures written into textures (whole or a part) since the start: uploads, and labels made or made again.
    static std::uint64_t writeCount() { return s_writes; }
    /// The path it was loaded from, if any.
    const std::string& getPath() const { return _path; }
    void setPath(std::string path) { _path = std::move(path); }

private:
    friend class Renderer;

    std::uint32_t _name = 0;
    int _width = 0, _height = 0;
    bool _premultiplied = true;
    bool _sourcePremultiplied = false;
    bool _sharedPage = false;
    std::uint64_t _drawnInFrame = 0;  // the renderer's frame that last read the shared page
    std::string _path;
    static inline std::uint64_t s_pageWritesAfterDrawing = 0;
    static inline std::uint64_t s_writes = 0;  // main thread only, as every texture
};

/// Reports a missing or damaged picture, frame or sound once per name; the test driver replaces the reporter.
enum class AssetKind { Picture, Frame, Sound, Font, Sheet };
void reportMissingAsset(AssetKind kind, const std::string& name);
/// Replaces the reporter (null restores the one that writes to standard error); forgets what was reported.
void setMissingAssetReporter(std::function<void(AssetKind, const std::string&)> reporter);

}  // namespace engine
