// The HUD's panels and widgets, filled with a sample role of level 32: help, update notice, new-function card,
// settings with its configuration and feedback pages, main menu, NPC dialogs, the map screen on each sample map,
// guide book, auto-battle, tasks, role head, icon bar and skill bar.

#include <gtest/gtest.h>

#include "data/npc_tables.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "features/missions/mission_cache.h"
#include "gallery/gallery.h"
#include "gallery/screens/hud_sample.h"
#include "hud/panels/feedback_page.h"
#include "hud/panels/guide_book.h"
#include "hud/panels/help_panel.h"
#include "hud/panels/hooking_panel.h"
#include "hud/panels/loop_task.h"
#include "hud/panels/main_menu.h"
#include "hud/panels/map_change_splash.h"
#include "hud/panels/new_func_tips.h"
#include "hud/panels/npc_dialog.h"
#include "hud/panels/settings_panel.h"
#include "hud/panels/task_panel.h"
#include "hud/panels/update_notice.h"
#include "hud/panels/world_map.h"
#include "hud/widgets/icon_links.h"
#include "hud/widgets/role_head.h"
#include "hud/widgets/shortcut_bar.h"
#include "hud/widgets/task_tracker.h"
#include "platform/engine/http/http_client.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_server_level_toc.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"
#include "world/map/map_file.h"

namespace {
// The close step of the two feedback screens, which are registered directly. The driver is not
// needed, but the parameter is part of the signature that registerScreen expects.
void closeAll(mirewood_test::Driver&) {
    LayerManager::Instance()->closeAllPanel();
}

/// The sample game standing on a sample map: its size, exits and NPCs come from the map file as the game reads it;
/// the role stands on `own` with a few steps still to walk, and a team member stands on `member`.
class SampleMapWorld : public hud_sample::SampleWorld {
public:
    // Loads the map and then places the role, its path and the team member on it. When the map
    // cannot be loaded it returns false before touching the positions or the path, so the caller
    // must check the result before using the world.
    bool load(int id, XHudTile own, XHudTile member) {
        if (!_map.loadMap(id)) return false;
        _own = own;
        _member = member;
        // One object serves the sample maps in turn, so the steps of the previous map have to go
        // before new ones are added.
        path.clear();
        // Six tiles in a row along x, beginning next to the role: from {18, 11} the path runs from
        // {19, 11} to {24, 11}.
        for (int step = 1; step <= 6; ++step) path.push_back({own.x + step, own.y});
        return true;
    }
    int mapId() const override { return _map.mapId(); }
    int mapWidth() const override { return _map.width(); }
    int mapHeight() const override { return _map.height(); }
    // The map does the conversion, since it knows its own tile layout. ownPixel() and staticNpcs()
    // both go through here, so the role and the NPCs are placed by the same rule.
    XHudTile tileToPixel(XHudTile tile) const override {
        const auto pixel = _map.tilePosToMapPos(tile.x, tile.y);
        return {pixel.x, pixel.y};
    }
    XHudTile ownTile() const override { return _own; }
    XHudTile ownPixel() const override { return tileToPixel(_own); }
    // The coordinates of the exits are passed on as the map file gives them, without
    // tileToPixel(), unlike those of the NPCs below.
    std::vector<XHudJump> jumpPoints() const override {
        std::vector<XHudJump> points;
        for (const auto& jump : _map.jumps()) points.push_back({jump.id, jump.targetMap, {jump.x, jump.y}});
        return points;
    }
    std::vector<XHudNpc> staticNpcs() const override {
        std::vector<XHudNpc> npcs;
        for (const auto& element : _map.elements()) {
            // The map lists elements of several kinds, and those that are not NPCs are skipped.
            // The positions are returned in pixels, as staticNpcs() has no tile form.
            if (element.kind == XMapMCM::kElementNpc) npcs.push_back({element.id, tileToPixel({element.x, element.y})});
        }
        return npcs;
    }
    // The own role comes first, marked as self, then one companion. Both report the loaded map as
    // theirs and give their place in tiles, so the member counts as being on the map shown.
    std::vector<XHudMember> teamMembers() const override {
        return {{.self = true, .mapId = mapId(), .tile = _own}, {.self = false, .mapId = mapId(), .tile = _member}};
    }

private:
    XMapMCM _map;
    // Both positions are kept in tiles and turned into pixels on request, so they need no update
    // when another map is loaded.
    XHudTile _own;
    XHudTile _member;
};

// One gallery screen for one map. `own` and `member` are tiles of that map, so they have to be
// chosen again if the map's layout changes.
struct SampleMapScreen {
    const char* name;
    int map;
    XHudTile own;
    XHudTile member;
};

// The role stands in the village on the square where new roles are born, elsewhere on a road or floor a little way
// from the first exit, so that the exit's name, which the screen writes over its mark, stays clear of the role's.
const SampleMapScreen kSampleMaps[] = {
    {"hud_world_map", 10101, {18, 11}, {24, 14}},
    {"hud_world_map_fen_field", 10102, {14, 22}, {20, 30}},
    {"hud_world_map_mirehold", 10201, {23, 36}, {13, 14}},
    {"hud_world_map_serpent_lake", 10301, {6, 10}, {12, 6}},
    {"hud_world_map_duelling_ring", 10302, {5, 5}, {10, 10}},
    {"hud_world_map_under_palace", 30001, {12, 26}, {20, 8}},
};

// Registers a screen for each row of the table, so a new sample map needs just a new row. The
// build function copies its row, as it runs long after the loop has ended.
[[maybe_unused]] const bool gallerySampleMaps = [] {
    for (const auto& sample : kSampleMaps) {
        mirewood_test::registerScreen({
            .name = sample.name,
            .build =
                [sample](mirewood_test::Driver&, engine::Scene& scene) {
                    // Filling comes before install(), so that the map world is the one in place
                    // when XMap is created, whatever the sample set up before.
                    hud_sample::fill(scene);
                    // Static because install() is given its address, which must stay valid while
                    // the screen is shown. The function is the same for each row, so the screens
                    // share this one object and load() sets it anew each time.
                    static SampleMapWorld world;
                    // A failed load ends the build function here and reports the map's id, so no
                    // world without a map is installed and no map screen opens.
                    ASSERT_TRUE(world.load(sample.map, sample.own, sample.member)) << sample.map;
                    XHudWorld::install(&world);
                    XMap::create()->push();
                },
        });
    }
    return true;
}();
}  // namespace

