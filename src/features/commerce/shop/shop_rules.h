#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "features/commerce/shop/shop_price.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/shop/p_shop_goods_info.h"

// The rules that the shop screens share, apart from their windows: the shop types, the currencies with their icons,
// price texts and balances, the price line a purchase takes, the purchase dialog's amount and its affordability, and
// the silver-exchange goods of the mall.

namespace commerce {

enum XShopType : int { kShopMall = 10001, kShopCurrency = 20001, kShopMystery = 30001 };

enum XCurrencyKind : int {
    kCurrencySilver = 1,
    kCurrencyGold = 2,
    kCurrencyBoundGold = 4,
    kCurrencyDovrak = 5,
    kCurrencyPoints = 6,
    kCurrencyFamilyScore = 7,
    kCurrencyCrystal = 8,
};

/// The goods counted as currency kind 8.
inline constexpr int kCrystalTypeId = 30010001;
/// The item type of the mall's silver exchange, bought with bound gold.
inline constexpr int kSilverExchangeTypeId = 90000007;
/// The stock the silver-exchange row shows.
inline constexpr int kSilverExchangeStock = 20;
/// Purchases of these shop goods ids toast text 17000010.
inline constexpr int kNoticeGoodsA = 90000010;
inline constexpr int kNoticeGoodsB = 90000091;
/// The most units a purchase of goods without a stock limit takes.
inline constexpr int kMaxBuyAmount = 200;
/// The most entries a shop's list shows (a shop sells tens): a longer goods list is cut there, so that it cannot
/// freeze the window building rows.
inline constexpr std::size_t kMostShopGoods = 200;

/// The pictures of a currency on a mall row: the normal price's icon, the VIP price's icon for a role with a VIP
/// level and without one (empty where the kind has no VIP icon). Empty icon: the kind shows no price.
struct CurrencyLook {
    std::string icon;
    std::string vipIcon;
    std::string vipIconNoLevel;
};
CurrencyLook currencyLook(int kind);

/// A price as the kind writes it: silver in the game's units, the others as a number.
std::string priceText(int kind, std::int64_t price);

/// The balance that the purchase dialog compares a total with: silver, gold and bound gold together for kinds 2
/// and 4, dovrak, the family's score, the bag's count of goods 30010001; 0 for any other kind.
std::int64_t purchaseBalance(int kind);

/// The price line a purchase takes: the VIP list's first line for a role with a VIP level, else the normal list's
/// first line; nothing to pay (kind 0) when neither has one. The silver exchange costs its field 11 in bound gold.
struct ChosenPrice {
    int kind = 0;
    PriceRule rule;
    int vipFlag = 0;
};
ChosenPrice chosenPrice(const proto::p_shop_goods_info& goods, int vipLevel);

/// The amount the dialog keeps: held to the stock left (at least 1) for limited goods, to 200 for the others.
int purchaseAmount(const proto::p_shop_goods_info& goods, int amount);

/// Whether the dialog's buy button may be pressed: the balance covers the total, and limited goods have at least
/// the amount left.
bool purchaseAllowed(const proto::p_shop_goods_info& goods, int amount, std::int64_t balance, std::int64_t total);

/// The price of one silver exchange, in bound gold (then gold): the configuration's VIP price, truncated, for a role
/// whose VIP level, as a float, reaches the configuration's VIP level; else its price. The server charges the same.
int silverExchangePrice(int price, float vipPrice, float fromVipLevel, int vipLevel);
/// The mall's silver-exchange goods: at most kSilverExchangeStock exchanges at a time, at silverExchangePrice.
proto::p_shop_goods_info silverExchangeGoods(int vipLevel);

/// Whether a purchase of these shop goods plays the silver-drop effect.
bool playsSilverDrop(int entryId);

/// The reply's goods in a list of rows: the first whose shop and entry match, or -1.
int matchingRow(const std::vector<proto::p_shop_goods_info>& rows, const proto::m_shop_buy_toc& reply);
/// A purchase applied to its goods: stock lowered for limited goods, the bought count raised.
void applyPurchase(proto::p_shop_goods_info& goods, int amount);

}  // namespace commerce
