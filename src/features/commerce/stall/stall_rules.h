#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "protocol/messages/shared_records/p_goods.h"

namespace data {
struct XItemData;
}

// The stall's rules apart from its screens: who keeps a stall, its limits, the time it has left, the listing
// dialog's reference price and its percentage steps, and a sales record's time stamp.

namespace commerce {

inline constexpr int kStallStateA = 5;
inline constexpr int kStallStateB = 9;
inline constexpr int kStallMaxGoods = 20;
inline constexpr int kStallMinPrice = 1;
inline constexpr int kStallMaxPrice = 999999;
/// Within this many tiles a stall opens at once; farther, the own character walks there first.
inline constexpr int kStallReach = 7;

inline bool keepsStall(int state) {
    return state == kStallStateA || state == kStallStateB;
}

/// "%d:%d:%d" of the hours, minutes and seconds left, without leading zeros.
std::string stallTimeLeft(std::int64_t left);

/// The reference price of a goods in the stall-price table of its item: list q at position 0 for goods and for
/// equipment of quality 1 and 2; for equipment of quality 3 and above, entry 8 + sub-quality of the table read row
/// by row. Equipment is multiplied by 1 + its level-up lines. Qualities and entries outside the table are held to
/// its edges.
int stallReferencePrice(const proto::p_goods& goods, const data::XItemData& item);

/// One press of a price button, `delta` the configured step up or down: the new percentage, and whether the dialog
/// redraws (a step past the bounds sets the bound and redraws nothing).
struct PriceStep {
    int percent = 100;
    bool redraw = true;
};
PriceStep stepStallPercent(int percent, int delta, int min, int max);
/// The price at a percentage of the reference, computed in single precision and cut to a whole number.
int stallPriceAt(int reference, int percent);

/// The stamp of a sale: "[month-day  hh:mm]" in green markup.
std::string stallRecordStamp(const std::tm& local);

/// The total of a stall purchase, computed wide.
std::int64_t stallTotal(int unitPrice, int amount);

}  // namespace commerce
