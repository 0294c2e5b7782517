/*
 * Builds scrolling lists from nested nodes: a list holds a clip node, an inner node and a
 * container of rows, and scrolling moves the container behind the fixed clip. The list receives
 * the touches, drags the container and hands each phase to the row that took the touch; a click
 * then goes from the row to the list's target. Adding a row only marks the layout stale, so code
 * that reads the container's size or position settles the layout first. A choice list on top of
 * this keeps the chosen row highlighted.
 */
#include "ui/list.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/action.h"

namespace {

// Rounds up, so a partly filled line counts: 7 rows in 3 columns give (7 + 2) / 3 = 3 lines. No
// rows give 0.
int gridLines(int n, int columns) {
    return columns <= 0 ? 0 : (n + columns - 1) / columns;
}

}  // namespace

// --- XListItem --------------------------------------------------------------------------------------------------

XListItem* XListItem::create(int index, const engine::Size& size, engine::Node* content, const std::string& bgNormal,
                             const std::string& bgSelected, XTextureResType type) {
    auto* item = engine::make<XListItem>();
    item->_index = index;
    // The content must be stored before init() runs, since init() is what adds it to the row.
    item->_content = content;
    // Both backgrounds start hidden and lie at z -1, behind the content; setState() later shows
    // one of them.
    for (auto*& sprite : item->_sprites) {
        sprite = engine::Sprite::create();
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition({0, 0});
        sprite->setVisible(false);
        item->addChild(sprite, -1);
    }
    auto load = [type](engine::Sprite* sprite, const std::string& name) {
        // A row without a background name keeps its empty sprite, so setState() need not check for
        // a missing one.
        if (name.empty()) return;
        if (type == XTextureResType::Image) sprite->setTexture(name);
        if (type == XTextureResType::Frame) sprite->setSpriteFrame(name);
    };
    load(item->_sprites[0], bgNormal);
    load(item->_sprites[1], bgSelected);
    item->init(size);
    return item;
}

bool XListItem::init(const engine::Size& size) {
    setContentSize(size);
    setSkipsChildren(true);  // a row outside its list is not drawn
    if (_content) {
        // A node has one parent, so content that still hangs elsewhere is taken out there before
        // the row adopts it.
        if (_content->getParent()) _content->removeFromParent(true);
        _content->setPosition({0, 0});
        addChild(_content.get());
    }
    // Starting from 1 makes setState(0) hide the selected sprite and show the normal one, which
    // leaves exactly one of them visible.
    _state = 1;
    setState(0);
    return true;
}

void XListItem::setState(int state) {
    // The state is also the index into the two sprites, so any other value is ignored.
    if (state != 0 && state != 1) return;
    _sprites[_state]->setVisible(false);
    _state = state;
    _sprites[_state]->setVisible(true);
}

void XListItem::notifyListener() {
    if (_target) _target(_content.get(), _index);
}

// Returning true makes this row the list's touch target. When the tap guard takes the touch, the
// row still becomes the target but is not highlighted.
bool XListItem::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !isAncestorsVisible(this)) return false;
    _moveSum = {0, 0};
    if (!isPointInContentArea(touch->getLocation())) return false;
    if (_tapGuard.began(touch->getLocation(), this)) return true;
    setState(1);
    return true;
}

// Tells a tap from a drag by the net movement since the touch began. Steps of 12 and 9 in one
// direction sum to 21 and drop the highlight; 12 forth and 12 back sum to 0 and keep it. A dropped
// highlight does not return during the touch, so its end is no click.
void XListItem::ccxTouchMoved(engine::Touch* touch, engine::Event*) {
    _moveSum += touch->getPreviousLocation() - touch->getLocation();
    if (std::fabs(_moveSum.x) > 20 || std::fabs(_moveSum.y) > 20) setState(0);
}

void XListItem::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Ptr<XListItem> hold(this);  // the listener may empty the list that holds this row
    if (_tapGuard.ended(touch->getLocation())) return;
    // State 1 here means that the finger never strayed far enough to count as a drag. The listener
    // runs before the row turns normal again, so a highlight it sets on this row is undone below.
    if (isPointInContentArea(touch->getLocation()) && _state == 1) {
        XTapGuard::clicked(touch->getLocation(), this);
        notifyListener();
    }
    setState(0);
}

