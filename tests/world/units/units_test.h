#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/buff_collect_pet_tables.h"
#include "data/country_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "data/map_trap_tables.h"
#include "data/monster_table.h"
#include "data/npc_tables.h"
#include "data/skill_tree_suit_tables.h"
#include "features/services/game_services.h"
#include "foundation/message.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_role.h"
#include "world/support/unit_records.h"
#include "world/units/combat_effect.h"
#include "world/units/object_manager.h"
#include "world/units/unit_context.h"

// The units run on the engine in an offscreen window over the generated sample content, with a world that has an
// open 100 x 100 grid (blocked tiles can be set), and a recorder of what the units send and toast.

namespace units_testing {

/// A world for the units: every tile walkable unless blocked; straight-line paths that stop at a blocked tile.
class TestWorld : public XUnitContext {
public:
    engine::Node* rootNode() const override { return root; }
    bool mapReady() const override { return ready; }
    int mapId() const override { return map; }
    int mapType() const override { return type; }
    int mapHeight() const override { return 4400; }
    /// A map of 100 x 100 tiles.
    bool onMap(const XPoint2D& tile) const override {
        return tile.x >= 0 && tile.y >= 0 && tile.x < 100 && tile.y < 100;
    }
    // This and the three tile queries below look only at their own list. A tile put in blocked
    // affects findPath and none of them.
    bool isAlphaTile(const XPoint2D& tile) const override { return contains(alpha, tile); }
    bool isSafeTile(const XPoint2D& tile) const override { return contains(safe, tile); }
    bool isPkTile(const XPoint2D& tile) const override { return contains(pk, tile); }
    bool isStallTile(const XPoint2D& tile) const override { return contains(stall, tile); }
    bool storyMode() const override { return story; }
    bool hideOthers() const override { return hidden; }
    // The offset is written even when the pad is not held; the return value tells whether it
    // counts.
    bool padOffset(XPoint2D& offset) const override {
        offset = pad;
        return padHeld;
    }
    proto::p_role* ownRole() const override { return role; }
    bool showJoinFaction() const override { return joining; }
    // HUD nodes go under the same root as the rest of the world, and adding one always succeeds.
    bool addToHud(engine::Node* node) override {
        root->addChild(node);
        return true;
    }
    void showDropListButton(bool shown) override { dropButton = shown; }
    // The path leaves out the starting tile. It is empty when from equals to or when the first
    // step is blocked, and it ends short of the target when a later step is.
    std::vector<XPoint2D> findPath(const XPoint2D& from, const XPoint2D& to, bool) const override {
        std::vector<XPoint2D> path;
        XPoint2D at = from;
        while (!(at == to)) {
            // Each comparison gives 0 or 1, so a step moves by at most one tile on each axis:
            // diagonally until one axis lines up, then straight. From (2, 2) to (5, 3) the path is
            // (3, 3), (4, 3), (5, 3). Every step comes nearer to the target, so the loop ends.
            XPoint2D next{at.x + (to.x > at.x) - (to.x < at.x), at.y + (to.y > at.y) - (to.y < at.y)};
            if (contains(blocked, next)) break;
            path.push_back(next);
            at = next;
        }
        return path;
    }

    static bool contains(const std::vector<XPoint2D>& tiles, const XPoint2D& tile) {
        for (const auto& t : tiles) {
            if (t == tile) return true;
        }
        return false;
    }

    engine::Node* root = nullptr;
    bool ready = true;
    int map = 10102;
    int type = 0;
    bool story = false;
    bool hidden = false;
    /// The join-country mission is held.
    bool joining = false;
    XPoint2D pad;
    bool padHeld = false;
    bool dropButton = false;
    proto::p_role* role = nullptr;
    // Empty until a test adds tiles, so by default no tile is special and no path is cut short.
    std::vector<XPoint2D> alpha, safe, pk, stall, blocked;
};

/// Records the messages sent and the toasts shown; texts are their ids.
class Recorder : public features::GameServices {
public:
    // Only the class name is kept, so a test can check which messages went out and in what order,
    // but not their fields.
    void send(nudol::Message& message) override { sent.push_back(message.getClassName()); }
    // A toast made from text 1234 is recorded as "1234", which lets tests compare ids without the
    // text tables.
    std::string text(int id) const override { return std::to_string(id); }
    void toast(const std::string& text) override { toasts.push_back(text); }

