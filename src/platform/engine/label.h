#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/label_atlas.h"
#include "platform/engine/node.h"
#include "platform/engine/texture.h"

// A line or box of text in a TrueType font (a file, or the system font) or a bitmap .fnt font. The size is known
// as soon as the text is set; the picture is made before the next frame that draws it starts drawing (or at its
// drawing, for a label that joins a scene on the way). Text wraps inside a given width, between
// words and between Chinese characters, and aligns left, centre or right and top, centre or bottom in its box.
// TrueType text can have an outline, a shadow and a glow. Any bytes and any font size are taken.

namespace engine {

namespace text {
class Font;
class TtfFont;
class BitmapFont;
}  // namespace text

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    /// `dimensions` 0 x 0 fits the box to the text; a width alone wraps and lets the height follow.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                                TextVAlignment v = TextVAlignment::Top);
    /// A font name that is no readable file gives the system font.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       Size dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                                       TextVAlignment v = TextVAlignment::Top);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment h = TextHAlignment::Left, float maxLineWidth = 0);

    Label();
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    std::size_t getStringNumLines() const { return _lines; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setMaxLineWidth(float width) { setDimensions(width, 0); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    const std::string& getFontFile() const { return _fontFile; }
    float getLineHeight() const;

    /// The colour of the glyphs themselves (the node's colour tints on top).
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return _textColor; }
    void enableOutline(Color4B color, int size = 1);
    void enableShadow(Color4B color = {0, 0, 0, 128}, Size offset = {2, -2}, int blur = 0);
    void enableGlow(Color4B color);

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void onEnter() override;

    /// Makes the pictures of the shown labels of the running scene whose text or look changed since the last
    /// frame; the director calls it before a frame draws anything. A picture put on a shared page after the frame
    /// drew from that page makes the GL driver finish everything drawn so far and wait for it.
    static void rasterizeChanged();

private:
    void markDirty();
    void relayout();
    void rasterize();
    /// What names the picture among equal labels: the font, its size, the text, the box and the look.
    std::string pictureKey(int width, int height) const;
    const text::Font* font() const;

    // What drawing reads comes first, in the cache lines after the node's own.
    // The picture: a place on the shared pages, shared with the labels that show the same picture, or a texture of
    // its own when it is too large for them.
    LabelAtlas::Shared _place;
    Ptr<Texture2D> _texture;
    int _pictureWidth = 0, _pictureHeight = 0;
    float _padding = 0;
    float _boxHeight = 0;  // the height of the laid-out text's box
    bool _dirty = true;
    bool _bitmap = false;
    bool _listed = false;  // among the changed labels that the next frame makes first
    std::string _text;

    std::string _fontFile;
    float _fontSize = 12;
    std::shared_ptr<text::TtfFont> _ttf;
    std::shared_ptr<text::BitmapFont> _bmfont;
    // A bitmap font's page pictures, held from the first drawing on so that the cache keeps them.
    std::vector<Ptr<Texture2D>> _pages;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::Left;
    TextVAlignment _vAlign = TextVAlignment::Top;
    float _lineSpacing = 0;
    Color4B _textColor{255, 255, 255, 255};
    Color4B _outlineColor, _shadowColor, _glowColor;
    int _outline = 0, _shadowBlur = 0;
    Size _shadowOffset;
    bool _shadow = false, _glow = false;

    struct Laid;
    std::unique_ptr<Laid> _laid;
    std::size_t _lines = 0;
};

}  // namespace engine
