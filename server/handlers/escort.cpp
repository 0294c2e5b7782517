// The escort: a role of a level the escort table knows takes a cart of one of five colours beside the start NPC,
// may first pay to draw another colour, and walks it to the end NPC; the cart follows the role on the map, seen by
// everyone there, and arriving beside the end NPC finishes the escort. The reward is the colour's silver, doubled in
// the configured hours, less 10 % for each reduction, worked out in floating point. The escort's state and the day's
// counts are kept per role in the database; the cart lives with the world.

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

#include "data/escort_vip_tables.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "protocol/messages/dungeon_arena/m_biaoche_accept_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_accept_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_get_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_get_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_give_up_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_give_up_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_goto_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_goto_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_panel_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_refresh_color_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_refresh_color_tos.h"
#include "protocol/messages/dungeon_arena/m_ybc_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/map_fight/m_map_change_pos_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_move_walk_path_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/escort_rules.h"
#include "server/handlers/item_store.h"
#include "server/handlers/welfare_progress.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server {

namespace {

using namespace world_sim;

// Runs an escort as a small state machine on one database row per role: accept sets escorting,
// follow turns that into finished on arrival, and collect pays and clears it, while giveUp ends it
// unpaid. The moving cart is kept apart, in a map held by the World and keyed by role id. Handlers
// load the Escort, change the copy and save it whole. Where both locks are needed, the MapWorld
// mutex is taken before the Carts mutex, and new code must keep that order to avoid a deadlock.
constexpr const char* kNoRole = "Log in first.";
constexpr const char* kNoRow = "No cart waits for a hero of your level.";
constexpr const char* kBusy = "You are escorting a cart already.";
constexpr const char* kRewardWaits = "Collect the reward of your last escort first.";
constexpr const char* kNoneLeft = "You have made every escort of today.";
constexpr const char* kNoMoney = "You cannot pay for another colour.";
constexpr const char* kTooFar = "Talk to the escort master beside his carts.";
constexpr const char* kNotEscorting = "You are escorting no cart.";
constexpr const char* kNotFinished = "The cart has not reached the end yet.";
constexpr const char* kCartFar = "Your cart is on another map.";
// Reach in tiles along each axis, so the area around an NPC is a square of 9 by 9 tiles.
constexpr int kNpcReach = 4;
// Added to the role id to form the cart's id: role 42 walks cart 5000042. A role has at most one
// cart, so the id is unique among carts.
constexpr int kCartIdBase = 5000000;
constexpr int kFirstColour = 1;
constexpr int kColours = 5;

// Rows written before the second step read doubled as 0, which means the plain reward.
const store::FeatureSchema escortTables(
    "escort",
    {
        // 1: each role's escort: the cart's colour, whether one is under way or its reward waits, the reward's
        //    reduction and the day's two counts
        "CREATE TABLE escort_roles(role_id INTEGER PRIMARY KEY, day INTEGER NOT NULL, colour INTEGER NOT NULL,"
        "                          escorting INTEGER NOT NULL, finished INTEGER NOT NULL,"
        "                          reduction INTEGER NOT NULL, done INTEGER NOT NULL, raided INTEGER NOT NULL)",
        // 2: whether the cart arrived within the double-reward hours, which the reward follows when it is collected
        "ALTER TABLE escort_roles ADD COLUMN doubled INTEGER NOT NULL DEFAULT 0",
    });

struct Tables {
    data::XYaBiaoXml escort;
    data::XGameConfigXml config;
    std::map<int, std::pair<int, Tile>> npcs;  // npc id -> map, tile
};

// Loads the tables on the first call, under the mutex so that two threads cannot both do it. The
// returned reference stays usable after the lock is released because the object is neither
// replaced nor changed afterwards.
const Tables& tables() {
    static std::mutex mutex;
    static std::unique_ptr<Tables> loaded;
    std::lock_guard lock(mutex);
    if (!loaded) {
        loaded = std::make_unique<Tables>();
        loaded->escort.loadXml();
        loaded->config.loadXml();
        data::readDocument("escort_route.xml", [&](const data::XmlRow& root) {
            for (auto row = root.child("npc"); row.exists(); row = row.next()) {
                loaded->npcs[row.integer("id")] = {row.integer("map"), {row.integer("x"), row.integer("y")}};
            }
        });
    }
    return *loaded;
}

// One role's row in memory. The member order must match the column order of the SELECT in load,
// which fills the struct by position. The defaults describe a role that has no row yet.
struct Escort {
    std::int64_t day = 0;
    int colour = kFirstColour;
    bool escorting = false;
    bool finished = false;
    int reduction = 0;
    int done = 0;
    int raided = 0;
    bool doubled = false;  // the cart arrived within the double-reward hours
};

struct Cart {
    int id = 0;
    int map = 0;
    Tile tile;
    Tile behind;  // where its role stood before its last step: the cart's next place
    int colour = kFirstColour;
};

// The mutex guards byRole, whose key is the role id. Code that needs a cart for longer copies it
// out and releases the lock.
struct Carts {
    std::mutex mutex;
    std::map<int, Cart> byRole;
};

// Creates the holder on first use and keeps it with the World, so the requests handled for one
// World share the same carts.
Carts& carts(World& world) {
    return world.live<Carts>("escort.carts", [] { return std::make_unique<Carts>(); });
}

// A role without a row gets the defaults with day 0, which the day check below then moves to
// today.
Escort load(Request& r) {
    Escort e;
    store::Transaction tx(r.db());
    auto read = tx.prepare(
        "SELECT day, colour, escorting, finished, reduction, done, raided, doubled FROM escort_roles"
        " WHERE role_id = ?");
    read.bind(1, r.session.roleId);
    if (read.step()) {
        e = {read.integer(0),
             static_cast<int>(read.integer(1)),
             read.integer(2) != 0,
             read.integer(3) != 0,
             static_cast<int>(read.integer(4)),
             static_cast<int>(read.integer(5)),
             static_cast<int>(read.integer(6)),
             read.integer(7) != 0};
    }
    tx.commit();
    // The day's counts start again each day; an escort under way or a reward waiting stays.
    const std::int64_t today = commerce_money::dayOf(r.world.now());
    // The reset happens only in the returned copy and reaches the database with the next save.
    // Until then each load repeats it with the same result.
    if (e.day != today) {
        e.day = today;
        e.done = 0;
        e.raided = 0;
    }
    return e;
}

// Inserts the row or overwrites every column of the existing one, so the caller must pass a
// complete Escort obtained from load, not a partly filled one.
void save(Request& r, const Escort& e) {
    store::Transaction tx(r.db());
    tx.prepare(
          "INSERT INTO escort_roles(role_id, day, colour, escorting, finished, reduction, done, raided, doubled)"
          " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(role_id) DO UPDATE SET day = excluded.day,"
          " colour = excluded.colour, escorting = excluded.escorting, finished = excluded.finished,"
          " reduction = excluded.reduction, done = excluded.done, raided = excluded.raided,"
          " doubled = excluded.doubled")
        .bind(1, r.session.roleId)
        .bind(2, e.day)
        .bind(3, e.colour)
        .bind(4, e.escorting ? 1 : 0)
        .bind(5, e.finished ? 1 : 0)
        .bind(6, e.reduction)
        .bind(7, e.done)
        .bind(8, e.raided)
        .bind(9, e.doubled ? 1 : 0)
        .run();
    tx.commit();
}

// Null when the role is unknown or the table has no row for its level. The level is read at each
// call, so a level gained on the way can change which row applies.
const data::XYaBiaoData* rowOf(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    return role ? tables().escort.getYaBiaoData(static_cast<int>(role->number("level", 1))) : nullptr;
}

// Reads hours with optional minutes and seconds: "12:30" gives 12 * 3600 + 30 * 60 = 45000, and
// "12" gives 43200. atoi stops at the colon, so each part can be parsed in place.
int secondsOfDay(const std::string& clock) {
    const int h = std::atoi(clock.c_str());
    const auto first = clock.find(':');
    const int m = first == std::string::npos ? 0 : std::atoi(clock.c_str() + first + 1);
    const auto second = first == std::string::npos ? std::string::npos : clock.find(':', first + 1);
    const int s = second == std::string::npos ? 0 : std::atoi(clock.c_str() + second + 1);
    return h * 3600 + m * 60 + s;
}

// Uses the local time zone of the server process. localtime_r fills a buffer of the caller's, so
// concurrent requests do not share a result.
bool doubleWindow(std::int64_t now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int since = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    for (const auto& window : tables().config.yaBiaoTimers) {
        // The start belongs to the window and the end does not: from 12:00 to 14:00 covers 43200
        // up to 50399. Both ends are compared with the same day's seconds, so a window has to
        // begin and end within one day.
        if (secondsOfDay(window.begin_time) <= since && since < secondsOfDay(window.end_time)) return true;
    }
    return false;
}

}  // namespace

