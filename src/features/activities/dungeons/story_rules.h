#pragma once

#include <string>

// The rules that the stronghold dialog and the sweep result share, apart from their screens: the progress entry of
// a dungeon, the attempts left, the clears left until the guaranteed drop, the reset offer and the clock of the
// sweep cool-down.

namespace data {
struct XDungeonData;
}

namespace proto {
class p_role_jh_gq_info;
}

namespace activities {

/// The held progress entry of a dungeon; null without a progress reply or an entry (a link may open the dialog
/// before the first reply: that counts as an empty progress).
const proto::p_role_jh_gq_info* progressEntry(int dungeonId);

/// "fight_times" minus the attempts used today.
int attemptsLeft(const data::XDungeonData& dungeon);

/// Clears left until the guaranteed drop; 0 for a dungeon without one.
int clearsUntilDrop(const data::XDungeonData& dungeon);

/// The next clear gives the guaranteed drop.
bool guaranteedNext(const data::XDungeonData& dungeon);

/// Held progress field 4 (the end of the sweep cool-down) minus the server time; 0 once it has passed.
int sweepCooldown();
/// The count beside the cool-down is still below the dungeon's limit: the running cool-down may be skipped.
bool cooldownSkippable(const data::XDungeonData& dungeon);

/// "%02d:%02d:%02d" of a number of seconds.
std::string hms(int seconds);

/// What a press does when no attempts are left.
enum class XNoAttempts { Go, CannotReset, OfferReset, ResetsUsed };
struct XResetOffer {
    XNoAttempts what = XNoAttempts::Go;
    int gold = 0;
    int resetsLeft = 0;
};
/// The answer to a fight or sweep with the attempts left; VIP extra resets come from the role's VIP level.
XResetOffer noAttempts(const data::XDungeonData& dungeon, int attempts);

/// The text ids of the refusals shared by fight and sweep.
inline constexpr int kTextCannotReset = 11001052;
inline constexpr int kTextResetsUsed = 11000054;
inline constexpr int kTextPotion = 17000039;
inline constexpr int kTextGuaranteed = 11000354;
inline constexpr int kTextMailFull = 11001054;
inline constexpr int kStaminaPotion = 91000024;
inline constexpr int kFightMailLimit = 20;

}  // namespace activities
