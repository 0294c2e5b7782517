#pragma once

#include <vector>

#include "features/items/bag_rules.h"
#include "ui/panel.h"

// The bag screen: the equipment (worn and in the bag) or the other goods as a grid of cells, the used and total
// cells, the money, and beside the grid the info panel of the selected goods. It sorts the client's own cell order
// and has a multi-sell mode in which several cells are ticked and sold at once.

namespace items {

class XBagItem2;
class XInfoLayer;

class XBagLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 12001;
    static XBagLayer* create();
    XBagLayer();
    ~XBagLayer() override;
    bool init() override;
    void setVisible(bool visible) override;

    void setChild(int page);
    void OnButtonClickSort();
    void upDataBagItem() { setChild(_page); }
    void ResetMoney();
    void onListItemSelected(XBagItem2* cell);
    /// Multi-sell: enter it, tick every cheap cell, sell the ticked cells.
    void SellStateLink(int type);
    void SelectStateLink();
    void SellOkStateLink();

    int page() const { return _page; }
    int mode() const { return _mode; }
    const proto::p_goods& selected() const { return _selected; }
    CCXList* grid() const { return _grid; }

private:
    std::vector<XBagItem2*> cells() const;
    void reportTicks();

    int _page = kBagEquipment;
    int _mode = 0;
    bool _selectAll = false;
    bool _sort = false;
    bool _shown = false;
    proto::p_goods _selected;
    XBagItem2* _selectedCell = nullptr;
    engine::Vec2 _savedPosition{-1, -1};
    XTabHost* _tabs = nullptr;
    XTextNode* _used = nullptr;
    XTextNode* _gold = nullptr;
    XTextNode* _goldBind = nullptr;
    XTextNode* _silver = nullptr;
    CCXList* _grid = nullptr;
    engine::Sprite* _empty = nullptr;
    XButton* _sortButton = nullptr;
    XInfoLayer* _info = nullptr;
};

/// The side panel of the bag: the selected goods' details with boost-or-use, sell and the multi-sell controls.
class XInfoLayer : public XLayer {
public:
    static constexpr int kTag = 12003;
    static XInfoLayer* create();
    bool init() override;
    void setGoodInfo(const proto::p_goods& goods);
    /// Shows a tab: 1 attributes, 2 where to get, 3 suits.
    void setChild(int page);
    void UpSellState(int silver, int count);
    XTabHost* tabs() const { return _tabs; }

    void onButtonDaZao();
    void OnButtonClickSell();
    void OnButtonClickSelectAll();
    void OnButtonClickAskOk();

private:
    void showMultiSell(bool on);

    proto::p_goods _goods;
    engine::Node* _page = nullptr;
    XTabHost* _tabs = nullptr;
    XButton* _boostOrUse = nullptr;
    XButton* _sell = nullptr;
    XButton* _selectAll = nullptr;
    XButton* _confirm = nullptr;
    std::vector<engine::Node*> _multiSell;
    XTextNode* _count = nullptr;
    XTextNode* _sum = nullptr;
};

/// Sells part of one stack.
class XBagSellLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 2052;
    static XBagSellLayer* create();
    XBagSellLayer();
    bool init() override;
    void SetBuyGood(const proto::p_goods& goods);
    void setCount(int count);
    void OnButtonClickSell();

    int count() const { return _count; }

private:
    void updateInfo();

    proto::p_goods _goods;
    int _price = 0;
    int _count = 1;
    XTextNode* _name = nullptr;
    XTextNode* _countLabel = nullptr;
    XTextNode* _priceLabel = nullptr;
    XTextNode* _owned = nullptr;
    engine::Node* _cellHolder = nullptr;
};

}  // namespace items
