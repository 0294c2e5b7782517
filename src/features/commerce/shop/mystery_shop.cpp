/*
 * Shows the mystery shop's goods, counts down to the next renewal and keeps the currency strips
 * and the renewal button current. Requests and replies are separate steps: SetShopType asks for
 * the goods, and recv_shop_all_goods rebuilds the rows and the list of currencies, then has
 * event_money_change draw the strips from it. A renewal, a new slot and the end of the countdown
 * all lead back to SetShopType. The number of slots and of renewals used is read from the role
 * cache.
 */
#include "features/commerce/shop/mystery_shop.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/commerce/commerce_host.h"
#include "features/commerce/shop/mall.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "game/navigation.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_add_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_add_tos.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_tos.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_tos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/font_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace commerce {

namespace {

/// A purse strip: where its caption begins and its amount ends, and the amount's size.
constexpr float kCaptionLeft = 66;
constexpr float kAmountRight = 222;
constexpr float kAmountSize = 22;

constexpr TextId kOpenSlot{11002202};
constexpr TextId kRenewPaid{11002203};
constexpr TextId kRenewIn{11002204};
constexpr TextId kRenewFree{11002600};
constexpr int kFreeRenewals = 3;
constexpr std::int64_t kDay = 86400;
constexpr engine::Rect kListArea{32, 160, 896, 372};
constexpr engine::Size kRowSize{444, 121};
constexpr const char* kTimer = "mystery_renewal";
constexpr const char* kEventMoneyChange = "event_money_change";

const auto& mysteryConfig() {
    return data::XGameConfigXml::Instance()->shopShenmi;
}

/// The currency area's look of a kind: icon, amount and caption; empty icon for kinds it does not show.
struct CurrencyPlace {
    std::string icon;
    std::string amount;
    TextId caption{0};
};

// Reads the balances at the moment of the call and keeps nothing, so a change of money shows after
// the next event_money_change. Silver goes through priceText, the other kinds are written as plain
// numbers.
CurrencyPlace currencyPlace(int kind) {
    const auto* bag = items::XBagCache::Instance();
    switch (kind) {
        case kCurrencySilver:
            return {"data/shop/shop/silver.png", priceText(kind, bag->silver()), TextId{11001013}};
        case kCurrencyGold:
            return {"data/shop/shop/gold.png", std::to_string(bag->gold()), TextId{11001011}};
        case kCurrencyBoundGold:
            return {"data/shop/shop/gold_bind.png", std::to_string(bag->goldBind()), TextId{11001010}};
        case kCurrencyDovrak:
            return {"data/shop/shop/dvk.png", std::to_string(commerceHost().dovrak()), TextId{11002521}};
        case kCurrencyFamilyScore:
            return {"data/family/main/familyscore.png", std::to_string(commerceHost().familyScore()), TextId{11000274}};
        case kCurrencyCrystal:
            return {"data/shop/shop/xjsp.png", std::to_string(bag->GetBagGoodNumByTypeId(kCrystalTypeId)),
                    TextId{11002520}};
        // The empty icon tells event_money_change that there is no look to apply.
        default:
            return {};
    }
}

}  // namespace

std::int64_t secondsToRenewal(const std::vector<int>& hours, std::int64_t secondsOfDay) {
    if (hours.empty()) return kNoRenewal;
    for (const int hour : hours) {
        // The first hour in list order that has not passed is taken, so the list must be ascending
        // for it to be the nearest one. An hour that is just striking counts as not passed: at
        // 10:00, second 36000, hour 10 gives 0, which means due now.
        if (hour * 3600LL >= secondsOfDay) return hour * 3600LL - secondsOfDay;
    }
    // Past the day's last hour: the wait runs to the first hour of tomorrow.
    return kDay - secondsOfDay + *std::min_element(hours.begin(), hours.end()) * 3600LL;
}

// ---- An extra slot ----

XShenmiItem* XShenmiItem::create() {
    return createScreen<XShenmiItem>();
}

bool XShenmiItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/shop/shop/shopitem.png");
    addPicture("data/shop/shenmi/addslot.png", {15, 10}, 1);
    _text = addRichEdit({{125, 40}, {300, 50}}, 20, 0xFFFFFF);
    auto* button = addButton({"data/shop/shenmi/slotbutton.png", "data/shop/shenmi/slotbutton.png", ""}, {0, 0},
                             &XShenmiItem::onButtonBuy);
    // Transparent rather than hidden: the row's own pictures stay in view while a press still
    // reaches onButtonBuy.
    button->setOpacity(0);
    return true;
}

void XShenmiItem::setData(int n) {
    if (n == 1) _text->setString(mysteryConfig().adddesc1);
    if (n == 2) _text->setString(mysteryConfig().adddesc2);
}

