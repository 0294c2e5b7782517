/*
 * Shows a shop's goods as rows and keeps them in step with the server. SetShopType stores the type
 * and asks for the goods; the reply rebuilds the list, and a purchase reply then updates the
 * matching row in place. The mall type also asks for promotions and, once its list is built, for
 * the silver exchange, whose row is added at the end. Balances appear with the list and are
 * refreshed by the money event.
 */
#include "features/commerce/shop/mall.h"

#include "data/item_table.h"
#include "data/table_context.h"
#include "features/commerce/commerce_host.h"
#include "features/commerce/shop/mall_buy.h"
#include "features/commerce/shop/promotions.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_widgets.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_exchange_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_panel_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_promotion_info_tos.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_tos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/shop/p_shop_goods_info.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"

namespace commerce {

namespace {

constexpr TextId kNoticeBought{17000010};
constexpr PanelTag kMysteryShopTag = 15054;
constexpr engine::Rect kListArea{32, 105, 896, 290};
constexpr engine::Size kRowSize{444, 121};
constexpr engine::Color3B kYellow{255, 230, 0};
constexpr const char* kEventMoneyChange = "event_money_change";

/// The two balances of the shop types that have them: backing, icon and amount.
struct Balance {
    std::string icon;
    std::int64_t amount = 0;
};

// The mall has two balances, the currency shop one, and other types none. The order is the order
// of the page's slots, left to right.
std::vector<Balance> balancesOf(int type) {
    const auto* bag = items::XBagCache::Instance();
    if (type == kShopMall) {
        return {{"data/shop/shop/gold_bind.png", bag->goldBind()}, {"data/shop/shop/gold.png", bag->gold()}};
    }
    if (type == kShopCurrency) return {{"data/shop/shop/dvk.png", commerceHost().dovrak()}};
    return {};
}

}  // namespace

// ---- A row ----

XMallItem* XMallItem::create() {
    return createScreen<XMallItem>();
}

bool XMallItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/shop/shop/shopitem.png");
    _cell = items::XBagItem::create(100, 100);
    _cell->setPosition({15, 10});
    addChild(_cell, 2);
    _name = addLabel("", {125, 83}, {.size = 22});
    _desc = addRichEdit({{125, 38}, {190, 42}}, 18, 0xFFFFFF);
    _priceIcon = addPicture("data/shop/shop/gold.png", {125, 6});
    _priceLabel = addLabel("", {164, 8}, {.size = 22});
    _vipIcon = addPicture("data/shop/shop/gold_vip1.png", {245, 6});
    _vipLabel = addLabel("", {320, 8}, {.size = 22});
    _priceIcon->setVisible(false);
    _vipIcon->setVisible(false);
    _buy = addButton({"data/shop/shop/buy1.png", "data/shop/shop/buy2.png", "data/shop/shop/buy3.png"}, {316, 30},
                     &XMallItem::onButtonBuy);
    return true;
}

// Runs again on a row already shown after each purchase, so it first clears both price parts;
// otherwise an icon or price from the earlier data could stay.
void XMallItem::setData(const proto::p_shop_goods_info& goods) {
    _goods = goods;
    _cell->setGoodsData(goods.m_type_id, 0, 1, 0, false, 0);
    if (LayerManager::Instance()->getDialogByTag(kMysteryShopTag) != nullptr) {
        // The mystery shop sells packs: the pack's size on the cell.
        if (_pack == nullptr) {
            _pack = items::addText(_cell, "", {100, 15}, 18, engine::Color3B::WHITE, {1, 0});
            _pack->setLocalZOrder(10);
        }
        _pack->setString("X" + std::to_string(goods.m_stock));
    }
    // An item missing from the table leaves name and description blank, while the prices are still
    // filled in.
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    _name->setString(item ? item->name : std::string());
    _desc->setString(item ? item->ex_desc : std::string());
    _priceIcon->setVisible(false);
    _priceLabel->setString("");
    _vipIcon->setVisible(false);
    _vipLabel->setString("");
    // The silver exchange shows m_bought itself as its price in bound gold. It returns here, so
    // the number isn't used as a count of purchases and the VIP price stays hidden.
    if (goods.m_type_id == kSilverExchangeTypeId) {
        _priceIcon->setTexture("data/shop/shop/gold_bind.png");
        _priceIcon->setVisible(true);
        _priceLabel->setString(std::to_string(goods.m_bought));
        return;
    }
    if (!goods.m_price.empty()) {
        const auto& line = goods.m_price.front();
        const auto look = currencyLook(line.m_currency);
        // A currency without an icon shows no price at all, so no number stands without its unit.
        if (!look.icon.empty()) {
            _priceIcon->setTexture(look.icon);
            _priceIcon->setVisible(true);
            // The unit price depends on how many were bought, so it is worked out again whenever a
            // purchase changes that count.
            _priceLabel->setString(priceText(line.m_currency, unitPrice(priceRule(line), goods.m_bought)));
        }
    }
    if (!goods.m_vip_price.empty()) {
        const auto& line = goods.m_vip_price.front();
        const auto look = currencyLook(line.m_currency);
        // Players at VIP level 0 get a different icon, but the VIP price beside it is worked out
        // the same way.
        const auto& icon = commerceHost().vipLevel() != 0 ? look.vipIcon : look.vipIconNoLevel;
        if (!icon.empty()) {
            _vipIcon->setTexture(icon);
            _vipIcon->setVisible(true);
            _vipLabel->setString(priceText(line.m_currency, unitPrice(priceRule(line), goods.m_bought)));
        }
    }
}

