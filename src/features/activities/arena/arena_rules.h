#pragma once

#include <cstdint>
#include <string>

// The arena's rules beside its screens: the win ratio, the colour of an opponent's labels, the cool-down between
// challenges, what a tap on an opponent does, the count of the challenge purchase and the rank reward preview.

namespace activities {

inline constexpr int kArenaCoolDown = 60;
inline constexpr int kRewardRanks = 50;
inline constexpr int kChallengePrice = 200;

/// Fights won in per cent of all fights, in whole numbers; 0 before the first fight.
int winRatio(int won, int lost);

/// Red when the opponent is stronger and better placed, green when weaker and worse placed.
enum class OpponentLook { Plain, Stronger, Weaker };
OpponentLook opponentLook(int opponentPower, int opponentRank, int ownPower, int ownRank);

/// The seconds of cool-down left; 0 or less when a challenge may go.
std::int64_t coolDownLeft(std::int64_t lastFight, std::int64_t now);
/// "0:%02d" while the cool-down runs, else "0".
std::string coolDownText(std::int64_t left);

/// What a tap on an opponent card does, the first rule that applies.
enum class Challenge { Escorting, Busy, BuyChallenges, ClearCoolDown, Fight, Nothing };
struct ChallengeFacts {
    bool escorting = false;
    int busyState = 0;
    int challengesLeft = 0;
    std::int64_t coolDownLeft = 0;
    int opponent = 0;
};
Challenge challengeOf(const ChallengeFacts& facts);

/// The chosen count of the purchase dialog: held to the allowance first, then to at least 1.
int clampChallengeCount(int chosen, int allowed);
/// Whether the confirm button may be pressed: the silver covers the cost and the count is allowed.
bool canBuyChallenges(long long silver, long long cost, int chosen, int allowed);

/// A place that has a reward to preview.
constexpr bool hasRankReward(int rank) {
    return rank >= 1 && rank <= kRewardRanks;
}

}  // namespace activities
