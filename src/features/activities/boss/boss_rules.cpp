/*
 * Works out the countdown text, damage share, ranking layout and entry refusal from the arguments
 * alone, keeping no state between calls.
 */
#include "features/activities/boss/boss_rules.h"
#include "protocol/messages/dungeon_arena/p_fight_mark_info.h"

#include <fmt/format.h>
#include <algorithm>

namespace activities {

namespace {
constexpr int kShortList = 10;
constexpr int kLongList = 100;
constexpr int kStallState = 5;
constexpr int kStallState2 = 9;
constexpr int kStallRefusal = 11000229;
constexpr int kBusyRefusal = 11005340;
constexpr int kEscortRefusal = 11002070;
}  // namespace

std::string bossCountdown(int phase, std::int64_t seconds) {
    const long long s = std::max<std::int64_t>(0, seconds);
    // 3725 seconds read 01:02:05 while waiting and 62:05 in any other phase, where the minutes
    // don't wrap at 60.
    if (phase == kBossWaiting) return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

double damageShare(int damage, int total) {
    // The cast comes before the division; in whole numbers 250 / 1000 would already be 0.
    return total == 0 ? 0.0 : static_cast<double>(damage) / total * 100;
}

RankLayout rankLayout(const std::vector<proto::p_fight_mark_info>& marks, int ownRoleId) {
    RankLayout layout;
    const int n = static_cast<int>(marks.size());
    if (n <= kShortList) {
        layout.lines = n;
        return layout;
    }
    // The first match in list order ends the search: the own entry or, in lists over 100, one
    // ranked past 100. beyondHundred is set only when that entry is another role's.
    for (int i = 0; i < n; ++i) {
        const bool own = marks[i].m_role_id == ownRoleId;
        const bool beyond = n > kLongList && marks[i].m_rank > kLongList;
        if (!own && !beyond) continue;
        layout.ownLine = i;
        layout.beyondHundred = !own;
        break;
    }
    if (layout.ownLine >= 0) {
        layout.listY = 157;
        layout.listHeight = 329;
    } else {
        layout.listHeight = 380;
    }
    layout.lines = kShortList;
    return layout;
}

int entryRefusal(int roleState, int busyState, bool escorting) {
    // The first reason that holds wins, so a role both busy and escorting gets the busy text.
    if (roleState == kStallState || roleState == kStallState2) return kStallRefusal;
    if (busyState > 0) return kBusyRefusal;
    if (escorting) return kEscortRefusal;
    return 0;
}

}  // namespace activities
