/*
 * Runs the shared map simulation in step with the server clock: monsters wander, strike, go home
 * and return, wounded roles recover, and gathers finish. Nothing here runs on a timer; a call to
 * advance compares stored deadlines with the current second and acts on those that have passed.
 * State changes go into the MapWorld first, then records are built from the changed state and
 * pushed to clients, so the order of those two steps matters. Most functions work on a MapWorld
 * they are handed and take no lock, while heal and healthFull lock its mutex themselves. The level
 * formulas feed both the experience code and the messages that report it.
 */
#include "server/handlers/world_state.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "data/monster_table.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/map_fight/m_collect_grafts_toc.h"
#include "protocol/messages/map_fight/m_collect_remove_grafts_toc.h"
#include "protocol/messages/map_fight/m_collect_updata_grafts_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_update_actor_mapinfo_toc.h"
#include "protocol/messages/map_fight/m_monster_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/p_attack_result.h"
#include "protocol/messages/map_fight/p_attack_vale.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_dead_other_toc.h"
#include "protocol/messages/role/m_role2_dead_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "server/core/game_server.h"
#include "server/core/world.h"
#include "server/handlers/character_store.h"
#include "server/handlers/mission_progress.h"
#include "server/handlers/welfare_progress.h"

namespace server::world_sim {

namespace {

// The kKind values are the attribute kinds written to m_type of an attribute change, so they must
// match the numbers the client reads.
constexpr int kKindMaxHp = 14;
constexpr int kKindLoadWeight = 16;
constexpr int kKindScore = 44;
constexpr int kKindExp = 30;
constexpr int kKindNextLevelExp = 31;
constexpr int kKindLevel = 32;
constexpr int kKindHp = 33;
constexpr std::int64_t kWanderSeconds = 4;
constexpr std::int64_t kStrikeSeconds = 2;
// Used here for gather points; a monster's return is read from its own respawnAt.
constexpr std::int64_t kRespawnSeconds = 10;
constexpr int kWanderReach = 2;
// Smaller than kChaseReach, and a fighting monster doesn't step closer: a foe three to six tiles
// off is kept but not hit.
constexpr int kStrikeReach = 2;
constexpr int kChaseReach = 6;     // a foe farther off than this is let go
constexpr int kMonsterStep = 400;  // the client walks 88000 / it pixels a second
// A lower number is faster: by the formula above, 350 gives about 251 pixels a second against 220
// for a monster, so a role can outrun one.
constexpr int kRoleStep = 350;
// Only told to the client in the gather record; the server ends a gather by the player's
// gatherDone.
constexpr int kGatherSeconds = 3;

// A template for one monster. The constructor copies it, so hits and moves never change the table,
// and a type may fill several rows.
struct Spawn {
    int type;
    const char* name;
    int map;
    Tile tile;
    int level;
    int hp;
    int attack;
    int exp;
    int money;
};

// The Fen Field's grass east of the river, where nothing blocks within two tiles of a spawn.
constexpr Spawn kSpawns[] = {
    {5001, "Wild Boar", 10102, {40, 19}, 1, 60, 6, 20, 5},
    {5001, "Wild Boar", 10102, {45, 21}, 1, 60, 6, 20, 5},
    {5001, "Wild Boar", 10102, {42, 25}, 1, 60, 6, 20, 5},
    {5001, "Wild Boar", 10102, {49, 18}, 1, 60, 6, 20, 5},
    {5002, "Hill Bandit", 10102, {47, 24}, 2, 120, 10, 45, 12},
    {5002, "Hill Bandit", 10102, {37, 22}, 2, 120, 10, 45, 12},
    // The Under Palace's halls: guards in the upper halls, wardens in the flood and before the throne vault.
    {5011, "Palace Guard", kUnderPalace, {10, 9}, 40, 300, 24, 400, 60},
    {5011, "Palace Guard", kUnderPalace, {22, 9}, 40, 300, 24, 400, 60},
    {5011, "Palace Guard", kUnderPalace, {15, 28}, 40, 300, 24, 400, 60},
    {5012, "Stone Warden", kUnderPalace, {28, 25}, 42, 500, 32, 600, 90},
    {5012, "Stone Warden", kUnderPalace, {20, 25}, 42, 500, 32, 600, 90},
};

struct GatherSpawn {
    int type;
    const char* name;
    int map;
    Tile tile;
};

constexpr GatherSpawn kGatherSpawns[] = {
    {301, "River Herb", 10102, {36, 18}},
    {301, "River Herb", 10102, {44, 27}},
};

// Measures a square, not a circle: with reach 2, a tile at (40, 19) is near (42, 21), since both
// axes differ by 2, but not (43, 19). A tile is near itself.
bool near(const Tile& a, const Tile& b, int reach) {
    return std::abs(a.x - b.x) <= reach && std::abs(a.y - b.y) <= reach;
}

// The default direction is the one a Player starts with; monsters, drops and gather points store
// no direction and are sent with it.
void fillPos(proto::p_pos& pos, const Tile& tile, int dir = 4) {
    pos.m_tx = tile.x;
    pos.m_ty = tile.y;
    pos.m_dir = dir;
}

/// A monster that lost its foe walks home and heals; the others see both, its bar by the map info alone.
void returnHome(Request& r, MapWorld& w, Monster& m) {
    // Foe and health are reset before a record is built, so that both messages below carry the
    // full bar.
    m.foe = 0;
    m.hp = m.maxHp;
    // A monster already on its home tile sends no walk; the bar below still goes out, because its
    // health may have changed without a move.
    if (!(m.tile == m.home)) {
        m.tile = m.home;
        proto::m_monster_walk_toc walk;
        walk.m_monster = monsterRecord(m);
        fillPos(walk.m_pos, m.home);
        broadcast(r, w, m.map, walk);
    }
    proto::m_map_update_actor_mapinfo_toc bar;
    bar.m_actor_id = m.id;
    bar.m_actor_type = kActorMonster;
    bar.m_monster = monsterRecord(m);
    broadcast(r, w, m.map, bar);
}

}  // namespace

// Fills the world from the two tables. Ids are raised before use, so the first monster is 2000001
// and the first gather point 4000001. They follow row order, which means that inserting a row
// shifts the ids after it.
MapWorld::MapWorld(std::int64_t now) : lastTick(now) {
    int id = kMonsterIdBase;
    for (const Spawn& s : kSpawns) {
        Monster m;
        m.id = ++id;
        m.type = s.type;
        m.name = s.name;
        m.map = s.map;
        m.home = s.tile;
        m.tile = s.tile;
        m.level = s.level;
        m.hp = m.maxHp = s.hp;
        m.attack = s.attack;
        m.exp = s.exp;
        m.money = s.money;
        // The first wander waits one full period, so no monster moves in the first four seconds of
        // the world.
        m.nextWander = now + kWanderSeconds;
        monsters[m.id] = m;
    }
    int gid = kGatherIdBase;
    for (const GatherSpawn& g : kGatherSpawns) {
        GatherPoint p;
        p.id = ++gid;
        p.type = g.type;
        p.name = g.name;
        p.map = g.map;
        p.tile = g.tile;
        gathers[p.id] = p;
    }
}

// Steps a linear congruential generator; unsigned overflow wraps by definition. The low eight bits
// are shifted away because they repeat after short cycles. The sequence is the same for the same
// seed and calls. A bound of 0 or less gives 0 but still advances the seed.
int MapWorld::random(int bound) {
    seed = seed * 1103515245u + 12345u;
    return bound > 0 ? static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(bound)) : 0;
}