void XShenmiItem::onButtonBuy() {
    auto* box = XTipsLayer::create();
    if (box == nullptr) return;
    // Only the OK handler sends the request. It captures nothing, so it does not depend on this
    // row, which a new goods list may replace while the box is open. The row itself changes
    // nothing; the panel reloads when the slot reply arrives.
    box->setup(textOf(kOpenSlot), TIPS_OK_CANCEL, [] { features::sendMessage(proto::m_shenmi_shop_add_tos{}); }, {});
    box->show();
}

// ---- The panel ----

XShopShenmiLayer* XShopShenmiLayer::create() {
    return createScreen<XShopShenmiLayer>();
}

// The listeners are set here, before init sends the first request, so that its reply finds them in
// place. The tag is also how the purchase dialog recognises that this shop is open.
XShopShenmiLayer::XShopShenmiLayer() {
    setTag(kTag);
    listen(&XShopShenmiLayer::recv_shop_all_goods);
    listen(&XShopShenmiLayer::recv_shop_buy);
    listen(kEventMoneyChange, [this](void*) { event_money_change(); });
    // A renewal or a new slot changes the goods: they are asked for again.
    listen(proto::m_shenmi_shop_refresh_toc::kName, [this](void*) { SetShopType(kShopMystery); });
    listen(proto::m_shenmi_shop_add_toc::kName, [this](void*) { SetShopType(kShopMystery); });
}

bool XShopShenmiLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addPicture("data/shop/shenmi/1.png", {28, 548}, 2);
    addFrame("data/shop/shenmi/10.png");
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    _list = addList(kListArea, kRowSize, 2, {8, 6});
    _list->setScrollBarVisible(false);
    const int used = XRoleCache::Instance()->_shenmiRefreshCount;
    _renew = addButton({"data/commonui/btncommon1.png", "data/commonui/btncommon2.png", ""}, {760, 100},
                       &XShopShenmiLayer::onButtonUpdate);
    // Sets the font, size and colour along with the text; event_money_change later passes the text
    // alone. Once the free renewals are used up the button stays blank until the first goods list
    // arrives, when the price is filled in.
    _renew->setString(used < kFreeRenewals ? formatText(kRenewFree, kFreeRenewals - used, kFreeRenewals) : "",
                      XFontManager::SystemFont(), 18, XTextFontType::System, engine::Color3B::WHITE, {0, 0});
    _countdown = addRichEdit({{700, 70}, {240, 24}}, 18, 0xFFFFFF);
    for (std::size_t i = 0; i < _backs.size(); ++i) {
        // Three strips to a row, filled from the left. Index 4 gives column 1 and row 1, so its
        // back stands at 230, 36.
        const float c = static_cast<float>(i % 3);
        const float r = static_cast<float>(i / 3);
        // The caption stands beside its amount on the strip, so that the two rows keep apart.
        _backs[i] = addPicture("data/commonui/di1.png", {20 + 210 * c, 78 - 42 * r});
        _backs[i]->setScale(0.64f, 0.58f);
        _icons[i] = addPicture("data/shop/shop/gold.png", {30 + 210 * c, 82 - 42 * r}, 1);
        _captions[i] = addLabel("", {kCaptionLeft + 210 * c, 86 - 42 * r}, {.size = 16});
        // Anchored at its right end, so a longer amount grows leftwards, towards the caption.
        _amounts[i] = addLabel("", XPlace({kAmountRight + 210 * c, 83 - 42 * r}, {1, 0}),
                               {.size = kAmountSize, .color = {255, 230, 0}, .anchor = {1, 0}});
        for (engine::Node* node : {static_cast<engine::Node*>(_backs[i]), static_cast<engine::Node*>(_icons[i]),
                                   static_cast<engine::Node*>(_amounts[i]), static_cast<engine::Node*>(_captions[i])}) {
            // Hidden until a goods list tells which currencies are needed.
            node->setVisible(false);
            node->setLocalZOrder(1);
        }
    }
    SetShopType(kShopMystery);
    // Must come before updateTime: the initial 0 in _secondsLeft would be taken for a renewal that
    // has come and would ask for the goods a second time.
    computeCountdown();
    // Shows the countdown at once instead of after the timer's first second.
    updateTime(0);
    schedule([this](float dt) { updateTime(dt); }, kTimer, 1.0f);
    return true;
}

// Only sends the request. The rows on show stay as they are until the reply comes.
void XShopShenmiLayer::SetShopType(int type) {
    proto::m_shop_all_goods_tos request;
    request.m_shop_id = type;
    features::sendMessage(request);
}

// Neither the price nor the balance is checked here, and the renewal count is left alone. The list
// is asked for again when the refresh reply arrives.
void XShopShenmiLayer::onButtonUpdate() {
    features::sendMessage(proto::m_shenmi_shop_refresh_tos{});
}

void XShopShenmiLayer::computeCountdown() {
    const auto& clock = data::tableContext();
    const std::tm local = clock.localTime(clock.serverTime());
    // Seconds since local midnight by the server's clock: 18:30:05 gives 64800 + 1800 + 5 = 66605.
    const std::int64_t t = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
    _secondsLeft = secondsToRenewal(mysteryConfig().refreshtime, t);
}

