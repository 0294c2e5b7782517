/*
 * Answers each question of the scene units at the moment of the call by asking the world, its
 * camera, the pad, the HUD, the role cache or the box manager, so no state is kept here. With no
 * map loaded the height is 0, conversions use the base class's rule and every tile counts as on
 * the map. The other tile queries and the path search go straight to the world without that check.
 */
#include "world/core/world_unit_context.h"

#include "features/character/role_cache.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/shared_records/p_role.h"
#include "world/battle/fight_case.h"
#include "world/box9/box9_manager.h"
#include "world/core/world.h"
#include "world/core/world_hud.h"
#include "world/input/dpad.h"
#include "world/input/world_touch_event.h"
#include "world/units/scene_unit.h"

namespace {
XWorld* world() {
    return XWorld::Instance();
}
}  // namespace

engine::Node* XWorldUnitContext::rootNode() const {
    return world()->rootNode();
}

engine::Node* XWorldUnitContext::namePlateLayer() const {
    return world()->namePlateLayer();
}
XMapMCM* XWorldUnitContext::currentMap() const {
    return world()->map();
}
bool XWorldUnitContext::mapReady() const {
    return world()->_mapReady;
}
int XWorldUnitContext::mapId() const {
    return world()->_mapId;
}
int XWorldUnitContext::mapType() const {
    return world()->_mapType;
}
int XWorldUnitContext::mapHeight() const {
    return world()->map() ? world()->map()->height() : 0;
}
// This and map2tile choose between the world's conversion and the base class's by the same test.
// Change both together, or a point converted there and back would pass through two different
// rules.
XPoint2D XWorldUnitContext::tile2map(const XPoint2D& tile) const {
    return world()->map() ? world()->tile2map(tile.x, tile.y) : XUnitContext::tile2map(tile);
}
bool XWorldUnitContext::onMap(const XPoint2D& tile) const {
    return world()->map() == nullptr || world()->onMap(tile);
}
XPoint2D XWorldUnitContext::map2tile(const XPoint2D& point) const {
    return world()->map() ? world()->map2tile(point.x, point.y) : XUnitContext::map2tile(point);
}
bool XWorldUnitContext::isAlphaTile(const XPoint2D& tile) const {
    return world()->isAlphaTile(tile);
}
bool XWorldUnitContext::isSafeTile(const XPoint2D& tile) const {
    return world()->isSafeTile(tile);
}
bool XWorldUnitContext::isPkTile(const XPoint2D& tile) const {
    return world()->isPKTile(tile);
}
bool XWorldUnitContext::isStallTile(const XPoint2D& tile) const {
    return world()->isStallTile(tile);
}
bool XWorldUnitContext::isBoostTile(const XPoint2D& tile) const {
    return world()->isRoleBoostTile(tile);
}
int XWorldUnitContext::isJumpPoint(const XPoint2D& tile) const {
    return world()->isJumpPoint(tile.x, tile.y);
}
// The search gets local copies, so the caller's two tiles stay as they were whatever the world
// does to its arguments.
std::vector<XPoint2D> XWorldUnitContext::findPath(const XPoint2D& from, const XPoint2D& to, bool search) const {
    XPoint2D a = from;
    XPoint2D b = to;
    return world()->findPath(a, b, search);
}
bool XWorldUnitContext::isInScreen(const XGSprite& unit) const {
    return world()->isInScreen(&unit);
}
void XWorldUnitContext::setExpectedNextMap(int mapId) {
    world()->_expectedNextMap = mapId;
}
void XWorldUnitContext::centreCamera(const XPoint2D& mapPoint) {
    world()->camera().setCameraPosition(mapPoint);
}
// The result says that the pad is pressed, not that there is a step: a knob near the centre gives
// true with an offset of 0, 0.
bool XWorldUnitContext::padOffset(XPoint2D& offset) const {
    return DPad::Instance()->getDTile(offset.x, offset.y);
}
bool XWorldUnitContext::storyMode() const {
    return worldHud().storyMode();
}
float XWorldUnitContext::sceneUserSetScale() const {
    return world()->camera().userScale();
}
// Points into the role cache itself, so a write through it changes the one record that the rest of
// the game reads.
proto::p_role* XWorldUnitContext::ownRole() const {
    return &XRoleCache::Instance()->_role;
}

void XWorldUnitContext::storeOwnExtras(int travelLock, const std::string& stallName) {
    auto* cache = XRoleCache::Instance();
    cache->_travelLock = travelLock;
    cache->_stallName = stallName;
}
void XWorldUnitContext::box9Move(const XPoint2D& tile) {
    XBox9Manager::Instance()->move(tile);
}
// Call this while the unit is still whole, since its kind and id are read here. The selection is a
// raw pointer that a touch keeps from its beginning to its end; without this reset the end of the
// touch would use a destroyed unit.
void XWorldUnitContext::unitDestroyed(const XGSprite& unit) {
    if (WorldTouchEvent::_selectXSprite == &unit) WorldTouchEvent::_selectXSprite = nullptr;
    if (unit.kind() == XSU_Monster) FightCase::Instance()->forget(unit.id());
}
