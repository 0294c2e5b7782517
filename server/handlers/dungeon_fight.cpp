// The dungeons' instanced fight: the monsters on the dungeon's map, the kill counter against the clock, the result,
// the temporary bag of the fight's drops and the way back to the map the role came from.

#include "server/handlers/dungeon_fight.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "protocol/messages/dungeon_arena/m_jh_fb_event_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_fight_result_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_event_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_fight_result_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_event_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_fight_result_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_event_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_fight_result_toc.h"
#include "protocol/messages/items/m_equip_fb_event_toc.h"
#include "protocol/messages/items/m_equip_fb_fight_result_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_toc.h"
#include "protocol/messages/map_fight/m_map_quit_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_add_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_pick_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_pick_goods_tos.h"
#include "protocol/messages/map_fight/m_map_temp_bag_sell_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_sell_goods_tos.h"
#include "protocol/messages/map_fight/m_monster_dead_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/dungeon_progress.h"
#include "server/handlers/item_store.h"
#include "server/handlers/play_road.h"

namespace server::dungeons {

using namespace world_sim;

namespace {

// Runs a role's dungeon fight from its stamina cost to the way home. startFight puts the monsters
// into the shared map world, files the fight under the role's id and moves the role; monsterKilled
// then counts kills, fills the bag and lets finish settle the outcome. The bag lives inside the
// fight, so drops neither picked nor sold are gone once leaveFight or the end of the link removes
// it. The map and the fights have a lock each, and both ways out release the fights' lock before
// they take the map's.
constexpr const char* kNotYours = "There is no such item in your fight bag.";

constexpr int kStoryMap = 20001;
constexpr Tile kArrival{4, 9};
constexpr int kGuard = 5002;
constexpr int kBoss = 5003;
// A fight that starts at 1000 is over at 1600.
constexpr int kFightSeconds = 600;
constexpr int kStatusStallA = 5;
constexpr int kStatusStallB = 9;
constexpr int kKindEnergy = 39;
// Used for a role that has no energy stored yet.
constexpr int kDefaultEnergy = 2000;
// Silver for each piece of a drop whose item is unknown or has no selling price.
constexpr int kSilverOfDrop = 10;

int mapOf(Kind kind) {
    switch (kind) {
        case Kind::InnerArt:
            return 20004;
        case Kind::Needle:
            return 20005;
        case Kind::Treasure:
            return 20006;
        case Kind::Equipment:
            return 20007;
        case Kind::Story:
            break;
    }
    return kStoryMap;
}

}  // namespace

// Types 2 and 5 share one dungeon. Every type without a case, 3 as well as a number nobody
// defined, becomes Treasure, so the caller gets no sign of an unknown type.
Kind adventureKind(int type) {
    switch (type) {
        case 1:
            return Kind::InnerArt;
        case 2:
        case 5:
            return Kind::Needle;
        case 4:
            return Kind::Equipment;
        default:
            return Kind::Treasure;
    }
}

// The fights of all sessions in this world, made on demand. Its mutex guards byRole, the bags and
// the drop counter.
Fights& fights(World& world) {
    return world.live<Fights>("dungeon_fights", [] { return std::make_unique<Fights>(); });
}

// Takes the whole cost or nothing: with 30 energy a cost of 40 changes nothing and gives false,
// while a cost of 30 leaves 0 and passes.
bool takeStamina(Request& r, int cost) {
    bool paid = false;
    std::int64_t left = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        const std::int64_t energy = role.number("energy", kDefaultEnergy);
        if (energy < cost) return;
        left = energy - cost;
        role.numbers["energy"] = left;
        paid = true;
    });
    if (!paid) return false;
    MapWorld& w = mapWorld(r.world);
    // The energy is already stored at this point; a role that is not on the map merely isn't told.
    if (auto* p = playerOf(r, w)) sendAttribute(r, *p, kKindEnergy, static_cast<double>(left));
    return true;
}

