/*
 * Runs the promotion offers, from the row with its countdown to the purchase dialog. A row keeps a
 * copy of its offer, refreshes the time left once a second by the server's clock and hands the
 * offer to XPromotionBuy when its button is pressed. The dialog limits the amount to the stock,
 * shows the list total struck through beside the price to pay, and sends the entry and the amount.
 * Prices here are in gold.
 */
#include "features/commerce/shop/promotions.h"

#include <algorithm>

#include "data/item_table.h"
#include "data/table_context.h"
#include "features/commerce/shop/shop_price.h"
#include "features/items/bag_cache.h"
#include "features/items/details_open.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_promotion_buy_tos.h"
#include "protocol/messages/shop/m_promotion_info_tos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_promotion_goods_info.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/rich_edit.h"
#include "ui/text_field.h"

namespace commerce {

namespace {

constexpr TextId kDaysHours{11001230};
constexpr TextId kHoursMinutesSeconds{11001231};
constexpr TextId kSoldOut{11001232};
constexpr TextId kBagFull{11002100};
constexpr TextId kListTotal{11002511};
constexpr TextId kTotal{11002512};
constexpr int kDetailForm = 5;
constexpr const char* kTimer = "promotion_time";
// Indexed by the offer's badge number. setData accepts 0 to 2, so a longer table needs a wider
// check there.
constexpr const char* kBadges[] = {"data/shop/shop/cxpt.png", "data/shop/shop/cxdz.png", "data/shop/shop/cxrx.png"};

// Returns a reference, so the empty name for an unknown item has to be static to outlive the call.
const std::string& itemName(int typeId) {
    static const std::string none;
    const auto* item = data::XItemXml::Instance()->getData(typeId);
    return item ? item->name : none;
}

void scaleStrike(engine::Sprite* strike, std::int64_t price) {
    // A scale of 0 leaves the strike as wide as it was.
    if (const int scale = strikeScale(price); scale > 0) strike->setScaleX(static_cast<float>(scale));
}

}  // namespace

// The strike widens with the number of digits it has to cross: 99 gives 2, 100 gives 3 and 99999
// gives 5. Single digits share the 2, and larger prices give 0, which scaleStrike takes as no
// change.
int strikeScale(std::int64_t price) {
    if (price <= 99) return 2;
    if (price <= 999) return 3;
    if (price <= 9999) return 4;
    if (price <= 99999) return 5;
    return 0;
}

// Under a day the text has hours, minutes and seconds: 86399 gives 23, 59, 59. From a day on it
// has days and hours: 90061 gives 1 and 1. A negative time gives an empty string.
std::string promotionCountdown(std::int64_t left) {
    if (left < 0) return {};
    if (left < 86400) {
        return formatText(kHoursMinutesSeconds, left / 3600, left % 3600 / 60, left % 60);
    }
    return formatText(kDaysHours, left / 86400, left % 86400 / 3600);
}

// ---- The row ----

XPromotionItem* XPromotionItem::create() {
    return createScreen<XPromotionItem>();
}

bool XPromotionItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/shop/shop/shopitem.png");
    _cell = items::XBagItem::create(100, 100);
    _cell->setPosition({15, 10});
    _cell->setTarget([this](items::XBagItem*) {
        onBagItemSelect();
        return true;
    });
    addChild(_cell, 2);
    _badge = addPicture(kBadges[0], {15, 22}, 3);
    _badge->setVisible(false);
    _name = addLabel("", {125, 83}, {.size = 22});
    _desc = addRichEdit({{125, 38}, {190, 42}}, 18, 0xFFFFFF);
    addPicture("data/shop/shop/gold.png", {125, 6});
    _listPrice = addLabel("", {164, 8}, {.size = 22, .color = {200, 200, 200}});
    _strike = addPicture("data/shop/shop/strike.png", {164, 20}, 2);
    _price = addLabel("", {240, 8}, {.size = 22, .color = {255, 230, 0}});
    // Anchored at its right end, so the text grows leftwards as its length changes.
    _countdown = addLabel("", XPlace({430, 86}, {1, 0}), {.size = 18, .color = {0, 255, 18}, .anchor = {1, 0}});
    _buy = addButton({"data/shop/shop/buy1.png", "data/shop/shop/buy2.png", "data/shop/shop/buy3.png"}, {316, 30},
                     &XPromotionItem::onButtonClickBuy);
    return true;
}

void XPromotionItem::setData(const proto::p_promotion_goods_info& offer) {
    _offer = offer;
    _cell->setGoodsData(offer.m_type_id, 0, 1, 0, false, 0);
    if (offer.m_badge >= 0 && offer.m_badge <= 2) {
        _badge->setTexture(kBadges[offer.m_badge]);
        _badge->setVisible(true);
    } else {
        _badge->setVisible(false);
    }
    const auto* item = data::XItemXml::Instance()->getData(offer.m_type_id);
    _name->setString(item ? item->name : std::string());
    _desc->setString(item ? item->ex_desc : std::string());
    _listPrice->setString(std::to_string(offer.m_list_price));
    _price->setString(std::to_string(offer.m_price));
    scaleStrike(_strike, offer.m_list_price);
    // Only the cell turns dark. The buy button still answers, and onButtonClickBuy then shows the
    // sold-out notice.
    if (offer.m_stock < 1) _cell->SetSpriteBlack();
    // Fills the countdown at once; the timer's first call comes a second later.
    updateTime(0);
    // The row may be given a new offer later. The flag keeps it from scheduling the timer again,
    // and the running timer reads whatever offer is stored.
    if (!_timing) {
        _timing = true;
        schedule([this](float dt) { updateTime(dt); }, kTimer, 1.0f);
    }
}

