/*
 * Turns wash lines into colours and locks into prices, taking both from the game config, and
 * checks a price against the bag.
 */
#include "features/items/boost/wash_rules.h"

#include "data/game_config.h"
#include "features/items/bag_cache.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"

namespace items {

// A configured colour wins; the fallback knows just full lines and the rest.
Rgb GetColorByRate(int rate) {
    const auto colour = data::XGameConfigXml::Instance()->GetColorByRate(rate);
    if (colour.size() >= 3) return {colour[0], colour[1], colour[2]};
    if (rate > 99) return {255, 107, 0};
    return kWhite;
}

// The division rounds down, so 119 of 120 gives 99 and only a full value reaches 100. A zero
// maximum counts as 0.
int washLineRate(const proto::p_fu_hun_attr& line) {
    if (line.m_max_value == 0) return 0;
    return static_cast<int>(static_cast<long long>(line.m_attr_value) * 100 / line.m_max_value);
}

Rgb washLineColour(const proto::p_fu_hun_attr& line) {
    return GetColorByRate(washLineRate(line));
}

int washCost(int locked) {
    return data::XGameConfigXml::Instance()->equipsWash.price(locked);
}

// Gold costs a hundredth, rounded down: 1250 becomes 12.
int washPrice(WashCurrency currency, int cost) {
    return currency == kWashGold ? cost / 100 : cost;
}

bool washAffordable(WashCurrency currency, int price) {
    const auto* bag = XBagCache::Instance();
    return (currency == kWashGold ? bag->gold() : bag->silver()) >= price;
}

std::vector<int> lockedLines(const std::vector<bool>& ticked, const std::vector<int>& rowLineIds) {
    std::vector<int> locked;
    for (std::size_t row = 0; row < ticked.size() && row < rowLineIds.size(); ++row) {
        if (ticked[row]) locked.push_back(rowLineIds[row]);
    }
    return locked;
}

}  // namespace items