// Skips drawing a row that lies wholly outside its list, which keeps long lists cheap. The nearest
// list among the ancestors decides; a row with no list above it is drawn without this test.
void XListItem::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    engine::Node* parent = getParent();
    engine::Node* grand = parent ? parent->getParent() : nullptr;
    // The row lies in container -> inner node -> clip node -> list.
    for (engine::Node* n = grand; n != nullptr; n = n->getParent()) {
        if (auto* list = dynamic_cast<CCXList*>(n)) {
            if (!getGlobalBoundingBox().intersectsRect(list->getGlobalBoundingBox())) return;
            break;
        }
    }
    XControl::visit(renderer, parentTransform);
}

// --- XListScrollBar ---------------------------------------------------------------------------------------------

XListScrollBar* XListScrollBar::create() {
    return engine::makeInit<XListScrollBar>();
}

bool XListScrollBar::init() {
    _thumb = engine::Sprite::create("data/ccx/huadong.png");
    addChild(_thumb);
    setContentSize(_thumb->getContentSize());
    _thumb->setPosition({getContentSize().width / 2, getContentSize().height / 2});
    setVisible(false);
    scheduleUpdate();
    return true;
}

// The bar becomes a child of the list itself, not of the container, so it stays put while the rows
// scroll. It stands at the right edge and is as tall as the list.
void XListScrollBar::attach(XControl* list, XControl* container) {
    list->addChild(this, 10);
    _container = container;
    setPosition({list->getContentSize().width - getContentSize().width, 0});
    setContentSize({getContentSize().width, list->getContentSize().height});
}

// Follows the container each frame instead of being told of scrolling. The container's travel, ch
// - H, is mapped onto the thumb's travel, H - th. With H 400, ch 1000, th 40 and a bar 20 wide,
// the ratio is 600 / 360; at y = -300 the thumb's centre is at 310 / 1.667 + 20 = 206.
void XListScrollBar::update(float) {
    engine::Node* list = getParent();
    if (!list || !_container) return;
    if (auto* owner = dynamic_cast<CCXList*>(list)) owner->settleLayout();
    setContentSize({getContentSize().width, list->getContentSize().height});
    const float H = getContentSize().height, Wb = getContentSize().width;
    const float th = _thumb->getContentSize().height;
    const float ch = _container->getContentSize().height, y = _container->getPositionY();
    setVisible(_shown && ch > H);
    // Content that fits would give a ratio of 0 to divide by, and a thumb taller than the bar
    // would give the clamp a lower bound above its upper one.
    if (ch <= H || H - th <= 0) return;
    const float ratio = (ch - H) / (H - th);
    const float thumbY = std::clamp((Wb / 2 - y) / ratio + th / 2, th / 2, H - th / 2);
    _thumb->setPositionY(thumbY);
}

// --- CCXListContainer -------------------------------------------------------------------------------------------

CCXListContainer* CCXListContainer::create() {
    return engine::makeInit<CCXListContainer>();
}

bool CCXListContainer::init() {
    registerTouchListener(false);
    return true;
}

// --- CCXList ----------------------------------------------------------------------------------------------------

CCXList* CCXList::create() {
    return engine::makeInit<CCXList>();
}

CCXList::CCXList() {
    _isClipping = true;
    // The callback is registered before setup() has built the container, so scheduleAutoMove() has
    // to cope with a null one.
    schedule([this](float dt) { scheduleAutoMove(dt); }, "auto_move");
}

CCXList::~CCXList() {
    unschedule("auto_move");
}

// Builds the node chain and must run before rows are added: addItem() ignores nodes while there is
// no container. In a horizontal list `columns` is the number of rows stacked in each column.
void CCXList::setup(const engine::Rect& rect, int columns, const engine::Size& itemSize, float spacingX,
                    float spacingY) {
    // At least one column, because placeRow() divides by it.
    _columns = std::max(columns, 1);
    _itemSize = itemSize;
    _itemSpacing = {spacingX, spacingY};
    setContentSize(rect.size);
    setPosition(rect.origin);
    _clipNode = XClipRect::create({{0, 0}, rect.size});
    _clipNode->setPosition({0, 0});
    addChild(_clipNode);
    _innerNode = engine::Node::create();
    _innerNode->setAnchorPoint({0, 0});
    _clipNode->addChild(_innerNode);
    _container = CCXListContainer::create();
    _container->setAnchorPoint({0, 0});
    _innerNode->addChild(_container);
    _scrollBar = XListScrollBar::create();
    // The bar reads the list's size when it is attached, so the content size has to be set by
    // then.
    _scrollBar->attach(this, _container);
    resetList();
}

