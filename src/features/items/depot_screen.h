#pragma once

#include <vector>

#include "protocol/messages/items/m_depot_extened_toc.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "ui/panel.h"

namespace proto {
class m_goods_update_toc;
class m_depot_store_toc;
class m_depot_out_toc;
class m_depot_extened_toc;
}  // namespace proto

// The depot screen: the depot's goods beside the bag's, by page (equipment, other goods), with their counters and
// sort buttons. Tapping a cell opens its detail pop-up, whose buttons store or take out.

namespace items {

class XBagItem2;

enum XWareHousePages : int { kDepotEquipment = 1, kDepotGoods = 2 };
enum XListType : int { kBothLists = 0, kBagListOnly = 1, kDepotListOnly = 2 };

class XWareHouseLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 15071;
    static XWareHouseLayer* create();
    XWareHouseLayer();
    bool init() override;

    void setChild(int page, int lists);
    void OnButtonClickEquip() { setChild(kDepotEquipment, kBothLists); }
    void OnButtonClickGeneral() { setChild(kDepotGoods, kBothLists); }
    void OnButtonClickWareHouseSort();
    void OnButtonClickBagSort();
    void onListItemSelectedWareHouse(XBagItem2* cell);
    void onListItemSelectedBag(XBagItem2* cell);

    void recv_goods_update(const proto::m_goods_update_toc& reply);
    void recv_depot_extened(const proto::m_depot_extened_toc& reply);
    /// The depot cache has taken the stored or taken-out goods already; the screen shows them.
    void recv_depot_store(const proto::m_depot_store_toc& reply);
    void recv_depot_out(const proto::m_depot_out_toc& reply);

    CCXList* depotList() const { return _depot; }
    CCXList* bagList() const { return _bag; }

private:
    void onListItemSelected(XBagItem2* cell, bool depot);

    int _page = kDepotEquipment;
    bool _sort = false;
    XBagItem2* _selected = nullptr;
    XTabHost* _tabs = nullptr;
    CCXList* _depot = nullptr;
    CCXList* _bag = nullptr;
    XTextNode* _depotCount = nullptr;
    XTextNode* _bagCount = nullptr;
};

}  // namespace items
