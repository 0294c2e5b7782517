/*
 * Runs tests against the real world, object manager and auto battle singletons, with only the
 * services, the HUD and the clock replaced. The suite step writes its own tables to a temporary
 * folder, puts that ahead of the sample content and loads everything. Because the singletons
 * outlive a test, SetUp resets them and lends them the fixture's members, and TearDown takes those
 * back. A test then calls enterMap, runs frames with step, and reads the recorder, the HUD fields
 * or own().
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/buff_collect_pet_tables.h"
#include "data/country_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "data/map_trap_tables.h"
#include "data/mission_tables.h"
#include "data/monster_table.h"
#include "data/npc_tables.h"
#include "data/skill_effect_table.h"
#include "data/skill_tree_suit_tables.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "foundation/message.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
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
#include "protocol/messages/shared_records/p_role.h"
#include "world/battle/auto_battle.h"
#include "world/core/world.h"
#include "world/core/world_hud.h"
#include "world/support/unit_records.h"
#include "world/units/combat_effect.h"
#include "world/units/object_manager.h"

// The world on the engine in an offscreen window over the sample maps: the birth village 10101, the field 10102
// and the capital 10201, with map, jump, NPC and country tables written for them, the other tables of the sample
// content, and a recorder of what the world sends and toasts.

namespace world_testing {

/// Records the messages sent (by class) and the toasts shown; texts are their ids.
class Recorder : public features::GameServices {
public:
    void send(nudol::Message& message) override { sent.push_back(message.getClassName()); }
    std::string text(int id) const override { return std::to_string(id); }
    void toast(const std::string& text) override { toasts.push_back(text); }
    // Matches the whole class name, wherever in the list it stands.
    bool sentAny(const std::string& name) const { return std::find(sent.begin(), sent.end(), name) != sent.end(); }
    // Lets a test forget what entering the map has sent, so that later checks see only what came
    // after.
    void clear() {
        sent.clear();
        toasts.clear();
    }

    std::vector<std::string> sent;
    std::vector<std::string> toasts;
};

// Each answer comes straight from a field that the test sets.
class TestHud : public XWorldHud {
public:
    int loadingProgress() const override { return progress; }
    bool storyMode() const override { return story; }
    int mainMissionId() const override { return mission; }
    bool hpPotionReady() const override { return potionReady; }
    // Only counts the call. The potion stays ready until the test sets potionReady to false, so
    // repeated use shows up as a higher count.
    void useHpPotion() override { ++potions; }

    int progress = 100;
    bool story = false;
    int mission = 0;
    bool potionReady = true;
    int potions = 0;
};

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk when
    // the function returns. An existing file is overwritten.
    std::ofstream(path) << text;
}

/// The tables of the sample maps, ahead of the sample content on the search paths.
inline std::string writeSampleTables() {
    // One folder a process: tests run side by side.
    const auto root = std::filesystem::temp_directory_path() / ("mirewood_world_tables_" + std::to_string(::getpid()));
    // Opens the root element; each table below closes it itself with its last string.
    const char* head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n";
    // The arguments run width, height, row, column, while the element lists row and column first.
    // map(10101, 0, 2816, 1408, 5, 10) gives row 5, col 10, width 2816, height 1408 and the url
    // data/mapground/10101.
    auto map = [](int id, int type, int w, int h, int row, int col) {
        return "<map id=\"" + std::to_string(id) + "\" name=\"m" + std::to_string(id) + "\" type=\"" +
               std::to_string(type) + "\" url=\"data/mapground/" + std::to_string(id) +
               "\" title=\"\" mini_map=\"\" music=\"\" event=\"\" auto_hook=\"0\" enter_level=\"1\" ignore_cd=\"0\" "
               "special_skill=\"0\" monster_mask=\"1\" character_mask=\"0\" monsterlevel=\"1\" row=\"" +
               std::to_string(row) + "\" col=\"" + std::to_string(col) + "\" width=\"" + std::to_string(w) +
               "\" height=\"" + std::to_string(h) + "\"/>\n";
    };
    // Map 30001 is the one with another type, 3 instead of 0; no jump below leads to it.
    writeFile(root / "xmllib/map.xml", head + map(10101, 0, 2816, 1408, 5, 10) + map(10102, 0, 4400, 2200, 8, 15) +
                                           map(10201, 0, 4224, 2112, 8, 15) + map(30001, 3, 900, 700, 3, 3) +
                                           "</root>\n");
    // A direct jump has a pos and an empty passing. The birth village and the capital have no
    // direct link, so their two rows leave pos empty and name 10102 as the map to pass through.
    writeFile(root / "xmllib/map_jump.xml",
              std::string(head) +
                  "<jump from_to=\"10101,10102\" pos=\"34,14\" passing=\"\"/>\n"
                  "<jump from_to=\"10102,10101\" pos=\"1,22\" passing=\"\"/>\n"
                  "<jump from_to=\"10102,10201\" pos=\"54,6\" passing=\"\"/>\n"
                  "<jump from_to=\"10201,10102\" pos=\"23,46\" passing=\"\"/>\n"
                  "<jump from_to=\"10101,10201\" pos=\"\" passing=\"10102\"/>\n"
                  "<jump from_to=\"10201,10101\" pos=\"\" passing=\"10102\"/>\n</root>\n");
    // One NPC stands in 10101 and one in 10201, each with its map repeated in all four places of
    // map_id. The field 10102 has none.
    writeFile(root / "xmllib/npc_base.xml",
              std::string(head) +
                  "<npcbase enable=\"1\" npc_id=\"1010101\" npc_name=\"Elder Wen\" job_id=\"1\" action_id=\"1\" "
                  "plist=\"2001\" "
                  "head=\"2001\" bust=\"2001\" content=\"Welcome.\" bubble=\"\" npc_type=\"1\" "
                  "map_id=\"10101,10101,10101,10101\"/>\n"
                  "<npcbase enable=\"1\" npc_id=\"1020101\" npc_name=\"Steward Gao\" job_id=\"1\" action_id=\"1\" "
                  "plist=\"2002\" "
                  "head=\"2002\" bust=\"2002\" content=\"Welcome.\" bubble=\"\" npc_type=\"1\" "
                  "map_id=\"10201,10201,10201,10201\"/>\n</root>\n");
    // Of the three cities in main_city, only 10201 also has a row in the map table above.
    writeFile(root / "xmllib/faction.xml",
              std::string(head) +
                  "<faction open_taskid=\"1\" open_count=\"3\" tmbz_limit_count_everyday=\"5\" "
                  "main_city=\"10201,20002,20003\" qizisub=\"0.05\" collectid=\"302\" gjbz_openlv=\"30\"/>\n"
                  "<notice notice_dasong=\"a\" notice_xixia=\"b\" notice_dali=\"c\"/>\n<tips text=\"t\"/>\n</root>\n");
    return root.string() + "/";
}

/// The engine in an offscreen window, opened once for the whole program.
inline bool ensureEngine() {
    // The result of init is passed on, so callers can assert on it. With a window already open
    // nothing is set up again.
    auto* director = engine::Director::getInstance();
    if (director->hasWindow()) return true;
    engine::WindowConfig config;
    config.headless = true;
    return director->init(config);
}

class WorldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(ensureEngine());
        auto* files = engine::FileUtils::Instance();
        files->setResourceRoot(MIREWOOD_CONTENT_DIR);
        // The tables must be on disk and their folder on the search paths before the first loader
        // runs. A file not found in the written folder is looked for in the sample content.
        writtenTables() = writeSampleTables();
        files->setSearchPaths({writtenTables(), std::string(MIREWOOD_CONTENT_DIR) + "/"});
        data::XGameConfigXml::Instance()->loadXml();
        data::XMonsterXml::Instance()->loadXml();
        data::XNpcXml::Instance()->LoadNpcData();
        data::XBuffXml::Instance()->loadXml();
        data::XCollectXml::Instance()->loadXml();
        data::XItemXml::Instance()->loadXml();
        data::XMapXml::Instance()->loadXml();
        data::XTrapXml::Instance()->loadXml();
        data::XMapJumpXml::Instance()->loadXml();
        data::XCountryXml::Instance()->loadXml();
        data::XSkillTreeXml::Instance()->loadXml();
        data::XSkillEffectXml::Instance()->loadXml();
    }

    static void TearDownTestSuite() {
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(writtenTables()), ignored);
    }
    // One string for the whole process, handed out by reference so that the suite's setup can
    // assign it and its teardown can read it. The folder's name stays the same within a process,
    // so a later suite writes the tables again after an earlier one has removed them.
    static std::string& writtenTables() {
        static std::string folder;
        return folder;
    }

    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // The world's root belongs to the singleton. It is only lent to this scene, and TearDown
        // detaches it again.
        scene->addChild(XWorld::Instance()->rootNode());
        features::setGameServices(&recorder);
        setWorldHud(&hud);
        auto& role = XRoleCache::Instance()->_role;
        // The cached role is shared by the whole process, so it is blanked first and no value from
        // an earlier test remains.
        role = proto::p_role{};
        role.m_base.m_faction_id = 1;
        // The same id that enterMap gives the role in its entry message, so the cached role and
        // the one on the map are the same.
        role.m_base.m_role_id = 7;
        role.m_attr.m_level = 10;
        role.m_attr.m_category = 1;
        XAutoBattle::Instance()->reset();
        // Auto battle reads the test's own time. The function captures this fixture, which is why
        // TearDown must replace it before the fixture dies.
        XAutoBattle::Instance()->setClock([this] { return now; });
        step(0);
    }

    void TearDown() override {
        // Units and effects are cleared while the recorder and the HUD are still in place.
        ObjectManager::Instance()->leaveGame();
        Effect::Instance()->destory();
        // Way points are kept in the world singleton and would otherwise carry over into the next
        // test.
        XWorld::Instance()->clearMoveWayPoints();
        // Detached ahead of the scene's cleanup, since the next test hangs the same node in a new
        // scene.
        XWorld::Instance()->rootNode()->removeFromParent(false);
        XAutoBattle::Instance()->setClock({});
        features::setGameServices(nullptr);
        setWorldHud(nullptr);
        // A setting changed by one test goes back to its default here.
        worldSettings() = XWorldSettings{};
        scene->cleanup();
        // The scene is swapped for an empty one and a zero frame is run before the pool is
        // drained, so that the old nodes go now and not during the next test.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        step(0);
        engine::drainAutoreleasePool();
    }

    static void step(float dt = 1.0f / 24) { engine::Director::getInstance()->stepFrame(dt); }

    static proto::p_map_role roleRecord(int id, int x, int y) { return world_testing::roleRecord(id, x, y); }
    static proto::p_map_monster monsterRecord(int id, int type, int x, int y) {
        return world_testing::monsterRecord(id, type, x, y);
    }

    /// Enters a map as the map-entry handler does, the own role standing at (x, y).
    void enterMap(int map, int x, int y, std::vector<proto::p_map_monster> monsters = {}) {
        XWorld* world = XWorld::Instance();
        world->_mapId = map;
        // The type comes from the loaded map table, and the row is used without a check, so the id
        // has to be one of the maps written above.
        world->_mapType = data::XMapXml::Instance()->getMapData(map)->type;
        std::vector<proto::p_active_jump_point> none;
        // The map is loaded with an empty list of active jump points.
        world->loadMapByID(map, none);
        // Set only after the load, so the world does not count as ready while its map is still
        // being read.
        world->_mapReady = true;
        boost::intrusive_ptr<proto::m_map_enter_toc> message(new proto::m_map_enter_toc);
        message->m_role = roleRecord(7, x, y);
        // The list was taken by value, so moving it does not touch what the caller holds unless
        // the caller moved it in.
        message->m_monsters = std::move(monsters);
        // Keeps the message alive for the test as well as for the manager.
        enter = message;
        auto* manager = ObjectManager::Instance();
        // Handed over before the create calls, which take no arguments.
        manager->setMapEnterMessage(message);
        manager->createMyCharacter();
        manager->createCharacters();
        manager->createMonsters();
        manager->createNpcs();
    }

    MyCharacter* own() const { return ObjectManager::Instance()->getMyCharacter(); }

    engine::Scene* scene = nullptr;
    Recorder recorder;
    TestHud hud;
    // Time for auto battle moves only when a test changes this; step does not advance it.
    std::int64_t now = 1'000'000;
    boost::intrusive_ptr<proto::m_map_enter_toc> enter;
};

}  // namespace world_testing