// Goods and silver arrive together or not at all. The cells for the whole list are added up before
// the first item is granted, so a lack of room leaves the role unchanged and gives false. With an
// empty list it pays silver alone, as sell uses it.
bool grant(Request& r, int silver, const std::vector<std::pair<int, int>>& goods) {
    BagChange change;
    std::int64_t total = 0;
    bool fits = false;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        int cells = 0;
        for (const auto& [type, amount] : goods) cells += store.cellsFor(type, amount);
        if (!store.hasRoom(cells)) return;
        // Copied before the store changes. Goods whose id is not in it took a new cell and are
        // reported in cellsIn too; goods that joined an older stack are reported only as changed.
        const auto before = store.cells;
        for (const auto& [type, amount] : goods) {
            for (const auto& g : store.grant(type, amount)) {
                change.changed.push_back(g);
                if (std::find(before.begin(), before.end(), g.m_id) == before.end()) change.cellsIn.push_back(g.m_id);
            }
        }
        store.silver += silver;
        total = store.silver;
        store.save(role);
        fits = true;
    });
    if (!fits) return false;
    // The client hears nothing until the role update is over and the goods are known to have
    // fitted.
    change.push(r.session);
    if (silver != 0) commerce_money::pushMoney(r.session, commerce_money::kKindSilver, total);
    return true;
}

void pushBase(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    if (!role) return;
    proto::m_role2_base_reload_toc reload;
    reload.m_base = ownRoleRecord(*role, mapWorld(r.world)).m_base;
    r.session.push(reload);
}

