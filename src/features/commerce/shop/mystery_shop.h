#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "features/commerce/shop/shop_rules.h"
#include "protocol/messages/shop/m_shenmi_shop_add_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/panel.h"

namespace proto {
class m_shenmi_shop_refresh_toc;
class m_shenmi_shop_add_toc;
}  // namespace proto

class XRichEdit;

// The mystery shop: packs of goods whose stock is renewed at fixed hours of the day. The panel counts down to the
// next renewal hour and asks for the goods again when it comes; the player may renew at once (three times free, then
// for a rising price) and open up to two extra slots. Below the goods stand the amounts of every currency they cost.

namespace commerce {

class XMallItem;

/// No renewal hours: the stock is never renewed by the clock, and the panel never asks for it again.
inline constexpr std::int64_t kNoRenewal = -1;
/// Seconds from `secondsOfDay` to the next renewal hour of the list; after the last hour of the day, to the first
/// hour of the next day. kNoRenewal for an empty list.
std::int64_t secondsToRenewal(const std::vector<int>& hours, std::int64_t secondsOfDay);

/// One offer of an extra slot.
class XShenmiItem : public XLayer {
public:
    static XShenmiItem* create();
    bool init() override;
    /// 1 shows the first offer's text, 2 the second's; anything else changes nothing.
    void setData(int n);
    void onButtonBuy();

private:
    XRichEdit* _text = nullptr;
};

class XShopShenmiLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 15054;
    static XShopShenmiLayer* create();
    XShopShenmiLayer();
    bool init() override;

    void SetShopType(int type);
    void onButtonUpdate();
    void updateTime(float dt);
    void recv_shop_all_goods(const proto::m_shop_all_goods_toc& reply);
    void recv_shop_buy(const proto::m_shop_buy_toc& reply);
    void event_money_change();

    CCXList* list() const { return _list; }
    std::int64_t secondsLeft() const { return _secondsLeft; }
    const std::vector<int>& currencies() const { return _currencies; }
    XButton* renewButton() const { return _renew; }
    XTextNode* amountLabel(int index) const { return _amounts[index]; }
    XTextNode* captionLabel(int index) const { return _captions[index]; }
    XRichEdit* countdown() const { return _countdown; }

private:
    void computeCountdown();
    static void greyIfSoldOut(XMallItem* row);

    std::int64_t _secondsLeft = 0;
    std::vector<int> _currencies;
    CCXList* _list = nullptr;
    XButton* _renew = nullptr;
    XRichEdit* _countdown = nullptr;
    std::array<engine::Sprite*, 6> _backs{};
    std::array<engine::Sprite*, 6> _icons{};
    std::array<XTextNode*, 6> _amounts{};
    std::array<XTextNode*, 6> _captions{};
};

}  // namespace commerce
