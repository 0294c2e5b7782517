// The welfare module's tables of lasting state and the helpers its handlers share.

#include "server/handlers/welfare_store.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <mutex>

#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "server/store/schema.h"

namespace server::welfare {

namespace {

// A taken reward is recorded by the mere presence of a row: the primary keys allow one row per
// role and day, level, code or the like. welfare_online is keyed by role alone, so it holds a
// single row per role, and its day column tells which day that row counts for.
const store::FeatureSchema welfareTables(
    "welfare", {
                   // 1: what each role has signed, taken and done
                   "CREATE TABLE welfare_signed(role_id INTEGER NOT NULL, month INTEGER NOT NULL, day INTEGER NOT NULL,"
                   "    PRIMARY KEY(role_id, month, day)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_sign_groups(role_id INTEGER NOT NULL, month INTEGER NOT NULL,"
                   "    grp INTEGER NOT NULL, PRIMARY KEY(role_id, month, grp)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_level_gifts(role_id INTEGER NOT NULL, level INTEGER NOT NULL,"
                   "    PRIMARY KEY(role_id, level)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_stamina(role_id INTEGER NOT NULL, day INTEGER NOT NULL,"
                   "    win INTEGER NOT NULL, PRIMARY KEY(role_id, day, win)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_online(role_id INTEGER PRIMARY KEY, day INTEGER NOT NULL,"
                   "    taken INTEGER NOT NULL, counted INTEGER NOT NULL, since INTEGER NOT NULL);"
                   "CREATE TABLE welfare_codes(role_id INTEGER NOT NULL, code TEXT NOT NULL,"
                   "    PRIMARY KEY(role_id, code)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_daily(role_id INTEGER NOT NULL, day INTEGER NOT NULL,"
                   "    activity INTEGER NOT NULL, times INTEGER NOT NULL, PRIMARY KEY(role_id, day, activity))"
                   "    WITHOUT ROWID;"
                   "CREATE TABLE welfare_daily_boxes(role_id INTEGER NOT NULL, day INTEGER NOT NULL,"
                   "    box INTEGER NOT NULL, PRIMARY KEY(role_id, day, box)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_once(role_id INTEGER NOT NULL, what TEXT NOT NULL,"
                   "    PRIMARY KEY(role_id, what)) WITHOUT ROWID",
               });

// Guards the check and the first load of g_tables, which stays null until tables() is first
// called.
std::mutex g_tablesMutex;
std::unique_ptr<Tables> g_tables;

}  // namespace

// The first call reads all four tables under the lock; later calls only find them there. Callers
// read the returned reference after the lock is released, so the tables must not change once
// loaded.
const Tables& tables() {
    std::lock_guard lock(g_tablesMutex);
    if (!g_tables) {
        g_tables = std::make_unique<Tables>();
        g_tables->daily.loadXml();
        g_tables->online.loadXml();
        g_tables->tomorrow.loadXml();
        g_tables->config.loadXml();
    }
    return *g_tables;
}

// The day follows the world's clock in the host's time zone, so it turns at local midnight.
Today today(const World& world) {
    const std::time_t now = static_cast<std::time_t>(world.now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: for 5 March 2024 this is (124 + 1900) * 100 + 2
    // + 1 = 202403, and the day below becomes 20240305.
    const int month = (local.tm_year + 1900) * 100 + local.tm_mon + 1;
    return {month * 100 + local.tm_mday, month, local.tm_mday, local.tm_hour};
}

// Builds a new Player with only the role and session ids filled in; changing it doesn't touch the
// player on the map.
world_sim::Player owner(Request& r) {
    world_sim::Player p;
    p.roleId = r.session.roleId;
    p.session = r.session.id();
    return p;
}

// Runs the statement to its end; no rows give an empty list.
std::vector<int> ints(store::Statement& statement) {
    std::vector<int> values;
    while (statement.step()) values.push_back(static_cast<int>(statement.integer(0)));
    return values;
}

// Takes one step, so the first row is used up by the check.
bool exists(store::Statement& statement) {
    return statement.step();
}

// Works in two passes within one role update: room for all goods is checked before anything is
// granted, so a reward list is paid as a whole or not at all.
bool pay(Request& r, const std::vector<Reward>& rewards) {
    bool room = true;
    std::vector<proto::p_goods> changed;
    std::vector<int> newCells;
    // -1 means that no money of that kind was paid, and no update is sent for it.
    std::int64_t silver = -1, goldBind = -1;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        int cells = 0;
        for (const auto& reward : rewards) {
            if (!isMoney(reward.typeId)) cells += store.cellsFor(reward.typeId, reward.amount);
        }
        if (!store.hasRoom(cells)) {
            room = false;
            return;
        }
        for (const auto& reward : rewards) {
            if (reward.amount <= 0) continue;
            if (reward.typeId == kGoodsSilver) {
                store.silver += reward.amount;
                silver = store.silver;
            } else if (reward.typeId == kGoodsGoldBind) {
                store.goldBind += reward.amount;
                goldBind = store.goldBind;
            } else if (!isMoney(reward.typeId)) {
                // Copied before the grant, to tell new cells from topped-up ones: with cells 4 and
                // 7 before and goods 7 and 9 returned, both are changed but only 9 is new.
                const auto before = store.cells;
                for (const auto& g : store.grant(reward.typeId, reward.amount)) {
                    changed.push_back(g);
                    if (std::find(before.begin(), before.end(), g.m_id) == before.end()) newCells.push_back(g.m_id);
                }
            }
        }
        store.save(role);
    });
    if (!room) return false;
    BagChange{.changed = changed, .cellsIn = newCells}.push(r.session);
    // Sends the new total, not the sum paid: 100 silver with rewards of 20 and 30 gives one update
    // of 150.
    if (silver >= 0) world_sim::sendAttribute(r, owner(r), kKindSilver, static_cast<double>(silver));
    if (goldBind >= 0) world_sim::sendAttribute(r, owner(r), kKindGoldBind, static_cast<double>(goldBind));
    return true;
}

// A missing role gives 0, below the default level of 1.
int roleLevel(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    return role ? static_cast<int>(role->number("level", 1)) : 0;
}

bool hasOnce(store::Transaction& tx, int roleId, const char* what) {
    return exists(
        tx.prepare("SELECT 1 FROM welfare_once WHERE role_id = ? AND what = ?").bind(1, roleId).bind(2, what));
}

// Marking the same deed twice leaves one row and raises no error, so only hasOnce, asked
// beforehand, tells whether it was new.
void markOnce(store::Transaction& tx, int roleId, const char* what) {
    tx.prepare("INSERT OR IGNORE INTO welfare_once(role_id, what) VALUES(?, ?)").bind(1, roleId).bind(2, what).run();
}

}  // namespace server::welfare
