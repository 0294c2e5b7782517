/*
 * Converts UTF-8 to and from code points, breaks text into measured lines and loads the fonts that
 * supply the character widths. The layout knows a font only through its advance, so FreeType faces
 * and bitmap fonts work alike there. Both kinds come from a get function with a static cache that
 * keeps loaded fonts until the program ends; a failed load returns null and is tried again on the
 * next call. FreeType glyphs are rendered on first use and kept with their font, so measuring a
 * text also fills its glyph cache. The caches take no lock, so calls must not overlap.
 */
#include "platform/engine/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <sstream>

#include "foundation/line_break.h"
#include "platform/engine/files/file_utils.h"

namespace engine::text {

// --- UTF-8 ------------------------------------------------------------------------------------------------------

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    // There are never more code points than bytes, so this one reservation is enough.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int length = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b, length = 1;
        } else if ((b & 0xe0) == 0xc0) {
            c = b & 0x1f, length = 2;
        } else if ((b & 0xf0) == 0xe0) {
            c = b & 0x0f, length = 3;
        } else if ((b & 0xf8) == 0xf0) {
            c = b & 0x07, length = 4;
        }
        // A length of 0 marks a byte that can't start a sequence, such as a stray continuation
        // byte. A sequence cut off by the end of the text is refused before its bytes are read.
        bool ok = length > 0 && i + std::size_t(length) <= s.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((next & 0xc0) != 0x80) ok = false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are as bad as a broken sequence.
        if (ok) {
            // Indexed by sequence length, this is the smallest value that needs that many bytes.
            // C0 80 decodes to 0, below 0x80, and is refused.
            const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            ok = c >= minimum[length] && c <= 0x10ffff && !(c >= 0xd800 && c <= 0xdfff);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Steps over one byte only, so that a valid character right after a broken lead byte
            // survives: C3 41 becomes U+FFFD followed by 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += std::size_t(length);
    }
    return out;
}

