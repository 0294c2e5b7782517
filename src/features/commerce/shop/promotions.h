#pragma once

#include <cstdint>
#include <string>

#include "features/commerce/shop/amount_dialog.h"
#include "protocol/messages/shop/p_promotion_goods_info.h"
#include "ui/layer.h"

class XRichEdit;

namespace items {
class XBagItem;
}

// Time-limited promotion offers of the mall: an item sold for gold at a promotion price beside its struck list
// price, with the units left and the time to its end; and the dialog that buys a number of units of one.

namespace commerce {

/// The horizontal scale of the strike bar over a price: by its digits up to five; nothing above (the bar keeps
/// its scale).
int strikeScale(std::int64_t price);
/// The countdown text of an offer that ends in `left` seconds: days and hours from a day on, else hours, minutes
/// and seconds; empty once it has ended.
std::string promotionCountdown(std::int64_t left);

class XPromotionItem : public XLayer {
public:
    static XPromotionItem* create();
    bool init() override;

    void setData(const proto::p_promotion_goods_info& offer);
    void updateTime(float dt);
    void onButtonClickBuy();
    void onBagItemSelect();

    const proto::p_promotion_goods_info& offer() const { return _offer; }
    XTextNode* countdownLabel() const { return _countdown; }
    XButton* buyButton() const { return _buy; }

private:
    proto::p_promotion_goods_info _offer;
    items::XBagItem* _cell = nullptr;
    engine::Sprite* _badge = nullptr;
    XTextNode* _name = nullptr;
    XRichEdit* _desc = nullptr;
    XTextNode* _listPrice = nullptr;
    engine::Sprite* _strike = nullptr;
    XTextNode* _price = nullptr;
    XTextNode* _countdown = nullptr;
    XButton* _buy = nullptr;
    bool _timing = false;
};

class XPromotionBuy : public XAmountDialog {
public:
    static constexpr PanelTag kTag = 15053;
    static XPromotionBuy* create();
    XPromotionBuy();
    bool init() override;

    void SetBuyGood(const proto::p_promotion_goods_info& offer);
    void updateInfo() override;
    void updateMoney(std::int64_t total);
    void onButtonBuy() override;
    void send_shop_buy();

    XTextNode* listTotalLabel() const { return _listTotal; }

private:
    proto::p_promotion_goods_info _offer;
    int _max = 200;
    XTextNode* _listTotal = nullptr;
    engine::Sprite* _strike = nullptr;
};

}  // namespace commerce