// The factory starts the world at the server's current second, from which the first wander times
// are counted.
MapWorld& mapWorld(World& world) {
    return world.live<MapWorld>("world_sim", [&world] { return std::make_unique<MapWorld>(world.now()); });
}

// Arrivals stand a few tiles away from the jump tiles of the same map, so a role that arrives
// isn't standing on the way back: on 10102 it arrives at (3, 22) while the exit is (1, 22). No
// entry leads into kUnderPalace; the list only holds its way out.
const std::vector<Jump>& jumps() {
    static const std::vector<Jump> list{
        {10101, {34, 14}, 10102, {3, 22}}, {10102, {1, 22}, 10101, {32, 14}},        {10102, {54, 6}, 10201, {23, 43}},
        {10201, {23, 46}, 10102, {51, 6}}, {kUnderPalace, {4, 32}, 10201, {13, 14}},
    };
    return list;
}

// The points of 10102 and 10201 repeat arrival tiles from jumps(), so moving an arrival there
// means changing it here too. A map without a case of its own, kBirthMap among them, gets the
// default tile.
Tile revivePoint(int map) {
    switch (map) {
        case 10102:
            return {3, 22};
        case 10201:
            return {23, 43};
        case kUnderPalace:
            return {12, 30};
        default:
            return {18, 11};
    }
}

