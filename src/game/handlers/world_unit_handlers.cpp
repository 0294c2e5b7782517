// The scene units of the current map kept in step with the server: other players, monsters, drops, gather
// points, server NPCs, pets, traps, escort carts, dummy roles and teleport points, their movement, and the own
// character's position.

#include <cstdlib>
#include <utility>

#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_rules.h"
#include "game/handlers/handler_table.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/maid_pet/m_pet_add_understanding_toc.h"
#include "protocol/messages/maid_pet/m_pet_attr_change_toc.h"
#include "protocol/messages/maid_pet/m_pet_bag_info_toc.h"
#include "protocol/messages/maid_pet/m_pet_call_back_toc.h"
#include "protocol/messages/maid_pet/m_pet_change_name_toc.h"
#include "protocol/messages/maid_pet/m_pet_change_pos_toc.h"
#include "protocol/messages/maid_pet/m_pet_dead_toc.h"
#include "protocol/messages/maid_pet/m_pet_egg_adopt_toc.h"
#include "protocol/messages/maid_pet/m_pet_egg_refresh_toc.h"
#include "protocol/messages/maid_pet/m_pet_egg_use_toc.h"
#include "protocol/messages/maid_pet/m_pet_enter_toc.h"
#include "protocol/messages/maid_pet/m_pet_forget_skill_toc.h"
#include "protocol/messages/maid_pet/m_pet_info_toc.h"
#include "protocol/messages/maid_pet/m_pet_level_up_toc.h"
#include "protocol/messages/maid_pet/m_pet_merge_toc.h"
#include "protocol/messages/maid_pet/m_pet_quit_toc.h"
#include "protocol/messages/maid_pet/m_pet_refining_exp_toc.h"
#include "protocol/messages/maid_pet/m_pet_refining_toc.h"
#include "protocol/messages/maid_pet/m_pet_refresh_aptitude_toc.h"
#include "protocol/messages/maid_pet/m_pet_summon_toc.h"
#include "protocol/messages/maid_pet/m_pet_throw_toc.h"
#include "protocol/messages/map_fight/m_collect_get_grafts_info_toc.h"
#include "protocol/messages/map_fight/m_collect_grafts_toc.h"
#include "protocol/messages/map_fight/m_collect_remove_grafts_toc.h"
#include "protocol/messages/map_fight/m_collect_updata_grafts_toc.h"
#include "protocol/messages/map_fight/m_dummy_enter_toc.h"
#include "protocol/messages/map_fight/m_dummy_quit_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_active_jump_enter_toc.h"
#include "protocol/messages/map_fight/m_map_active_jump_quit_toc.h"
#include "protocol/messages/map_fight/m_map_change_pos_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_enter_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_quit_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_quit_toc.h"
#include "protocol/messages/map_fight/m_map_role_killed_toc.h"
#include "protocol/messages/map_fight/m_map_slice_enter_toc.h"
#include "protocol/messages/map_fight/m_map_update_actor_mapinfo_toc.h"
#include "protocol/messages/map_fight/m_monster_attr_change_toc.h"
#include "protocol/messages/map_fight/m_monster_dead_toc.h"
#include "protocol/messages/map_fight/m_monster_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_quit_toc.h"
#include "protocol/messages/map_fight/m_monster_summon_toc.h"
#include "protocol/messages/map_fight/m_monster_talk_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_path_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_sync_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/m_move_walk_toc.h"
#include "protocol/messages/map_fight/m_server_npc_attr_change_toc.h"
#include "protocol/messages/map_fight/m_server_npc_dead_toc.h"
#include "protocol/messages/map_fight/m_server_npc_enter_toc.h"
#include "protocol/messages/map_fight/m_server_npc_quit_toc.h"
#include "protocol/messages/map_fight/m_server_npc_walk_toc.h"
#include "protocol/messages/map_fight/m_trap_enter_toc.h"
#include "protocol/messages/map_fight/m_trap_quit_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_find_monster_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace {

