#pragma once

// The two maps that the map-change runs go between, and the request that takes the own role through a jump point.

#include "net/send.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "world/core/world.h"

namespace mirewood_test {

inline constexpr int kVillage = 10101;
inline constexpr int kField = 10102;

/// Asks to go from the map the own role is on to the other one through its jump point, once the server has heard the
/// role stand beside it (the role may be walking somewhere of its own accord on this side); returns the map asked for.
inline int jumpToTheOtherMap() {
    struct Tile {
        int x;
        int y;
    };
    // Each jump's arrival lies within reach of the way back.
    constexpr Tile kVillageToField{34, 14};
    constexpr Tile kFieldToVillage{1, 22};
    const bool toField = XWorld::Instance()->_mapId == kVillage;
    const Tile& jump = toField ? kVillageToField : kFieldToVillage;
    proto::m_move_walk_tos step;
    step.m_pos.m_tx = jump.x + (toField ? -1 : 1);
    step.m_pos.m_ty = jump.y;
    proto::send(&step);
    proto::m_map_change_map_tos request;
    request.m_map_id = toField ? kField : kVillage;
    request.m_tx = jump.x;
    request.m_ty = jump.y;
    proto::send(&request);
    return request.m_map_id;
}

}  // namespace mirewood_test
