/*
 * Chooses where a line of text may be cut: after a run of blanks, or on either side of a wide
 * character.
 */
#include "foundation/line_break.h"

namespace line_break {

bool isWide(char32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x2fa1f);
}

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

bool mayEndBefore(std::u32string_view text, std::size_t at) {
    if (at == 0 || at >= text.size()) return true;
    const char32_t before = text[at - 1];
    const char32_t after = text[at];
    return (isBlank(before) && !isBlank(after)) || isWide(before) || isWide(after);
}

// Blanks at the cut stay on the line; then the cut backs up to an allowed place. "ab cd" with fit
// 4 gives 3; "abcd" with fit 2 gives 0, where mayEndBefore always stops the loop.
std::size_t wrapCut(std::u32string_view text, std::size_t fit) {
    if (fit >= text.size()) return text.size();
    while (fit < text.size() && isBlank(text[fit])) ++fit;
    while (!mayEndBefore(text, fit)) --fit;
    return fit;
}

}  // namespace line_break
