#pragma once

#include <climits>
#include <optional>
#include <string>

// The filters of the native edit box, apart from the box: what the player typed is checked after each change and
// when editing ends, and the box is handed the text to show instead, if any.

class XEditBoxFilter {
public:
    bool _normalMode = false;
    bool _secureMode = false;
    bool _numberMode = false;
    bool _asciiMode = false;
    int _minValue = INT_MIN;
    int _maxValue = INT_MAX;
    int _lastLength = 0;
    /// The box's maximum length, compared with the weighted count.
    int maxLength = INT_MAX;
    /// Set by the last change when the ASCII rule dropped the character typed.
    bool refusedCharacter = false;
    /// Set by the last change when the limit cut what was typed.
    bool refusedForLength = false;

    void setNumberMode(bool on, int min, int max) { _numberMode = on, _minValue = min, _maxValue = max; }

    void editingDidBegin(const std::string& text) { _lastLength = static_cast<int>(text.size()); }
    /// The text the box must show after a change to `text`, or nothing to leave it.
    std::optional<std::string> textChanged(const std::string& text);
    /// The text the box must show when editing ends, or nothing.
    std::optional<std::string> editingDidEnd(const std::string& text) const;
};
