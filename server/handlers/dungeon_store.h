#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/adventure_tables.h"
#include "data/dungeon_detail_tables.h"
#include "data/dungeon_tables.h"
#include "data/escort_vip_tables.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "server/core/handlers.h"
#include "server/store/database.h"

// The dungeons' lasting state and tables: each role's story progress (best clear, attempts and resets of the day,
// clears toward the guaranteed drop), its sweep cool-down, the chapter and star rewards taken, and the adventure
// entries of the day. The day turns at 00:00 in the server's time zone.

namespace server {

class World;

namespace dungeons {

inline constexpr int kRewardChapter = 1;
inline constexpr int kRewardStar = 2;

/// The server's own copies of the dungeon tables.
struct Tables {
    data::XDungeonXml story;
    data::XDungeonChapterXml chapters;
    data::XDungeonStarXml stars;
    data::XJHQYXml adventures;
    data::XVipXml vip;
};

const Tables& tables();
const data::XDungeonData* storyDungeon(int id);
const data::XJHQYData* adventure(int id);

/// The day number the daily counts belong to.
int today(const World& world);

struct Progress {
    int passTime = 0;
    bool passed = false;
    int entered = 0;
    int resets = 0;
    int clears = 0;
};

/// The role's progress per story dungeon; the day's counts are zero on a later day.
std::map<int, Progress> progressOf(store::Transaction& tx, int roleId, int day);
void saveProgress(store::Transaction& tx, int roleId, int dungeon, const Progress& p, int day);

struct Sweep {
    std::int64_t coolUntil = 0;
    int count = 0;
};

Sweep sweepOf(store::Transaction& tx, int roleId, int day);

/// The ids of the rewards of this kind the role has taken.
std::vector<int> rewardsTaken(store::Transaction& tx, int roleId, int kind);

/// The story dungeons' panel: progress, sweep and rewards taken.
proto::m_jh_fb_panel_toc panelOf(Request& r, store::Transaction& tx);

struct Entries {
    int entries = 0;
    int extra = 0;
};

Entries entriesOf(store::Transaction& tx, int roleId, int dungeon, int day);

}  // namespace dungeons
}  // namespace server