// The amount is for one level and not a running total, since gainExperience subtracts it at each
// step: level 1 needs 100, level 2 needs 400, level 3 needs 900.
double nextLevelExp(int level) {
    return 100.0 * level * level;
}

// Level 1 has 200 hit points and each further level adds 40, so level 10 has 560.
int maxHpOfLevel(int level) {
    return 200 + 40 * (level - 1);
}

int powerOfLevel(int level) {
    return level * 100;
}

// A missing or zero value gives full health, and so does one above maxHp, which keeps a stored
// number from exceeding what the level allows.
int savedHp(const Role& role, int maxHp) {
    const auto saved = role.number("hp", 0);
    return saved > 0 && saved <= maxHp ? static_cast<int>(saved) : maxHp;
}

// Level 1 carries 80 and each level adds 2, so the 140 of the finest set is reached at level 31.
// Levels below 1 count as 1.
int loadWeightOfLevel(int level) {
    // A whole set of the plainest pieces weighs 70, of the finest 140.
    return 80 + 2 * (std::max(level, 1) - 1);
}

proto::p_map_role roleRecord(const Player& p) {
    proto::p_map_role r;
    r.m_role_id = p.roleId;
    r.m_role_name = p.name;
    r.m_faction_id = p.country;
    r.m_family_id = p.familyId;
    r.m_family_name = p.familyName;
    fillPos(r.m_pos, p.tile, p.dir);
    r.m_hp = p.hp;
    r.m_max_hp = p.maxHp;
    r.m_mp = 100;
    r.m_max_mp = 100;
    r.m_skin.m_category = p.category;
    r.m_skin.m_head = p.head > 0 ? p.head : p.category;  // a photo, else the school's own picture
    r.m_move_speed = kRoleStep;
    r.m_level = p.level;
    // Death outranks meditation, and the stall check below replaces either living status, so a
    // dead role is shown as dead even while its stall name is still set.
    r.m_status = p.dead ? kStatusDead : p.meditationMap != 0 ? kStatusMeditating : 0;
    if (!p.stallName.empty() && !p.dead) {
        r.m_status = kStatusStall;
        r.m_stall_name = p.stallName;
    }
    return r;
}

namespace {

/// The sheet a monster type is drawn with: its "skin_plist" in the monster table. A type the table lacks keeps the
/// sample's rule of its type less 2000.
int monsterLook(int type) {
    static const auto table = [] {
        auto loaded = std::make_unique<data::XMonsterXml>();
        loaded->loadXml();
        return loaded;
    }();
    const auto* row = table->getData(type);
    return row != nullptr && row->skin_plist != 0 ? row->skin_plist : type - 2000;
}

}  // namespace

