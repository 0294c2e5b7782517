/*
 * Creates labels for fonts that exist and runs the counting effect: setStringWithEffect() stores
 * the range and starts the frame updates, and update() writes the numbers until the time is up,
 * then the target.
 */
#include "ui/label.h"

#include "platform/engine/files/file_utils.h"

XLabel* XLabel::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                              const engine::Size& dimensions, XTextAlign h, XTextVAlign v) {
    if (!engine::FileUtils::Instance()->isFileExist(fontFile)) return nullptr;
    auto* label = engine::make<XLabel>();
    label->_font = fontFile;
    label->_fontSize = size;
    label->_dimensions = dimensions;
    label->setAlignment(h, v);
    label->setString(text);
    return label;
}

XLabel* XLabel::createWithBMFont(const std::string& fontFile, const std::string& text, XTextAlign h, int maxLineWidth,
                                 const engine::Vec2&) {
    if (!engine::FileUtils::Instance()->isFileExist(fontFile)) return nullptr;
    auto* label = engine::make<XLabel>();
    label->_font = fontFile;
    label->setAlignment(h, XTextVAlign::Top);
    // A width of zero or less leaves the default dimensions.
    if (maxLineWidth > 0) label->_dimensions = {static_cast<float>(maxLineWidth), 0};
    label->setString(text);
    return label;
}

XLabel::~XLabel() {
    unscheduleUpdate();
}

void XLabel::setStringWithEffect(int from, int to, float seconds, bool count) {
    // Equal ends stop the count without writing the number.
    if (from == to) {
        _elapsed = 0, _duration = 0, _counting = false;
        return;
    }
    // Subtracted as floats, since the int difference of distant ends could overflow.
    _range = static_cast<float>(to) - static_cast<float>(from);
    _from = from, _to = to;
    _elapsed = 0, _duration = seconds, _counting = count;
    scheduleUpdate();
}

void XLabel::update(float dt) {
    _elapsed += dt;
    if (_elapsed < _duration && _counting) {
        // From 100 to 200 in 2 seconds, 0.5 seconds in shows 25 + 100 + 1 = 126. A zero duration
        // never gets here, so nothing is divided by zero.
        setString(std::to_string(static_cast<int>(_elapsed * _range / _duration) + _from + 1));
        return;
    }
    _elapsed = 0, _duration = 0, _counting = false;
    setString(std::to_string(_to));
}
