#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/fashion_table.h"
#include "protocol/messages/growth/p_shizhuang_info.h"

// The rules of the fashion screen: which fashions the role has and wears, the summed bonuses of the owned ones,
// the bonus line of a kind, and what the action button and the price or time label show for a fashion.

namespace character {

enum XFashionState : int { kFashionWorn = 1, kFashionOwned = 2, kFashionNotOwned = 3 };
enum XFashionMode : int { kFashionBuy = 1, kFashionWear = 2, kFashionTakeOff = 3, kFashionGo = 4 };

/// The summed kinds shown, in their order: attack, inner attack, guard, inner guard, HP.
inline constexpr int kSummedKinds[] = {5, 9, 7, 11, 1};

/// The caption text of a bonus kind; 0 for a kind without one.
int bonusCaption(int kind);
/// "%s%.2f%%" of the kind's caption and the value in hundredths of a per cent.
std::string bonusLine(int kind, int value);

/// One fashion of the table with its state.
struct XFashionEntry {
    data::XFashionData fashion;
    XFashionState state = kFashionNotOwned;
};

/// Every fashion of the table in its order, with its state from the server's list.
std::vector<XFashionEntry> fashionStates(const std::vector<data::XFashionData>& table,
                                         const std::vector<proto::p_shizhuang_info>& owned);
/// The bonuses of the owned fashions summed by kind; the shown kinds start at 0.
std::map<int, int> fashionSums(const std::vector<XFashionEntry>& entries);
/// The listed order: worn, then owned, then not owned, each in table order, keeping those that `listed` accepts.
std::vector<XFashionEntry> listedOrder(const std::vector<XFashionEntry>& entries, bool (*listed)(int typeId));

/// What the chosen fashion shows below the figure.
struct XFashionAction {
    XFashionMode mode = kFashionBuy;
    /// The whole days left for a fashion with a day or more; 0 otherwise.
    int days = 0;
    /// The seconds for the countdown of a fashion that ends within a day; 0 for none.
    int countdown = 0;
    bool priceShown = false;
};
XFashionAction fashionAction(const data::XFashionData& fashion, const std::vector<proto::p_shizhuang_info>& owned,
                             long long serverTime);

}  // namespace character
