#include "ui/rich_edit_layout.h"

#include "foundation/line_break.h"
#include "platform/engine/text.h"
#include "ui/utf8_text.h"

int get_next_character_utf8(const std::string& s, int pos, std::string& out) {
    if (pos < 0 || static_cast<std::size_t>(pos) >= s.size()) return -1;
    const std::size_t n = utf8::charLength(s, static_cast<std::size_t>(pos));
    out = s.substr(static_cast<std::size_t>(pos), n);
    return pos + static_cast<int>(n);
}

int get_character_width(const std::string& ch, int fontSize) {
    return ch.size() > 1 ? fontSize : fontSize / 2 + 1;
}

std::string get_substring(std::string& s, int width, int fontSize) {
    std::string taken;
    int sum = 0;
    int pos = 0;
    std::string ch;
    while (sum < width - fontSize) {
        const int next = get_next_character_utf8(s, pos, ch);
        if (next < 0) break;
        sum += get_character_width(ch, fontSize) + 1;
        taken += ch;
        pos = next;
    }
    s.erase(0, static_cast<std::size_t>(pos));
    return taken;
}

namespace {

// How many bytes of `all` a line takes when get_substring took its first `taken` bytes for it, so that the line
// ends before a word rather than inside it; blanks right after those bytes stay on the line. 0 when `all` starts
// with the word that would be cut.
std::size_t keepWordsWhole(const std::string& all, std::size_t taken) {
    std::vector<std::size_t> starts;  // where each character starts, as get_next_character_utf8 steps
    std::u32string chars;             // up to the first one after the taken bytes and the blanks after them
    std::size_t fit = 0;
    std::string ch;
    int pos = 0;
    for (int next = 0; (next = get_next_character_utf8(all, pos, ch)) >= 0; pos = next) {
        const std::u32string decoded = engine::text::decodeUtf8(ch);
        starts.push_back(static_cast<std::size_t>(pos));
        chars.push_back(decoded.size() == 1 ? decoded[0] : U'\uFFFD');
        if (static_cast<std::size_t>(pos) < taken) {
            ++fit;
        } else if (!line_break::isBlank(chars.back())) {
            pos = next;
            break;
        }
    }
    starts.push_back(static_cast<std::size_t>(pos));
    return starts[line_break::wrapCut(chars, fit)];
}

}  // namespace

void parseString(std::vector<std::string>& pieces, const std::string& s) {
    std::size_t start = 0;
    std::size_t pos = 0;
    // The token of a marker byte and the `count` characters after it (fewer at the end of the text).
    auto token = [&](std::size_t count) {
        std::size_t end = pos + 1;
        for (std::size_t i = 0; i < count && end < s.size(); ++i) end += utf8::charLength(s, end);
        if (pos > start) pieces.push_back(s.substr(start, pos - start));
        pieces.push_back(s.substr(pos, end - pos));
        start = pos = end;
    };
    while (pos < s.size()) {
        const char c = s[pos];
        if (c == '&' && pos + 1 < s.size()) {
            token(2);
        } else if (c == '\\') {
            token(1);
        } else if (c == '\r' || c == '\n') {
            if (pos > start) pieces.push_back(s.substr(start, pos - start));
            pieces.push_back("\\n");
            pos += (c == '\r' && pos + 1 < s.size() && s[pos + 1] == '\n') ? 2 : 1;
            start = pos;
        } else {
            ++pos;
        }
    }
    if (start < s.size()) pieces.push_back(s.substr(start));
}

void XEditLayout::begin(int keepLines) {
    if (keepLines > 0) {
        while (lines.size() > static_cast<std::size_t>(keepLines)) lines.erase(lines.begin());
    } else {
        lines.clear();
    }
    penX = 0;
    lines.emplace_back();
}

void XEditLayout::newLine() {
    penX = 0;
    lines.emplace_back();
}

void XEditLayout::append(const XRichOBJ& run, Made made) {
    if (lines.empty()) lines.emplace_back();
    lines.back().push_back(
        {.x = penX, .y = 0, .width = made.width, .height = lineHeight, .link = run.link, .node = std::move(made.node)});
    penX += made.width;
}

void XEditLayout::addMarkup(const std::string& markup, const std::string& fontName, int size, int color) {
    XHtmlParse parser;
    parser.HtmlParse(markup, fontName, size, color);
    for (const auto& run : parser.runs()) {
        if (!run.isText()) continue;  // the box shows texts and emoticons only
        std::vector<std::string> pieces;
        parseString(pieces, run.text);
        for (auto& piece : pieces) {
            XRichOBJ copy = run;
            copy.text = std::move(piece);
            buildElement(copy);
        }
    }
}

void XEditLayout::buildElement(const XRichOBJ& piece) {
    const int W = lineWidth;
    if (W <= 0 || boxHeight <= 0 || piece.text.empty()) return;
    const std::string& text = piece.text;
    const auto isCode = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    if (text[0] == '&' && text.size() > 1 && isCode(text[1])) {
        if (makeEmoticon) {
            if (auto made = makeEmoticon("data_uiframe_chat_" + text.substr(1, 3) + ".png")) {
                if (!singleLine && penX + made->width > W) newLine();
                append(piece, std::move(*made));
                return;
            }
        }
    } else if (text == "&--") {
        newLine();
        return;
    } else if (text[0] == '\\') {
        if (text.size() > 1 && text[1] == 'n') newLine();
        return;
    }
    if (!makeLabel) return;
    std::string rest = text;
    while (!rest.empty()) {
        int avail = W - penX;
        if (avail <= fontSize + 1) avail = W;
        std::string part = get_substring(rest, avail, fontSize);
        if (!singleLine && !part.empty() && !rest.empty()) {
            const std::string all = part + rest;
            const std::size_t keep = keepWordsWhole(all, part.size());
            if (keep > 0) {
                part = all.substr(0, keep);
                rest = all.substr(keep);
            } else if (penX > 0) {
                rest = all;
                newLine();  // the word starting here goes whole on the next line
                continue;
            }  // else a word longer than a line, cut between characters
        }
        if (part.empty()) {
            // A box no wider than its font takes no character by the width rule; give each character a line of
            // its own so that the text still shows and the loop ends.
            std::string ch;
            const int next = get_next_character_utf8(rest, 0, ch);
            if (next < 0) break;
            rest.erase(0, static_cast<std::size_t>(next));
            part = ch;
        }
        Made made = makeLabel(piece, part);
        if (!singleLine && penX + made.width > W) newLine();
        append(piece, std::move(made));
    }
}

int XEditLayout::singleLineWidth() const {
    if (lines.size() != 1) return -1;
    int sum = 0;
    for (const auto& e : lines.front()) sum += e.width;
    return sum;
}
