// Every screen that the game opens has its picture in the gallery. The game's screens are listed by running each
// way the game opens one (every function of the navigation, and the panels that the HUD opens itself) over the sample
// HUD and naming the panels it puts on the dialog stack by their types; each of those types must be among the panels
// that the gallery's screens put up. A route whose screen waits for the server's answer opens nothing here; the screen
// walk of the journeys opens those in play.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/role_cache.h"
#include "gallery/gallery.h"
#include "gallery/screens/hud_sample.h"
#include "game/navigation.h"
#include "hud/panels/guide_book.h"
#include "hud/panels/hooking_panel.h"
#include "hud/panels/main_menu.h"
#include "hud/panels/new_func_tips.h"
#include "hud/panels/settings_panel.h"
#include "hud/panels/task_panel.h"
#include "hud/panels/world_map.h"
#include "hud/tutorial/guide_panels.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/panel.h"

namespace mirewood_test {
namespace {

struct Route {
    const char* name;
    std::function<void()> open;
};

const std::vector<Route>& routes() {
    static const std::vector<Route> all = {
        {"loudspeaker", [] { nav::openLoudspeaker(20030001); }},
        {"team", [] { nav::openTeam(); }},
        {"chat", [] { nav::openChat(); }},
        {"stall list", [] { nav::openStallList(); }},
        {"drop list", [] { nav::openDropList(); }},
        {"big face", [] { nav::openBigFace([](const std::string&) {}); }},
        {"bag", [] { nav::openBag(); }},
        {"depot", [] { nav::openDepot(); }},
        {"piece", [] { nav::openPiece(1); }},
        {"equip level-up", [] { nav::openEquipBoost(1); }},
        {"equip quality-up", [] { nav::openEquipBoost(2); }},
        {"equip wash", [] { nav::openEquipBoost(3); }},
        {"role", [] { nav::openRoleScreen(); }},
        {"role equip group", [] { nav::openRoleEquipGroup(); }},
        {"mental arts", [] { nav::openRoleBoost(1); }},
        {"meridians", [] { nav::openRoleBoost(2); }},
        {"meditation", [] { nav::openRoleBoost(3); }},
        {"needle bag", [] { nav::openNeedleBag(); }},
        {"skills", [] { nav::openSkills(); }},
        {"titles", [] { nav::openTitles(); }},
        {"other role", [] { nav::openOtherRole(100200); }},
        {"target menu", [] { nav::openTargetMenu(100200, "Lin Bo", 1, 1, 480, 400); }},
        {"friends", [] { nav::openFriends(); }},
        {"friend chat", [] { nav::openFriendChat(100200); }},
        {"send flower", [] { nav::openSendFlower(100200, "Lin Bo", 1); }},
        {"mail", [] { nav::openMail(1); }},
        {"family", [] { nav::openFamily(0, 0); }},
        {"family shop", [] { nav::openFamily(10, 0); }},
        {"family list", [] { nav::openFamilyList(); }},
        {"country", [] { nav::openCountry(1, 0); }},
        {"country activities", [] { nav::openCountry(2, 0); }},
        {"country join", [] { nav::openCountrySelect(1); }},
        {"country change", [] { nav::openCountrySelect(2); }},
        {"pk mode", [] { nav::openPkMode(); }},
        {"country chat", [] { nav::openCountryChat(); }},
        {"adventure dungeons", [] { nav::openDungeonHub(1); }},
        {"arena", [] { nav::openDungeonHub(2); }},
        {"world boss", [] { nav::openDungeonHub(3); }},
        {"story dungeon info", [] { nav::openStoryDungeonInfo(1); }},
        {"story chapters", [] { nav::openStoryDungeonChapters(); }},
        {"world boss shop", [] { nav::openWorldBossShop(); }},
        {"activity", [] { nav::openActivity(-1); }},
        {"sign-in", [] { nav::openActivity(0); }},
        {"stamina", [] { nav::openActivity(2); }},
        {"rate", [] { nav::openRate(); }},
        {"daily", [] { nav::openDaily(); }},
        {"tomorrow", [] { nav::openTomorrowReward(); }},
        {"shared reward", [] { nav::openSharedReward(); }},
        {"rank", [] { nav::openRank(); }},
        {"escort", [] { nav::openEscort(); }},
        {"escort from npc", [] { nav::openEscortFromNpc(1002); }},
        {"under palace", [] { nav::openUnderPalace(); }},
        {"mall", [] { nav::openShop(1); }},
        {"draw", [] { nav::openShop(2); }},
        {"recharge", [] { nav::openShop(3); }},
        {"recharge rewards", [] { nav::openShop(4); }},
        {"mystery shop", [] { nav::openMysteryShop(); }},
        {"own stall", [] { nav::openOwnStall(); }},
        {"own stall panel", [] { nav::openOwnStallPanel(); }},
        {"other stall", [] { nav::openOtherStall(100200, "Lin Bo's Stall"); }},
        {"maids", [] { nav::openMaids(); }},
        {"maid formation", [] { nav::openMaidFormation(); }},
        {"maid level-up", [] { nav::openMaidAttributes(1, 2); }},
        {"maid growth", [] { nav::openMaidAttributes(1, 3); }},
        {"maid link", [] { nav::showMaidLink(1); }},
        {"other maids", [] { nav::openOtherMaids(100200, "Lin Bo"); }},
        {"main menu", [] { openMainMenu(); }},
        {"world map", [] { XMap::create()->push(); }},
        {"guide book", [] { XGuideBook::create()->push(); }},
        {"auto-battle", [] { XHooking::create()->push(); }},
        {"settings", [] { XSetting::create()->push(); }},
        {"tasks", [] { XTask::create()->push(); }},
        {"task link",
         [] {
             auto* card = XTaskInfoLink::create();
             card->setup(1003, 1, "Lin Bo", "Travel to the Fen Field");
             card->show();
         }},
        {"welcome", [] { engine::makeInit<XWelcome>()->show(); }},
        {"new function", [] { showNewFuncTips(1); }},
    };
    return all;
}

/// The types of the panels that show now, on the dialog stack and in the scene.
std::set<std::string> shownPanelTypes(Driver& driver) {
    std::set<std::string> types;
    for (const auto& panel : LayerManager::Instance()->panels()) types.insert(typeid(*panel).name());
    if (auto* root = driver.scene()) {
        forEachNode(*root, [&](engine::Node& node) {
            if (auto* panel = dynamic_cast<XPanel*>(&node); panel && isShown(node)) types.insert(typeid(*panel).name());
        });
    }
    return types;
}

TEST(GalleryCoverage, EveryScreenThatTheGameOpensHasAPicture) {
    std::set<std::string> pictured;
    for (const auto& screen : galleryScreens()) {
        Driver driver;
        driver.show([&](engine::Scene& scene) { screen.build(driver, scene); });
        driver.step(screen.settleFrames);
        const auto types = shownPanelTypes(driver);
        pictured.insert(types.begin(), types.end());
    }

    int opening = 0;
    for (const auto& route : routes()) {
        Driver driver;
        std::set<std::string> before;
        driver.show([&](engine::Scene& scene) {
            hud_sample::fill(scene);
            // What the server's first answers set in play: the role's equipment group and the open chapter.
            XRoleCache::Instance()->_role.m_attr.m_cur_equip_group_id = 1;
            XFBData::Instance()->_chosenChapter = 1;
            before = shownPanelTypes(driver);
        });
        route.open();
        driver.step(4);
        bool opened = false;
        for (const auto& type : shownPanelTypes(driver)) {
            if (before.count(type) != 0) continue;
            opened = true;
            EXPECT_EQ(pictured.count(type), 1u)
                << "the route \"" << route.name << "\" opens " << type << ", which has no picture in the gallery";
        }
        opening += opened ? 1 : 0;
    }
    // Most screens open at once; only those that wait for the server open nothing here.
    EXPECT_GT(opening, static_cast<int>(routes().size()) * 3 / 4);
}

}  // namespace
}  // namespace mirewood_test
