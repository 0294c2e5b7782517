#pragma once

#include "features/commerce/shop/shop_rules.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/layer.h"

// The currency shop: a mall page of the goods of shop 20001, paid in dovrak, which another screen embeds, with the
// player's dovrak under the list.

namespace commerce {

class XMallItem;

class XMallDVKT : public XLayer {
public:
    static XMallDVKT* create();
    XMallDVKT();
    bool init() override;

    void SetShopType(int type);
    void recv_shop_all_goods(const proto::m_shop_all_goods_toc& reply);
    void recv_shop_buy(const proto::m_shop_buy_toc& reply);
    void event_money_change();

    CCXList* list() const { return _list; }
    XMallItem* row(int index) const;
    XTextNode* amountLabel() const { return _amount; }

private:
    int _shopType = 0;
    CCXList* _list = nullptr;
    engine::Sprite* _back = nullptr;
    engine::Sprite* _icon = nullptr;
    XTextNode* _amount = nullptr;
};

}  // namespace commerce
