// The own role's data: level, base record and attributes, VIP, meditation, titles, meridians and gold needles,
// mental-art training, skills, the shortcut layout and the cached head image.

#include <memory>

#include "data/title_cheats_tables.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/growth/needle_store.h"
#include "features/character/head_picture.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/growth/m_achievement_notice_toc.h"
#include "protocol/messages/growth/m_jingmai_attr_info_toc.h"
#include "protocol/messages/growth/m_jingmai_get_other_role_jingmai_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_quality_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_update_toc.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/m_skill_personal_forget_toc.h"
#include "protocol/messages/growth/m_skill_reset_toc.h"
#include "protocol/messages/growth/m_skill_use_time_toc.h"
#include "protocol/messages/growth/m_title_change_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_title_load_toc.h"
#include "protocol/messages/growth/m_title_lock_toc.h"
#include "protocol/messages/growth/m_title_unload_toc.h"
#include "protocol/messages/growth/m_title_unlock_toc.h"
#include "protocol/messages/growth/m_vip_active_toc.h"
#include "protocol/messages/growth/m_vip_get_gold_toc.h"
#include "protocol/messages/growth/m_vip_get_reward_toc.h"
#include "protocol/messages/growth/m_vip_info_toc.h"
#include "protocol/messages/growth/m_vip_pay_count_toc.h"
#include "protocol/messages/growth/m_vip_pay_count_tos.h"
#include "protocol/messages/growth/m_xin_fa_get_other_role_xin_fa_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/m_zazen_get_reward_toc.h"
#include "protocol/messages/growth/m_zazen_info_toc.h"
#include "protocol/messages/growth/m_zazen_start_toc.h"
#include "protocol/messages/growth/m_zazen_stop_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/growth/p_role_vip.h"
#include "protocol/messages/items/m_equip_get_other_role_equip_toc.h"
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
#include "protocol/messages/role/m_role2_add_energy_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_buy_hp_store_toc.h"
#include "protocol/messages/role/m_role2_close_notify_toc.h"
#include "protocol/messages/role/m_role2_exp_full_toc.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_head_submit_toc.h"
#include "protocol/messages/role/m_role2_head_toc.h"
#include "protocol/messages/role/m_role2_levelup_other_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_online_broadcast_toc.h"
#include "protocol/messages/role/m_role2_rename_toc.h"
#include "protocol/messages/role/m_role2_sex_toc.h"
#include "protocol/messages/role/m_role2_show_cloth_toc.h"
#include "protocol/messages/role/m_role2_show_equip_ring_toc.h"
#include "protocol/messages/role/m_role2_system_buff_toc.h"
#include "protocol/messages/role/m_role2_unbund_change_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace {

// Ids of texts in the game's text table, passed to toastText or textOf. The two used with a title
// take its name as an argument.
constexpr int kTextMeditationStarted = 11000147;
constexpr int kTextNeedleLoaded = 11000150;
constexpr int kTextTitleGained = 11000379;
constexpr int kTextTitleLost = 11000394;
constexpr int kTextTitleSlotLost = 11000396;
// The values of m_type in the title change message; they choose the branch in
// g_recv_m_title_change_toc.
constexpr int kTitleGained = 1;
constexpr int kTitleWornLost = 2;
constexpr int kTitleSlotLost = 3;

/// The kept title record, or null before the first title list.
proto::m_title_info_toc* titles() {
    // The pointer is borrowed from _titleList and goes stale when a new title list replaces the
    // record, so fetch it anew in each handler and do not keep it.
    return XFBData::Instance()->_titleList.get();
}

std::string titleName(int id) {
    const auto* title = data::XTitleXml::Instance()->getData(id);
    // An id that the title table does not know gives an empty name instead of a null dereference.
    return title ? title->name : std::string();
}

void playEffect(const data::GCUiEffect& effect, const std::string& picture) {
    // Without a HUD the effect is dropped, not kept for later.
    if (auto* h = game::hud()) h->effect(effect, picture);
}

void copyVip(const proto::p_role_vip& vip) {
    // The record is stored first: updataVipTips is given no record, so the new one has to be in
    // the cache before the tips are worked out.
    XRoleCache::Instance()->_vip = vip;
    XRoleCache::Instance()->updataVipTips();
}

}  // namespace

