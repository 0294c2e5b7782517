// The login road into the world: authentication, role list, creation and login, map entry and change, heartbeat,
// fatal errors, the player settings and the start-up chain that follows the first map entry.

#include <algorithm>

#include "data/country_tables.h"
#include "data/map_trap_tables.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/growth/needle_store.h"
#include "features/character/role_cache.h"
#include "features/family/country/country_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/depot_cache.h"
#include "features/social/mail/mail_cache.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_rules.h"
#include "game/handlers/handler_table.h"
#include "net/game_link.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/family_country/m_faction_info_tos.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_depot_extened_toc.h"
#include "protocol/messages/items/m_depot_info_toc.h"
#include "protocol/messages/items/m_depot_info_tos.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/login_system/m_auth_key_toc.h"
#include "protocol/messages/login_system/m_bgp_login_toc.h"
#include "protocol/messages/login_system/m_bubble_msg_toc.h"
#include "protocol/messages/login_system/m_bubble_send_toc.h"
#include "protocol/messages/login_system/m_driver_go_toc.h"
#include "protocol/messages/login_system/m_gm_complaint_toc.h"
#include "protocol/messages/login_system/m_gm_score_toc.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_get_role_list_toc.h"
#include "protocol/messages/login_system/m_login_get_role_list_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_message_error_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_config_change_toc.h"
#include "protocol/messages/login_system/m_system_config_toc.h"
#include "protocol/messages/login_system/m_system_error_toc.h"
#include "protocol/messages/login_system/m_system_fcm_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_set_fcm_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_dummy_info_toc.h"
#include "protocol/messages/map_fight/m_dummy_info_tos.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_map_transfer_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/mission_welfare/m_mission_list_tos.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_pkmodemodify_tos.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace {

// Scene numbers for enterScene: an empty role list leads to the first, a list with a role to the
// second.
constexpr int kSceneRoleCreation = 3;
constexpr int kSceneGame = 4;
constexpr int kPanelMapScreen = 15040;
constexpr int kPanelDungeonExit = 13040;
constexpr int kPanelDungeonInfo = 13041;
constexpr int kTextArrived = 11000680;
constexpr int kTextArrivedElsewhere = 11000681;
// Values compared with the type column of the map table. They choose the map name banner, the
// family PK mode and the dungeon layers.
constexpr int kMapKindNoName = 3;
constexpr int kMapKindFamilyWar = 10;
constexpr int kMapKindWorldBoss = 2;
constexpr int kMapKindArena = 9;
constexpr int kPkModeFamily = 1;

// The flag is false for a refused authentication key, and true for a refused role login and for an
// error the server reports.
void gameError(const std::string& text, bool closeFirst) {
    Client::Instance()->host().gameError(text, closeFirst);
}

// Progress is simply dropped while there is no HUD, so the map entry can report it without
// testing.
void splash(int percent) {
    if (auto* h = game::hud()) h->splashProgress(percent);
}

/// The entered map's message is kept for the world to build from, and the map itself starts loading.
void loadEnteredMap(proto::m_map_enter_toc* m, const data::XMapData& map) {
    auto& world = game::world();
    // The ten lists go through keepFirst before the message is handed over, because createMapUnits
    // later builds the units from that held message. The jump points are also read by loadMap
    // below.
    game::keepFirst(m->m_roles);
    game::keepFirst(m->m_monsters);
    game::keepFirst(m->m_dropthings);
    game::keepFirst(m->m_stalls);
    game::keepFirst(m->m_collects);
    game::keepFirst(m->m_ybcs);
    game::keepFirst(m->m_server_npcs);
    game::keepFirst(m->m_pets);
    game::keepFirst(m->m_traps);
    game::keepFirst(m->m_jump_points);
    world.setMapEnterMessage(game::held(m));
    // Cleared with every full map load, so that a value left from the previous map does not carry
    // over to this one.
    XFBData::Instance()->_resultReceived = false;
    world.loadMap(m->m_map_id, map.name, map.type, m->m_jump_points);
    world.setLoadTileAsync();
}

