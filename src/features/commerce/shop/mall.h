#pragma once

#include <array>
#include <vector>

#include "features/commerce/shop/shop_rules.h"
#include "protocol/messages/login_system/m_system_reward_silver_exchange_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_panel_toc.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/shop/p_shop_goods_info.h"
#include "ui/layer.h"

namespace proto {
class m_promotion_info_toc;
class m_promotion_buy_toc;
class m_system_reward_silver_panel_toc;
class m_system_reward_silver_exchange_toc;
}  // namespace proto

class XRichEdit;

namespace items {
class XBagItem;
}

// The mall, page 1 of the shop: the goods of one shop in two columns, two promotion offers above them and the
// balances of the shop's currencies at the bottom. A row shows one goods with its normal price and, when it has one,
// its VIP price; its buy button opens the purchase dialog. The mall's own shop ends with the silver exchange.

namespace commerce {

class XPromotionItem;

/// One goods of a shop with its prices and its buy button; also the row of the mystery and currency shops.
class XMallItem : public XLayer {
public:
    static XMallItem* create();
    bool init() override;

    void setData(const proto::p_shop_goods_info& goods);
    void onButtonBuy();
    /// Greys the cell and disables the buy button.
    void setSoldOut();

    const proto::p_shop_goods_info& goods() const { return _goods; }
    proto::p_shop_goods_info& goods() { return _goods; }
    items::XBagItem* cell() const { return _cell; }
    XButton* buyButton() const { return _buy; }
    XTextNode* priceLabel() const { return _priceLabel; }
    XTextNode* vipPriceLabel() const { return _vipLabel; }
    engine::Sprite* vipIcon() const { return _vipIcon; }

private:
    proto::p_shop_goods_info _goods;
    items::XBagItem* _cell = nullptr;
    XTextNode* _pack = nullptr;
    XTextNode* _name = nullptr;
    XRichEdit* _desc = nullptr;
    engine::Sprite* _priceIcon = nullptr;
    XTextNode* _priceLabel = nullptr;
    engine::Sprite* _vipIcon = nullptr;
    XTextNode* _vipLabel = nullptr;
    XButton* _buy = nullptr;
};

/// A purchase reply applied to a shop's list: the notice goods toast, the first row of the reply's goods takes the
/// units bought (rows of another kind are passed over), greyed and disabled once sold out when `greySoldOut`, and the
/// silver-drop goods play their effect.
void applyPurchaseReply(CCXList* list, const proto::m_shop_buy_toc& reply, bool greySoldOut);

class XMall : public XLayer {
public:
    static XMall* create();
    XMall();
    bool init() override;

    void SetShopType(int type);
    void send_shop_all_goods(int type);
    void send_m_promotion_info_toc();

    void recv_shop_all_goods(const proto::m_shop_all_goods_toc& reply);
    void recv_shop_buy(const proto::m_shop_buy_toc& reply);
    void recv_m_promotion_info_toc(const proto::m_promotion_info_toc& reply);
    void recv_m_promotion_buy_toc(const proto::m_promotion_buy_toc& reply);
    void recv_m_system_reward_silver_panel_toc(const proto::m_system_reward_silver_panel_toc& reply);
    void recv_m_system_reward_silver_exchange_toc(const proto::m_system_reward_silver_exchange_toc& reply);
    void event_money_change();

    int shopType() const { return _shopType; }
    CCXList* list() const { return _list; }
    /// The row at the index, in list order.
    XMallItem* row(int index) const;
    XPromotionItem* promotion(int index) const { return _promotions[index]; }
    XTextNode* balanceLabel(int index) const { return _balanceLabels[index]; }

private:
    void showBalances(int type, bool icons);

    int _shopType = 0;
    CCXList* _list = nullptr;
    std::array<XPromotionItem*, 2> _promotions{};
    std::array<engine::Sprite*, 2> _placeholders{};
    std::array<engine::Sprite*, 2> _balanceBacks{};
    std::array<engine::Sprite*, 2> _balanceIcons{};
    std::array<XTextNode*, 2> _balanceLabels{};
};

}  // namespace commerce
