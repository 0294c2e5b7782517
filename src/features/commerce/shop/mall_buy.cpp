/*
 * Loads one goods into the amount dialog and sends its purchase. SetBuyGood stores the goods and
 * picks the price rule, then updateInfo limits the amount and passes the total to updateMoney,
 * which compares it with the balance in the rule's currency. The stored goods, rule and amount are
 * what send_shop_buy later puts in its request, so SetBuyGood has to run before the dialog is
 * used.
 */
#include "features/commerce/shop/mall_buy.h"

#include "data/item_table.h"
#include "features/commerce/commerce_host.h"
#include "features/items/bag_cache.h"
#include "features/services/game_services.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_exchange_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_shop_buy_tos.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/shop/p_shop_goods_info.h"
#include "ui/layer_manager.h"
#include "ui/text_field.h"

namespace commerce {

namespace {

constexpr TextId kBagFull{11002100};
constexpr TextId kAmountFixed{11002513};
// Must equal XShopShenmiLayer::kTag. With another value the open panel would not be found and the
// pack amounts would become adjustable.
constexpr PanelTag kMysteryShopTag = 15054;

bool mysteryShopOpen() {
    return LayerManager::Instance()->getDialogByTag(kMysteryShopTag) != nullptr;
}

}  // namespace

int XMallBuy::_silverBuyTimes = 0;

XMallBuy* XMallBuy::create() {
    return createScreen<XMallBuy>();
}

XMallBuy::XMallBuy() : XAmountDialog(AmountDialogLayout{}) {
    setTag(kTag);
}

void XMallBuy::SetBuyGood(const proto::p_shop_goods_info& goods) {
    _goods = goods;
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    showGoods(goods.m_type_id, nullptr, 0, item ? item->name : std::string());
    // The rule is chosen once per load, by the VIP level of that moment. The request takes its
    // currency and VIP flag from the same rule, so it matches the price shown.
    _rule = chosenPrice(goods, commerceHost().vipLevel());
    if (mysteryShopOpen()) {
        // The mystery shop sells whole packs: the amount is the pack's size.
        _fixedAmount = true;
        _field->setString(std::to_string(goods.m_stock));
    }
    // Read after the pack size is written, because the field is the source of the starting amount.
    _amount = _field->getInt();
    updateInfo();
}

void XMallBuy::updateInfo() {
    _field->setNumberMode(true, 1, kMaxBuyAmount);
    if (_goods.m_limited) {
        _stockTitle->setVisible(true);
        _stock->setVisible(true);
        _stock->setString(std::to_string(_goods.m_stock));
        _stock->setTextColor(
            engine::Color4B(_goods.m_stock != 0 ? engine::Color3B::WHITE : engine::Color3B{255, 0, 0}));
    } else {
        _stockTitle->setVisible(false);
        _stock->setVisible(false);
    }
    // The amount is settled first: the total below and the request both use it.
    _amount = purchaseAmount(_goods, _amount);
    showAmount(_goods.m_limited ? _goods.m_stock : kMaxBuyAmount);
    updateMoney(totalPrice(_rule.rule, _goods.m_bought, _amount));
}

void XMallBuy::updateMoney(std::int64_t total) {
    _total = total;
    const auto look = currencyLook(_rule.kind);
    // Kinds without a balance of their own keep the icon and the text they had.
    if (!look.icon.empty() && _rule.kind != kCurrencyPoints) {
        _icon->setTexture(look.icon);
        _price->setString(priceText(_rule.kind, total));
    }
    const auto balance = purchaseBalance(_rule.kind);
    // The first flag also takes the goods and the amount into account, the second is about the
    // money alone.
    showAffordable(purchaseAllowed(_goods, _amount, balance, total), affordable(balance, total));
}

void XMallBuy::onButtonAdd() {
    if (_fixedAmount) return features::toastText(kAmountFixed.value);
    XAmountDialog::onButtonAdd();
}

void XMallBuy::onButtonSub() {
    if (_fixedAmount) return features::toastText(kAmountFixed.value);
    XAmountDialog::onButtonSub();
}

void XMallBuy::onButtonBuy() {
    // With a full bag nothing is sent and the dialog stays open. The check stands before the
    // branch in send_shop_buy, so it covers the silver exchange too.
    if (items::XBagCache::Instance()->isFull()) return features::toastText(kBagFull.value);
    send_shop_buy();
    close();
}

void XMallBuy::send_shop_buy() {
    // The exchange has its own message, which carries the number of times and no currency; the
    // return keeps a shop purchase from being sent as well.
    if (_goods.m_type_id == kSilverExchangeTypeId) {
        proto::m_system_reward_silver_exchange_tos exchange;
        exchange.m_times = _amount;
        // Static, so the amount outlives this dialog, which closes right after sending.
        _silverBuyTimes = _amount;
        return features::sendMessage(exchange);
    }
    proto::m_shop_buy_tos buy;
    buy.m_shop_id = _goods.m_shop_id;
    buy.m_entry_id = _goods.m_entry_id;
    buy.m_amount = _amount;
    buy.m_currency = _rule.kind;
    buy.m_use_vip_price = _rule.vipFlag;
    features::sendMessage(buy);
}

}  // namespace commerce