// Picks the shortest form by range, the form decodeUtf8 accepts: 0x20AC lands in the three-byte
// branch and gives E2 82 AC.
std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xc0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(char(0xe0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(char(0x80 | (c & 0x3f)));
        } else {
            out.push_back(char(0xf0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(char(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

// --- Layout -----------------------------------------------------------------------------------------------------

float measure(const Font& font, std::u32string_view text) {
    float width = 0;
    for (char32_t c : text) width += font.advance(c);
    return width;
}

namespace {

void trimRight(std::u32string& s) {
    while (!s.empty() && line_break::isBlank(s.back())) s.pop_back();
}

// Lines of one paragraph (a text without line feeds) no wider than maxWidth.
void wrapParagraph(const Font& font, std::u32string_view text, float maxWidth, std::vector<Line>& lines) {
    while (true) {
        // At least one character per line, so that a character wider than the line still shows.
        std::size_t fit = 0;
        float width = 0;
        // With advances of 10 and a limit of 35, fit stops at 3, since a fourth character would
        // make 40. The fit == 0 test also guarantees progress, because each round removes at least
        // one character.
        while (fit < text.size() && (fit == 0 || width + font.advance(text[fit]) <= maxWidth)) {
            width += font.advance(text[fit]);
            ++fit;
        }
        // The rest fits, or the paragraph was empty from the start; either way it becomes the last
        // line below, so an empty paragraph still yields a line.
        if (fit == text.size()) break;
        std::size_t cut = line_break::wrapCut(text, fit);
        if (cut == 0) cut = fit;  // one word longer than the line
        std::u32string line(text.substr(0, cut));
        trimRight(line);
        // Measured again after trimming, so that dropped blanks don't count towards the width.
        lines.push_back({line, measure(font, line)});
        text.remove_prefix(cut);
        while (!text.empty() && line_break::isBlank(text.front())) text.remove_prefix(1);
        // Only blanks followed the cut, so no empty line is added for them.
        if (text.empty()) return;
    }
    lines.push_back({std::u32string(text), measure(font, text)});
}

}  // namespace

std::vector<Line> layoutLines(const Font& font, std::u32string_view text, float maxWidth) {
    std::vector<Line> lines;
    std::u32string paragraph;
    const auto finish = [&] {
        if (maxWidth > 0) {
            wrapParagraph(font, paragraph, maxWidth, lines);
        } else {
            lines.push_back({paragraph, measure(font, paragraph)});
        }
        paragraph.clear();
    };
    for (char32_t c : text) {
        // Dropping carriage returns makes CRLF text break like LF text.
        if (c == U'\r') continue;
        if (c == U'\n') {
            finish();
        } else {
            paragraph.push_back(c);
        }
    }
    // The last paragraph has no line feed to end it. This also means that an empty text gives one
    // empty line and "a\n" gives two lines.
    finish();
    return lines;
}

// --- FreeType faces ---------------------------------------------------------------------------------------------

namespace {

// Created on first use and not released here: the static font cache closes its faces at program
// exit, and FT_Done_Face still needs the library then.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

}  // namespace

// FreeType reads from the memory it was given for as long as the face is open, so the face shares
// ownership of the bytes. The destructor body closes the face before the members, and with them
// the bytes, are released.
struct TtfFont::Face {
    std::shared_ptr<std::vector<unsigned char>> data;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// Defined here because destroying the unique_ptr needs the complete Face type.
TtfFont::~TtfFont() = default;

std::shared_ptr<TtfFont> TtfFont::get(const std::string& file, float size) {
    static std::map<std::pair<std::string, int>, std::shared_ptr<TtfFont>> fonts;
    static std::map<std::string, std::shared_ptr<std::vector<unsigned char>>> files;
    // Rounding before the lookup lets nearby sizes share one face: 13.6 and 14.2 both become 14. A
    // size that isn't finite can't be rounded and becomes 12.
    const int pixels = std::isfinite(size) ? std::clamp(int(std::lround(size)), 1, 512) : 12;
    const auto key = std::make_pair(file, pixels);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;

    // The bytes are cached by file alone, so several sizes of one font share a single copy.
    auto& data = files[file];
    if (!data) {
        auto bytes = FileUtils::Instance()->getDataFromFile(file);
        if (bytes.empty()) {
            // The lookup above has already inserted an empty slot, which is taken out again.
            // `data` refers to that slot and must not be used after this.
            files.erase(file);
            return nullptr;
        }
        data = std::make_shared<std::vector<unsigned char>>(std::move(bytes));
    }
    auto face = std::make_unique<Face>();
    face->data = data;
    if (!library() || FT_New_Memory_Face(library(), data->data(), FT_Long(data->size()), 0, &face->face) != 0) {
        return nullptr;
    }
    FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(pixels));
    std::shared_ptr<TtfFont> font(new TtfFont);
    const auto& metrics = face->face->size->metrics;
    // FreeType gives these metrics in 1/64 pixel: 1152 means 18 pixels.
    font->_ascent = float(metrics.ascender) / 64.f;
    font->_lineHeight = float(metrics.height) / 64.f;
    if (font->_lineHeight <= 0) font->_lineHeight = float(pixels) * 1.2f;
    if (font->_ascent <= 0) font->_ascent = float(pixels);
    font->_face = std::move(face);
    fonts[key] = font;
    return font;
}

const Glyph& TtfFont::glyph(char32_t c) const {
    if (auto it = _glyphs.find(c); it != _glyphs.end()) return it->second;
    // If loading fails, this empty glyph with zero advance is cached as well, so the character
    // isn't tried again. References handed out stay valid as the map grows, because unordered_map
    // doesn't move its elements.
    Glyph g;
    FT_Face face = _face->face;
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        g.width = int(bitmap.width);
        g.height = int(bitmap.rows);
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.advance = float(face->glyph->advance.x) / 64.f;
        // The pixels are copied because the next FT_Load_Char on this face overwrites its glyph
        // slot. The copy is packed, while source rows are `pitch` bytes apart.
        g.alpha.resize(std::size_t(g.width) * std::size_t(g.height));
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                // A mono bitmap holds eight pixels per byte, leftmost in the highest bit: x = 10
                // is bit 5 of byte 1. It is widened to 0 or 255 to match the grey case.
                g.alpha[std::size_t(y) * std::size_t(g.width) + std::size_t(x)] =
                    bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                        ? ((bitmap.buffer[y * bitmap.pitch + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0)
                        : bitmap.buffer[y * bitmap.pitch + x];
            }
        }
    }
    return _glyphs.emplace(c, std::move(g)).first->second;
}

float TtfFont::advance(char32_t c) const {
    return glyph(c).advance;
}

// --- Bitmap fonts -----------------------------------------------------------------------------------------------

namespace {

// The value of key=value in a line of a .fnt file; quotes are taken off.
std::string field(const std::string& line, const std::string& key) {
    std::size_t at = 0;
    while ((at = line.find(key + "=", at)) != std::string::npos) {
        // Accepts the key only at the start of a word. Looking for x in "max=3 x=7", the hit
        // inside max is passed over and the result is 7.
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') break;
        at += key.size();
    }
    if (at == std::string::npos) return {};
    at += key.size() + 1;
    if (at < line.size() && line[at] == '"') {
        const auto end = line.find('"', at + 1);
        return line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }
    const auto end = line.find_first_of(" \t\r", at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

float number(const std::string& line, const std::string& key) {
    return std::strtof(field(line, key).c_str(), nullptr);
}

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::get(const std::string& file) {
    static std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
    if (auto it = fonts.find(file); it != fonts.end()) return it->second;
    const auto text = FileUtils::Instance()->readText(file);
    if (!text) return nullptr;
    auto font = std::make_shared<BitmapFont>();
    const auto slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string{} : file.substr(0, slash + 1);
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("info ", 0) == 0) {
            // The sign is dropped, so size=-32 counts as 32.
            font->_size = std::abs(number(line, "size"));
        } else if (line.rfind("common ", 0) == 0) {
            font->_lineHeight = number(line, "lineHeight");
            font->_base = number(line, "base");
        } else if (line.rfind("page ", 0) == 0) {
            const auto id = std::size_t(std::max(0.f, number(line, "id")));
            // The limit keeps a damaged id from growing the list without bound. Ids that are
            // skipped leave empty names in between.
            if (id < 256) {
                if (font->_pages.size() <= id) font->_pages.resize(id + 1);
                font->_pages[id] = folder + field(line, "file");
            }
        } else if (line.rfind("char ", 0) == 0) {
            Char c;
            c.rect = {number(line, "x"), number(line, "y"), number(line, "width"), number(line, "height")};
            c.xoffset = number(line, "xoffset");
            c.yoffset = number(line, "yoffset");
            c.xadvance = number(line, "xadvance");
            c.page = int(number(line, "page"));
            font->_chars[char32_t(std::strtoul(field(line, "id").c_str(), nullptr, 10))] = c;
        }
    }
    // A file without a single character line counts as a failure and isn't cached.
    if (font->_chars.empty()) return nullptr;
    if (font->_lineHeight <= 0) font->_lineHeight = font->_size > 0 ? font->_size : 16;
    fonts[file] = font;
    return font;
}

const BitmapFont::Char* BitmapFont::find(char32_t c) const {
    auto it = _chars.find(c);
    return it == _chars.end() ? nullptr : &it->second;
}

float BitmapFont::advance(char32_t c) const {
    const Char* ch = find(c);
    // A character the font lacks takes up no width.
    return ch ? ch->xadvance : 0;
}

}  // namespace engine::text
