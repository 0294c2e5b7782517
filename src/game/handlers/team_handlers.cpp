// The team: the team record, applications and goal are kept by the team cache, which also refreshes the HUD's team
// widgets; the handlers broadcast what the cache accepted, and answer a role's state with an application or an
// invitation.

#include "features/character/role_cache.h"
#include "features/social/team/team_cache.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_state_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_team_accept_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "protocol/messages/team_ranking/m_team_auto_disband_toc.h"
#include "protocol/messages/team_ranking/m_team_auto_list_toc.h"
#include "protocol/messages/team_ranking/m_team_change_leader_toc.h"
#include "protocol/messages/team_ranking/m_team_create_toc.h"
#include "protocol/messages/team_ranking/m_team_disband_toc.h"
#include "protocol/messages/team_ranking/m_team_goal_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_tos.h"
#include "protocol/messages/team_ranking/m_team_kick_toc.h"
#include "protocol/messages/team_ranking/m_team_leave_toc.h"
#include "protocol/messages/team_ranking/m_team_member_invite_toc.h"
#include "protocol/messages/team_ranking/m_team_offline_toc.h"
#include "protocol/messages/team_ranking/m_team_pick_toc.h"
#include "protocol/messages/team_ranking/m_team_query_toc.h"
#include "protocol/messages/team_ranking/m_team_refuse_toc.h"

namespace {

// The m_type of a role state reply that was asked for in order to team up. Replies with another
// type are left alone by the handler in this file.
constexpr int kStateForTeam = 1;

// Runs a message through the given team cache method and broadcasts it if that method returns
// true. On false nothing more happens here: there is no toast and no check of m_succ, so dealing
// with a refused reply is up to the cache method.
template <class M>
void viaCache(M* m, bool (XTeamCache::*receive)(const M&)) {
    // The cache call is the condition, so the cache has finished its update before the listeners
    // are told. Reversing the two would let them read the old team.
    if ((XTeamCache::Instance()->*receive)(*m)) game::broadcast(m);
}

}  // namespace

namespace proto {

// This and the handlers down to the refusal differ just in the cache method they name. M is
// deduced from both arguments, here as m_team_create_toc, so pairing a message with the method of
// another type does not compile.
void g_recv_m_team_create_toc(m_team_create_toc* m) {
    viaCache(m, &XTeamCache::recv_team_create);
}
void g_recv_m_team_accept_toc(m_team_accept_toc* m) {
    viaCache(m, &XTeamCache::recv_team_accept);
}
void g_recv_m_team_leave_toc(m_team_leave_toc* m) {
    viaCache(m, &XTeamCache::recv_team_leave);
}
void g_recv_m_team_kick_toc(m_team_kick_toc* m) {
    viaCache(m, &XTeamCache::recv_team_kick);
}
void g_recv_m_team_change_leader_toc(m_team_change_leader_toc* m) {
    viaCache(m, &XTeamCache::recv_team_change_leader);
}
void g_recv_m_team_auto_list_toc(m_team_auto_list_toc* m) {
    viaCache(m, &XTeamCache::recv_team_auto_list);
}
void g_recv_m_team_apply_toc(m_team_apply_toc* m) {
    viaCache(m, &XTeamCache::recv_team_apply);
}
void g_recv_m_team_goal_toc(m_team_goal_toc* m) {
    viaCache(m, &XTeamCache::recv_team_goal);
}
void g_recv_m_team_invite_toc(m_team_invite_toc* m) {
    viaCache(m, &XTeamCache::recv_team_invite);
}
void g_recv_m_team_refuse_toc(m_team_refuse_toc* m) {
    viaCache(m, &XTeamCache::recv_team_refuse);
}

// Does its own success check, because it does not go through the cache: the queried data reaches
// the listeners by broadcast and is not stored here.
void g_recv_m_team_query_toc(m_team_query_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    game::broadcast(m);
}

// The message serves as a notice: its reason is shown in each case, and neither the team cache nor
// the listeners hear of it from here.
void g_recv_m_team_auto_disband_toc(m_team_auto_disband_toc* m) {
    game::toast(m->m_reason);
}

// Second half of teaming up with another role: the state reply tells whether that role already has
// a team, and the fitting request is sent without a further question to the player.
void g_recv_m_role2_state_toc(m_role2_state_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // An offline role, or a reply with another purpose, ends here silently, so no request goes
    // out.
    if (m->m_type != kStateForTeam || !m->m_online) return;
    // The own role's record, which supplies the applicant id or the own team id; the message
    // describes the other role.
    const auto& base = XRoleCache::Instance()->_role.m_base;
    // A team id of 0 means the other role has no team. If role 7 is in team 30, the own role 5
    // sends an application with m_role_id 7 and m_applicant_id 5. If role 7 has team id 0, it is
    // sent an invitation instead.
    if (m->m_team_id != 0) {
        m_team_apply_tos apply;
        apply.m_role_id = m->m_role_id;
        apply.m_op = 1;
        // The applicant is the own role, while m_role_id above names the role whose state was
        // asked.
        apply.m_applicant_id = base.m_role_id;
        game::send(apply);
    } else {
        m_team_invite_tos invite;
        invite.m_role_id = m->m_role_id;
        invite.m_kind = 0;
        // The own team id is sent as the role cache holds it, including 0 when the own role has no
        // team yet.
        invite.m_team_id = base.m_team_id;
        game::send(invite);
    }
}

}  // namespace proto

namespace game {

// Binds the team messages. The four types in the list have no function in this file; the others
// are added one by one, and on takes the message type from the parameter of the function.
void registerTeamHandlers(HandlerTable& table) {
    table.empty<proto::m_team_offline_toc, proto::m_team_disband_toc, proto::m_team_pick_toc,
                proto::m_team_member_invite_toc>();
    table.on(proto::g_recv_m_team_create_toc);
    table.on(proto::g_recv_m_team_accept_toc);
    table.on(proto::g_recv_m_team_leave_toc);
    table.on(proto::g_recv_m_team_kick_toc);
    table.on(proto::g_recv_m_team_change_leader_toc);
    table.on(proto::g_recv_m_team_auto_list_toc);
    table.on(proto::g_recv_m_team_apply_toc);
    table.on(proto::g_recv_m_team_goal_toc);
    table.on(proto::g_recv_m_team_invite_toc);
    table.on(proto::g_recv_m_team_refuse_toc);
    table.on(proto::g_recv_m_team_query_toc);
    table.on(proto::g_recv_m_team_auto_disband_toc);
    // The role state message is bound here although it is not a team message, because its handler
    // sends the application or the invitation.
    table.on(proto::g_recv_m_role2_state_toc);
}

}  // namespace game
