#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "app/shell/login/login_mirewood.h"
#include "foundation/message_dispatcher.h"
#include "hud/frame/main_ui.h"
#include "hud/panels/hud_world.h"
#include "journeys/new_role.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "platform/engine/scheduler.h"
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
#include "server/core/world.h"
#include "ui/panel.h"
#include "world/core/world.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

constexpr int kReturns = 10;

/// The HUD has finished loading and the own character stands on the map.
bool playing() {
    auto* hud = XMainUI::instance;
    return hud != nullptr && hud->_state == XMainUIState_Playing && hud->_loadingStep > 100 &&
           ObjectManager::Instance()->getMyCharacter() != nullptr;
}

/// What a session of play could leave behind once the player is back at the login screen.
struct Leftovers {
    std::size_t nodes = 0;
    std::size_t textures = 0;
    std::size_t timers = 0;
    std::size_t subscriptions = 0;
    bool operator==(const Leftovers&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Leftovers& l) {
    return out << l.nodes << " nodes, " << l.textures << " textures, " << l.timers << " timers, " << l.subscriptions
               << " subscriptions";
}

Leftovers leftovers() {
    engine::TextureCache::getInstance()->purgeUnusedTextures();
    return {engine::Node::liveCount(), engine::TextureCache::getInstance()->textureCount(),
            engine::Director::getInstance()->getScheduler().timerCount(),
            CMessageDispatcher::Instance()->registrationCount()};
}

class PlayJourney : public ::testing::Test {
protected:
    void SetUp() override {
        journey.launch();
        // The shell's scene may still be that of an earlier journey in this process: the login layer tells.
        ASSERT_TRUE(driver.waitFor([] { return loginScreen() != nullptr; }, kUpdateFrames, "the login screen"));
        journey.pointServicesAtServer();
        driver.step(2);
    }

    /// A new account and its first role, through the opening story into the world.
    void registerAndCreate() {
        ASSERT_NO_FATAL_FAILURE(registerByHand(driver, "ramblerA1", "fenlight7"));
        ASSERT_NO_FATAL_FAILURE(createRole(journey));
        ASSERT_TRUE(driver.tapPicture("data/mainui/skipall1.png"));
        ASSERT_TRUE(driver.waitFor(playing, kReplyFrames, "the map"));
    }

    /// The remembered account logs in again and its role enters the world.
    void returnToPlay() {
        journey.pointServicesAtServer();
        driver.step(25);
        ASSERT_TRUE(driver.tapPicture("start1.png"));
        ASSERT_TRUE(
            driver.waitFor([] { return loginScreen()->serverNode()->isVisible(); }, kReplyFrames, "the server panel"));
        ASSERT_TRUE(driver.tapPicture("regenter1.png"));
        ASSERT_TRUE(journey.waitForScene(XGameScene_Game, kReplyFrames));
        ASSERT_TRUE(driver.waitFor(playing, kReplyFrames, "the map"));
    }

    /// Passes the welcome and closes the first mission's dialog, which greet a new role, when they are open.
    void closeGreeting() {
        driver.step(48);
        if (driver.findPicture("data/mainui/welcome1.png") != nullptr) {
            ASSERT_TRUE(driver.tapPicture("data/mainui/welcome1.png"));
            driver.step(48);
        }
        if (driver.findPicture(kCloseNormal) != nullptr) {
            ASSERT_TRUE(driver.tapPicture(kCloseNormal));
        }
    }

    /// A tap on the ground walks the own character a few tiles.
    void walkByTap() {
        ASSERT_NO_FATAL_FAILURE(closeGreeting());
        const XPoint2D start = ObjectManager::Instance()->getMyCharacter()->tile();
        driver.tap(engine::Vec2{700, 200});
        ASSERT_TRUE(driver.waitFor(
            [start] {
                auto* own = ObjectManager::Instance()->getMyCharacter();
                return own != nullptr && (own->tile().x != start.x || own->tile().y != start.y);
            },
            48, "the first steps"));
    }

    /// Walks to the tile, so that each log-out leaves the same ground in view.
    void walkTo(XHudTile tile) {
        ASSERT_NO_FATAL_FAILURE(closeGreeting());
        XHudWorld::current().moveTo(tile);
        ASSERT_TRUE(driver.waitFor(
            [tile] {
                const auto& world = XHudWorld::current();
                return world.ownTile().x == tile.x && world.ownTile().y == tile.y && world.ownPath().empty();
            },
            24 * 20, "the walk"));
    }

    void logOut() {
        XHudWorld::current().logout();
        ASSERT_TRUE(journey.waitForScene(XGameScene_Login, 24));
        // Ground tiles of the last map may still be loading in the background; they end with their loads.
        ASSERT_TRUE(driver.waitFor([] { return engine::TextureCache::getInstance()->pendingAsyncCount() == 0; },
                                   24 * 60, "the background loads"));
        driver.step(24);
    }