void CCXList::addItem(engine::Node* node) {
    if (node == nullptr || _container == nullptr) return;
    auto* item = XListItem::create(static_cast<int>(_items.size()), _itemSize, node, _itemBgNormal, _itemBgSelected);
    // The row calls back into the list, which looks up its own target at the time of the click; a
    // target set after the rows were added still gets their clicks.
    item->setTarget([this](engine::Node* content, int index) {
        if (_target) _target(content, index);
    });
    _items.emplace_back(item);
    _container->addChild(item);
    // Until the layout settles, the new row lies where it will show: below the others, measured from the top edge
    // of the container as it stands (a horizontal list's height never changes).
    const float h = _itemSize.height, sy = _itemSpacing.height;
    // In a vertical list this can lie below the container: with one row of 100, no spacing and a
    // container 100 high, the second row goes to 100 - 100 - 100 = -100. The next layout grows the
    // container and brings it to 0.
    placeRow(_items.size() - 1, _horizontal ? _columns * (h + sy) - sy : _container->getContentSize().height);
    // Many rows added in a run thus cost one full layout, not one each.
    _layoutStale = true;
}

// Lays out at once, whether or not the layout is stale, and so also scrolls back to the start.
void CCXList::resetList() {
    layOut();
}

void CCXList::settleLayout() const {
    if (_layoutStale) layOut();
}

// Sizes the container to its grid, returns it to the start and places the rows. For 7 rows of
// height 50 in 3 columns with a spacing of 10, a vertical container is 3 * 60 - 10 = 170 high; in
// a list of 400 it stands at y = 230, so that the top edges meet.
void CCXList::layOut() const {
    _layoutStale = false;
    if (!_container) return;
    const int n = static_cast<int>(_items.size());
    const int C = _columns;
    const float w = _itemSize.width, h = _itemSize.height, sx = _itemSpacing.width, sy = _itemSpacing.height;
    const int G = gridLines(n, C);
    float ch = 0;
    if (!_horizontal) {
        const float cw = C * (w + sx) - sx;
        // An empty list has no lines, and the formula alone would give minus one spacing.
        ch = std::max(0.0f, G * (h + sy) - sy);
        _container->setContentSize({cw, ch});
        _container->setPosition({0, getContentSize().height - ch});
    } else {
        const float cw = G * (w + sx) - sx;
        ch = C * (h + sy) - sy;
        _container->setContentSize({cw, ch});
        _container->setAnchorPoint({0, 0});
        _container->setPosition({0, 0});
    }
    for (std::size_t i = 0; i < _items.size(); ++i) placeRow(i, ch);
}

void CCXList::placeRow(std::size_t index, float containerHeight) const {
    const int i = static_cast<int>(index), C = _columns;
    const float w = _itemSize.width, h = _itemSize.height, sx = _itemSpacing.width, sy = _itemSpacing.height;
    // A vertical list fills its grid lines left to right, a horizontal one its columns top to bottom.
    const int line = i / C, slot = i % C;
    const engine::Vec2 place = !_horizontal ? engine::Vec2{(w + sx) * slot, containerHeight - (h + sy) * line - h}
                                            : engine::Vec2{(w + sx) * line, containerHeight - (h + sy) * slot - h};
    _items[index]->setPosition(place);
    ++_rowsPlaced;
}

// Empties the list but keeps its geometry, backgrounds and target, so it can be filled again
// without another setup().
void CCXList::reset() {
    if (!_container) return;
    _container->cleanup();
    _items.clear();
    stopActionByTag(kGlideTag);
    _container->removeAllChildren(true);
    // A touch still in progress has lost its row; without a target its later phases reach none.
    _touchTarget = nullptr;
    resetList();
}

void CCXList::setItemSize(const engine::Size& size) {
    if (size == _itemSize) return;
    _itemSize = size;
    resetList();
}

void CCXList::setScrollBarVisible(bool visible) {
    if (_scrollBar) _scrollBar->setShowScrollBar(visible);
}

// Gives null for an index out of range, which getItem(), setSelect() and choose() rely on.
XListItem* CCXList::row(int index) const {
    settleLayout();
    return index >= 0 && index < size() ? _items[static_cast<std::size_t>(index)].get() : nullptr;
}

engine::Node* CCXList::getItem(int index) const {
    XListItem* item = row(index);
    return item ? item->content() : nullptr;
}

