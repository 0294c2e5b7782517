/*
 * Steps through UTF-8 by lead bytes: the length a lead byte announces is taken as it stands,
 * without a look at the bytes after it. The functions on C strings read null as a text without
 * characters.
 */
#include "ui/utf8_text.h"

#include <cstring>

namespace utf8 {

// The tests go upwards, so each needs only its upper bound. No byte gives 0, so a walk by this
// length always moves on.
std::size_t sequenceLength(unsigned char b) {
    if (b < 0xC0) return 1;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    if (b < 0xF8) return 4;
    if (b == 0xFC || b == 0xFD) return 6;
    return 5;
}

// A lead byte of three with only two bytes left gives 2; a position at or past the end gives 0.
std::size_t charLength(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    const std::size_t n = sequenceLength(static_cast<unsigned char>(text[pos]));
    return std::min(n, text.size() - pos);
}

// With three characters of three bytes and a limit of 7 the cut falls at 6, because 6 + 3 is over
// the limit.
std::string_view cutBytes(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t n = charLength(text, end);
        if (end + n > maxBytes) break;
        end += n;
    }
    return text.substr(0, end);
}

std::size_t lastCharStart(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t pos = text.size() - 1;
    while (pos > 0 && isContinuation(static_cast<unsigned char>(text[pos]))) --pos;
    return pos;
}

// An ASCII letter and a character of three bytes count 1 + 2 = 3. A character cut off at the end
// still counts 2; its step past the end just stops the loop.
int weightedCount(std::string_view text) {
    int count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (isContinuation(b)) {
            ++pos;
        } else if (b < 0x80) {
            ++count, ++pos;
        } else {
            count += 2;
            pos += sequenceLength(b);
        }
    }
    return count;
}

}  // namespace utf8

int __calcCharCount(const char* text) {
    return text == nullptr ? 0 : utf8::weightedCount(text);
}

// Stray continuation bytes, 0x80 to 0xBF, do not count as a character here.
bool __hasChChar(const char* text) {
    if (text == nullptr) return false;
    for (const char* p = text; *p != 0; ++p) {
        if (static_cast<unsigned char>(*p) >= 0xC0) return true;
    }
    return false;
}

bool __hasEmojiChar(const char* text) {
    if (text == nullptr) return false;
    const std::size_t size = std::strlen(text);
    std::size_t pos = 0;
    while (pos < size) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b >= 0xF0) return true;
        if (b >= 0xE0) {
            pos += 3;
        } else if (b >= 0xC0) {
            pos += 2;
        } else {
            ++pos;
        }
    }
    return false;
}
