#pragma once

// The unit records that the world's tests put on a map: a level-10 role of the first class in country 1, and a
// monster of the sample's first look, both facing down and walking at 250 pixels a second.

#include <string>

#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"

namespace world_testing {

inline proto::p_map_role roleRecord(int id, int x, int y) {
    proto::p_map_role record;
    record.m_role_id = id;
    record.m_role_name = "role" + std::to_string(id);
    record.m_pos.m_tx = x;
    record.m_pos.m_ty = y;
    record.m_pos.m_dir = 4;
    record.m_hp = record.m_max_hp = 100;
    record.m_move_speed = 352;
    record.m_skin.m_category = 1;
    record.m_faction_id = 1;
    record.m_level = 10;
    return record;
}

inline proto::p_map_monster monsterRecord(int id, int type, int x, int y) {
    proto::p_map_monster record;
    record.m_monster_id = id;
    record.m_type_id = type;
    record.m_pos.m_tx = x;
    record.m_pos.m_ty = y;
    record.m_pos.m_dir = 4;
    record.m_hp = record.m_max_hp = 50;
    record.m_move_speed = 352;
    record.m_name = "monster";
    record.m_skin.m_category = 3001;
    return record;
}

}  // namespace world_testing