/// The map's units, one kind after the other, the splash advancing with each.
void createMapUnits() {
    auto& world = game::world();
    // Pairs a creation step with the percentage reported once it is done: 15 after the own
    // character, 70 after the traps. The caller goes on with 75, so a step added here needs a
    // value that keeps the row rising.
    const std::pair<void (game::GameWorld::*)(), int> steps[] = {
        {&game::GameWorld::createMyCharacter, 15},  {&game::GameWorld::createCharacters, 20},
        {&game::GameWorld::createNpcs, 25},         {&game::GameWorld::createMonsters, 30},
        {&game::GameWorld::createBiaoChes, 35},     {&game::GameWorld::createServerNpcs, 40},
        {&game::GameWorld::createCollections, 45},  {&game::GameWorld::createPets, 50},
        {&game::GameWorld::createDropThings, 55},   {&game::GameWorld::createStalls, 60},
        {&game::GameWorld::createSettingRoles, 65}, {&game::GameWorld::createTraps, 70},
    };
    for (const auto& [create, percent] : steps) {
        (world.*create)();
        splash(percent);
    }
}

/// The own character on the new map: the capital's view boxes, its hook by the map, and the family war's PK mode.
void placeOwnCharacter(const proto::m_map_enter_toc& m, const data::XMapData& map) {
    // Runs after createMapUnits, since it looks up the own character created there.
    auto& world = game::world();
    const auto& capitals = data::XCountryXml::Instance()->main_city;
    // Only maps listed as a country's main city get the view boxes, entered at the tile the server
    // gave for the own role.
    if (std::find(capitals.begin(), capitals.end(), m.m_map_id) != capitals.end()) {
        world.box9Enter(m.m_role.m_pos.m_tx, m.m_role.m_pos.m_ty);
    }
    splash(80);

    if (auto* h = game::hud()) h->changeState(1);
    if (auto* own = world.ownCharacter()) {
        own->stopCollect();
        // The hook is set both ways: 1 in the table turns it on and any other value turns it off,
        // so the state from the previous map never stays.
        own->setHook(map.auto_hook == 1);
    }
    const auto& base = XRoleCache::Instance()->_role.m_base;
    // The mode is requested only when it would change something: a role without a family (id 0),
    // one with m_is_yabiao set, or one already in mode 1 sends nothing. The cached mode is not
    // touched here.
    if (!base.m_is_yabiao && map.type == kMapKindFamilyWar && base.m_family_id > 0 && base.m_pk_mode != kPkModeFamily) {
        proto::m_role2_pkmodemodify_tos mode;
        mode.m_pk_mode = kPkModeFamily;
        game::send(mode);
    }
}

/// The HUD for a dungeon map or for the open world, where a pending destination is told as reached.
void dressHudForMap(const data::XMapData& map) {
    // The dungeon flag comes from the loaded map file, so this has to follow loadEnteredMap.
    auto& world = game::world();
    auto* h = game::hud();
    if (h) h->roleHeadReset();

    if (world.mapIsDungeon()) {
        if (h && map.type == kMapKindWorldBoss) h->worldBossCountdown(true);
        if (h && map.type == kMapKindArena) h->hideShortcutSubPanel();
    } else {
        // Reaching an open map also clears away what a dungeon may have left: its two panels, the
        // boss fight layer and the countdown.
        if (h) h->taskInfoReset();
        game::shell().closePanel(kPanelDungeonExit);
        game::shell().closePanel(kPanelDungeonInfo);
        if (h) {
            h->worldBossFightLayer(true);
            h->worldBossCountdown(false);
        }
        // With destination 120 pending, entering map 120 shows the first text and entering map 118
        // the second; both end the pending destination. Dungeon maps do not come here, so it stays
        // pending through them.
        if (const int destination = world.pendingDestination(); destination != 0) {
            game::toastText(map.id == destination ? kTextArrived : kTextArrivedElsewhere, map.name);
            world.clearPendingDestination();
        }
    }
}

}  // namespace

