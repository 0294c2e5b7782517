// The welfare features (sharing reward, stamina gifts, sign-in, level gifts, online rewards, phone binding and
// invitations) and the notice flags of the role cache that light their red dots.

#include <algorithm>

#include "data/social_tables.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_rules.h"
#include "game/handlers/handler_table.h"
#include "protocol/messages/chat_friend_mail/m_newcomer_activate_code_toc.h"
#include "protocol/messages/chat_friend_mail/m_phone_get_reward_toc.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_get_tili_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_toc.h"
#include "protocol/messages/login_system/m_system_reward_server_level_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_exchange_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_toc.h"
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
#include "protocol/messages/mission_welfare/m_activity_benefit_list_toc.h"
#include "protocol/messages/mission_welfare/m_activity_benefit_reward_toc.h"
#include "protocol/messages/mission_welfare/m_activity_get_gift_toc.h"
#include "protocol/messages/mission_welfare/m_activity_pay_gift_info_toc.h"
#include "protocol/messages/mission_welfare/m_activity_today_toc.h"
#include "protocol/messages/mission_welfare/m_conlogin_clear_toc.h"
#include "protocol/messages/mission_welfare/m_conlogin_info_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_reward_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_get_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_bu_qian_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_get_reward_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_qian_dao_toc.h"
#include "protocol/messages/mission_welfare/m_special_activity_able_get_toc.h"
#include "protocol/messages/mission_welfare/m_special_activity_detail_toc.h"
#include "protocol/messages/mission_welfare/m_special_activity_get_prize_toc.h"
#include "protocol/messages/mission_welfare/m_special_activity_list_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_game_appraise_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_fenxiang_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_info_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_reward_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shop/m_gift_item_award_toc.h"
#include "protocol/messages/shop/m_gift_item_query_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace {

// Gives a mutable reference to the shared role cache, so the handlers below set its notice flags
// in place and other code reads them there.
XRoleCache& role() {
    return *XRoleCache::Instance();
}
// Read at each call, so the level checks use the level the cache holds when a reply is handled.
int roleLevel() {
    return role()._role.m_attr.m_level;
}

// Redraws the HUD icons. The flags live in the role cache and not in the HUD, so a call without a
// HUD loses nothing but the redraw. Set the flags before calling it.
void iconsReset() {
    if (auto* h = game::hud()) h->iconsReset();
}
void iconsActivityTips() {
    if (auto* h = game::hud()) h->iconsUpdateActivyTips();
}

// A plain linear search; an empty list holds nothing, so a reply with no gifts taken leaves them
// all open.
bool holds(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// Inside the window of hours [begin, end) of a "begin,end" pair; an incomplete pair is no window.
bool inWindow(const std::vector<int>& window, int hour) {
    // The size test comes first and guards both index accesses. With "12,14" the hours 12 and 13
    // are inside and 14 is not. The begin has to be below the end: a pair such as "22,2" contains
    // no hour.
    return window.size() >= 2 && window[0] <= hour && hour < window[1];
}

}  // namespace

namespace game {

/// The stamina-gift flag at that hour of the day with the gifts taken.
bool staminaAvailable(int hour, const std::vector<int>& taken) {
    // Takes the hour as a parameter instead of reading a clock, so the result depends just on its
    // arguments and the config.
    const auto& tili = data::XGameConfigXml::Instance()->tiLi;
    // Gift 1 belongs to the first window and gift 2 to the second. With windows "12,14" and
    // "18,20" and gift 1 taken, hour 13 gives false, hour 15 false and hour 18 true. Inside the
    // first window its gift alone decides, even if the second window should overlap it.
    if (inWindow(tili.activateTime1, hour)) return !holds(taken, 1);
    return inWindow(tili.activateTime2, hour) && !holds(taken, 2);
}

}  // namespace game

