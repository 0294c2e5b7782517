#pragma once

#include <vector>

#include "features/items/bag_rules.h"
#include "features/items/info_side.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_akey_replace_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/items/p_sell_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/panel.h"
#include "ui/text_entry.h"

namespace proto {
class m_bag_update_toc;
class m_goods_update_toc;
class m_equip_load_toc;
class m_equip_unload_toc;
class m_equip_akey_replace_toc;
class p_sell_info;
}  // namespace proto

// The bag screen: the equipment (worn and in the bag) or the other goods as a grid of cells, the used and total
// cells, the money, and beside the grid the info panel of the selected goods. It sorts the client's own cell order
// and has a multi-sell mode in which several cells are ticked and sold at once.

namespace items {

class XBagItem2;

class XBagLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 12001;
    static XBagLayer* create();
    XBagLayer();
    ~XBagLayer() override;
    bool init() override;
    void setVisible(bool visible) override;

    void setChild(int page);
    /// The tabs: forget the selected goods and show equipment, other goods or fragments.
    void OnButtonClickEquip();
    void OnButtonClickGeneral();
    void OnButtonClickSuiPian();
    void OnButtonClickSort();
    void upDataBagItem() { setChild(_page); }
    void ResetMoney();

    // Goods, bag and equipment changes show the current page again; a money change redraws the money.
    void recv_bag_update(const proto::m_bag_update_toc& reply);
    void recv_goods_update(const proto::m_goods_update_toc& reply);
    void recv_equip_load(const proto::m_equip_load_toc& reply);
    void recv_equip_unload(const proto::m_equip_unload_toc& reply);
    void recv_equip_akey_replace(const proto::m_equip_akey_replace_toc& reply);
    void event_money_change(void* data);
    void onListItemSelected(XBagItem2* cell);
    /// Multi-sell: enter it, tick every cheap cell, sell the ticked cells.
    void SellStateLink(int type);
    void SelectStateLink();
    void SellOkStateLink();
    void send_bag_sell(const std::vector<proto::p_sell_info>& sold);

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

/// Sells part of one stack; the count is typed or stepped with the plus and minus buttons.
class XBagSellLayer : public XPanel, public XTextFieldDelegate {
public:
    static constexpr PanelTag kTag = 2052;
    static XBagSellLayer* create();
    XBagSellLayer();
    bool init() override;
    void SetBuyGood(const proto::p_goods& goods);
    void setCount(int count);
    void onButtonAdd() { setCount(_count + 1); }
    void onButtonSub() { setCount(_count - 1); }
    void OnButtonClickSell();
    void onButtonClose();
    bool onTextFieldInputText(XTextField* field, const std::string& text) override;
    bool onTextFieldInputBackward(XTextField* field, const std::string& text) override;

    int count() const { return _count; }
    XTextField* countField() const { return _countField; }

private:
    void updateInfo();
    /// The price label: silver for the whole count.
    void updateMoney(long long total);

    proto::p_goods _goods;
    int _price = 0;
    int _count = 1;
    XTextNode* _name = nullptr;
    XTextField* _countField = nullptr;
    XTextNode* _priceLabel = nullptr;
    XTextNode* _owned = nullptr;
    engine::Node* _cellHolder = nullptr;
};

}  // namespace items