namespace proto {

// First step of the login: an accepted key leads straight to the request for the role list.
void g_recv_m_auth_key_toc(m_auth_key_toc* m) {
    if (!m->m_succ) return gameError(m->m_reason, false);
    game::send(m_login_get_role_list_tos{});
}

void g_recv_m_login_get_role_list_toc(m_login_get_role_list_toc* m) {
    if (m->m_roles.empty()) return game::shell().enterScene(kSceneRoleCreation);
    // The first role of the list is always the one logged in: the client offers no choice.
    const auto& first = m->m_roles.front();
    // The login details are saved and the login is sent before the scene changes; the reply then
    // continues in g_recv_m_login_role_toc.
    game::shell().saveLoginInfo(first.m_role_id, first.m_last_value);
    game::shell().sendLoginRole(first.m_role_id);
    game::shell().enterScene(kSceneGame);
}

// Any refusal, whatever its reason, shows the text and also calls roleNameExists. On success no
// login is sent from here, because the intro played last ends in it.
void g_recv_m_login_create_role_toc(m_login_create_role_toc* m) {
    if (!m->m_succ) {
        game::shell().messageBox(m->m_reason);
        return game::shell().roleNameExists();
    }
    game::shell().saveLoginInfo(m->m_role.m_role_id, m->m_role.m_last_value);
    game::shell().chooseRole(m->m_role.m_role_id, m->m_role.m_category);
    game::shell().playCreatedRoleIntro();
}

// Asks for the map the role stands on, restarts the clocks and the heartbeat, and fills the caches
// from the login message. The map entry that answers the request reads the role cache in
// placeOwnCharacter.
void g_recv_m_login_role_toc(m_login_role_toc* m) {
    if (!m->m_succ) return gameError(m->m_reason, true);
    m_map_enter_tos enter;
    enter.m_map_id = m->m_role.m_attr.m_map_id;
    game::send(enter);

    auto& shell = game::shell();
    // Both clocks are zeroed first, so that a second login does not start with the times of the
    // earlier session.
    shell.setServerTime(0);
    shell.setLastServerTime(0);
    auto* client = Client::Instance();
    // The heartbeat starts afresh: switched on, none marked as sent, and both counters at zero, so
    // silence counted before the login is not held against the new session.
    client->m_heartbeatOn = true;
    client->m_heartbeatSent = false;
    client->m_heartbeatTime = 0;
    client->m_silenceTime = 0;

    // Three separate caches each take their own part from the same login message.
    items::XBagCache::Instance()->SetBagData(*m);
    XRoleCache::Instance()->SetRoleData(*m);
    XRoleBoostData::Instance()->SetJzData(*m);

    // The last server time stays 0 until the first heartbeat reply.
    shell.setServerTime(m->m_server_time);
    shell.setServerOpenTime(m->m_open_time);
}

// Handles two cases of an accepted entry. When the map is not new, only the own role's figure is
// created again and the loaded map stays; a new map goes through the full sequence of loading,
// units, placement and HUD, with the splash rising from 2 to 100.
void g_recv_m_map_enter_toc(m_map_enter_toc* m) {
    auto& world = game::world();
    auto& shell = game::shell();
    if (!m->m_succ) {
        // The literal "undefined" stands for a refusal without a readable reason, so no box is
        // opened for it.
        if (m->m_reason != "undefined") shell.messageBox(m->m_reason);
        return;
    }
    shell.clearPlistCache();
    // Set before the two cases part, because both must undo the false that a map change leaves
    // behind.
    world.setMapLoaded(true);
    if (!m->m_is_new_map) return world.createCharacter(m->m_role);

    shell.closePanel(kPanelMapScreen);
    splash(2);
    // The table record supplies the name, type, hook setting and event that the later steps use,
    // so an id without a record ends the entry here.
    const auto* map = data::XMapXml::Instance()->getMapData(m->m_map_id);
    if (!map) return;

    splash(5);
    // Loading comes before the units, which need the held message, and before the HUD step, which
    // needs the dungeon flag of the map file.
    loadEnteredMap(m, *map);
    splash(10);
    world.applySceneScale(shell.settings().m_scene_scale);
    createMapUnits();
    splash(75);
    placeOwnCharacter(*m, *map);
    splash(85);
    dressHudForMap(*map);
    splash(90);
    if (auto* h = game::hud()) {
        h->updateWidgetVisable();
        // Maps of type 3 show no name banner; other types do.
        if (map->type != kMapKindNoName) h->showMapName(map->name);
        h->checkMaskDialogAndSetVisable();
    }
    // The map's event link runs only after the units, the own character and the HUD are in place,
    // since a command link may act on them.
    if (!map->event.empty()) world.runEvent(map->event);
    splash(95);
    // Drops the way point just reached and walks on. It comes after dressHudForMap, which still
    // has to compare this map with the pending destination.
    world.continueRoute();
    splash(100);
    if (auto* h = game::hud()) h->splashDone();
}

// An accepted change marks the map as not loaded and asks to enter the new one;
// g_recv_m_map_enter_toc sets the mark again when the server agrees.
void g_recv_m_map_change_map_toc(m_map_change_map_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    game::world().setMapLoaded(false);
    m_map_enter_tos enter;
    enter.m_map_id = m->m_map_id;
    game::send(enter);
    // During the first loading the splash is already up, so it is restarted only for later map
    // changes.
    if (auto* h = game::hud(); h && !h->firstLoading()) h->splashReload();
}

// Sets both server clocks from the reply and resets the silence counter, since a reply proves that
// the link is alive.
void g_recv_m_system_heartbeat_toc(m_system_heartbeat_toc* m) {
    auto* client = Client::Instance();
    client->m_serverClockTime = 0;
    // A zero m_time means there is no start to measure from, so the delay is 0; otherwise the
    // difference would be taken from zero and cover the whole server time.
    client->m_delay = m->m_time != 0 ? game::differenceClamped(m->m_server_time, m->m_time) : 0;
    game::shell().setServerTime(m->m_server_time);
    game::shell().setLastServerTime(m->m_server_time);
    client->m_silenceTime = 0;
}

// An error reported by the server ends in the same dialog as a refused role login.
void g_recv_m_system_error_toc(m_system_error_toc* m) {
    gameError(m->m_error, true);
}

void g_recv_m_system_config_toc(m_system_config_toc* m) {
    auto& shell = game::shell();
    // The settings are replaced first, because the volumes below are read back from the shell and
    // not from the message.
    shell.resetSettings(m->m_config);
    // The volumes are stored in percent and passed on as fractions: 80 becomes 0.8. Dividing by
    // 100.0 keeps the fraction that an integer division would cut off.
    shell.setVolumes(shell.settings().m_music_volume / 100.0, shell.settings().m_effect_volume / 100.0);
}

// The start-up chain: the server sends the letters of its own accord, and each reply asks for the next.

void g_recv_m_letter_get_toc(m_letter_get_toc* m) {
    // A refusal stops the chain at this link: the depot, the dummy roles, the faction and the
    // missions are then not requested from here.
    if (!m->m_succ) return game::toast(m->m_reason);
    // The cache is filled before the broadcast, so that listeners that read it find the new
    // letters.
    XMailCache::Instance()->recv_letter_get(*m);
    game::broadcast(m);
    m_depot_info_tos depot;
    depot.m_kind = 1;
    game::send(depot);
}

// Second link: stores the depot, tells the listeners, then asks for the dummy roles. A refusal
// ends the chain here.
void g_recv_m_depot_info_toc(m_depot_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    items::XWareHouseCache::Instance()->setData(*m);
    game::broadcast(m);
    game::send(m_dummy_info_tos{});
}

// Third link, with no success flag to test: the dummy roles go to the world and the faction is
// requested at once.
void g_recv_m_dummy_info_toc(m_dummy_info_toc* m) {
    game::world().box9Init(m->m_roles);
    game::send(m_faction_info_tos{});
}

// Last link: once the country cache has the faction, the mission list is requested. The cache is
// given the message through held, not as a plain reference like the mail and depot caches.
void g_recv_m_faction_info_toc(m_faction_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XCountryCache::Instance()->recv_faction_info(game::held(m));
    game::broadcast(m);
    game::send(m_mission_list_tos{});
}

// Not part of the chain: it updates the depot's extension and tells the listeners without
// requesting anything.
void g_recv_m_depot_extened_toc(m_depot_extened_toc* m) {
    items::XWareHouseCache::Instance()->setExtension(*m);
    game::broadcast(m);
}

}  // namespace proto

