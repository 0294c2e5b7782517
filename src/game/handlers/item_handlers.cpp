// The server's item and equipment changes: bag contents and size, goods updates and splitting, item use, selling
// and showing goods, the equipment worn in the current group, and goods links from chat.

#include <algorithm>

#include "data/item_table.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/depot_cache.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_goods_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_sell_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_depot_dredge_toc.h"
#include "protocol/messages/items/m_depot_extened_toc.h"
#include "protocol/messages/items/m_depot_info_toc.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/items/m_depot_tidy_toc.h"
#include "protocol/messages/items/m_equip_akey_replace_toc.h"
#include "protocol/messages/items/m_equip_build_decompose_toc.h"
#include "protocol/messages/items/m_equip_endurance_change_toc.h"
#include "protocol/messages/items/m_equip_level_up_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_loaded_list_toc.h"
#include "protocol/messages/items/m_equip_quality_up_toc.h"
#include "protocol/messages/items/m_equip_remake_qianghua_toc.h"
#include "protocol/messages/items/m_equip_swap_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_equip_xilian_save_toc.h"
#include "protocol/messages/items/m_equip_xilian_toc.h"
#include "protocol/messages/items/m_goods_destroy_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_goods_inbag_list_toc.h"
#include "protocol/messages/items/m_goods_info_toc.h"
#include "protocol/messages/items/m_goods_show_goods_toc.h"
#include "protocol/messages/items/m_goods_swap_toc.h"
#include "protocol/messages/items/m_goods_tidy_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/items/m_item_trace_toc.h"
#include "protocol/messages/items/m_item_use_toc.h"
#include "protocol/messages/items/m_pieces_compose_toc.h"
#include "protocol/messages/items/m_pieces_decompose_toc.h"
#include "protocol/messages/items/m_pieces_split_toc.h"
#include "protocol/messages/items/m_refining_firing_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_add_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_pick_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_sell_goods_toc.h"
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
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shared_records/p_role_attr.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_weapon_bags_info_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace {

constexpr int kTextEquipOff = 11000151;
constexpr int kTextEquipOn = 11000150;
// The item type whose use plays the hpDrug effect on the player's own character.
constexpr int kItemTypeHpPotion = 107;

items::XBagCache& bag() {
    return *items::XBagCache::Instance();
}
// Gives a reference into the role cache, not a copy: the equipment handlers below change the
// cached role itself when they write the current group or the worn list through it.
proto::p_role_attr& roleAttr() {
    return XRoleCache::Instance()->_role.m_attr;
}

// Both ends belong to the range: 1 and 99 are equipment, 0 and 100 are not.
bool isEquipment(int type) {
    return type >= 1 && type <= 99;
}
// Begins where isEquipment ends, so no type is both. A type of 0 or less, or of 200 or more, is
// neither, and the chat link handler opens nothing for it.
bool isGeneralGoods(int type) {
    return type >= 100 && type <= 199;
}

}  // namespace

