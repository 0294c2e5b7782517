/*
 * Cuts a command link into tokens, reads numbers out of them and decides which script paths a link
 * may run. No function keeps state; bad input ends in an empty list, a clamped number or false.
 */
#include "world/links/link_grammar.h"

#include <climits>
#include <cstdint>

namespace event {

std::vector<std::string> linkTokens(std::string_view text, bool* hasMarker) {
    std::vector<std::string> tokens;
    const auto at = text.find(kMarker);
    if (hasMarker) *hasMarker = at != std::string_view::npos;
    if (at == std::string_view::npos) return tokens;
    std::string_view rest = text.substr(at + kMarker.size());
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        // Dropping empty pieces moves later arguments forward: "event:go,,5," gives "go" and "5".
        if (!piece.empty()) tokens.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return tokens;
}

int linkInt(std::string_view token) {
    std::size_t i = 0;
    while (i < token.size() && (token[i] == ' ' || (token[i] >= '\t' && token[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    std::int64_t value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        value = value * 10 + (token[i] - '0');
        // Held at one above INT_MAX after each digit, so a long number cannot overflow 64 bits and
        // "-2147483648" still comes out exactly.
        if (value > std::int64_t{INT_MAX} + 1) value = std::int64_t{INT_MAX} + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

bool isLinkScript(std::string_view path) {
    constexpr std::string_view kFolder = "script/";
    constexpr std::string_view kSuffix = ".lua";
    // At least one character must stand between folder and suffix: "script/.lua" has 11 and is
    // refused.
    if (path.size() <= kFolder.size() + kSuffix.size()) return false;
    if (!path.starts_with(kFolder) || !path.ends_with(kSuffix)) return false;
    if (path.find("..") != std::string_view::npos) return false;
    for (const char c : path) {
        // Unsigned, so that bytes from 0x80 up do not count as below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == ':') return false;
    }
    // No empty folder names ("script//x.lua"), so that the path stays one plain relative path.
    return path.find("//") == std::string_view::npos;
}

}  // namespace event
