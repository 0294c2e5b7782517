/*
 * Decides at the start of a touch whether it belongs to the map, and acts when it ends. The start
 * picks the unit under the finger into _selectXSprite; the end passes that unit to tapUnit, or
 * calls tapGround when there is none. _touchId ties the two together, so the end of another touch
 * is ignored. Without an own character a tap does nothing.
 */
#include "world/input/world_touch_event.h"

#include <cmath>

#include "data/game_config.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "platform/engine/event_dispatcher.h"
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
#include "world/core/world.h"
#include "world/core/world_hud.h"
#include "world/units/combat_effect.h"
#include "world/units/object_manager.h"

namespace {
constexpr float kMoveSlop = 5;
constexpr int kTextStallLevel = 11000557;
constexpr int kTextOwnStall = 11000601;
constexpr int kStallViewReach = 8;
constexpr int kTapMarkTag = 10000;

bool stalling(int status) {
    return status == kStatusStalling || status == kStatusStallSitting;
}

XPoint2D mapPointOf(engine::Touch* touch) {
    engine::Vec2 point = touch->getLocation();
    const engine::Vec2 map = XWorld::Instance()->screen2map(point);
    return {static_cast<int>(map.x), static_cast<int>(map.y)};
}
}  // namespace

WorldTouchEvent* WorldTouchEvent::Instance() {
    // The initialiser runs once, on the first call, and the static pointer keeps the layer for the
    // rest of the run. init registers the touch listener, so touches can arrive from then on.
    static engine::Ptr<WorldTouchEvent> layer = [] {
        auto* created = engine::make<WorldTouchEvent>();
        created->init();
        return engine::Ptr<WorldTouchEvent>(created);
    }();
    return layer.get();
}

bool WorldTouchEvent::init() {
    if (!XLayer::init()) return false;
    registerTouchListener(true);
    return true;
}

bool WorldTouchEvent::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    _touchId = touch->getId();
    // A map id of -1 means that no map is entered; until there is one and loading has reached 100,
    // the touch is refused.
    if (XWorld::Instance()->_mapId == -1 || worldHud().loadingProgress() < 100) return false;
    // The HUD's plates, bars and trackers lie over the map without claiming touches of their own; a tap on one of
    // them stays on the HUD.
    if (worldHud().coversPoint(touch->getLocation())) return false;
    // The ground under a button that went with its click takes the quick taps after it and drops them: the second
    // tap of a double tap on the guide's Begin would walk away from the first mission's talk.
    if (_tapGuard.began(touch->getLocation(), this, true)) return true;
    nav::closeHudAttributes();
    _moved = false;
    // Any touch that the map accepts ends following, before it is known whether it hits a unit or
    // the ground.
    if (MyCharacter* own = ObjectManager::Instance()->getMyCharacter()) own->setFollow(false);
    const XPoint2D p = mapPointOf(touch);
    // The unit is picked at the press and not at the release, so one that walks away under the
    // finger is still the one tapped.
    _selectXSprite = ObjectManager::Instance()->selectXSprite(p.x, p.y);
    return true;
}

void WorldTouchEvent::ccxTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 d = touch->getDelta();
    // The slop is held against each single step and not the whole path: a step of 6 sets the flag,
    // while several steps of 4 do not.
    if (std::fabs(d.x) > kMoveSlop || std::fabs(d.y) > kMoveSlop) _moved = true;
}

void WorldTouchEvent::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch->getId() != _touchId || worldHud().loadingProgress() < 100) return;
    _touchId = -1;
    if (_tapGuard.ended(touch->getLocation())) return;
    if (ObjectManager::Instance()->getMyCharacter()) {
        // A unit destroyed since the press has cleared this pointer, and the tap then counts as
        // one on the ground.
        if (_selectXSprite) {
            tapUnit(_selectXSprite);
        } else {
            tapGround(touch);
        }
    }
    _moved = false;
}

void WorldTouchEvent::tapUnit(XGSprite* unit) {
    MyCharacter* c = ObjectManager::Instance()->getMyCharacter();
    // The target is set before kind and status are looked at, so a dead character or a unit
    // without an action below still becomes the target.
    MyCharacter::setTarget(unit);
    switch (unit->kind()) {
        case XSU_Character:
        case XSU_SettingRole: {
            if (unit->status() == kStatusDead) return;
            c->moveTo(unit->tile(), 0, {});
            if (!stalling(unit->status())) {
                c->beginAttack(unit, 0, false);
                return;
            }
            // The cast gives null for a unit that is not an XCharacter; the stall then opens with
            // an empty name.
            auto* owner = dynamic_cast<XCharacter*>(unit);
            if (XRoleCache::Instance()->_role.m_attr.m_level <
                data::XGameConfigXml::Instance()->openUI.ViewStall.level) {
                // The checks run from the strictest down: the level first, then the reach, then
                // the own stall. At a distance of 7 the stall opens at once; at 8 the character
                // runs there, unless it keeps a stall itself and gets the toast.
                features::toastText(kTextStallLevel);
            } else if (MyCharacter::checkDistance(c->tile(), unit->tile()) < kStallViewReach) {
                nav::openOtherStall(unit->id(), owner ? owner->stallName() : std::string());
            } else if (!stalling(c->status())) {
                c->runToStall(owner);
            } else {
                features::toastText(kTextOwnStall);
            }
            return;
        }
        case XSU_Monster:
        case XSU_Pet:
        case XSU_ServerNpc:
            c->beginAttack(unit, 0, false);
            return;
        case XSU_Npc:
            c->runToNpc(dynamic_cast<XNpc*>(unit));
            return;
        case XSU_Collect:
            c->runToCollect(dynamic_cast<XCollection*>(unit));
            return;
        default:
            return;
    }
}

void WorldTouchEvent::tapGround(engine::Touch* touch) {
    MyCharacter* c = ObjectManager::Instance()->getMyCharacter();
    const XPoint2D p = mapPointOf(touch);
    XWorld* world = XWorld::Instance();
    const XPoint2D tile = world->map2tile(p.x, p.y);
    world->clearMoveWayPoints();
    // A dead, stalling or held character stays where it is, but the old way points are already
    // gone, and the hook is still switched off and the mark still shown.
    if (c->status() != kStatusDead && !stalling(c->status()) && !c->isHeld()) c->moveTo(tile, 0, {});
    c->setHook(false);
    // The mark uses the tapped point and not the tile, so it appears exactly under the finger.
    Effect::Instance()->showSceneEffect("walkclick", p, false, kTapMarkTag);
}
