#pragma once

#include <cstddef>
#include <string_view>

// Where a line of text may end, for every layout that wraps text (labels with a width, rich text, the rich edit
// box): after blanks, and before or after a wide (Chinese, Japanese or Korean) character. A word of Latin letters,
// digits and the marks written with them goes whole to the next line; only a word that starts a line and is longer
// than it is cut between characters. Chinese text breaks between any two characters.

namespace line_break {

/// Chinese, Japanese and Korean characters and their punctuation, which a line may end before or after.
bool isWide(char32_t c);
/// A space or a tab: a line may end after it, and blanks at the end of a wrapped line take no room.
bool isBlank(char32_t c);
/// Whether a line may end before text[at]: at the start or the end of the text, after blanks, or next to a wide
/// character.
bool mayEndBefore(std::u32string_view text, std::size_t at);

/// How many characters of `text` go on the current line when its first `fit` characters fit in the room left on
/// it. Blanks right after those stay on the line (they take no room at its end). Where the line would end inside a
/// word, it ends before the word instead; that is 0 when the text starts with the word, and then the caller begins
/// a new line when its line holds something, or else, the word being longer than a line, cuts it after `fit`.
std::size_t wrapCut(std::u32string_view text, std::size_t fit);

}  // namespace line_break
