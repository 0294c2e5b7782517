#pragma once

#include <string>

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/ime.h"
#include "ui/text_entry.h"
#include "ui/text_node.h"

// The one-line text input: place holder, typed text, bullets for passwords, limits and modes (text_entry.h). A tap
// inside opens the keyboard, a tap elsewhere closes it; the touch still reaches the controls under it.

class XTextField : public XTextNode, public XTextEntry, public engine::IMEDelegate {
public:
    static XTextField* textFieldWithPlaceHolder(const std::string& placeHolder, const engine::Size& dimensions,
                                                XTextAlign h, const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeHolder, const engine::Size& dimensions, XTextAlign h,
                             const std::string& fontName, float fontSize);
    ~XTextField() override;

    bool attachWithIME() override;
    bool detachWithIME() override;
    void insertText(std::string_view text) override { XTextEntry::insertText(text.data(), unsigned(text.size())); }
    void deleteBackward() override { XTextEntry::deleteBackward(); }
    std::string getContentText() override { return _inputText; }

    void setString(const std::string& text) override { XTextEntry::setString(text); }
    const std::string& getString() const override { return _inputText; }
    void setTextColor(const engine::Color4B& color);
    void showFrame(bool on) { _showFrame = on; }
    bool isAttached() const { return _attached; }

    /// Draws the label, then the red frame when it is on.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event);
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Color4B _placeHolderColor{127, 127, 127, 255};
    engine::Color4B _textColor{255, 255, 255, 255};
    bool _showFrame = false;

protected:
    void display(const std::string& text, bool placeHolder) override;
    void detachKeyboard() override { detachWithIME(); }
    XTextField* self() override { return this; }

private:
    engine::Vec2 _began;
    bool _attached = false;
    engine::Ptr<engine::EventListenerTouchOneByOne> _listener;
};
