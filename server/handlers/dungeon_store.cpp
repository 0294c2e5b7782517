// The dungeons' tables of lasting state, their rows and the server's copies of the dungeon tables.

#include "server/handlers/dungeon_store.h"

#include <memory>
#include <mutex>

#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/p_role_jh_gq_info.h"
#include "server/core/game_server.h"
#include "server/core/world.h"
#include "server/store/schema.h"

namespace server::dungeons {

namespace {

// Keeps the dungeons' lasting state in four SQLite tables and hands the game tables to the
// handlers. The read functions run inside the caller's transaction and turn rows into small
// structs, while saveProgress writes one back and leaves the commit to the caller. Daily counters
// are not cleared at midnight: each row carries the day it was written, and a reader given another
// day reports them as zero. The reward table has no day, so a reward taken stays taken. panelOf
// joins the reads into the message for the client.
const store::FeatureSchema schema(
    "dungeons",
    {
        // 1: each role's story progress, its sweep cool-down, the rewards taken and the adventure entries per day
        "CREATE TABLE jh_fb_progress(role_id INTEGER NOT NULL, dungeon_id INTEGER NOT NULL,"
        " pass_time INTEGER NOT NULL, passed INTEGER NOT NULL, day INTEGER NOT NULL, enter_num INTEGER NOT NULL,"
        " reset_num INTEGER NOT NULL, clear_num INTEGER NOT NULL, PRIMARY KEY(role_id, dungeon_id)) WITHOUT ROWID;"
        "CREATE TABLE jh_fb_sweep(role_id INTEGER PRIMARY KEY, cool_until INTEGER NOT NULL, day INTEGER NOT NULL,"
        " count INTEGER NOT NULL);"
        "CREATE TABLE jh_fb_rewards(role_id INTEGER NOT NULL, kind INTEGER NOT NULL, id INTEGER NOT NULL,"
        " PRIMARY KEY(role_id, kind, id)) WITHOUT ROWID;"
        "CREATE TABLE adventure_entries(role_id INTEGER NOT NULL, dungeon_id INTEGER NOT NULL, day INTEGER NOT NULL,"
        " entries INTEGER NOT NULL, extra INTEGER NOT NULL, PRIMARY KEY(role_id, dungeon_id)) WITHOUT ROWID",
    });

}  // namespace

// Loads the XML tables on the first call and returns the same object afterwards. The mutex is held
// through the load, so a second caller waits for full tables instead of seeing half of them.
const Tables& tables() {
    static std::mutex mutex;
    static std::unique_ptr<Tables> loaded;
    std::lock_guard lock(mutex);
    if (!loaded) {
        loaded = std::make_unique<Tables>();
        loaded->story.loadXml();
        loaded->chapters.loadXml();
        loaded->stars.loadXml();
        loaded->adventures.loadXml();
        loaded->vip.loadXml();
    }
    return *loaded;
}

const data::XDungeonData* storyDungeon(int id) {
    // all() is reached through a const_cast because tables() returns a const reference; the object
    // behind it was not created const, so the cast is well defined. The map must not be changed
    // through it.
    const auto& all = const_cast<Tables&>(tables()).story.all();
    const auto it = all.find(id);
    return it == all.end() ? nullptr : &it->second;
}

const data::XJHQYData* adventure(int id) {
    return tables().adventures.getJHQYData(id);
}

// Shifting by eight hours makes the day turn at midnight of UTC+8. With now() at 57599 the sum is
// 86399 and the day is 0; one second later it is 86400 and the day is 1.
int today(const World& world) {
    return static_cast<int>((world.now() + 8 * 3600) / 86400);
}

std::map<int, Progress> progressOf(store::Transaction& tx, int roleId, int day) {
    auto rows = tx.prepare(
        "SELECT dungeon_id, pass_time, passed, day, enter_num, reset_num, clear_num FROM jh_fb_progress"
        " WHERE role_id = ?");
    rows.bind(1, roleId);
    std::map<int, Progress> list;
    while (rows.step()) {
        // Attempts and resets hold only for the day stored in the row; best time, pass flag and
        // clears outlive it.
        const bool sameDay = rows.integer(3) == day;
        list[static_cast<int>(rows.integer(0))] = {.passTime = static_cast<int>(rows.integer(1)),
                                                   .passed = rows.integer(2) != 0,
                                                   .entered = sameDay ? static_cast<int>(rows.integer(4)) : 0,
                                                   .resets = sameDay ? static_cast<int>(rows.integer(5)) : 0,
                                                   .clears = static_cast<int>(rows.integer(6))};
    }
    return list;
}

// Replaces the whole row, so p should come from progressOf for the same day. Three attempts stored
// on day 100 read as 0 on day 101, and one more is then saved as 1 under day 101.
void saveProgress(store::Transaction& tx, int roleId, int dungeon, const Progress& p, int day) {
    tx.prepare(
          "INSERT OR REPLACE INTO jh_fb_progress(role_id, dungeon_id, pass_time, passed, day, enter_num, reset_num,"
          " clear_num) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, roleId)
        .bind(2, dungeon)
        .bind(3, p.passTime)
        .bind(4, p.passed ? 1 : 0)
        .bind(5, day)
        .bind(6, p.entered)
        .bind(7, p.resets)
        .bind(8, p.clears)
        .run();
}

Sweep sweepOf(store::Transaction& tx, int roleId, int day) {
    auto row = tx.prepare("SELECT cool_until, day, count FROM jh_fb_sweep WHERE role_id = ?");
    row.bind(1, roleId);
    if (!row.step()) return {};
    // The cool-down is an absolute time and runs on across midnight; just the count falls back to
    // zero.
    return {.coolUntil = row.integer(0), .count = row.integer(1) == day ? static_cast<int>(row.integer(2)) : 0};
}

std::vector<int> rewardsTaken(store::Transaction& tx, int roleId, int kind) {
    auto rows = tx.prepare("SELECT id FROM jh_fb_rewards WHERE role_id = ? AND kind = ? ORDER BY id");
    rows.bind(1, roleId).bind(2, kind);
    std::vector<int> ids;
    while (rows.step()) ids.push_back(static_cast<int>(rows.integer(0)));
    return ids;
}

proto::m_jh_fb_panel_toc panelOf(Request& r, store::Transaction& tx) {
    const int role = r.session.roleId;
    const int day = today(r.world);
    proto::m_jh_fb_panel_toc panel;
    for (const auto& [id, p] : progressOf(tx, role, day)) {
        proto::p_role_jh_gq_info entry;
        entry.m_dungeon_id = id;
        entry.m_pass_time = p.passTime;
        entry.m_enter_num = p.entered;
        entry.m_is_pass = p.passed;
        entry.m_reset_num = p.resets;
        entry.m_clear_num = p.clears;
        panel.m_dungeons.push_back(entry);
    }
    const Sweep sweep = sweepOf(tx, role, day);
    panel.m_sao_dang_time = static_cast<int>(sweep.coolUntil);
    panel.m_brush_count = sweep.count;
    panel.m_got_chapter_reward_ids = rewardsTaken(tx, role, kRewardChapter);
    panel.m_got_star_reward_ids = rewardsTaken(tx, role, kRewardStar);
    return panel;
}

Entries entriesOf(store::Transaction& tx, int roleId, int dungeon, int day) {
    auto row = tx.prepare("SELECT day, entries, extra FROM adventure_entries WHERE role_id = ? AND dungeon_id = ?");
    row.bind(1, roleId).bind(2, dungeon);
    // No row and a row of another day mean the same: nothing used yet.
    if (!row.step() || row.integer(0) != day) return {};
    return {static_cast<int>(row.integer(1)), static_cast<int>(row.integer(2))};
}

}  // namespace server::dungeons
