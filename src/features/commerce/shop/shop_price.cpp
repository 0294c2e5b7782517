/*
 * Turns a price rule and a count of units already bought into a unit price or a batch total.
 * totalPrice asks unitPrice again for each unit in the rising modes, since a unit bought moves the
 * price of the next. Results are 64-bit but held to the int range, and affordable treats the upper
 * end as out of reach.
 */
#include "features/commerce/shop/shop_price.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "protocol/messages/shop/p_shop_currency.h"

namespace commerce {

namespace {

constexpr std::int64_t kMax = INT_MAX;
constexpr std::int64_t kMin = INT_MIN;

std::int64_t clampWide(double value) {
    // NaN and out-of-range values are caught before the cast, which is undefined for them.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(kMax)) return kMax;
    if (value <= static_cast<double>(kMin)) return kMin;
    return static_cast<std::int64_t>(value);
}

std::int64_t clampWide(std::int64_t value) {
    return std::clamp(value, kMin, kMax);
}

}  // namespace

PriceRule priceRule(const proto::p_shop_currency& line) {
    return {.base = line.m_base, .mode = line.m_price_mode, .step = line.m_step};
}

std::int64_t unitPrice(const PriceRule& rule, int bought) {
    switch (rule.mode) {
        case kPriceFixed:
            return rule.base;
        case kPricePercent: {
            // The steps as the game takes them: float factor, double power and product, float rounding, then up.
            const float factor = static_cast<float>(rule.step) / 100.0f + 1.0f;
            const double power = std::pow(static_cast<double>(factor), static_cast<double>(bought));
            const double product = static_cast<double>(static_cast<float>(rule.base)) * power;
            return clampWide(std::ceil(static_cast<double>(static_cast<float>(product))));
        }
        case kPriceStep:
            // Widened before multiplying, so the product cannot overflow int: base 50, step 5 and
            // 3 bought give 65.
            return clampWide(static_cast<std::int64_t>(rule.base) +
                             static_cast<std::int64_t>(rule.step) * static_cast<std::int64_t>(bought));
        default:
            return 0;
    }
}

std::int64_t totalPrice(const PriceRule& rule, int bought, int amount) {
    if (amount <= 0) return 0;
    if (rule.mode == kPriceFixed) return clampWide(static_cast<std::int64_t>(rule.base) * amount);
    if (rule.mode != kPricePercent && rule.mode != kPriceStep) return 0;
    std::int64_t total = 0;
    // With that rule, two units cost 65 + 70 = 135.
    for (int i = 0; i < amount; ++i) {
        const long long n = static_cast<long long>(bought) + i;
        total = clampWide(total + unitPrice(rule, static_cast<int>(std::min<long long>(n, INT_MAX))));
        if (total == kMax || total == kMin) break;
    }
    return total;
}

bool affordable(std::int64_t balance, std::int64_t total) {
    // A total of INT_MAX may stand for a larger sum that was cut, so no balance covers it.
    return total >= 0 && total < kMax && balance >= total;
}

}  // namespace commerce