GALLERY_SCREEN(hud_help) {
    hud_sample::fill(scene);
    // The panel is given its number before it is shown; `scene`, used here without a declaration,
    // comes from the macro.
    auto* help = XHelp::create();
    help->setup(2);
    help->show();
}

GALLERY_SCREEN(hud_update_notice) {
    hud_sample::fill(scene);
    XUpdateNotice::create()->show();
}

GALLERY_SCREEN(hud_new_function) {
    hud_sample::fill(scene);
    showNewFuncTips(1);
}

GALLERY_SCREEN(hud_settings_config) {
    hud_sample::fill(scene);
    XSetting::create()->push();
}

/// The settings on their feedback page.
XFeedback* feedbackPage(engine::Scene& scene) {
    hud_sample::fill(scene);
    auto* settings = XSetting::create();
    settings->push();
    settings->choose(XSetting::EntryFeedback);
    return dynamic_cast<XFeedback*>(settings->page());
}

[[maybe_unused]] static const bool galleryFeedback = mirewood_test::registerScreen({
    .name = "hud_settings_feedback",
    .build =
        [](mirewood_test::Driver&, engine::Scene& scene) {
            if (auto* page = feedbackPage(scene)) {
                // The form for bug reports is selected first, so that the text goes into the input
                // belonging to it.
                page->setCurrentPage(XFeedbackBug);
                page->input()->setString("The bridge east of the mill cannot be crossed since the update.");
            }
        },
    .close = closeAll,
});

[[maybe_unused]] static const bool galleryFeedbackThanks = mirewood_test::registerScreen({
    .name = "hud_settings_feedback_thanks",
    .build =
        [](mirewood_test::Driver&, engine::Scene& scene) {
            // A made-up answer of a successful post, passed straight to the completion handler.
            // The page shows its thanks without this code sending anything.
            engine::HttpResponse sent;
            sent.succeeded = true;
            sent.responseCode = 200;
            if (auto* page = feedbackPage(scene)) page->onfeedPostCompleted(sent);
        },
    .close = closeAll,
});

GALLERY_SCREEN(hud_main_menu) {
    hud_sample::fill(scene);
    // The flag is static, so it can be set before a menu exists; openMainMenu() then builds the
    // menu with it in place.
    XMainMenu::guideBook = true;
    openMainMenu();
}

GALLERY_SCREEN(hud_auto_battle) {
    hud_sample::fill(scene);
    XHooking::create()->push();
}

GALLERY_SCREEN(hud_role_head) {
    hud_sample::fill(scene);
    // The head is placed in the scene itself and not pushed as a panel, so it needs a position,
    // and reset() is called by hand to fill it from the sample role.
    auto* head = XRoleheadLayer::create();
    head->setPosition({10, 440});
    scene.addChild(head);
    head->reset();
    head->setCountryBlink(false, false);
    // The target has 900 of 1500 health, so its bar stands at 60 percent. It is set before
    // UpdateWidget(), which is called directly so that the head takes it up during the build and
    // does not wait for a later update.
    hud_sample::world().currentTarget = {
        .kind = 2, .name = "Marsh Wolf", .level = 30, .hp = 900, .maxHp = 1500, .head = "data/uiframe/head/2.png"};
    head->UpdateWidget(0);
}

