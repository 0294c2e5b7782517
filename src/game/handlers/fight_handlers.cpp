// Combat results, and the own character and other players through death and revival.

#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_fight_buff_effect_toc.h"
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
#include "protocol/messages/role/m_role2_dead_other_toc.h"
#include "protocol/messages/role/m_role2_dead_toc.h"
#include "protocol/messages/role/m_role2_mian_si_toc.h"
#include "protocol/messages/role/m_role2_on_hook_begin_toc.h"
#include "protocol/messages/role/m_role2_on_hook_end_toc.h"
#include "protocol/messages/role/m_role2_on_hook_status_toc.h"
#include "protocol/messages/role/m_role2_relive_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace {

// Kinds 2 and 5 skip both the relive layer and the death effect. Kinds 3 and 4 skip only the
// effect.
constexpr int kDeathNoPanel1 = 2;
constexpr int kDeathNoPanel2 = 5;
constexpr int kDeathWorldBoss = 3;
constexpr int kDeathEscort = 4;

}  // namespace

namespace proto {

// Toasts the reason of a refused attack unless it is the literal "undefined", then hands success
// and refusal alike to the world.
void g_recv_m_fight_attack_toc(m_fight_attack_toc* m) {
    // A refusal goes to the world as well: the automatic battle must not send the same attack again.
    if (!m->m_succ && m->m_reason != "undefined") game::toast(m->m_reason);
    game::world().recvFightAttack(*m);
}

// Sorts a death of the own character by its kind: 3 opens the relive layer without the effect, 2
// opens nothing, and a kind with no constant here, such as 1, gets both.
void g_recv_m_role2_dead_toc(m_role2_dead_toc* m) {
    const int kind = m->m_dead_type;
    if (kind != kDeathNoPanel1 && kind != kDeathNoPanel2) {
        game::shell().showReliveLayer(kind, m->m_killer_id, m->m_killer_type, m->m_killer_name);
        if (kind != kDeathWorldBoss && kind != kDeathEscort) {
            const auto& dead = data::XGameConfigXml::Instance()->uiEffect.Dead;
            // The HUD is missing outside the game scene, so the effect is dropped there while the
            // relive layer above still opens.
            if (auto* h = game::hud()) h->effect(dead, "data/uiframe/lihuaevent/" + dead.png + ".png");
        }
    }
    // Kept outside the kind tests, because the figure has to go into its dying state even when no
    // layer is shown.
    if (auto* own = game::world().ownCharacter()) own->setDeading();
}

// A player who has no figure on this map is skipped.
void g_recv_m_role2_dead_other_toc(m_role2_dead_other_toc* m) {
    if (auto* other = game::world().character(m->m_role_id)) other->setDeading();
}

// Checks run in a fixed order: refusal first, then the tile, then whose revival it is. Nothing
// past the tile check may see a position off the map.
void g_recv_m_role2_relive_toc(m_role2_relive_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // A revival at a place off the map is damaged: nobody is placed there.
    if (!game::world().onMap(m->m_pos.m_tx, m->m_pos.m_ty)) return;
    if (m->m_is_self) {
        if (auto* own = game::world().ownCharacter())
            own->relive(m->m_relive_type, m->m_hp, m->m_mp, m->m_pos, m->m_status);
        // The own revival is broadcast even when the own character is missing; the revival of
        // another player is applied to the figure only and not broadcast.
        return game::broadcast(m);
    }
    if (auto* other = game::world().character(m->m_role_id)) {
        other->relive(m->m_relive_type, m->m_hp, m->m_mp, m->m_pos, m->m_status);
    }
}

// Passes a granted request on to the HUD, where one exists; a refusal only shows its reason.
void g_recv_m_role2_mian_si_toc(m_role2_mian_si_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    if (auto* h = game::hud()) h->recvMianSi();
}

}  // namespace proto

namespace game {

// Ties each message type of this group to its handler. A new handler has to be entered here too,
// and the four types given to empty have no function of their own above.
void registerFightHandlers(HandlerTable& table) {
    table.empty<proto::m_fight_buff_effect_toc, proto::m_role2_on_hook_begin_toc, proto::m_role2_on_hook_end_toc,
                proto::m_role2_on_hook_status_toc>();
    table.on(proto::g_recv_m_fight_attack_toc);
    table.on(proto::g_recv_m_role2_dead_toc);
    table.on(proto::g_recv_m_role2_dead_other_toc);
    table.on(proto::g_recv_m_role2_relive_toc);
    table.on(proto::g_recv_m_role2_mian_si_toc);
}

}  // namespace game
