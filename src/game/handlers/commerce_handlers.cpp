// Shop, stall, draw, fashion and maids: the replies that need more than a broadcast, and the maid cache.

#include "features/character/role_cache.h"
#include "features/commerce/shop/draw_events.h"
#include "features/companions/maid_cache.h"
#include "features/items/bag_cache.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/growth/m_shizhuang_add_toc.h"
#include "protocol/messages/growth/m_shizhuang_endtime_toc.h"
#include "protocol/messages/growth/m_shizhuang_load_toc.h"
#include "protocol/messages/growth/m_shizhuang_shop_buy_toc.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_toc.h"
#include "protocol/messages/growth/m_shizhuang_unload_toc.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/maid_pet/m_nvpu_add_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_akey_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_change_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_delete_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_load_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_notify_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_show_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_toc.h"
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
#include "protocol/messages/role/m_role_stall_buy_toc.h"
#include "protocol/messages/role/m_role_stall_finish_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_toc.h"
#include "protocol/messages/role/m_role_stall_history_toc.h"
#include "protocol/messages/role/m_role_stall_request_toc.h"
#include "protocol/messages/role/m_role_stall_shangjia_toc.h"
#include "protocol/messages/role/m_role_stall_update_toc.h"
#include "protocol/messages/role/m_role_stall_xiajia_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shop/m_exchange_agree_toc.h"
#include "protocol/messages/shop/m_exchange_cancel_toc.h"
#include "protocol/messages/shop/m_exchange_confirm_toc.h"
#include "protocol/messages/shop/m_exchange_lock_toc.h"
#include "protocol/messages/shop/m_exchange_npc_deal_toc.h"
#include "protocol/messages/shop/m_exchange_refuse_toc.h"
#include "protocol/messages/shop/m_exchange_request_toc.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_add_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_shop_draw_get_toc.h"
#include "protocol/messages/shop/m_shop_draw_info_toc.h"
#include "protocol/messages/shop/m_shop_item_toc.h"
#include "protocol/messages/shop/m_shop_sale_toc.h"
#include "protocol/messages/shop/m_shop_search_toc.h"
#include "protocol/messages/shop/m_shop_shops_toc.h"
#include "protocol/messages/shop/m_stall_getall_toc.h"
#include "protocol/messages/shop/m_stall_getout_toc.h"
#include "protocol/messages/shop/m_stall_move_toc.h"
#include "protocol/messages/shop/m_stall_putin_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace {
// The panel that g_recv_m_nvpu_jinhua_toc closes when its request is refused.
constexpr int kPanelMaidEvolve = 32004;
}  // namespace

namespace proto {

void g_recv_m_shop_buy_toc(m_shop_buy_toc* m) {
    // The handlers here share this pattern: a refusal shows the server's reason and ends the
    // handler, so neither the caches nor the receivers of the broadcast see the failed reply.
    if (!m->m_succ) return game::toast(m->m_reason);
    // The bag cache takes the reply before the broadcast, so a receiver that reads the cache while
    // it is called finds this purchase there.
    items::XBagCache::Instance()->SetShopBuyGoodDatas(*m);
    game::broadcast(m);
}

// Success and refusal travel under different names: the reply itself is broadcast only when it
// succeeded, while a refusal raises kEventDrawRefused, which carries no data. A receiver of the
// event must therefore not read its data pointer.
void g_recv_m_shop_draw_get_toc(m_shop_draw_get_toc* m) {
    if (m->m_succ) return game::broadcast(m);
    game::toast(m->m_reason);
    // The draw page hid its buttons for the request; a refusal gives them back.
    CMessageDispatcher::Instance()->dispatchMsg(commerce::kEventDrawRefused, nullptr);
}

// Works out whether the free draw is due, records that in the role cache and then passes the reply
// on. The flag is set before the HUD calls, so that whatever they read from the role cache is up
// to date.
void g_recv_m_shop_draw_info_toc(m_shop_draw_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    auto* role = XRoleCache::Instance();
    // Written on every successful reply, so it is switched off as well as on: a wait of 0 sets it,
    // a wait of 1 or more clears it.
    role->_tipDraw = m->m_free.m_wait < 1;
    if (role->_tipDraw) {
        // There may be no HUD at this moment; the flag stays in the role cache either way.
        if (auto* h = game::hud()) {
            h->roleHeadShowTips();
            h->iconsUpdateIAPTips();
        }
    }
    game::broadcast(m);
}

void g_recv_m_role_stall_update_toc(m_role_stall_update_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Zero stands for no new finish time, and the one the shell already holds is then left as it
    // is. It is passed on before the broadcast, so that receivers find the shell up to date.
    if (m->m_finish_time != 0) game::shell().setStallFinishTime(m->m_finish_time);
    game::broadcast(m);
}

void g_recv_m_shizhuang_add_toc(m_shizhuang_add_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The tip is optional. It is shown only when it has text and that text does not contain
    // "undefined", so that such a placeholder does not reach the player; the broadcast goes out in
    // either case.
    if (!m->m_tips.empty() && m->m_tips.find("undefined") == std::string::npos) game::toast(m->m_tips);
    game::broadcast(m);
}

void g_recv_m_nvpu_info_toc(m_nvpu_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The player's own maids go in through recv_nvpu_info, those of another player through
    // recv_other_nvpu_info in the next handler. Keep the two apart, since both replies end in the
    // same cache object.
    XMaidCache::Instance()->recv_nvpu_info(*m);
    game::broadcast(m);
}

// Answers the query for someone else's maid, among them the one that the arena handler
// g_recv_m_jingji_fight_toc sends for the opponent when a fight starts.
void g_recv_m_nvpu_query_toc(m_nvpu_query_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XMaidCache::Instance()->recv_other_nvpu_info(*m);
    game::broadcast(m);
}

// Hands the reply to the maid cache and does not broadcast it from here, so a screen that
// registers under this message name is not called by this handler.
void g_recv_m_nvpu_akey_shenjiao_toc(m_nvpu_akey_shenjiao_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XMaidCache::Instance()->recv_m_nvpu_akey_shenjiao_toc(*m);
}

// There is no success flag to test: each text becomes a toast of its own, in list order, and an
// empty list shows nothing.
void g_recv_m_nvpu_notify_toc(m_nvpu_notify_toc* m) {
    for (const auto& text : m->m_msg_list) game::toast(text);
}

// On success the panel is left open and receives the reply through the broadcast like any other
// receiver. On refusal there is no broadcast, so the panel is closed here and the reason shown
// after it.
void g_recv_m_nvpu_jinhua_toc(m_nvpu_jinhua_toc* m) {
    if (m->m_succ) return game::broadcast(m);
    game::shell().closeChildPanel(kPanelMaidEvolve);
    game::toast(m->m_reason);
}

}  // namespace proto

