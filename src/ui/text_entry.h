#pragma once

#include <climits>
#include <string>

// The typing rules of the one-line text field, apart from its drawing: place holder, bullets for passwords, the
// weighted character limit, a digits-only mode with a value range, an ASCII-only mode, and an observer that may
// refuse each edit. The text field draws what this decides.

class XTextField;

/// The observer of a text field; a true answer refuses (see each operation).
class XTextFieldDelegate {
public:
    virtual ~XTextFieldDelegate() = default;
    /// Before typed text is added; true refuses it.
    virtual bool onTextFieldInsertText(XTextField*, const char*, unsigned) { return false; }
    /// Before the last character is deleted; true refuses the deletion.
    virtual bool onTextFieldDeleteBackward(XTextField*, const char*, unsigned) { return false; }
    /// After the new text is built; true keeps the old text.
    virtual bool onTextFieldInputText(XTextField*, const std::string&) { return false; }
    /// After a deletion that leaves text; the answer is ignored.
    virtual bool onTextFieldInputBackward(XTextField*, const std::string&) { return false; }
};

/// Reads a decimal number as atoi does (blanks, sign, digits), saturating at the int range instead of overflowing.
int saturatingAtoi(const std::string& text);

class XTextEntry {
public:
    virtual ~XTextEntry() = default;

    void setString(const std::string& text);
    const std::string& getString() const { return _inputText; }
    const std::string& getContentText() const { return _inputText; }
    int getInt() const { return saturatingAtoi(_inputText); }
    /// What shows now: the input (or its bullets), or the place holder.
    const std::string& shownText() const { return _inputText.empty() ? _placeHolder : _showText; }
    bool showingPlaceHolder() const { return _inputText.empty(); }

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setSecureTextEntry(bool on);
    void setNumberMode(bool on, int min = INT_MIN, int max = INT_MAX) {
        _numberMode = on, _minValue = min, _maxValue = max;
    }
    void setAsciiMode(bool on) { _asciiMode = on; }
    void setReadOnly(bool on) { _readOnly = on; }
    void setCharCountLimit(int limit) { _charCountLimit = static_cast<unsigned>(limit); }

    /// Typed text from the input method.
    void insertText(const char* text, unsigned len);
    void deleteBackward();

    XTextFieldDelegate* _delegate = nullptr;
    int _charCount = 0;
    int _minValue = INT_MIN;
    int _maxValue = INT_MAX;
    std::string _inputText;
    std::string _showText;
    std::string _placeHolder;
    bool _secure = false;
    bool _numberMode = false;
    bool _asciiMode = false;
    bool _readOnly = false;
    unsigned _charCountLimit = 0xFFFFFFFFu;

protected:
    /// Shows a text: the input (or its bullets) in the text colour, or the place holder in its colour.
    virtual void display(const std::string& text, bool placeHolder) = 0;
    /// Gives the keyboard back.
    virtual void detachKeyboard() = 0;
    /// The field handed to the observer.
    virtual XTextField* self() = 0;
};
