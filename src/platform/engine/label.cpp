/*
 * Lays out text and draws it, from a picture made on the CPU for a TrueType font or glyph by glyph
 * from the pages of a bitmap font. Setters end in relayout(), which measures lines, box and
 * padding again, or in markDirty() alone where the measures cannot change. Dirty running labels
 * gather on a shared list; rasterizeChanged() makes their pictures, and draw() makes one that is
 * still due. rasterize() builds an alpha mask, lays the coloured layers under one another and puts
 * the result in the shared atlas or in a texture of its own.
 */
#include "platform/engine/label.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/caches.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/renderer.h"
#include "platform/engine/text.h"

namespace engine {

namespace {

std::string& systemFont() {
    static std::string path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    return path;
}

// Pictures larger than this on a side are cut; a huge font or text must not exhaust the GPU.
constexpr int kMaxSide = 4096;

}  // namespace

struct Label::Laid {
    std::vector<text::Line> lines;
    Size box;
};

Label::Label() : _laid(std::make_unique<Laid>()) {
    setCascadeOpacityEnabled(true);
}

namespace {

/// The running labels whose picture is to be made again, in the order they changed. Never destroyed: a label
/// that a static holds may end after the other statics at the program's exit, and it still takes itself off.
std::vector<Label*>& changedLabels() {
    static auto* labels = new std::vector<Label*>;
    return *labels;
}

enum class Drawn { Yes, Hidden, Maybe };

/// Whether the frame will draw the node: not when it or an ancestor is hidden, perhaps not below a node that
/// leaves some of its children undrawn.
Drawn drawn(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return Drawn::Hidden;
        // The node's own skipsChildren() is left out, since it concerns what lies below the node
        // and not the node itself.
        if (n != node && n->skipsChildren()) return Drawn::Maybe;
    }
    return Drawn::Yes;
}

}  // namespace

Label::~Label() {
    if (_listed) std::erase(changedLabels(), this);
}

// Lists the label at most once, guarded by _listed. A label outside the running scene keeps just
// the flag until onEnter() lists it. Bitmap labels are never listed, as they have no picture to
// make.
void Label::markDirty() {
    _dirty = true;
    if (!_listed && !_bitmap && isRunning()) {
        _listed = true;
        changedLabels().push_back(this);
    }
}

void Label::onEnter() {
    Node::onEnter();
    // Comes after the base call because markDirty() lists a label only when isRunning() is true.
    if (_dirty) markDirty();
}

void Label::rasterizeChanged() {
    // Hidden ones wait on the list until they show; those that left the scene go, and come back with it. One that
    // the frame may leave undrawn makes its picture if and when it is drawn, as it did before.
    auto& labels = changedLabels();
    // rasterize() runs while erase_if walks the list, so it must not call markDirty(): a push_back
    // here could move the elements under the walk.
    std::erase_if(labels, [](Label* label) {
        // A label that is clean or not running counts as Maybe, so it leaves the list without a
        // picture. Its _dirty flag stays as it was, and draw() or onEnter() picks it up later.
        const Drawn will = label->_dirty && label->isRunning() ? drawn(label) : Drawn::Maybe;
        if (will == Drawn::Hidden) return false;
        label->_listed = false;
        if (will == Drawn::Yes && !label->_text.empty()) label->rasterize();
        return true;
    });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                            TextHAlignment h, TextVAlignment v) {
    auto* label = make<Label>();
    label->init();
    label->_fontFile = fontFile;
    label->_dimensions = dimensions;
    label->_hAlign = h;
    label->_vAlign = v;
    // setFontSize() loads the font from _fontFile, so the file name must be set first. A null _ttf
    // afterwards means the load failed; the system font is then tried at the same size.
    label->setFontSize(fontSize);
    if (!label->_ttf) {
        reportMissingAsset(AssetKind::Font, fontFile);
        label->_fontFile = systemFont();
        label->setFontSize(fontSize);
    }
    label->setString(text);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   Size dimensions, TextHAlignment h, TextVAlignment v) {
    auto* label = make<Label>();
    label->init();
    label->_fontFile = !fontName.empty() && FileUtils::Instance()->isFileExist(fontName) ? fontName : systemFont();
    label->_dimensions = dimensions;
    label->_hAlign = h;
    label->_vAlign = v;
    label->setFontSize(fontSize);
    if (!label->_ttf && label->_fontFile != systemFont()) {
        label->_fontFile = systemFont();
        label->setFontSize(fontSize);
    }
    label->setString(text);
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment h,
                               float maxLineWidth) {
    auto* label = make<Label>();
    label->init();
    // Set before setString(), because font() and relayout() choose the font and the padding by
    // this flag.
    label->_bitmap = true;
    label->_fontFile = fntFile;
    label->_bmfont = text::BitmapFont::get(fntFile);
    if (!label->_bmfont) reportMissingAsset(AssetKind::Font, fntFile);
    label->_hAlign = h;
    label->_dimensions = {maxLineWidth, 0};
    if (label->_bmfont) label->_fontSize = label->_bmfont->size();
    label->setString(text);
    return label;
}

