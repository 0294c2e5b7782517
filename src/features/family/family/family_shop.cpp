/*
 * Shows the goods of a shop in two columns and sells them through an amount dialog.
 * SetFamilyShopType asks for the goods, and the reply fills the list with rows that each hold a
 * copy of their goods record. A row's buy button hands that copy to the dialog, which works out
 * amount and total, sends the request and closes. The purchase reply goes to the shop, which
 * updates the matching row. The contribution shown below is refreshed apart from this, by money
 * events and new family records.
 */
#include "features/family/family/family_shop.h"

#include "data/item_table.h"
#include "features/commerce/commerce_host.h"
#include "features/family/family/family_rules.h"
#include "features/family/family/family_widgets.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_tos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_shop_buy_tos.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/shop/p_shop_goods_info.h"
#include "ui/rich_edit.h"
#include "ui/text_field.h"
#include "ui/toast.h"

namespace family {

namespace {

constexpr TextId kBagFull{11002100};
constexpr int kHelpShop = 4;
constexpr engine::Size kCellSize{444, 121};

// A free function because its result goes to the base class constructor, which runs before the
// dialog's own members exist. Fields not set here keep the layout's defaults.
commerce::AmountDialogLayout buyLayout() {
    commerce::AmountDialogLayout layout;
    layout.background = "data/commonui/screensmall.png";
    layout.nameAt = {123, 130};
    layout.priceAt = {335, 128};
    layout.stockAt = {340, 97};
    return layout;
}

}  // namespace

// --- A goods row ---------------------------------------------------------------------------------------------

XFamilyShopItem* XFamilyShopItem::create() {
    return createScreen<XFamilyShopItem>();
}

bool XFamilyShopItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/shop/shop/shopitem.png");
    _cell = items::XBagItem::create(100, 100);
    _cell->setPosition({16, 16});
    addChild(_cell, 2);
    _name = addLabel("", {130, 85}, {.size = 24});
    _desc = addRichEdit({{130, 36}, {185, 46}}, 18, 0xFFFFFF);
    _priceIcon = addPicture("data/shop/shop/gold.png", {130, 5});
    _price = addLabel("", {170, 5}, {.size = 24});
    _secondIcon = addPicture("data/shop/shop/gold_vip1.png", {250, 5});
    _secondPrice = addLabel("", {325, 5}, {.size = 24});
    // Both price pictures stay hidden until setData finds a price whose currency has an icon.
    _priceIcon->setVisible(false);
    _secondIcon->setVisible(false);
    addButton({"data/shop/shop/buy1.png", "data/shop/shop/buy2.png", "data/shop/shop/buy3.png"}, {320, 35},
              &XFamilyShopItem::onButtonBuy);
    return true;
}

// Also called again on a filled row after a purchase, so both price lines are cleared before they
// are set; otherwise an old price could remain beside the new data.
void XFamilyShopItem::setData(const proto::p_shop_goods_info& goods) {
    _goods = goods;
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    if (!item) return;
    _cell->setGoodsData(goods.m_type_id, 0, 1, 0, false, 0);
    _name->setString(item->name);
    _desc->setString(item->ex_desc);
    _priceIcon->setVisible(false);
    _price->setString("");
    _secondIcon->setVisible(false);
    _secondPrice->setString("");
    // Only the first price entry is shown. If its currency has no icon, the price text stays empty
    // as well.
    if (!goods.m_price.empty()) {
        const auto& line = goods.m_price.front();
        const auto look = commerce::currencyLook(line.m_currency);
        if (!look.icon.empty()) {
            _priceIcon->setTexture(look.icon);
            _priceIcon->setVisible(true);
            // The unit price takes the number already bought into account, which is why the row
            // must be redrawn after a purchase.
            _price->setString(
                commerce::priceText(line.m_currency, commerce::unitPrice(commerce::priceRule(line), goods.m_bought)));
        }
    }
    if (!goods.m_vip_price.empty()) {
        const auto& line = goods.m_vip_price.front();
        const auto look = commerce::currencyLook(line.m_currency);
        // The player's level chooses only the icon; the second price itself is shown with or
        // without a level.
        const auto& icon = commerce::commerceHost().vipLevel() > 0 ? look.vipIcon : look.vipIconNoLevel;
        if (!icon.empty()) {
            _secondIcon->setTexture(icon);
            _secondIcon->setVisible(true);
            _secondPrice->setString(
                commerce::priceText(line.m_currency, commerce::unitPrice(commerce::priceRule(line), goods.m_bought)));
        }
    }
}