namespace proto {

void g_recv_m_zaxiang_weixin_info_toc(m_zaxiang_weixin_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // These two flags are true once the sharing or its reward is done, as the two handlers below
    // show by setting them to true on success. The sign-in flag further down runs the other way:
    // true means there is still something to do.
    role()._tipShare = m->m_is_fenxiang;
    role()._tipShareReward = m->m_is_get_reward;
    iconsReset();
    game::broadcast(m);
}

void g_recv_m_zaxiang_weixin_fenxiang_toc(m_zaxiang_weixin_fenxiang_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Sets the same flag the info reply fills, so the icons are right at once and need no new info
    // request.
    role()._tipShare = true;
    iconsReset();
    game::broadcast(m);
}

void g_recv_m_zaxiang_weixin_reward_toc(m_zaxiang_weixin_reward_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    role()._tipShareReward = true;
    iconsReset();
    game::broadcast(m);
}

void g_recv_m_system_reward_tili_panel_toc(m_system_reward_tili_panel_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The hour comes from the server time, converted by the table context, and not from the device
    // clock, so a wrongly set device does not shift the gift windows.
    const int hour = data::tableContext().localTime(game::shell().serverTime()).tm_hour;
    // Worked out when the panel reply arrives. The flag does not follow the clock by itself when a
    // window opens or closes.
    role()._tipStamina = game::staminaAvailable(hour, m->m_taken);
    if (role()._tipStamina) iconsActivityTips();
    game::broadcast(m);
}

void g_recv_m_system_reward_get_tili_toc(m_system_reward_get_tili_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The gift of the current window has just been taken, so the flag can be cleared without
    // looking at the windows again.
    role()._tipStamina = false;
    iconsActivityTips();
    game::broadcast(m);
}

void g_recv_m_qian_dao_info_toc(m_qian_dao_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Negated, because the message says whether the sign-in is done while the flag says that it is
    // still open.
    role()._tipSignIn = !m->m_is_qiandao;
    iconsReset();
    game::shell().refreshActivityHub();
    game::broadcast(m);
}

// Shared by the daily sign-in and the qian_dao_bu_qian reply, which have the same effect here. It
// works for a message type that has m_succ and m_reason and can be broadcast.
template <class M>
void signedIn(M* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The flag is cleared before the icons and the activity hub are refreshed, so both can draw
    // the new state.
    role()._tipSignIn = false;
    iconsReset();
    game::shell().refreshActivityHub();
    game::broadcast(m);
}

void g_recv_m_qian_dao_qian_dao_toc(m_qian_dao_qian_dao_toc* m) {
    signedIn(m);
}
void g_recv_m_qian_dao_bu_qian_toc(m_qian_dao_bu_qian_toc* m) {
    signedIn(m);
}

// Works the flag out anew from the full gift list in the reply, then refreshes the HUD and tells
// the listeners.
void g_recv_m_level_gift_info_toc(m_level_gift_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Cleared first, so a list without a gift to claim, or an empty one, leaves the notice off.
    role()._tipLevelGift = false;
    for (const auto& gift : m->m_gift_list) {
        // A gift counts when its level is reached and its state is 0. For a role of level 30, a
        // gift of level 20 with state 1 is passed over, one of level 30 with state 0 sets the
        // flag, and one of level 40 would not.
        if (roleLevel() >= gift.m_level && gift.m_state == 0) {
            role()._tipLevelGift = true;
            game::shell().refreshActivityHub();
            // One open gift is enough for the notice, and stopping here also keeps the hub from
            // being refreshed once per gift.
            break;
        }
    }
    iconsActivityTips();
    iconsReset();
    game::broadcast(m);
}

// Refreshes what is on screen after a gift was fetched. The level-gift flag is worked out from the
// gift list in the info handler above, not here.
void g_recv_m_level_gift_get_toc(m_level_gift_get_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    iconsReset();
    game::shell().refreshActivityHub();
    game::broadcast(m);
}

void g_recv_m_system_reward_online_reward_panel_toc(m_system_reward_online_reward_panel_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The role cache keeps the panel beyond this call, because the reward handler below writes
    // into it later. It is stored before the broadcast, so listeners find it in the cache.
    role()._onlineRewardPanel = game::held(m);
    game::broadcast(m);
}

void g_recv_m_system_reward_online_reward_toc(m_system_reward_online_reward_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The panel may not have arrived yet: then there is nothing to write into.
    if (auto* panel = role()._onlineRewardPanel.get()) {
        // Changes the stored panel in place, so whoever reads it from the role cache sees the new
        // list of taken rewards without asking the server for the panel again.
        panel->m_taken = m->m_taken;
        panel->m_next_time = 0;
    }
    // Cleared before the broadcast and the redraws below, and also when there is no stored panel.
    role()._tipOnlineReward = false;
    game::broadcast(m);
    if (auto* h = game::hud()) {
        h->iconsResetOnlineReward();
        h->iconsUpdateActivyTips();
        h->iconsReset();
    }
    game::shell().refreshActivityHub();
}

// Works out three separate notices for the phone feature: rewards for binding, for inviting others
// and for having been invited. Each is on as soon as one entry of its table can be claimed.
void g_recv_m_phone_info_toc(m_phone_info_toc* m) {
    // Without a bound phone there is nothing to work out. The test stands before the success
    // check, so such a reply ends with no toast, no broadcast and the flags as they were.
    if (m->m_phone.empty() || m->m_phone == "undefined") return;
    if (!m->m_succ) return game::toast(m->m_reason);
    auto& r = role();
    // All three are cleared together, so each loop below just has to set its flag and can stop at
    // the first hit.
    r._tipPhoneBindReward = r._tipPhoneInviteReward = r._tipPhoneReceiveReward = false;
    // One list of claimed ids serves all three tables, so their ids have to be distinct: an id
    // used in two tables would count as claimed in both.
    const auto& claimed = m->m_claimed;
    for (const auto& [id, bind] : data::XFriendPushBindXml::Instance()->all()) {
        // A bind reward is open when it is unclaimed and its level is reached. At role level 20 an
        // unclaimed entry of level 15 sets the flag, and one of level 25 does not.
        if (!holds(claimed, id) && bind.level <= roleLevel()) {
            r._tipPhoneBindReward = true;
            break;
        }
    }
    for (const auto& [id, invite] : data::XFriendPushInviteXml::Instance()->all()) {
        if (holds(claimed, id)) continue;
        const auto& progress = m->m_invite_progress;
        // An invite reward needs a progress entry with its id and a high enough count. For id 3
        // with pross 5, a count of 4 is too low and 5 is enough; without an entry for id 3 the
        // reward stays closed. The names from the structured binding are captured with
        // initialisers because a lambda cannot capture them directly before C++20.
        if (std::any_of(progress.begin(), progress.end(), [&, id = id, &invite = invite](const auto& p) {
                return p.m_id == id && p.m_num >= invite.pross;
            })) {
            r._tipPhoneInviteReward = true;
            break;
        }
    }
    // A role id above 0 means somebody invited this role. Otherwise the table is skipped and the
    // receive flag stays off, even if the level would be enough.
    if (m->m_inviter.m_role_id > 0) {
        for (const auto& [id, receive] : data::XFriendPushReceiveXml::Instance()->all()) {
            if (!holds(claimed, id) && receive.level <= roleLevel()) {
                r._tipPhoneReceiveReward = true;
                break;
            }
        }
    }
    // The role head shows its tips if at least one of the three is open. The broadcast below
    // follows in either case, so an open panel is also told when nothing can be claimed.
    if (r._tipPhoneBindReward || r._tipPhoneInviteReward || r._tipPhoneReceiveReward) {
        if (auto* h = game::hud()) h->roleHeadShowTips();
    }
    game::broadcast(m);
}

}  // namespace proto

