#pragma once

#include <functional>
#include <string>

#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "ui/panel.h"

class CCXList;
namespace proto {
class p_mission_info;
}  // namespace proto

// The chat insert panel: a column of six categories (faces, the own position, equipment, other items, maids and
// missions) beside the chosen category's page. Faces, the position and missions become markup at once; equipment,
// items and maids are asked of the server, whose reply the open chat or friend panel turns into links.

/// The categories of the insert panel.
enum XChatWidgetType : int {
    kWidgetFace = 0,
    kWidgetPos = 1,
    kWidgetEquip = 2,
    kWidgetGeneral = 3,
    kWidgetMaid = 4,
    kWidgetTask = 5,
};

/// What an insert gives its opener: the text shown in the box and the markup sent in its place.
using XChatInsert = std::function<void(const std::string& display, const std::string& markup)>;

/// A cell of the insert panel's lists whose highlight shows while a finger is on it; the list picks the cell.
class XCWidgetCell : public XLayer {
public:
    bool init() override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void setHighlight(bool shown);
    bool highlighted() const { return _highlight && _highlight->isVisible(); }

protected:
    /// The highlight picture, hidden, stretched over `size` from `at`.
    void addHighlight(const std::string& picture, engine::Vec2 at, engine::Size size);

private:
    engine::Sprite* _highlight = nullptr;
};

/// One category cell.
class XChatWidgetItem : public XCWidgetCell {
public:
    static XChatWidgetItem* create(int type);
    explicit XChatWidgetItem(int type) : _type(type) {}
    bool init() override;
    int type() const { return _type; }

private:
    int _type;
};

/// A face of the face page.
class XCWidgetFaceItem : public XCWidgetCell {
public:
    static XCWidgetFaceItem* create(int face);
    explicit XCWidgetFaceItem(int face) : _face(face) {}
    bool init() override;

private:
    int _face;
};

/// A maid's card: picture, quality frame and name; empty when the maid's record is missing.
class XCWidgetMaidItem : public XCWidgetCell {
public:
    static XCWidgetMaidItem* create(int kindId, int level);
    XCWidgetMaidItem(int kindId, int level) : _kindId(kindId), _level(level) {}
    bool init() override;

private:
    int _kindId, _level;
};

/// A mission cell: its kind and name.
class XCWidgetTaskItem : public XCWidgetCell {
public:
    static XCWidgetTaskItem* create(const proto::p_mission_info& mission, const std::string& name);
    XCWidgetTaskItem(const proto::p_mission_info& mission, std::string name);
    bool init() override;

private:
    int _type, _group, _times;
    std::string _name;
};

/// The base of the pages: the page's callback.
class XCWidget : public XLayer {
public:
    XChatInsert _callback;
    CCXList* list() const { return _list; }

protected:
    /// The page's list at (8, 0) with its empty picture shown when no cell was added.
    CCXList* addPageList(float width, int columns, engine::Size cell, engine::Size gaps);
    void showEmpty(const std::string& picture);
    CCXList* _list = nullptr;
};

class XCWidgetFace : public XCWidget {
public:
    static XCWidgetFace* create();
    bool init() override;
};

class XCWidgetPos : public XCWidget {
public:
    static XCWidgetPos* create();
    bool init() override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    engine::Sprite* _pressed = nullptr;
};

class XCWidgetEquip : public XCWidget {
public:
    static XCWidgetEquip* create();
    bool init() override;
};

class XCWidgetGeneral : public XCWidget {
public:
    static XCWidgetGeneral* create();
    bool init() override;
};

class XCWidgetMaid : public XCWidget {
public:
    static XCWidgetMaid* create();
    bool init() override;
};

class XCWidgetTask : public XCWidget {
public:
    static XCWidgetTask* create();
    bool init() override;
};

class XChatWidget : public XPanel {
public:
    static constexpr PanelTag kTag = 10016;
    static XChatWidget* create();
    XChatWidget();
    bool init() override;

    void setCallback(XChatInsert callback) { _callback = std::move(callback); }
    void onListItemSelected(int index);
    void onWidgetSelected(const std::string& display, const std::string& markup);
    XCWidget* page() const { return _page; }

private:
    CCXList* _categories = nullptr;
    XCWidget* _page = nullptr;
    XChatInsert _callback;
};