// The dialog is filled before it is shown and works on its own copy of the goods, so later changes
// to the row do not reach an open dialog.
void XFamilyShopItem::onButtonBuy() {
    auto* dialog = XFamilyShopBuyLayer::create();
    if (!dialog) return;
    dialog->SetBuyGood(_goods);
    dialog->show();
}

// --- The shop ------------------------------------------------------------------------------------------------

XFamilyShop* XFamilyShop::create() {
    return createScreen<XFamilyShop>();
}

XFamilyShop::XFamilyShop() {
    setTag(kTagShop);
    listen(&XFamilyShop::recv_FamilyShop_all_goods);
    listen(&XFamilyShop::recv_FamilyShop_buy);
    listen("event_money_change", [this](void*) { event_money_change(); });
    // The contribution is part of the family record: a purchase paid in it comes back as a new record.
    listen("m_family_info_toc", [this](void*) { event_money_change(); });
}

bool XFamilyShop::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png", "data/family/fuli/20.png");
    addFrame("data/commonui/frame19.png");
    addMaskLayer(kMaskColor);
    // The 2 is the number of columns, and row() and rowCount() count on it.
    _list = addList({{32, 104}, {896, 426}}, kCellSize, 2, {6, 6});
    addPicture("data/family/main/familyscore.png", {220, 50});
    _contribution = addLabel("", {250, 33}, {.size = 24, .color = kYellow});
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {875, 30}, &XFamilyShop::onButtonHelp);
    return true;
}

// The type is stored as well as sent, because event_money_change later uses it to decide whether
// the contribution is to be refreshed.
void XFamilyShop::SetFamilyShopType(int type) {
    _type = type;
    send_FamilyShop_all_goods(type);
}

void XFamilyShop::send_FamilyShop_all_goods(int type) {
    proto::m_shop_all_goods_tos request;
    request.m_shop_id = type;
    features::sendMessage(request);
}

// Turns a running index into row and column: index 5 is row 2, column 1. An empty cell gives null.
XFamilyShopItem* XFamilyShop::row(int index) const {
    return dynamic_cast<XFamilyShopItem*>(_list->getItem(index / 2, index % 2));
}

// Counts filled cells, not grid places: five goods take three rows with six places, the last place
// gives null, and the result is 5.
int XFamilyShop::rowCount() const {
    int rows = 0;
    int columns = 0;
    _list->getItemCount(rows, columns);
    int count = 0;
    for (int i = 0; i < rows * 2; ++i) count += row(i) ? 1 : 0;
    return count;
}

void XFamilyShop::recv_FamilyShop_all_goods(const proto::m_shop_all_goods_toc& reply) {
    _list->reset();
    for (const auto& goods : sat::firstOf(reply.m_goods, commerce::kMostShopGoods)) {
        const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
        // Goods missing from the item table or above the player's level are skipped before a row
        // is made, so they leave no gap in the grid.
        if (!item || ownLevel() < item->minLevel) continue;
        auto* shown = XFamilyShopItem::create();
        shown->setData(goods);
        _list->addItem(shown);
    }
    if (reply.m_shop_id == kFamilyShopType) _contribution->setString(formatText("%d", ownContribution()));
}

// An entry is matched by shop id and entry id together, and the search ends at the first match.
// The silver effect after the loop depends on the entry id alone, so it plays even when no row
// matched.
void XFamilyShop::recv_FamilyShop_buy(const proto::m_shop_buy_toc& reply) {
    for (int i = 0, count = rowCount(); i < count; ++i) {
        auto* shown = row(i);
        if (!shown) continue;
        auto& goods = shown->goods();
        if (goods.m_shop_id != reply.m_shop_id || goods.m_entry_id != reply.m_entry_id) continue;
        // Changes the goods record held by the row itself; setData then redraws the row from it.
        commerce::applyPurchase(goods, reply.m_amount);
        shown->setData(goods);
        break;
    }
    if (commerce::playsSilverDrop(reply.m_entry_id)) commerce::commerceHost().silverDropEffect();
}

