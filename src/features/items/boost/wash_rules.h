#pragma once

#include <array>
#include <vector>

#include "protocol/messages/shared_records/p_fu_hun_attr.h"

// The rules of the equipment wash page: the colour of a line by how near its value is to its maximum, the cost of
// a wash with locked lines in silver or gold, and the locked list.

namespace items {

enum WashCurrency : int { kWashSilver = 1, kWashGold = 2 };

using Rgb = std::array<int, 3>;
constexpr Rgb kWhite{255, 255, 255};

/// The colour of a percentage rate from the configuration's wash bands; above 99 and in no band (255, 107, 0);
/// white when no band holds it. Companion wash screens use it as well.
Rgb GetColorByRate(int rate);
/// A line's rate: value x 100 / maximum, 0 for a maximum of 0.
int washLineRate(const proto::p_fu_hun_attr& line);
Rgb washLineColour(const proto::p_fu_hun_attr& line);

/// The cost in silver of a wash with this many locked lines.
int washCost(int locked);
/// What the player pays in the chosen currency: silver as it is, gold a hundredth of it (rounded down).
int washPrice(WashCurrency currency, int cost);
/// Whether the bag's unbound money covers the price.
bool washAffordable(WashCurrency currency, int price);

/// The locked line ids: for each ticked row (from 1, in row order) the line id mapped to it.
std::vector<int> lockedLines(const std::vector<bool>& ticked, const std::vector<int>& rowLineIds);

}  // namespace items
