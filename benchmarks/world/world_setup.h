#pragma once

// What the world benchmarks share: the offscreen window, the tables of two sample maps and the records of roles.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/map_trap_tables.h"
#include "data/monster_table.h"
#include "data/skill_effect_table.h"
#include "data/skill_tree_suit_tables.h"
#include "features/services/game_services.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/scene.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "world/core/world.h"
#include "world/map/point_2d.h"
#include "world/units/monster.h"
#include "world/units/moving_unit.h"
#include "world/units/object_manager.h"
#include "world/units/scene_unit.h"

namespace bench {

inline bool setUp() {
    static const bool ok = [] {
        engine::WindowConfig config;
        config.headless = true;
        if (!engine::Director::getInstance()->init(config)) return false;
        const auto tables = std::filesystem::temp_directory_path() / "mirewood_frame_tables";
        std::filesystem::create_directories(tables / "xmllib");
        std::ofstream(tables / "xmllib/map.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<map id=\"10102\" name=\"Fen Field\" type=\"0\" "
               "url=\"data/mapground/10102\" music=\"\" auto_hook=\"0\" enter_level=\"1\" ignore_cd=\"0\" "
               "monster_mask=\"0\" character_mask=\"0\" row=\"8\" col=\"15\" width=\"4400\" "
               "height=\"2200\"/>\n<map id=\"10201\" name=\"Mirehold\" type=\"0\" url=\"data/mapground/10201\" "
               "music=\"\" auto_hook=\"0\" enter_level=\"1\" ignore_cd=\"0\" monster_mask=\"0\" character_mask=\"0\" "
               "row=\"8\" col=\"15\" width=\"4224\" height=\"2112\"/>\n</root>\n";
        auto* files = engine::FileUtils::Instance();
        files->setResourceRoot(MIREWOOD_CONTENT_DIR);
        files->setSearchPaths({tables.string() + "/", std::string(MIREWOOD_CONTENT_DIR) + "/"});
        data::XGameConfigXml::Instance()->loadXml();
        data::XMapXml::Instance()->loadXml();
        data::XMonsterXml::Instance()->loadXml();
        data::XSkillTreeXml::Instance()->loadXml();
        data::XSkillEffectXml::Instance()->loadXml();
        return true;
    }();
    return ok;
}

inline proto::p_map_role role(int id, XPoint2D tile) {
    proto::p_map_role r;
    r.m_role_id = id;
    r.m_role_name = "行者" + std::to_string(id);
    r.m_pos.m_tx = tile.x;
    r.m_pos.m_ty = tile.y;
    r.m_pos.m_dir = 4;
    r.m_hp = r.m_max_hp = 100;
    r.m_move_speed = 352;
    r.m_skin.m_category = 1 + id % 3;
    r.m_faction_id = 1;
    r.m_level = 10;
    return r;
}

/// The crowd as players make it: a quarter of the units monsters of the map's two kinds, each showing its greeting
/// bubble, and players of three countries and three looks, three of every four in one of twenty families (most of
/// them members, a few heads, elders and stewards), every other one with a title (the three text titles of the table
/// and its three picture titles alike), every tenth at a stall under one of twenty names.
struct Mixed {
    static constexpr int kFamilies = 20;
    static constexpr int kStallNames = 20;
    static constexpr int kTitles = 6;  // 1, 4 and 6 are texts, 2, 3 and 5 pictures
    /// Whether the i-th unit of the crowd is a monster.
    static bool monster(int i) { return i % 4 == 3; }
};

/// The plates of the p-th player of the crowd.
inline void mixPlates(proto::p_map_role& r, int p) {
    static const char* const kFamilyNames[Mixed::kFamilies] = {
        "Mossbrook",   "Fen Wardens", "Reed Hall",  "Ash Lantern",  "Willow Oath", "Iron Heron", "Mirehold",
        "Blue Pike",   "Stone Ferry", "Lotus Gate", "Old Causeway", "Red Marsh",   "Grey Crane", "Ninefold",
        "Dawn Rowers", "Bramble",     "Silver Eel", "Lamp Keepers", "East Dyke",   "Quiet Pool"};
    static const char* const kStallNames[Mixed::kStallNames] = {
        "Cheap potions",   "Herbs and roots", "Swords for sale", "Best prices",    "Rare gems",
        "Buying ore",      "Silk and cloth",  "Pet eggs here",   "Fishing gear",   "All for 1 silver",
        "Bows and arrows", "Old scrolls",     "Horse feed",      "Selling mounts", "Lucky charms",
        "Tea and cakes",   "Armour mending",  "Spare parts",     "Good deals",     "Closing soon"};
    r.m_faction_id = 1 + p % 3;
    r.m_skin.m_category = 1 + (p / 3) % 3;
    if (p % 4 != 0) {
        const int family = (p * 7) % Mixed::kFamilies;
        r.m_family_id = 1 + family;
        r.m_family_name = kFamilyNames[family];
        r.m_family_post = p % 97 == 1 ? 1 : p % 31 == 2 ? 2 : p % 13 == 5 ? 3 : 5;
    }
    if (p % 2 == 1) r.m_titles = {1 + (p / 2) % Mixed::kTitles};
    if (p % 10 == 9) {
        r.m_status = 5;  // stalling
        r.m_stall_name = kStallNames[(p / 10) % Mixed::kStallNames];
    }
}

inline proto::p_map_monster monsterRecord(int id, int i, XPoint2D tile) {
    proto::p_map_monster m;
    m.m_monster_id = id;
    m.m_type_id = i % 2 == 0 ? 5001 : 5002;
    m.m_name = i % 2 == 0 ? "Wild Boar" : "Hill Bandit";
    m.m_skin.m_category = i % 2 == 0 ? 3001 : 3002;
    m.m_pos.m_tx = tile.x;
    m.m_pos.m_ty = tile.y;
    m.m_pos.m_dir = 4;
    m.m_hp = m.m_max_hp = 100;
    m.m_move_speed = 352;
    m.m_level = 10;
    return m;
}

/// The family posts' texts that a family plate adds to the family's name.
class PostTexts : public features::GameServices {
public:
    std::string text(int id) const override {
        static const char* const kPosts[] = {"", " Head", " Elder", " Steward", " Guard", " Member", " Apprentice"};
        return id > 11005200 && id <= 11005206 ? kPosts[id - 11005200] : std::string{};
    }
};

/// The world of a map in a new scene, which runs from the next frame on, the map loaded, with the own role at `own` and
/// the roles that `place(i)` puts, `count` of them; null when there is no offscreen window. closeWorld() ends it.
/// With `mixed`, the units are the mixed crowd's (`Mixed`).
inline XWorld* openWorld(int mapId, XPoint2D own, int count, const std::function<XPoint2D(int)>& place,
                         bool mixed = false) {
    if (!setUp()) return nullptr;
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    XWorld* world = XWorld::Instance();
    scene->addChild(world->rootNode());
    world->_mapId = mapId;
    world->_mapType = 0;
    std::vector<proto::p_active_jump_point> none;
    world->loadMapByID(mapId, none);
    world->_mapReady = true;
    boost::intrusive_ptr<proto::m_map_enter_toc> enter(new proto::m_map_enter_toc);
    enter->m_role = role(1, own);
    static PostTexts posts;
    features::setGameServices(mixed ? &posts : nullptr);
    for (int i = 0, players = 0; i < count; ++i) {
        if (mixed && Mixed::monster(i)) {
            enter->m_monsters.push_back(monsterRecord(100000 + i, i / 4, place(i)));
            continue;
        }
        enter->m_roles.push_back(role(100 + i, place(i)));
        if (mixed) mixPlates(enter->m_roles.back(), players++);
    }
    auto* objects = ObjectManager::Instance();
    objects->setMapEnterMessage(enter);
    objects->createMyCharacter();
    objects->createCharacters();
    objects->createMonsters();
    return world;
}

/// The units leave and the world's scene gives way to an empty one.
inline void closeWorld() {
    ObjectManager::Instance()->leaveGame();
    XWorld::Instance()->rootNode()->removeFromParent(false);
    auto* director = engine::Director::getInstance();
    director->replaceScene(engine::Scene::create());
    director->stepFrame(0);
}

/// The crowd of the frame benchmarks: `count` players within `spread` tiles of `centre` (so all on screen), the
/// camera on the centre of a 960 x 640 screen, the ground loaded in the background as in the game.
inline XWorld* openCrowd(int mapId, XPoint2D centre, int spread, int count, bool mixed = false) {
    const int side = 2 * spread + 1;
    XWorld* world = openWorld(
        mapId, centre, count,
        [&](int i) {
            return XPoint2D{centre.x - spread + i % side, centre.y - spread + (i / side) % side};
        },
        mixed);
    if (world == nullptr) return nullptr;
    world->camera().setScreenSize(960, 640);
    world->camera().setCameraPosition(world->tile2map(centre.x, centre.y));
    XMapTileLayer::_loadTileAsync = true;
    return world;
}

/// A few tiles to and fro around the unit's own place.
inline std::vector<XPoint2D> stroll(const XPoint2D& at, int i) {
    const int d = (i % 2 == 0) ? 1 : -1;
    return {{at.x + d, at.y}, {at.x + 2 * d, at.y + d}, {at.x + d, at.y + d}, at};
}

/// Sets every unit that stands still walking again, but for those at their stalls; a monster whose greeting
/// bubble has gone shows it again, as every monster does in the first seconds on a map.
inline void keepWalking(int round) {
    auto* objects = ObjectManager::Instance();
    for (const auto& [id, unit] : objects->characters()) {
        if (!unit->isMoving() && unit->status() != kStatusStalling) unit->setPath(stroll(unit->tile(), id + round));
    }
    for (const auto& [id, monster] : objects->monsters()) {
        if (!monster->isMoving()) monster->setPath(stroll(monster->tile(), id + round));
        const auto* data = data::XMonsterXml::Instance()->getData(monster->monsterType());
        if (data != nullptr && !data->bubbles.empty() && monster->nameNode()->getChildByTag(kBubbleTag) == nullptr) {
            monster->bubble(data->bubbles[std::size_t(id + round) % data->bubbles.size()], data->bubble_showtime,
                            data->bubble_delaytime);
        }
    }
}

}  // namespace bench