GALLERY_SCREEN(hud_icon_bar) {
    hud_sample::fill(scene);
    // The first online reward is taken and the next one is still counting down. The panel data and
    // the sign-in hint go into the role cache before the icon bar is created, so that the bar
    // finds both from the start.
    auto* panel = new proto::m_system_reward_online_reward_panel_toc();
    panel->m_taken = {1};
    panel->m_next_time = 60;
    XRoleCache::Instance()->_onlineRewardPanel = panel;
    XRoleCache::Instance()->_tipSignIn = true;
    scene.addChild(XIconLinksLayer::create());
}

GALLERY_SCREEN(hud_guide_book) {
    hud_sample::fill(scene);
    XGuideBook::create()->push();
}

GALLERY_SCREEN(hud_map_change_splash) {
    hud_sample::fill(scene);
    // lists() gives access to the shared lists, which are replaced as a whole. They must be filled
    // before loadChangeMapSplash() draws on them. The three busts have three names to go with
    // them, while the tips are a list of their own length.
    XMapChangeSplashLayer::lists() = {
        .busts = {1, 2, 3},
        // Upright names, a letter a line, as the start-up configuration gives them.
        .names = {"I\nR\nO\nN", "J\nA\nD\nE", "B\nE\nG\nG\nA\nR"},
        .tips = {"Escort carts pay double at noon.", "Potions cool down after use.",
                 "Join a family to learn its skills.", "The map screen walks you there."}};
    auto* splash = XMapChangeSplashLayer::create();
    scene.addChild(splash, 100);
    splash->loadChangeMapSplash();
}

GALLERY_SCREEN(hud_shortcut_bar) {
    hud_sample::fill(scene);
    // The shortcuts are stored before the bar is made, and refreshGroups() at the end makes the
    // bar take them up.
    hud_sample::holdShortcuts();
    auto* bar = XShortcutLayer::create();
    // The x position comes to 640, which leaves 320 of a width of 960 for the bar.
    bar->setPosition({960 - 320, 0});
    scene.addChild(bar);
    bar->refreshGroups();
}

GALLERY_SCREEN(hud_npc_mission_lines) {
    hud_sample::fill(scene);
    // The record is used without a test, so the id has to exist in the NPC table.
    const auto* npc = data::XNpcXml::Instance()->getNpcBase(1010101);
    // Opens with a single mission and nothing in the third argument, where hud_npc_mission_list
    // passes the NPC's own actions. The two screens differ in that and in the number of missions.
    openNpcDialog(*npc, {{1001, hud_sample::missionRecord(1001, 1, 0)}}, {});
}

// The elder's talk line, his two missions and the row of his own table.
GALLERY_SCREEN(hud_npc_mission_list) {
    hud_sample::fill(scene);
    const auto* npc = data::XNpcXml::Instance()->getNpcBase(1010101);
    openNpcDialog(*npc, {{1001, hud_sample::missionRecord(1001, 1, 0)}, {1002, hud_sample::missionRecord(1002, 2, 0)}},
                  npc->action_id);
}

GALLERY_SCREEN(hud_npc_talk) {
    hud_sample::fill(scene);
    // With neither missions nor actions, the dialog is left with what the NPC has to say.
    openNpcDialog(*data::XNpcXml::Instance()->getNpcBase(1010102), {}, {});
}

GALLERY_SCREEN(hud_task_panel) {
    hud_sample::fill(scene);
    // The missions must be held before the panel is created, as nothing fills it afterwards.
    hud_sample::holdMissions();
    XTask::create()->push();
}

GALLERY_SCREEN(hud_loop_task) {
    hud_sample::fill(scene);
    XLoopTask::create()->show();
}

GALLERY_SCREEN(hud_task_tracker) {
    hud_sample::fill(scene);
    // Held before the tracker is created, for the same reason as in the task panel. The tracker is
    // a plain widget, so it is positioned and added to the scene directly.
    hud_sample::holdMissions();
    auto* tracker = XTaskInfoLayer::create();
    tracker->setPosition({10, 300});
    scene.addChild(tracker);
}

GALLERY_SCREEN(hud_task_card) {
    hud_sample::fill(scene);
    auto* card = XTaskInfoLink::create();
    // The card gets its name and text as arguments, so unlike the tracker it needs no held
    // missions.
    card->setup(1002, 0, "Su Yao", "Kill boars 2/5 in the fields south of Willow Village.");
    card->show();
}
