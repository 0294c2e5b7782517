/*
 * Works in two stages: regular expressions first rewrite the markup, then one walk over the parsed
 * tree emits the runs. Closing font and link tags become empty marker elements, because the walk
 * meets a node where it opens and would not notice where it ends. The colour and size stacks start
 * with the caller's values, which return once the outermost font ends.
 */
#include "ui/html_parse.h"

#include <htmlcxx/html/ParserDom.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <regex>

namespace {

std::string lower(std::string s) {
    // The parameter is unsigned because std::tolower is undefined for the negative values that
    // bytes above 127 can have as char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string attributeOf(const htmlcxx::HTML::Node& node, const char* name) {
    const auto [found, value] = node.attribute(name);
    return found ? value : std::string();
}

// Reads a decimal number as atoi does, without overflow: "12px" gives 12, "abc" 0.
constexpr int kSmallestFontSize = 6;
constexpr int kLargestFontSize = 96;

int readDecimal(const std::string& text) {
    // strtoll stops at its own limits and the clamp narrows to int: "99999999999" gives
    // 2147483647.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

int parseMarkupColor(std::string value) {
    value = lower(std::move(value));
    const char* digits = nullptr;
    // Both "0xFF8000" and "#FF8000" give 16744448. digits points into value, which must not change
    // from here on.
    if (value.rfind("0x", 0) == 0) digits = value.c_str() + 2;
    if (value.rfind("#", 0) == 0) digits = value.c_str() + 1;
    if (digits == nullptr) return readDecimal(value);
    // Keeps the low 32 bits where unsigned long is wider; "#FFFFFFFF" comes out as -1 with all
    // bits set.
    return static_cast<int>(std::strtoul(digits, nullptr, 16) & 0xFFFFFFFFu);
}

std::string XHtmlParse::PreProcess(const std::string& text, const char* pattern, const char* replacement) {
    if (text.empty()) return text;
    const std::regex re(pattern, std::regex::icase);
    // A dollar sign in the replacement is special to regex_replace; a literal one must be doubled.
    return std::regex_replace(text, re, replacement);
}

void XHtmlParse::HtmlParse(const std::string& markup, const std::string& fontName, int size, int color) {
    if (markup.empty()) return;
    _runs.clear();
    AddHtmlText(markup, fontName, size, color);
}

bool XHtmlParse::AddHtmlText(const std::string& markup, const std::string& fontName, int size, int color) {
    std::string text = PreProcess(markup, "<[bB][rR]/*>", "\n");
    text = PreProcess(text, "<[bBuU]/*>", "");
    text = PreProcess(text, "</font>", "<fontend></fontend>");
    text = PreProcess(text, "</a>", "<aend></aend>");

    htmlcxx::HTML::ParserDom parser;
    const auto& dom = parser.parseTree(text);

    int currentColor = color;
    int currentSize = size;
    std::string currentLink;
    std::vector<int> colors{color};
    std::vector<int> sizes{size};

    for (auto it = dom.begin(); it != dom.end(); ++it) {
        htmlcxx::HTML::Node node = *it;
        if (node.isComment()) continue;
        const std::string tag = node.isTag() ? lower(node.tagName()) : std::string();
        // htmlcxx fills a node's attributes only on this call, so it must come before they are
        // read.
        if (node.isTag()) node.parseAttributes();
        if (tag == "a") {
            currentLink = attributeOf(node, "href");
        } else if (tag == "font") {
            const std::string c = attributeOf(node, "color");
            if (!c.empty()) currentColor = parseMarkupColor(c);
            const std::string s = attributeOf(node, "size");
            // Markup comes from other players: a size that no label could draw is held to what one can.
            if (!s.empty()) currentSize = std::clamp(readDecimal(s), kSmallestFontSize, kLargestFontSize);
            // Both values are pushed even if the tag sets just one, so that one closing tag undoes
            // one opening tag.
            colors.push_back(currentColor);
            sizes.push_back(currentSize);
        } else if (tag == "fontend") {
            // Surplus closing tags can empty the stacks, and pop_back() or back() on an empty
            // vector is undefined.
            if (!colors.empty()) colors.pop_back();
            if (!colors.empty()) currentColor = colors.back();
            if (!sizes.empty()) sizes.pop_back();
            if (!sizes.empty()) currentSize = sizes.back();
        } else if (tag == "aend") {
            currentLink.clear();
        } else if (tag == "img") {
            _runs.push_back({.color = currentColor, .link = currentLink, .image = attributeOf(node, "src")});
        } else if (tag == "ani") {
            _runs.push_back({.color = currentColor,
                             .link = currentLink,
                             .ani = attributeOf(node, "plist"),
                             .delay = readDecimal(attributeOf(node, "delay"))});
        } else if (!node.text().empty()) {
            _runs.push_back({.font = fontName,
                             .color = currentColor,
                             .size = currentSize,
                             .link = currentLink,
                             .text = node.text()});
        }
    }
    return true;
}
