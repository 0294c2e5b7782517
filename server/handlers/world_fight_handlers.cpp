// The fight module and what follows from it: the own role's attacks on monsters, their HP bars, the monsters
// striking back, death with its drops (money and goods) and experience (levels included), picking drops up into the
// bag, the own role's death and revival, gathering, and where to find monsters.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "data/skill_tree_suit_tables.h"
#include "protocol/messages/map_fight/m_collect_get_grafts_info_toc.h"
#include "protocol/messages/map_fight/m_collect_get_grafts_info_tos.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
#include "protocol/messages/map_fight/m_map_dropthing_enter_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_tos.h"
#include "protocol/messages/map_fight/m_map_dropthing_quit_toc.h"
#include "protocol/messages/map_fight/m_map_update_actor_mapinfo_toc.h"
#include "protocol/messages/map_fight/m_monster_dead_toc.h"
#include "protocol/messages/map_fight/p_attack_result.h"
#include "protocol/messages/map_fight/p_attack_vale.h"
#include "protocol/messages/role/m_role2_find_monster_toc.h"
#include "protocol/messages/role/m_role2_find_monster_tos.h"
#include "protocol/messages/role/m_role2_relive_toc.h"
#include "protocol/messages/role/m_role2_relive_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/arena_duel.h"
#include "server/handlers/dungeon_progress.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mission_progress.h"
#include "server/handlers/welfare_progress.h"
#include "server/handlers/world_state.h"

