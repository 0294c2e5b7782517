/*
 * Connects the engine's edit box to the filter: the box's events end in the editBox methods, which
 * hand the text to _filter and write a replacement back only when one is returned. Each mode
 * setter changes its own filter flag and leaves the others, so modes add up until switched off,
 * while the input flag is that of the last setter called.
 */
#include "ui/edit_box.h"

#include "ui/font_manager.h"

XEditBox* XEditBox::create(const engine::Size& size, const std::string& background, XTextureResType type) {
    auto* box = engine::make<XEditBox>();
    engine::Scale9Sprite* sprite = nullptr;
    if (!background.empty()) {
        sprite = type == XTextureResType::Frame ? engine::Scale9Sprite::createWithSpriteFrameName(background)
                                                : engine::Scale9Sprite::create(background);
    }
    if (!box->initWithSize(size, sprite)) return nullptr;
    // Half the height, cut to a whole number: a box 45 high gets size 22.
    box->setFont(XFontManager::SystemFont(), static_cast<float>(static_cast<int>(size.height / 2)));
    // The box itself stores these callbacks, so they hold a plain pointer; an owning one would
    // keep the box alive through its own members.
    box->onEditingBegan = [box](engine::EditBox*) { box->editBoxEditingDidBegin(); };
    box->onTextChanged = [box](engine::EditBox*, const std::string& text) { box->editBoxTextChanged(text); };
    box->onEditingEnded = [box](engine::EditBox*) { box->editBoxEditingDidEnd(); };
    box->onReturn = [box](engine::EditBox*) { box->editBoxReturn(); };
    return box;
}

void XEditBox::setNormalMode(bool on) {
    _filter._normalMode = on;
    setInputMode(InputMode::SingleLine);
    setInputFlag(InputFlag::Sensitive);
}

void XEditBox::setSecureMode(bool on) {
    _filter._secureMode = on;
    setInputMode(InputMode::SingleLine);
    setInputFlag(on ? InputFlag::Password : InputFlag::Sensitive);
}

void XEditBox::setNumberMode(bool on, int min, int max) {
    _filter.setNumberMode(on, min, max);
    setInputMode(InputMode::SingleLine);
    setInputFlag(InputFlag::Sensitive);
}

void XEditBox::setAsciiMode(bool on) {
    _filter._asciiMode = on;
    setInputMode(InputMode::SingleLine);
    setInputFlag(InputFlag::Sensitive);
}

void XEditBox::editBoxTextChanged(const std::string& text) {
    if (auto replaced = _filter.textChanged(text)) setText(*replaced);
    // Both flags describe the latest textChanged() call, so they are read after it.
    if (_filter.refusedCharacter && onCharacterRefused) onCharacterRefused();
    if (_filter.refusedForLength && onTooLong) onTooLong();
}

void XEditBox::editBoxEditingDidEnd() {
    if (auto replaced = _filter.editingDidEnd(getText())) setText(*replaced);
}
