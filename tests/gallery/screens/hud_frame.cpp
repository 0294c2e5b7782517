// The game scene's HUD: its loading screen, the HUD in play with its widgets, a team, missions and skills, the HUD in
// play with another player as its target, a dungeon alarm with the fight-start count, the battle-power counter, and
// the three revive panels.

#include "app/core/app_config.h"
#include "data/game_config.h"
#include "features/character/role_cache.h"
#include "features/social/team/team_cache.h"
#include "gallery/gallery.h"
#include "gallery/screens/hud_sample.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/relive_open.h"
#include "hud/frame/top_layer.h"
#include "hud/widgets/shortcut_bar.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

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

[[maybe_unused]] const bool power = registerScreen({
    .name = "hud_battle_power",
    .build =
        [](Driver&, engine::Scene& scene) {
            playingHud(scene);
            XTopLayer::instance->fightingChangeEffect(1280, 1460, 1.0f);
        },
    .settleFrames = 30,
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