namespace game {

// Enters the login, map and start-up messages in the table. Types without a function above are
// covered by the three generic calls at the top; the rest are bound to their handlers one by one.
void registerFrameHandlers(HandlerTable& table) {
    table.plainBroadcast<proto::m_gm_complaint_toc>();
    table.toastOnFailure<proto::m_map_transfer_toc>();
    table.empty<proto::m_message_error_toc, proto::m_bubble_send_toc, proto::m_bubble_msg_toc, proto::m_driver_go_toc,
                proto::m_system_fcm_toc, proto::m_system_set_fcm_toc, proto::m_system_config_change_toc,
                proto::m_gm_score_toc, proto::m_bgp_login_toc>();

    table.on(proto::g_recv_m_auth_key_toc);
    table.on(proto::g_recv_m_login_get_role_list_toc);
    table.on(proto::g_recv_m_login_create_role_toc);
    table.on(proto::g_recv_m_login_role_toc);
    table.on(proto::g_recv_m_map_enter_toc);
    table.on(proto::g_recv_m_map_change_map_toc);
    table.on(proto::g_recv_m_system_heartbeat_toc);
    table.on(proto::g_recv_m_system_error_toc);
    table.on(proto::g_recv_m_system_config_toc);
    table.on(proto::g_recv_m_letter_get_toc);
    table.on(proto::g_recv_m_depot_info_toc);
    table.on(proto::g_recv_m_dummy_info_toc);
    table.on(proto::g_recv_m_faction_info_toc);
    table.on(proto::g_recv_m_depot_extened_toc);
}

}  // namespace game
