#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/types.h"

// Text for labels: UTF-8 decoding that survives any bytes, fonts (FreeType faces and bitmap .fnt fonts) and the
// line layout, wrapping where foundation/line_break.h lets a line end.

namespace engine::text {

/// Code points of UTF-8 text; each invalid byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

/// What the layout needs of a font.
class Font {
public:
    virtual ~Font() = default;
    virtual float advance(char32_t c) const = 0;
    virtual float lineHeight() const = 0;
    /// From the top of a line to its baseline.
    virtual float ascent() const = 0;
};

struct Line {
    std::u32string text;
    float width = 0;
};

/// Breaks text into lines no wider than `maxWidth` (0: no limit). Spaces where a line wraps are dropped.
std::vector<Line> layoutLines(const Font& font, std::u32string_view text, float maxWidth);
float measure(const Font& font, std::u32string_view text);

/// A glyph as an alpha bitmap.
struct Glyph {
    int width = 0, height = 0;
    int left = 0, top = 0;  // from the pen to the bitmap's top-left, y up
    float advance = 0;
    std::vector<std::uint8_t> alpha;
};

/// A TrueType/OpenType face (also .ttc collections) at one pixel size.
class TtfFont : public Font {
public:
    /// The face of a file (through the search paths, or absolute) at a size; null when it can't be read.
    /// Sizes are held between 1 and 512 pixels.
    static std::shared_ptr<TtfFont> get(const std::string& file, float size);
    ~TtfFont() override;

    float advance(char32_t c) const override;
    float lineHeight() const override { return _lineHeight; }
    float ascent() const override { return _ascent; }
    const Glyph& glyph(char32_t c) const;

private:
    TtfFont() = default;
    struct Face;
    std::unique_ptr<Face> _face;
    float _lineHeight = 0, _ascent = 0;
    mutable std::unordered_map<char32_t, Glyph> _glyphs;
};

/// A bitmap font from a text .fnt file.
class BitmapFont : public Font {
public:
    struct Char {
        Rect rect;  // in the page picture, from its top-left
        float xoffset = 0, yoffset = 0, xadvance = 0;
        int page = 0;
    };
    /// Null when the file can't be read.
    static std::shared_ptr<BitmapFont> get(const std::string& file);

    float advance(char32_t c) const override;
    float lineHeight() const override { return _lineHeight; }
    float ascent() const override { return _base; }
    const Char* find(char32_t c) const;
    const std::vector<std::string>& pages() const { return _pages; }
    float size() const { return _size; }

private:
    std::unordered_map<char32_t, Char> _chars;
    std::vector<std::string> _pages;
    float _lineHeight = 0, _base = 0, _size = 0;
};

}  // namespace engine::text
