/*
 * Owns the scene root with its layers and the loaded map, and answers tile questions from the
 * map's grid. The constructor wires the unit code, the camera and the layers together once;
 * loadMapByID then swaps the map and fills the three jump layers anew. Those jump sprites are also
 * the record of the teleports, since isJumpPoint searches them. Map rows count downwards while the
 * scene's y grows upwards, so conversions subtract from the map's height. The first entry of
 * _route is the step being walked, and advanceMoveWayPoints drops it before starting the next.
 */
#include "world/core/world.h"

#include <algorithm>
#include <cstdlib>

#include "data/country_tables.h"
#include "features/character/skills/skill_cache.h"
#include "features/companions/maid_cache.h"
#include "features/items/bag_cache.h"
#include "foundation/saturating.h"
#include "net/game_link.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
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
#include "ui/animation_builders.h"
#include "ui/layer_manager.h"
#include "world/battle/auto_battle.h"
#include "world/battle/fight_case.h"
#include "world/core/world_unit_context.h"
#include "world/map/map_manager.h"
#include "world/units/combat_effect.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace {
constexpr int kJumpLayerZ = 1;
constexpr int kUpperEffectZ = 20000000;
constexpr int kNamePlateZ = kUpperEffectZ - 1;
constexpr float kJumpFrameTime = 0.13f;
constexpr const char* kJumpAnimation = "chuansongdian";
// These two masks have to stay equal to those in isStallTile and isRoleBoostTile, or the tiles
// picked here would fail those tests.
constexpr int kStallBits = 0x21;
constexpr int kRoleBoostBits = 0x1D;
}  // namespace

XJumpSprite* XJumpSprite::create() {
    auto* sprite = engine::make<XJumpSprite>();
    sprite->init();
    return sprite;
}

XWorld* XWorld::Instance() {
    static XWorld world;
    return &world;
}

XWorld::XWorld() {
    // Being a local static finished before the world itself, the context is destroyed after it and
    // stays valid for as long as the world exists.
    static XWorldUnitContext context;
    setUnitContext(&context);
    setOwnCharacterDriver(XAutoBattle::Instance());
    XMapMCM::setSurroundings(ObjectManager::Instance());
    _root = engine::Node::create();
    _camera.setRoot(_root.get());
    _tiles = XMapTileLayer::create();
    // The ground at -2 lies under the lower effects at 0 and the jump sprites at 1; the name
    // plates and upper effects come far above.
    _root->addChild(_tiles.get(), -2);
    _mapJumps = engine::Node::create();
    _localJumps = engine::Node::create();
    _serverJumps = engine::Node::create();
    for (auto* layer : {_mapJumps.get(), _localJumps.get(), _serverJumps.get()}) {
        layer->setAnchorPoint({0, 0});
        _root->addChild(layer, kJumpLayerZ);
    }
    _root->addChild(Effect::Instance()->lowerRoot(), 0);
    _namePlates = engine::Node::create();
    _namePlates->setAnchorPoint({0, 0});
    _root->addChild(_namePlates.get(), kNamePlateZ);
    _root->addChild(Effect::Instance()->upperRoot(), kUpperEffectZ);
}

void XWorld::update(float dt) {
    XMaidCache::Instance()->updateInfo(dt);
    XSkillCache::Instance()->updata(dt);
    FightCase::Instance()->update(dt);
    ObjectManager::Instance()->update(dt);
    _camera.update(dt);
    _tiles->update(dt);
    // Last: the units of this frame still see the item cool-downs as the frame found them.
    items::XBagCache::Instance()->update(dt);
}

