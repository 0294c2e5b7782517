#pragma once

#include <string>
#include <vector>

// The small HTML-like markup of texts from the server, the text table and the screens: "font" (color, size), "a"
// (href), "img" (src), "ani" (plist, delay), "br"; "b" and "u" vanish; any other tag shows as text; entities are
// not decoded. The parser turns a markup string into flat runs, each with the colour, size and link in force.

/// One run of parsed markup: a text, an image or an animation.
struct XRichOBJ {
    std::string font;
    int color = 0;
    int size = 0;
    std::string link;
    std::string text;
    std::string image;
    std::string ani;
    int delay = 0;

    bool isImage() const { return !image.empty(); }
    bool isAni() const { return image.empty() && !ani.empty(); }
    bool isText() const { return image.empty() && ani.empty(); }
};

class XHtmlParse {
public:
    /// An empty markup keeps the runs of the previous call; any other replaces them.
    void HtmlParse(const std::string& markup, const std::string& fontName, int size, int color);
    /// Appends the runs of the markup; always true.
    bool AddHtmlText(const std::string& markup, const std::string& fontName, int size, int color);
    /// Every match of the pattern (any letter case) replaced by the replacement.
    static std::string PreProcess(const std::string& text, const char* pattern, const char* replacement);

    const std::vector<XRichOBJ>& runs() const { return _runs; }

private:
    std::vector<XRichOBJ> _runs;
};

/// Reads a colour attribute: "0x..." or "#..." hexadecimal, anything else decimal (a name gives 0).
int parseMarkupColor(std::string value);