// Values of m_actor_type in the actor update message. They have to match what the server sends: a
// number without a case in that handler falls to the default and changes nothing.
constexpr int kActorRole = 1;
constexpr int kActorMonster = 2;
constexpr int kActorServerNpc = 6;

// The id is read from the role cache at each call, not from the scene, so it can be compared even
// while ownCharacter() is null.
int ownRoleId() {
    return XRoleCache::Instance()->_role.m_base.m_role_id;
}

// The world holds the own character apart from the other players, so a lookup by role id has to
// choose between the two. The result can be null when the unit is not in the scene, and callers
// must test it before use.
game::RoleUnit* roleUnit(int roleId) {
    auto& world = game::world();
    if (roleId == ownRoleId()) return world.ownCharacter();
    return world.character(roleId);
}

// Ends the own character's gathering state. Both gather replies use it, and without an own
// character it does nothing.
void resetGather() {
    if (auto* own = game::world().ownCharacter()) own->resetGather();
}

// Each unit of a list, up to the limit of one message.
template <class List, class Create>
void each(const List& list, Create create) {
    // The old value of made is compared before it grows, so exactly kMaxObjectsPerMessage items
    // get through. With a limit of 3, the items seen with made 0, 1 and 2 are handled and the
    // fourth one breaks the loop. The list itself is not shortened; where a whole list goes on to
    // another function, game::keepFirst is used instead.
    std::size_t made = 0;
    for (const auto& item : list) {
        if (made++ == game::kMaxObjectsPerMessage) break;
        create(item);
    }
}

}  // namespace

