// The game scene's HUD: its loading screen, the HUD in play with its widgets, a team, missions and skills, the HUD in
// play with another player as its target, a dungeon alarm with the fight-start count, the battle-power counter, and
// the three revive panels.

#include <algorithm>
#include <vector>

#include "app/core/app_config.h"
#include "app/shell/game_application.h"
#include "data/game_config.h"
#include "data/map_trap_tables.h"
#include "features/character/role_cache.h"
#include "features/social/team/team_cache.h"
#include "gallery/gallery.h"
#include "gallery/screens/hud_sample.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/relive_open.h"
#include "hud/frame/top_layer.h"
#include "hud/widgets/role_head.h"
#include "hud/widgets/shortcut_bar.h"
#include "platform/engine/director.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "world/core/world.h"
#include "world/units/npc.h"
#include "world/units/object_manager.h"

namespace {

using mirewood_test::Driver;
using mirewood_test::registerScreen;

/// The HUD in play, its loading screen gone within the settling frames.
XMainUI* playingHud(engine::Scene& scene) {
    hud_sample::fill(scene);
    auto* hud = XMainUI::assemble(scene);
    hud->changeState(XMainUIState_Playing);
    hud->_loadingStep = 96;  // the tables are loaded: the last loading steps end the loading screen at once
    hud->_spriteMapName->setVisible(false);  // the HUD script leaves the corner to the icon row
    return hud;
}

void sampleTeam() {
    XRoleCache::Instance()->_role.m_base.m_team_id = 3;
    auto& members = XTeamCache::Instance()->_team.m_members;
    members.resize(3);
    for (int i = 0; i < 3; ++i) {
        members[static_cast<std::size_t>(i)].m_role_id = 10 + i;
        members[static_cast<std::size_t>(i)].m_category = i + 1;
    }
}

/// Mossbrook entered as the map-entry reply enters it: the map, its NPCs and the own role on a tile.
void enterVillage(int x, int y, const std::vector<proto::p_map_role>& others = {}) {
    constexpr int kVillage = 10101;
    auto* world = XWorld::Instance();
    world->_mapId = kVillage;
    world->_mapType = data::XMapXml::Instance()->getMapData(kVillage)->type;
    std::vector<proto::p_active_jump_point> jumps;
    world->loadMapByID(kVillage, jumps);
    world->_mapReady = true;
    boost::intrusive_ptr<proto::m_map_enter_toc> message(new proto::m_map_enter_toc);
    const auto& role = XRoleCache::Instance()->_role;
    auto& own = message->m_role;
    own.m_role_id = role.m_base.m_role_id;
    own.m_role_name = role.m_base.m_role_name;
    own.m_faction_id = role.m_base.m_faction_id;
    own.m_level = role.m_attr.m_level;
    own.m_hp = role.m_base.m_hp;
    own.m_max_hp = role.m_base.m_max_hp;
    own.m_move_speed = 352;
    own.m_skin.m_category = role.m_attr.m_category;
    own.m_pos.m_tx = x;
    own.m_pos.m_ty = y;
    own.m_pos.m_dir = 4;
    // The scene's scale of a launch in this window with the settings of a new player, as the map entry applies it.
    const auto frame = engine::Director::getInstance()->getFrameSize();
    const auto metrics = GameApplication::metricsFor(frame.width, frame.height);
    const float percent = static_cast<float>(data::XGameConfigXml::Instance()->device.scale_pct);
    const float scale = std::max(metrics.sceneScale * percent / 100, metrics.sceneScaleMinLimit);
    world->camera().setUserScale(scale);
    world->setSceneScale(scale);
    auto* units = ObjectManager::Instance();
    units->setMapEnterMessage(message);
    units->createMyCharacter();
    message->m_roles = others;
    units->createCharacters();
    XNpc::loadSheets();  // as the game's first loading does
    units->createNpcs();
}

void relive(int kind, int killerKind, const char* killer) {
    data::XGameConfigXml::Instance()->loadXml();
    showRelivePanel(kind, 1, killerKind, killer);
}

[[maybe_unused]] const bool loading = registerScreen({
    .name = "hud_loading",
    .build =
        [](Driver&, engine::Scene& scene) {
            // The tips and the portrait come from the start-up configuration, read once a run as the launch does.
            static const bool configured [[maybe_unused]] = (XAppConfigXml::Instance()->loadXml(), true);
            XMainUI::assemble(scene);
        },
    .settleFrames = 12,
});

[[maybe_unused]] const bool playing = registerScreen({
    .name = "hud_playing",
    .build =
        [](Driver&, engine::Scene& scene) {
            sampleTeam();
            hud_sample::holdMissions();
            hud_sample::holdShortcuts();
            auto* hud = playingHud(scene);
            hud->_shortcutLayer->refreshGroups();  // as the layout that arrives after the HUD was made does
            hud->setChatLine("[World] Lin Qing: Anyone for the boar hunt?");
        },
    .settleFrames = 104,
});

// Another player's role as the target, as in a duel in the ring, beside a full first row of icons.
[[maybe_unused]] const bool target = registerScreen({
    .name = "hud_playing_target",
    .build =
        [](Driver&, engine::Scene& scene) {
            hud_sample::holdMissions();
            playingHud(scene);
            hud_sample::world().currentTarget = {.kind = 1,
                                                 .name = "Mu Qingshan",
                                                 .level = 30,
                                                 .hp = 3360,
                                                 .maxHp = 3360,
                                                 .head = "data/uiframe/head/3.png",
                                                 .roleId = 77};
        },
    .settleFrames = 30,
});

/// The HUD in play over Mossbrook, the own role on a tile of it.
bool villageScreen(const char* name, int x, int y) {
    return registerScreen({.name = name,
                           .build =
                               [x, y](Driver&, engine::Scene& scene) {
                                   hud_sample::holdMissions();
                                   playingHud(scene);
                                   enterVillage(x, y);
                               },
                           .settleFrames = 104});
}

/// Another player of the own country standing on the tile.
proto::p_map_role otherPlayer(int id, const char* name, int category, int x, int y) {
    proto::p_map_role other;
    other.m_role_id = id;
    other.m_role_name = name;
    other.m_faction_id = XRoleCache::Instance()->_role.m_base.m_faction_id;
    other.m_level = 30;
    other.m_hp = other.m_max_hp = 1000;
    other.m_skin.m_category = category;
    other.m_pos.m_tx = x;
    other.m_pos.m_ty = y;
    other.m_pos.m_dir = 4;
    return other;
}

// Two other players arrived on the own role's spot beside the village's birth tile.
[[maybe_unused]] const bool sharedSpot = registerScreen(
    {.name = "hud_village_shared_spot",
     .build =
         [](Driver&, engine::Scene& scene) {
             hud_sample::holdMissions();
             playingHud(scene);
             enterVillage(18, 11,
                          {otherPlayer(20001, "Su Mei", 2, 18, 11), otherPlayer(20002, "Bo the Smith", 3, 18, 11)});
         },
     .settleFrames = 104});

// On the birth tile, and on the village's northmost row, where the view stops at the map's top edge.
[[maybe_unused]] const bool village = villageScreen("hud_village", 18, 11);
[[maybe_unused]] const bool villageNorth = villageScreen("hud_village_north_edge", 6, 1);

[[maybe_unused]] const bool alarm = registerScreen({
    .name = "hud_dungeon_alarm",
    .build =
        [](Driver&, engine::Scene& scene) {
            auto* hud = playingHud(scene);
            hud->AlarmOn(DungoenCondition_Boss);
            hud->fightEffect(false);
        },
    .settleFrames = 30,
});

// The fading banner of a map whose name plate stays hidden, as the arena's ring.
[[maybe_unused]] const bool banner = registerScreen({
    .name = "hud_map_name_banner",
    .build = [](Driver&, engine::Scene& scene) { playingHud(scene)->showMapName("Duelling Ring"); },
    .settleFrames = 12,
});

[[maybe_unused]] const bool power = registerScreen({
    .name = "hud_battle_power",
    .build =
        [](Driver&, engine::Scene& scene) {
            auto* hud = playingHud(scene);
            // Once the head has counted to the role's battle power, a new one plays the big counter as the head
            // counts on to it.
            hud->scheduleOnce(
                [hud](float) {
                    XRoleCache::Instance()->_role.m_base.m_score += 180;
                    hud->_roleHeadLayer->_scoreEffect = true;
                    hud->_roleHeadLayer->reset();
                },
                2.5f, "gallery_power");
        },
    .settleFrames = 24 * 3 + 30,
});

[[maybe_unused]] const bool reliveNormal = registerScreen({
    .name = "hud_relive",
    .build = [](Driver&, engine::Scene&) { relive(1, XKiller_Role, "Black Wind"); },
});

[[maybe_unused]] const bool reliveBoss = registerScreen({
    .name = "hud_relive_world_boss",
    .build = [](Driver&, engine::Scene&) { relive(3, XKiller_Monster, "Mountain King"); },
});

[[maybe_unused]] const bool reliveEscort = registerScreen({
    .name = "hud_relive_escort",
    .build = [](Driver&, engine::Scene&) { relive(4, 0, ""); },
});

}  // namespace