proto::p_map_monster monsterRecord(const Monster& m) {
    proto::p_map_monster r;
    r.m_monster_id = m.id;
    r.m_type_id = m.type;
    r.m_hp = m.hp;
    r.m_max_hp = m.maxHp;
    fillPos(r.m_pos, m.tile);
    r.m_move_speed = kMonsterStep;
    r.m_name = m.name;
    r.m_level = m.level;
    // A monster's look is its record's first skin field, unless it wears a role's.
    if (m.look.m_category != 0) {
        r.m_skin = m.look;
    } else {
        r.m_skin.m_category = monsterLook(m.type);
    }
    return r;
}

// A typeId of 0 marks money, and only the matching fields are filled: a money drop leaves type,
// number and bind at their defaults, a goods drop leaves money at its default.
proto::p_map_dropthing dropRecord(const Drop& d) {
    proto::p_map_dropthing r;
    r.m_drop_id = d.id;
    r.m_is_money = d.typeId == 0;
    r.m_owner_ids = {d.owner};
    fillPos(r.m_pos, d.tile);
    if (d.typeId == 0) {
        r.m_money = d.money;
    } else {
        r.m_type_id = d.typeId;
        r.m_num = d.amount;
        r.m_bind = false;
    }
    return r;
}

proto::p_map_collect gatherRecord(const GatherPoint& g) {
    proto::p_map_collect r;
    r.m_collect_id = g.id;
    r.m_type_id = g.type;
    r.m_name = g.name;
    r.m_gather_seconds = kGatherSeconds;
    fillPos(r.m_pos, g.tile);
    return r;
}

// A message for the request's own session goes through that session; one for another player needs
// the server's push by session id. Without a server the request's own player is still told and the
// message to anyone else is dropped.
void sendTo(Request& r, const Player& player, const nudol::Message& message) {
    if (player.session == r.session.id() || !r.server) {
        if (player.session == r.session.id()) r.session.push(message);
        return;
    }
    r.server->push(message, player.session);
}

// The request's own session is served directly inside the loop, the other sessions together after
// it. Players whose session is 0 are passed over, though they stay in the map.
void broadcast(Request& r, MapWorld& w, int map, const nudol::Message& message, int exceptRole) {
    // The others are sent one frame, encoded once for all of them.
    std::vector<int> others;
    for (const auto& [id, p] : w.players) {
        if (p.map != map || id == exceptRole || p.session == 0) continue;
        if (p.session == r.session.id()) {
            r.session.push(message);
        } else if (r.server) {
            others.push_back(p.session);
        }
    }
    if (!others.empty()) r.server->push(message, others);
}

// The session must match as well as the role id: a player entry bound to another link isn't handed
// to this one. Callers have to expect null.
Player* playerOf(Request& r, MapWorld& w) {
    const auto it = w.players.find(r.session.roleId);
    if (it == w.players.end() || it->second.session != r.session.id()) return nullptr;
    return &it->second;
}

// Experience is cut to a whole number on saving. Direction, gathering and meditation aren't stored
// here.
void persist(Request& r, const Player& p) {
    r.world.updateRole(p.roleId, [&](Role& role) {
        role.numbers["map"] = p.map;
        role.numbers["tx"] = p.tile.x;
        role.numbers["ty"] = p.tile.y;
        role.numbers["level"] = p.level;
        role.numbers["exp"] = static_cast<std::int64_t>(p.exp);
        role.numbers["hp"] = p.hp;
    });
}

// Locks the world's mutex, which isn't recursive, so a caller that already holds it must not call
// this. The new health is saved at once.
void heal(Request& r, int roleId, int amount) {
    if (amount <= 0) return;
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const auto it = w.players.find(roleId);
    if (it == w.players.end() || it->second.dead || it->second.map == 0) return;
    Player& p = it->second;
    // The sum is taken in 64 bits so that a very large amount can't overflow before the cap: 150
    // of 200 plus 80 gives 200.
    p.hp = static_cast<int>(std::min<std::int64_t>(p.maxHp, std::int64_t{p.hp} + amount));
    sendAttribute(r, p, kKindHp, p.hp);
    showToOthers(r, w, p);
    persist(r, p);
}