namespace proto {

void g_recv_m_bag_update_toc(m_bag_update_toc* m) {
    // The cache takes the change before the broadcast, so that a screen which answers by reading
    // the bag finds the new contents. The other handlers here that change a cache and broadcast
    // keep the same order.
    bag().UpdateBagGoods(*m);
    game::broadcast(m);
}

void g_recv_m_bag_expand_toc(m_bag_expand_toc* m) {
    bag().UpdateMaxBagCount(*m);
    game::broadcast(m);
}

void g_recv_m_goods_update_toc(m_goods_update_toc* m) {
    // Changed goods and deleted ids go to the cache in one call, so both are in place before any
    // screen hears of the update.
    bag().UpdateBagData(m->m_goods, m->m_deleted_ids);
    game::broadcast(m);
}

// The cache gets the whole message and this handler broadcasts nothing, so a screen registered
// under this class name isn't told from here.
void g_recv_m_goods_divide_toc(m_goods_divide_toc* m) {
    bag().SetBagDivideDatas(*m);
}

void g_recv_m_item_expand_bag_toc(m_item_expand_bag_toc* m) {
    // A refusal shows its reason and returns before the cache is touched, so the bag keeps the
    // grid number it had.
    if (!m->m_succ) return game::toast(m->m_reason);
    bag().ResetBagGridNumber(*m);
}

// Differs from the table's conditionalBroadcast in the refusal: the reason opens a message box
// instead of a toast, and nothing is dispatched under the refusal name. A message class used with
// it needs m_succ, m_reason and kName.
template <class M>
void broadcastOrBox(M* m) {
    if (!m->m_succ) return game::shell().messageBox(m->m_reason);
    game::broadcast(m);
}

void g_recv_m_goods_show_goods_toc(m_goods_show_goods_toc* m) {
    broadcastOrBox(m);
}
void g_recv_m_bag_sell_toc(m_bag_sell_toc* m) {
    broadcastOrBox(m);
}

void g_recv_m_item_use_toc(m_item_use_toc* m) {
    // The tips come before the table lookup, so they are shown even for an item that the table
    // doesn't know.
    for (const auto& text : m->m_tips) game::toast(text);
    const auto* item = data::XItemXml::Instance()->getData(m->m_type_id);
    // Without a table row the kind of item can't be told, so the handler ends here, with neither
    // effect nor broadcast.
    if (!item) return;
    if (item->type == kItemTypeHpPotion) {
        // There may be no own character at this moment; the effect is then left out and the
        // broadcast still goes out.
        if (auto* own = game::world().ownCharacter()) own->addEffect(data::XGameConfigXml::Instance()->hpDrug);
    }
    game::broadcast(m);
}

void g_recv_m_equip_akey_replace_toc(m_equip_akey_replace_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Equipping and taking off look only at worn pieces of this group, so from here on their
    // replies work on the new group's pieces. The worn list itself isn't changed: it holds the
    // pieces of all groups side by side.
    roleAttr().m_cur_equip_group_id = m->m_group;
    game::broadcast(m);
}

void g_recv_m_equip_unload_toc(m_equip_unload_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    auto& worn = roleAttr().m_equips;
    const int group = roleAttr().m_cur_equip_group_id;
    // Goods id and group must both match. With group 2 current, an entry with the same goods id
    // under group 1 stays in the list.
    auto it = std::find_if(worn.begin(), worn.end(),
                           [&](const auto& e) { return e.m_goods_id == m->m_goods_id && e.m_group == group; });
    // A piece that isn't in the list is no error: erasing end() would be undefined behaviour, so
    // the list stays as it is, and the toast and the broadcast follow all the same.
    if (it != worn.end()) worn.erase(it);
    game::toastText(kTextEquipOff);
    game::broadcast(m);
}

// Puts a piece on by replacing: the worn piece of the same kind in the current group leaves the
// list, then the new one is appended. If there is no such piece, the list simply grows by one.
void g_recv_m_equip_load_toc(m_equip_load_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    auto& worn = roleAttr().m_equips;
    const int group = roleAttr().m_cur_equip_group_id;
    // The kind compared in the loop comes from the bag cache, for the new piece as for the worn
    // ones. The message's m_type plays no part in the search and is only stored in the new record.
    const int kind = bag().GetBagGoodInfo(m->m_goods_id).m_type;
    for (auto it = worn.begin(); it != worn.end(); ++it) {
        // With group 1 current and kinds 3 and 5 worn in it, loading a piece of kind 5 removes
        // that group's kind 5 entry; its kind 3 and a kind 5 of group 2 stay.
        if (it->m_group == group && bag().GetBagGoodInfo(it->m_goods_id).m_type == kind) {
            worn.erase(it);
            // The erase makes the iterator invalid, so the loop has to end before it is advanced.
            // It also means that one entry at most is removed.
            break;
        }
    }
    p_equip_info equip;
    equip.m_group = m->m_group;
    equip.m_type = m->m_type;
    equip.m_goods_id = m->m_goods_id;
    // Appended only after the search: added earlier, the new piece could match its own kind and be
    // erased again.
    worn.push_back(equip);
    game::toastText(kTextEquipOn);
    game::broadcast(m);
}

// The depot cache follows store and take-out replies whether or not the depot screen is open, so that it never
// shows goods that have left it.
void g_recv_m_depot_store_toc(m_depot_store_toc* m) {
    // A refused store must not reach the cache, which would otherwise count goods that the depot
    // never took.
    if (!m->m_succ) return game::toast(m->m_reason);
    items::XWareHouseCache::Instance()->applyStore(*m);
    game::broadcast(m);
}

void g_recv_m_depot_out_toc(m_depot_out_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Applied before the broadcast, so that a depot screen drawing itself anew on it reads a cache
    // the goods have already left.
    items::XWareHouseCache::Instance()->applyOut(*m);
    game::broadcast(m);
}

// Opens the details of goods linked in chat, by type: 12 opens the equipment details, 107 the
// goods details and 250 nothing. No broadcast is sent.
void g_recv_m_chat_get_goods_toc(m_chat_get_goods_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // A reference into the message is enough here, since the table's wrapper holds the message
    // until the handler returns.
    const auto& goods = m->m_goods;
    if (isEquipment(goods.m_type)) {
        game::shell().openEquipDetails(goods);
    } else if (isGeneralGoods(goods.m_type)) {
        game::shell().openGoodsDetails(goods.m_id, goods.m_type_id, goods.m_amount);
    }
}

}  // namespace proto

