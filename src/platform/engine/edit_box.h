#pragma once

#include <functional>
#include <string>

#include "platform/engine/clipping_node.h"
#include "platform/engine/draw_node.h"
#include "platform/engine/ime.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"
#include "platform/engine/sprite.h"

// A one-line (or multi-line) text input: a nine-slice background, the text or a placeholder, and a blinking
// cursor while it takes typing. A tap on it opens the keyboard, a tap elsewhere or Return closes it. It can mask
// what is typed, hold to a maximum number of characters and to digits, and reports every change.

namespace engine {

class EventListenerTouchOneByOne;

class EditBox : public Node, public IMEDelegate {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };

    /// The background picture may be a file or a sprite-frame name (`frame` true); empty for none.
    static EditBox* create(Size size, const std::string& background = {}, bool frame = false);
    bool initWithSize(Size size, Scale9Sprite* background);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setFont(const std::string& fontName, float size);
    void setFontColor(Color3B color);
    /// In characters; 0 or less: no limit.
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }
    void setInputMode(InputMode mode) { _mode = mode; }
    InputMode getInputMode() const { return _mode; }
    /// Password shows each character as the mask character.
    void setInputFlag(InputFlag flag);
    void setEnabled(bool enabled) { _enabled = enabled; }

    /// Called when typing starts and ends, on every change (with the new text) and on Return.
    std::function<void(EditBox*)> onEditingBegan;
    std::function<void(EditBox*)> onEditingEnded;
    std::function<void(EditBox*, const std::string&)> onTextChanged;
    std::function<void(EditBox*)> onReturn;

    void openKeyboard() { attachWithIME(); }
    void closeKeyboard() { detachWithIME(); }
    bool isEditing() const { return isAttachedWithIME(); }
    /// What shows: the text, masked, or the placeholder.
    std::string displayedText() const;

    // IMEDelegate
    bool canAttachWithIME() override { return _enabled; }
    void didAttachWithIME() override;
    void didDetachWithIME() override;
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    std::string getContentText() override { return _text; }

    void onEnter() override;
    void onExit() override;
    void setContentSize(const Size& size) override;

private:
    void refresh();
    void makeLabel();
    bool accepts(char32_t c) const;

    Ptr<Scale9Sprite> _background;
    // The text is drawn only inside the box less its margins; `_textArea` is that rectangle.
    Ptr<ClippingNode> _textClip;
    Ptr<DrawNode> _textArea;
    Ptr<Label> _label;
    Ptr<Node> _cursor;
    Ptr<EventListenerTouchOneByOne> _listener;
    std::string _text, _placeholder, _mask = "*";
    std::string _fontName;
    float _fontSize = 20;
    Color3B _fontColor = Color3B::WHITE, _placeholderColor = Color3B::GRAY;
    int _maxLength = 0;
    InputMode _mode = InputMode::Any;
    bool _password = false, _enabled = true;
};

/// A bar with a thumb: drag or tap to set a value between a minimum and a maximum.
class Slider : public Node {
public:
    /// Pictures of the bar, of its filled part, and of the thumb (files); missing ones are reported.
    static Slider* create(const std::string& bar, const std::string& progress, const std::string& thumb);
    ~Slider() override;

    float getMinimumValue() const { return _min; }
    float getMaximumValue() const { return _max; }
    /// Held between the minimum and the maximum.
    void setValue(float value);
    float getValue() const { return _value; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    /// Called when a touch changes the value.
    std::function<void(Slider*, float)> onValueChanged;

    Sprite* getThumb() const { return _thumb.get(); }

private:
    void layout();
    void setFromTouch(Vec2 world);

    Ptr<Sprite> _bar, _thumb;
    Ptr<Node> _progress;
    Ptr<EventListenerTouchOneByOne> _listener;
    float _min = 0, _max = 100, _value = 0;
    bool _enabled = true;
};

}  // namespace engine