// Takes the same lock as heal, with the same rule for callers. An unknown role, a dead one and one
// on no map all give false, so false doesn't mean that healing would work.
bool healthFull(Request& r, int roleId) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const auto it = w.players.find(roleId);
    return it != w.players.end() && !it->second.dead && it->second.map != 0 && it->second.hp >= it->second.maxHp;
}

void sendAttribute(Request& r, const Player& player, int kind, double value) {
    proto::m_role2_attr_change_toc change;
    change.m_role_id = player.roleId;
    proto::p_role_attr_change c;
    c.m_type = kind;
    c.m_value = value;
    change.m_changes.push_back(c);
    sendTo(r, player, change);
}

// The player itself is left out, so its own client has to be told separately, as the callers here
// do with sendAttribute or a level-up message.
void showToOthers(Request& r, MapWorld& w, const Player& player) {
    if (player.map == 0) return;
    proto::m_map_update_actor_mapinfo_toc update;
    update.m_actor_id = player.roleId;
    update.m_actor_type = kActorRole;
    update.m_role = roleRecord(player);
    broadcast(r, w, player.map, update, player.roleId);
}

void gainExperience(Request& r, Player& p, int amount) {
    p.exp += amount;
    bool levelled = false;
    // One gain can pass several levels: level 1 with 0 experience gaining 550 pays 100, then 400,
    // and ends at level 3 with 50, short of the 900 needed next.
    while (p.exp >= nextLevelExp(p.level)) {
        p.exp -= nextLevelExp(p.level);
        ++p.level;
        levelled = true;
    }
    // Without a new level only the experience is sent; health, limits and skills depend on the
    // level and haven't changed.
    if (!levelled) return sendAttribute(r, p, kKindExp, p.exp);
    p.maxHp = maxHpOfLevel(p.level);
    p.hp = p.maxHp;
    proto::m_role2_levelup_toc up;
    up.m_level = p.level;
    up.m_max_hp = p.maxHp;
    up.m_max_mp = 100;
    up.m_exp = p.exp;
    up.m_next_level_exp = nextLevelExp(p.level);
    sendTo(r, p, up);
    // The level-up message only stores the numbers; the changes make the client show them, run its level-up
    // effects and open what the new level opens.
    proto::m_role2_attr_change_toc change;
    change.m_role_id = p.roleId;
    const std::pair<int, double> changes[] = {{kKindLevel, p.level},
                                              {kKindMaxHp, p.maxHp},
                                              {kKindHp, p.hp},
                                              {kKindExp, p.exp},
                                              {kKindNextLevelExp, up.m_next_level_exp},
                                              {kKindLoadWeight, loadWeightOfLevel(p.level)},
                                              {kKindScore, powerOfLevel(p.level)}};
    for (const auto& [kind, value] : changes) {
        proto::p_role_attr_change c;
        c.m_type = kind;
        c.m_value = value;
        change.m_changes.push_back(c);
    }
    sendTo(r, p, change);
    showToOthers(r, mapWorld(r.world), p);
    // The skills that the new level teaches by themselves.
    if (const auto role = r.world.role(p.roleId)) {
        proto::m_skill_getskills_toc skills;
        skills.m_skills = learnedSkills(r.db(), p.roleId, static_cast<int>(role->number("category", 1)), p.level);
        sendTo(r, p, skills);
    }
}

