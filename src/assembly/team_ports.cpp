// The team's views of the world: the members' places that the map screen marks, and the other players around the
// own character that the invitation panel offers.

#include "assembly/team_ports.h"
#include "assembly/hud_world_port.h"
#include "features/character/role_cache.h"
#include "features/social/team/team_cache.h"
#include "features/social/team/team_tags.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "world/units/character.h"
#include "world/units/object_manager.h"

namespace assembly {

// Lists the members from the team cache in the cache's order, with map and tile as last recorded
// there. The own role is not left out but flagged: with own id 7 and members 7 and 9, the flags
// are true and false. The members may stand on different maps, so the caller has to compare mapId
// before marking a tile.
std::vector<XHudMember> HudWorldPort::teamMembers() const {
    std::vector<XHudMember> members;
    // A team id of 0 or less means no team, and then leftover members in the cache are not
    // reported.
    if (XRoleCache::Instance()->_role.m_base.m_team_id <= 0) return members;
    const int self = XRoleCache::Instance()->_role.m_base.m_role_id;
    for (const auto& member : XTeamCache::Instance()->_team.m_members) {
        members.push_back(
            {.self = member.m_role_id == self, .mapId = member.m_map_id, .tile = {member.m_tx, member.m_ty}});
    }
    return members;
}

void installTeamPorts() {
    // The function captures nothing and looks the characters up when it runs, so it lists who is
    // around at that time. It returns copies, which stay valid after the units themselves are
    // gone.
    team::setNearbyRoles([] {
        std::vector<proto::p_map_role> roles;
        for (const auto& [id, unit] : ObjectManager::Instance()->characters()) {
            // The table may hold empty entries, which must be skipped before the unit is read.
            if (!unit) continue;
            // Only the fields set below carry data; the rest, such as the position, keep the
            // record's defaults.
            proto::p_map_role role;
            role.m_role_id = unit->id();
            role.m_role_name = unit->name();
            role.m_faction_id = unit->country();
            role.m_team_id = unit->teamId();
            role.m_level = unit->level();
            role.m_skin = unit->skin();
            roles.push_back(role);
        }
        return roles;
    });
}

void removeTeamPorts() {
    // An empty provider takes the place of the function above.
    team::setNearbyRoles({});
}

}  // namespace assembly