namespace proto {

void g_recv_m_role2_levelup_toc(m_role2_levelup_toc* m) {
    // The role cache does all the work for a level-up. Nothing is broadcast from here, and the
    // base record below is treated the same way.
    XRoleCache::Instance()->recv_role2_levelup(*m);
}

void g_recv_m_role2_base_reload_toc(m_role2_base_reload_toc* m) {
    XRoleCache::Instance()->recv_role2_base_reload(*m);
}

void g_recv_m_role2_attr_change_toc(m_role2_attr_change_toc* m) {
    // The cache is updated before the broadcast, so a screen that reads it on hearing the message
    // finds the new attributes.
    XRoleCache::Instance()->recv_role2_attr_change(*m);
    // The character screens listen for it.
    game::broadcast(m);
}

void g_recv_m_vip_info_toc(m_vip_info_toc* m) {
    // This message has no success test: its record replaces the cached one each time.
    copyVip(m->m_vip);
    game::broadcast(m);
}

void g_recv_m_vip_active_toc(m_vip_active_toc* m) {
    // The pattern of most handlers here: on failure the server's reason is shown as a toast and
    // the handler ends, leaving the cache as it was and the listeners uncalled.
    if (!m->m_succ) return game::toast(m->m_reason);
    // An activation also asks for the pay count anew. The answer, m_vip_pay_count_toc, needs no
    // code of its own and is registered below as a plain broadcast.
    game::send(m_vip_pay_count_tos{});
    copyVip(m->m_vip);
    game::broadcast(m);
}

void g_recv_m_vip_get_reward_toc(m_vip_get_reward_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Only level 0 is noted in the cached record here. A reply for level 0 appends 0 to the
    // rewarded levels; a reply for level 3 leaves the list alone and is just broadcast.
    if (m->m_vip_level == 0) XRoleCache::Instance()->_vip.m_rewarded_levels.push_back(0);
    game::broadcast(m);
}

void g_recv_m_zazen_info_toc(m_zazen_info_toc* m) {
    // A failed reply is dropped without a toast, unlike the start reply below.
    if (!m->m_succ) return;
    auto* role = XRoleCache::Instance();
    // The flag follows the number of waiting awards: 2 sets it and makes the head on the HUD show
    // its tips, 0 clears it. It is written even when there is no HUD, so the cache stays right
    // either way.
    role->_tipMeditation = m->m_award_count > 0;
    if (role->_tipMeditation) {
        if (auto* h = game::hud()) h->roleHeadShowTips();
    }
    game::broadcast(m);
}

void g_recv_m_zazen_start_toc(m_zazen_start_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // A successful start only shows a fixed text; neither the cache nor the listeners are
    // involved.
    game::toastText(kTextMeditationStarted);
}

void g_recv_m_zazen_stop_toc(m_zazen_stop_toc* m) {
    // There is no success flag to test: the server's text is shown and the listeners are told in
    // every case.
    game::toast(m->m_msg);
    game::broadcast(m);
}

void g_recv_m_title_info_toc(m_title_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // From here on titles() gives a record, which the load, unload and change handlers edit in
    // place. A failed reply leaves the previous list standing.
    XFBData::Instance()->_titleList = game::held(m);
    game::broadcast(m);
}

void g_recv_m_title_load_toc(m_title_load_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Only the worn title's id changes in the kept record. Before the first list there is nothing
    // to update, but the listeners still hear of it.
    if (auto* kept = titles()) kept->m_load_title_id = m->m_title_id;
    game::broadcast(m);
}

void g_recv_m_title_unload_toc(m_title_unload_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // 0 marks that no title is worn.
    if (auto* kept = titles()) kept->m_load_title_id = 0;
    game::broadcast(m);
}

void g_recv_m_title_change_toc(m_title_change_toc* m) {
    // Before the first title list there is no record to change; the notices still show.
    auto* kept = titles();
    // The list of titles is replaced for every type, even one the switch does not know; the worn
    // and locked ids change only in the branches.
    if (kept) kept->m_titles = m->m_titles;
    switch (m->m_type) {
        case kTitleGained:
            if (kept) {
                // For a gain, the message's two ids are the new state and are copied as they are.
                // In the two loss branches the same fields name the title that was lost.
                kept->m_load_title_id = m->m_load_title_id;
                kept->m_lock_title_id = m->m_lock_title_id;
            }
            // Only the first new title is announced: for new ids 12 and 15 the box names 12. If
            // the table has no such title, no box appears.
            if (!m->m_new_ids.empty()) {
                if (const auto* title = data::XTitleXml::Instance()->getData(m->m_new_ids.front())) {
                    // The first callback opens the title screen; the second is empty, so that
                    // choice does nothing further.
                    game::shell().confirmBox(game::textOf(kTextTitleGained, title->name),
                                             [] { game::shell().openTitles(); }, {});
                }
            }
            break;
        case kTitleWornLost:
            // The kept id goes to 0, while the message's m_load_title_id still names the lost
            // title for the toast. Storing the message's id here would leave the lost title marked
            // as worn.
            if (kept) kept->m_load_title_id = 0;
            // Without this test an id missing from the table would give a toast with an empty
            // name.
            if (data::XTitleXml::Instance()->getData(m->m_load_title_id)) {
                game::toastText(kTextTitleLost, titleName(m->m_load_title_id));
            }
            break;
        case kTitleSlotLost:
            // Works like the branch above, but on the locked title: the kept id becomes 0 and the
            // message's id is used only for the toast.
            if (kept) kept->m_lock_title_id = 0;
            if (data::XTitleXml::Instance()->getData(m->m_lock_title_id)) {
                game::toastText(kTextTitleSlotLost, titleName(m->m_lock_title_id));
            }
            break;
        default:
            break;
    }
    // Sent after the record is up to date, and for every type, so screens that reread the title
    // list see the final state.
    game::broadcast(m);
}

void g_recv_m_jingmai_attr_info_toc(m_jingmai_attr_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The reply carries the whole set, which replaces the stored one; nothing is merged.
    XRoleBoostData::Instance()->_jingmaiInfos = m->m_jingmais;
    game::broadcast(m);
}

void g_recv_m_jingmai_jinzhen_update_toc(m_jingmai_jinzhen_update_toc* m) {
    // Changed needles and deleted ids arrive in one message and are handed over in one call, so
    // listeners never see one half without the other.
    XRoleBoostData::Instance()->UpdateJzData(m->m_jinzhens, m->m_del_ids);
    game::broadcast(m);
}

void g_recv_m_jingmai_jinzhen_unload_toc(m_jingmai_jinzhen_unload_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // A grid number outside the grid held is not written.
    XRoleBoostData::Instance()->setGridCell(m->m_grid);
    game::broadcast(m);
}

void g_recv_m_jingmai_jinzhen_load_toc(m_jingmai_jinzhen_load_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    auto* boost = XRoleBoostData::Instance();
    // The kind of the new needle is looked up first, as the loop compares every worn needle with
    // it.
    const int kind = boost->GetInfoData(m->m_grid.m_jinzhen_id).m_type_id;
    // At most one needle of a kind stays in the grid. Say needle 40 of kind 3 is loaded while the
    // cells hold 21 of kind 3 and 22 of kind 5: an unload request goes out for 21 and its cell
    // becomes 0, 22 stays, and then the cell of 40 is written. The loop does not stop at the first
    // match, so every cell of that kind is cleared.
    for (auto& grid : boost->_grids) {
        // Taken by value, so the id for the unload request does not depend on the cell that is set
        // to 0 below.
        const auto worn = boost->GetInfoData(grid.m_jinzhen_id);
        if (worn.m_type_id != kind) continue;
        m_jingmai_jinzhen_unload_tos unload;
        unload.m_jinzhen_id = worn.m_jinzhen_id;
        game::send(unload);
        grid.m_jinzhen_id = 0;
    }
    // Must come after the loop. Written earlier, the new needle would match its own kind and be
    // unloaded again at once.
    boost->setGridCell(m->m_grid);
    game::toastText(kTextNeedleLoaded);
    game::broadcast(m);
}

void g_recv_m_xin_fa_xiu_lian_panel_toc(m_xin_fa_xiu_lian_panel_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Replaces the whole list; the training reply below changes a single entry.
    XRoleBoostData::Instance()->_xinfaInfos = m->m_xin_fas;
    game::broadcast(m);
}

void g_recv_m_xin_fa_xiu_lian_xiu_lian_toc(m_xin_fa_xiu_lian_xiu_lian_toc* m) {
    if (!m->m_succ) {
        game::toast(m->m_reason);
        // A failure is broadcast here too, after the toast, so listeners of this message must look
        // at m_succ themselves before they treat it as progress.
        return game::broadcast(m);
    }
    XRoleBoostData::Instance()->updateXinfa(m->m_xin_fa);
    const auto& effect = data::XGameConfigXml::Instance()->uiEffect.Levelupsuc;
    // The picture is fixed here, whereas the effect for a learned skill takes its picture from the
    // configuration.
    playEffect(effect, "data/uiframe/lihuaevent/roleboostxinfa.png");
    game::broadcast(m);
}

void g_recv_m_skill_getskills_toc(m_skill_getskills_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The skill cache takes over the held message and is filled before the listeners are called.
    XSkillCache::Instance()->recv_skill_getskills(game::held(m));
    game::broadcast(m);
}

void g_recv_m_skill_category_learn_toc(m_skill_category_learn_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XSkillCache::Instance()->recv_skill_category_learn(*m);
    const auto& effect = data::XGameConfigXml::Instance()->uiEffect.Learnskill;
    // The path is built from the bare name in the effect's row: a png of abc gives
    // data/uiframe/lihuaevent/abc.png. The row must therefore hold neither folder nor extension.
    playEffect(effect, "data/uiframe/lihuaevent/" + effect.png + ".png");
    game::broadcast(m);
}

void g_recv_m_shortcut_init_toc(m_shortcut_init_toc* m) {
    // The shortcut layout goes to the shell rather than to a cache, and before the broadcast.
    // There is no success flag to test.
    game::shell().recvShortcutInit(game::held(m));
    game::broadcast(m);
}

void g_recv_m_role2_head_get_toc(m_role2_head_get_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Only a photo that was asked for reaches the cache, which is bounded.
    XHeadPicture::storePhoto(*m);
    game::broadcast(m);
}

void g_recv_m_role2_rename_toc(m_role2_rename_toc* m) {
    // A refused name is reported in a message box and not in a toast as elsewhere. On success the
    // new name is not stored here; the listeners get it with the message.
    if (!m->m_succ) return game::shell().messageBox(m->m_reason);
    game::broadcast(m);
}

}  // namespace proto

