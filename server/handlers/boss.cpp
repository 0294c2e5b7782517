// The world boss: each evening it wakes on its shore for the configured minutes. Before that the phase is waiting,
// then open (roles may enter and fight it), then over until the next evening. Every hit a fighter lands is counted
// as its damage, raised by the buffs it bought with gold; the damage, the boss's health and the round's winners are
// kept in the database, so the ranking holds everyone who fought. The round ends when the boss falls or its time
// runs out: each fighter then gets the result, and its reward in dovrak by its place, with the bonus of the last
// blow and of the lucky draw.

#include <algorithm>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "data/game_config.h"
#include "data/table_reader.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_buff_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_buff_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_info_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_query_fight_mark_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_query_fight_mark_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_quit_tos.h"
#include "protocol/messages/dungeon_arena/p_fight_mark_info.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
#include "protocol/messages/map_fight/m_monster_dead_toc.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/boss_world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/welfare_progress.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server {

namespace {

using namespace world_sim;

// The boss itself is a monster in the living world, guarded by that world's mutex, while the
// round, the damage and the buffs live in tables keyed by the day. Entering puts the monster on
// its map from the saved round. After each attack the monster's health is compared with the saved
// health to find the hit, and both are then brought level again. No timer runs here: the phase is
// worked out from the clock and the saved round, and a round that ran out of time is settled when
// someone opens the panel, enters or asks for the ranking. Settling happens once per round,
// guarded by its saved flag.
constexpr const char* kNoRole = "Log in first.";
constexpr const char* kNotOpen = "The boss is not awake now.";
constexpr const char* kStall = "Close your stall first.";
constexpr const char* kDead = "Revive first.";
constexpr const char* kNotThere = "You are not on the boss's shore.";
constexpr const char* kNoBuffs = "You have bought every buff of this fight.";
constexpr const char* kNoGold = "You need more gold for a buff.";
constexpr const char* kBought = "Your blows strike harder.";
// The text sent where a reply has no name or tip to give.
constexpr const char* kNone = "undefined";
// One fixed id means the world can hold a single boss at a time, and the attack and settling code
// can find it without a search.
constexpr int kBossMonsterId = kMonsterIdBase + 900000;
constexpr int kBuyBuff = 1;
constexpr int kGoldKind = 2;
// These three values go to the client as they are, in the panel's state.
constexpr int kWaiting = 1;
constexpr int kOpen = 2;
constexpr int kOver = 3;
constexpr std::int64_t kDay = 24 * 3600;

// The upserts further down name these primary keys as their conflict targets, so a changed key
// would break the saving of rounds, damage and buffs.
const store::FeatureSchema bossTables(
    "world_boss",
    {
        // 1: each evening's round (its day): the boss's health, and once settled whether it fell, who struck last
        //    and who was lucky; each fighter's damage and name; the buffs each fighter bought
        "CREATE TABLE world_boss_rounds(round INTEGER PRIMARY KEY, hp INTEGER NOT NULL, settled INTEGER NOT NULL,"
        "    won INTEGER NOT NULL, killer INTEGER NOT NULL, lucky INTEGER NOT NULL);"
        "CREATE TABLE world_boss_marks(round INTEGER NOT NULL, role_id INTEGER NOT NULL, name TEXT NOT NULL,"
        "    realm INTEGER NOT NULL, damage INTEGER NOT NULL, PRIMARY KEY(round, role_id)) WITHOUT ROWID;"
        "CREATE TABLE world_boss_buffs(round INTEGER NOT NULL, role_id INTEGER NOT NULL, bought INTEGER NOT NULL,"
        "    PRIMARY KEY(round, role_id)) WITHOUT ROWID",
    });

// The settings of the fight. Roles are put on arrival when they enter and on back, in backMap,
// when they quit; tile is where the boss stands. buffs is the most one role may buy in a round,
// and buffPercent and buffGold apply to each buff.
struct Boss {
    int id = 1;
    int openAt = 20 * 3600;  // seconds after midnight
    int minutes = 30;
    int hp = 1;
    int attack = 1;
    int level = 1;
    int type = 0;
    std::string name;
    int map = 0;
    Tile tile, arrival, back;
    int backMap = 0;
    int buffs = 0, buffPercent = 0, buffGold = 0;
    int rewardFirst = 0, rewardStep = 0, rewardLeast = 0;
};

// "20:30:00" gives 20 * 3600 + 30 * 60 = 73800. Parts that cannot be read stay 0, so an empty text
// means midnight.
int clockSeconds(const std::string& clock) {
    int h = 0, m = 0, s = 0;
    std::sscanf(clock.c_str(), "%d:%d:%d", &h, &m, &s);
    return h * 3600 + m * 60 + s;
}

// The document is read on the first call and kept, so a change to it is seen only after a restart.
const Boss& boss() {
    static const Boss b = [] {
        Boss read;
        data::readDocument("world_boss.xml", [&](const data::XmlRow& root) {
            const auto row = root.child("boss");
            // Health is raised to at least 1, so a fresh round cannot begin with the boss already
            // down.
            read = {.id = row.integer("id"),
                    .openAt = clockSeconds(row.text("open")),
                    .minutes = row.integer("minutes"),
                    .hp = std::max(1, row.integer("hp")),
                    .attack = row.integer("attack"),
                    .level = row.integer("level"),
                    .type = row.integer("type"),
                    .name = row.text("name"),
                    .map = row.integer("map"),
                    .tile = {row.integer("x"), row.integer("y")},
                    .arrival = {row.integer("arrive_x"), row.integer("arrive_y")},
                    .back = {row.integer("back_x"), row.integer("back_y")},
                    .backMap = row.integer("back_map"),
                    .buffs = row.integer("buffs"),
                    .buffPercent = row.integer("buff_percent"),
                    .buffGold = row.integer("buff_gold"),
                    .rewardFirst = row.integer("reward_first"),
                    .rewardStep = row.integer("reward_step"),
                    .rewardLeast = row.integer("reward_least")};
        });
        return read;
    }();
    return b;
}

const data::XGameConfigXml& config() {
    static const data::XGameConfigXml c = [] {
        data::XGameConfigXml loaded;
        loaded.loadXml();
        return loaded;
    }();
    return c;
}

// Midnight at the start of the day that holds the given time, in the server's local time zone.
std::int64_t midnightOf(std::int64_t now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // Makes mktime work out for itself whether summer time held at midnight, which can differ from
    // the given time on the day the clocks change.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

// While waiting, ends is the next opening; while open or over, it is the closing time.
struct Phase {
    int state = kWaiting;
    std::int64_t ends = 0;
    std::int64_t round = 0;  // the day of the evening it belongs to
};

// hp is the boss's health after the last counted blow. A killer or lucky of 0 means there is none.
struct Round {
    std::int64_t id = 0;
    int hp = 0;
    bool settled = false;
    bool won = false;
    int killer = 0;
    int lucky = 0;
};

struct Mark {
    int roleId = 0;
    std::string name;
    int realm = 0;
    int damage = 0;
};

// An empty result means the round has no row yet, which is the case until someone enters or an
// attack is counted.
std::optional<Round> loadRound(Request& r, std::int64_t id) {
    store::Transaction tx(r.db());
    auto read = tx.prepare("SELECT hp, settled, won, killer, lucky FROM world_boss_rounds WHERE round = ?");
    read.bind(1, id);
    std::optional<Round> round;
    if (read.step()) {
        round = Round{id,
                      static_cast<int>(read.integer(0)),
                      read.integer(1) != 0,
                      read.integer(2) != 0,
                      static_cast<int>(read.integer(3)),
                      static_cast<int>(read.integer(4))};
    }
    tx.commit();
    return round;
}

// Writes every field of the round, so callers must pass one that was loaded or freshly made, not
// one filled in part.
void saveRound(Request& r, const Round& round) {
    store::Transaction tx(r.db());
    tx.prepare(
          "INSERT INTO world_boss_rounds(round, hp, settled, won, killer, lucky) VALUES(?, ?, ?, ?, ?, ?)"
          " ON CONFLICT(round) DO UPDATE SET hp = excluded.hp, settled = excluded.settled, won = excluded.won,"
          " killer = excluded.killer, lucky = excluded.lucky")
        .bind(1, round.id)
        .bind(2, round.hp)
        .bind(3, round.settled ? 1 : 0)
        .bind(4, round.won ? 1 : 0)
        .bind(5, round.killer)
        .bind(6, round.lucky)
        .run();
    tx.commit();
}

/// The phase at a time: waiting for the evening's opening, open, or, once the boss fell, over until the time
/// closes; after it the next evening is waited for.
Phase phaseAt(Request& r, std::int64_t now) {
    const Boss& b = boss();
    const std::int64_t midnight = midnightOf(now);
    const std::int64_t open = midnight + b.openAt;
    // With an opening at 20:00 and 30 minutes, the seconds after midnight run from 72000 to 73800,
    // so the fight closes at 20:30. The closing second itself already counts as closed.
    const std::int64_t close = open + b.minutes * 60;
    const std::int64_t round = commerce_money::dayOf(now);
    if (now < open) return {kWaiting, open, round};
    // A day and a half past midnight lands near noon of the next day even when that day change is
    // an hour shorter or longer, so midnightOf finds the right day. The round stays today's, which
    // lets the ranking show this evening's fight until midnight.
    if (now >= close) return {kWaiting, midnightOf(midnight + kDay + kDay / 2) + b.openAt, round};
    const auto saved = loadRound(r, round);
    // A round without a row counts as open, since nobody has fought it yet.
    return {saved && saved->settled ? kOver : kOpen, close, round};
}

// Sorted by damage with ties going to the lower role id, so the order is stable and the index plus
// one is the fighter's place wherever this list is used.
std::vector<Mark> marksOf(Request& r, std::int64_t round) {
    std::vector<Mark> marks;
    store::Transaction tx(r.db());
    auto read = tx.prepare(
        "SELECT role_id, name, realm, damage FROM world_boss_marks WHERE round = ? ORDER BY damage DESC, role_id");
    read.bind(1, round);
    while (read.step()) {
        marks.push_back({static_cast<int>(read.integer(0)), read.text(1), static_cast<int>(read.integer(2)),
                         static_cast<int>(read.integer(3))});
    }
    tx.commit();
    return marks;
}

// With a first reward of 100, a step of 5 and a least of 10, place 3 gets 90 and place 19 gets 10.
// Place 30 would come to -45 and is held at 10.
int rewardOfPlace(int place) {
    const Boss& b = boss();
    return std::max(b.rewardLeast, b.rewardFirst - b.rewardStep * (place - 1));
}

proto::p_fight_mark_info markRecord(const Mark& m, int place) {
    proto::p_fight_mark_info info;
    info.m_role_id = m.roleId;
    info.m_rank = place;
    info.m_role_name = m.name;
    info.m_faction_id = m.realm;
    info.m_mark_value = m.damage;
    info.m_mark_total = boss().hp;
    // The reward of the place alone; the bonuses added when the round is settled are not in it.
    info.m_field8 = place > 0 ? rewardOfPlace(place) : 0;
    return info;
}

// A role without a row has bought none.
int boughtBuffs(Request& r, std::int64_t round, int roleId) {
    store::Transaction tx(r.db());
    auto read = tx.prepare("SELECT bought FROM world_boss_buffs WHERE round = ? AND role_id = ?");
    read.bind(1, round).bind(2, roleId);
    const int bought = read.step() ? static_cast<int>(read.integer(0)) : 0;
    tx.commit();
    return bought;
}

/// Adds to a role's dovrak, kept with its money, and tells its client the new total when it plays.
void addDovrak(Request& r, MapWorld& w, int roleId, int amount) {
    if (amount <= 0) return;
    std::int64_t total = 0;
    // The saved role is changed by its id, so a fighter who has left the world is paid as well.
    r.world.updateRole(roleId, [&](Role& role) {
        auto s = ItemStore::load(role);
        s.dovrak += amount;
        s.save(role);
        total = s.dovrak;
    });
    const auto player = w.players.find(roleId);
    // Only a role in the world with a live session is told; the dovrak is saved already.
    if (player == w.players.end() || player->second.session == 0) return;
    commerce_money::pushMoney(r, player->second.session, roleId, commerce_money::kKindDovrak, total);
}

/// Ends a round: the boss goes, the places are rewarded and every fighter on the shore is told.
void settle(Request& r, MapWorld& w, Round& round, bool won, int killer) {
    // Keeps the rewards from being paid twice, since both the last blow and a late look can lead
    // here.
    if (round.settled) return;
    const auto marks = marksOf(r, round.id);
    round.settled = true;
    round.won = won;
    round.killer = won ? killer : 0;
    // The draw is among everyone who did damage, whatever their place. With no fighters it is
    // skipped, as there would be no entry to pick.
    round.lucky = marks.empty() ? 0 : marks[w.random(static_cast<int>(marks.size()))].roleId;
    // Saved as settled before any reward is paid, so a later load of this round finds it closed.
    saveRound(r, round);
    w.monsters.erase(kBossMonsterId);
    proto::m_monster_dead_toc gone;
    gone.m_monster_id = kBossMonsterId;
    broadcast(r, w, boss().map, gone);
    const auto& fyzq = config().fyzq;
    // Names come from this round's marks, so a fighter who is offline can still be named.
    const auto nameOf = [&](int roleId) {
        for (const auto& m : marks) {
            if (m.roleId == roleId) return m.name;
        }
        return std::string{};
    };
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const int place = static_cast<int>(i) + 1;
        int reward = rewardOfPlace(place);
        // The bonuses add up: a fighter in second place who struck last and was also drawn gets
        // the second reward and both extras.
        if (marks[i].roleId == round.killer) reward += fyzq.reward_kill;
        if (marks[i].roleId == round.lucky) reward += fyzq.reward_lucky;
        // Paid before the check on presence below, so a fighter who left the shore loses the
        // result message but not the reward.
        addDovrak(r, w, marks[i].roleId, reward);
        const auto player = w.players.find(marks[i].roleId);
        if (player == w.players.end() || player->second.map != boss().map || player->second.session == 0) continue;
        proto::m_world_boss_fb_fight_stop_toc stop;
        stop.m_succ = won;
        stop.m_mark = markRecord(marks[i], place);
        stop.m_field4 = round.killer != 0 ? nameOf(round.killer) : kNone;
        stop.m_field5 = round.lucky != 0 ? nameOf(round.lucky) : kNone;
        stop.m_field6 = "20:00";
        stop.m_boss_id = boss().id;
        sendTo(r, player->second, stop);
    }
}

// The first look at a round creates its row with full health; later ones get the health as it was
// last saved.
Round roundOf(Request& r, std::int64_t id) {
    if (auto saved = loadRound(r, id)) return *saved;
    Round fresh{.id = id, .hp = boss().hp};
    saveRound(r, fresh);
    return fresh;
}

/// A round whose time ran out while the boss stood is settled at the next look.
void settleLate(Request& r, MapWorld& w) {
    const std::int64_t now = r.world.now();
    const Boss& b = boss();
    const std::int64_t round = commerce_money::dayOf(now);
    const std::int64_t close = midnightOf(now) + b.openAt + b.minutes * 60;
    if (now < close) return;
    auto saved = loadRound(r, round);
    // Without a row nobody took part, so there is nothing to settle. A settled round was ended by
    // the boss's fall or by an earlier look.
    if (!saved || saved->settled) return;
    settle(r, w, *saved, false, 0);
}

void panel(Request& r) {
    if (!r.world.role(r.session.roleId)) {
        proto::m_world_boss_fb_panel_toc refused;
        refused.m_succ = false;
        refused.m_reason = kNoRole;
        return r.session.push(refused);
    }
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    // Comes before the phase is read, so a fight whose time has passed is closed before the reply
    // describes the evening.
    settleLate(r, w);
    const Phase phase = phaseAt(r, r.world.now());
    proto::m_world_boss_fb_panel_toc reply;
    reply.m_state = phase.state;
    // A point in time in seconds, not a time left: the opening while waiting, otherwise the
    // closing.
    reply.m_time = static_cast<int>(phase.ends);
    reply.m_boss_id = boss().id;
    r.session.push(reply);
}

void spawn(Request& r, MapWorld& w, const Round& round) {
    // A boss already standing is left alone, so a role who enters late does not reset its health.
    if (w.monsters.count(kBossMonsterId) != 0) return;
    const Boss& b = boss();
    Monster m;
    m.id = kBossMonsterId;
    m.type = b.type;
    m.name = b.name;
    m.map = b.map;
    m.home = m.tile = b.tile;
    m.level = b.level;
    m.maxHp = b.hp;
    // Taken from the round and not from the settings, so after a restart the fight goes on with
    // the health it had.
    m.hp = round.hp;
    m.attack = b.attack;
    // The boss holds its ground: it never wanders and never comes back once it fell.
    m.nextWander = r.world.now() + kDay * 365;
    w.monsters[m.id] = m;
}

void enter(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
    Player* p = playerOf(r, w);
    if (p == nullptr) return refuse<proto::m_world_boss_fb_enter_toc>(r, kNoRole);
    settleLate(r, w);
    const Phase phase = phaseAt(r, r.world.now());
    if (phase.state != kOpen) return refuse<proto::m_world_boss_fb_enter_toc>(r, kNotOpen);
    if (!p->stallName.empty()) return refuse<proto::m_world_boss_fb_enter_toc>(r, kStall);
    if (p->dead) return refuse<proto::m_world_boss_fb_enter_toc>(r, kDead);
    // Safe to wake the boss only after the phase check above: an open phase means the round is not
    // settled, so a fallen boss is not brought back.
    spawn(r, w, roundOf(r, phase.round));
    r.session.push(proto::m_world_boss_fb_enter_toc{});
    welfare::activityDone(r, p->roleId, welfare::kCountsWorldBoss);
    // A role already on the map stays where it stands, so entering again does not carry it back to
    // the arrival tile.
    if (p->map != boss().map) boss_world::moveTo(r, w, *p, boss().map, boss().arrival);
}

/// After an attack on the boss: the hit, raised by the bought buffs, counts as the attacker's damage.
void counted(Request& r) {
    // The attack's own handler read the body already.
    r.body.resetIndex();
    // Reads past the record's name, so that requestAs starts at the fields.
    readRecordNameOf(r.body);
    const auto request = requestAs<proto::m_fight_attack_tos>(r);
    // Attacks on anything else leave here, before the world's lock is taken.
    if (request.m_dest_id != kBossMonsterId) return;
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    Player* p = playerOf(r, w);
    if (p == nullptr || p->map != boss().map) return;
    const Phase phase = phaseAt(r, r.world.now());
    Round round = roundOf(r, phase.round);
    if (round.settled) return;
    const auto it = w.monsters.find(kBossMonsterId);
    // A boss no longer in the world counts as having no health left, so the blow that felled it
    // still gives its full damage.
    const int hpNow = it == w.monsters.end() ? 0 : std::max(0, it->second.hp);
    // The hit is the drop since the last saved health. From 1000 to 940 it is 60; two buffs of 10
    // percent add 12, so 72 is counted and 928 is saved.
    int hit = round.hp - hpNow;
    // No drop means the attack did no harm, and no mark is written.
    if (hit <= 0) return;
    const int percent = boughtBuffs(r, round.id, p->roleId) * boss().buffPercent;
    // Held to the health that is left, so buffs cannot count damage the boss had no health for.
    // The division rounds down: a hit of 4 at 20 percent adds nothing.
    const int extra = std::min(hpNow, hit * percent / 100);
    if (extra > 0 && it != w.monsters.end()) it->second.hp -= extra;
    hit += extra;
    // Must match the monster's health after the extra damage, because the next attack measures its
    // hit from this number.
    round.hp = std::max(0, hpNow - extra);
    saveRound(r, round);
    {
        store::Transaction tx(r.db());
        // Damage is added to the fighter's row and the name is refreshed, while the realm stays as
        // it was at the first blow of the round.
        tx.prepare(
              "INSERT INTO world_boss_marks(round, role_id, name, realm, damage) VALUES(?, ?, ?, ?, ?)"
              " ON CONFLICT(round, role_id) DO UPDATE SET damage = damage + excluded.damage, name = excluded.name")
            .bind(1, round.id)
            .bind(2, p->roleId)
            .bind(3, p->name)
            .bind(4, p->country)
            .bind(5, hit)
            .run();
        tx.commit();
    }
    // Read again after the write, so the place sent to the attacker already includes this blow.
    const auto marks = marksOf(r, round.id);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i].roleId != p->roleId) continue;
        proto::m_world_boss_fb_fight_info_toc info;
        info.m_mark = markRecord(marks[i], static_cast<int>(i) + 1);
        r.session.push(info);
    }
    // Comes last, so the final blow is in the marks when the places are worked out. The extra
    // damage from buffs can be what brings the health to 0.
    if (round.hp <= 0) settle(r, w, round, true, p->roleId);
}

