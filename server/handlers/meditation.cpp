// The meditation requests: sitting down on a meditation tile of the role's capital, the seconds it gathers on the
// server's clock (those of the low-experience window apart) up to the configured most, and their collection as
// experience and silver. A step off the tile, a change of map or the link's end stands the role up. The counters
// live in the feature's own table, one row per role.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

#include "data/country_tables.h"
#include "data/game_config.h"
#include "features/character/growth/meditation_rules.h"
#include "protocol/messages/growth/m_zazen_get_reward_toc.h"
#include "protocol/messages/growth/m_zazen_get_reward_tos.h"
#include "protocol/messages/growth/m_zazen_info_toc.h"
#include "protocol/messages/growth/m_zazen_info_tos.h"
#include "protocol/messages/growth/m_zazen_start_toc.h"
#include "protocol/messages/growth/m_zazen_start_tos.h"
#include "protocol/messages/growth/m_zazen_stop_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/map_fight/m_map_transfer_tos.h"
#include "protocol/messages/map_fight/m_map_update_actor_mapinfo_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/map_grids.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server {

namespace {

using world_sim::MapWorld;
using world_sim::Player;

constexpr const char* kNoRole = "Log in first.";
constexpr const char* kNotInCapital = "Meditate in your country's capital.";
constexpr const char* kNotOnTile = "Stand on the shrine stones to meditate.";
constexpr const char* kAlreadySitting = "You are meditating already.";
constexpr const char* kBusy = "You can't meditate now.";
constexpr const char* kNothing = "There is nothing to collect yet.";
constexpr const char* kStoodUp = "You stop meditating.";
constexpr int kMeditationMask = 0x1D;
constexpr std::int64_t kDay = 86400;

const store::FeatureSchema schema("meditation",
                                  {
                                      // 1: the seconds each role has gathered, those of the low window apart, and since
                                      // when it sits (0: it doesn't)
                                      "CREATE TABLE meditation(role_id INTEGER PRIMARY KEY, seconds INTEGER NOT NULL,"
                                      " low_seconds INTEGER NOT NULL, since INTEGER NOT NULL)",
                                  });

struct Tables {
    data::XGameConfigXml config;
    data::XCountryXml country;
};

const Tables& tables() {
    static std::mutex mutex;
    static std::unique_ptr<Tables> loaded;
    std::lock_guard lock(mutex);
    if (!loaded) {
        loaded = std::make_unique<Tables>();
        loaded->config.loadXml();
        loaded->country.loadXml();
    }
    return *loaded;
}

struct Counters {
    std::int64_t seconds = 0;
    std::int64_t low = 0;
    std::int64_t since = 0;
};

std::int64_t secondsOf(const std::string& clock) {
    int h = 0, m = 0, s = 0;
    if (std::sscanf(clock.c_str(), "%d:%d:%d", &h, &m, &s) < 2) return -1;
    return h * 3600LL + m * 60LL + s;
}

/// How many of the seconds from `from` on, `count` of them, fall into the low window of the local day.
std::int64_t lowSecondsIn(std::int64_t from, std::int64_t count) {
    const auto& window = tables().config.roleboost.low_exp_time;
    if (window.size() < 2 || count <= 0) return 0;
    const std::int64_t begin = secondsOf(window[0]);
    const std::int64_t end = secondsOf(window[1]);
    if (begin < 0 || end <= begin) return 0;
    const auto t = static_cast<std::time_t>(from);
    std::tm local{};
    localtime_r(&t, &local);
    std::int64_t ofDay = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
    std::int64_t low = 0;
    // Day by day: the part of each day's stretch that lies in the window.
    while (count > 0) {
        const std::int64_t stretch = std::min(count, kDay - ofDay);
        low += std::max<std::int64_t>(0, std::min(end, ofDay + stretch) - std::max(begin, ofDay));
        count -= stretch;
        ofDay = 0;
    }
    return low;
}

Counters load(store::Transaction& tx, int roleId) {
    auto row = tx.prepare("SELECT seconds, low_seconds, since FROM meditation WHERE role_id = ?");
    row.bind(1, roleId);
    Counters c;
    if (row.step()) c = {row.integer(0), row.integer(1), row.integer(2)};
    return c;
}

void save(store::Transaction& tx, int roleId, const Counters& c) {
    tx.prepare("INSERT OR REPLACE INTO meditation(role_id, seconds, low_seconds, since) VALUES(?, ?, ?, ?)")
        .bind(1, roleId)
        .bind(2, c.seconds)
        .bind(3, c.low)
        .bind(4, c.since)
        .run();
}

/// Adds the seconds sat since the last count, up to the most that count; a role still sitting counts on from now.
void settle(Counters& c, std::int64_t now) {
    if (c.since <= 0 || now <= c.since) return;
    const std::int64_t most = tables().config.roleboost.sit_time_max;
    const std::int64_t room = most > 0 ? std::max<std::int64_t>(0, most - c.seconds) : now - c.since;
    const std::int64_t counted = std::min(now - c.since, room);
    c.low += lowSecondsIn(c.since, counted);
    c.seconds += counted;
    c.since = now;
}

/// The others on the map, and the role itself, see its new status.
void showStatus(Request& r, MapWorld& w, const Player& p) {
    proto::m_map_update_actor_mapinfo_toc update;
    update.m_actor_id = p.roleId;
    update.m_actor_type = world_sim::kActorRole;
    update.m_role = world_sim::roleRecord(p);
    world_sim::broadcast(r, w, p.map, update);
}

void info(Request& r) {
    using Toc = proto::m_zazen_info_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    store::Transaction tx(r.db());
    Counters c = load(tx, r.session.roleId);
    settle(c, r.world.now());
    save(tx, r.session.roleId, c);
    tx.commit();
    Toc reply;
    reply.m_award_count = static_cast<int>(c.seconds);
    reply.m_low_count = static_cast<int>(c.low);
    r.session.push(reply);
}

void start(Request& r) {
    using Toc = proto::m_zazen_start_toc;
    MapWorld& w = world_sim::mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    world_sim::advance(r, w);
    Player* p = world_sim::playerOf(r, w);
    if (!p) return refuse<Toc>(r, kNoRole);
    if (p->meditationMap != 0) return refuse<Toc>(r, kAlreadySitting);
    if (p->dead || !p->stallName.empty() || p->gatherId != 0) return refuse<Toc>(r, kBusy);
    if (p->country == 0 || tables().country.mainCityOf(p->country) != p->map) return refuse<Toc>(r, kNotInCapital);
    if (!world_sim::hasTileMask(p->map, p->tile, kMeditationMask)) return refuse<Toc>(r, kNotOnTile);
    store::Transaction tx(r.db());
    Counters c = load(tx, p->roleId);
    c.since = r.world.now();
    save(tx, p->roleId, c);
    tx.commit();
    p->meditationMap = p->map;
    p->meditationTile = p->tile;
    r.session.push(Toc{});
    showStatus(r, w, *p);
}

/// Stands a sitting role up: its seconds so far are kept, and it hears why.
void standUp(Request& r, MapWorld& w, Player& p, bool tell) {
    if (p.meditationMap == 0) return;
    p.meditationMap = 0;
    store::Transaction tx(r.db());
    Counters c = load(tx, p.roleId);
    settle(c, r.world.now());
    c.since = 0;
    save(tx, p.roleId, c);
    tx.commit();
    if (!tell || p.session == 0) return;
    proto::m_zazen_stop_toc stop;
    stop.m_msg = kStoodUp;
    world_sim::sendTo(r, p, stop);
    showStatus(r, w, p);
}

void collect(Request& r) {
    using Toc = proto::m_zazen_get_reward_toc;
    MapWorld& w = world_sim::mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    world_sim::advance(r, w);
    Player* p = world_sim::playerOf(r, w);
    if (!p) return refuse<Toc>(r, kNoRole);
    store::Transaction tx(r.db());
    Counters c = load(tx, p->roleId);
    settle(c, r.world.now());
    const auto reward = growth::meditationReward(p->level, static_cast<int>(c.seconds), static_cast<int>(c.low));
    if (reward.exp <= 0) return refuse<Toc>(r, kNothing);
    std::int64_t silver = -1;
    r.world.updateRole(p->roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        store.silver += reward.silver;
        silver = store.silver;
        store.save(role);
    });
    if (silver < 0) return refuse<Toc>(r, kNoRole);
    c.seconds = 0;
    c.low = 0;
    save(tx, p->roleId, c);
    tx.commit();
    commerce_money::pushMoney(r.session, commerce_money::kKindSilver, silver);
    world_sim::gainExperience(r, *p, reward.exp);
    r.session.push(Toc{});
    // The page counts on from the fresh figures.
    proto::m_zazen_info_toc fresh;
    r.session.push(fresh);
}