namespace game {

// A class may stand in just one of these lists or calls, and in one area: a second entry under its
// name makes noteEntry throw.
void registerItemHandlers(HandlerTable& table) {
    // The handler of this shape reads m_succ and m_reason, so a class without these fields doesn't
    // compile in this list.
    table.conditionalBroadcast<proto::m_pieces_compose_toc, proto::m_pieces_decompose_toc, proto::m_pieces_split_toc,
                               proto::m_equip_level_up_toc, proto::m_equip_xilian_toc, proto::m_equip_xilian_save_toc,
                               proto::m_map_temp_bag_pick_goods_toc, proto::m_map_temp_bag_sell_goods_toc>();
    // These reach the screens whether or not the server agreed, so a screen that listens for them
    // has to look at the outcome itself.
    table.plainBroadcast<proto::m_equip_loaded_list_toc, proto::m_refining_firing_toc,
                         proto::m_equip_build_decompose_toc, proto::m_weapon_bags_info_toc,
                         proto::m_equip_remake_qianghua_toc, proto::m_map_temp_bag_add_goods_toc,
                         proto::m_equip_quality_up_toc>();
    // No screen hears of these. To make one of them do something, move it out of this list instead
    // of adding a second entry.
    table.empty<proto::m_equip_swap_toc, proto::m_equip_endurance_change_toc, proto::m_item_trace_toc,
                proto::m_goods_inbag_list_toc, proto::m_goods_info_toc, proto::m_goods_destroy_toc,
                proto::m_goods_swap_toc, proto::m_goods_tidy_toc, proto::m_depot_dredge_toc, proto::m_depot_tidy_toc>();

    // The message class is deduced from the function's parameter, so the handler is registered
    // under that class's kName, whatever the function is called.
    table.on(proto::g_recv_m_bag_update_toc);
    table.on(proto::g_recv_m_bag_expand_toc);
    table.on(proto::g_recv_m_goods_update_toc);
    table.on(proto::g_recv_m_goods_divide_toc);
    table.on(proto::g_recv_m_item_expand_bag_toc);
    table.on(proto::g_recv_m_goods_show_goods_toc);
    table.on(proto::g_recv_m_bag_sell_toc);
    table.on(proto::g_recv_m_item_use_toc);
    table.on(proto::g_recv_m_equip_akey_replace_toc);
    table.on(proto::g_recv_m_equip_unload_toc);
    table.on(proto::g_recv_m_equip_load_toc);
    table.on(proto::g_recv_m_depot_store_toc);
    table.on(proto::g_recv_m_depot_out_toc);
    table.on(proto::g_recv_m_chat_get_goods_toc);
}

}  // namespace game
