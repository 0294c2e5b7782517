#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/sprite.h"
#include "ui/button.h"
#include "ui/clip_node.h"
#include "ui/control.h"
#include "ui/tap_guard.h"

// The scrolling list and grid of nearly every screen: rows wrap ordinary nodes, lie in a grid inside a clipped
// container and can be dragged; a release snaps the content back into range and a flick glides it on. A tap on a
// row reports its content node and index.
//
// Adding a row places it at once, relative to the container's top edge, where it will show; the rest of the layout
// (the container's size and the rows' places within it, which all move when the grid gains a line) is done once, at
// the next frame or at the first read of a row, the container or the scroll position, so that filling a list of n
// rows costs n placements rather than n * n.

enum TTouchEvent { TTouchBegan = 0, TTouchMoved = 1, TTouchEnded = 2 };

class XListItem : public XControl {
public:
    using Target = std::function<void(engine::Node* content, int index)>;

    static XListItem* create(int index, const engine::Size& size, engine::Node* content, const std::string& bgNormal,
                             const std::string& bgSelected, XTextureResType type = XTextureResType::Image);
    using XControl::init;
    bool init(const engine::Size& size);
    void setState(int state);
    int getState() const { return _state; }
    void notifyListener();
    void setTarget(Target target) { _target = std::move(target); }
    engine::Node* content() const { return _content.get(); }
    int index() const { return _index; }

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

private:
    Target _target;
    engine::Sprite* _sprites[2] = {nullptr, nullptr};
    engine::Ptr<engine::Node> _content;
    int _state = 0;
    int _index = 0;
    engine::Vec2 _moveSum;
    XTapGuard _tapGuard;
};

class XListScrollBar : public XControl {
public:
    static XListScrollBar* create();
    bool init() override;
    void attach(XControl* list, XControl* container);
    void setShowScrollBar(bool show) { _shown = show; }
    void update(float dt) override;

private:
    engine::Sprite* _thumb = nullptr;
    XControl* _container = nullptr;
    bool _shown = false;
};

class CCXListContainer : public XControl {
public:
    static CCXListContainer* create();
    bool init() override;
};

class CCXList : public XControl {
public:
    using Target = std::function<void(engine::Node* content, int index)>;
    static constexpr int kGlideTag = 99;

    static CCXList* create();
    CCXList();
    ~CCXList() override;

    void setup(const engine::Rect& rect, int columns, const engine::Size& itemSize, float spacingX, float spacingY);
    void addItem(engine::Node* node);
    void resetList();
    /// Lays the rows out when rows were added since the last layout.
    void settleLayout() const;
    /// Rows placed since the list was made: the work its layouts have done.
    std::size_t rowsPlaced() const { return _rowsPlaced; }
    void reset();
    void setItemSize(const engine::Size& size);
    void setItemBg(const std::string& normal, const std::string& selected) {
        _itemBgNormal = normal, _itemBgSelected = selected;
    }
    void setScrollBarVisible(bool visible);
    void setIsEnbleScroll(bool enable) { _enableScroll = enable; }
    void setTarget(Target target) { _target = std::move(target); }
    engine::Node* getItem(int index) const;
    engine::Node* getItem(int row, int column) const;
    void getItemCount(int& rows, int& columns) const;
    int size() const { return static_cast<int>(_items.size()); }
    bool setSelect(engine::Node* content);
    bool setSelect(int index);
    void topItem(engine::Node* content);
    void setListPos(engine::Node* content);
    void gotoTop();
    void gotoBottom();
    engine::Vec2 getContainerPos() const;
    void setContainerPos(engine::Vec2 p);
    void setAutoMv() { _autoMove = true; }
    XListItem* row(int index) const;
    CCXListContainer* container() const {
        settleLayout();
        return _container;
    }

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

    bool _horizontal = false;

protected:
    void layOut() const;
    void placeRow(std::size_t index, float containerHeight) const;
    void dispatchTouch(TTouchEvent phase, engine::Touch* touch, engine::Event* event);
    void moveList(engine::Vec2 delta);
    void modifyItemPosition();
    void modifyExecute(const engine::Vec2& delta);
    void modifyMoveExecute(engine::Vec2 delta);
    void scheduleAutoMove(float dt);
    bool isTargetRow() const;
    bool outOfRange() const;

    Target _target;
    bool _autoMove = false;
    engine::Vec2 _lastTouch;
    engine::Vec2 _releaseDelta;
    bool _moved = false;
    std::string _itemBgNormal, _itemBgSelected;
    engine::Node* _innerNode = nullptr;
    XClipRect* _clipNode = nullptr;
    CCXListContainer* _container = nullptr;
    XListScrollBar* _scrollBar = nullptr;
    int _columns = 1;
    engine::Size _itemSize;
    engine::Size _itemSpacing;
    bool _enableScroll = true;
    std::vector<engine::Ptr<XListItem>> _items;
    mutable bool _layoutStale = false;
    mutable std::size_t _rowsPlaced = 0;
};

/// A list of which one row is chosen at a time: the chosen row keeps its selected background and `onChoose(index)`
/// is called when the player picks another.
class XChoiceList : public CCXList {
public:
    static XChoiceList* create(const engine::Rect& area, engine::Size rowSize, std::function<void(int)> onChoose,
                               const std::string& bgNormal, const std::string& bgSelected);
    /// Chooses a row from code; `notify` calls `onChoose`.
    void choose(int index, bool notify = false);
    int chosen() const { return _chosen; }
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    std::function<void(int)> _onChoose;
    int _chosen = -1;
};
