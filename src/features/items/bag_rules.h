#pragma once

#include <vector>

#include "protocol/messages/shared_records/p_goods.h"

// The rules of the bag and depot screens and the bag's info panel: what each page lists and in which order, how a
// local sort reorders the caches, what goods fetch when sold, which goods multi-sell offers and ticks, the sell
// dialog's count, and what the info panel's buttons do for a goods.

namespace items {

enum XBagPages : int { kBagEquipment = 1, kBagGoods = 2, kBagFragments = 3 };
enum SellType : int { kSellSinglePieces = 1, kSellAll = 2 };

/// One grid cell: the goods and whether it is worn.
struct BagCell {
    proto::p_goods goods;
    bool worn = false;
};

/// The bag page's cells. With sort set, the ids of the sorted goods (to move to the end of the bag cells) go to
/// sortedIds.
std::vector<BagCell> bagPageCells(XBagPages page, bool sort, std::vector<int>* sortedIds);
/// The cells multi-sell offers: sellable goods of the page, single pieces only for sell type 1.
std::vector<proto::p_goods> multiSellGoods(XBagPages page, SellType type);
/// What the shop pays for one piece: the item's price at its top quality, else the price of its quality step.
/// A goods without an item or price record fetches 0.
int sellPrice(const proto::p_goods& goods);
/// Select-all ticks goods of item quality up to 2, never a quality-1 item that can rise in quality.
bool selectAllTicks(const proto::p_goods& goods);
/// The ticked cells' count and price sum: one price a cell, whatever its amount.
struct SellSum {
    int count = 0;
    int silver = 0;
};
SellSum sellSum(const std::vector<proto::p_goods>& ticked);
/// The most the sell dialog takes for a goods without an amount.
constexpr int kSellCountLimit = 200;
/// The sell dialog's count: at least 1, at most the stack (or 200 without an amount).
int sellDialogCount(int typed, int amount);

/// The depot's cells of a page (1 equipment, 2 goods), sorted when asked (sorted is then filled).
std::vector<proto::p_goods> depotPageGoods(int page, bool sort, std::vector<proto::p_goods>* sorted);
/// The bag list beside the depot.
std::vector<proto::p_goods> depotBagGoods(int page, bool sort, std::vector<proto::p_goods>* sorted);

/// What the info panel's boost-or-use button does for a goods.
enum class InfoAction {
    kNothing,
    kGateRefused,  // toast of the boost gate's level
    kOpenBoost,
    kOpenFriends,
    kUse,
    kAskStamina,  // ask first: the stamina goods with stamina already above 9
    kBagFull,
};
InfoAction infoAction(const proto::p_goods& goods);
/// The sell button: multi-sell for a single piece, the sell dialog for a stack.
inline bool sellOpensDialog(const proto::p_goods& goods) {
    return goods.m_amount >= 2;
}

}  // namespace items