// With `_columns` 3, cell (1, 2) is index 1 * 3 + 2 = 5 in a vertical list and 1 + 2 * 3 = 7 in a
// horizontal one.
engine::Node* CCXList::getItem(int r, int column) const {
    if (!_horizontal) {
        if (column > _columns) return nullptr;
        return getItem(r * _columns + column);
    }
    if (r > _columns) return nullptr;
    return getItem(r + column * _columns);
}

void CCXList::getItemCount(int& rows, int& columns) const {
    const int groups = gridLines(size(), _columns);
    if (!_horizontal) {
        rows = groups, columns = _columns;
    } else {
        rows = _columns, columns = groups;
    }
}

// Acts like a click on the row that holds the content, except that the row stays highlighted.
// Other rows keep their state. False means that no row holds the content.
bool CCXList::setSelect(engine::Node* content) {
    if (content == nullptr) return false;
    for (auto& item : _items) {
        if (item->content() != content) continue;
        // The listener may empty the list, so the row is held by a reference of its own and the
        // loop is left right after the call.
        engine::Ptr<XListItem> hold = item;
        hold->setState(1);
        hold->notifyListener();
        return true;
    }
    return false;
}

bool CCXList::setSelect(int index) {
    return setSelect(getItem(index));
}

// Brings a row to the front and keeps the order of the rest: moving C in A B C D gives C A B D.
// Unknown or null content changes no order, but the list is still laid out and scrolled back to
// its start.
void CCXList::topItem(engine::Node* content) {
    const auto found = std::find_if(_items.begin(), _items.end(),
                                    [&](const auto& item) { return content && item->content() == content; });
    if (found != _items.end()) std::rotate(_items.begin(), found, found + 1);
    resetList();
}

void CCXList::setListPos(engine::Node* content) {
    settleLayout();
    const int n = size();
    for (int i = 0; i < n; ++i) {
        if (_items[static_cast<std::size_t>(i)]->content() != content) continue;
        // Up to two rows after the wanted one are brought into view with it, fewer near the end.
        const int m = std::min(n - 1 - i, 2);
        if (!_horizontal) {
            const float h = _itemSize.height, sy = _itemSpacing.height, H = getContentSize().height;
            // How far the row's far edge lies beyond the list when it is scrolled to its start:
            // for i = 4, h = 100, sy = 10 and H = 400 that is 540 - 400 = 140. A `d` of 0 or less
            // means no scrolling is needed.
            const int e = static_cast<int>(static_cast<int>((i + 1) * h + i * sy) - H);
            const int d = static_cast<int>(e + m * h + (m - 1) * sy);
            if (d > 0) _container->setPositionY(_container->getPositionY() + static_cast<float>(d));
        } else {
            const float w = _itemSize.width, sx = _itemSpacing.width, W = getContentSize().width;
            const int e = static_cast<int>(static_cast<int>((i + 1) * w + i * sx) - W);
            const int d = static_cast<int>(e + m * w + (m - 1) * sx);
            if (d > 0) _container->setPositionX(_container->getPositionX() - static_cast<float>(d));
        }
    }
}

void CCXList::gotoTop() {
    settleLayout();
    // The container's origin is its lower-left corner, so the top shows at a negative y when the
    // content is taller: 400 - 1000 = -600.
    _container->setPosition({0, getContentSize().height - _container->getContentSize().height});
}

void CCXList::gotoBottom() {
    settleLayout();
    const float H = getContentSize().height, ch = _container->getContentSize().height;
    // Content shorter than the list has nothing to scroll and stays against the top edge.
    _container->setPositionY(ch > H ? 0 : H - ch);
}

engine::Vec2 CCXList::getContainerPos() const {
    settleLayout();
    return _container->getPosition();
}

void CCXList::setContainerPos(engine::Vec2 p) {
    settleLayout();
    const float H = getContentSize().height, ch = _container->getContentSize().height;
    // Keeps the vertical position between top, H - ch, and bottom, 0; short content is pinned to
    // the top. The x value is taken as given.
    p.y = ch > H ? std::clamp(p.y, H - ch, 0.0f) : H - ch;
    _container->setPosition(p);
}

// Compares addresses only, so the stored pointer is not followed until its row is known to be in
// the list still.
bool CCXList::isTargetRow() const {
    return _touchTarget != nullptr &&
           std::any_of(_items.begin(), _items.end(), [&](const auto& item) { return item.get() == _touchTarget; });
}