// Expects a living player: with no health left the damage would be 0 and the death messages would
// go out again. Callers check dead first.
void strike(Request& r, MapWorld& w, Monster& m, Player& p, int deathKind) {
    // The roll adds 0 to 3, so an attack of 6 deals 6 to 9. Capping at the health left keeps it
    // from going below zero and makes the shown damage the real loss: a role with 5 left loses 5.
    const int damage = std::min(p.hp, m.attack + w.random(4));
    p.hp -= damage;
    // Each blow pushes recovery at least five seconds ahead.
    p.recoveryFrom = r.world.now() + kCalmSeconds;
    proto::m_fight_attack_toc attack;
    attack.m_is_confirm = false;
    attack.m_src_id = m.id;
    attack.m_skill_id = kMonsterSkill;
    fillPos(attack.m_src_pos, m.tile);
    attack.m_src_type = kActorMonster;
    proto::p_attack_result result;
    result.m_dest_id = p.roleId;
    result.m_dest_type = kActorRole;
    proto::p_attack_vale value;
    value.m_type = 1;
    value.m_value = damage;
    result.m_values.push_back(value);
    attack.m_results.push_back(result);
    fillPos(attack.m_dest_pos, p.tile);
    attack.m_owner_id = p.roleId;  // the attacked unit
    broadcast(r, w, m.map, attack);
    sendAttribute(r, p, kKindHp, p.hp);
    showToOthers(r, w, p);
    if (p.hp > 0) return;
    // The monster lets go of the dead at its next move and walks home.
    p.dead = true;
    proto::m_role2_dead_toc dead;
    dead.m_killer_name = m.name;
    dead.m_killer_id = m.id;
    dead.m_killer_type = kActorMonster;
    dead.m_dead_type = deathKind;
    sendTo(r, p, dead);
    // The dead role gets the message with the killer above; the others on its map get this shorter
    // one, with the role itself left out.
    proto::m_role2_dead_other_toc other;
    other.m_role_id = p.roleId;
    broadcast(r, w, p.map, other, p.roleId);
}

namespace {

/// The health that comes back by itself to the living roles in play that no monster fights and that rest, for every
/// whole period since their recovery began; the client is told of each.
void recover(Request& r, MapWorld& w, std::int64_t now) {
    for (auto& [id, p] : w.players) {
        if (p.dead || p.session == 0 || p.map == 0) continue;
        if (p.hp >= p.maxHp) {
            // Time spent at full health isn't saved up: the start moves along with the clock, so a
            // later wound doesn't heal at once for the hours before it.
            p.recoveryFrom = std::max(p.recoveryFrom, now);
            continue;
        }
        const bool fought = std::any_of(w.monsters.begin(), w.monsters.end(),
                                        [&](const auto& m) { return !m.second.dead && m.second.foe == p.roleId; });
        // A monster that holds the role as its foe blocks recovery even out of striking reach. The
        // calm time is renewed at each pass and so counts from the last one that still found the
        // fight.
        if (fought) {
            p.recoveryFrom = std::max(p.recoveryFrom, now + kCalmSeconds);
            continue;
        }
        // A role on its way heals once it rests.
        const std::int64_t from = std::max(p.recoveryFrom, p.placedAt + kCalmSeconds);
        if (now < from + kRecoverySeconds) continue;
        // Whole periods are paid and the remainder kept. With 200 maximum health, a start at 100
        // and a clock at 107, two periods have passed: 20 health comes back and the start becomes
        // 106, so the seventh second counts towards the next period.
        const std::int64_t periods = (now - from) / kRecoverySeconds;
        p.recoveryFrom = from + periods * kRecoverySeconds;
        // The floor of 1 lets a role with less than 20 maximum health recover, where the division
        // gives 0.
        const std::int64_t gain = periods * std::max(1, p.maxHp / kRecoveryShare);
        p.hp = static_cast<int>(std::min<std::int64_t>(p.maxHp, std::int64_t{p.hp} + gain));
        sendAttribute(r, p, kKindHp, p.hp);
        showToOthers(r, w, p);
        persist(r, p);
    }
}

}  // namespace

