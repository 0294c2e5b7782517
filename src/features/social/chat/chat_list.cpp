#include "features/social/chat/chat_list.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/action.h"
#include "ui/clip_node.h"

namespace {

constexpr int kSnapTag = 71;

}  // namespace

XListChat* XListChat::create() {
    return engine::makeInit<XListChat>();
}

bool XListChat::init() {
    // Rows and their buttons take their own touches; the list only drags, so it lets every touch through.
    registerTouchListener(false);
    return true;
}

void XListChat::setup(const engine::Rect& rect, float gap) {
    setAnchorPoint({0, 0});
    setPosition(rect.origin);
    setContentSize(rect.size);
    _view = rect.size;
    _gap = gap;
    _clip = XClipRect::create({{0, 0}, rect.size});
    addChild(_clip);
    _content = engine::Node::create();
    _content->setAnchorPoint({0, 0});
    _clip->addChild(_content);
    _mode = kFollow;
    layout();
}

void XListChat::addItem(engine::Node* row) {
    if (row == nullptr || _content == nullptr) return;
    if (_rows.size() >= kMaxRows) {
        _content->removeChild(_rows.front().get());
        _rows.erase(_rows.begin());
    }
    _rows.emplace_back(row);
    _content->addChild(row);
    layout();
}

void XListChat::reset() {
    for (auto& row : _rows) _content->removeChild(row.get());
    _rows.clear();
    _heldHeight = 0;
    _heldOffset = 0;
    layout();
}

void XListChat::setAutoHeight(int mode) {
    _mode = mode == kHold ? kHold : kFollow;
    _heldHeight = _height;
    _heldOffset = _content ? _content->getPositionY() : 0;
}

engine::Node* XListChat::getItem(int index) const {
    if (index < 0 || index >= getItemCount()) return nullptr;
    return _rows[static_cast<std::size_t>(index)].get();
}

void XListChat::layout() {
    if (_content == nullptr) return;
    float height = 0;
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        height += _rows[i]->getContentSize().height;
        if (i > 0) height += _gap;
    }
    _height = std::max(0.0f, height);
    _content->setContentSize({_view.width, _height});
    if (_height <= _view.height) {
        _content->setPositionY(_view.height - _height);
    } else if (_mode == kFollow) {
        _content->setPositionY(0);
    } else {
        // Holding still: the rows in view stay where they are while the content grows.
        const float offset = _heldOffset - (_height - _heldHeight);
        _content->setPositionY(offset);
    }
    _heldHeight = _height;
    _heldOffset = _content->getPositionY();
    float top = _height;
    for (auto& row : _rows) {
        const float h = row->getContentSize().height;
        row->setAnchorPoint({0, 0});
        row->setPosition({0, top - h});
        top -= h + _gap;
    }
}

bool XListChat::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !isAncestorsVisible(this) || !isPointInContentArea(touch->getLocation())) return false;
    _content->stopActionByTag(kSnapTag);
    _lastTouch = touch->getLocation();
    return true;
}

void XListChat::ccxTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 now = touch->getLocation();
    // Chat content is as wide as the list: it moves along y only. The move is in window pixels; the content moves
    // in the list's own space.
    const float scale = getGlobalBoundingBox().size.height / std::max(1.0f, _view.height);
    _content->setPositionY(_content->getPositionY() + (now.y - _lastTouch.y) / std::max(0.01f, scale));
    _lastTouch = now;
}

void XListChat::ccxTouchEnded(engine::Touch*, engine::Event*) {
    snapBack();
    _heldOffset = _content->getPositionY();
}

void XListChat::snapBack() {
    const float y = _content->getPositionY();
    const float top = y + _height;  // the content's top edge in the view
    float target = y;
    if (_height > _view.height) {
        if (top < _view.height)
            target = _view.height - _height;  // top edge below the view's top
        else if (y > 0)
            target = 0;  // bottom edge above the view's bottom
    } else if (std::fabs(top - _view.height) > 0.5f) {
        target = _view.height - _height;
    }
    if (std::fabs(target - y) < 0.5f) return;
    const float distance = std::fabs(target - y);
    const float seconds = std::min(0.5f, distance / std::max(1.0f, _view.height) * 0.5f + 0.1f);
    auto* move = engine::EaseIn::create(engine::MoveTo::create(seconds, {_content->getPositionX(), target}), 0.7f);
    move->setTag(kSnapTag);
    _content->runAction(move);
}
