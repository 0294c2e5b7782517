#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/maid_tables.h"
#include "protocol/messages/maid_pet/p_nvpu_grid.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"

// What the local server decides about a role's maids, apart from where they are kept: a maid gained from her card,
// an interaction with its daily count and rest, a level-up with its price and its chance, a growth feed and its
// price, a wash of the lines not locked and keeping its result, and placing maids on the formation grids. Each
// rule changes the records it is given and returns a refusal, empty when it went through.

namespace server::maids {

/// The server's own copy of the maid tables and the configuration.
struct MaidTables {
    data::XMaidXml maids;
    data::XMaidLevelXml levels;
    data::XMaidFriendlyXml bands;
    data::XMaidGridXml grids;
    data::XGameConfigXml config;

    static const MaidTables& get();
    /// Reads every table again (tests that write their own).
    static void reload();
};

/// A draw from lo to hi, both included.
using Draw = std::function<int(int lo, int hi)>;

inline constexpr int kLines = 5;
inline constexpr int kFirstLevel = 1;
inline constexpr int kRestSeconds = 1800;
inline constexpr int kFriendlinessGain = 30;
inline constexpr int kFeedCells = 6;
inline constexpr int kGrowthPerQuality = 400;
inline constexpr int kLineTypes[kLines] = {1, 5, 7, 9, 11};
inline constexpr int kSureChance = 10000;
/// The goods type of growth goods (a maid's cards among them).
inline constexpr int kGrowthGoodsType = 120;

/// The lines a level opens: its quality, at most five; 0 for a level the table lacks.
int openLines(const MaidTables& tables, int levelId);
/// The growth cap of a line (1-based) at a level: its factor times the maid's star bonus over 100.
int growthCap(const MaidTables& tables, const data::XMaidData& maid, int levelId, int line);

/// A new maid of the kind: the first level, no friendliness, five empty growth lines and the open wash lines.
proto::p_nvpu_info newMaid(const MaidTables& tables, int maidId, int uniqueId, const Draw& draw);

/// One interaction: friendliness up (to the maid's most), one more of the day's, then a rest.
std::string interact(const MaidTables& tables, proto::p_nvpu_info& maid, long long now);
/// A new day: the day's interactions start again.
void newDay(proto::p_nvpu_info& maid);

/// What a level-up costs: the goods (the level's cost item, or the maid's own card for none) and the silver.
struct LevelUpPrice {
    int itemType = 0;
    int itemCount = 0;
    int successItem = 0;
    int successCount = 0;
    int silver = 0;
    int chance = kSureChance;
};
/// The price of the maid's next level; a refusal when she is at the highest one.
std::string levelUpPrice(const MaidTables& tables, const proto::p_nvpu_info& maid, LevelUpPrice& price);
/// The roll of a level-up: sure with the success item or a chance of 10000, else the chance in ten-thousandths.
bool levelUpSucceeds(const LevelUpPrice& price, bool withSuccessItem, const Draw& draw);
/// The next level: the lines that the new quality opens are added with drawn values.
void raiseLevel(const MaidTables& tables, proto::p_nvpu_info& maid, const Draw& draw);

/// The silver of a feed: the quality of each unit fed times the configured rate.
long long feedPrice(const std::vector<int>& unitQualities, int rate);
/// Feeds units of the given qualities: each raises every open line's growth by its quality times 400, up to the
/// line's cap at the maid's level. A refusal for none or for more than six units.
std::string feed(const MaidTables& tables, proto::p_nvpu_info& maid, const std::vector<int>& unitQualities);

/// The silver of a wash with the lines locked.
long long washPrice(const MaidTables& tables, int locks);
/// Washes: every line not locked gets a drawn value up to its growth (at least a tenth of the base), locked ones
/// keep theirs; the result waits beside the current lines. Locks are the line numbers held; a lock of a line the
/// maid lacks, a repeated lock, or every line locked, is refused.
std::string wash(proto::p_nvpu_info& maid, const std::vector<int>& locks, const Draw& draw);
/// Keeps the waiting result; a refusal when there is none.
std::string keepWash(proto::p_nvpu_info& maid);

/// Whether the role's level and VIP level open the grid; a refusal otherwise or for a grid the table lacks.
std::string gridOpen(const MaidTables& tables, int gridId, int roleLevel, int roleVip);
/// Puts the maid on a place of a grid: she leaves any other place, and a maid at that place goes off.
std::string place(const MaidTables& tables, std::vector<proto::p_nvpu_grid>& grids, int gridId, int position,
                  int maidId, int roleLevel, int roleVip);
/// Takes the maid off every grid; false when she stood on none.
bool unload(std::vector<proto::p_nvpu_grid>& grids, int maidId);

}  // namespace server::maids