void XMallItem::setSoldOut() {
    _cell->SetSpriteBlack();
    _buy->setEnable(false);
}

// Works on any list and skips entries that aren't XMallItem rows. A row must match both shop and
// entry, and the first match ends the search. The toast and the silver effect don't depend on
// finding a row.
void applyPurchaseReply(CCXList* list, const proto::m_shop_buy_toc& reply, bool greySoldOut) {
    if (reply.m_entry_id == kNoticeGoodsA || reply.m_entry_id == kNoticeGoodsB) {
        features::toastText(kNoticeBought.value);
    }
    for (int i = 0; i < list->size(); ++i) {
        auto* item = dynamic_cast<XMallItem*>(list->getItem(i));
        if (item == nullptr || item->goods().m_shop_id != reply.m_shop_id ||
            item->goods().m_entry_id != reply.m_entry_id) {
            continue;
        }
        // The purchase is applied to a copy, and setData then stores it and redraws the row, so
        // the row's data and what it shows change together.
        auto goods = item->goods();
        applyPurchase(goods, reply.m_amount);
        item->setData(goods);
        // Tests the stock after the purchase, and comes after setData, which redraws the row. The
        // caller decides whether sold-out rows are greyed.
        if (greySoldOut && goods.m_stock < 1) item->setSoldOut();
        break;
    }
    if (playsSilverDrop(reply.m_entry_id)) commerceHost().silverDropEffect();
}

void XMallItem::onButtonBuy() {
    if (auto* dialog = XMallBuy::create()) {
        // The dialog gets the row's goods before it is shown, with the purchases applied to the
        // row so far.
        dialog->SetBuyGood(_goods);
        dialog->show();
    }
}

// ---- The page ----

XMall* XMall::create() {
    return createScreen<XMall>();
}

XMall::XMall() {
    listen(&XMall::recv_shop_all_goods);
    listen(&XMall::recv_shop_buy);
    listen(&XMall::recv_m_promotion_info_toc);
    listen(&XMall::recv_m_promotion_buy_toc);
    listen(kEventMoneyChange, [this](void*) { event_money_change(); });
    listen(&XMall::recv_m_system_reward_silver_panel_toc);
    listen(&XMall::recv_m_system_reward_silver_exchange_toc);
}

bool XMall::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame19.png");
    // Two rows of 444 and the gap of 8 fill the list's width exactly: 2 * 444 + 8 = 896. Change
    // one of these and the others must follow.
    _list = addList(kListArea, kRowSize, 2, {8, 6});
    _list->setScrollBarVisible(false);
    const engine::Vec2 backs[] = {{208, 29}, {520, 29}};
    const engine::Vec2 icons[] = {{228, 33}, {540, 33}};
    const engine::Vec2 labels[] = {{270, 33}, {580, 33}};
    for (int i = 0; i < 2; ++i) {
        _balanceBacks[i] = addPicture("data/commonui/di1.png", backs[i]);
        _balanceBacks[i]->setScaleX(0.9f);  // the two strips meet without overlapping
        _balanceIcons[i] = addPicture("data/shop/shop/gold.png", icons[i], 1);
        _balanceLabels[i] = addLabel("", labels[i], {.size = 24, .color = kYellow});
        _balanceLabels[i]->setLocalZOrder(1);
        // The strips stay hidden until a goods list arrives, and for good in shop types that have
        // no balance.
        _balanceBacks[i]->setVisible(false);
        _balanceIcons[i]->setVisible(false);
    }
    return true;
}

void XMall::SetShopType(int type) {
    // Stored before the request, because the reply is dropped unless its shop matches this type.
    _shopType = type;
    send_shop_all_goods(type);
}