void XFamilyShop::event_money_change() {
    if (_type == kFamilyShopType) _contribution->setString(formatText("%d", ownContribution()));
}

void XFamilyShop::onButtonHelp() {
    commerce::commerceHost().openHelp(kHelpShop);
}

// --- The purchase --------------------------------------------------------------------------------------------

XFamilyShopBuyLayer* XFamilyShopBuyLayer::create() {
    return createScreen<XFamilyShopBuyLayer>();
}

XFamilyShopBuyLayer::XFamilyShopBuyLayer() : XAmountDialog(buyLayout()) {
    setTag(kTagShopBuy);
}

// The family score is read as the player's contribution, while every other currency goes through
// the purchase balance shared with the other shops.
std::int64_t XFamilyShopBuyLayer::balance(int kind) {
    if (kind == commerce::kCurrencyFamilyScore) return ownContribution();
    return commerce::purchaseBalance(kind);
}

void XFamilyShopBuyLayer::SetBuyGood(const proto::p_shop_goods_info& goods) {
    _goods = goods;
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    if (!item) return;
    showGoods(goods.m_type_id, nullptr, 0, item->name);
    // The price rule and the amount must both be set before updateInfo, which computes the total
    // from them.
    _rule = commerce::chosenPrice(goods, commerce::commerceHost().vipLevel());
    _amount = _field->getInt();
    updateInfo();
}

// Brings field, stock, amount and total into line with each other. The stock is shown only for
// limited goods, in red once it is 0.
void XFamilyShopBuyLayer::updateInfo() {
    _field->setNumberMode(true, 1, commerce::kMaxBuyAmount);
    _stockTitle->setVisible(_goods.m_limited);
    _stock->setVisible(_goods.m_limited);
    if (_goods.m_limited) {
        _stock->setString(formatText("%d", _goods.m_stock));
        _stock->setTextColor(engine::Color4B(_goods.m_stock != 0 ? engine::Color3B::WHITE : kRed));
    }
    // The amount is adjusted first, so that the number shown, the total and the request that is
    // sent all use the same value.
    _amount = commerce::purchaseAmount(_goods, _amount);
    // The upper limit is the stock for limited goods and the general maximum for the rest.
    showAmount(_goods.m_limited ? _goods.m_stock : commerce::kMaxBuyAmount);
    // Summed wide and held at the int range, so that a dear amount never wraps into an affordable one.
    updateMoney(commerce::totalPrice(_rule.rule, _goods.m_bought, _amount));
}

void XFamilyShopBuyLayer::updateMoney(std::int64_t total) {
    _total = total;
    const auto look = commerce::currencyLook(_rule.kind);
    // Currencies outside this list still get their price text, but no icon.
    const bool shown = _rule.kind == commerce::kCurrencySilver || _rule.kind == commerce::kCurrencyGold ||
                       _rule.kind == commerce::kCurrencyBoundGold || _rule.kind == commerce::kCurrencyDovrak ||
                       _rule.kind == commerce::kCurrencyFamilyScore;
    _icon->setVisible(shown && !look.icon.empty());
    if (shown && !look.icon.empty()) _icon->setTexture(look.icon);
    _price->setString(commerce::priceText(_rule.kind, total));
    const auto held = balance(_rule.kind);
    // Two separate answers: whether the purchase may go ahead, which also looks at the goods and
    // the amount, and whether the balance covers the total.
    showAffordable(commerce::purchaseAllowed(_goods, _amount, held, total), commerce::affordable(held, total));
}

// A full bag stops the purchase before anything is sent and leaves the dialog open. Otherwise it
// closes at once without waiting, since the shop handles the reply.
void XFamilyShopBuyLayer::onButtonBuy() {
    if (items::XBagCache::Instance()->isFull()) return toast(kBagFull);
    send_FamilyShop_buy();
    close();
}

// Currency and VIP flag come from the same rule that produced the displayed total. The total
// itself is not part of the message.
void XFamilyShopBuyLayer::send_FamilyShop_buy() {
    proto::m_shop_buy_tos buy;
    buy.m_shop_id = _goods.m_shop_id;
    buy.m_entry_id = _goods.m_entry_id;
    buy.m_amount = _amount;
    buy.m_currency = _rule.kind;
    buy.m_use_vip_price = _rule.vipFlag;
    features::sendMessage(buy);
}

}  // namespace family
