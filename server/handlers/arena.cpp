// The arena: every role that opens it takes the next place of the ladder; it is offered the roles placed just above
// it (or, at the top, just below) and challenges one of them a few times a day, more when it buys challenges with
// silver within its VIP allowance. A challenge takes it to the duelling ring, where the opponent stands as a unit of
// the other role's name, look and level that the server fights with; the challenger fights it with the game's own
// attacks, and the first to fall loses. A win over a better placed role takes its place. Wins bring score (the score
// rewards of the configuration) and title points (the title ladder, each title with a daily gold reward). Places,
// scores, titles and counts are kept in the database.

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "data/dungeon_detail_tables.h"
#include "data/escort_vip_tables.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "protocol/messages/dungeon_arena/m_jingji_buy_times_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_buy_times_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_clear_fight_time_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_clear_fight_time_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_cur_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_cur_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_fight_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_fight_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_get_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_get_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_level_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_level_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_quit_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_result_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_update_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_update_tos.h"
#include "protocol/messages/dungeon_arena/p_jingji_enemy.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_monster_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_quit_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/role/m_role2_relive_toc.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/arena_duel.h"
#include "server/handlers/boss_world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server {

namespace {

using namespace world_sim;

constexpr const char* kNoRole = "Log in first.";
constexpr const char* kNoChallenges = "You have no challenge left today.";
constexpr const char* kCoolDown = "Catch your breath before the next fight.";
constexpr const char* kNotOffered = "That fighter is not among your opponents.";
constexpr const char* kInFight = "Finish your duel first.";
constexpr const char* kDead = "Revive first.";
constexpr const char* kBadCount = "Choose how many challenges to buy.";
constexpr const char* kOverAllowance = "Your VIP level allows no more challenges today.";
constexpr const char* kNoSilver = "You cannot afford that many challenges.";
constexpr const char* kNotInRing = "You are not in the duelling ring.";
constexpr const char* kNoTitle = "There is no higher title.";
constexpr const char* kNoPoints = "You need more title points.";
constexpr const char* kTaken = "You took today's title reward already.";
constexpr const char* kNoGold = "Your title pays no daily gold.";
constexpr const char* kNoSuchReward = "There is no such reward.";
constexpr const char* kScoreShort = "Your score has not reached that reward yet.";
constexpr const char* kRewardTaken = "You took that reward already.";
constexpr const char* kBagFull = "Your bag is full.";
constexpr int kCoolDownSeconds = 60;
constexpr int kSilverKind = 1;

const store::FeatureSchema arenaTables(
    "arena",
    {
        // 1: each role's standing: its place, score, title and its points, wins and losses and the streak, and the
        //    day's counts (challenges left and bought, the title reward taken) with the time of its last challenge;
        //    the score rewards each role took
        "CREATE TABLE arena_roles(role_id INTEGER PRIMARY KEY, place INTEGER NOT NULL UNIQUE,"
        "    score INTEGER NOT NULL, title INTEGER NOT NULL, points INTEGER NOT NULL, wins INTEGER NOT NULL,"
        "    losses INTEGER NOT NULL, streak INTEGER NOT NULL, day INTEGER NOT NULL, remaining INTEGER NOT NULL,"
        "    bought INTEGER NOT NULL, title_taken INTEGER NOT NULL, last_fight INTEGER NOT NULL);"
        "CREATE TABLE arena_rewards(role_id INTEGER NOT NULL, level INTEGER NOT NULL, PRIMARY KEY(role_id, level))"
        "    WITHOUT ROWID",
    });

struct Rules {
    int daily = 5, opponents = 4, price = 200;
    int winScore = 20, loseScore = 5, winPoints = 30, losePoints = 10;
    int map = 0, backMap = 0;
    Tile tile, foe, back;
    data::XDungeonTitleXml titles;
    data::XVipXml vip;
    data::XGameConfigXml config;
};

const Rules& rules() {
    static std::mutex mutex;
    static std::unique_ptr<Rules> loaded;
    std::lock_guard lock(mutex);
    if (!loaded) {
        loaded = std::make_unique<Rules>();
        auto& s = *loaded;
        data::readDocument("arena.xml", [&](const data::XmlRow& root) {
            const auto row = root.child("arena");
            s.daily = row.integer("daily");
            s.opponents = row.integer("opponents");
            s.price = row.integer("price");
            s.winScore = row.integer("win_score");
            s.loseScore = row.integer("lose_score");
            s.winPoints = row.integer("win_points");
            s.losePoints = row.integer("lose_points");
            s.map = row.integer("map");
            s.tile = {row.integer("x"), row.integer("y")};
            s.foe = {row.integer("foe_x"), row.integer("foe_y")};
            s.backMap = row.integer("back_map");
            s.back = {row.integer("back_x"), row.integer("back_y")};
        });
        s.titles.loadXml();
        s.vip.loadXml();
        s.config.loadXml();
    }
    return *loaded;
}

struct Standing {
    int roleId = 0;
    int place = 0;
    int score = 0;
    int title = 1;
    int points = 0;
    int wins = 0;
    int losses = 0;
    int streak = 0;
    std::int64_t day = 0;
    int left = 0;
    int bought = 0;
    bool titleTaken = false;
    std::int64_t lastFight = 0;
};

constexpr const char* kColumns =
    "role_id, place, score, title, points, wins, losses, streak, day, remaining, bought, title_taken, last_fight";

Standing read(store::Statement& row) {
    return {static_cast<int>(row.integer(0)),
            static_cast<int>(row.integer(1)),
            static_cast<int>(row.integer(2)),
            static_cast<int>(row.integer(3)),
            static_cast<int>(row.integer(4)),
            static_cast<int>(row.integer(5)),
            static_cast<int>(row.integer(6)),
            static_cast<int>(row.integer(7)),
            row.integer(8),
            static_cast<int>(row.integer(9)),
            static_cast<int>(row.integer(10)),
            row.integer(11) != 0,
            row.integer(12)};
}

void save(Request& r, const Standing& s) {
    store::Transaction tx(r.db());
    tx.prepare(std::string("INSERT OR REPLACE INTO arena_roles(") + kColumns +
               ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, s.roleId)
        .bind(2, s.place)
        .bind(3, s.score)
        .bind(4, s.title)
        .bind(5, s.points)
        .bind(6, s.wins)
        .bind(7, s.losses)
        .bind(8, s.streak)
        .bind(9, s.day)
        .bind(10, s.left)
        .bind(11, s.bought)
        .bind(12, s.titleTaken ? 1 : 0)
        .bind(13, s.lastFight)
        .run();
    tx.commit();
}

/// A role's standing, made at the ladder's end on its first look; the day's counts start again each day.
Standing standingOf(Request& r, int roleId) {
    std::optional<Standing> found;
    {
        store::Transaction tx(r.db());
        auto row = tx.prepare(std::string("SELECT ") + kColumns + " FROM arena_roles WHERE role_id = ?");
        row.bind(1, roleId);
        if (row.step()) found = read(row);
        tx.commit();
    }
    const std::int64_t today = commerce_money::dayOf(r.world.now());
    if (!found) {
        store::Transaction tx(r.db());
        const auto last = tx.prepare("SELECT MAX(place) FROM arena_roles").oneInteger();
        tx.commit();
        found = Standing{.roleId = roleId, .place = static_cast<int>(last.value_or(0)) + 1, .day = -1};
    }
    if (found->day != today) {
        found->day = today;
        found->left = rules().daily;
        found->bought = 0;
        found->titleTaken = false;
    }
    return *found;
}

std::vector<Standing> opponentsOf(Request& r, const Standing& own) {
    std::vector<Standing> above, below;
    store::Transaction tx(r.db());
    auto up =
        tx.prepare(std::string("SELECT ") + kColumns + " FROM arena_roles WHERE place < ? ORDER BY place DESC LIMIT ?");
    up.bind(1, own.place).bind(2, rules().opponents);
    while (up.step()) above.push_back(read(up));
    auto down =
        tx.prepare(std::string("SELECT ") + kColumns + " FROM arena_roles WHERE place > ? ORDER BY place LIMIT ?");
    down.bind(1, own.place).bind(2, rules().opponents);
    while (down.step()) below.push_back(read(down));
    tx.commit();
    std::reverse(above.begin(), above.end());
    // Those just above come first; the top of the ladder is offered those just below.
    std::vector<Standing> offered = above;
    for (const auto& s : below) {
        if (static_cast<int>(offered.size()) >= rules().opponents) break;
        offered.push_back(s);
    }
    return offered;
}

std::vector<int> takenRewards(Request& r, int roleId) {
    std::vector<int> taken;
    store::Transaction tx(r.db());
    auto row = tx.prepare("SELECT level FROM arena_rewards WHERE role_id = ? ORDER BY level");
    row.bind(1, roleId);
    while (row.step()) taken.push_back(static_cast<int>(row.integer(0)));
    tx.commit();
    return taken;
}

int levelOf(const Role& role) {
    return static_cast<int>(role.number("level", 1));
}

int powerOf(const Role& role) {
    return powerOfLevel(levelOf(role));
}

proto::p_skin skinOf(const Role& role) {
    proto::p_skin skin;
    skin.m_category = static_cast<int>(role.number("category", 1));
    skin.m_head = static_cast<int>(role.number("head", 0));
    if (skin.m_head <= 0) skin.m_head = skin.m_category;
    return skin;
}

void info(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    if (!role) {
        proto::m_jingji_info_toc refused;
        refused.m_succ = false;
        refused.m_reason = kNoRole;
        return r.session.push(refused);
    }
    Standing own = standingOf(r, role->id);
    save(r, own);
    proto::m_jingji_info_toc reply;
    auto& self = reply.m_self;
    self.m_role_name = role->name;
    self.m_score = powerOf(*role);
    self.m_rank = own.place;
    self.m_skin = skinOf(*role);
    self.m_title_points = own.points;
    self.m_reward_count = own.score;
    self.m_win_num = own.wins;
    self.m_lose_num = own.losses;
    self.m_field10 = own.streak;
    self.m_left_times = own.left;
    self.m_buy_times = own.bought;
    self.m_last_fight_time = static_cast<int>(own.lastFight);
    self.m_is_get_title_reward = own.titleTaken;
    self.m_title_level = own.title;
    self.m_got_reward_ids = takenRewards(r, role->id);
    for (const auto& s : opponentsOf(r, own)) {
        const auto other = r.world.role(s.roleId);
        if (!other) continue;
        proto::p_jingji_enemy enemy;
        enemy.m_role_id = s.roleId;
        enemy.m_role_name = other->name;
        enemy.m_score = powerOf(*other);
        enemy.m_rank = s.place;
        enemy.m_skin = skinOf(*other);
        enemy.m_field6 = levelOf(*other);
        reply.m_enemies.push_back(enemy);
    }
    r.session.push(reply);
}

/// A challenge under way: the opponent's role and its unit in the ring, where the challenger came from and with
/// how many hit points, and whether the duel is decided.
struct Duel {
    int foe = 0;
    int unit = 0;  // the opponent's monster id once the challenger stands in the ring, 0 before
    int fromMap = 0;
    Tile fromTile;
    int hp = 0;
    bool settled = false;
    std::int64_t nextStep = 0;
    std::int64_t nextBlow = 0;
};

struct Duels {
    std::mutex mutex;
    std::map<int, Duel> byRole;  // by the challenger's role id
};

Duels& duels(World& world) {
    return world.live<Duels>("arena.duels", [] { return std::make_unique<Duels>(); });
}

constexpr int kOpponentType = 10102212;  // the monster drawn with a role's look and head
constexpr int kOpponentIdBase = kMonsterIdBase + 950000;
constexpr int kBlowReach = 2;
constexpr std::int64_t kBlowSeconds = 2;
/// The challenger's client plays the fight's opening before its role fights: the opponent waits as long.
constexpr std::int64_t kOpeningSeconds = 4;
/// A death that shows no revive panel: the duel's result pop-up follows.
constexpr int kDeathInTheRing = 2;
constexpr int kKindHp = 33;
constexpr int kReviveOnTheSpot = 1;

/// The opponent as it stands in the ring: a unit of the role's name, look and level, with the hit points and the
/// blows of a role of that level.
Monster opponentOf(MapWorld& w, const Role& role, int challenger) {
    Monster m;
    m.id = kOpponentIdBase;
    while (w.monsters.count(m.id) != 0) ++m.id;
    m.type = kOpponentType;
    m.name = role.name;
    m.map = rules().map;
    m.home = m.tile = rules().foe;
    m.level = levelOf(role);
    m.hp = m.maxHp = maxHpOfLevel(m.level);
    m.attack = 10 + 4 * m.level;
    m.respawnAt = std::numeric_limits<std::int64_t>::max();
    m.nextWander = std::numeric_limits<std::int64_t>::max();
    // Its blows come from the duel, never as the field's monsters strike back.
    m.nextStrike = std::numeric_limits<std::int64_t>::max();
    m.foe = challenger;
    m.steered = true;
    m.look = skinOf(role);
    return m;
}

/// The standing of both after the duel; a win over a better placed role takes its place.
void rank(Request& r, int challenger, int foe, bool won) {
    Standing own = standingOf(r, challenger);
    Standing other = standingOf(r, foe);
    const auto& s = rules();
    if (won) {
        ++own.wins;
        ++own.streak;
        own.score = own.score + s.winScore;
        own.points = own.points + s.winPoints;
        if (other.place < own.place) {
            // Places are unique: the two swap through a free one.
            const int better = other.place;
            other.place = -own.roleId;
            save(r, other);
            other.place = own.place;
            own.place = better;
            save(r, own);
        }
    } else {
        ++own.losses;
        own.streak = 0;
        own.score = own.score + s.loseScore;
        own.points = own.points + s.losePoints;
    }
    save(r, own);
    save(r, other);
}

/// Decides the duel once: the standings change and the challenger's client is told the result.
void settle(Request& r, const Player& challenger, Duel& duel, bool won) {
    if (duel.settled) return;
    duel.settled = true;
    rank(r, challenger.roleId, duel.foe, won);
    proto::m_jingji_result_toc result;
    result.m_is_win = won;
    sendTo(r, challenger, result);
}

void fight(Request& r) {
    const auto request = requestAs<proto::m_jingji_fight_tos>(r);
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<proto::m_jingji_fight_toc>(r, kNoRole);
    Standing own = standingOf(r, role->id);
    if (own.left <= 0) return refuse<proto::m_jingji_fight_toc>(r, kNoChallenges);
    if (r.world.now() < own.lastFight + kCoolDownSeconds) return refuse<proto::m_jingji_fight_toc>(r, kCoolDown);
    const auto offered = opponentsOf(r, own);
    const auto foe =
        std::find_if(offered.begin(), offered.end(), [&](const Standing& s) { return s.roleId == request.m_role_id; });
    const auto foeRole = foe == offered.end() ? std::nullopt : r.world.role(foe->roleId);
    if (!foeRole) return refuse<proto::m_jingji_fight_toc>(r, kNotOffered);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    Player* p = playerOf(r, w);
    if (p == nullptr) return refuse<proto::m_jingji_fight_toc>(r, kNoRole);
    if (p->dead) return refuse<proto::m_jingji_fight_toc>(r, kDead);
    auto& all = duels(r.world);
    std::lock_guard duelLock(all.mutex);
    if (p->map == rules().map || all.byRole.count(p->roleId) != 0)
        return refuse<proto::m_jingji_fight_toc>(r, kInFight);
    --own.left;
    own.lastFight = r.world.now();
    save(r, own);
    all.byRole[p->roleId] = Duel{.foe = foeRole->id, .fromMap = p->map, .fromTile = p->tile, .hp = p->hp};
    r.session.push(proto::m_jingji_fight_toc{});
    boss_world::moveTo(r, w, *p, rules().map, rules().tile);
}

/// In the ring: the opponent appears as a unit of its own, the challenger at full strength, and the duel begins.
void enterRing(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    Player* p = playerOf(r, w);
    if (p == nullptr || p->map != rules().map) return;
    auto& all = duels(r.world);
    std::lock_guard duelLock(all.mutex);
    const auto it = all.byRole.find(p->roleId);
    if (it == all.byRole.end() || it->second.unit != 0) return;
    Duel& duel = it->second;
    const auto foeRole = r.world.role(duel.foe);
    if (!foeRole) return;
    const Monster unit = opponentOf(w, *foeRole, p->roleId);
    w.monsters[unit.id] = unit;
    duel.unit = unit.id;
    duel.nextStep = duel.nextBlow = r.world.now() + kOpeningSeconds;
    p->hp = p->maxHp;
    sendAttribute(r, *p, kKindHp, p->hp);
    // Each duel is the challenger's own: another one fought in the ring at the same time shows no other opponent.
    proto::m_monster_enter_toc seen;
    seen.m_monsters.push_back(monsterRecord(unit));
    r.session.push(seen);
}

int distance(const Tile& a, const Tile& b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

/// The opponent's turn, as the clock goes: it walks up to the challenger a tile a second and strikes every few
/// seconds once in reach; the challenger who falls has lost.
void fightBack(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    auto& all = duels(r.world);
    std::lock_guard duelLock(all.mutex);
    const std::int64_t now = r.world.now();
    for (auto& [roleId, duel] : all.byRole) {
        if (duel.settled || duel.unit == 0) continue;
        const auto player = w.players.find(roleId);
        const auto unit = w.monsters.find(duel.unit);
        if (player == w.players.end() || unit == w.monsters.end()) continue;
        Player& p = player->second;
        Monster& m = unit->second;
        if (p.session == 0 || p.map != m.map || m.dead) continue;
        if (p.dead) {
            settle(r, p, duel, false);
            continue;
        }
        if (distance(m.tile, p.tile) > kBlowReach) {
            if (now < duel.nextStep) continue;
            duel.nextStep = now + 1;
            const auto toward = [](int from, int to) { return from + (to > from) - (to < from); };
            m.tile = {toward(m.tile.x, p.tile.x), toward(m.tile.y, p.tile.y)};
            proto::m_monster_walk_toc walk;
            walk.m_monster = monsterRecord(m);
            walk.m_pos.m_tx = m.tile.x;
            walk.m_pos.m_ty = m.tile.y;
            walk.m_pos.m_dir = 4;
            sendTo(r, p, walk);
            continue;
        }
        if (now < duel.nextBlow) continue;
        duel.nextBlow = now + kBlowSeconds;
        strike(r, w, m, p, kDeathInTheRing);
        if (p.dead) settle(r, p, duel, false);
    }
}

/// Leaves the ring for the place the challenger came from; a duel not yet decided is lost. The challenger returns
/// alive, with the hit points it came with.
void quit(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    Player* p = playerOf(r, w);
    if (p == nullptr || p->map != rules().map) return refuse<proto::m_jingji_quit_toc>(r, kNotInRing);
    std::optional<Duel> duel;
    {
        auto& all = duels(r.world);
        std::lock_guard duelLock(all.mutex);
        const auto it = all.byRole.find(p->roleId);
        if (it != all.byRole.end()) {
            settle(r, *p, it->second, false);
            duel = it->second;
            all.byRole.erase(it);
        }
    }
    if (duel && duel->unit != 0) {
        w.monsters.erase(duel->unit);
        proto::m_monster_quit_toc gone;
        gone.m_monster_id = duel->unit;
        r.session.push(gone);
    }
    p->hp = duel ? std::clamp(duel->hp, 1, p->maxHp) : p->maxHp;
    if (p->dead) {
        // Back on its feet where it fell, then on its way out.
        p->dead = false;
        proto::m_role2_relive_toc relive;
        relive.m_relive_type = kReviveOnTheSpot;
        relive.m_role_id = p->roleId;
        relive.m_hp = p->hp;
        relive.m_mp = 100;
        relive.m_pos.m_tx = p->tile.x;
        relive.m_pos.m_ty = p->tile.y;
        r.session.push(relive);
    }
    sendAttribute(r, *p, kKindHp, p->hp);
    r.session.push(proto::m_jingji_quit_toc{});
    if (duel && duel->fromMap != 0 && duel->fromMap != rules().map) {
        boss_world::moveTo(r, w, *p, duel->fromMap, duel->fromTile);
    } else {
        boss_world::moveTo(r, w, *p, rules().backMap, rules().back);
    }
}

void clearCoolDown(Request& r) {
    if (!r.world.role(r.session.roleId)) return refuse<proto::m_jingji_clear_fight_time_toc>(r, kNoRole);
    Standing own = standingOf(r, r.session.roleId);
    own.lastFight = 0;
    save(r, own);
    r.session.push(proto::m_jingji_clear_fight_time_toc{});
}

void buyTimes(Request& r) {
    const auto request = requestAs<proto::m_jingji_buy_times_tos>(r);
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<proto::m_jingji_buy_times_toc>(r, kNoRole);
    if (request.m_times < 1) return refuse<proto::m_jingji_buy_times_toc>(r, kBadCount);
    Standing own = standingOf(r, role->id);
    const auto* vip = rules().vip.getQualityupData(commerce_money::vipLevel(*role));
    const int allowance = vip ? vip->add_hslj_count - own.bought : 0;
    if (request.m_times > allowance) return refuse<proto::m_jingji_buy_times_toc>(r, kOverAllowance);
    const std::int64_t cost = static_cast<std::int64_t>(rules().price) * request.m_times;
    bool paid = false;
    ItemStore after;
    r.world.updateRole(role->id, [&](Role& saved) {
        auto s = ItemStore::load(saved);
        if (!commerce_money::pay(s, kSilverKind, cost)) return;
        s.save(saved);
        after = s;
        paid = true;
    });
    if (!paid) return refuse<proto::m_jingji_buy_times_toc>(r, kNoSilver);
    own.left += request.m_times;
    own.bought += request.m_times;
    save(r, own);
    commerce_money::pushMoney(r.session, commerce_money::kKindSilver, after.silver);
    proto::m_jingji_buy_times_toc reply;
    reply.m_times = request.m_times;
    r.session.push(reply);
}

void riseTitle(Request& r) {
    if (!r.world.role(r.session.roleId)) return refuse<proto::m_jingji_level_toc>(r, kNoRole);
    Standing own = standingOf(r, r.session.roleId);
    const auto* row = rules().titles.getTitleData(own.title);
    if (row == nullptr || rules().titles.getTitleData(own.title + 1) == nullptr) {
        return refuse<proto::m_jingji_level_toc>(r, kNoTitle);
    }
    if (own.points < row->max_score) return refuse<proto::m_jingji_level_toc>(r, kNoPoints);
    bool paid = false;
    ItemStore after;
    r.world.updateRole(own.roleId, [&](Role& saved) {
        auto s = ItemStore::load(saved);
        if (!commerce_money::pay(s, kSilverKind, row->silver)) return;
        s.save(saved);
        after = s;
        paid = true;
    });
    if (!paid) return refuse<proto::m_jingji_level_toc>(r, kNoSilver);
    own.points -= row->max_score;
    ++own.title;
    save(r, own);
    commerce_money::pushMoney(r.session, commerce_money::kKindSilver, after.silver);
    proto::m_jingji_level_toc reply;
    reply.m_field3 = own.title;
    r.session.push(reply);
}

void titleReward(Request& r) {
    if (!r.world.role(r.session.roleId)) return refuse<proto::m_jingji_get_reward_toc>(r, kNoRole);
    Standing own = standingOf(r, r.session.roleId);
    const auto* row = rules().titles.getTitleData(own.title);
    if (own.titleTaken) return refuse<proto::m_jingji_get_reward_toc>(r, kTaken);
    if (row == nullptr || row->get_gold <= 0) return refuse<proto::m_jingji_get_reward_toc>(r, kNoGold);
    ItemStore after;
    r.world.updateRole(own.roleId, [&](Role& saved) {
        auto s = ItemStore::load(saved);
        s.goldBind += row->get_gold;
        s.save(saved);
        after = s;
    });
    own.titleTaken = true;
    save(r, own);
    commerce_money::pushMoney(r.session, commerce_money::kKindGoldBind, after.goldBind);
    r.session.push(proto::m_jingji_get_reward_toc{});
}

void scoreReward(Request& r) {
    const auto request = requestAs<proto::m_jingji_cur_reward_tos>(r);
    if (!r.world.role(r.session.roleId)) return refuse<proto::m_jingji_cur_reward_toc>(r, kNoRole);
    const auto& config = rules().config;
    // The slot's number picks the level of that position among the levels in order, and its threshold.
    // Any int comes from the client: the slot is worked out wide.
    const std::int64_t slot = static_cast<std::int64_t>(request.m_reward_id) - 1;
    if (slot < 0 || slot >= static_cast<std::int64_t>(config.scoreRewards.size()) ||
        slot >= static_cast<std::int64_t>(config.scoreRewardValues.size())) {
        return refuse<proto::m_jingji_cur_reward_toc>(r, kNoSuchReward);
    }
    const auto entry = std::next(config.scoreRewards.begin(), static_cast<std::ptrdiff_t>(slot));
    const int level = entry->first;
    const auto& reward = entry->second;
    if (reward.size() < 4) return refuse<proto::m_jingji_cur_reward_toc>(r, kNoSuchReward);
    const Standing own = standingOf(r, r.session.roleId);
    if (own.score < config.scoreRewardValues[static_cast<std::size_t>(slot)])
        return refuse<proto::m_jingji_cur_reward_toc>(r, kScoreShort);
    const auto taken = takenRewards(r, own.roleId);
    if (std::find(taken.begin(), taken.end(), level) != taken.end()) {
        return refuse<proto::m_jingji_cur_reward_toc>(r, kRewardTaken);
    }
    BagChange change;
    ItemStore before, after;
    bool fits = false;
    r.world.updateRole(own.roleId, [&](Role& saved) {
        auto s = ItemStore::load(saved);
        before = s;
        if (!s.hasRoom(s.cellsFor(reward[0], reward[3]))) return;
        commerce_money::noteGranted(change, s.grant(reward[0], reward[3]), before);
        s.save(saved);
        after = s;
        fits = true;
    });
    if (!fits) return refuse<proto::m_jingji_cur_reward_toc>(r, kBagFull);
    {
        store::Transaction tx(r.db());
        tx.prepare("INSERT INTO arena_rewards(role_id, level) VALUES(?, ?)").bind(1, own.roleId).bind(2, level).run();
        tx.commit();
    }
    commerce_money::pushPurse(r.session, change, before, after);
    proto::m_jingji_cur_reward_toc reply;
    reply.m_reward_id = level;
    r.session.push(reply);
}

void update(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<proto::m_jingji_update_toc>(r, kNoRole);
    proto::m_jingji_update_toc reply;
    reply.m_skin = skinOf(*role);
    r.session.push(reply);
}

void install(HandlerSet& set) {
    set.on(proto::m_jingji_info_tos::kName, info);
    set.on(proto::m_jingji_fight_tos::kName, fight);
    set.on(proto::m_jingji_quit_tos::kName, quit);
    set.on(proto::m_jingji_clear_fight_time_tos::kName, clearCoolDown);
    set.on(proto::m_jingji_buy_times_tos::kName, buyTimes);
    set.on(proto::m_jingji_level_tos::kName, riseTitle);
    set.on(proto::m_jingji_get_reward_tos::kName, titleReward);
    set.on(proto::m_jingji_cur_reward_tos::kName, scoreReward);
    set.on(proto::m_jingji_update_tos::kName, update);
    set.after(proto::m_map_enter_tos::kName, enterRing);
    set.after(kTickName, fightBack);
    set.after(proto::m_fight_attack_tos::kName, fightBack);
}

const FeatureHandlers registered(install);

}  // namespace

namespace arena {

bool opponentFell(Request& r, MapWorld&, Monster& monster, Player& killer) {
    if (monster.type != kOpponentType || !monster.steered) return false;
    auto& all = duels(r.world);
    std::lock_guard duelLock(all.mutex);
    const auto it = all.byRole.find(killer.roleId);
    if (it == all.byRole.end() || it->second.unit != monster.id) return true;
    monster.respawnAt = std::numeric_limits<std::int64_t>::max();
    settle(r, killer, it->second, true);
    return true;
}

}  // namespace arena

}  // namespace server
