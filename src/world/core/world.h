#pragma once

#include <functional>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "platform/engine/node.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "world/map/map_file.h"
#include "world/map/point_2d.h"
#include "world/map/way_point.h"
#include "world/view/camera.h"
#include "world/view/map_tile_layer.h"

namespace proto {
class p_active_jump_point;
}
class XGSprite;

// The map the player stands on: which map and of what kind, its file with the tile grid, the ground, the camera,
// the scene root that every unit, effect and jump sprite is drawn into, and the own character's pending route
// across maps. It answers the tile questions of the rest of the world and runs the world's share of each frame.

/// The map kinds of the map table.
enum XMapType {
    XM_UNDEFINE = -1,
    XM_MAIN_CIYY = 0,
    XM_JHLL = 1,
    XM_FYZQ = 2,
    XM_RWFB = 3,
    XM_XFFB = 4,
    XM_JZFB = 5,
    XM_NGFB = 6,
    XM_ZBFB = 7,
    XM_DG = 8,
    XM_JJC = 9,
    XM_BH = 10,
    XM_THD = 11,
    XM_PEACE = 12,
};

/// A teleport sprite on a tile, with the jump's target (the destination map; 1: the server decides).
class XJumpSprite : public engine::Sprite {
public:
    static XJumpSprite* create();

    int tileX = 0;
    int tileY = 0;
    int target = 0;
};

class XWorld {
public:
    static XWorld* Instance();

    XWorld(const XWorld&) = delete;
    XWorld& operator=(const XWorld&) = delete;

    /// The world's share of a frame: companions, skill cool-downs, fight playback, every unit, camera, ground.
    void update(float dt);
    /// Replaces the map. The map-entry handler sets the map id, kind and name first and map ready afterwards. A map
    /// whose file cannot be loaded leaves the world without a map: no ground, no jumps, no tile passes the tests.
    void loadMapByID(int mapId, std::vector<proto::p_active_jump_point>& activeJumps);
    /// Leaves the world: fights, units, panels and the link to the server end.
    void destroy();

    XPoint2D tile2map(int x, int y) const;
    XPoint2D map2tile(int x, int y) const;
    /// Converts a point of the root node's parent space into the root's space (in place) and returns the map point.
    engine::Vec2 screen2map(engine::Vec2& point) const;
    /// The tiles to walk to `to` (or to the nearest walkable tile when that brings the unit nearer), without `from`.
    std::vector<XPoint2D> findPath(XPoint2D& from, XPoint2D& to, bool search);

    /// Whether the tile lies on the loaded map's grid.
    bool onMap(const XPoint2D& tile) const;
    bool isAlphaTile(const XPoint2D& tile) const { return hasMaskBits(tile, 0x03); }
    bool isSafeTile(const XPoint2D& tile) const { return hasMaskBits(tile, 0x09); }
    bool isStallTile(const XPoint2D& tile) const { return hasMaskBits(tile, 0x21); }
    bool isPKTile(const XPoint2D& tile) const { return hasMaskBits(tile, 0x41); }
    bool isRoleBoostTile(const XPoint2D& tile) const { return hasMaskBits(tile, 0x1D); }

    /// The stall tile nearest to the own character; (0, 0) when there is none or no own character.
    XPoint2D getStallTile() const;
    /// A free meditation tile picked at random, else any meditation tile; (0, 0) when the map has none.
    XPoint2D getRoleBoostTile() const;
    /// The target of the teleport sprite on the tile (map file's first, then local, then server jumps), or 0.
    int isJumpPoint(int x, int y) const;

    void addServerActiveJumps(std::vector<proto::p_active_jump_point>& jumps);
    void delServerActiveJumps(std::vector<proto::p_active_jump_point>& jumps);
    void addLoaclActiveJumps();

    /// Stores a route and starts its first step; an empty route changes nothing.
    void setMoveWayPoints(std::vector<XWayPoint>& route);
    void clearMoveWayPoints() { _route.clear(); }
    /// After a map entry: the step walked is done; the next one, if any, starts. True when one started.
    bool advanceMoveWayPoints();
    std::vector<XWayPoint>& moveWayPoints() { return _route; }

    /// The root's scale (XGame's scene scale), set by the shell.
    void setSceneScale(float scale);
    /// Picks meditation tiles; lrand48 unless a test sets another source of values in 0 .. 2^31 - 1.
    void setRandom(std::function<long()> random) { _random = std::move(random); }

    bool isInScreen(const XGSprite* sprite) const { return sprite != nullptr; }

    XCamera& camera() { return _camera; }
    engine::Node* rootNode() const { return _root.get(); }
    /// Above the units and below the upper effects: the units' name plates.
    engine::Node* namePlateLayer() const { return _namePlates.get(); }
    XMapTileLayer* tileLayer() const { return _tiles.get(); }
    engine::Node* mapJumpLayer() const { return _mapJumps.get(); }
    engine::Node* localJumpLayer() const { return _localJumps.get(); }
    engine::Node* serverJumpLayer() const { return _serverJumps.get(); }
    /// The loaded map file; null before the first map or when its file was missing.
    XMapMCM* map() const { return _map.get(); }

    int _mapId = -1;
    int _mapType = XM_UNDEFINE;
    bool _isInstance = false;
    std::string _mapName;
    int _expectedNextMap = 0;
    bool _mapReady = false;

private:
    XWorld();

    bool hasMaskBits(const XPoint2D& tile, int bits) const;
    XJumpSprite* makeJumpSprite(int x, int y, int target) const;

    XCamera _camera;
    engine::Ptr<engine::Node> _root;
    engine::Ptr<engine::Node> _namePlates;
    engine::Ptr<XMapTileLayer> _tiles;
    engine::Ptr<engine::Node> _mapJumps;
    engine::Ptr<engine::Node> _localJumps;
    engine::Ptr<engine::Node> _serverJumps;
    boost::intrusive_ptr<XMapMCM> _map;
    std::vector<XWayPoint> _route;
    std::function<long()> _random;
};

/// The step that walks to a stall tile on another map and opens the own stall there (after the map manager's
/// types).
inline constexpr int kWayPointStall = 6;

/// Starts a step of a route once, through the own character; a type it does not know is only marked started.
void doMove(XWayPoint& step);
