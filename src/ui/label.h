#pragma once

#include <string>

#include "ui/text_node.h"

// A label whose number can count from an old value to a new one over a given time (fighting power, attributes).

class XLabel : public XTextNode {
public:
    /// Null when the font file is missing.
    static XLabel* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                 const engine::Size& dimensions = {}, XTextAlign h = XTextAlign::Left,
                                 XTextVAlign v = XTextVAlign::Top);
    /// Null when the bitmap font can't be loaded.
    static XLabel* createWithBMFont(const std::string& fontFile, const std::string& text,
                                    XTextAlign h = XTextAlign::Left, int maxLineWidth = 0,
                                    const engine::Vec2& imageOffset = {});
    ~XLabel() override;

    /// Counts from `from` to `to` in `seconds`; with `count` false the first frame shows the target.
    void setStringWithEffect(int from, int to, float seconds, bool count);
    /// True while a count runs.
    bool isDone() const { return _counting; }
    void update(float dt) override;

    float _elapsed = 0;
    float _duration = 0;
    float _range = 0;
    int _from = 0;
    int _to = 0;
    bool _counting = false;
};
