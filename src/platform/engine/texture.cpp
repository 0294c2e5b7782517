/*
 * Turns encoded picture bytes into RGBA pixels, and those into GL textures. A load goes from the
 * file's bytes through optional unpacking and SDL2_image into an Image; Texture2D::create() hands
 * that to update(), which multiplies colours by alpha where needed and uploads them. GL calls wait
 * on a flag set through setReady(), so textures can be made and measured with no context. Missing
 * assets are reported separately, through a mutex-guarded reporter that speaks once for a kind and
 * name. The decode counter and the PVR switch are atomics, while texture writes are counted in
 * plain statics.
 */
#include "platform/engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <iostream>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/engine/files/file_utils.h"
#include "platform/engine/gl.h"
#include "platform/engine/renderer.h"

namespace engine {

namespace gl {
namespace {
// Must be true only while a GL context is current: the texture code makes its GL calls on the word
// of this flag alone.
bool contextReady = false;
}
bool ready() {
    return contextReady;
}
void setReady(bool r) {
    contextReady = r;
}
}  // namespace gl

// --- Missing assets ---------------------------------------------------------------------------------------------

namespace {

struct Reporter {
    std::mutex mutex;
    // Keyed by kind and name together, so a picture and a sound of the same name are each reported
    // once.
    std::set<std::pair<AssetKind, std::string>> seen;
    std::function<void(AssetKind, const std::string&)> report;
};

// Built on first use, so a report made during another file's static initialisation still finds it
// ready.
Reporter& reporter() {
    static Reporter r;
    return r;
}

const char* kindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return "picture";
        case AssetKind::Frame:
            return "sprite frame";
        case AssetKind::Sound:
            return "sound";
        case AssetKind::Font:
            return "font";
        case AssetKind::Sheet:
            return "sprite sheet";
    }
    return "file";
}

}  // namespace

void reportMissingAsset(AssetKind kind, const std::string& name) {
    // The callback is copied under the lock and called after it is released. The mutex is not
    // recursive, so a reporter that itself reports an asset or swaps the reporter would deadlock
    // if called inside.
    std::function<void(AssetKind, const std::string&)> report;
    {
        auto& r = reporter();
        std::lock_guard lock(r.mutex);
        // emplace() gives false for a pair already present, which ends a repeated report here.
        if (!r.seen.emplace(kind, name).second) return;
        report = r.report;
    }
    if (report) {
        report(kind, name);
    } else {
        std::cerr << "missing or damaged " << kindName(kind) << ": " << name << '\n';
    }
}

void setMissingAssetReporter(std::function<void(AssetKind, const std::string&)> report) {
    auto& r = reporter();
    std::lock_guard lock(r.mutex);
    r.report = std::move(report);
    r.seen.clear();
}

// --- Image ------------------------------------------------------------------------------------------------------

namespace {

// "CCZ!", compression type (0 = zlib, big-endian 16 bits), version, reserved, unpacked length (big-endian 32 bits).
bool unpackCcz(const unsigned char* data, std::size_t size, std::vector<unsigned char>& out) {
    if (size < 16 || std::memcmp(data, "CCZ!", 4) != 0) return false;
    // Only compression type 0 is unpacked; with another type the data goes on to the decoder as it
    // came.
    if (data[4] != 0 || data[5] != 0) return false;
    const uLongf length = (uLongf(data[12]) << 24) | (uLongf(data[13]) << 16) | (uLongf(data[14]) << 8) | data[15];
    // The length comes from the data, so it is bounded before memory is reserved: 256u << 20 is
    // 268435456 bytes. Header bytes 0, 1, 0, 0 give 65536 and pass.
    if (length == 0 || length > (256u << 20)) return false;
    out.resize(length);
    // uncompress() takes the room available in `got` and leaves the bytes written there; a body
    // shorter than the header promised is refused.
    uLongf got = length;
    if (uncompress(out.data(), &got, data + 16, uLong(size - 16)) != Z_OK || got != length) return false;
    return true;
}

// Counts attempts: it is raised before decoding, so data that SDL2_image then rejects counts too.
// Relaxed order is enough because no other data is published through it.
std::atomic<std::uint64_t> g_decodes{0};

}  // namespace