namespace server {

namespace {

using namespace world_sim;

constexpr int kKindGold = 35;
constexpr int kKindGoldBind = 36;
constexpr int kKindSilver = 37;
constexpr int kKindGoldRelives = 50;
constexpr int kReviveOnTheSpot = 1;
constexpr int kAttackReach = 4;
constexpr int kGatherReach = 2;
constexpr int kGatherSeconds = 3;
constexpr std::int64_t kRespawnSeconds = 10;
constexpr int kHpLoss = 1;
constexpr int kKindHp = 33;
constexpr int kOnOneself = 1;     // the skill table's effect_type of a skill cast on its caster
constexpr int kHealingSkill = 3;  // the skill table's kind of a skill that heals
constexpr int kHealShare = 5;     // a healing skill restores a fifth of the caster's maximum HP
constexpr const char* kTooFar = "Too far away.";
constexpr const char* kNotYours = "That is not yours.";
constexpr const char* kNothingThere = "There is nothing there.";
constexpr const char* kNotDead = "You are alive.";
constexpr const char* kNoGold = "Not enough gold.";
constexpr const char* kGatheredByAnother = "Someone else is gathering this.";
constexpr const char* kBagFull = "Your bag is full.";

bool near(const Tile& a, const Tile& b, int reach) {
    return std::abs(a.x - b.x) <= reach && std::abs(a.y - b.y) <= reach;
}

/// A monster's HP bar moves only by this message.
void showMonsterHp(Request& r, MapWorld& w, const Monster& m) {
    proto::m_map_update_actor_mapinfo_toc update;
    update.m_actor_id = m.id;
    update.m_actor_type = kActorMonster;
    update.m_monster = monsterRecord(m);
    broadcast(r, w, m.map, update);
}

void kill(Request& r, MapWorld& w, Monster& m, Player& killer) {
    m.dead = true;
    m.foe = 0;
    m.respawnAt = r.world.now() + kRespawnSeconds;
    proto::m_monster_dead_toc dead;
    dead.m_monster_id = m.id;
    broadcast(r, w, m.map, dead);
    if (arena::opponentFell(r, w, m, killer)) return;
    if (dungeons::monsterKilled(r, w, m, killer)) {
        gainExperience(r, killer, m.exp);
        persist(r, killer);
        return;
    }
    proto::m_map_dropthing_enter_toc dropped;
    const auto leave = [&](Drop drop) {
        drop.id = ++w.nextDrop;
        drop.map = m.map;
        drop.owner = killer.roleId;
        w.drops[drop.id] = drop;
        dropped.m_dropthings.push_back(dropRecord(drop));
    };
    leave({.tile = m.tile, .money = m.money});
    // The goods lie round the money, so that each can be seen.
    constexpr Tile kAround[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const auto& tables = ItemTables::get();
    if (const auto* list = tables.drops.getData(m.type)) {
        const auto goods = drawDrops(*list, killer.category, tables.items, [&w](int bound) { return w.random(bound); });
        for (std::size_t i = 0; i < goods.size(); ++i) {
            const Tile& offset = kAround[i % std::size(kAround)];
            leave({.tile = {std::max(0, m.tile.x + offset.x), std::max(0, m.tile.y + offset.y)},
                   .typeId = goods[i].first,
                   .amount = goods[i].second});
        }
    }
    broadcast(r, w, m.map, dropped);
    gainExperience(r, killer, m.exp);
    persist(r, killer);
    missions::monsterKilled(r, killer.roleId, killer.session, m.type);
    welfare::activityDone(r, killer.roleId, welfare::kCountsKills);
}

/// Puts a goods drop into the bag: the goods and bag updates go out before the reply, since the bag is read again
/// when it comes. A full bag refuses, and the drop stays where it lies.
bool pickGoods(Request& r, const Player& p, const Drop& drop) {
    std::vector<proto::p_goods> changed;
    std::vector<int> newCells;
    bool fits = false;
    r.world.updateRole(p.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        if (!store.hasRoom(store.cellsFor(drop.typeId, drop.amount))) return;
        fits = true;
        const auto before = store.cells;
        changed = store.grant(drop.typeId, drop.amount);
        for (const auto& g : changed) {
            if (std::find(before.begin(), before.end(), g.m_id) == before.end()) newCells.push_back(g.m_id);
        }
        store.save(role);
    });
    proto::m_map_dropthing_pick_toc reply;
    if (!fits || changed.empty()) {
        reply.m_succ = false;
        reply.m_reason = kBagFull;
        r.session.push(reply);
        return false;
    }
    BagChange{.changed = changed, .cellsIn = newCells}.push(r.session);
    reply.m_drop_id = drop.id;
    reply.m_num = drop.amount;
    reply.m_goods = changed.back();
    reply.m_goods_num = drop.amount;
    r.session.push(reply);
    return true;
}

/// Takes the price of a revival on the spot, bound gold first: the configured price once more for every revival
/// paid before. False, and nothing taken, when the role can't pay.
bool payForRevival(Request& r, const Player& p) {
    bool paid = false;
    std::int64_t gold = 0, goldBind = 0, count = 0;
    r.world.updateRole(p.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        count = role.number(kGoldRelivesKey);
        const std::int64_t price =
            static_cast<std::int64_t>(ItemTables::get().config.relive.normal_relive_gold) * (count + 1);
        if (store.gold + store.goldBind < price) return;
        const std::int64_t fromBind = std::min(store.goldBind, price);
        store.goldBind -= fromBind;
        store.gold -= price - fromBind;
        store.save(role);
        role.numbers[kGoldRelivesKey] = ++count;
        gold = store.gold;
        goldBind = store.goldBind;
        paid = true;
    });
    if (!paid) return false;
    sendAttribute(r, p, kKindGoldBind, static_cast<double>(goldBind));
    sendAttribute(r, p, kKindGold, static_cast<double>(gold));
    sendAttribute(r, p, kKindGoldRelives, static_cast<double>(count));
    return true;
}

/// The server's own copy of the skill table, read once.
const data::XSkillTreeXml& skillTable() {
    static std::once_flag once;
    static std::unique_ptr<data::XSkillTreeXml> table;
    std::call_once(once, [] {
        table = std::make_unique<data::XSkillTreeXml>();
        table->loadXml();
    });
    return *table;
}

/// A skill that the table casts on its caster (a heal, a guard): the caster is its only target, and a healing one
/// restores a share of the caster's HP. A skill meant for a foe is refused when it is aimed at oneself.
void castOnOneself(Request& r, MapWorld& w, Player& p, const proto::m_fight_attack_tos& request) {
    proto::m_fight_attack_toc reply;
    const auto* skill = skillTable().skillTreeData(request.m_skill_id, 1);
    if (p.dead || !skill || skill->effect_type != kOnOneself) {
        reply.m_succ = false;
        reply.m_reason = kTooFar;
        r.session.push(reply);
        return;
    }
    reply.m_src_id = p.roleId;
    reply.m_skill_id = request.m_skill_id;
    reply.m_src_pos.m_tx = p.tile.x;
    reply.m_src_pos.m_ty = p.tile.y;
    reply.m_src_pos.m_dir = request.m_dir;
    reply.m_src_type = kActorRole;
    proto::p_attack_result result;
    result.m_dest_id = p.roleId;
    result.m_dest_type = kActorRole;
    result.m_tile.m_tx = p.tile.x;
    result.m_tile.m_ty = p.tile.y;
    reply.m_results.push_back(result);
    reply.m_dest_pos.m_tx = p.tile.x;
    reply.m_dest_pos.m_ty = p.tile.y;
    reply.m_owner_id = p.roleId;
    r.session.push(reply);
    reply.m_is_confirm = false;
    broadcast(r, w, p.map, reply, p.roleId);
    if (skill->kind == kHealingSkill && p.hp < p.maxHp) {
        p.hp = std::min(p.maxHp, p.hp + std::max(1, p.maxHp / kHealShare));
        sendAttribute(r, p, kKindHp, p.hp);
        showToOthers(r, w, p);
        persist(r, p);
    }
}

void attack(Request& r) {
    const auto request = requestAs<proto::m_fight_attack_tos>(r);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
    Player* p = playerOf(r, w);
    if (p && request.m_dest_type == kActorRole && request.m_dest_id == p->roleId) {
        castOnOneself(r, w, *p, request);
        return;
    }
    proto::m_fight_attack_toc reply;
    // Only monsters can be fought here, and the caster itself; a role id is never looked up among monsters.
    const auto target = request.m_dest_type == kActorMonster ? w.monsters.find(request.m_dest_id) : w.monsters.end();
    if (!p || p->dead || target == w.monsters.end() || target->second.dead || target->second.map != p->map ||
        !near(p->tile, target->second.tile, kAttackReach) ||
        (target->second.steered && target->second.foe != p->roleId)) {
        reply.m_succ = false;
        reply.m_reason = kTooFar;
        r.session.push(reply);
        return;
    }
    Monster& m = target->second;
    const int damage = std::min(m.hp, 10 + 4 * p->level + w.random(5));
    m.hp -= damage;
    p->recoveryFrom = r.world.now() + kCalmSeconds;
    reply.m_src_id = p->roleId;
    reply.m_skill_id = request.m_skill_id;
    reply.m_src_pos.m_tx = p->tile.x;
    reply.m_src_pos.m_ty = p->tile.y;
    reply.m_src_pos.m_dir = request.m_dir;
    reply.m_src_type = kActorRole;
    proto::p_attack_result result;
    result.m_dest_id = m.id;
    result.m_dest_type = kActorMonster;
    result.m_tile.m_tx = m.tile.x;
    result.m_tile.m_ty = m.tile.y;
    proto::p_attack_vale value;
    value.m_type = kHpLoss;
    value.m_value = damage;
    result.m_values.push_back(value);
    reply.m_results.push_back(result);
    reply.m_dest_pos.m_tx = m.tile.x;
    reply.m_dest_pos.m_ty = m.tile.y;
    reply.m_owner_id = m.id;  // the attacked unit
    // The attacker's confirmation starts its cool-down; the others only see the attack.
    r.session.push(reply);
    reply.m_is_confirm = false;
    broadcast(r, w, p->map, reply, p->roleId);
    showMonsterHp(r, w, m);
    if (m.hp <= 0) {
        kill(r, w, m, *p);
        return;
    }
    m.foe = p->roleId;
    // It strikes back at once, then every few seconds while the fight lasts.
    if (r.world.now() >= m.nextStrike) {
        m.nextStrike = r.world.now() + 2;
        strike(r, w, m, *p);
    }
}

void pickDrop(Request& r) {
    const auto request = requestAs<proto::m_map_dropthing_pick_tos>(r);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
    Player* p = playerOf(r, w);
    proto::m_map_dropthing_pick_toc reply;
    const auto drop = w.drops.find(request.m_drop_id);
    // The owner picks a drop from anywhere on its map: the pick list asks for drops that lie out of reach.
    const char* refusal = nullptr;
    if (!p || drop == w.drops.end() || drop->second.map != p->map) {
        refusal = kNothingThere;
    } else if (drop->second.owner != p->roleId) {
        refusal = kNotYours;
    }
    if (refusal) {
        reply.m_succ = false;
        reply.m_reason = refusal;
        r.session.push(reply);
        return;
    }
    const Drop picked = drop->second;
    if (picked.typeId != 0) {
        if (!pickGoods(r, *p, picked)) return;
    } else {
        // The money goes where the bag and the shops keep it.
        std::int64_t silver = 0;
        r.world.updateRole(p->roleId, [&](Role& role) {
            auto store = ItemStore::load(role);
            store.silver += picked.money;
            silver = store.silver;
            store.save(role);
        });
        reply.m_money = picked.money;
        reply.m_drop_id = picked.id;
        r.session.push(reply);
        sendAttribute(r, *p, kKindSilver, static_cast<double>(silver));
    }
    w.drops.erase(picked.id);
    proto::m_map_dropthing_quit_toc gone;
    gone.m_drop_ids.push_back(picked.id);
    broadcast(r, w, picked.map, gone);
    persist(r, *p);
}

// On the spot for gold; any other kind (at home, the end of a countdown) at the map's way in, for nothing.
void revive(Request& r) {
    const auto request = requestAs<proto::m_role2_relive_tos>(r);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
    Player* p = playerOf(r, w);
    proto::m_role2_relive_toc reply;
    const char* refusal = nullptr;
    if (!p || !p->dead) {
        refusal = kNotDead;
    } else if (request.m_type == kReviveOnTheSpot && !payForRevival(r, *p)) {
        refusal = kNoGold;
    }
    if (refusal) {
        reply.m_succ = false;
        reply.m_reason = refusal;
        r.session.push(reply);
        return;
    }
    if (request.m_type != kReviveOnTheSpot) p->tile = revivePoint(p->map);
    p->placedAt = r.world.now();
    p->dead = false;
    p->hp = p->maxHp;
    reply.m_relive_type = request.m_type;
    reply.m_role_id = p->roleId;
    reply.m_hp = p->hp;
    reply.m_mp = 100;
    reply.m_pos.m_tx = p->tile.x;
    reply.m_pos.m_ty = p->tile.y;
    r.session.push(reply);
    reply.m_is_self = false;
    broadcast(r, w, p->map, reply, p->roleId);
    persist(r, *p);
}

void gatherInfo(Request& r) {
    const auto request = requestAs<proto::m_collect_get_grafts_info_tos>(r);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
    Player* p = playerOf(r, w);
    proto::m_collect_get_grafts_info_toc reply;
    const auto point = w.gathers.find(request.m_collect_id);
    if (!p || p->dead || point == w.gathers.end() || point->second.gone || point->second.map != p->map ||
        !near(p->tile, point->second.tile, kGatherReach)) {
        reply.m_succ = false;
        reply.m_reason = kTooFar;
        r.session.push(reply);
        return;
    }
    // One player at a time gathers a point: the one who came second is told so, and gathers nothing.
    const std::int64_t now = r.world.now();
    for (const auto& [id, other] : w.players) {
        if (id == p->roleId || other.gatherId != point->second.id || other.dead || other.session == 0) continue;
        if (other.map != p->map || other.gatherDone <= now) continue;
        reply.m_succ = false;
        reply.m_reason = kGatheredByAnother;
        r.session.push(reply);
        return;
    }
    reply.m_collect = gatherRecord(point->second);
    p->gatherId = point->second.id;
    p->gatherDone = r.world.now() + kGatherSeconds;
    r.session.push(reply);
}

void findMonster(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
    Player* p = playerOf(r, w);
    if (!p) return;
    const Monster* best = nullptr;
    int bestDistance = 0;
    for (const auto& [id, m] : w.monsters) {
        if (m.dead) continue;
        const int d =
            m.map == p->map ? std::max(std::abs(m.tile.x - p->tile.x), std::abs(m.tile.y - p->tile.y)) : 100000;
        if (!best || d < bestDistance) {
            best = &m;
            bestDistance = d;
        }
    }
    if (!best) return;
    proto::m_role2_find_monster_toc reply;
    reply.m_map_id = best->map;
    reply.m_tx = best->tile.x;
    reply.m_ty = best->tile.y;
    r.session.push(reply);
}

// Between requests: gathering ends, the dead come back and monsters wander and strike.
void tick(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
}

void install(HandlerSet& set) {
    set.on(kTickName, tick);
    set.on(proto::m_fight_attack_tos::kName, attack);
    set.on(proto::m_map_dropthing_pick_tos::kName, pickDrop);
    set.on(proto::m_role2_relive_tos::kName, revive);
    set.on(proto::m_collect_get_grafts_info_tos::kName, gatherInfo);
    set.on(proto::m_role2_find_monster_tos::kName, findMonster);
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
