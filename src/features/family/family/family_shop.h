#pragma once

#include "features/commerce/shop/amount_dialog.h"
#include "features/commerce/shop/shop_rules.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/shop/p_shop_goods_info.h"
#include "ui/panel.h"

class XRichEdit;

// The family shop: the goods of shop 10002 in two columns, sold mostly for family contribution, each unit dearer
// than the last by its price rule; a row's buy button opens the purchase dialog, where the total of the chosen
// amount is priced unit by unit and compared with what the player holds of its currency.

namespace family {

class XFamilyShopItem : public XLayer {
public:
    static XFamilyShopItem* create();
    bool init() override;
    void setData(const proto::p_shop_goods_info& goods);
    void onButtonBuy();

    proto::p_shop_goods_info& goods() { return _goods; }
    XTextNode* priceLabel() const { return _price; }
    XTextNode* secondPriceLabel() const { return _secondPrice; }

private:
    proto::p_shop_goods_info _goods;
    items::XBagItem* _cell = nullptr;
    XTextNode* _name = nullptr;
    XRichEdit* _desc = nullptr;
    engine::Sprite* _priceIcon = nullptr;
    XTextNode* _price = nullptr;
    engine::Sprite* _secondIcon = nullptr;
    XTextNode* _secondPrice = nullptr;
};

class XFamilyShop : public XPanel {
public:
    static XFamilyShop* create();
    XFamilyShop();
    bool init() override;

    void SetFamilyShopType(int type);
    void send_FamilyShop_all_goods(int type);
    void recv_FamilyShop_all_goods(const proto::m_shop_all_goods_toc& reply);
    void recv_FamilyShop_buy(const proto::m_shop_buy_toc& reply);
    void event_money_change();
    void onButtonHelp();

    CCXList* list() const { return _list; }
    XFamilyShopItem* row(int index) const;
    int rowCount() const;
    XTextNode* contributionLabel() const { return _contribution; }

private:
    int _type = 0;
    CCXList* _list = nullptr;
    XTextNode* _contribution = nullptr;
};

class XFamilyShopBuyLayer : public commerce::XAmountDialog {
public:
    static XFamilyShopBuyLayer* create();
    XFamilyShopBuyLayer();

    void SetBuyGood(const proto::p_shop_goods_info& goods);
    void updateInfo() override;
    void updateMoney(std::int64_t total);
    void onButtonBuy() override;
    void send_FamilyShop_buy();

    const commerce::ChosenPrice& price() const { return _rule; }
    std::int64_t total() const { return _total; }
    /// What the dialog compares a total in the kind with: the own contribution for the family's currency.
    static std::int64_t balance(int kind);

private:
    proto::p_shop_goods_info _goods;
    commerce::ChosenPrice _rule;
    std::int64_t _total = 0;
};

}  // namespace family