void ranking(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    settleLate(r, w);
    const Phase phase = phaseAt(r, r.world.now());
    // Before the evening's opening the last evening's ranking stands.
    const bool beforeOpening = r.world.now() < midnightOf(r.world.now()) + boss().openAt;
    // If today is round 100, a request at noon shows round 99 and one after the opening shows
    // round 100.
    const std::int64_t id = beforeOpening ? phase.round - 1 : phase.round;
    const auto marks = marksOf(r, id);
    proto::m_world_boss_fb_query_fight_mark_toc reply;
    for (std::size_t i = 0; i < marks.size(); ++i) reply.m_marks.push_back(markRecord(marks[i], int(i) + 1));
    // Until the round is settled, killer and lucky are 0, so those two marks keep their defaults.
    if (const auto round = loadRound(r, id)) {
        for (std::size_t i = 0; i < marks.size(); ++i) {
            if (marks[i].roleId == round->killer) reply.m_kill_mark = markRecord(marks[i], int(i) + 1);
            if (marks[i].roleId == round->lucky) reply.m_lucky_mark = markRecord(marks[i], int(i) + 1);
        }
    }
    r.session.push(reply);
}

void buff(Request& r) {
    const auto request = requestAs<proto::m_world_boss_fb_buff_tos>(r);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    Player* p = playerOf(r, w);
    if (p == nullptr) return refuse<proto::m_world_boss_fb_buff_toc>(r, kNoRole);
    const Phase phase = phaseAt(r, r.world.now());
    int bought = boughtBuffs(r, phase.round, p->roleId);
    const char* tips = kNone;
    // Any other type buys nothing and simply reports the buffs the role has in this round.
    if (request.m_buff_type == kBuyBuff) {
        if (p->map != boss().map || phase.state != kOpen) return refuse<proto::m_world_boss_fb_buff_toc>(r, kNotThere);
        if (bought >= boss().buffs) return refuse<proto::m_world_boss_fb_buff_toc>(r, kNoBuffs);
        bool paid = false;
        ItemStore after;
        // The payment is taken from the saved role inside the update. When the gold falls short
        // the callback returns before saving, and paid stays false.
        r.world.updateRole(p->roleId, [&](Role& saved) {
            auto s = ItemStore::load(saved);
            // Gold first, then bound gold.
            if (!commerce_money::pay(s, kGoldKind, boss().buffGold)) return;
            s.save(saved);
            after = s;
            paid = true;
        });
        if (!paid) return refuse<proto::m_world_boss_fb_buff_toc>(r, kNoGold);
        // Both totals are sent, since one payment may draw on gold and bound gold together.
        commerce_money::pushMoney(r.session, commerce_money::kKindGold, after.gold);
        commerce_money::pushMoney(r.session, commerce_money::kKindGoldBind, after.goldBind);
        ++bought;
        store::Transaction tx(r.db());
        tx.prepare(
              "INSERT INTO world_boss_buffs(round, role_id, bought) VALUES(?, ?, ?)"
              " ON CONFLICT(round, role_id) DO UPDATE SET bought = excluded.bought")
            .bind(1, phase.round)
            .bind(2, p->roleId)
            .bind(3, bought)
            .run();
        tx.commit();
        tips = kBought;
    }
    proto::m_world_boss_fb_buff_toc reply;
    reply.m_tips = tips;
    // With 3 of 5 buffs bought at 10 percent each, the reply says 30 percent and 2 left.
    reply.m_buff_percent = bought * boss().buffPercent;
    // Never below 0, even if the settings now allow fewer buffs than the role has bought.
    reply.m_left_num = std::max(0, boss().buffs - bought);
    r.session.push(reply);
}

void quit(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    Player* p = playerOf(r, w);
    if (p == nullptr || p->map != boss().map) return refuse<proto::m_world_boss_fb_quit_toc>(r, kNotThere);
    r.session.push(proto::m_world_boss_fb_quit_toc{});
    // Only the role is moved. Its damage stays in the table, so it keeps its place and its reward.
    boss_world::moveTo(r, w, *p, boss().backMap, boss().back);
}

void install(HandlerSet& set) {
    set.on(proto::m_world_boss_fb_panel_tos::kName, panel);
    set.on(proto::m_world_boss_fb_enter_tos::kName, enter);
    set.on(proto::m_world_boss_fb_query_fight_mark_tos::kName, ranking);
    set.on(proto::m_world_boss_fb_buff_tos::kName, buff);
    set.on(proto::m_world_boss_fb_quit_tos::kName, quit);
    // Registered to run after the attack's own handler, because the hit is read from the health
    // that handler leaves behind.
    set.after(proto::m_fight_attack_tos::kName, counted);
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
