#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/daily_activity_table.h"
#include "protocol/messages/mission_welfare/p_qian_dao_config.h"

// The local server's welfare rules apart from its tables: the sign-in groups and their rewards, the make-up day, the
// level gifts' amounts, the stamina windows, the online reward's clock, the sample gift codes, the daily points, the
// sharing reward and the rankings it computes.

namespace server {
struct ItemStore;
}

namespace server::welfare {

/// One reward: goods (or money, by its goods id) with its quality, sub-quality and amount.
struct Reward {
    int typeId = 0;
    int quality = 1;
    int subQuality = 0;
    int amount = 0;
    bool operator==(const Reward&) const = default;
};

inline constexpr int kGoodsSilver = 91000001;
inline constexpr int kGoodsGoldBind = 91000002;
inline constexpr int kGoodsHonour = 91000024;
/// Whether a goods id stands for money rather than goods.
bool isMoney(int typeId);

inline constexpr int kSignGroups = 5;
/// The gold price of one make-up day.
inline constexpr int kMakeUpPrice = 20;
/// The signed days a group needs (group 1..5), 0 for another group.
int signGroupDays(int group);
/// What a group gives, as the client shows it and as it is paid.
proto::p_qian_dao_config signGroupConfig(int group);
std::vector<Reward> signGroupRewards(int group);
/// The earliest day before today that is not signed; none when every one is.
std::optional<int> dayToMakeUp(const std::vector<int>& signedDays, int today);

/// The bound gold of the level gift of a level.
int levelGiftAmount(int level);

/// The stamina window open at the hour (1 or 2; the first where they overlap), 0 outside both.
int openStaminaWindow(const std::vector<int>& first, const std::vector<int>& second, int hour);

/// A role's online reward state: the day it is of, the rewards taken, the seconds counted before `since`, and the
/// server time from which the live link counts (0 while offline).
struct OnlineState {
    int day = 0;
    int taken = 0;
    std::int64_t counted = 0;
    std::int64_t since = 0;
};
/// A new day begins afresh, counting from now when the role was counting.
OnlineState rollOnlineDay(const OnlineState& state, int day, std::int64_t now);
/// The seconds counted toward the next reward at `now`.
std::int64_t onlineSeconds(const OnlineState& state, std::int64_t now);

/// The rewards of a sample gift code, or null for a code that is not one.
const std::vector<Reward>* giftCodeRewards(const std::string& code);

/// How often the role did an activity today.
struct DailyCount {
    int activity = 0;
    int times = 0;
};
/// The day's points: per activity, its points for each time done up to its count; the points record is skipped.
int dailyPoints(const std::map<int, data::XDailyActivityDate>& activities, const std::vector<DailyCount>& counts);

/// The goods of the one-time sharing reward.
std::vector<Reward> shareRewards();

inline constexpr int kRankingRows = 50;
/// The charm ranking, kept by the friends feature.
inline constexpr int kCharmRanking = 1009;
/// The role value a ranking orders by; null for a ranking the server keeps no value for.
const char* rankingKey(int rankingId);

/// The equipment the role holds (bag and worn) as item type, quality and sub-quality, each once.
std::vector<std::array<int, 3>> heldEquipment(const ItemStore& store);

}  // namespace server::welfare