XJumpSprite* XWorld::makeJumpSprite(int x, int y, int target) const {
    auto* sprite = XJumpSprite::create();
    // isJumpPoint and delServerActiveJumps find the sprite by these three fields, not by its
    // position on the screen.
    sprite->tileX = x;
    sprite->tileY = y;
    sprite->target = target;
    // Without the animation the sprite is still made and placed, so the teleport keeps working as
    // a tile even with nothing to see.
    if (engine::Animate* animate = XCreateAnimateByPlists(kJumpAnimation, kJumpFrameTime)) {
        sprite->runAction(engine::RepeatForever::create(animate));
    }
    const XPoint2D p = tile2map(x, y);
    // Flips the row axis: on a map 2000 high, a map point at y 300 is placed at 1700.
    sprite->setPosition(static_cast<float>(p.x), static_cast<float>(sat::sub(_map ? _map->height() : 0, p.y)));
    return sprite;
}

void XWorld::loadMapByID(int mapId, std::vector<proto::p_active_jump_point>& activeJumps) {
    // A missing or damaged file leaves no map: the tile tests fail, paths are empty and the ground stays bare, so
    // that the player sees the map is wrong instead of walking on the previous map's grid.
    _map = XMapManager::Instance()->loadMapMCM(mapId);
    // Kind 0 is an ordinary map; without a map the flag is false.
    _isInstance = _map && _map->kind() != 0;
    _camera.setMapSize(_map ? _map->width() : 0, _map ? _map->height() : 0);
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    // A window without a size yet leaves the camera's screen size as it was.
    if (screen.width > 0 && screen.height > 0) {
        _camera.setScreenSize(static_cast<int>(screen.width), static_cast<int>(screen.height));
    }
    _tiles->loadMapByID(mapId);
    // The new map is drawn as soon as the entry that brings it is handled, not at the next frame's time.
    engine::Director::getInstance()->drawSoon();
    // Emptied before the test for a missing map, so that a failed load does not keep the previous
    // map's teleports.
    for (auto* layer : {_mapJumps.get(), _serverJumps.get(), _localJumps.get()}) layer->removeAllChildren(true);
    if (!_map) return;
    for (const XMapJump& jump : _map->jumps()) {
        _mapJumps->addChild(makeJumpSprite(jump.x, jump.y, jump.targetMap));
    }
    // Looks the jumps up by _mapId and not by the mapId argument, so _mapId has to be set before
    // this method is called.
    addLoaclActiveJumps();
    addServerActiveJumps(activeJumps);
}

void XWorld::addLoaclActiveJumps() {
    if (!_map) return;
    const auto* jumps = data::XCountryXml::Instance()->getLocalJumps(_mapId);
    if (!jumps) return;
    for (const auto& jump : *jumps) _localJumps->addChild(makeJumpSprite(jump.x, jump.y, jump.value));
}

void XWorld::addServerActiveJumps(std::vector<proto::p_active_jump_point>& jumps) {
    if (!_map) return;
    for (const auto& jump : jumps) {
        // A jump point off the map is not placed.
        if (!onMap({jump.m_tx, jump.m_ty})) continue;
        _serverJumps->addChild(makeJumpSprite(jump.m_tx, jump.m_ty, jump.m_target));
    }
}

// Also false without a map, which lets findPath use _map after this test alone.
bool XWorld::onMap(const XPoint2D& tile) const {
    return _map && tile.x >= 0 && tile.x < _map->nx() && tile.y >= 0 && tile.y < _map->ny();
}

void XWorld::delServerActiveJumps(std::vector<proto::p_active_jump_point>& jumps) {
    for (const auto& jump : jumps) {
        for (const auto& child : _serverJumps->getChildren()) {
            auto* sprite = dynamic_cast<XJumpSprite*>(child.get());
            // Position and target must all match, so another jump on the same tile with a
            // different target stays.
            if (sprite && sprite->tileX == jump.m_tx && sprite->tileY == jump.m_ty && sprite->target == jump.m_target) {
                _serverJumps->removeChild(sprite, true);
                // The removal changes the list being walked, so the loop must end here. One listed
                // jump therefore removes at most one sprite.
                break;
            }
        }
    }
}

void XWorld::destroy() {
    FightCase::Instance()->destroy();
    ObjectManager::Instance()->destroy();
    LayerManager::Instance()->closeAllPanel();
    Client::Instance()->resetConnect();
}