namespace game {

// Ties each reply of this area to what happens when it arrives. A type is named either in one of
// the template lists or through its own handler below, not in both; when a reply needs more than
// its list gives, move it out of the list and add a handler.
void registerCommerceHandlers(HandlerTable& table) {
    table.conditionalBroadcast<
        proto::m_shizhuang_shop_info_toc, proto::m_shizhuang_shop_buy_toc, proto::m_shizhuang_load_toc,
        proto::m_shizhuang_unload_toc, proto::m_shizhuang_endtime_toc, proto::m_shop_all_goods_toc,
        proto::m_shenmi_shop_refresh_toc, proto::m_shenmi_shop_add_toc, proto::m_promotion_info_toc,
        proto::m_promotion_buy_toc, proto::m_nvpu_show_toc, proto::m_role_stall_buy_toc, proto::m_role_stall_finish_toc,
        proto::m_role_stall_guangtan_toc, proto::m_role_stall_history_toc, proto::m_role_stall_request_toc,
        proto::m_role_stall_shangjia_toc, proto::m_role_stall_xiajia_toc, proto::m_nvpu_add_toc,
        proto::m_nvpu_change_toc, proto::m_nvpu_delete_toc, proto::m_nvpu_friend_shenjiao_toc,
        proto::m_nvpu_chengzhang_toc, proto::m_nvpu_xilian_toc, proto::m_nvpu_xilian_save_toc, proto::m_nvpu_load_toc,
        proto::m_nvpu_shenjiao_toc, proto::m_nvpu_unload_toc>();
    // These two have no refusal to sort out and go to the receivers as they come.
    table.plainBroadcast<proto::m_shop_shops_toc, proto::m_shop_item_toc>();
    // Replies that the client takes without acting on them; they are listed so that the table has
    // an entry for their types.
    table.empty<proto::m_shop_search_toc, proto::m_shop_sale_toc, proto::m_exchange_request_toc,
                proto::m_exchange_agree_toc, proto::m_exchange_refuse_toc, proto::m_exchange_lock_toc,
                proto::m_exchange_confirm_toc, proto::m_exchange_cancel_toc, proto::m_exchange_npc_deal_toc,
                proto::m_stall_putin_toc, proto::m_stall_getout_toc, proto::m_stall_getall_toc,
                proto::m_stall_move_toc>();

    // Only the function is passed, so the message type is taken from its parameter: changing the
    // parameter of a handler changes which reply it answers.
    table.on(proto::g_recv_m_shop_buy_toc);
    table.on(proto::g_recv_m_shop_draw_get_toc);
    table.on(proto::g_recv_m_shop_draw_info_toc);
    table.on(proto::g_recv_m_role_stall_update_toc);
    table.on(proto::g_recv_m_shizhuang_add_toc);
    table.on(proto::g_recv_m_nvpu_info_toc);
    table.on(proto::g_recv_m_nvpu_query_toc);
    table.on(proto::g_recv_m_nvpu_akey_shenjiao_toc);
    table.on(proto::g_recv_m_nvpu_notify_toc);
    table.on(proto::g_recv_m_nvpu_jinhua_toc);
}

}  // namespace game