// Monsters go first, so that recover sees the blows and the ended fights of this same pass. After
// a long pause a monster acts at most once, because its next deadline is set from now; only
// recovery makes up for missed periods.
void advance(Request& r, MapWorld& w) {
    const std::int64_t now = r.world.now();
    for (auto& [id, m] : w.monsters) {
        // Skips everything below, the return from death included, so the feature that steers a
        // monster has to handle that too.
        if (m.steered) continue;
        if (m.dead) {
            if (now < m.respawnAt) continue;
            // Restored before the record is built, so the enter message shows it alive on its home
            // tile with full health.
            m.dead = false;
            m.hp = m.maxHp;
            m.tile = m.home;
            m.foe = 0;
            proto::m_monster_enter_toc back;
            back.m_monsters.push_back(monsterRecord(m));
            broadcast(r, w, m.map, back);
            continue;
        }
        if (m.foe != 0) {
            const auto foe = w.players.find(m.foe);
            // The end test comes first, so the iterator is read only when the foe exists. A foe
            // that left the map, died, lost its link or got too far away ends the fight in the
            // same way.
            if (foe == w.players.end() || foe->second.dead || foe->second.session == 0 || foe->second.map != m.map ||
                !near(m.tile, foe->second.tile, kChaseReach)) {
                returnHome(r, w, m);
                m.nextWander = now + kWanderSeconds;
                continue;
            }
            if (now >= m.nextStrike && near(m.tile, foe->second.tile, kStrikeReach)) {
                m.nextStrike = now + kStrikeSeconds;
                strike(r, w, m, foe->second);
            }
            // A monster with a foe never reaches the wander code, whether it struck or is still
            // waiting.
            continue;
        }
        if (now < m.nextWander) continue;
        // The extra 0 to 2 seconds spread the wanders over 4 to 6 seconds, so monsters that
        // started together drift out of step.
        m.nextWander = now + kWanderSeconds + w.random(3);
        // Five draws less 2 give an offset of -2 to 2 on each axis. It's taken from home and not
        // from the present tile, so a monster can't drift away over time: from (40, 19) it stays
        // within (38, 17) and (42, 21).
        const Tile to{m.home.x + w.random(2 * kWanderReach + 1) - kWanderReach,
                      m.home.y + w.random(2 * kWanderReach + 1) - kWanderReach};
        if (to == m.tile) continue;
        m.tile = to;
        proto::m_monster_walk_toc walk;
        walk.m_monster = monsterRecord(m);
        fillPos(walk.m_pos, to);
        broadcast(r, w, m.map, walk);
    }
    for (auto& [id, g] : w.gathers) {
        if (g.gone && now >= g.respawnAt) {
            g.gone = false;
            proto::m_collect_updata_grafts_toc back;
            back.m_collects.push_back(gatherRecord(g));
            broadcast(r, w, g.map, back);
        }
    }
    recover(r, w, now);
    for (auto& [id, p] : w.players) {
        if (p.gatherId == 0 || now < p.gatherDone) continue;
        const auto g = w.gathers.find(p.gatherId);
        // Cleared before the point is looked up, so a gather that comes too late also ends and
        // isn't tried again at the next pass.
        p.gatherId = 0;
        // When two roles finish the same point in one pass, the one with the lower role id takes
        // it, as the map is ordered by id. The other finds it gone and gets neither the message
        // nor the progress.
        if (g == w.gathers.end() || g->second.gone) continue;
        g->second.gone = true;
        g->second.respawnAt = now + kRespawnSeconds;
        proto::m_collect_grafts_toc done;
        sendTo(r, p, done);
        missions::gathered(r, p.roleId, p.session, g->second.type);
        welfare::activityDone(r, p.roleId, welfare::kCountsGathers);
        proto::m_collect_remove_grafts_toc gone;
        gone.m_collects.push_back(gatherRecord(g->second));
        broadcast(r, w, g->second.map, gone);
    }
    w.lastTick = now;
}

}  // namespace server::world_sim
