/*
 * Lifts name plates that share a spot in one pass, in the order given.
 */
#include "world/units/plate_stack.h"

#include <algorithm>
#include <map>
#include <utility>

std::vector<float> stackPlates(const std::vector<XPlateSpan>& plates) {
    std::vector<float> lifts(plates.size(), 0);
    // The upper edge, as lifted, of the last plate on each spot.
    std::map<std::pair<int, int>, float> tops;
    for (std::size_t i = 0; i < plates.size(); ++i) {
        const auto& plate = plates[i];
        const auto [below, first] = tops.try_emplace({plate.at.x, plate.at.y}, plate.top);
        if (first) continue;
        // With two plates of 0 to 10, the second lifts by 10 + 4 - 0 = 14, and its top of 24 is
        // the base for a third.
        lifts[i] = std::max(0.0f, below->second + kPlateGap - plate.bottom);
        below->second = plate.top + lifts[i];
    }
    return lifts;
}