const text::Font* Label::font() const {
    if (_bitmap) return _bmfont.get();
    return _ttf.get();
}

void Label::setString(const std::string& text) {
    // The same text is laid out again while there are no lines, as when no font was found earlier.
    if (text == _text && !_laid->lines.empty()) return;
    _text = text;
    relayout();
}

void Label::setDimensions(float width, float height) {
    _dimensions = {std::max(0.f, width), std::max(0.f, height)};
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _hAlign = h;
    _vAlign = v;
    // Alignment moves lines inside the box but changes neither their breaks nor the box, so no new
    // layout is needed.
    markDirty();
}

void Label::setFontSize(float size) {
    // NaN and infinity fail isfinite() and become 1, like any size below 1.
    if (!std::isfinite(size) || size < 1) size = 1;
    _fontSize = size;
    // For a bitmap font just the stored number changes; its glyphs are not scaled here.
    if (!_bitmap) _ttf = text::TtfFont::get(_fontFile, size);
    relayout();
}

float Label::getLineHeight() const {
    const text::Font* f = font();
    return f ? f->lineHeight() + _lineSpacing : 0;
}

void Label::setTextColor(Color4B color) {
    _textColor = color;
    markDirty();
}

void Label::enableOutline(Color4B color, int size) {
    _outlineColor = color;
    // The bound limits both the padding and the work of dilate(), which grows with the radius. A
    // size of 0 or less turns the outline off.
    _outline = std::clamp(size, 0, 8);
    relayout();
}

void Label::enableShadow(Color4B color, Size offset, int blur) {
    _shadow = true;
    _shadowColor = color;
    _shadowOffset = {std::clamp(offset.width, -16.f, 16.f), std::clamp(offset.height, -16.f, 16.f)};
    _shadowBlur = std::clamp(blur, 0, 8);
    relayout();
}

void Label::enableGlow(Color4B color) {
    _glow = true;
    _glowColor = color;
    relayout();
}

// Without a font the label becomes empty and its content size zero. Otherwise the lines are broken
// at the set width and the box is measured from them.
void Label::relayout() {
    markDirty();
    const text::Font* f = font();
    if (!f) {
        _laid->lines.clear();
        _lines = 0;
        setContentSize({});
        return;
    }
    _laid->lines = text::layoutLines(*f, text::decodeUtf8(_text), _dimensions.width);
    _lines = _text.empty() ? 0 : _laid->lines.size();
    float widest = 0;
    for (const auto& line : _laid->lines) widest = std::max(widest, line.width);
    // getLineHeight() includes the spacing, which the last line does not need: three lines of 20
    // with spacing 2 give 3 * 22 - 2 = 64.
    const float textHeight = _text.empty() ? 0 : float(_laid->lines.size()) * getLineHeight() - _lineSpacing;
    // A set dimension above 0 wins over the measured one, even if the text is larger than it.
    _laid->box = {_dimensions.width > 0 ? _dimensions.width : std::ceil(widest),
                  _dimensions.height > 0 ? _dimensions.height : std::ceil(textHeight)};
    _boxHeight = _laid->box.height;
    // Room around the box for what the effects paint outside it. Outline 2, glow, and a shadow at
    // (3, -5) with blur 2 give 2 + 4 + (5 + 2) = 13 on each side. The content size leaves this
    // out, so effects do not shift the layout of the label.
    _padding = _bitmap ? 0
                       : float(_outline + (_glow ? 4 : 0) +
                               (_shadow ? int(std::max(std::abs(_shadowOffset.width), std::abs(_shadowOffset.height))) +
                                              _shadowBlur
                                        : 0));
    setContentSize(_laid->box);
}

