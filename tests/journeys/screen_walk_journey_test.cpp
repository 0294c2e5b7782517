// Every way into a screen that a player finds in play, walked in the assembled game against the local server: each
// button of the HUD and its icon bar, each entry of the main menu and of the role head's menu of another player, and
// each command link that the sample content holds. A way in must open something (a screen, a dialog or a layer over
// the HUD, a walk, a map change or a request to the server) and never answer that the screen is not open yet.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "features/character/role/role_func.h"
#include "hud/frame/main_ui.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/main_menu.h"
#include "hud/widgets/role_head.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
#include "journeys/ways_in.h"
#include "platform/engine/director.h"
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
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "server/handlers/item_store.h"
#include "support/node_finder.h"
#include "ui/layer.h"
#include "ui/layer_manager.h"
#include "world/core/world.h"
#include "world/links/command_link.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

#ifndef MIREWOOD_CONTENT_SOURCES
#error "MIREWOOD_CONTENT_SOURCES names the sources of the sample content"
#endif

namespace mirewood_test {
namespace {

constexpr const char* kNotOpen = "This is not open yet.";
/// How long a way in may take to show what it opens: a request's answer comes back within it.
constexpr int kAnswerFrames = 48;
/// The role's country, whose capital (where stalls are kept) the walk stands in.
constexpr int kCountry = 1;
constexpr int kCapital = 10201;

constexpr const char* kRequest = "a request";

/// The state of the game that a way in changes when it opens something.
struct Scene {
    std::set<const engine::Node*> layers;
    std::size_t requests = 0;
    int mapId = 0;
};

/// What the client asked of the server so far, the heartbeat aside.
std::size_t requestsSoFar(JourneyFixture& journey) {
    std::size_t count = 0;
    for (const auto& received : journey.server().game().received()) {
        if (received.name.find("heartbeat") == std::string::npos) ++count;
    }
    return count;
}

Scene sceneNow(JourneyFixture& journey) {
    Scene now;
    if (auto* root = journey.driver().scene()) {
        forEachNode(*root, [&](engine::Node& node) {
            if (isShown(node) && dynamic_cast<XLayer*>(&node) != nullptr) now.layers.insert(&node);
        });
    }
    now.requests = requestsSoFar(journey);
    now.mapId = XWorld::Instance()->_mapId;
    return now;
}

bool walking() {
    auto* own = ObjectManager::Instance()->getMyCharacter();
    return own != nullptr && (!own->getRunPath().empty() || !XWorld::Instance()->moveWayPoints().empty());
}

/// What changed since `before`, in words; empty when nothing did.
std::string whatOpened(JourneyFixture& journey, const Scene& before) {
    const Scene now = sceneNow(journey);
    for (const auto* layer : now.layers) {
        if (before.layers.count(layer) == 0) return std::string("a layer ") + typeid(*layer).name();
    }
    if (now.mapId != before.mapId) return "a map change";
    if (walking()) return "a walk";
    auto* own = ObjectManager::Instance()->getMyCharacter();
    if (own != nullptr && own->hook()) return "auto-battle";
    if (own != nullptr && own->follow()) return "following the team's leader";
    if (now.requests > before.requests) return kRequest;
    return {};
}

/// Closes every panel of the dialog stack, dialogs too (the stack's own closing of all keeps the dialogs).
void closeEverything() {
    const auto open = LayerManager::Instance()->panels();
    for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->close();
}

bool standsOnAStallTile() {
    auto* own = ObjectManager::Instance()->getMyCharacter();
    return own != nullptr && own->getRunPath().empty() && own->canViewStall();
}

class ScreenWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
            // Past the last main mission of the sample line, at a level that opens every function.
            role.numbers["level"] = 50;
            role.numbers["country"] = kCountry;
            role.numbers["map"] = kCapital;
            role.numbers["tx"] = 27;
            role.numbers["ty"] = 36;
            role.numbers.erase("missions_welcome_due");
            role.texts["missions"] = "1011:2:1:1010:0";
            auto store = server::ItemStore::load(role);
            store.gold = 5000;
            store.silver = 500000;
            store.save(role);
        }));
        driver.step(48);
        settle();
    }

    /// Closes what the last way in opened and stops what it started, so that the next starts from the bare HUD.
    void settle() {
        closeEverything();
        if (auto* skip = driver.findPicture("data/mainui/skipall1.png")) driver.tap(*skip);
        if (auto* own = ObjectManager::Instance()->getMyCharacter()) {
            own->setHook(false);
            own->setFollow(false);
            own->clearMoving();
        }
        XWorld::Instance()->moveWayPoints().clear();
        driver.step(kAnswerFrames);
        closeEverything();
        driver.step(2);
    }

    /// Runs a way in and fails, naming it, when it opens nothing or answers that its screen is not open. A request
    /// alone counts only when nothing else comes of it within the answer's time: a screen that sends from its
    /// constructor and then fails to build must not pass for open.
    void expectOpens(const std::string& name, const std::function<void()>& wayIn) {
        expectOpensOver(sceneNow(journey), name, wayIn);
    }
    void expectOpensOver(const Scene& before, const std::string& name, const std::function<void()>& wayIn) {
        SCOPED_TRACE(name);
        wayIn();
        std::string opened;
        for (int i = 0; i < kAnswerFrames && driver.findText(kNotOpen) == nullptr; ++i) {
            driver.step();
            opened = whatOpened(journey, before);
            if (!opened.empty() && opened != kRequest) break;
        }
        EXPECT_EQ(driver.findText(kNotOpen), nullptr) << name << " answers that it is not open";
        EXPECT_FALSE(opened.empty()) << name << " opens nothing";
        if (opened == kRequest) std::printf("%s: a request and no screen\n", name.c_str());
        ++walked;
        settle();
    }

    /// Taps the shown node that draws the picture.
    void expectPictureOpens(const char* picture) {
        expectOpens(picture, [&] { EXPECT_TRUE(driver.tapPicture(picture)); });
    }

    JourneyFixture journey;
    Driver& driver = journey.driver();
    int walked = 0;
};