void CCXList::dispatchTouch(TTouchEvent phase, engine::Touch* touch, engine::Event* event) {
    if (phase == TTouchBegan) {
        const auto rows = _items;  // a row's callback may change the list
        for (const auto& item : rows) {
            // The search does not stop at the first row that accepts; if several do, the last one
            // becomes the target.
            if (item->ccxTouchBegan(touch, event)) _touchTarget = item.get();
        }
        return;
    }
    if (!isTargetRow()) return;
    engine::Ptr<XListItem> target(static_cast<XListItem*>(_touchTarget));
    if (phase == TTouchMoved) target->ccxTouchMoved(touch, event);
    if (phase == TTouchEnded) {
        // Cleared before the call, since the row's listener may change the list or start something
        // new on it.
        _touchTarget = nullptr;
        target->ccxTouchEnded(touch, event);
    }
}

// Takes every touch inside its area, even one between rows, so that a drag can start anywhere.
bool CCXList::ccxTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!isVisible() || !isAncestorsVisible(this) || !isPointInContentArea(touch->getLocation())) return false;
    if (!_container) return false;
    settleLayout();
    // A touch catches a list that is still gliding or springing back, and the row under the finger
    // is then looked up in a container at rest.
    _container->stopAllActions();
    _autoMove = false;
    _touchTarget = nullptr;
    dispatchTouch(TTouchBegan, touch, event);
    return true;
}

void CCXList::ccxTouchMoved(engine::Touch* touch, engine::Event* event) {
    engine::Ptr<CCXList> hold(this);
    settleLayout();
    if (!_enableScroll) {
        dispatchTouch(TTouchMoved, touch, event);
        return;
    }
    // Outside the list the container stands still and `_lastTouch` keeps the last point inside.
    // The row still gets the movement, so it can drop its highlight.
    if (isPointInContentArea(touch->getLocation())) {
        _moved = true;
        _lastTouch = touch->getLocation();
        moveList(touch->getLocation() - touch->getPreviousLocation());
    }
    dispatchTouch(TTouchMoved, touch, event);
}

// Moves along one axis per step. The position is not limited here: the list can be pulled past its
// ends, and modifyItemPosition() brings it back on release.
void CCXList::moveList(engine::Vec2 delta) {
    const engine::Size list = getContentSize(), content = _container->getContentSize();
    if (!_horizontal && list.width >= content.width) {
        delta.x = 0;
    } else if (_horizontal && list.height >= content.height) {
        delta.y = 0;
    } else {
        // Content that also overflows across the list goes the way of the larger part, in whole
        // units; a tie goes to the vertical. A delta of (3.9, 3.2) compares as 3 and 3 and moves
        // by 3.2 vertically.
        const int ax = std::abs(static_cast<int>(delta.x)), ay = std::abs(static_cast<int>(delta.y));
        if (ax > ay) {
            delta.y = 0;
        } else {
            delta.x = 0;
        }
    }
    _container->setPosition(_container->getPosition() + delta);
}

void CCXList::ccxTouchEnded(engine::Touch* touch, engine::Event* event) {
    engine::Ptr<CCXList> hold(this);
    settleLayout();
    // Springing back and gliding exclude each other: this moves the container only when it is out
    // of place, and the glide below needs it in range.
    modifyItemPosition();
    if (_moved) {
        _moved = false;
        _releaseDelta = touch->getLocation() - _lastTouch;
        const engine::Vec2 p = _container->getPosition();
        const engine::Size list = getContentSize(), content = _container->getContentSize();
        const bool inRange = !_horizontal ? (list.height - content.height <= p.y && p.y <= 0)
                                          : (list.width - content.width <= p.x && p.x <= 0);
        if (inRange) modifyMoveExecute(_releaseDelta);
    }
    // The row comes last because its click may empty the list or drop it.
    dispatchTouch(TTouchEnded, touch, event);
}

// In a vertical list `ch + y` is the container's top edge. With H 400 and ch 1000, y = -650 puts
// it at 350, a gap of 50 at the top, so the container moves up 50; y = 30 leaves a gap at the
// bottom and moves it down 30.
void CCXList::modifyItemPosition() {
    const engine::Vec2 p = _container->getPosition();
    const engine::Size list = getContentSize(), content = _container->getContentSize();
    if (!_horizontal) {
        const float H = list.height, ch = content.height, y = p.y;
        if (ch > H) {
            if (ch + y < H) {
                modifyExecute({0, H - (ch + y)});
            } else if (y > 0) {
                modifyExecute({0, -y});
            }
        } else if (ch + y != H) {
            modifyExecute({0, H - (ch + y)});
        }
    } else {
        const float W = list.width, cw = content.width, x = p.x;
        if (cw > W) {
            if (cw + x < W) {
                modifyExecute({W - (cw + x), 0});
            } else if (x > 0) {
                modifyExecute({-x, 0});
            }
        } else if (x != 0) {
            modifyExecute({-x, 0});
        }
    }
}