namespace escort_rules {

// Silver for an arrived cart; an unknown colour earns 0. The doubled rate is read from its own
// column, exreward, rather than computed from reward.
int reward(const data::XYaBiaoData& row, int colour, bool doubled, int reduction) {
    if (colour < 1 || colour > kColours) return 0;
    const double base = data::XYaBiaoData::ofColour(doubled ? row.exreward : row.reward, colour);
    // Each reduction takes a tenth of the base, not of what is left: 1000 with three reductions
    // pays 1000 - 300 = 700, and ten or more pay nothing.
    const double paid = base - base * (reduction * 10 / 100.0);
    // The cast drops any fraction, so the payment is rounded down.
    return paid <= 0 ? 0 : static_cast<int>(paid);
}

}  // namespace escort_rules

namespace {

proto::p_map_ybc cartRecord(const Cart& cart, const std::string& owner, int colour, int level) {
    proto::p_map_ybc record;
    record.m_ybc_id = cart.id;
    record.m_name = owner;
    record.m_color = colour;
    record.m_level = level;
    return record;
}

proto::p_pos posOf(const Tile& tile) {
    proto::p_pos pos;
    pos.m_tx = tile.x;
    pos.m_ty = tile.y;
    return pos;
}

// Compares each axis separately, so a diagonal offset of 4 and 4 still counts as within a reach of
// 4.
bool near(const Tile& a, const Tile& b, int reach) {
    return std::abs(a.x - b.x) <= reach && std::abs(a.y - b.y) <= reach;
}

void pushPanel(Request& r, const Escort& e) {
    proto::m_biaoche_panel_toc reply;
    reply.m_is_yabiao = e.escorting;
    reply.m_is_finish = e.finished;
    reply.m_reduce_num = e.reduction;
    reply.m_today_num = e.done;
    reply.m_field7 = e.raided;
    reply.m_color = e.colour;
    r.session.push(reply);
}

void panel(Request& r) {
    if (!r.world.role(r.session.roleId)) return refuse<proto::m_biaoche_panel_toc>(r, kNoRole);
    pushPanel(r, load(r));
}

// Charges the role and then draws the cart's colour. The state checks come first so that nobody
// pays for a draw while an escort runs, a reward waits or the day's escorts are used up.
void refreshColour(Request& r) {
    const auto* row = rowOf(r);
    if (row == nullptr) return refuse<proto::m_biaoche_refresh_color_toc>(r, kNoRow);
    Escort e = load(r);
    if (e.escorting) return refuse<proto::m_biaoche_refresh_color_toc>(r, kBusy);
    if (e.finished) return refuse<proto::m_biaoche_refresh_color_toc>(r, kRewardWaits);
    if (e.done >= row->yb_count) return refuse<proto::m_biaoche_refresh_color_toc>(r, kNoneLeft);
    // Price type 1 is paid in silver, 2 in gold and then bound gold.
    const int kind = row->pricetype == 2 ? 2 : 1;
    bool paid = false;
    ItemStore after;
    r.world.updateRole(r.session.roleId, [&](Role& saved) {
        auto s = ItemStore::load(saved);
        // Returning here leaves the role as it was, since the store is written back only after a
        // successful payment. The paid flag carries the outcome out of the callback.
        if (!commerce_money::pay(s, kind, row->price)) return;
        s.save(saved);
        // The copy lets the new balances be sent once the update is over.
        after = s;
        paid = true;
    });
    if (!paid) return refuse<proto::m_biaoche_refresh_color_toc>(r, kNoMoney);
    if (kind == 1) {
        commerce_money::pushMoney(r.session, commerce_money::kKindSilver, after.silver);
    } else {
        // Both balances are sent because this price may draw on gold and bound gold together.
        commerce_money::pushMoney(r.session, commerce_money::kKindGold, after.gold);
        commerce_money::pushMoney(r.session, commerce_money::kKindGoldBind, after.goldBind);
    }
    MapWorld& w = mapWorld(r.world);
    {
        // The random source belongs to the MapWorld, so it is used under that object's mutex.
        std::lock_guard lock(w.mutex);
        // Adding 1 moves a draw of 0 to 4 onto the colours 1 to 5. The present colour is not
        // excluded, so a paid draw can leave it unchanged.
        e.colour = w.random(kColours) + 1;
    }
    save(r, e);
    proto::m_biaoche_refresh_color_toc reply;
    reply.m_color = e.colour;
    r.session.push(reply);
}

// Starts the escort with the colour last drawn, or the first colour if none was. The role must
// stand near the start NPC, whose id is the first entry of biaoshi.
void accept(Request& r) {
    const auto* row = rowOf(r);
    if (row == nullptr) return refuse<proto::m_biaoche_accept_toc>(r, kNoRow);
    Escort e = load(r);
    if (e.escorting) return refuse<proto::m_biaoche_accept_toc>(r, kBusy);
    if (e.finished) return refuse<proto::m_biaoche_accept_toc>(r, kRewardWaits);
    if (e.done >= row->yb_count) return refuse<proto::m_biaoche_accept_toc>(r, kNoneLeft);
    const auto start = tables().npcs.find(row->biaoshi.empty() ? 0 : row->biaoshi[0]);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    // Called before the position is read, so that the distance check below works on the state
    // after advance.
    advance(r, w);
    Player* p = playerOf(r, w);
    if (p == nullptr || start == tables().npcs.end() || p->map != start->second.first ||
        !near(p->tile, start->second.second, kNpcReach)) {
        return refuse<proto::m_biaoche_accept_toc>(r, kTooFar);
    }
    e.escorting = true;
    e.finished = false;
    e.reduction = 0;
    // Counted at the start, so an escort that is given up still uses one of the day's.
    ++e.done;
    save(r, e);
    // Both tiles begin at the role's own place, so after the role's first step the cart is still
    // standing where the escort began.
    Cart cart{.id = kCartIdBase + p->roleId, .map = p->map, .tile = p->tile, .behind = p->tile, .colour = e.colour};
    {
        auto& all = carts(r.world);
        std::lock_guard cartsLock(all.mutex);
        all.byRole[p->roleId] = cart;
    }
    r.session.push(proto::m_biaoche_accept_toc{});
    // The client takes the role's escort flag from the panel: without it the steward would not offer the hand-in
    // and the PK mode could be changed on the way.
    pushPanel(r, e);
    proto::m_ybc_enter_toc seen;
    seen.m_ybc = cartRecord(cart, p->name, e.colour, p->level);
    broadcast(r, w, p->map, seen);
}

/// Takes the role's cart off its map; false when it has none.
bool removeCart(Request& r, MapWorld& w, int roleId) {
    // The caller must hold the MapWorld mutex, which broadcast works under here, and must not hold
    // the Carts mutex, which is locked below and is not recursive.
    auto& all = carts(r.world);
    Cart cart;
    {
        // The lock covers only the lookup and the erase; the broadcast then works from the copy.
        std::lock_guard lock(all.mutex);
        const auto it = all.byRole.find(roleId);
        if (it == all.byRole.end()) return false;
        cart = it->second;
        all.byRole.erase(it);
    }
    proto::m_ybc_quit_toc gone;
    gone.m_ybc_id = cart.id;
    broadcast(r, w, cart.map, gone);
    return true;
}

void giveUp(Request& r) {
    Escort e = load(r);
    if (!e.escorting) return refuse<proto::m_biaoche_give_up_toc>(r, kNotEscorting);
    e.escorting = false;
    // The drawn colour is lost with the escort, so the next one starts from the first colour
    // again.
    e.colour = kFirstColour;
    save(r, e);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    // The result is ignored on purpose of the state kept in the database: a role can be marked as
    // escorting while the World holds no cart for it, and giving up must still work then.
    removeCart(r, w, r.session.roleId);
    proto::m_biaoche_give_up_toc reply;
    reply.m_color = e.colour;
    r.session.push(reply);
    pushPanel(r, e);
}

// Moves the role to its cart, but only within the same map; a cart that no longer exists gets the
// same refusal as one on another map.
void goToCart(Request& r) {
    const Escort e = load(r);
    if (!e.escorting) return refuse<proto::m_biaoche_goto_toc>(r, kNotEscorting);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    Player* p = playerOf(r, w);
    auto& all = carts(r.world);
    std::lock_guard cartsLock(all.mutex);
    const auto it = all.byRole.find(r.session.roleId);
    if (p == nullptr || it == all.byRole.end() || it->second.map != p->map) {
        return refuse<proto::m_biaoche_goto_toc>(r, kCartFar);
    }
    p->tile = it->second.tile;
    p->placedAt = r.world.now();
    // Stores the new place before the client is told of it.
    persist(r, *p);
    proto::m_map_change_pos_toc moved;
    moved.m_tx = p->tile.x;
    moved.m_ty = p->tile.y;
    r.session.push(moved);
    r.session.push(proto::m_biaoche_goto_toc{});
}

// Pays the reward of a finished escort and returns the row to its resting state. The amount uses
// the table row of the role's level at this moment, with the colour, reduction and doubling saved
// at arrival.
void collect(Request& r) {
    const auto* row = rowOf(r);
    if (row == nullptr) return refuse<proto::m_biaoche_get_reward_toc>(r, kNoRow);
    Escort e = load(r);
    if (!e.finished) return refuse<proto::m_biaoche_get_reward_toc>(r, kNotFinished);
    // The reward is judged as the cart arrived, not as it is collected.
    const int silver = escort_rules::reward(*row, e.colour, e.doubled, e.reduction);
    ItemStore after;
    r.world.updateRole(r.session.roleId, [&](Role& saved) {
        auto s = ItemStore::load(saved);
        s.silver += silver;
        s.save(saved);
        after = s;
    });
    // Clearing finished is what stops a second collection and lets refreshColour and accept work
    // again.
    e.finished = false;
    e.doubled = false;
    e.reduction = 0;
    e.colour = kFirstColour;
    save(r, e);
    commerce_money::pushMoney(r.session, commerce_money::kKindSilver, after.silver);
    proto::m_biaoche_get_reward_toc reply;
    reply.m_color = e.colour;
    r.session.push(reply);
    // The activity counts when the reward is collected, not when the cart arrives.
    welfare::activityDone(r, r.session.roleId, welfare::kCountsEscorts);
}

/// After a step of a role with a cart: the cart takes the place the role left, and beside the end NPC the escort
/// is finished.
void follow(Request& r) {
    // The MapWorld mutex is held to the end, so the cart, the role's place and the finish are
    // handled as one step.
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    Player* p = playerOf(r, w);
    if (p == nullptr) return;
    auto& all = carts(r.world);
    Cart cart;
    {
        // Released with this block, because removeCart further down locks the same mutex again.
        std::lock_guard cartsLock(all.mutex);
        const auto it = all.byRole.find(p->roleId);
        // On another map the cart stays where it is. It follows again once the role walks on the
        // cart's map.
        if (it == all.byRole.end() || it->second.map != p->map) return;
        // The role has not moved since the last call. Going on would pull the cart onto the role's
        // own tile.
        if (it->second.behind == p->tile) return;
        // The order of these two assignments keeps the cart one step behind: as the role walks
        // from A to B to C, the cart stands at A and then at B. Swapped, the cart would land on
        // the role.
        it->second.tile = it->second.behind;
        it->second.behind = p->tile;
        cart = it->second;
    }
    proto::m_ybc_walk_toc walk;
    walk.m_ybc_id = cart.id;
    walk.m_pos = posOf(cart.tile);
    broadcast(r, w, cart.map, walk);
    const auto* row = rowOf(r);
    // The second entry of biaoshi is the end NPC; without it the escort cannot finish.
    if (row == nullptr || row->biaoshi.size() < 2) return;
    const auto end = tables().npcs.find(row->biaoshi[1]);
    // The cart's tile is measured, not the role's, so the role may have to walk on a little until
    // the cart is close enough.
    if (end == tables().npcs.end() || end->second.first != cart.map || !near(cart.tile, end->second.second, kNpcReach))
        return;
    // Read only when the cart is near the end, which spares a database query on the other steps.
    Escort e = load(r);
    if (!e.escorting) return;
    e.escorting = false;
    e.finished = true;
    // Fixed at arrival and saved, so the reward does not depend on the hour at which it is
    // collected.
    e.doubled = doubleWindow(r.world.now());
    save(r, e);
    removeCart(r, w, p->roleId);
    // The client's escort flag follows the panel state.
    proto::m_biaoche_panel_toc state;
    state.m_is_yabiao = false;
    state.m_is_finish = true;
    state.m_reduce_num = e.reduction;
    state.m_today_num = e.done;
    state.m_field7 = e.raided;
    state.m_color = e.colour;
    r.session.push(state);
}

/// A role entering a map sees the carts on it.
void showCarts(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    Player* p = playerOf(r, w);
    if (p == nullptr) return;
    auto& all = carts(r.world);
    std::lock_guard cartsLock(all.mutex);
    // The role's own cart is included. A cart whose owner is not among the players is skipped,
    // since the record takes its name and level from there.
    for (const auto& [roleId, cart] : all.byRole) {
        if (cart.map != p->map) continue;
        const auto owner = w.players.find(roleId);
        if (owner == w.players.end()) continue;
        proto::m_ybc_enter_toc seen;
        seen.m_ybc = cartRecord(cart, owner->second.name, cart.colour, owner->second.level);
        r.session.push(seen);
    }
}

void install(HandlerSet& set) {
    set.on(proto::m_biaoche_panel_tos::kName, panel);
    set.on(proto::m_biaoche_refresh_color_tos::kName, refreshColour);
    set.on(proto::m_biaoche_accept_tos::kName, accept);
    set.on(proto::m_biaoche_give_up_tos::kName, giveUp);
    set.on(proto::m_biaoche_goto_tos::kName, goToCart);
    set.on(proto::m_biaoche_get_reward_tos::kName, collect);
    // follow must run after the walk handlers because it compares the role's new tile with the
    // stored one. Run before them, it would see the previous step and the cart would trail further
    // behind.
    set.after(proto::m_move_walk_tos::kName, follow);
    set.after(proto::m_move_walk_path_tos::kName, follow);
    set.after(proto::m_map_enter_tos::kName, showCarts);
}

// Built during static initialization, passing install on as the feature's set of handlers.
const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
