#include "ui/edit_box.h"

#include "ui/font_manager.h"
#include "ui/utf8_text.h"

XEditBox* XEditBox::create(const engine::Size& size, const std::string& background, XTextureResType type) {
    auto* box = engine::makeInit<XEditBox>();
    box->setContentSize(size);
    engine::Scale9Sprite* bg = type == XTextureResType::Frame
                                   ? engine::Scale9Sprite::createWithSpriteFrameName(background)
                                   : engine::Scale9Sprite::create(background);
    if (bg) {
        bg->setAnchorPoint({0, 0});
        bg->setPreferredSize(size);
        box->addChild(bg, -1);
    }
    box->_label = XTextNode::create("", XFontManager::SystemFont(), static_cast<float>(int(size.height / 2)),
                                    {size.width - 24, size.height}, XTextAlign::Left, XTextVAlign::Center);
    box->_label->setAnchorPoint({0, 0});
    box->_label->setPosition({12, 0});
    box->addChild(box->_label);
    return box;
}

XEditBox::~XEditBox() {
    if (_editing) detachWithIME();
}

void XEditBox::show() {
    if (_text.empty()) {
        _label->setString(_placeHolder);
        _label->setTextColor({127, 127, 127, 255});
        return;
    }
    std::string shown = _text;
    if (_filter._secureMode) {
        shown.clear();
        for (int i = 0; i < __calcCharCount(_text.c_str()); ++i) shown += "\xE2\x80\xA2";
    }
    _label->setString(shown);
    _label->setTextColor({255, 255, 255, 255});
}

void XEditBox::setText(const std::string& text) {
    _text = text;
    show();
}

void XEditBox::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    show();
}

void XEditBox::editBoxTextChanged(const std::string& text) {
    _text = text;
    if (auto replaced = _filter.textChanged(text)) _text = *replaced;
    show();
}

void XEditBox::editBoxEditingDidEnd() {
    if (auto replaced = _filter.editingDidEnd(_text)) _text = *replaced;
    show();
}

bool XEditBox::attachWithIME() {
    if (!IMEDelegate::attachWithIME()) return false;
    _editing = true;
    editBoxEditingDidBegin();
    return true;
}

bool XEditBox::detachWithIME() {
    if (!IMEDelegate::detachWithIME()) return false;
    if (_editing) {
        _editing = false;
        editBoxEditingDidEnd();
    }
    return true;
}

void XEditBox::insertText(std::string_view text) {
    const std::size_t newline = text.find('\n');
    if (newline != std::string_view::npos) {
        if (newline > 0) editBoxTextChanged(_text + std::string(text.substr(0, newline)));
        editBoxReturn();
        detachWithIME();
        return;
    }
    editBoxTextChanged(_text + std::string(text));
}

void XEditBox::deleteBackward() {
    if (_text.empty()) return;
    editBoxTextChanged(_text.substr(0, utf8::lastCharStart(_text)));
}

bool XEditBox::ccxTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (XControl::ccxTouchBegan(touch, event)) return true;
    if (_editing) detachWithIME();  // a tap elsewhere ends the edit
    return false;
}

void XEditBox::ccxTouchEnded(engine::Touch*, engine::Event*) {
    if (!_editing) attachWithIME();
}