namespace game {

// Ties each message of this area to its treatment. Messages that need no code of their own are
// listed by type in the groups; the others are given a function from above. No type appears twice,
// and one moved from a group to a function should leave the group.
void registerRoleHandlers(HandlerTable& table) {
    table.conditionalBroadcast<proto::m_zazen_get_reward_toc, proto::m_xin_fa_get_other_role_xin_fa_toc,
                               proto::m_equip_get_other_role_equip_toc, proto::m_jingmai_get_other_role_jingmai_toc,
                               proto::m_jingmai_jinzhen_level_up_toc, proto::m_jingmai_jinzhen_quality_toc,
                               proto::m_vip_get_gold_toc, proto::m_title_lock_toc, proto::m_title_unlock_toc,
                               proto::m_role2_head_submit_toc>();
    // m_vip_pay_count_toc belongs here as the answer to the request sent after a VIP activation.
    table.plainBroadcast<proto::m_role2_sex_toc, proto::m_role2_add_energy_toc, proto::m_role2_buy_hp_store_toc,
                         proto::m_achievement_notice_toc, proto::m_vip_pay_count_toc>();
    table.toastOnFailure<proto::m_role2_head_toc>();
    // These types are known to the table but have no function in this area.
    table.empty<proto::m_role2_exp_full_toc, proto::m_role2_levelup_other_toc, proto::m_role2_unbund_change_toc,
                proto::m_role2_show_cloth_toc, proto::m_role2_show_equip_ring_toc, proto::m_role2_system_buff_toc,
                proto::m_role2_online_broadcast_toc, proto::m_skill_reset_toc, proto::m_skill_personal_forget_toc,
                proto::m_skill_use_time_toc, proto::m_role2_close_notify_toc>();

    // No message type is named, so it can come only from the function's parameter:
    // m_role2_levelup_toc for this line. A new handler needs such a line besides its definition.
    table.on(proto::g_recv_m_role2_levelup_toc);
    table.on(proto::g_recv_m_role2_base_reload_toc);
    table.on(proto::g_recv_m_role2_attr_change_toc);
    table.on(proto::g_recv_m_vip_info_toc);
    table.on(proto::g_recv_m_vip_active_toc);
    table.on(proto::g_recv_m_vip_get_reward_toc);
    table.on(proto::g_recv_m_zazen_info_toc);
    table.on(proto::g_recv_m_zazen_start_toc);
    table.on(proto::g_recv_m_zazen_stop_toc);
    table.on(proto::g_recv_m_title_info_toc);
    table.on(proto::g_recv_m_title_load_toc);
    table.on(proto::g_recv_m_title_unload_toc);
    table.on(proto::g_recv_m_title_change_toc);
    table.on(proto::g_recv_m_jingmai_attr_info_toc);
    table.on(proto::g_recv_m_jingmai_jinzhen_update_toc);
    table.on(proto::g_recv_m_jingmai_jinzhen_unload_toc);
    table.on(proto::g_recv_m_jingmai_jinzhen_load_toc);
    table.on(proto::g_recv_m_xin_fa_xiu_lian_panel_toc);
    table.on(proto::g_recv_m_xin_fa_xiu_lian_xiu_lian_toc);
    table.on(proto::g_recv_m_skill_getskills_toc);
    table.on(proto::g_recv_m_skill_category_learn_toc);
    table.on(proto::g_recv_m_shortcut_init_toc);
    table.on(proto::g_recv_m_role2_head_get_toc);
    table.on(proto::g_recv_m_role2_rename_toc);
}

}  // namespace game