void XShopShenmiLayer::updateTime(float /*dt*/) {
    // Without renewal hours there is nothing to count down to, and the goods are not asked for again.
    if (_secondsLeft == kNoRenewal) return;
    if (_secondsLeft > 0) {
        const auto s = _secondsLeft;
        // The value is shown before it is lowered: 3725 seconds read as 1 hour, 2 minutes and 5
        // seconds.
        _countdown->setString(formatText(kRenewIn, s / 3600, s % 3600 / 60, s % 60));
        --_secondsLeft;
        return;
    }
    // The next wait is taken from the clock again and not from the counted ticks, so late or
    // missed ticks do not add up from one renewal to the next.
    computeCountdown();
    SetShopType(kShopMystery);
}

// Reads the stock from the row's own goods, so the row must have its data first.
void XShopShenmiLayer::greyIfSoldOut(XMallItem* row) {
    if (row->goods().m_stock < 1) row->setSoldOut();
}

void XShopShenmiLayer::recv_shop_all_goods(const proto::m_shop_all_goods_toc& reply) {
    // Every open shop hears every goods list; this one keeps to its own.
    if (reply.m_shop_id != kShopMystery) return;
    _list->reset();
    // Rebuilt together with the rows. The order matters, because the strip at index i shows the
    // currency at index i.
    _currencies.clear();
    const int slots = XRoleCache::Instance()->_shenmiState;
    // While a slot is still on offer, gold takes the first strip even if no goods costs it.
    if (slots <= 1) _currencies.push_back(kCurrencyGold);
    for (const auto& goods : sat::firstOf(reply.m_goods, kMostShopGoods)) {
        auto* row = XMallItem::create();
        if (row == nullptr) continue;
        row->setData(goods);
        greyIfSoldOut(row);
        _list->addItem(row);
        // Goods without a price keep their row but add no currency.
        if (goods.m_price.empty()) continue;
        // Only the first price entry counts, and a kind already in the list is not added twice.
        const int kind = goods.m_price.front().m_currency;
        if (std::find(_currencies.begin(), _currencies.end(), kind) == _currencies.end()) _currencies.push_back(kind);
    }
    // State 0 adds offers 1 and 2, state 1 adds offer 2 alone, and from 2 on there are none. They
    // follow the goods, so they stand at the end of the list.
    for (int n = slots == 0 ? 1 : 2; slots <= 1 && n <= 2; ++n) {
        if (auto* offer = XShenmiItem::create()) {
            offer->setData(n);
            _list->addItem(offer);
        }
    }
    // Comes last because the strips are drawn from the finished currency list.
    event_money_change();
}

void XShopShenmiLayer::event_money_change() {
    // All strips are hidden first, so that a list with fewer currencies leaves none standing from
    // the one before.
    for (std::size_t i = 0; i < _backs.size(); ++i) {
        _backs[i]->setVisible(false);
        _icons[i]->setVisible(false);
        _amounts[i]->setVisible(false);
        _captions[i]->setVisible(false);
    }
    // Bounded by both sizes: currencies beyond the last strip are not shown.
    for (std::size_t i = 0; i < _currencies.size() && i < _backs.size(); ++i) {
        const auto place = currencyPlace(_currencies[i]);
        _backs[i]->setVisible(true);
        _icons[i]->setVisible(true);
        _amounts[i]->setVisible(true);
        _captions[i]->setVisible(true);
        if (place.icon.empty()) continue;
        _icons[i]->setTexture(place.icon);
        // An earlier call may have shrunk the label. Without this reset a short amount would keep
        // the small size of a long one.
        _amounts[i]->setFontSize(kAmountSize);
        _amounts[i]->setString(place.amount);
        // Set before the shrinking below, which needs the caption's width: a caption 40 wide
        // leaves 222 - 66 - 40 - 8 = 108 for the amount.
        _captions[i]->setString(textOf(place.caption));
        // A long amount (much silver) takes a smaller size rather than run over its caption.
        _amounts[i]->shrinkToWidth(kAmountRight - kCaptionLeft - _captions[i]->getContentSize().width - 8, 12);
    }
    const int used = XRoleCache::Instance()->_shenmiRefreshCount;
    const auto& config = mysteryConfig();
    // With 2 renewals used the button offers 1 of 3 free; with 3 used it shows the configured
    // price for that count.
    if (used <= 2) {
        _renew->setString(formatText(kRenewFree, kFreeRenewals - used, kFreeRenewals));
    } else {
        _renew->setString(formatText(kRenewPaid, config.refreshPrice(used)));
    }
}

// The reply is applied to the rows in place, without asking for the list again. The flag has a row
// greyed once it is sold out.
void XShopShenmiLayer::recv_shop_buy(const proto::m_shop_buy_toc& reply) {
    applyPurchaseReply(_list, reply, true);
}

}  // namespace commerce

namespace nav {

// If the panel cannot be created, nothing opens.
void openMysteryShop() {
    if (auto* shop = commerce::XShopShenmiLayer::create()) shop->show();
}

}  // namespace nav
