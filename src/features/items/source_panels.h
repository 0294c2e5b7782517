#pragma once

#include <vector>

#include "features/items/boost/quality_up_rules.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/list.h"
#include "ui/panel.h"

namespace data {
struct XItemSuperLinkData;
struct XSuitData;
}  // namespace data

// Background knowledge about an item type inside the item screens: the suits it belongs to with the pieces the
// role wears, the materials consumed to reach its quality step, and where it can be obtained, each place with a
// button that jumps there. The detail pop-ups toggle them in place of their attributes and the bag's info panel
// shows two of them as tabs.

namespace items {

/// Where a suit or how-to-obtain panel is shown: a bag info tab, a detail pop-up's side, the companion screens.
enum XLinkType : int { kLinkBagInfo = 0, kLinkDetails = 1, kLinkMaid = 2 };

class XEquipSuit : public XPanel {
public:
    static XEquipSuit* create();
    bool init() override;
    void setInfo(int typeId, int link);
    CCXList* list() const { return _list; }

private:
    CCXList* _list = nullptr;
};

class XEquipSuitItem : public XLayer {
public:
    static XEquipSuitItem* create();
    bool init() override;
    void SetSuitItem(const data::XSuitData* suit, int link);
};

/// One material row: the goods cell, its name in its quality's colour, the first where-to-get link's text and
/// difficulty, the needed count and the go button. The quality line's rows and the route screen's rows differ only
/// in where these stand.
struct MaterialRowLook {
    std::string background;
    engine::Vec2 cell{15, 8};
    float cellScale = 1;
    engine::Vec2 name{110, 65};
    float nameSize = 26;
    engine::Vec2 count{110, 11};
    engine::Vec2 desc{110, 40};
    engine::Vec2 hard{240, 65};
    float hardScale = 1;
    XButtonPictures go;
    engine::Vec2 goAt{310, 20};
    float goScale = 1;
};

class XMaterialRow : public XLayer {
public:
    bool init() override;
    /// Fills the row for one need; the count stays empty with hideCount.
    void SetInfo(const data::XEquipQualityupNeedItem& need, bool hideCount);
    /// The go button, shown only when the material's first link leads somewhere.
    XButton* goButton() const { return _go; }

protected:
    explicit XMaterialRow(MaterialRowLook look) : _look(std::move(look)) {}
    /// Runs the material's first where-to-get link.
    void goTo() const;

private:
    MaterialRowLook _look;
    XButton* _go = nullptr;
    std::string _event;
};

/// Fills the list with one row of the given class for each material that reaching the goods' step consumed
/// (list emptied first), and returns those materials.
template <class Row>
ConsumedRows listConsumedRows(CCXList& list, const proto::p_goods& goods) {
    list.reset();
    auto rows = consumedRows(goods);
    for (const auto& need : rows.needs) {
        auto* row = Row::create();
        row->SetInfo(need, rows.hideCount);
        list.addItem(row);
    }
    return rows;
}

/// A row of the quality line.
class XEquipQualitylineItem : public XMaterialRow {
public:
    static XEquipQualitylineItem* create();
    XEquipQualitylineItem();
    void onButtonClickGo() const { goTo(); }
};

class XEquipQualityline : public XPanel {
public:
    static XEquipQualityline* create();
    bool init() override;
    void ShowConsumeItem(const proto::p_goods& goods);
    /// Empties the decoration node, which is all it does.
    void SetGoodsQuality(engine::Node* node, const proto::p_goods& goods);
    CCXList* list() const { return _list; }

private:
    engine::Node* _decoration = nullptr;
    CCXList* _list = nullptr;
    std::vector<data::XEquipQualityupNeedItem> _needs;
};

class XItemGetWay : public XPanel {
public:
    static XItemGetWay* create();
    XItemGetWay();
    bool init() override;
    void setInfo(int typeId, int link);
    CCXList* list() const { return _list; }

private:
    CCXList* _list = nullptr;
};

class XItemGetWayItem : public XLayer {
public:
    static XItemGetWayItem* create();
    bool init() override;
    void SetSuperLinkItem(const data::XItemSuperLinkData* link, int kind);
    void onButtonClickGo();

private:
    std::string _event;
};

}  // namespace items
