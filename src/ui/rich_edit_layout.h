#pragma once

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ref_counted.h"
#include "ui/html_parse.h"

// Line breaking of the rich edit box, apart from any drawing: markup runs are cut into text pieces, emoticon codes
// ("&" and two characters) and line breaks, and placed on lines of a given pixel width. The box supplies the nodes
// (labels and emoticon sprites) and their widths.

/// One placed piece of a line.
struct XEditElement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string link;
    /// The label or sprite drawn; held for as long as the element.
    boost::intrusive_ptr<iPtr> node;
};

/// The character at pos and the position after it; -1 when pos is outside s.
int get_next_character_utf8(const std::string& s, int pos, std::string& out);
/// The width the box reserves for a character: the font size for a character of several bytes, half plus one for
/// a single byte.
int get_character_width(const std::string& ch, int fontSize);
/// Takes characters from the front of s while the running width stays below width - fontSize; returns them and
/// removes them from s.
std::string get_substring(std::string& s, int width, int fontSize);
/// Cuts a run's text into plain pieces, emoticon tokens ("&" and the two characters after it), escapes (a backslash
/// and the character after it) and line breaks ("\\n"). A token never holds part of a character.
void parseString(std::vector<std::string>& pieces, const std::string& s);

class XEditLayout {
public:
    struct Made {
        boost::intrusive_ptr<iPtr> node;
        int width = 0;
    };
    /// Makes the label of a text piece in the run's style.
    std::function<Made(const XRichOBJ& run, const std::string& text)> makeLabel;
    /// Makes the sprite of an emoticon frame; nothing when the frame does not exist.
    std::function<std::optional<Made>(const std::string& frameName)> makeEmoticon;

    int lineWidth = 0;
    int boxHeight = 0;
    int fontSize = 24;
    int lineHeight = 29;
    bool singleLine = false;

    std::vector<std::vector<XEditElement>> lines;
    int penX = 0;

    /// Drops all lines but the last `keepLines` (all for 0 or less) and starts a new line.
    void begin(int keepLines);
    /// Parses the markup and places its pieces.
    void addMarkup(const std::string& markup, const std::string& fontName, int fontSize, int color);
    /// Places one piece of a run.
    void buildElement(const XRichOBJ& piece);

    /// The sum of the element widths of the only line, or -1 with several lines.
    int singleLineWidth() const;

private:
    void newLine();
    void append(const XRichOBJ& run, Made made);
};
