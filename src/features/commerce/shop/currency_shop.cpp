/*
 * Runs a shop page that sells goods for one currency and shows the role's balance of it. Choosing
 * a shop type sends a request, and the goods list that comes back rebuilds the rows. Purchase
 * replies go on to the mall's shared handling, and a money change event refreshes the balance.
 * _shopType ties these together: it decides which goods lists are accepted and whether the balance
 * is updated.
 */
#include "features/commerce/shop/currency_shop.h"

#include "features/commerce/commerce_host.h"
#include "features/commerce/shop/mall.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_tos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/list.h"

namespace commerce {

namespace {

constexpr engine::Rect kListArea{32, 105, 896, 420};
constexpr engine::Size kRowSize{444, 121};
constexpr const char* kEventMoneyChange = "event_money_change";

}  // namespace

XMallDVKT* XMallDVKT::create() {
    return createScreen<XMallDVKT>();
}

// Listening starts here, before init sends the first request.
XMallDVKT::XMallDVKT() {
    listen(&XMallDVKT::recv_shop_all_goods);
    listen(&XMallDVKT::recv_shop_buy);
    listen(kEventMoneyChange, [this](void*) { event_money_change(); });
}

bool XMallDVKT::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame19.png");
    // Two rows of 444 with a gap of 8 fill the area's width of 896 exactly.
    _list = addList(kListArea, kRowSize, 2, {8, 6});
    _list->setScrollBarVisible(false);
    _back = addPicture("data/commonui/di1.png", {208, 29});
    _back->setScaleX(0.9f);
    _icon = addPicture("data/shop/shop/dvk.png", {228, 33}, 1);
    _amount = addLabel("", {270, 33}, {.size = 24, .color = {255, 230, 0}});
    _amount->setLocalZOrder(1);
    // Sent last, because the reply fills the list, icon and amount label created above.
    SetShopType(kShopCurrency);
    return true;
}

// The type is stored before the request goes out, so a late reply for the previous type no longer
// matches and is dropped. The old rows stay until the new list arrives.
void XMallDVKT::SetShopType(int type) {
    _shopType = type;
    proto::m_shop_all_goods_tos request;
    request.m_shop_id = type;
    features::sendMessage(request);
}

// Gives null when the list's entry is not an XMallItem.
XMallItem* XMallDVKT::row(int index) const {
    return dynamic_cast<XMallItem*>(_list->getItem(index));
}

void XMallDVKT::recv_shop_all_goods(const proto::m_shop_all_goods_toc& reply) {
    // Every open shop hears every goods list; this page keeps to its own.
    if (reply.m_shop_id != _shopType) return;
    _list->reset();
    // The number of rows is bounded by kMostShopGoods, however many goods the reply carries.
    for (const auto& goods : sat::firstOf(reply.m_goods, kMostShopGoods)) {
        if (auto* item = XMallItem::create()) {
            item->setData(goods);
            _list->addItem(item);
        }
    }
    if (reply.m_shop_id == kShopCurrency) {
        _back->setTexture("data/commonui/di1.png");
        _icon->setTexture("data/shop/shop/dvk.png");
        _amount->setString(std::to_string(commerceHost().dovrak()));
    }
}

// The balance is read afresh from the host; the event's own argument is not used.
void XMallDVKT::event_money_change() {
    if (_shopType == kShopCurrency) _amount->setString(std::to_string(commerceHost().dovrak()));
}

// Unlike the goods list, a purchase reply is passed on without comparing shop types here.
void XMallDVKT::recv_shop_buy(const proto::m_shop_buy_toc& reply) {
    applyPurchaseReply(_list, reply, false);
}

}  // namespace commerce