namespace {

/// Puts the dungeon's monsters on its map: guards, and for a boss dungeon the boss last.
void spawn(Request& r, MapWorld& w, Fight& fight, bool boss) {
    int id = kMonsterIdBase + 900000 + static_cast<int>(w.monsters.size());
    while (w.monsters.count(id) != 0) ++id;
    const int map = mapOf(fight.kind);
    const Tile places[] = {{10, 7}, {13, 10}, {18, 6}, {9, 12}, {15, 14}, {19, 9}, {12, 4}, {20, 13}, {8, 9}, {16, 4}};
    // The goal is both the number of monsters placed and the number of kills needed, so a win
    // means that all of them fell.
    for (int i = 0; i < fight.goal; ++i) {
        // The boss takes the last of these places and is not an extra: a goal of 5 gives four
        // guards and the boss.
        const bool isBoss = boss && i == fight.goal - 1;
        Monster m;
        m.id = id++;
        m.type = isBoss ? kBoss : kGuard;
        m.name = isBoss ? "Reed King" : "Marsh Bandit";
        m.map = map;
        // An eleventh monster would start again at the first place and share its tile.
        m.home = m.tile = places[i % std::size(places)];
        m.level = isBoss ? 5 : 2;
        m.hp = m.maxHp = isBoss ? 240 : 90;
        m.attack = isBoss ? 12 : 6;
        m.exp = isBoss ? 80 : 30;
        m.money = 0;
        // A dungeon's monsters stay dead.
        m.respawnAt = std::numeric_limits<std::int64_t>::max();
        // An hour, far longer than the ten minutes of a fight, so the monster doesn't wander off
        // while the fight lasts.
        m.nextWander = r.world.now() + 3600;
        w.monsters[m.id] = m;
        // By this list monsterKilled knows which kills count, and removeMonsters what to take
        // away.
        fight.monsters.push_back(m.id);
    }
}

// Erasing an id that is no longer there does nothing, so the list may name monsters that are
// already gone.
void removeMonsters(MapWorld& w, const Fight& fight) {
    for (int id : fight.monsters) w.monsters.erase(id);
}

// Each dungeon has its own message and its own field for the text. A new Kind needs a case here
// and in sendResult, or its client hears nothing.
void sendEvent(Request& r, const Fight& fight, const std::string& text) {
    switch (fight.kind) {
        case Kind::Story: {
            proto::m_jh_fb_event_toc event;
            event.m_texts = {text};
            return r.session.push(event);
        }
        case Kind::InnerArt: {
            proto::m_xin_fa_fb_event_toc event;
            event.m_msgs = {text};
            return r.session.push(event);
        }
        case Kind::Needle: {
            proto::m_jin_zhen_fb_event_toc event;
            event.m_msgs = {text};
            return r.session.push(event);
        }
        case Kind::Treasure: {
            proto::m_nan_gua_fb_event_toc event;
            event.m_texts = {text};
            return r.session.push(event);
        }
        case Kind::Equipment: {
            proto::m_equip_fb_event_toc event;
            event.m_tips = {text};
            return r.session.push(event);
        }
    }
}

void sendResult(Request& r, const Fight& fight, bool won) {
    switch (fight.kind) {
        case Kind::Story: {
            proto::m_jh_fb_fight_result_toc result;
            result.m_succ = won;
            result.m_fail_type = won ? 0 : 2;
            return r.session.push(result);
        }
        case Kind::InnerArt: {
            proto::m_xin_fa_fb_fight_result_toc result;
            result.m_succ = won;
            return r.session.push(result);
        }
        case Kind::Needle: {
            proto::m_jin_zhen_fb_fight_result_toc result;
            result.m_succ = won;
            return r.session.push(result);
        }
        case Kind::Treasure: {
            proto::m_nan_gua_fb_fight_result_toc result;
            result.m_succ = won;
            return r.session.push(result);
        }
        case Kind::Equipment: {
            proto::m_equip_fb_fight_result_toc result;
            result.m_win = won;
            return r.session.push(result);
        }
    }
}

// The first outcome stands: the flag turns later calls into nothing, so leaving after a win
// neither sends a second result nor makes it a loss.
void finish(Request& r, Fight& fight, bool won) {
    if (fight.over) return;
    fight.over = true;
    // Only a won story has more to settle than the message, and that is done before the client
    // sees the result.
    if (won && fight.kind == Kind::Story) settleStory(r, fight);
    sendResult(r, fight, won);
}

/// A fight whose clock ran out is lost.
void checkClock(Request& r, Fight& fight) {
    // The last second is already too late: with an end at 1600, a check at 1600 loses. No timer
    // runs here; the clock is looked at when a monster falls, so a fight that ran out is settled
    // at the next kill or on leaving.
    if (!fight.over && r.world.now() >= fight.ends) finish(r, fight, false);
}

void dropIntoBag(Request& r, MapWorld& w, Fights& all, Fight& fight, const Monster& m, const Player& killer) {
    const auto& items = ItemTables::get();
    const auto* list = items.drops.getData(m.type);
    // A monster type without a drop list gives nothing, which is no error.
    if (list == nullptr) return;
    const auto goods = drawDrops(*list, killer.category, items.items, [&w](int bound) { return w.random(bound); });
    proto::m_map_temp_bag_add_goods_toc add;
    for (const auto& [type, amount] : goods) {
        proto::p_map_dropthing drop;
        // One counter serves all fights and is raised for each drop, so two fights don't hand out
        // the same id. The caller holds the fights' lock for it.
        drop.m_drop_id = ++all.nextDrop;
        drop.m_num = amount;
        drop.m_type_id = type;
        drop.m_bind = false;
        drop.m_owner_ids = {killer.roleId};
        if (const auto* item = items.items.getData(type)) drop.m_kind = item->type;
        fight.bag[drop.m_drop_id] = drop;
        add.m_dropthings.push_back(drop);
    }
    if (!add.m_dropthings.empty()) r.session.push(add);
}

}  // namespace