std::uint64_t Image::decodeCount() {
    return g_decodes.load(std::memory_order_relaxed);
}

bool Image::initWithData(const unsigned char* data, std::size_t size) {
    // Declared outside the `if` because `data` may point into it until decoding ends;
    // SDL_RWFromConstMem reads the memory in place.
    std::vector<unsigned char> unpacked;
    if (unpackCcz(data, size, unpacked)) {
        data = unpacked.data();
        size = unpacked.size();
    }
    if (!data || size == 0) return false;
    // SDL2_image looks at the content, not at a name, to choose its decoder.
    g_decodes.fetch_add(1, std::memory_order_relaxed);
    // The final 1 makes SDL2_image close the stream, on failure as well, so nothing is left to
    // free when no surface comes back.
    SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(data, int(size)), 1);
    if (!surface) return false;
    Uint32 colourKey = 0;
    // Must be read before the conversion, whose result always has an alpha channel. A palette or a
    // colour key can hold transparency without one, so either rules out opaque; SDL_GetColorKey
    // returns non-zero when no key is set.
    _opaque = !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !surface->format->palette &&
              SDL_GetColorKey(surface, &colourKey) != 0;
    // The format names a packed 32-bit value; on a little-endian machine its bytes lie in memory
    // as R, G, B, A, the order that GL_RGBA uploads and pixelAt() expect.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    _width = rgba->w;
    _height = rgba->h;
    _pixels.resize(std::size_t(_width) * std::size_t(_height) * 4);
    SDL_LockSurface(rgba);
    // Surface rows may be padded to a longer pitch, while _pixels has none, so rows are copied one
    // by one.
    for (int y = 0; y < _height; ++y) {
        std::memcpy(_pixels.data() + std::size_t(y) * std::size_t(_width) * 4,
                    static_cast<const unsigned char*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch),
                    std::size_t(_width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    _premultiplied = _sourcePremultiplied = false;
    return _width > 0 && _height > 0;
}

namespace {
std::atomic<bool> g_pvrPremultiplied{true};

// Compares the ending without regard to case, so "A.PVR.CCZ" matches. The tails must be lower
// case, as only the path's letters are lowered.
bool isPvrName(const std::string& path) {
    const auto endsWith = [&](std::string_view tail) {
        if (path.size() < tail.size()) return false;
        for (std::size_t i = 0; i < tail.size(); ++i) {
            const char c = path[path.size() - tail.size() + i];
            if (std::tolower(static_cast<unsigned char>(c)) != tail[i]) return false;
        }
        return true;
    };
    return endsWith(".pvr") || endsWith(".pvr.ccz");
}
}  // namespace

void Image::setPVRImagesHavePremultipliedAlpha(bool premultiplied) {
    g_pvrPremultiplied = premultiplied;
}

bool Image::PVRImagesHavePremultipliedAlpha() {
    return g_pvrPremultiplied;
}

bool Image::initWithFile(const std::string& path) {
    const auto data = FileUtils::Instance()->getDataFromFile(path);
    if (data.empty() || !initWithData(data.data(), data.size())) return false;
    // Set after decoding, because initWithData() clears both flags.
    _premultiplied = _sourcePremultiplied = isPvrName(path) && g_pvrPremultiplied;
    return true;
}

// `rgba` must hold width * height * 4 bytes, since pixelAt() and the upload work from the sizes.
// The picture counts as not opaque, so straight colours are multiplied at upload.
void Image::initWithPixels(std::vector<std::uint8_t> rgba, int width, int height, bool premultiplied) {
    _pixels = std::move(rgba);
    _width = width;
    _height = height;
    _premultiplied = _sourcePremultiplied = premultiplied;
    _opaque = false;
}

void Image::premultiply() {
    if (_premultiplied) return;
    if (_opaque) {
        _premultiplied = true;
        return;
    }
    // Adding 127 before dividing rounds to the nearest value: colour 255 at alpha 128 gives (32640
    // + 127) / 255 = 128. The early return on _premultiplied matters, as a second pass would
    // darken the colours again.
    for (std::size_t i = 0; i + 3 < _pixels.size(); i += 4) {
        const unsigned a = _pixels[i + 3];
        for (int c = 0; c < 3; ++c)
            _pixels[i + std::size_t(c)] = std::uint8_t((_pixels[i + std::size_t(c)] * a + 127) / 255);
    }
    _premultiplied = true;
}

Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (std::size_t(y) * std::size_t(_width) + std::size_t(x)) * 4;
    return {_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]};
}