namespace {

// The top of each line and the left of each line's text, in box pixels from the top-left.
struct Placement {
    float top;
    float left;
};

std::vector<Placement> place(const std::vector<text::Line>& lines, Size box, float lineHeight, float spacing,
                             TextHAlignment h, TextVAlignment v) {
    // Two lines of 20 with spacing 4 are 44 high; centred in a box of 100 they start at 28 and 52.
    // Text taller than the box gets a negative top when centred or aligned to the bottom.
    const float textHeight = float(lines.size()) * (lineHeight + spacing) - spacing;
    float y = 0;
    if (v == TextVAlignment::Center) y = (box.height - textHeight) / 2;
    if (v == TextVAlignment::Bottom) y = box.height - textHeight;
    std::vector<Placement> out;
    for (const auto& line : lines) {
        float x = 0;
        if (h == TextHAlignment::Center) x = (box.width - line.width) / 2;
        if (h == TextHAlignment::Right) x = box.width - line.width;
        out.push_back({std::round(y), std::round(x)});
        y += lineHeight + spacing;
    }
    return out;
}

// Each pixel takes the largest alpha within `radius` along x, then along y: a square pen, in time linear in the
// radius, so that large labels with outlines stay quick to make.
std::vector<std::uint8_t> dilate(const std::vector<std::uint8_t>& a, int w, int h, int radius) {
    if (radius <= 0) return a;
    std::vector<std::uint8_t> tmp(a.size()), out(a.size());
    // The first pass spreads along x into tmp, the second spreads tmp along y into out. With
    // radius 1 a single pixel becomes a 3 by 3 square.
    for (int pass = 0; pass < 2; ++pass) {
        const auto& src = pass == 0 ? a : tmp;
        auto& dst = pass == 0 ? tmp : out;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t best = 0;
                for (int d = -radius; d <= radius && best < 255; ++d) {
                    const int xx = pass == 0 ? x + d : x, yy = pass == 0 ? y : y + d;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    best = std::max(best, src[std::size_t(yy) * std::size_t(w) + std::size_t(xx)]);
                }
                dst[std::size_t(y) * std::size_t(w) + std::size_t(x)] = best;
            }
        }
    }
    return out;
}

// A box average along x, then along y. The sum is divided by the pixels actually inside the
// picture, so edges do not darken: with radius 1 the row 90, 0, 0 becomes 45, 30, 0.
std::vector<std::uint8_t> blur(const std::vector<std::uint8_t>& a, int w, int h, int radius) {
    if (radius <= 0) return a;
    std::vector<std::uint8_t> tmp(a.size()), out(a.size());
    for (int pass = 0; pass < 2; ++pass) {
        const auto& src = pass == 0 ? a : tmp;
        auto& dst = pass == 0 ? tmp : out;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int sum = 0, n = 0;
                for (int d = -radius; d <= radius; ++d) {
                    const int xx = pass == 0 ? x + d : x, yy = pass == 0 ? y : y + d;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    sum += src[std::size_t(yy) * std::size_t(w) + std::size_t(xx)];
                    ++n;
                }
                dst[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::uint8_t(n ? sum / n : 0);
            }
        }
    }
    return out;
}

// Lays a layer of one colour, shaped by an alpha mask, under what is in `rgba` (premultiplied).
void under(std::vector<std::uint8_t>& rgba, const std::vector<std::uint8_t>& mask, Color4B color, int dx, int dy, int w,
           int h) {
    for (int y = 0; y < h; ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= h) continue;
        for (int x = 0; x < w; ++x) {
            const int sx = x - dx;
            if (sx < 0 || sx >= w) continue;
            const unsigned m = mask[std::size_t(sy) * std::size_t(w) + std::size_t(sx)];
            if (!m) continue;
            const unsigned a = m * color.a / 255;
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            // The new layer shows only through what is still transparent, so the layer laid first
            // stays on top. Over an alpha of 128 an opaque layer adds 255 * 127 / 255 = 127, which
            // makes 255 and cannot overflow the byte.
            const unsigned keep = 255 - p[3];
            p[0] = std::uint8_t(p[0] + color.r * a / 255 * keep / 255);
            p[1] = std::uint8_t(p[1] + color.g * a / 255 * keep / 255);
            p[2] = std::uint8_t(p[2] + color.b * a / 255 * keep / 255);
            p[3] = std::uint8_t(p[3] + a * keep / 255);
        }
    }
}

}  // namespace