namespace proto {

void g_recv_m_monster_enter_toc(m_monster_enter_toc* m) {
    // The second argument tells the two sources of monsters apart: true for a monster announced by
    // this message, false for one that arrives with a map slice. Keep the difference when changing
    // either call.
    each(m->m_monsters, [](const auto& r) { game::world().createMonster(r, true); });
}

void g_recv_m_monster_quit_toc(m_monster_quit_toc* m) {
    // A monster can go in three ways, each with its own call into the world: quitMonster here,
    // deadMonster for a death, and removeMonster for the quit list of a map slice. They are not
    // interchangeable.
    game::world().quitMonster(m->m_monster_id);
}

void g_recv_m_monster_dead_toc(m_monster_dead_toc* m) {
    game::world().deadMonster(m->m_monster_id, m->m_src_id);
}

void g_recv_m_monster_walk_toc(m_monster_walk_toc* m) {
    // The whole message goes to the world, which finds the monster and reads the movement itself;
    // nothing is checked or unpacked here.
    game::world().updateMonsterMove(*m);
}

void g_recv_m_monster_talk_toc(m_monster_talk_toc* m) {
    // The speaker may have left the scene before its line arrives; the text is then dropped. The
    // bubble's timing comes from the game configuration, not from the message.
    if (auto* monster = game::world().monster(m->m_monster_id)) {
        const auto& bubble = data::XGameConfigXml::Instance()->bubble;
        monster->bubble(m->m_content, bubble.show_time, bubble.delay_time);
    }
}

void g_recv_m_map_quit_toc(m_map_quit_toc* m) {
    game::world().removeCharacter(m->m_role_id);
}

void g_recv_m_move_walk_path_toc(m_move_walk_path_toc* m) {
    game::world().updateCharacterMove(*m);
}

void g_recv_m_map_dropthing_quit_toc(m_map_dropthing_quit_toc* m) {
    // The drops leave the scene before the message is broadcast, so a listener that looks at the
    // world finds them already removed. The id list is still whole at that point, because each()
    // only limits how many entries it visits.
    each(m->m_drop_ids, [](int id) { game::world().removeDropThing(id); });
    game::broadcast(m);
}

void g_recv_m_map_dropthing_enter_toc(m_map_dropthing_enter_toc* m) {
    // Shuffled within the limit of one message, so that a hostile list is cut before it is copied.
    game::keepFirst(m->m_dropthings);
    // The shuffle works on a copy, so the message keeps the server's order and only the order of
    // creation changes.
    auto drops = m->m_dropthings;
    const auto n = drops.size();
    if (n > 1) {
        // Each position swaps its drop with one at a random index, so drops change places but none
        // is lost or doubled. lrand48 never returns a negative number, so the remainder is a valid
        // index: a draw of 10 with n = 4 gives 10 % 4 = 2. A swap of a position with itself
        // changes nothing.
        for (std::size_t i = 0; i < n; ++i) std::swap(drops[i], drops[static_cast<std::size_t>(lrand48()) % n]);
    }
    each(drops, [](const auto& r) { game::world().createDropThing(r); });
}

void g_recv_m_collect_updata_grafts_toc(m_collect_updata_grafts_toc* m) {
    // An update has no path of its own: the records go to the same createCollection that the map
    // slice uses for gather points entering the view.
    each(m->m_collects, [](const auto& r) { game::world().createCollection(r); });
}

void g_recv_m_collect_remove_grafts_toc(m_collect_remove_grafts_toc* m) {
    // Unlike the other quit lists, this one carries whole gather-point records, of which only the
    // id is used.
    each(m->m_collects, [](const auto& r) { game::world().removeCollection(r.m_collect_id); });
}

void g_recv_m_server_npc_enter_toc(m_server_npc_enter_toc* m) {
    each(m->m_server_npcs, [](const auto& r) { game::world().createServerNpc(r); });
}

void g_recv_m_server_npc_quit_toc(m_server_npc_quit_toc* m) {
    each(m->m_npc_ids, [](int id) { game::world().removeServerNpc(id); });
}

void g_recv_m_trap_enter_toc(m_trap_enter_toc* m) {
    each(m->m_traps, [](const auto& r) { game::world().createTrap(r); });
}

void g_recv_m_trap_quit_toc(m_trap_quit_toc* m) {
    each(m->m_trap_ids, [](int id) { game::world().removeTrap(id); });
}

void g_recv_m_ybc_enter_toc(m_ybc_enter_toc* m) {
    game::world().createBiaoChe(m->m_ybc);
}

void g_recv_m_ybc_walk_toc(m_ybc_walk_toc* m) {
    game::world().updateBiaoCheMove(*m);
}

void g_recv_m_ybc_quit_toc(m_ybc_quit_toc* m) {
    game::world().removeBiaoChe(m->m_ybc_id);
}

void g_recv_m_pet_enter_toc(m_pet_enter_toc* m) {
    // The list is cut first, so the plain loop below needs no counter of its own.
    game::keepFirst(m->m_pets);
    for (const auto& pet : m->m_pets) {
        // The owner decides the path. The own pet must go through createMyPet, since the quit and
        // dead handlers recognise it by ownPetId() and let it go with releaseMyPet; any other pet
        // is an ordinary unit found by its id.
        if (pet.m_owner_id == ownRoleId()) {
            game::world().createMyPet(pet);
        } else {
            game::world().createPet(pet);
        }
    }
}

void g_recv_m_pet_quit_toc(m_pet_quit_toc* m) {
    auto& world = game::world();
    // The own pet is released and the function ends here, so removePet sees only the ids of other
    // pets.
    if (m->m_pet_id == world.ownPetId()) return world.releaseMyPet();
    world.removePet(m->m_pet_id);
}

void g_recv_m_pet_dead_toc(m_pet_dead_toc* m) {
    // Only the death of the own pet has an effect here. Another player's pet stays in the scene
    // until a quit message or the quit list of a map slice names it.
    if (m->m_pet_id == game::world().ownPetId()) game::world().releaseMyPet();
}

void g_recv_m_dummy_enter_toc(m_dummy_enter_toc* m) {
    // Dummy roles do not pass through createCharacter. They are added with box9Add and have to be
    // taken out with its partner box9Del, not with removeCharacter.
    game::world().box9Add(m->m_role);
}

void g_recv_m_dummy_quit_toc(m_dummy_quit_toc* m) {
    game::world().box9Del(m->m_role_id);
}

void g_recv_m_map_active_jump_enter_toc(m_map_active_jump_enter_toc* m) {
    // addServerActiveJumps takes the list as a whole, so the limit has to be applied to the list
    // beforehand instead of by each().
    game::keepFirst(m->m_jump_points);
    game::world().addServerActiveJumps(m->m_jump_points);
}

void g_recv_m_map_active_jump_quit_toc(m_map_active_jump_quit_toc* m) {
    game::world().delServerActiveJumps(m->m_jump_points);
}

// For each kind of unit the quit list runs before the enter list. An id that stands in both, say
// drop 7, is thus removed and then created from its new record; in the opposite order the fresh
// unit would be deleted at once. The limit counts for each list separately, so a long monster list
// does not use up the room of the players.
void g_recv_m_map_slice_enter_toc(m_map_slice_enter_toc* m) {
    auto& w = game::world();
    each(m->m_quit_monsters, [&](int id) { w.removeMonster(id); });
    each(m->m_monsters, [&](const auto& r) { w.createMonster(r, false); });
    each(m->m_quit_ybcs, [&](int id) { w.removeBiaoChe(id); });
    each(m->m_ybcs, [&](const auto& r) { w.createBiaoChe(r); });
    each(m->m_quit_dropthings, [&](int id) { w.removeDropThing(id); });
    each(m->m_dropthings, [&](const auto& r) { w.createDropThing(r); });
    each(m->m_quit_roles, [&](int id) { w.removeCharacter(id); });
    // Read once before the loop, as the id is the same for every entry of the list.
    const int own = ownRoleId();
    each(m->m_roles, [&](const auto& r) {
        // The server may list the own role among those in view. It is skipped because the world
        // keeps it as ownCharacter(); creating it here would put the player among the other
        // characters as well.
        if (r.m_role_id != own) w.createCharacter(r);
    });
    each(m->m_quit_collects, [&](int id) { w.removeCollection(id); });
    each(m->m_collects, [&](const auto& r) { w.createCollection(r); });
    each(m->m_quit_server_npcs, [&](int id) { w.removeServerNpc(id); });
    each(m->m_server_npcs, [&](const auto& r) { w.createServerNpc(r); });
    each(m->m_quit_pets, [&](int id) { w.removePet(id); });
    each(m->m_pets, [&](const auto& r) { w.createPet(r); });
    each(m->m_quit_stalls, [&](int id) { w.removeStall(id); });
    each(m->m_stalls, [&](const auto& r) { w.createStall(r); });
    each(m->m_quit_traps, [&](int id) { w.removeTrap(id); });
    each(m->m_traps, [&](const auto& r) { w.createTrap(r); });
    // Jump points are handed over as whole lists and not one by one, but the order is the same as
    // above: the old points go before the new ones come.
    w.delServerActiveJumps(m->m_quit_jump_points);
    game::keepFirst(m->m_jump_points);
    w.addServerActiveJumps(m->m_jump_points);
}

void g_recv_m_map_update_actor_mapinfo_toc(m_map_update_actor_mapinfo_toc* m) {
    auto& w = game::world();
    // The actor type selects both the kind of unit and the one record of the message that is read:
    // m_role, m_monster or m_server_npc. Only units already in the scene are refreshed; an unknown
    // id is ignored and never creates a unit.
    switch (m->m_actor_type) {
        case kActorRole:
            // Goes through roleUnit, so the own character is refreshed by the same message as the
            // other players.
            if (auto* unit = roleUnit(m->m_actor_id)) unit->reset(m->m_role);
            break;
        case kActorMonster:
            if (auto* monster = w.monster(m->m_actor_id)) monster->reset(m->m_monster);
            break;
        case kActorServerNpc:
            if (auto* npc = w.serverNpc(m->m_actor_id)) npc->setMapServerNPC(m->m_server_npc);
            break;
        default:
            break;
    }
}

void g_recv_m_map_change_pos_toc(m_map_change_pos_toc* m) {
    // A tile outside the current map is refused before anything is touched, so the character keeps
    // its old position.
    if (!game::world().onMap(m->m_tx, m->m_ty)) return;
    if (auto* own = game::world().ownCharacter()) {
        // Comes before setTilePos, here as well as in the sync handler, whenever the server puts
        // the own character on another tile. Keep this order.
        game::world().setLoadTileAsync();
        own->setTilePos(m->m_tx, m->m_ty);
    }
}

void g_recv_m_move_sync_toc(m_move_sync_toc* m) {
    auto& w = game::world();
    // Only type 0 is acted on, and only with a tile on the current map; other messages leave every
    // unit where it is.
    if (m->m_type != 0 || !w.onMap(m->m_pos.m_tx, m->m_pos.m_ty)) return;
    if (m->m_role_id == ownRoleId()) {
        auto* own = w.ownCharacter();
        if (!own) return;
        w.setLoadTileAsync();
        // A correction of the position does not stop or start the automatic fight.
        const bool autoFight = own->autoFight();
        own->setTilePos(m->m_pos.m_tx, m->m_pos.m_ty);
        own->setAutoFight(autoFight);
    } else if (auto* other = w.character(m->m_role_id)) {
        // Another player is just placed on the tile. The tile loading call and the care for the
        // automatic fight concern the own character alone.
        other->setTilePos(m->m_pos.m_tx, m->m_pos.m_ty);
    }
}

void g_recv_m_role2_find_monster_toc(m_role2_find_monster_toc* m) {
    // The tile (0, 0) counts as no position, so the character does not set out for the corner of
    // the map. One zero alone is still a usable tile, such as (0, 12).
    if (m->m_tx == 0 && m->m_ty == 0) return;
    auto& w = game::world();
    // The reply may arrive after a change of map. Its tile means something only on the map it
    // names, so a reply for another map is dropped.
    if (w.currentMapId() != m->m_map_id || !w.onMap(m->m_tx, m->m_ty)) return;
    if (auto* own = w.ownCharacter()) own->moveTo(m->m_tx, m->m_ty, 2);
}

void g_recv_m_map_dropthing_pick_toc(m_map_dropthing_pick_toc* m) {
    // One of three things happens: a refusal shows its reason, a pick-up with goods is broadcast
    // for others to handle, and what remains counts as money for the bag cache. The early returns
    // keep them apart, so m_money is read only when m_goods_num is not above zero.
    if (!m->m_succ) return game::toast(m->m_reason);
    if (m->m_goods_num > 0) return game::broadcast(m);
    // The bag's silver gain is told once, by the bag ("+5 coins (silver)"): a second toast of the same pick-up
    // only repeated it.
    items::XBagCache::Instance()->AddSilver(m->m_money);
}

void g_recv_m_collect_get_grafts_info_toc(m_collect_get_grafts_info_toc* m) {
    // A granted request leaves the gathering state alone, because the gathering is only beginning;
    // the reset below is for a refusal.
    if (m->m_succ) {
        if (auto* own = game::world().ownCharacter()) own->showCollectTar(m->m_collect);
        return;
    }
    resetGather();
    game::toast(m->m_reason);
}

void g_recv_m_collect_grafts_toc(m_collect_grafts_toc* m) {
    if (m->m_succ) {
        // Counts successful gathers only, one per message, in the dungeon data shared with other
        // code.
        ++XFBData::Instance()->_collectCount;
    } else {
        game::toast(m->m_reason);
    }
    // The attempt is over whatever its result, so the reset stands outside the branches. Otherwise
    // a refused gather would leave the character in its gathering state.
    resetGather();
}

}  // namespace proto