void CCXList::modifyExecute(const engine::Vec2& delta) {
    float f = 0.5f;
    if (delta.y != 0) {
        f = 0.5f * static_cast<float>(std::abs(static_cast<int>(delta.y))) / getContentSize().height;
    } else if (delta.x != 0) {
        f = 0.5f * static_cast<float>(std::abs(static_cast<int>(delta.x))) / getContentSize().width;
    }
    // Longer ways take longer, from 0.1 up to 0.5 seconds: 50 units in a list of 400 take 0.1 +
    // 0.0625, and from 320 units on the limit holds.
    const float duration = std::min(0.5f, 0.1f + f);
    _container->runAction(engine::EaseIn::create(engine::MoveBy::create(duration, delta), 0.7f));
}

// Carries the list on after a release, by the distance between the last drag point and the point
// of release. Less than 10 units along the scroll axis starts no glide.
void CCXList::modifyMoveExecute(engine::Vec2 delta) {
    const float along = _horizontal ? delta.x : delta.y;
    if (std::fabs(along) < 10) return;
    const engine::Vec2 move = _horizontal ? engine::Vec2{along, 0} : engine::Vec2{0, along};
    _container->runAction(engine::Sequence::create({engine::EaseIn::create(engine::MoveBy::create(0.5f, move), 0.7f),
                                                    engine::CallFunc::create([this] { setAutoMv(); })}));
}

bool CCXList::outOfRange() const {
    const engine::Vec2 p = _container->getPosition();
    const engine::Size list = getContentSize(), content = _container->getContentSize();
    if (!_horizontal) {
        // Short content counts as out of range even at rest; modifyItemPosition() then finds
        // nothing to move.
        return content.height + p.y < list.height || p.y > 0 || content.height < list.height;
    }
    return content.width + p.x < list.width || p.x > 0 || content.width < list.width;
}

void CCXList::scheduleAutoMove(float) {
    settleLayout();  // rows added in the last frame are laid out once in this one
    if (!_autoMove || !_container) return;
    if (outOfRange()) {
        // Cleared first, so that one correction is started and not another in each frame while it
        // runs.
        _autoMove = false;
        modifyItemPosition();
    }
}

// Rows added since the last frame's update are laid out before they are drawn.
void CCXList::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    settleLayout();
    XControl::visit(renderer, parentTransform);
}

// --- XChoiceList ------------------------------------------------------------------------------------------------

XChoiceList* XChoiceList::create(const engine::Rect& area, engine::Size rowSize, std::function<void(int)> onChoose,
                                 const std::string& bgNormal, const std::string& bgSelected) {
    auto* list = engine::makeInit<XChoiceList>();
    // Backgrounds are read when a row is made, so they are set before any row can be added.
    list->setItemBg(bgNormal, bgSelected);
    list->setup(area, 1, rowSize, 0, 0);
    list->_onChoose = std::move(onChoose);
    // The list's own target serves the choosing; the caller's callback is kept apart in
    // `_onChoose`.
    list->setTarget([list](engine::Node*, int index) { list->choose(index, true); });
    return list;
}

// Highlights the row and turns the others normal. An index without a row changes nothing; choosing
// the same row again renews the highlight but does not call back.
void XChoiceList::choose(int index, bool notify) {
    if (row(index) == nullptr) return;
    const bool changed = index != _chosen;
    _chosen = index;
    for (int i = 0; i < size(); ++i) row(i)->setState(i == index ? 1 : 0);
    // The callback may let go of the list, so it is held until the call returns; the states are
    // already settled by then.
    engine::Ptr<XChoiceList> hold(this);
    if (notify && changed && _onChoose) _onChoose(index);
}

void XChoiceList::ccxTouchEnded(engine::Touch* touch, engine::Event* event) {
    engine::Ptr<XChoiceList> hold(this);
    CCXList::ccxTouchEnded(touch, event);
    // The row's own touch end shows it normal again; the chosen one keeps its selected background.
    if (XListItem* r = row(_chosen)) r->setState(1);
}
