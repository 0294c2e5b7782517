#pragma once

#include "features/items/source_panels.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"

// The whole quality route of one equipment: a cell for every quality step from its item's first quality to the
// highest it can reach, and for the step chosen what reaching it consumes, each material with where to get it.
// While it is open the boost panel is hidden.

namespace items {

class XBagItem;

/// A material row of the route screen.
class XBoostQualityUpLineItem : public XMaterialRow {
public:
    static XBoostQualityUpLineItem* create();
    XBoostQualityUpLineItem();
    void onButtonGoTo() const { goTo(); }
};

class XBoostQualityUpLineLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 15025;
    static XBoostQualityUpLineLayer* create();
    XBoostQualityUpLineLayer();
    ~XBoostQualityUpLineLayer() override;
    bool init() override;

    void setSelectGoods(const proto::p_goods& goods);
    void onListItemSelected(XBagItem* cell);
    void ShowConsumeItem(const proto::p_goods& step);
    /// Empties the decoration node, which is all it does.
    void SetGoodsQuality(engine::Node* node, const proto::p_goods& goods);

    CCXList* route() const { return _route; }
    CCXList* materials() const { return _materials; }
    XBagItem* selected() const { return _selected; }

private:
    proto::p_goods _goods;
    std::vector<data::XEquipQualityupNeedItem> _needs;
    engine::Node* _decoration = nullptr;
    CCXList* _route = nullptr;
    CCXList* _materials = nullptr;
    XTextNode* _header = nullptr;
    XBagItem* _selected = nullptr;
};

}  // namespace items