// Must hold everything that changes the pixels, or two different labels would share one picture.
// Colours of effects that are off are left out, so labels differing only there still share.
std::string Label::pictureKey(int width, int height) const {
    std::string key;
    const auto add = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    add(width);
    add(height);
    add(_fontSize);
    add(_laid->box.width);
    add(_laid->box.height);
    // The set width is added besides the box width because it decides where lines break; an unset
    // width can measure to the same box.
    add(_dimensions.width);
    add(_hAlign);
    add(_vAlign);
    add(_lineSpacing);
    add(_textColor);
    add(_outline);
    if (_outline > 0) add(_outlineColor);
    add(_shadow);
    if (_shadow) {
        add(_shadowColor);
        add(_shadowOffset.width);
        add(_shadowOffset.height);
        add(_shadowBlur);
    }
    add(_glow);
    if (_glow) add(_glowColor);
    // The length marks where the font name ends, so name "a" with text "bc" differs from name "ab"
    // with text "c".
    add(_fontFile.size());
    key += _fontFile;
    key += _text;
    return key;
}

void Label::rasterize() {
    _dirty = false;
    _texture.reset();
    // Held until the new picture is found or placed: a label made again as it was keeps its place.
    const LabelAtlas::Shared previous = std::exchange(_place, nullptr);
    // Returning here leaves neither place nor texture, which draw() takes as nothing to show.
    if (_bitmap || !_ttf || _text.empty()) return;
    const int pad = int(_padding);
    const int w = std::min(kMaxSide, int(std::ceil(_laid->box.width)) + 2 * pad);
    const int h = std::min(kMaxSide, int(std::ceil(_laid->box.height)) + 2 * pad);
    if (w <= 0 || h <= 0) return;
    _pictureWidth = w;
    _pictureHeight = h;
    // A label equal to one already placed (the plates of one family, the names of one kind of monster) shows its
    // picture and makes none of its own.
    std::string key;
    if (LabelAtlas::fits(w, h)) {
        key = pictureKey(w, h);
        if ((_place = LabelAtlas::getInstance()->findShared(key))) return;
    }
    std::vector<std::uint8_t> mask(std::size_t(w) * std::size_t(h), 0);
    const auto placements = place(_laid->lines, _laid->box, _ttf->lineHeight(), _lineSpacing, _hAlign, _vAlign);
    for (std::size_t i = 0; i < _laid->lines.size(); ++i) {
        float pen = placements[i].left + float(pad);
        // Rows run down from the picture's top. With line top 0, ascent 15 and padding 2 the
        // baseline is row 17, and a glyph whose top is 12 starts at row 5.
        const int baseline = int(placements[i].top + _ttf->ascent()) + pad;
        for (char32_t c : _laid->lines[i].text) {
            const text::Glyph& g = _ttf->glyph(c);
            const int x0 = int(std::round(pen)) + g.left, y0 = baseline - g.top;
            for (int y = 0; y < g.height; ++y) {
                const int yy = y0 + y;
                if (yy < 0 || yy >= h) continue;
                for (int x = 0; x < g.width; ++x) {
                    const int xx = x0 + x;
                    if (xx < 0 || xx >= w) continue;
                    auto& m = mask[std::size_t(yy) * std::size_t(w) + std::size_t(xx)];
                    // The larger alpha is kept because the boxes of neighbouring glyphs may
                    // overlap; plain writing would erase part of the earlier one.
                    m = std::max(m, g.alpha[std::size_t(y) * std::size_t(g.width) + std::size_t(x)]);
                }
            }
            // The pen keeps its fraction and is rounded only to place a glyph, so rounding errors
            // do not add up along the line.
            pen += g.advance;
        }
    }
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4, 0);
    // The text goes in first and so ends on top; outline, shadow and glow follow in that order,
    // each beneath the ones before.
    under(rgba, mask, _textColor, 0, 0, w, h);
    std::vector<std::uint8_t> outlined;
    if (_outline > 0) {
        outlined = dilate(mask, w, h, _outline);
        under(rgba, outlined, _outlineColor, 0, 0, w, h);
    }
    if (_shadow) {
        // With an outline the shadow is cast by the thickened shape, not by the bare letters.
        const auto& shape = _outline > 0 ? outlined : mask;
        // The shadow's offset is in points with y up; the picture's rows run down.
        under(rgba, blur(shape, w, h, _shadowBlur), _shadowColor, int(_shadowOffset.width), -int(_shadowOffset.height),
              w, h);
    }
    // Widening by 2 and blurring by 2 reaches 4 pixels out, the amount relayout() adds to the
    // padding for a glow. Change them together.
    if (_glow) under(rgba, blur(dilate(mask, w, h, 2), w, h, 2), _glowColor, 0, 0, w, h);
    Image image;
    image.initWithPixels(std::move(rgba), w, h, true);
    if (!key.empty()) _place = LabelAtlas::getInstance()->placeShared(key, image);
    // Reached without a place when the picture does not fit the atlas, which leaves the key empty,
    // or when placing it gave none.
    if (!_place) _texture = Texture2D::create(image);
}

