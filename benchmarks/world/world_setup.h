#pragma once

// What the world benchmarks share: the offscreen window, the tables of two sample maps and the records of roles.

#include <filesystem>
#include <fstream>
#include <string>

#include "data/game_config.h"
#include "data/map_trap_tables.h"
#include "data/monster_table.h"
#include "data/skill_effect_table.h"
#include "data/skill_tree_suit_tables.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "world/map/point_2d.h"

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

}  // namespace bench
