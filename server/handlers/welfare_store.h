#pragma once

#include <cstdint>
#include <vector>

#include "data/daily_activity_table.h"
#include "data/game_config.h"
#include "data/reward_price_tables.h"
#include "server/core/game_server.h"
#include "server/core/handlers.h"
#include "server/core/protocol_glue.h"
#include "server/handlers/welfare_rules.h"
#include "server/handlers/world_state.h"
#include "server/store/database.h"

// What the welfare module's handlers share: its tables, the day its daily counts belong to, the payment of rewards
// into the role's goods and money, the refusal of a request, and the rewards a role takes once in its life. The
// lasting state is in the feature's own tables (welfare_store.cpp holds their schema).

namespace server::welfare {

inline constexpr int kKindGold = 35;
inline constexpr int kKindGoldBind = 36;
inline constexpr int kKindSilver = 37;
inline constexpr int kKindEnergy = 39;

inline constexpr const char* kNoSuchGroup = "There is no such reward.";
inline constexpr const char* kTakenAlready = "You have taken this reward already.";
inline constexpr const char* kBagFull = "Your bag is full. Make room for the reward.";

struct Tables {
    data::XDailyActivityXml daily;
    data::XOnlineRewardXml online;
    data::XTomorrowXml tomorrow;
    data::XGameConfigXml config;
};

const Tables& tables();

struct Today {
    int day = 0;    // yyyymmdd
    int month = 0;  // yyyymm
    int dayOfMonth = 1;
    int hour = 0;
};

Today today(const World& world);

/// The requesting role as the living world addresses it, for the attribute updates.
world_sim::Player owner(Request& r);
/// The first column of every row, as whole numbers.
std::vector<int> ints(store::Statement& statement);
bool exists(store::Statement& statement);

/// Pays rewards into the role's goods and money and tells the client; false, with nothing paid, when the bag has
/// no room for the goods.
bool pay(Request& r, const std::vector<Reward>& rewards);

int roleLevel(Request& r);

/// Whether the role has had the reward or done the deed that is taken once in its life.
bool hasOnce(store::Transaction& tx, int roleId, const char* what);
void markOnce(store::Transaction& tx, int roleId, const char* what);

}  // namespace server::welfare
