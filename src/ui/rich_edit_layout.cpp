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

namespace {

// The bytes from `from` that get_substring takes for a line of that width.
std::size_t takeForWidth(const std::string& s, std::size_t from, int width, int fontSize) {
    int sum = 0;
    std::size_t pos = from;
    while (sum < width - fontSize && pos < s.size()) {
        const std::size_t n = utf8::charLength(s, pos);
        sum += (n > 1 ? fontSize : fontSize / 2 + 1) + 1;
        pos += n;
    }
    return pos - from;
}

}  // namespace

std::string get_substring(std::string& s, int width, int fontSize) {
    const std::size_t taken = takeForWidth(s, 0, width, fontSize);
    std::string line = s.substr(0, taken);
    s.erase(0, taken);
    return line;
}

namespace {

// How many bytes of the text from `from` a line takes when takeForWidth took `taken` bytes for it, so that the line
// ends before a word rather than inside it; blanks right after those bytes stay on the line. 0 when the text there
// starts with the word that would be cut. Reads no further than the first character after those blanks.
std::size_t keepWordsWhole(const std::string& all, std::size_t from, std::size_t taken) {
    std::vector<std::size_t> starts;  // where each character starts
    std::u32string chars;             // up to the first one after the taken bytes and the blanks after them
    std::size_t fit = 0;
    std::size_t pos = from;
    while (pos < all.size()) {
        const std::size_t n = utf8::charLength(all, pos);
        const std::u32string decoded = engine::text::decodeUtf8(std::string_view(all).substr(pos, n));
        starts.push_back(pos - from);
        chars.push_back(decoded.size() == 1 ? decoded[0] : U'\uFFFD');
        const std::size_t next = pos + n;
        if (pos - from < taken) {
            ++fit;
        } else if (!line_break::isBlank(chars.back())) {
            pos = next;
            break;
        }
        pos = next;
    }
    starts.push_back(pos - from);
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
    // The text is walked once from front to back: a long text costs its length, not its length times its lines.
    std::size_t at = 0;
    while (at < text.size()) {
        int avail = W - penX;
        if (avail <= fontSize + 1) avail = W;
        std::size_t take = takeForWidth(text, at, avail, fontSize);
        if (!singleLine && take > 0 && at + take < text.size()) {
            const std::size_t keep = keepWordsWhole(text, at, take);
            if (keep > 0) {
                take = keep;
            } else if (penX > 0) {
                newLine();  // the word starting here goes whole on the next line
                continue;
            }  // else a word longer than a line, cut between characters
        }
        // A box no wider than its font takes no character by the width rule; give each character a line of its
        // own so that the text still shows and the loop ends.
        if (take == 0) take = utf8::charLength(text, at);
        Made made = makeLabel(piece, text.substr(at, take));
        at += take;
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