void XMall::send_shop_all_goods(int type) {
    proto::m_shop_all_goods_tos request;
    request.m_shop_id = type;
    features::sendMessage(request);
    if (type == kShopMall) send_m_promotion_info_toc();
}

void XMall::send_m_promotion_info_toc() {
    features::sendMessage(proto::m_promotion_info_tos{});
}

XMallItem* XMall::row(int index) const {
    return dynamic_cast<XMallItem*>(_list->getItem(index));
}

void XMall::recv_shop_all_goods(const proto::m_shop_all_goods_toc& reply) {
    // Every open shop hears every goods list; the mall keeps to its own.
    if (reply.m_shop_id != _shopType) return;
    _list->reset();
    // Takes at most kMostShopGoods entries, so a longer reply can't make more rows than that.
    for (const auto& goods : sat::firstOf(reply.m_goods, kMostShopGoods)) {
        if (auto* item = XMallItem::create()) {
            item->setData(goods);
            _list->addItem(item);
        }
    }
    // Asked after the list is rebuilt, because the reply appends a row: the reset above removes
    // the old exchange row, and this brings it back at the end.
    if (reply.m_shop_id == kShopMall) features::sendMessage(proto::m_system_reward_silver_panel_tos{});
    showBalances(reply.m_shop_id, true);
}

// A new list sets strips, icons and amounts; a money change passes false and rewrites the amounts
// alone. The bound of 2 matches the page's two slots.
void XMall::showBalances(int type, bool icons) {
    const auto balances = balancesOf(type);
    if (balances.empty()) return;
    for (std::size_t i = 0; i < balances.size() && i < 2; ++i) {
        if (icons) {
            _balanceBacks[i]->setVisible(true);
            _balanceIcons[i]->setTexture(balances[i].icon);
            _balanceIcons[i]->setVisible(true);
        }
        _balanceLabels[i]->setString(std::to_string(balances[i].amount));
    }
}

void XMall::event_money_change() {
    showBalances(_shopType, false);
}

void XMall::recv_m_system_reward_silver_panel_toc(const proto::m_system_reward_silver_panel_toc& /*reply*/) {
    if (auto* item = XMallItem::create()) {
        // The row is built from the player's VIP level; the reply serves as the signal to add it
        // and its fields aren't read.
        item->setData(silverExchangeGoods(commerceHost().vipLevel()));
        _list->addItem(item);
    }
}

void XMall::recv_m_system_reward_silver_exchange_toc(const proto::m_system_reward_silver_exchange_toc& /*reply*/) {
    commerceHost().silverDropEffect();
}

void XMall::recv_shop_buy(const proto::m_shop_buy_toc& reply) {
    // Passes false, so a row whose stock reaches zero keeps its normal look on this page.
    applyPurchaseReply(_list, reply, false);
}

// Slots go by position in the reply. A slot beyond the list keeps its offer until the end time:
// with an end of 1000 it stays at 999 and goes at 1000.
void XMall::recv_m_promotion_info_toc(const proto::m_promotion_info_toc& reply) {
    const auto now = data::tableContext().serverTime();
    for (std::size_t i = 0; i < 2; ++i) {
        const int slot = static_cast<int>(i);
        if (i < reply.m_goods.size()) {
            if (_promotions[i] == nullptr) {
                _promotions[i] = XPromotionItem::create();
                _promotions[i]->setPosition({32.0f + 452.0f * slot, 405});
                addChild(_promotions[i], 3);
            }
            _promotions[i]->setData(reply.m_goods[i]);
        } else if (_promotions[i] != nullptr && _promotions[i]->offer().m_end_time <= now) {
            // An ended offer that the list no longer holds goes with its clock, which would ask again forever.
            _promotions[i]->removeFromParent();
            // Cleared along with the removal, so the slot counts as empty below and a later offer
            // makes a new item.
            _promotions[i] = nullptr;
        }
        // Worked out after the slot has been filled or cleared. The placeholder is made when first
        // needed and from then on just shown or hidden, so a slot shows either an offer or the
        // placeholder.
        const bool empty = _promotions[i] == nullptr;
        if (empty && _placeholders[i] == nullptr) {
            _placeholders[i] = addPicture("data/shop/shop/nonebg.png", {i == 0 ? 32.0f : 484.0f, 405}, 2);
        }
        if (_placeholders[i] != nullptr) _placeholders[i]->setVisible(empty);
    }
}

void XMall::recv_m_promotion_buy_toc(const proto::m_promotion_buy_toc& /*reply*/) {
    // The reply's content isn't used; asking for the whole list again updates both slots by the
    // same path as the first load.
    send_m_promotion_info_toc();
}

}  // namespace commerce