/// A step, a path, a transfer or a change of map by a sitting role stands it up.
void afterMove(Request& r) {
    MapWorld& w = world_sim::mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    Player* p = world_sim::playerOf(r, w);
    if (!p || p->meditationMap == 0) return;
    if (p->map == p->meditationMap && p->tile == p->meditationTile) return;
    standUp(r, w, *p, true);
}

void install(HandlerSet& set) {
    set.on(proto::m_zazen_info_tos::kName, info);
    set.on(proto::m_zazen_start_tos::kName, start);
    set.on(proto::m_zazen_get_reward_tos::kName, collect);
    set.after(proto::m_move_walk_tos::kName, afterMove);
    set.after(proto::m_move_walk_path_tos::kName, [](Request& r) {
        MapWorld& w = world_sim::mapWorld(r.world);
        std::lock_guard lock(w.mutex);
        if (Player* p = world_sim::playerOf(r, w)) standUp(r, w, *p, true);
    });
    set.after(proto::m_map_change_map_tos::kName, afterMove);
    set.after(proto::m_map_transfer_tos::kName, afterMove);
    set.onLinkEnd([](Request& r) {
        if (r.session.roleId == 0) return;
        MapWorld& w = world_sim::mapWorld(r.world);
        std::lock_guard lock(w.mutex);
        const auto it = w.players.find(r.session.roleId);
        if (it != w.players.end() && it->second.session == r.session.id()) standUp(r, w, it->second, false);
    });
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