XPoint2D XWorld::tile2map(int x, int y) const {
    return _map ? _map->tilePosToMapPos(x, y) : XPoint2D{};
}

XPoint2D XWorld::map2tile(int x, int y) const {
    return _map ? _map->mapPosToTilePos(x, y) : XPoint2D{};
}

engine::Vec2 XWorld::screen2map(engine::Vec2& point) const {
    // Overwrites the caller's point with its position in the root's space. Under a parent, the
    // point is first taken to world space; without one it counts as a world point already.
    point = _root->convertToNodeSpace(_root->getParent() ? _root->getParent()->convertToWorldSpace(point) : point);
    const float height = _map ? static_cast<float>(_map->height()) : 0.0f;
    // The reverse of the flip in makeJumpSprite: with a height of 2000, y 1700 becomes 300.
    return {point.x, height - point.y};
}

std::vector<XPoint2D> XWorld::findPath(XPoint2D& from, XPoint2D& to, bool search) {
    // No way leads off the map, nor from a tile off it.
    if (!onMap(from) || !onMap(to)) return {};
    const XPoint2D n = _map->getNearstMoveableTile(from.x, from.y, to.x, to.y);
    const std::int64_t manhattan = std::llabs(std::int64_t{n.x} - to.x) + std::llabs(std::int64_t{n.y} - to.y);
    const std::int64_t reach =
        std::max(std::llabs(std::int64_t{from.x} - to.x), std::llabs(std::int64_t{from.y} - to.y));
    // A substitute tile is accepted only if its distance to the target, summed over both axes, is
    // below the start's larger axis distance. From (0, 0) to (10, 4) the limit is 10: (9, 7) gives
    // 1 + 3 = 4 and is walked to, (3, 1) gives 7 + 3 = 10 and is refused with an empty path.
    if (n == to || manhattan < reach) return _map->findPath(from, n, search, 8);
    return {};
}

bool XWorld::hasMaskBits(const XPoint2D& tile, int bits) const {
    // Every bit asked for must be set: a mask of 0x20 fails the test for 0x21, as 0x20 & 0x21 is
    // only 0x20. Without a map the answer is false.
    return _map && (_map->getTileMask(tile) & bits) == bits;
}

XPoint2D XWorld::getStallTile() const {
    MyCharacter* own = ObjectManager::Instance()->getMyCharacter();
    if (!_map || !own) return {};
    XPoint2D best;
    int bestDistance = 999999;
    for (int x = 0; x < _map->nx(); ++x) {
        for (int y = 0; y < _map->ny(); ++y) {
            if ((_map->getTileMask({x, y}) & kStallBits) != kStallBits) continue;
            const int d = MyCharacter::checkDistance(own->tile(), {x, y});
            // The strict comparison keeps the first tile found on a tie, which is the one with the
            // smaller x, then the smaller y.
            if (d < bestDistance) {
                bestDistance = d;
                best = {x, y};
            }
        }
    }
    return best;
}

