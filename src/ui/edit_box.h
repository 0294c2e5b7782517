#pragma once

#include <string>

#include "platform/engine/ime.h"
#include "platform/engine/sprite.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/edit_box_filter.h"
#include "ui/text_node.h"

// The single-line input for names, accounts, passwords and numbers: a stretched background, the typed text and the
// filters of edit_box_filter.h, applied after each change and when editing ends.

class XEditBox : public XControl, public engine::IMEDelegate {
public:
    static XEditBox* create(const engine::Size& size, const std::string& background,
                            XTextureResType type = XTextureResType::Image);
    ~XEditBox() override;

    void setNormalMode(bool on) { _filter._normalMode = on; }
    void setSecureMode(bool on) { _filter._secureMode = on; }
    void setNumberMode(bool on, int min, int max) { _filter.setNumberMode(on, min, max); }
    void setAsciiMode(bool on) { _filter._asciiMode = on; }
    void setMaxLength(int length) { _filter.maxLength = length; }
    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void append(const std::string& text) { setText(_text + text); }
    void setPlaceHolder(const std::string& text);

    // The delegate operations of the native box.
    void editBoxEditingDidBegin() { _filter.editingDidBegin(_text); }
    void editBoxTextChanged(const std::string& text);
    void editBoxEditingDidEnd();
    void editBoxReturn() {}

    bool attachWithIME() override;
    bool detachWithIME() override;
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    std::string getContentText() override { return _text; }

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    XEditBoxFilter& filter() { return _filter; }

private:
    void show();

    XEditBoxFilter _filter;
    std::string _text;
    std::string _placeHolder;
    XTextNode* _label = nullptr;
    bool _editing = false;
};
