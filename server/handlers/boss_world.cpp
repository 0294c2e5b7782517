/*
 * Moves a player by telling the others on the old map before its map field changes, since the
 * broadcast goes to p.map; only then are the new place saved and the player's own client answered.
 */
#include "server/handlers/boss_world.h"

#include "protocol/messages/map_fight/m_map_change_map_toc.h"
#include "protocol/messages/map_fight/m_map_quit_toc.h"
#include "server/core/game_server.h"
#include "server/core/world.h"

namespace server::boss_world {

void moveTo(Request& r, world_sim::MapWorld& w, world_sim::Player& p, int map, const world_sim::Tile& tile) {
    proto::m_map_quit_toc quit;
    quit.m_role_id = p.roleId;
    world_sim::broadcast(r, w, p.map, quit, p.roleId);
    p.map = map;
    p.tile = tile;
    p.placedAt = r.world.now();
    world_sim::persist(r, p);
    proto::m_map_change_map_toc reply;
    reply.m_map_id = map;
    world_sim::sendTo(r, p, reply);
}

}  // namespace server::boss_world