XPoint2D XWorld::getRoleBoostTile() const {
    if (!_map) return {};
    // The characters' tiles, found once rather than by a walk through every character for every tile.
    const int nx = _map->nx();
    const int ny = _map->ny();
    std::vector<XPoint2D> standing;
    ObjectManager::Instance()->appendCharacterTiles(standing);
    // One flag for each tile, stored column after column at x * ny + y: with ny = 80, tile (3, 5)
    // is at 245. The search below must use the same formula.
    std::vector<bool> taken(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), false);
    for (const XPoint2D& tile : standing) {
        // A character standing off the grid would otherwise index outside the vector or mark a
        // wrong tile.
        if (tile.x >= 0 && tile.x < nx && tile.y >= 0 && tile.y < ny) {
            taken[static_cast<std::size_t>(tile.x) * static_cast<std::size_t>(ny) + static_cast<std::size_t>(tile.y)] =
                true;
        }
    }
    std::vector<XPoint2D> free;
    std::vector<XPoint2D> all;
    for (int x = 0; x < nx; ++x) {
        for (int y = 0; y < ny; ++y) {
            if ((_map->getTileMask({x, y}) & kRoleBoostBits) != kRoleBoostBits) continue;
            all.push_back({x, y});
            if (!taken[static_cast<std::size_t>(x) * static_cast<std::size_t>(ny) + static_cast<std::size_t>(y)]) {
                free.push_back({x, y});
            }
        }
    }
    // With every meditation tile taken, an occupied one is picked rather than none.
    const auto& list = free.empty() ? all : free;
    if (list.empty()) return {};
    const float r = static_cast<float>((_random ? _random() : lrand48())) / 2147483648.0f;
    auto index = static_cast<std::size_t>(static_cast<float>(list.size()) * r);
    // The largest draw, 2^31 - 1, rounds up to 2^31 as a float and makes r exactly 1. With 5 tiles
    // the index would then be 5, so it is brought back to 4.
    if (index >= list.size()) index = list.size() - 1;
    return list[index];
}

int XWorld::isJumpPoint(int x, int y) const {
    for (auto* layer : {_mapJumps.get(), _localJumps.get(), _serverJumps.get()}) {
        for (const auto& child : layer->getChildren()) {
            const auto* sprite = dynamic_cast<const XJumpSprite*>(child.get());
            // The first match ends the search, so the order of the layers decides between jumps on
            // one tile. A sprite whose target is 0 looks the same to the caller as no jump.
            if (sprite && sprite->tileX == x && sprite->tileY == y) return sprite->target;
        }
    }
    return 0;
}

void XWorld::setSceneScale(float scale) {
    _root->setScale(scale);
}

namespace {

void startStep(const XWayPoint& step) {
    MyCharacter* own = ObjectManager::Instance()->getMyCharacter();
    if (!own) return;
    // The cast lets the plain int kWayPointStall stand as a case beside the XWP_ values.
    switch (static_cast<int>(step.type)) {
        case XWP_TILE:
            own->moveTo({step.x, step.y}, 0, {});
            break;
        case XWP_NPC:
            own->runToNpc(step.targetId, step.extra);
            break;
        case XWP_COLLECT:
            own->runToCollect(step.targetId, step.x, step.y);
            break;
        case XWP_ROLE_BOOST:
            own->runToRoleBoost(step.map, step.x, step.y);
            break;
        case XWP_MONSTER:
            own->runToMonster(step.targetId, step.x, step.y, step.extra);
            break;
        case XWP_MAP_TILE:
            own->runToMapTile(step.targetId, step.x, step.y);
            break;
        case kWayPointStall:
            own->runToStall(step.map, step.x, step.y);
            break;
        default:
            break;
    }
}

/// Marks the route's step started and starts a copy of it: starting may replace the route the step belongs to.
void startStored(std::vector<XWayPoint>& route) {
    // Reads the first step unchecked, so callers must pass a route that is not empty.
    if (route.front().started) return;
    // Set before the step starts: afterwards the front may belong to a new route, or the route may
    // be empty.
    route.front().started = true;
    const XWayPoint step = route.front();
    startStep(step);
}

}  // namespace

void XWorld::setMoveWayPoints(std::vector<XWayPoint>& route) {
    if (route.empty()) return;
    // The route is copied, so the started mark goes to the stored step and the caller's list stays
    // unmarked.
    _route = route;
    startStored(_route);
}

bool XWorld::advanceMoveWayPoints() {
    if (_route.empty()) return false;
    // For a route of three steps, the first call drops step 1 and starts step 2, the second starts
    // step 3, and the third empties the route and returns false.
    _route.erase(_route.begin());
    if (_route.empty()) return false;
    startStored(_route);
    return true;
}

// Works on the caller's step and does not store it in the world's route; the mark makes a second
// call with the same step do nothing.
void doMove(XWayPoint& step) {
    if (step.started) return;
    step.started = true;
    startStep(step);
}