void Label::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    Node::visit(renderer, parentTransform);
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_text.empty()) return;
    // Checked before the place's texture and coordinates are read: one that is no longer current
    // is looked up or made again first.
    if (_dirty || (_place && !_place->current())) rasterize();
    const Color4B tint = displayedVertexColor();
    if (!_bitmap) {
        Texture2D* texture = _place ? _place->texture() : _texture.get();
        if (!texture) return;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (_place) {
            u0 = _place->u0();
            v0 = _place->v0();
            u1 = _place->u1();
            v1 = _place->v1();
        }
        const float pad = _padding;
        const float w = float(_pictureWidth), h = float(_pictureHeight);
        // The node's y runs up from the bottom of the box, so the picture hangs from its top edge.
        // A box 40 high with padding 3 and a picture 46 high spans 43 down to -3. A picture cut at
        // kMaxSide thus loses its bottom and right parts.
        const float top = _boxHeight + pad;
        V2F_C4B_T2F quad[4] = {{transform.apply(Vec2{-pad, top - h}), tint, u0, v1},
                               {transform.apply(Vec2{w - pad, top - h}), tint, u1, v1},
                               {transform.apply(Vec2{-pad, top}), tint, u0, v0},
                               {transform.apply(Vec2{w - pad, top}), tint, u1, v0}};
        renderer.drawQuad(texture, getShaderProgram(), BlendFunc::ALPHA_PREMULTIPLIED, quad);
        return;
    }
    if (!_bmfont) return;
    // Bitmap glyphs take the text colour here, at each draw; a TrueType picture already has it in
    // its pixels and takes just the tint.
    const Color4B color{std::uint8_t(tint.r * _textColor.r / 255), std::uint8_t(tint.g * _textColor.g / 255),
                        std::uint8_t(tint.b * _textColor.b / 255), std::uint8_t(tint.a * _textColor.a / 255)};
    // Pages are fetched at the first draw. A null entry still counts, so the sizes match
    // afterwards and the pages are not fetched again each frame.
    if (_pages.size() != _bmfont->pages().size()) {
        _pages.clear();
        for (const auto& file : _bmfont->pages()) _pages.emplace_back(TextureCache::getInstance()->addImage(file));
    }
    const auto placements = place(_laid->lines, _laid->box, _bmfont->lineHeight(), _lineSpacing, _hAlign, _vAlign);
    for (std::size_t i = 0; i < _laid->lines.size(); ++i) {
        float pen = placements[i].left;
        for (char32_t c : _laid->lines[i].text) {
            const auto* ch = _bmfont->find(c);
            // A character the font lacks takes no room: the pen stays where it is.
            if (!ch) continue;
            Texture2D* page = std::size_t(ch->page) < _pages.size() ? _pages[std::size_t(ch->page)].get() : nullptr;
            // A glyph with an empty rectangle or no page draws nothing but still moves the pen by
            // its advance.
            if (page && ch->rect.size.width > 0 && ch->rect.size.height > 0) {
                const float tw = float(page->getPixelsWide()), th = float(page->getPixelsHigh());
                const float x0 = pen + ch->xoffset, x1 = x0 + ch->rect.size.width;
                // Turns rows counted from the box's top into y counted from its bottom: box height
                // 50, line top 0, yoffset 8 and glyph height 20 give y1 = 42 and y0 = 22.
                const float y1 = _laid->box.height - (placements[i].top + ch->yoffset), y0 = y1 - ch->rect.size.height;
                const float u0 = ch->rect.getMinX() / tw, u1 = ch->rect.getMaxX() / tw;
                const float v0 = ch->rect.getMinY() / th, v1 = ch->rect.getMaxY() / th;
                V2F_C4B_T2F quad[4] = {{transform.apply(Vec2{x0, y0}), color, u0, v1},
                                       {transform.apply(Vec2{x1, y0}), color, u1, v1},
                                       {transform.apply(Vec2{x0, y1}), color, u0, v0},
                                       {transform.apply(Vec2{x1, y1}), color, u1, v0}};
                renderer.drawQuad(page, getShaderProgram(), BlendFunc::ALPHA_PREMULTIPLIED, quad);
            }
            pen += ch->xadvance;
        }
    }
}

}  // namespace engine