// False means the kill is none of the dungeon's business: the role has no fight, or the monster is
// not on its list. True means it was dealt with here, even if it no longer counted.
bool monsterKilled(Request& r, MapWorld& w, Monster& monster, Player& killer) {
    auto& all = fights(r.world);
    std::lock_guard lock(all.mutex);
    const auto it = all.byRole.find(killer.roleId);
    if (it == all.byRole.end()) return false;
    Fight& fight = it->second;
    if (std::find(fight.monsters.begin(), fight.monsters.end(), monster.id) == fight.monsters.end()) return false;
    // Set again at the death, so that the monster stays dead whatever respawn time it carries by
    // now.
    monster.respawnAt = std::numeric_limits<std::int64_t>::max();
    proto::m_monster_dead_toc dead;
    dead.m_monster_id = monster.id;
    broadcast(r, w, monster.map, dead);
    // Comes before the clock and the count, so the last monster's goods reach the bag before the
    // win is sent, and a kill that comes too late still leaves its goods.
    dropIntoBag(r, w, all, fight, monster, killer);
    checkClock(r, fight);
    // Stands before the count, so a kill after the end cannot turn a lost fight into a win.
    if (fight.over) return true;
    ++fight.kills;
    sendEvent(r, fight,
              monster.name + " falls (" + std::to_string(fight.kills) + "/" + std::to_string(fight.goal) + ")");
    // With a goal of 3 the third kill sends "(3/3)" first and the win after it.
    if (fight.kills >= fight.goal) finish(r, fight, true);
    return true;
}

// The caller gives a fight with kind and goal set, and the rest is filled in here. No lock is
// taken although both the map and the fights are changed, so the caller has to hold both.
void startFight(Request& r, MapWorld& w, Fights& all, Fight fight, bool boss) {
    advance(r, w);
    Player* p = playerOf(r, w);
    // Nothing has been placed or filed yet, so a role that is not on the map leaves no trace of a
    // fight.
    if (p == nullptr) return;
    // Noted before the move below overwrites them; this is where the role returns to.
    fight.fromMap = p->map;
    fight.fromTile = p->tile;
    fight.started = r.world.now();
    fight.ends = fight.started + kFightSeconds;
    spawn(r, w, fight, boss);
    const int map = mapOf(fight.kind);
    // A copy is filed, so this has to follow spawn, or the filed fight would lack the monsters'
    // ids.
    all.byRole[p->roleId] = fight;
    proto::m_map_quit_toc quit;
    quit.m_role_id = p->roleId;
    // Sent while the player still has the old map; after the next line the farewell would go to
    // the dungeon's map.
    broadcast(r, w, p->map, quit, p->roleId);
    p->map = map;
    p->tile = kArrival;
    p->placedAt = r.world.now();
    proto::m_map_change_map_toc change;
    change.m_map_id = map;
    r.session.push(change);
}

/// Ends a fight and takes the role back where it came from; an unsettled fight is lost first.
bool leaveFight(Request& r) {
    auto& all = fights(r.world);
    Fight fight;
    {
        std::lock_guard lock(all.mutex);
        const auto it = all.byRole.find(r.session.roleId);
        if (it == all.byRole.end()) return false;
        finish(r, it->second, false);
        // Copied before the entry is erased, since the monsters and the way back are needed after
        // the fights' lock is released.
        fight = it->second;
        all.byRole.erase(it);
    }
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    removeMonsters(w, fight);
    if (Player* p = playerOf(r, w)) {
        // A map of 0 means that no starting map was noted, and the birth map takes its place.
        p->map = fight.fromMap != 0 ? fight.fromMap : kBirthMap;
        p->tile = fight.fromTile;
        p->placedAt = r.world.now();
        persist(r, *p);
        proto::m_map_change_map_toc change;
        change.m_map_id = p->map;
        r.session.push(change);
    }
    return true;
}

// Stays true after the result has been sent, until the role leaves or its link ends.
bool inFight(Request& r) {
    auto& all = fights(r.world);
    std::lock_guard lock(all.mutex);
    return all.byRole.count(r.session.roleId) != 0;
}

// A dead player counts as not being there.
bool onMap(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const Player* p = playerOf(r, w);
    return p != nullptr && !p->dead;
}

