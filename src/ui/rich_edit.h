#pragma once

#include <string>
#include <vector>

#include "platform/engine/ime.h"
#include "ui/clip_node.h"
#include "ui/control.h"
#include "ui/rich_edit_layout.h"

// The rich multi-line text box: markup broken into lines by pixel width, inline emoticons ("&" and a two-character
// code), line breaks, drag scrolling of a text taller than the box, and links reported on a tap in display mode.
// In edit mode it takes typed text up to a weighted character limit.

class XRichEdit;

/// Told of a tap on an element of a rich edit box in display mode.
class IEditEvent {
public:
    virtual ~IEditEvent() = default;
    virtual void onEditClick(XRichEdit* edit, XEditElement* element) = 0;
};

class XRichEdit : public XControl, public engine::IMEDelegate {
public:
    static XRichEdit* create();
    ~XRichEdit() override;

    bool init() override;
    void setup(const std::string& text, const engine::Size& size, const std::string& fontName, unsigned fontSize,
               unsigned color);
    void setString(const std::string& text, int keepLines = 0, bool scrollToTop = false);
    const std::string& getString() const { return _text; }
    void splitText(const std::string& text, int keepLines, bool scrollToTop);
    XEditElement* getLinkElement(int n);

    bool attachWithIME() override;
    bool detachWithIME() override;
    bool canAttachWithIME() override { return !_readOnly; }
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    std::string getContentText() override { return _text; }

    void update(float dt) override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    const std::vector<std::vector<XEditElement>>& lines() const { return _layout.lines; }
    int lineHeight() const { return static_cast<int>(_fontSize + _lineSpacing); }
    int scrollY() const { return _scrollY; }
    engine::Node* contentNode() const { return _contentNode; }

    int _charCount = 0;
    unsigned _maxCount = 9999;
    bool _singleLine = false;
    bool _touchEnabled = true;
    bool _autoSize = false;
    bool _readOnly = true;
    IEditEvent* _editEvent = nullptr;
    bool _linkLine = false;

private:
    void report(XEditElement* element);

    std::string _text;
    engine::Vec2 _touchBegan;
    std::string _fontName;
    unsigned _fontSize = 24;
    unsigned _color = 0xFFFFFF;
    unsigned _lineSpacing = 5;
    bool _dirty = false;
    bool _attached = false;
    XClipRect* _clipNode = nullptr;
    engine::Node* _contentNode = nullptr;
    XEditLayout _layout;
    int _scrollY = 0;
};