    std::vector<std::string> sent;
    std::vector<std::string> toasts;
};

class UnitsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        auto* director = engine::Director::getInstance();
        // The director is shared by the whole process, so a window opened by an earlier suite is
        // used again. If init fails, the assertion leaves this function before any table is
        // loaded.
        if (!director->hasWindow()) {
            engine::WindowConfig config;
            config.headless = true;
            ASSERT_TRUE(director->init(config));
        }
        auto* files = engine::FileUtils::Instance();
        // The loaders below are given no path, so the resource root and the search path have to be
        // set ahead of them.
        files->setResourceRoot(MIREWOOD_CONTENT_DIR);
        files->setSearchPaths({MIREWOOD_CONTENT_DIR});
        data::XGameConfigXml::Instance()->loadXml();
        data::XMonsterXml::Instance()->loadXml();
        data::XNpcXml::Instance()->LoadNpcData();
        data::XBuffXml::Instance()->loadXml();
        data::XCollectXml::Instance()->loadXml();
        data::XItemXml::Instance()->loadXml();
        data::XMapXml::Instance()->loadXml();
        data::XTrapXml::Instance()->loadXml();
        data::XCountryXml::Instance()->loadXml();
    }

    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        world.root = engine::Node::create();
        scene->addChild(world.root);
        // Both effect roots come from the Effect singleton and are hung in each test's new scene.
        // Orders 0 and 20000000 leave room between them for the units' nodes.
        world.root->addChild(Effect::Instance()->lowerRoot(), 0);
        world.root->addChild(Effect::Instance()->upperRoot(), 20000000);
        // The world hands out this pointer, so a test that edits role after SetUp changes what
        // ownRole shows the units.
        world.role = &role;
        role.m_base.m_faction_id = 1;
        role.m_attr.m_level = 10;
        setUnitContext(&world);
        features::setGameServices(&recorder);
        // A frame of zero length lets the engine run once with the new scene without moving time
        // on.
        step(0);
    }

    void TearDown() override {
        // Units and effects go first, while the world and the recorder are still installed for
        // whatever they call on their way out.
        ObjectManager::Instance()->leaveGame();
        Effect::Instance()->destory();
        // Detached before the scene is cleaned up, because the next test's SetUp adds the same two
        // roots to another scene.
        Effect::Instance()->lowerRoot()->removeFromParent(false);
        Effect::Instance()->upperRoot()->removeFromParent(false);
        // The world and the recorder are members of this fixture, so the global pointers to them
        // must not outlast the test.
        setUnitContext(nullptr);
        features::setGameServices(nullptr);
        scene->cleanup();
        // An empty scene takes the place of the test's one, and a zero frame runs before the pool
        // is drained, so the old nodes are let go before the next test starts.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        step(0);
        engine::drainAutoreleasePool();
    }

    static void step(float dt = 1.0f / 24) { engine::Director::getInstance()->stepFrame(dt); }

    /// Runs the object manager's frame `frames` times.
    static void frames(int count, float dt = 1.0f / 24) {
        for (int i = 0; i < count; ++i) {
            // The units are updated before the engine's frame, so that frame already works with
            // their new state. With the default dt, 24 rounds make one second.
            ObjectManager::Instance()->update(dt);
            step(dt);
        }
    }

    /// Runs one unit's frame `count` times (a unit outside the object manager).
    static void run(XGSprite& unit, int count, float dt = 1.0f / 24) {
        for (int i = 0; i < count; ++i) {
            // The same order as in frames, but the object manager is not updated, so units it
            // holds stand still meanwhile.
            unit.update(dt);
            step(dt);
        }
    }

    static proto::p_map_role roleRecord(int id, int x, int y) { return world_testing::roleRecord(id, x, y); }
    static proto::p_map_monster monsterRecord(int id, int type, int x, int y) {
        return world_testing::monsterRecord(id, type, x, y);
    }

    /// Enters a map whose own role stands at (x, y).
    void enterMap(int x, int y) {
        boost::intrusive_ptr<proto::m_map_enter_toc> message(new proto::m_map_enter_toc);
        // Only the own role, with id 7, is filled in; the message's other lists stay as they were
        // constructed.
        message->m_role = roleRecord(7, x, y);
        // A second reference, which keeps the message alive and within the test's reach after this
        // call returns.
        enter = message;
        auto* manager = ObjectManager::Instance();
        // Must come before the create calls, which are given no records of their own.
        manager->setMapEnterMessage(message);
        manager->createMyCharacter();
        manager->createCharacters();
        manager->createMonsters();
        manager->createDropThings();
    }

    // A plain pointer that does not keep the scene alive; it is not to be used once TearDown has
    // replaced the scene.
    engine::Scene* scene = nullptr;
    TestWorld world;
    Recorder recorder;
    proto::p_role role;
    boost::intrusive_ptr<proto::m_map_enter_toc> enter;
};

}  // namespace units_testing