namespace game {

// Ties the message types of this area to what happens on arrival. The types given to
// plainBroadcast and empty have no function above; the rest are paired with one by table.on, which
// gets no explicit type and so takes it from the handler's parameter.
void registerWorldUnitHandlers(HandlerTable& table) {
    table.plainBroadcast<proto::m_pet_merge_toc, proto::m_pet_refresh_aptitude_toc,
                         proto::m_pet_add_understanding_toc>();
    // These messages are entered without any action. Among them are m_move_walk_toc and
    // m_monster_walk_path_toc: other players move by m_move_walk_path_toc and monsters by
    // m_monster_walk_toc, which do have handlers. To act on one of these types, take it out of
    // this list and give it a table.on line.
    table.empty<proto::m_map_role_killed_toc, proto::m_move_walk_toc, proto::m_monster_attr_change_toc,
                proto::m_monster_walk_path_toc, proto::m_monster_summon_toc, proto::m_server_npc_dead_toc,
                proto::m_server_npc_attr_change_toc, proto::m_server_npc_walk_toc, proto::m_pet_attr_change_toc,
                proto::m_pet_summon_toc, proto::m_pet_call_back_toc, proto::m_pet_throw_toc, proto::m_pet_info_toc,
                proto::m_pet_bag_info_toc, proto::m_pet_level_up_toc, proto::m_pet_change_name_toc,
                proto::m_pet_forget_skill_toc, proto::m_pet_change_pos_toc, proto::m_pet_refining_toc,
                proto::m_pet_refining_exp_toc, proto::m_pet_egg_use_toc, proto::m_pet_egg_refresh_toc,
                proto::m_pet_egg_adopt_toc>();

    // Each handler defined above has one line from here on. A new handler needs its own line too,
    // as defining the function does not enter it in the table.
    table.on(proto::g_recv_m_monster_enter_toc);
    table.on(proto::g_recv_m_monster_quit_toc);
    table.on(proto::g_recv_m_monster_dead_toc);
    table.on(proto::g_recv_m_monster_walk_toc);
    table.on(proto::g_recv_m_monster_talk_toc);
    table.on(proto::g_recv_m_map_quit_toc);
    table.on(proto::g_recv_m_move_walk_path_toc);
    table.on(proto::g_recv_m_map_dropthing_quit_toc);
    table.on(proto::g_recv_m_map_dropthing_enter_toc);
    table.on(proto::g_recv_m_collect_updata_grafts_toc);
    table.on(proto::g_recv_m_collect_remove_grafts_toc);
    table.on(proto::g_recv_m_server_npc_enter_toc);
    table.on(proto::g_recv_m_server_npc_quit_toc);
    table.on(proto::g_recv_m_trap_enter_toc);
    table.on(proto::g_recv_m_trap_quit_toc);
    table.on(proto::g_recv_m_ybc_enter_toc);
    table.on(proto::g_recv_m_ybc_walk_toc);
    table.on(proto::g_recv_m_ybc_quit_toc);
    table.on(proto::g_recv_m_pet_enter_toc);
    table.on(proto::g_recv_m_pet_quit_toc);
    table.on(proto::g_recv_m_pet_dead_toc);
    table.on(proto::g_recv_m_dummy_enter_toc);
    table.on(proto::g_recv_m_dummy_quit_toc);
    table.on(proto::g_recv_m_map_active_jump_enter_toc);
    table.on(proto::g_recv_m_map_active_jump_quit_toc);
    table.on(proto::g_recv_m_map_slice_enter_toc);
    table.on(proto::g_recv_m_map_update_actor_mapinfo_toc);
    table.on(proto::g_recv_m_map_change_pos_toc);
    table.on(proto::g_recv_m_move_sync_toc);
    table.on(proto::g_recv_m_role2_find_monster_toc);
    table.on(proto::g_recv_m_map_dropthing_pick_toc);
    table.on(proto::g_recv_m_collect_get_grafts_info_toc);
    table.on(proto::g_recv_m_collect_grafts_toc);
}

}  // namespace game
