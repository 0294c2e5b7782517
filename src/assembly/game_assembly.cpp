#include "assembly/game_assembly.h"

#include "app/shell/game.h"
#include "assembly/hud_world_port.h"
#include "assembly/items_port.h"
#include "assembly/logout_clearers.h"
#include "assembly/model_events.h"
#include "assembly/services_port.h"
#include "assembly/shell_port.h"
#include "assembly/world_port.h"
#include "features/activities/dungeons/drop_pick_rules.h"
#include "features/items/item_host.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "game/navigation.h"
#include "hud/frame/game_scene.h"
#include "net/receive_queue.h"
#include "world/core/world.h"
#include "world/units/ground_units.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"
#include "world/units/unit_context.h"

namespace assembly {

namespace {

/// The object manager's drops, in its order, for the pick list.
activities::XMapDrops mapDrops() {
    activities::XMapDrops map;
    auto* objects = ObjectManager::Instance();
    if (const auto* own = objects->getMyCharacter()) map.ownId = own->id();
    for (const auto& drop : objects->dropThings()) {
        if (const auto* record = drop->record()) map.drops.push_back(*record);
    }
    return map;
}

}  // namespace

struct GameAssembly::Parts {
    ShellPort shell;
    WorldPort world;
    ServicesPort services;
    TablesPort tables;
    ItemsPort items;
    HudWorldPort hudWorld;
    UnitContextPort units;
    XUnitContext* worldUnits = nullptr;
    std::unique_ptr<ModelEvents> events;
};

GameAssembly::GameAssembly(const Options& /*options*/) : _parts(std::make_unique<Parts>()) {
    auto& parts = *_parts;
    game::registerHandlers();
    hud::installGameScene();

    game::setShell(&parts.shell);
    game::setWorld(&parts.world);
    XMissionCache::Instance()->setWorld(&parts.world);
    features::setGameServices(&parts.services);
    data::setTableContext(&parts.tables);
    items::setItemsHost(&parts.items);
    XHudWorld::install(&parts.hudWorld);

    // The world installs its own answers to the units when it is first made; play adds the HUD's and the caches'.
    XWorld::Instance();
    parts.worldUnits = &unitContext();
    setUnitContext(&parts.units);

    parts.events = std::make_unique<ModelEvents>();
    XGame::setRatePrompt({.mapType = [] { return XWorld::Instance()->_mapType; }, .show = [] { nav::openRate(); }});
    activities::setMapDropSource(mapDrops);
    addLogoutClearers();
}

GameAssembly::~GameAssembly() {
    auto& parts = *_parts;
    activities::setMapDropSource({});
    XGame::setRatePrompt({});
    parts.events.reset();
    setUnitContext(parts.worldUnits);
    XHudWorld::install(nullptr);
    items::setItemsHost(nullptr);
    data::setTableContext(nullptr);
    features::setGameServices(nullptr);
    XMissionCache::Instance()->setWorld(nullptr);
    game::setWorld(nullptr);
    game::setShell(nullptr);
    proto::clearRecvHandlers();
}

}  // namespace assembly
