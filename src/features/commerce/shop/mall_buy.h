#pragma once

#include "features/commerce/shop/amount_dialog.h"
#include "features/commerce/shop/shop_rules.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/shop/p_shop_goods_info.h"

// The purchase dialog of a shop's goods: the amount, the total by the goods' price rule against the balance in its
// currency, and the purchase (or, for the mall's silver exchange, the exchange). Opened by the buy button of a mall,
// mystery-shop or currency-shop row; the shop that is open handles the reply.

namespace commerce {

class XMallBuy : public XAmountDialog {
public:
    static constexpr PanelTag kTag = 15051;
    static XMallBuy* create();
    XMallBuy();

    /// Loads the goods and computes everything; the opener shows the dialog after it.
    void SetBuyGood(const proto::p_shop_goods_info& goods);
    void updateInfo() override;
    void updateMoney(std::int64_t total);
    void onButtonAdd() override;
    void onButtonSub() override;
    void onButtonBuy() override;
    void send_shop_buy();

    const ChosenPrice& price() const { return _rule; }
    std::int64_t total() const { return _total; }

    /// Written with the amount of each silver exchange sent.
    static int _silverBuyTimes;

private:
    proto::p_shop_goods_info _goods;
    ChosenPrice _rule;
    std::int64_t _total = 0;
    bool _fixedAmount = false;
};

}  // namespace commerce
