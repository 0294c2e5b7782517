#pragma once

#include <functional>
#include <string>

#include "platform/engine/edit_box.h"
#include "ui/button.h"
#include "ui/edit_box_filter.h"

// The single-line input for names, accounts, passwords and numbers, on the engine's edit box: the filters of
// edit_box_filter.h run after each change and when editing ends. The limit is the box's maximum length, counted as
// the weighted character count.

class XEditBox : public engine::EditBox {
public:
    static XEditBox* create(const engine::Size& size, const std::string& background,
                            XTextureResType type = XTextureResType::Image);

    void setNormalMode(bool on);
    void setSecureMode(bool on);
    void setNumberMode(bool on, int min, int max);
    void setAsciiMode(bool on);
    /// The limit of the filters, in weighted characters.
    void setMaxLength(int length) { _filter.maxLength = length; }
    /// Told when the ASCII mode drops a character that was typed, so that the player hears why.
    std::function<void()> onCharacterRefused;
    /// Told when the limit cuts what was typed, likewise.
    std::function<void()> onTooLong;
    void append(const std::string& text) { setText(getText() + text); }

    // The delegate operations of the box.
    void editBoxEditingDidBegin() { _filter.editingDidBegin(getText()); }
    void editBoxTextChanged(const std::string& text);
    void editBoxEditingDidEnd();
    void editBoxReturn() {}

    XEditBoxFilter& filter() { return _filter; }

private:
    XEditBoxFilter _filter;
};
