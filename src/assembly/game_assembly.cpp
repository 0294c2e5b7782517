/*
 * Puts the running game together: it creates the ports in one block, hands their addresses to the
 * features' global slots, and connects the callbacks between settings, world and HUD. The slots
 * receive plain pointers, so the GameAssembly object must live as long as anything may call
 * through them. The destructor empties the slots while the ports still exist. The world is created
 * partway through, because its own unit context has to be saved before it is replaced.
 */
#include "assembly/game_assembly.h"

#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "assembly/character_port.h"
#include "assembly/chat_port.h"
#include "assembly/commerce_port.h"
#include "assembly/country_port.h"
#include "assembly/dungeon_port.h"
#include "assembly/hud_world_port.h"
#include "assembly/items_port.h"
#include "assembly/logout_clearers.h"
#include "assembly/model_events.h"
#include "assembly/services_port.h"
#include "assembly/shell_port.h"
#include "assembly/team_ports.h"
#include "assembly/welfare_port.h"
#include "assembly/world_port.h"
#include "features/activities/dungeons/drop_pick_rules.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/character/character_world.h"
#include "features/commerce/shop/shop_open.h"
#include "features/family/country/country_cache.h"
#include "features/family/country/country_host.h"
#include "features/items/item_host.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "game/navigation.h"
#include "hud/frame/game_scene.h"
#include "net/receive_queue.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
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
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shared_records/p_role.h"
#include "ui/ui_environment.h"
#include "world/core/world.h"
#include "world/core/world_hud.h"
#include "world/units/ground_units.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"
#include "world/units/unit_context.h"

namespace assembly {

namespace {

/// The object manager's drops, in its order, for the pick list.
activities::XMapDrops mapDrops() {
    // Without an own character, ownId keeps its default. Drops that have no record are left out,
    // and the others are copied, so the list stays valid when the object manager changes.
    activities::XMapDrops map;
    auto* objects = ObjectManager::Instance();
    if (const auto* own = objects->getMyCharacter()) map.ownId = own->id();
    for (const auto& drop : objects->dropThings()) {
        if (const auto* record = drop->record()) map.drops.push_back(*record);
    }
    return map;
}

}  // namespace

// Holds the ports by value in one heap block, so their addresses stay fixed for as long as the
// slots point at them. ChatPort registers itself with the voice tool when this block is built, and
// leaves it only when the block is destroyed, after the destructor's body has run.
struct GameAssembly::Parts {
    ShellPort shell;
    WorldPort world;
    ServicesPort services;
    TablesPort tables;
    ItemsPort items;
    CommercePort commerce;
    WelfarePort welfare;
    DungeonPort dungeons;
    CharacterPort character;
    ChatPort chat;
    CountryPort country;
    HudWorldPort hudWorld;
    UnitContextPort units;
    // Borrowed, not owned: the unit context that was in place before units took over, kept so that
    // the destructor can put it back.
    XUnitContext* worldUnits = nullptr;
    // A pointer, unlike the ports, so that it can be made after them and destroyed before them.
    std::unique_ptr<ModelEvents> events;
};

// The options are not read. Parts is complete before the body starts, so each address given out
// below belongs to a finished port.
GameAssembly::GameAssembly(const Options& /*options*/) : _parts(std::make_unique<Parts>()) {
    auto& parts = *_parts;
    game::registerHandlers();
    hud::installGameScene();

    game::setShell(&parts.shell);
    game::setWorld(&parts.world);
    // The same port serves two slots, the game's and the mission cache's, so both have to be
    // emptied at the end.
    XMissionCache::Instance()->setWorld(&parts.world);
    features::setGameServices(&parts.services);
    data::setTableContext(&parts.tables);
    items::setItemsHost(&parts.items);
    commerce::setCommerceHost(&parts.commerce);
    // The shop buttons of the toolkit's recharge and stamina boxes.
    uiEnvironment().openShop = [](int page, bool replace) { commerce::openShopFromPrompt(page, replace); };
    activities::setWelfareHost(&parts.welfare);
    activities::setDungeonHost(&parts.dungeons);
    setCharacterWorld(&parts.character);
    chat::setChatHost(&parts.chat);
    country::setCountryHost(&parts.country);
    // CountryPort implements two interfaces: the screens' host, set above, and the cache's view of
    // the world, set here.
    XCountryCache::Instance()->setWorld(&parts.country);
    XHudWorld::install(&parts.hudWorld);
    installTeamPorts();
    installPhonePort();

    // The world installs its own answers to the units when it is first made; play adds the HUD's and the caches'.
    XWorld::Instance();
    // Must stand between making the world and setUnitContext. Read earlier, it would miss the
    // context that the world installs; read later, it would give back the port itself, and the
    // destructor would restore a pointer to a port about to be destroyed.
    parts.worldUnits = &unitContext();
    setUnitContext(&parts.units);

    parts.events = std::make_unique<ModelEvents>();
    // The map type is read when the prompt asks for it, not now, so it follows the player from map
    // to map.
    XGame::setRatePrompt({.mapType = [] { return XWorld::Instance()->_mapType; }, .show = [] { nav::openRate(); }});
    // The shop of the recharge and stamina boxes is the game's shop.
    uiEnvironment().openShop = [](int page, bool) { nav::openShop(page); };
    activities::setMapDropSource(mapDrops);
    addLogoutClearers();
    // The world reads its own copy of the player's settings: auto-battle's skills and potion, the search for
    // monsters, the camera's shake.
    SystemConfig::changed = [](const SystemConfig& config) {
        XWorldSettings& world = worldSettings();
        world.screenShake = config.cameraShake;
        // The meaning is reversed here: hookInScreen set to true gives findMonster false, so
        // auto-battle that is kept to the screen does not go looking for monsters.
        world.findMonster = !config.hookInScreen;
        world.hookSkill = config.autoSkill;
        world.hookSkills = config.hookSkills;
        world.autoHp = config.autoUseHp;
        world.autoHpPercent = config.autoUseHpPercent;
    };
    // Assigning the callback copies nothing by itself. This first call gives the world the current
    // settings, so that it need not wait for a change.
    SystemConfig::changed(*SystemConfig::Instance());
}

// Stops the callbacks first, then the events, and then empties the slots. All of this must happen
// in the body, because _parts is released only after it ends. A port added to the constructor
// needs its matching line here.
GameAssembly::~GameAssembly() {
    auto& parts = *_parts;
    SystemConfig::changed = nullptr;
    activities::setMapDropSource({});
    uiEnvironment().openShop = nullptr;
    XGame::setRatePrompt({});
    parts.events.reset();
    // Puts back the world's own context and not null: the world is not destroyed here, and its
    // units can still ask for one.
    setUnitContext(parts.worldUnits);
    XHudWorld::install(nullptr);
    removeTeamPorts();
    removePhonePort();
    uiEnvironment().openShop = {};
    commerce::setCommerceHost(nullptr);
    activities::setWelfareHost(nullptr);
    activities::setDungeonHost(nullptr);
    setCharacterWorld(nullptr);
    chat::setChatHost(nullptr);
    XCountryCache::Instance()->setWorld(nullptr);
    country::setCountryHost(nullptr);
    items::setItemsHost(nullptr);
    data::setTableContext(nullptr);
    features::setGameServices(nullptr);
    XMissionCache::Instance()->setWorld(nullptr);
    game::setWorld(nullptr);
    game::setShell(nullptr);
    // The handlers were the first thing the constructor registered, and the receive handlers are
    // the last thing cleared.
    proto::clearRecvHandlers();
}

}  // namespace assembly
