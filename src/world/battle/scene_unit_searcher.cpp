/*
 * Each search is a single pass over one of ObjectManager's containers that keeps the best unit
 * found so far, and it returns a raw pointer to a unit the manager still holds, or null when
 * nothing fits. Nothing is remembered between calls, so a caller gets the state of that moment.
 * All distances go through checkDistance.
 */
#include "world/battle/scene_unit_searcher.h"

#include <cstdlib>

#include "data/game_config.h"
#include "foundation/saturating.h"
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
#include "world/units/object_manager.h"

// From (2, 3) to (5, 10) the axis differences are 3 and 7, so the distance is 7.
int SceneUnitSearcher::checkDistance(const XPoint2D& a, const XPoint2D& b) {
    return std::max(sat::absDiff(a.x, b.x), sat::absDiff(a.y, b.y));
}

XMonster* SceneUnitSearcher::searchMonster(const XPoint2D& from, int kind) {
    const int reach = data::XGameConfigXml::Instance()->targetDistance;
    XMonster* best = nullptr;
    int bestDistance = 0;
    for (const auto& [id, monster] : ObjectManager::Instance()->monsters()) {
        // A monster with no hit points left is passed over even before its status turns to dead.
        if (!monster || monster->status() == kStatusDead || monster->hp() == 0) continue;
        if (kind != 0 && monster->monsterType() != kind) continue;
        const int d = checkDistance(from, monster->tile());
        // A monster exactly at the reach still counts.
        if (d > reach) continue;
        // The null test comes first, so the starting bestDistance of 0 is never compared.
        if (!best || d < bestDistance) {
            best = monster.get();
            bestDistance = d;
        }
    }
    return best;
}

XCollection* SceneUnitSearcher::searchCollection(const XPoint2D& from, int kind) {
    XCollection* best = nullptr;
    int bestDistance = 0;
    for (const auto& [id, point] : ObjectManager::Instance()->collections()) {
        // The kind must match exactly; 0 is no wildcard here, unlike in searchMonster.
        if (!point || point->gatherKind() != kind) continue;
        const int d = checkDistance(from, point->tile());
        if (!best || d < bestDistance) {
            best = point.get();
            bestDistance = d;
        }
    }
    return best;
}

XGSprite* SceneUnitSearcher::searchOtherEmeny(const XGSprite* current) {
    ObjectManager* objects = ObjectManager::Instance();
    const MyCharacter* own = objects->getMyCharacter();
    XGSprite* best = nullptr;
    int bestDistance = 0;
    for (const auto& [id, monster] : objects->monsters()) {
        if (!monster || monster.get() == current || monster->status() == kStatusDead) continue;
        // Without an own character every distance is 0, and the strict comparison below then keeps
        // the first monster that qualifies.
        const int d = own ? checkDistance(own->tile(), monster->tile()) : 0;
        if (!best || d < bestDistance) {
            best = monster.get();
            bestDistance = d;
        }
    }
    if (best) return best;
    // Characters are a fallback and are not measured: the first match in the container's order is
    // returned.
    for (const auto& [id, character] : objects->characters()) {
        if (character && character.get() != current && character->status() != kStatusDead) return character.get();
    }
    return nullptr;
}
