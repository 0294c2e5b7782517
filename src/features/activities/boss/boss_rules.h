#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/messages/dungeon_arena/p_fight_mark_info.h"

// The world boss's rules beside its screens: the phases of the page, the countdown texts, a damage share that a
// total of 0 can't break, the layout of the ranking (a full list, or ten lines and the own line below them) and
// the gate of entry.

namespace activities {

enum XFYZQPhase : int { kBossWaiting = 1, kBossOpen = 2, kBossOver = 3 };

/// "hh:mm:ss" for the waiting phase, "mm:ss" (whole minutes) for the open one; negative reads as 0.
std::string bossCountdown(int phase, std::int64_t seconds);

/// The share of a damage in a total in per cent; 0 when the total is 0.
double damageShare(int damage, int total);

struct RankLayout {
    /// The list's rectangle: (32, 90, 892, 390) for ten lines or fewer, (32, 157, 892, 329) with the own line,
    /// (32, 90, 892, 380) for a long list without it.
    int listY = 90;
    int listHeight = 390;
    /// The entry shown on the own line below the list; -1 none.
    int ownLine = -1;
    /// The own line stands for a place beyond 100.
    bool beyondHundred = false;
    /// Lines in the list.
    int lines = 0;
};

RankLayout rankLayout(const std::vector<proto::p_fight_mark_info>& marks, int ownRoleId);

/// The text id that refuses entry to a dungeon, the world boss or the arena; 0 when the role may go.
int entryRefusal(int roleState, int busyState, bool escorting);

}  // namespace activities