    JourneyFixture journey;
    Driver& driver = journey.driver();
};

TEST_F(PlayJourney, TenReturnsToTheWorldLeaveNothingBehind) {
    ASSERT_NO_FATAL_FAILURE(registerAndCreate());
    EXPECT_EQ(XWorld::Instance()->_mapId, 10101);
    EXPECT_FALSE(ObjectManager::Instance()->npcs().empty());
    ASSERT_NO_FATAL_FAILURE(walkByTap());
    ASSERT_NO_FATAL_FAILURE(logOut());
    EXPECT_EQ(ObjectManager::Instance()->getMyCharacter(), nullptr) << "the log-out clears the units";

    // Each return walks to one of two tiles in turn. The first two returns load what every later one reuses; from
    // then on a return must leave behind what the return before the last one did.
    constexpr XHudTile kWest{18, 11};
    constexpr XHudTile kEast{22, 12};
    std::vector<Leftovers> left;
    for (int i = 1; i <= kReturns; ++i) {
        ASSERT_NO_FATAL_FAILURE(returnToPlay()) << "return " << i;
        ASSERT_NO_FATAL_FAILURE(walkTo(i % 2 ? kWest : kEast)) << "return " << i;
        ASSERT_NO_FATAL_FAILURE(logOut()) << "return " << i;
        left.push_back(leftovers());
    }
    for (int i = 4; i < kReturns; ++i) EXPECT_EQ(left[i], left[i - 2]) << "return " << i + 1;
}

TEST_F(PlayJourney, AReturningRoleStandsWhereItWalkedBeforeItLoggedOut) {
    ASSERT_NO_FATAL_FAILURE(registerAndCreate());
    constexpr XHudTile kAway{22, 12};
    ASSERT_NO_FATAL_FAILURE(walkTo(kAway));
    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_NO_FATAL_FAILURE(returnToPlay());
    EXPECT_EQ(XWorld::Instance()->_mapId, 10101);
    const XHudTile here = XHudWorld::current().ownTile();
    EXPECT_EQ(here.x, kAway.x);
    EXPECT_EQ(here.y, kAway.y);
    // The saved state holds the place too, so that it outlives a restart of the server.
    const auto savedTile = [&] {
        server::World saved(journey.server().world().folder());
        if (!saved.load()) return XHudTile{};
        const auto roles = saved.rolesOf("ramblerA1");
        if (roles.empty()) return XHudTile{};
        return XHudTile{static_cast<int>(roles[0].number("tx")), static_cast<int>(roles[0].number("ty"))};
    };
    EXPECT_TRUE(driver.waitFor(
        [&] {
            const XHudTile tile = savedTile();
            return tile.x == kAway.x && tile.y == kAway.y;
        },
        kReplyFrames, "the stored place"));
}

TEST_F(PlayJourney, ATapOnAPlateOfTheHudStaysOnTheHud) {
    ASSERT_NO_FATAL_FAILURE(registerAndCreate());
    ASSERT_NO_FATAL_FAILURE(closeGreeting());
    auto* own = ObjectManager::Instance()->getMyCharacter();
    const XPoint2D start = own->tile();
    // The icon bar's strip and the role head's plate lie over the map and claim no touch themselves; a tap on a bare
    // part of them (the strip's middle, the plate's lower right corner) walks nowhere.
    struct Plate {
        const char* picture;
        engine::Vec2 at;  // within the picture's window box, 0 to 1 from its lower left corner
    };
    for (const Plate& plate : {Plate{"data_uiframe_mainui_activitys.png", {0.5f, 0.5f}},
                               Plate{"data_uiframe_mainui_role.png", {0.9f, 0.12f}}}) {
        SCOPED_TRACE(plate.picture);
        engine::Node* node = driver.findPicture(plate.picture);
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
        driver.tap(
            engine::Vec2{box.origin.x + box.size.width * plate.at.x, box.origin.y + box.size.height * plate.at.y});
        driver.step(24);
        EXPECT_TRUE(own->getRunPath().empty());
        EXPECT_TRUE(own->tile().x == start.x && own->tile().y == start.y);
    }
    ASSERT_NO_FATAL_FAILURE(walkByTap());  // the ground still takes a tap
}

TEST_F(PlayJourney, TheSwordInTheVillageLightsItsAuraAndKeepsAutoBattleOn) {
    ASSERT_NO_FATAL_FAILURE(registerAndCreate());
    ASSERT_NO_FATAL_FAILURE(closeGreeting());
    auto* own = ObjectManager::Instance()->getMyCharacter();
    auto* sword = XMainUI::instance->_buttonHook;
    ASSERT_NE(sword, nullptr);
    const engine::Node* aura = nullptr;
    for (const auto& child : sword->getChildren()) {
        if (child->getLocalZOrder() < 0) aura = child.get();
    }
    ASSERT_NE(aura, nullptr);
    ASSERT_FALSE(own->hook());
    // No monster stands in the village: the tap still turns auto-battle on, and the ring round the sword says so.
    driver.tap(*sword);
    driver.step(24);
    EXPECT_TRUE(own->hook()) << "the tap on the sword went through to the ground";
    EXPECT_TRUE(aura->isVisible());
}

TEST_F(PlayJourney, TheJumpPointLeadsToTheFieldAndItsMonsters) {
    ASSERT_NO_FATAL_FAILURE(registerAndCreate());
    ASSERT_NO_FATAL_FAILURE(closeGreeting());
    const auto jumps = XHudWorld::current().jumpPoints();
    ASSERT_FALSE(jumps.empty());
    XHudWorld::current().moveTo(jumps.front().tile);
    ASSERT_TRUE(driver.waitFor([] { return XWorld::Instance()->_mapId == 10102 && playing(); }, 24 * 30, "the field"));
    EXPECT_FALSE(ObjectManager::Instance()->monsters().empty());
}

}  // namespace
}  // namespace mirewood_test
