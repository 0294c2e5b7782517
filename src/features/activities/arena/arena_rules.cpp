/*
 * Plain functions that turn the caller's numbers into ratios, looks, texts and decisions; none of
 * them keeps state, so they can be called in any order.
 */
#include "features/activities/arena/arena_rules.h"

#include <fmt/format.h>

#include "foundation/saturating.h"

namespace activities {

int winRatio(int won, int lost) {
    // Sum and product are taken in 64 bits, so large counts cannot overflow; 2 won and 1 lost give
    // 200 / 3 = 66.
    const long long fights = static_cast<long long>(won) + lost;
    if (fights < 1) return 0;
    return sat::toInt(static_cast<long long>(won) * 100 / fights);
}

OpponentLook opponentLook(int opponentPower, int opponentRank, int ownPower, int ownRank) {
    if (opponentPower > ownPower && opponentRank < ownRank) return OpponentLook::Stronger;
    if (opponentPower < ownPower && opponentRank > ownRank) return OpponentLook::Weaker;
    return OpponentLook::Plain;
}

std::int64_t coolDownLeft(std::int64_t lastFight, std::int64_t now) {
    return lastFight + kArenaCoolDown - now;
}

std::string coolDownText(std::int64_t left) {
    if (left <= 0) return "0";
    return fmt::format("0:{:02}", left);
}

Challenge challengeOf(const ChallengeFacts& facts) {
    if (facts.escorting) return Challenge::Escorting;
    if (facts.busyState >= 1) return Challenge::Busy;
    if (facts.challengesLeft == 0) return Challenge::BuyChallenges;
    if (facts.coolDownLeft > 0) return Challenge::ClearCoolDown;
    if (facts.opponent != 0) return Challenge::Fight;
    return Challenge::Nothing;
}

int clampChallengeCount(int chosen, int allowed) {
    if (chosen > allowed) chosen = allowed;
    // Runs last so that it wins: with an allowance of 0, a choice of 3 becomes 0 and then 1, which
    // canBuyChallenges refuses because 1 > 0.
    if (chosen < 1) chosen = 1;
    return chosen;
}

bool canBuyChallenges(long long silver, long long cost, int chosen, int allowed) {
    return silver >= cost && chosen <= allowed;
}

}  // namespace activities
