#pragma once

#include <string>
#include <vector>

#include "data/escort_vip_tables.h"
#include "data/game_config.h"

// The escort panel's rules, kept apart from its widgets: the reward after the server's reduction, what a colour
// re-roll costs and whether the purse covers it, the state the panel shows, the marquee of a re-roll and the
// double-reward window's status picture.

namespace activities {

inline constexpr int kEscortColours = 5;

/// The four faces of the panel.
enum class EscortState { Escorting, RewardWaiting, Idle, Done };

struct EscortFacts {
    bool escorting = false;
    bool finished = false;
    int doneToday = 0;
};

EscortState escortState(const data::XYaBiaoData& row, const EscortFacts& facts);

/// A cart colour the tables know: 1 to 5.
constexpr bool validColour(int colour) {
    return colour >= 1 && colour <= kEscortColours;
}

/// The reward of a colour: the double list inside a double-reward window, less 10 % per reduction unit, worked out
/// in floating point and cut toward zero. 0 for a colour outside the table.
int escortReward(const data::XYaBiaoData& row, int colour, bool doubleWindow, int reductions);

/// The money a re-roll is paid from: unbound silver for price type 1, gold and bound gold for type 2, else 0.
long long escortPurse(int priceType, long long silver, long long gold, long long goldBind);

/// The marquee of a re-roll: the steps from the old colour that end on the new one.
constexpr int marqueeSteps(int from, int to) {
    return to - from + 10;
}
/// One marquee step on from a colour: 1 to 5 and round again.
constexpr int marqueeNext(int position) {
    const int next = (position + 1) % kEscortColours;
    return next == 0 ? kEscortColours : next;
}

/// The NPC of the escort's route at a place of the row's "biaoshi" (0 the start, 1 the end); 0 when the list is
/// shorter.
constexpr int escortNpc(const std::vector<int>& biaoshi, int index) {
    return index >= 0 && index < static_cast<int>(biaoshi.size()) ? biaoshi[index] : 0;
}

/// The status picture of the double-reward window.
std::string doubleWindowPicture(const data::GCWindowState& window, bool usedUp, bool escorting);

}  // namespace activities