bool stalling(const Request& r) {
    const auto role = r.world.role(r.session.roleId);
    const auto status = role ? role->number("status", 0) : 0;
    return status == kStatusStallA || status == kStatusStallB;
}

namespace {

void pick(Request& r) {
    const auto request = requestAs<proto::m_map_temp_bag_pick_goods_tos>(r);
    using Toc = proto::m_map_temp_bag_pick_goods_toc;
    auto& all = fights(r.world);
    std::optional<proto::p_map_dropthing> drop;
    {
        std::lock_guard lock(all.mutex);
        const auto it = all.byRole.find(r.session.roleId);
        if (it != all.byRole.end()) {
            const auto found = it->second.bag.find(request.m_drop_id);
            if (found != it->second.bag.end()) drop = found->second;
        }
    }
    if (!drop) return refuse<Toc>(r, kNotYours);
    // The drop has only been copied so far, so when the bag is full it stays in the fight and can
    // be picked later.
    if (!grant(r, 0, {{drop->m_type_id, drop->m_num}})) return refuse<Toc>(r, kBagFull);
    {
        std::lock_guard lock(all.mutex);
        // Looked up again because the fight may have ended while the lock was free.
        if (const auto it = all.byRole.find(r.session.roleId); it != all.byRole.end())
            it->second.bag.erase(drop->m_drop_id);
    }
    Toc reply;
    reply.m_drop_id = drop->m_drop_id;
    r.session.push(reply);
}

void sell(Request& r) {
    const auto request = requestAs<proto::m_map_temp_bag_sell_goods_tos>(r);
    using Toc = proto::m_map_temp_bag_sell_goods_toc;
    auto& all = fights(r.world);
    std::optional<proto::p_map_dropthing> drop;
    {
        std::lock_guard lock(all.mutex);
        const auto it = all.byRole.find(r.session.roleId);
        if (it != all.byRole.end()) {
            const auto found = it->second.bag.find(request.m_drop_id);
            if (found != it->second.bag.end()) {
                drop = found->second;
                // Removed under the same lock that found it, so a second request for this drop
                // finds nothing to sell.
                it->second.bag.erase(found);
            }
        }
    }
    if (!drop) return refuse<Toc>(r, kNotYours);
    const auto* item = ItemTables::get().items.getData(drop->m_type_id);
    // Four pieces of an item priced at 25 bring 100 silver; without a price they bring 10 each, so
    // 40. A count of 0 is paid as one piece.
    const int price = item != nullptr && item->sell_price > 0 ? item->sell_price : kSilverOfDrop;
    grant(r, price * std::max(1, drop->m_num), {});
    Toc reply;
    reply.m_drop_id = drop->m_drop_id;
    r.session.push(reply);
}

void install(HandlerSet& set) {
    set.on(proto::m_map_temp_bag_pick_goods_tos::kName, pick);
    set.on(proto::m_map_temp_bag_sell_goods_tos::kName, sell);
    // A link that ends inside a dungeon leaves it.
    set.onLinkEnd([](Request& r) {
        // Goes the way of leaveFight without its messages: no result and no change of map are
        // sent. The role is put back and stored where it came from, so that it isn't saved inside
        // a dungeon whose monsters are gone.
        auto& all = fights(r.world);
        Fight fight;
        {
            std::lock_guard lock(all.mutex);
            const auto it = all.byRole.find(r.session.roleId);
            if (it == all.byRole.end()) return;
            fight = it->second;
            all.byRole.erase(it);
        }
        MapWorld& w = mapWorld(r.world);
        std::lock_guard lock(w.mutex);
        removeMonsters(w, fight);
        if (Player* p = playerOf(r, w)) {
            p->map = fight.fromMap != 0 ? fight.fromMap : kBirthMap;
            p->tile = fight.fromTile;
            persist(r, *p);
        }
    });
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server::dungeons
