#pragma once

#include <cstdint>

// The price rule of a shop's goods: fixed, rising by a percentage per unit already bought, or rising by a fixed step
// per unit already bought. The mall, the mystery and currency shops and the family shop price their goods with it.

namespace proto {
class p_shop_currency;
}

namespace commerce {

enum XPriceMode : int { kPriceFixed = 0, kPricePercent = 1, kPriceStep = 2 };

/// The price of one line: its base, its mode and its step.
struct PriceRule {
    int base = 0;
    int mode = kPriceFixed;
    int step = 0;
};

PriceRule priceRule(const proto::p_shop_currency& line);

/// The price of the next unit when `bought` units were bought before. The percentage mode keeps the game's
/// single-precision steps: the factor 1 + step / 100 is a float, the product is rounded to a float and then up, so
/// 100 at 20 % after one unit is 121. A price beyond the int range is held at its end.
std::int64_t unitPrice(const PriceRule& rule, int bought);

/// The total of `amount` units when `bought` were bought before: each unit priced as above and summed wide. A total
/// past the int range is held at its end, so a caller that compares it with a balance never sees it wrap.
std::int64_t totalPrice(const PriceRule& rule, int bought, int amount);

/// Whether a balance covers a total: never for a negative total.
bool affordable(std::int64_t balance, std::int64_t total);

}  // namespace commerce