namespace game {

// Binds the welfare messages: the lists name types without a function in this file, and the calls
// to on add the handlers above. The shared signedIn template is not added itself; its two callers
// are, one per message type.
void registerWelfareHandlers(HandlerTable& table) {
    table.conditionalBroadcast<proto::m_phone_get_reward_toc, proto::m_qian_dao_get_reward_toc,
                               proto::m_system_reward_server_level_toc, proto::m_huo_yue_task_reward_toc,
                               proto::m_huo_yue_task_panel_toc, proto::m_system_reward_silver_panel_toc,
                               proto::m_system_reward_silver_exchange_toc, proto::m_newcomer_activate_code_toc>();
    table.plainBroadcast<proto::m_activity_pay_gift_info_toc, proto::m_activity_get_gift_toc,
                         proto::m_activity_today_toc, proto::m_conlogin_info_toc,
                         proto::m_special_activity_get_prize_toc, proto::m_special_activity_able_get_toc,
                         proto::m_special_activity_list_toc, proto::m_special_activity_detail_toc>();
    table.toastOnFailure<proto::m_zaxiang_game_appraise_toc>();
    table.empty<proto::m_activity_benefit_list_toc, proto::m_activity_benefit_reward_toc, proto::m_conlogin_clear_toc,
                proto::m_gift_item_query_toc, proto::m_gift_item_award_toc>();

    table.on(proto::g_recv_m_zaxiang_weixin_info_toc);
    table.on(proto::g_recv_m_zaxiang_weixin_fenxiang_toc);
    table.on(proto::g_recv_m_zaxiang_weixin_reward_toc);
    table.on(proto::g_recv_m_system_reward_tili_panel_toc);
    table.on(proto::g_recv_m_system_reward_get_tili_toc);
    table.on(proto::g_recv_m_qian_dao_info_toc);
    table.on(proto::g_recv_m_qian_dao_qian_dao_toc);
    table.on(proto::g_recv_m_qian_dao_bu_qian_toc);
    table.on(proto::g_recv_m_level_gift_info_toc);
    table.on(proto::g_recv_m_level_gift_get_toc);
    table.on(proto::g_recv_m_system_reward_online_reward_panel_toc);
    table.on(proto::g_recv_m_system_reward_online_reward_toc);
    table.on(proto::g_recv_m_phone_info_toc);
}

}  // namespace game
