#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 as the toolkit counts and cuts it. Texts come from players and from downloaded tables, so every function
// takes any bytes and never cuts a character in two.

// NOLINTBEGIN(bugprone-reserved-identifier): the names every input check of the screens calls them by
/// The weighted character count of every input limit and name check: 1 per ASCII character, 2 per character of
/// several bytes; continuation bytes count nothing.
int __calcCharCount(const char* utf8);
/// True when the text holds any character outside ASCII.
bool __hasChChar(const char* utf8);
/// True when the text holds a character of four or more bytes.
bool __hasEmojiChar(const char* utf8);
// NOLINTEND(bugprone-reserved-identifier)

namespace utf8 {

/// The number of bytes that a character starting with this byte announces (1 for ASCII and stray continuation
/// bytes, up to 6 for the old long forms).
std::size_t sequenceLength(unsigned char lead);

inline bool isContinuation(unsigned char b) {
    return b >= 0x80 && b <= 0xBF;
}

/// The length of the character starting at `pos`, cut short at the end of the text.
std::size_t charLength(std::string_view text, std::size_t pos);

/// The largest prefix of at most `maxBytes` bytes that ends between two characters.
std::string_view cutBytes(std::string_view text, std::size_t maxBytes);

/// The start of the last character (stepping back over continuation bytes); 0 for an empty text.
std::size_t lastCharStart(std::string_view text);

/// The weighted count, as __calcCharCount.
int weightedCount(std::string_view text);

}  // namespace utf8
