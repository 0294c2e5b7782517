/*
 * Judges the whole text after each change, mode by mode; when several modes are on, a later one
 * can overwrite an earlier one's result. _lastLength carries the accepted length from one change
 * to the next, as the point to cut back to.
 */
#include "ui/edit_box_filter.h"

#include "ui/text_entry.h"
#include "ui/utf8_text.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Cuts back to the text of the last accepted change, between characters.
std::string cutBack(const std::string& text, int lastLength) {
    // A negative length must become 0 before the cast, or it would turn into a huge size.
    return std::string(utf8::cutBytes(text, static_cast<std::size_t>(std::max(lastLength, 0))));
}

}  // namespace

std::optional<std::string> XEditBoxFilter::textChanged(const std::string& arrived) {
    std::optional<std::string> result;
    // The limit is in weighted characters, but _lastLength is in bytes; the two must not be mixed.
    const bool tooLong = utf8::weightedCount(arrived) > maxLength;
    refusedForLength = false;
    if (_normalMode && !arrived.empty()) {
        if (arrived.back() == ' ') {
            result = arrived.substr(0, arrived.size() - 1);
        } else if (tooLong) {
            // If "abc" was accepted and "abcde" is over the limit, the text goes back to "abc".
            result = cutBack(arrived, _lastLength);
            refusedForLength = true;
        } else {
            _lastLength = static_cast<int>(arrived.size());
        }
    }
    // A password holds to the limit as a name does; it takes any character.
    if (_secureMode && !arrived.empty()) {
        if (tooLong) {
            result = cutBack(arrived, _lastLength);
            refusedForLength = true;
        } else {
            _lastLength = static_cast<int>(arrived.size());
        }
    }
    // Looks at the last character only: "12x" gives "12".
    if (_numberMode && !arrived.empty() && !isDigit(arrived.back())) {
        result = arrived.substr(0, arrived.size() - 1);
    }
    refusedCharacter = false;
    if (_asciiMode && !arrived.empty()) {
        const char last = arrived.back();
        if (__hasChChar(arrived.c_str()) || tooLong) {
            result = cutBack(arrived, _lastLength);
            refusedForLength = tooLong;
        } else if (!(isDigit(last) || (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z') || last == '@')) {
            result = arrived.substr(0, arrived.size() - 1);
            refusedCharacter = true;
        }
        // Takes the length of the replacement if there is one, so that the next cut matches what
        // the box shows.
        _lastLength = static_cast<int>(result ? result->size() : arrived.size());
    }
    return result;
}

std::optional<std::string> XEditBoxFilter::editingDidEnd(const std::string& text) const {
    if (!_numberMode) return std::nullopt;
    const int v = saturatingAtoi(text);
    std::optional<std::string> result;
    // With a range of 1 to 99, "150" becomes "99", while "007" is within it and stays as typed.
    if (v < _minValue) result = std::to_string(_minValue);
    if (v > _maxValue) result = std::to_string(_maxValue);
    return result;
}
