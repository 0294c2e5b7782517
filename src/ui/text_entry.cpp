/*
 * Turns keystrokes into the text that a field holds and shows. Typed text is cut at a newline,
 * checked by its first byte against the mode, measured against the character limit and offered to
 * the observer; in number mode it is then brought into range, and the observer is asked again.
 * What passes goes to setString, which itself checks nothing, hands the shown text to display and
 * renews the count that the next limit check reads.
 */
#include "ui/text_entry.h"

#include <cctype>

#include "ui/utf8_text.h"

int saturatingAtoi(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        // One more than INT_MAX is kept so that a minus still reaches INT_MIN: "-9999999999" stops
        // at 2147483648 and ends as -2147483648. Capping at each digit also keeps the
        // multiplication inside long long.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void XTextEntry::setString(const std::string& text) {
    _inputText = text;
    if (_secure) {
        _showText.clear();
        for (std::size_t i = 0; i < text.size(); ++i) _showText += "\xE2\x80\xA2";
    } else {
        _showText = text;
    }
    if (_inputText.empty()) {
        display(_placeHolder, true);
    } else {
        display(_showText, false);
    }
    _charCount = utf8::weightedCount(_inputText);
}

void XTextEntry::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    if (_inputText.empty()) display(_placeHolder, true);
}

void XTextEntry::setSecureTextEntry(bool on) {
    if (_secure == on) return;
    _secure = on;
    // The flag must have changed by now, since setString picks bullets or plain text by it.
    setString(_inputText);
}

void XTextEntry::insertText(const char* data, unsigned len) {
    if (data == nullptr) return;
    std::string text(data, len);
    const std::size_t newline = text.find('\n');
    const bool hadNewline = newline != std::string::npos;
    if (hadNewline) text.resize(newline);
    if (text.empty()) {
        if (hadNewline) detachKeyboard();
        return;
    }
    const auto first = static_cast<unsigned char>(text[0]);
    if (_numberMode && !(first >= '0' && first <= '9')) return;
    if (_asciiMode && !((first >= '0' && first <= '9') || (first >= '@' && first <= 'Z') ||
                        (first >= 'a' && first <= 'z') || first == '.' || first == '_'))
        return;
    const int n = utf8::weightedCount(text);
    // Added up in long long because the default limit, 0xFFFFFFFF, does not fit an int.
    if (static_cast<long long>(_charCount) + n > static_cast<long long>(_charCountLimit)) {
        // ASCII input keeps what fits; cut between characters in case the first byte was the only ASCII one.
        if (_asciiMode) setString(std::string(utf8::cutBytes(_inputText + text, _charCountLimit)));
        return;
    }
    if (_delegate && _delegate->onTextFieldInsertText(self(), text.c_str(), static_cast<unsigned>(text.size()))) return;
    std::string newText = _inputText + text;
    if (_numberMode) {
        // The range applies to the whole number, not to the typed piece: with a maximum of 99, a 5
        // typed after 12 makes 125, which becomes 99. The observer below sees the corrected text.
        const int v = saturatingAtoi(newText);
        if (v < _minValue) newText = std::to_string(_minValue);
        if (v > _maxValue) {
            if (_maxValue < 1) _maxValue = 1;
            newText = std::to_string(_maxValue);
        }
    }
    if (_delegate && _delegate->onTextFieldInputText(self(), newText)) return;
    setString(newText);
    if (hadNewline) detachKeyboard();
}

void XTextEntry::deleteBackward() {
    if (_inputText.empty()) return;
    const std::size_t start = utf8::lastCharStart(_inputText);
    const std::string deleted = _inputText.substr(start);
    if (_delegate &&
        _delegate->onTextFieldDeleteBackward(self(), deleted.c_str(), static_cast<unsigned>(deleted.size())))
        return;
    if (start > 0) {
        setString(_inputText.substr(0, start));
        if (_delegate) _delegate->onTextFieldInputBackward(self(), _inputText);
        return;
    }
    // This path goes round setString, so the count is reset by hand; an old count would make the
    // next limit check refuse text too early.
    _inputText.clear();
    _showText.clear();
    _charCount = 0;
    display(_placeHolder, true);
}
