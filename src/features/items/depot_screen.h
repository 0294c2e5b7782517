#pragma once

#include <vector>

#include "ui/panel.h"

// The depot screen: the depot's goods beside the bag's, by page (equipment, other goods), with their counters and
// sort buttons. Tapping a cell opens its detail pop-up, whose buttons store or take out.

namespace items {

class XBagItem2;

enum XListType : int { kBothLists = 0, kBagListOnly = 1, kDepotListOnly = 2 };

class XWareHouseLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 15071;
    static XWareHouseLayer* create();
    XWareHouseLayer();
    bool init() override;

    void setChild(int page, int lists);
    void OnButtonClickWareHouseSort();
    void OnButtonClickBagSort();
    void onListItemSelected(XBagItem2* cell, bool depot);

    CCXList* depotList() const { return _depot; }
    CCXList* bagList() const { return _bag; }

private:
    int _page = 1;
    bool _sort = false;
    XBagItem2* _selected = nullptr;
    XTabHost* _tabs = nullptr;
    CCXList* _depot = nullptr;
    CCXList* _bag = nullptr;
    XTextNode* _depotCount = nullptr;
    XTextNode* _bagCount = nullptr;
};

}  // namespace items