bool Image::saveToPNG(const std::string& path) const {
    if (_width <= 0 || _height <= 0) return false;
    // The surface borrows _pixels, so freeing it leaves them alone. Colours are written as they
    // stand, premultiplied ones included.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(_pixels.data()), _width,
                                                              _height, 32, _width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// --- Texture2D --------------------------------------------------------------------------------------------------

Ptr<Texture2D> Texture2D::create(const Image& image) {
    Ptr<Texture2D> texture(new Texture2D);
    texture->update(image);
    return texture;
}

// The zeros are uploaded on purpose: storage made from a null pointer has undefined contents.
Ptr<Texture2D> Texture2D::createEmpty(int width, int height) {
    Image image;
    image.initWithPixels(std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4, 0), width, height,
                         true);
    return create(image);
}

Texture2D::~Texture2D() {
    if (_name && gl::ready()) {
        GLuint name = _name;
        glDeleteTextures(1, &name);
    }
}

void Texture2D::update(const Image& source) {
    // The size is recorded before the context check, which is what lets layouts work without GL.
    _width = source.width();
    _height = source.height();
    _premultiplied = true;
    _sourcePremultiplied = source.sourcePremultiplied();
    if (!gl::ready()) return;
    ++s_writes;
    const Image* image = &source;
    Image premultiplied;
    // The source is const, so the multiplication is done on a copy; opaque or already multiplied
    // pictures go up without one.
    if (!source.premultiplied() && !source.opaque()) {
        premultiplied = source;
        premultiplied.premultiply();
        image = &premultiplied;
    }
    if (!_name) {
        GLuint name = 0;
        glGenTextures(1, &name);
        _name = name;
        glBindTexture(GL_TEXTURE_2D, _name);
        // GL's default minifying filter needs mipmaps, and none are made here; without this the
        // texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // GL ES 2 requires edge clamping for textures whose sides are not powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, _name);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels().empty() ? nullptr : image->pixels().data());
}

void Texture2D::updateRegion(int x, int y, const Image& part) {
    // A part that sticks out is dropped whole: with a texture 256 wide, a part 20 wide fits at x =
    // 236 but not at 237.
    if (!gl::ready() || x < 0 || y < 0 || x + part.width() > _width || y + part.height() > _height) return;
    if (!_name) {
        // Made while there was no context: it is made now, empty, before its part is written.
        Image empty;
        empty.initWithPixels(std::vector<std::uint8_t>(std::size_t(_width) * std::size_t(_height) * 4, 0), _width,
                             _height, true);
        update(empty);
    }
    const Image* image = &part;
    Image premultiplied;
    if (!part.premultiplied() && !part.opaque()) {
        premultiplied = part;
        premultiplied.premultiply();
        image = &premultiplied;
    }
    if (image->pixels().empty()) return;
    ++s_writes;
    // Zero is the starting value of _drawnInFrame, so a page that no frame has read is not
    // counted.
    if (_sharedPage && _drawnInFrame != 0 && _drawnInFrame == Renderer::drawingFrame()) ++s_pageWritesAfterDrawing;
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, part.width(), part.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    image->pixels().data());
}

void Texture2D::setAntiAlias(bool smooth) {
    // The choice is kept only in the GL texture object, so it needs one to exist. Later update()
    // calls preserve it, as they set filters only when making the name.
    if (!_name || !gl::ready()) return;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

}  // namespace engine
