#pragma once

#include <vector>

#include "platform/engine/node.h"
#include "ui/control.h"

class XClipRect;

// The scrolling list of chat rows of differing heights: the newest 51 rows, stacked from the top, that either
// follow the newest line (the newest row stands at the bottom edge) or hold still while lines arrive, dragged
// vertically and snapped back to its edges when let go.

class XListChat : public XControl {
public:
    static constexpr std::size_t kMaxRows = 51;
    enum FollowMode { kFollow = 1, kHold = 2 };

    static XListChat* create();
    bool init() override;

    /// The list's rectangle in its parent and the gap between rows.
    void setup(const engine::Rect& rect, float gap);
    void addItem(engine::Node* row);
    void reset();
    void setAutoHeight(int mode);
    void setScrollBarVisible(bool visible) { _scrollBarVisible = visible; }
    engine::Node* getItem(int index) const;
    int getItemCount() const { return static_cast<int>(_rows.size()); }
    engine::Node* content() const { return _content; }
    float contentHeight() const { return _height; }
    int followMode() const { return _mode; }

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void layout();
    void snapBack();

    XClipRect* _clip = nullptr;
    engine::Node* _content = nullptr;
    engine::Size _view;
    float _gap = 0;
    std::vector<engine::Ptr<engine::Node>> _rows;
    int _mode = kFollow;
    float _height = 0;
    float _heldHeight = 0;
    float _heldOffset = 0;
    bool _scrollBarVisible = false;
    engine::Vec2 _lastTouch;
};
