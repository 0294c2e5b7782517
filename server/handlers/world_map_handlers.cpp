// The map module: entering a map (the own role, the others, the monsters, drops and gather points on it), going
// through jump points and transfers, walking (others see the path at once; a step is never answered), the place a
// role keeps when its link ends (the others see it leave), and the nine-box grid of the capitals, which this server
// leaves empty.

#include <cstdlib>
#include <set>
#include <vector>

#include <memory>
#include <mutex>

#include "data/map_trap_tables.h"
#include "protocol/messages/map_fight/m_dummy_info_toc.h"
#include "protocol/messages/map_fight/m_dummy_info_tos.h"
#include "protocol/messages/map_fight/m_map_change_map_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/map_fight/m_map_change_pos_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_map_quit_toc.h"
#include "protocol/messages/map_fight/m_map_slice_enter_toc.h"
#include "protocol/messages/map_fight/m_map_transfer_toc.h"
#include "protocol/messages/map_fight/m_map_transfer_tos.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/family_store.h"
#include "server/handlers/map_grids.h"
#include "server/handlers/world_state.h"

namespace server {

namespace {

using namespace world_sim;

constexpr int kJumpReach = 2;
constexpr Tile kBirthTile{18, 11};
constexpr const char* kNotLoggedIn = "Log in first.";
constexpr const char* kNoJump = "There is no way there from here.";
constexpr const char* kNoPlace = "Nobody can stand there.";
constexpr const char* kTooLow = "Your level is too low for that map.";

bool knownMap(int map) {
    return map == 10101 || map == 10102 || map == 10201 || map == kUnderPalace;
}

/// The level the map table asks of a role that enters the map; 0 for a map it doesn't list.
int enterLevel(int map) {
    static std::mutex mutex;
    static std::unique_ptr<data::XMapXml> maps;
    std::lock_guard lock(mutex);
    if (!maps) {
        maps = std::make_unique<data::XMapXml>();
        maps->loadXml();
    }
    const auto* row = maps->getMapData(map);
    return row != nullptr ? row->enter_level : 0;
}

/// True when jump points link the two maps, through as many maps as it takes. A link counts both ways, since a map
/// that is entered by a transfer (the Under Palace) has only its way out. A map without jump points of its own (a
/// dungeon's, the arena's) is linked to nothing: its way out is its own.
bool reachable(int from, int to) {
    std::set<int> seen{from};
    std::vector<int> open{from};
    while (!open.empty()) {
        const int map = open.back();
        open.pop_back();
        if (map == to) return true;
        for (const Jump& j : jumps()) {
            const int other = j.map == map ? j.target : j.target == map ? j.map : 0;
            if (other != 0 && seen.insert(other).second) open.push_back(other);
        }
    }
    return false;
}

/// Takes the player off its map: the others see it leave.
void leaveMap(Request& r, MapWorld& w, Player& p) {
    proto::m_map_quit_toc quit;
    quit.m_role_id = p.roleId;
    broadcast(r, w, p.map, quit, p.roleId);
}

void enterMap(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
    const auto role = r.world.role(r.session.roleId);
    if (r.session.roleId == 0 || !role) {
        proto::m_map_enter_toc refused;
        refused.m_succ = false;
        refused.m_reason = kNotLoggedIn;
        r.session.push(refused);
        return;
    }
    // A session that entered before on another connection of the same role replaces it; a role whose link ended
    // has left the others' view already.
    Player& p = w.players[role->id];
    const bool first = p.roleId == 0;
    if (!first && p.map != 0 && p.session != 0) leaveMap(r, w, p);
    if (first) {
        p.roleId = role->id;
        p.name = role->name;
        p.country = static_cast<int>(role->number("country", 0));
        p.category = static_cast<int>(role->number("category", 1));
        p.head = static_cast<int>(role->number("head", 0));
        p.level = static_cast<int>(role->number("level", 1));
        p.exp = static_cast<double>(role->number("exp", 0));
        p.map = static_cast<int>(role->number("map", kBirthMap));
        p.tile = {static_cast<int>(role->number("tx", kBirthTile.x)),
                  static_cast<int>(role->number("ty", kBirthTile.y))};
        if (!knownMap(p.map)) {
            p.map = kBirthMap;
            p.tile = kBirthTile;
        }
        p.maxHp = maxHpOfLevel(p.level);
        p.hp = savedHp(*role, p.maxHp);
    }
    p.session = r.session.id();
    p.gatherId = 0;
    p.placedAt = r.world.now();
    p.recoveryFrom = r.world.now();
    // The family as it stands now: the role's own record on the map must not take its family away.
    const auto family = family_store::membershipOf(r.world, role->id);
    p.familyId = family.familyId;
    p.familyName = family.familyName;

    proto::m_map_enter_toc reply;
    reply.m_map_id = p.map;
    reply.m_role = roleRecord(p);
    for (const auto& [id, other] : w.players) {
        if (id != p.roleId && other.map == p.map && other.session != 0) reply.m_roles.push_back(roleRecord(other));
    }
    for (const auto& [id, m] : w.monsters) {
        if (m.map == p.map && !m.dead && (!m.steered || m.foe == p.roleId))
            reply.m_monsters.push_back(monsterRecord(m));
    }
    for (const auto& [id, d] : w.drops) {
        if (d.map == p.map) reply.m_dropthings.push_back(dropRecord(d));
    }
    for (const auto& [id, g] : w.gathers) {
        if (g.map == p.map && !g.gone) reply.m_collects.push_back(gatherRecord(g));
    }
    r.session.push(reply);

    proto::m_map_slice_enter_toc seen;
    seen.m_roles.push_back(roleRecord(p));
    broadcast(r, w, p.map, seen, p.roleId);
    persist(r, p);
}

/// Moves the player to another map; the client then asks to enter it.
void changeMap(Request& r, MapWorld& w, Player& p, int map, const Tile& arrival) {
    leaveMap(r, w, p);
    p.map = map;
    p.tile = arrival;
    p.placedAt = r.world.now();
    persist(r, p);
    proto::m_map_change_map_toc reply;
    reply.m_map_id = map;
    r.session.push(reply);
}

void jumpToMap(Request& r) {
    const auto request = requestAs<proto::m_map_change_map_tos>(r);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
    Player* p = playerOf(r, w);
    for (const Jump& j : jumps()) {
        if (!p || j.map != p->map || j.target != request.m_map_id) continue;
        if (!(j.tile == Tile{request.m_tx, request.m_ty})) continue;
        if (std::abs(p->tile.x - j.tile.x) > kJumpReach || std::abs(p->tile.y - j.tile.y) > kJumpReach) continue;
        changeMap(r, w, *p, j.target, j.arrival);
        return;
    }
    proto::m_map_change_map_toc refused;
    refused.m_succ = false;
    refused.m_reason = kNoJump;
    r.session.push(refused);
}

void transfer(Request& r) {
    const auto request = requestAs<proto::m_map_transfer_tos>(r);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
    Player* p = playerOf(r, w);
    proto::m_map_transfer_toc reply;
    const Tile to{request.m_tx, request.m_ty};
    const bool way = p && !p->dead && knownMap(request.m_map_id) && reachable(p->map, request.m_map_id);
    if (!way || !walkable(request.m_map_id, to)) {
        reply.m_succ = false;
        reply.m_reason = way ? kNoPlace : kNoJump;
        r.session.push(reply);
        return;
    }
    if (p->level < enterLevel(request.m_map_id)) {
        reply.m_succ = false;
        reply.m_reason = kTooLow;
        r.session.push(reply);
        return;
    }
    r.session.push(reply);
    if (request.m_map_id == p->map) {
        p->tile = to;
        p->placedAt = r.world.now();
        proto::m_map_change_pos_toc moved;
        moved.m_tx = to.x;
        moved.m_ty = to.y;
        r.session.push(moved);
        return;
    }
    changeMap(r, w, *p, request.m_map_id, to);
}

// Others see the path at once and walk it themselves.
void walkPath(Request& r) {
    const auto request = requestAs<proto::m_move_walk_path_tos>(r);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
    Player* p = playerOf(r, w);
    if (!p || p->dead) return;
    proto::m_move_walk_path_toc seen;
    seen.m_role_id = p->roleId;
    seen.m_walk_path = request.m_walk_path;
    broadcast(r, w, p->map, seen, p->roleId);
}

// A step only moves the role here: answering it would put the walking character back on a tile. A step onto a
// tile nobody can stand on, or farther than the role could have walked since its last one, is not taken: the
// client is put back where the server has the role.
void walk(Request& r) {
    const auto request = requestAs<proto::m_move_walk_tos>(r);
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    advance(r, w);
    Player* p = playerOf(r, w);
    if (!p || p->dead) return;
    const Tile to{request.m_pos.m_tx, request.m_pos.m_ty};
    const std::int64_t now = r.world.now();
    const int reach = stepReach(now - p->placedAt);
    if (!walkable(p->map, to) || std::abs(to.x - p->tile.x) > reach || std::abs(to.y - p->tile.y) > reach) {
        proto::m_map_change_pos_toc back;
        back.m_tx = p->tile.x;
        back.m_ty = p->tile.y;
        r.session.push(back);
        return;
    }
    // Walking away ends a gathering.
    if (!(to == p->tile)) p->gatherId = 0;
    p->tile = to;
    p->dir = request.m_pos.m_dir;
    p->placedAt = now;
}

// A role keeps where it stood when its link ends: steps live only in the living world, so the place is stored
// now, for the next login after a restart. The others on its map see it leave; the player stays in the living
// world, off everyone's view, so that a login later in this run finds it as it left (dead ones dead).
void keepPlaceAtLinkEnd(Request& r) {
    if (r.session.roleId == 0) return;
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const auto it = w.players.find(r.session.roleId);
    if (it == w.players.end() || it->second.map == 0) return;
    Player& p = it->second;
    persist(r, p);
    // A newer link of the same role took the player over: it stays where it is seen.
    if (p.session != r.session.id()) return;
    leaveMap(r, w, p);
    p.session = 0;
    p.gatherId = 0;
}

void install(HandlerSet& set) {
    set.on(proto::m_map_enter_tos::kName, enterMap);
    set.on(proto::m_map_change_map_tos::kName, jumpToMap);
    set.on(proto::m_map_transfer_tos::kName, transfer);
    set.on(proto::m_move_walk_path_tos::kName, walkPath);
    set.on(proto::m_move_walk_tos::kName, walk);
    set.on(proto::m_dummy_info_tos::kName, [](Request& r) { r.session.push(proto::m_dummy_info_toc{}); });
    set.onLinkEnd(keepPlaceAtLinkEnd);
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