TEST_F(ScreenWalk, EveryButtonOfTheHudOpensItsScreen) {
    for (const char* picture : kHudButtons) {
        expectPictureOpens(picture);
    }
    // The role head's PK-mode and country buttons.
    auto* head = XRoleheadLayer::instance;
    ASSERT_NE(head, nullptr);
    std::vector<XButton*> headButtons = buttonsOf(*head, head->targetTouch());
    ASSERT_FALSE(headButtons.empty());
    for (std::size_t i = 0; i < headButtons.size(); ++i) {
        if (!isShown(*headButtons[i])) continue;
        expectOpens("role head button " + std::to_string(i), [&] { driver.tap(*headButtons[i]); });
    }
    // The list of the stalls shows on the capital's stall tiles.
    const XPoint2D stallTile = XWorld::Instance()->getStallTile();
    ASSERT_NE(stallTile.x, 0);
    XHudWorld::current().moveTo({stallTile.x, stallTile.y});
    ASSERT_TRUE(driver.waitFor([] { return standsOnAStallTile(); }, 24 * 30, "the stall tile"));
    expectPictureOpens("data_uiframe_mainui_stall1.png");
}

TEST_F(ScreenWalk, EveryEntryOfTheMainMenuOpensItsScreen) {
    const auto openMenu = [&] {
        engine::Vec2 head;
        ASSERT_TRUE(roleHeadTouch(head));
        driver.tap(head);
        ASSERT_TRUE(driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XMainMenu::kTag) != nullptr; },
                                   24, "the main menu"));
    };
    ASSERT_NO_FATAL_FAILURE(openMenu());
    auto* menu = LayerManager::Instance()->getDialogByTag(XMainMenu::kTag);
    const std::size_t count = buttonsOf(*menu, driver.findPicture(kMainMenuClose)).size();
    ASSERT_GE(count, 16u);
    settle();
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_NO_FATAL_FAILURE(openMenu());
        menu = LayerManager::Instance()->getDialogByTag(XMainMenu::kTag);
        XButton* entry = buttonsOf(*menu, driver.findPicture(kMainMenuClose))[i];
        expectOpensOver(sceneNow(journey), "main menu entry " + std::to_string(i), [&] { driver.tap(*entry); });
    }
}

TEST_F(ScreenWalk, EveryEntryOfTheRoleHeadsMenuOfAnotherPlayerOpensSomething) {
    OtherPlayer other(journey.server(), OtherRole{.prepare = [](server::Role& role) {
                          role.numbers["level"] = 50;
                          role.numbers["country"] = kCountry;
                          role.numbers["map"] = kCapital;
                          role.numbers["tx"] = 29;
                          role.numbers["ty"] = 36;
                      }});
    XCharacterPtr unit;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            unit = ObjectManager::Instance()->getCharacter(other.roleId);
            return unit != nullptr;
        },
        kReplyFrames, "the other player on the map"));
    const auto openMenu = [&] {
        MyCharacter::setTarget(unit.get());
        driver.step(2);
        auto* head = XRoleheadLayer::instance;
        ASSERT_TRUE(isShown(*head->targetTouch()));
        driver.tap(*head->targetTouch());
        ASSERT_TRUE(
            driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XRoleHeadMenu::kTag) != nullptr; }, 24,
                           "the role head's menu"));
    };
    ASSERT_NO_FATAL_FAILURE(openMenu());
    const std::size_t count = buttonsOf(*LayerManager::Instance()->getDialogByTag(XRoleHeadMenu::kTag), nullptr).size();
    ASSERT_GE(count, 6u);
    settle();
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_NO_FATAL_FAILURE(openMenu());
        auto* menu = LayerManager::Instance()->getDialogByTag(XRoleHeadMenu::kTag);
        XButton* entry = buttonsOf(*menu, nullptr)[i];
        expectOpensOver(sceneNow(journey), "role head menu entry " + std::to_string(i), [&] { driver.tap(*entry); });
    }
}

TEST_F(ScreenWalk, EveryCommandLinkOfTheSampleContentLeadsSomewhere) {
    const auto links = contentLinks(MIREWOOD_CONTENT_SOURCES);
    ASSERT_GE(links.size(), 20u);
    for (const auto& link : links) {
        if (!linkLeadsNowhere(link)) expectOpens(link, [&] { event::parse(link); });
    }
}

}  // namespace
}  // namespace mirewood_test
