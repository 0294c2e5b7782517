/*
 * Stateless calculations for the escort panel: each result depends only on the arguments, so the
 * calls need no order.
 */
#include "features/activities/escort/escort_rules.h"

#include "features/services/game_services.h"

namespace activities {

// A running escort outranks a waiting reward, and the day's count matters only when neither holds.
EscortState escortState(const data::XYaBiaoData& row, const EscortFacts& facts) {
    if (facts.escorting) return EscortState::Escorting;
    if (facts.finished) return EscortState::RewardWaiting;
    return row.yb_count - facts.doneToday > 0 ? EscortState::Idle : EscortState::Done;
}

int escortReward(const data::XYaBiaoData& row, int colour, bool doubleWindow, int reductions) {
    if (!validColour(colour)) return 0;
    const double base = data::XYaBiaoData::ofColour(doubleWindow ? row.exreward : row.reward, colour);
    // Dividing by 100.0 keeps the fraction: a base of 15 with 3 reductions gives 15 - 4.5 = 10.5,
    // cut to 10.
    return features::truncateToInt(base - base * (reductions * 10 / 100.0));
}

long long escortPurse(int priceType, long long silver, long long gold, long long goldBind) {
    if (priceType == 1) return silver;
    if (priceType == 2) return gold + goldBind;
    return 0;
}

std::string doubleWindowPicture(const data::GCWindowState& window, bool usedUp, bool escorting) {
    if (window.open) return "data/activity/yabiao/time_close.png";
    if (window.next_cycle && usedUp && !escorting) return "data/activity/yabiao/time_next.png";
    return "data/activity/yabiao/time_open.png";
}

}  // namespace activities