void XPromotionItem::updateTime(float /*dt*/) {
    // Computed in signed 64 bits, so an offer that has ended gives a negative number. The last
    // second, 0, still counts as running.
    const std::int64_t left = static_cast<std::int64_t>(_offer.m_end_time) - data::tableContext().serverTime();
    if (left >= 0) {
        _countdown->setString(promotionCountdown(left));
        return;
    }
    // Ended: the list is asked for again until the mall has new rows.
    features::sendMessage(proto::m_promotion_info_tos{});
}

void XPromotionItem::onButtonClickBuy() {
    // Stops a sold-out offer before a dialog is created.
    if (_offer.m_stock <= 0) return features::toastText(kSoldOut.value);
    if (auto* dialog = XPromotionBuy::create()) {
        dialog->SetBuyGood(_offer);
        dialog->show();
    }
}

void XPromotionItem::onBagItemSelect() {
    // A copy: the amount set below reaches the details view but leaves the cell's goods unchanged.
    // Types 1 to 99 are opened with the amount they already have, other types with the offer's
    // stock.
    auto goods = _cell->goods();
    if (goods.m_type >= 1 && goods.m_type <= 99) return items::openItemDetails(goods, kDetailForm);
    goods.m_amount = _offer.m_stock;
    items::openItemDetails(goods, kDetailForm);
}

// ---- The purchase dialog ----

XPromotionBuy* XPromotionBuy::create() {
    return createScreen<XPromotionBuy>();
}

// The gold icon is fixed in the layout because updateMoney checks the gold balance and no other.
XPromotionBuy::XPromotionBuy()
    : XAmountDialog(AmountDialogLayout{.cellAt = {50, 160},
                                       .editAt = {260, 185},
                                       .fieldAt = {275, 210},
                                       .minusAt = {150, 180},
                                       .plusAt = {365, 180},
                                       .iconAt = {290, 115},
                                       .icon = "data/shop/shop/gold.png",
                                       .priceAt = {335, 117},
                                       .stockTitleAt = {325, 87},
                                       .stockAt = {340, 87}}) {
    setTag(kTag);
}

bool XPromotionBuy::init() {
    // The base has to be set up first, since the stock labels shown below belong to it.
    if (!XAmountDialog::init()) return false;
    addLabel(kListTotal, XPlace({285, 147}, {1, 0}), {.size = 20, .anchor = {1, 0}});
    addPicture("data/shop/shop/gold.png", {290, 145});
    _listTotal = addLabel("0", {335, 147}, {.size = 22, .color = {200, 200, 200}});
    _strike = addPicture("data/shop/shop/strike.png", {335, 159}, 2);
    addLabel(kTotal, XPlace({285, 117}, {1, 0}), {.size = 20, .anchor = {1, 0}});
    // An offer's stock is shown in every case, unlike in XMallBuy, which hides it for goods
    // without a limit.
    _stockTitle->setVisible(true);
    _stock->setVisible(true);
    return true;
}

void XPromotionBuy::SetBuyGood(const proto::p_promotion_goods_info& offer) {
    _offer = offer;
    showGoods(offer.m_type_id, nullptr, 0, itemName(offer.m_type_id));
    _amount = _field->getInt();
    // Must be set before updateInfo, which limits the amount by it.
    _max = offer.m_stock;
    _stock->setString(std::to_string(offer.m_stock));
    updateInfo();
}

void XPromotionBuy::updateInfo() {
    // The lower bound is applied last and wins: amount 8 with stock 5 becomes 5, while stock 0
    // still gives 1. A sold-out offer is therefore held back by the stock test in updateMoney, not
    // by the amount.
    _amount = std::max(std::min(_amount, _max), 1);
    showAmount(_max);
    updateMoney(totalPrice({.base = _offer.m_price}, 0, _amount));
}

void XPromotionBuy::updateMoney(std::int64_t total) {
    // Uses _amount and not a parameter, so the amount must already be limited when this runs.
    const auto listTotal = totalPrice({.base = _offer.m_list_price}, 0, _amount);
    _listTotal->setString(std::to_string(listTotal));
    _price->setString(std::to_string(total));
    // Scaled by the list total and not the unit price: a list price of 60 needs scale 2, but a
    // total of 120 needs 3.
    scaleStrike(_strike, listTotal);
    const bool covered = affordable(items::XBagCache::Instance()->gold(), total);
    // Without stock the purchase is refused although the money may suffice, so the two flags are
    // passed apart.
    showAffordable(_max > 0 && covered, covered);
}

void XPromotionBuy::onButtonBuy() {
    // A full bag leaves the dialog open with its amount, and nothing is sent.
    if (items::XBagCache::Instance()->isFull()) return features::toastText(kBagFull.value);
    send_shop_buy();
    close();
}

// The request names the entry and the amount but carries no price or currency.
void XPromotionBuy::send_shop_buy() {
    proto::m_promotion_buy_tos buy;
    buy.m_entry_id = _offer.m_entry_id;
    buy.m_amount = _amount;
    features::sendMessage(buy);
}

}  // namespace commerce
