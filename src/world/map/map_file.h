#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/ref_counted.h"
#include "world/map/map_surroundings.h"
#include "world/map/point_2d.h"
#include "world/path/path_finder.h"

// One loaded map file "data/mapdata/<id>.mcm": the tile grid with the mask of every tile, its placement in map
// pixels, the elements (NPCs) placed on it and its jump points; with the conversions between tiles and map pixels,
// the search for the nearest free tile and the walking paths over the grid.
//
// The file is a zlib stream whose content, at most 102,400 bytes, holds big-endian 32-bit integers: map id, kind
// (its fourth byte), two 32-byte names, nx, ny, the element and jump counts, the origin x and y (stored plus
// 10,000,000), width and height in pixels, nx * ny mask bytes (all y of x = 0 first), the element records (id, tile
// x, tile y, kind, text length, text) and the jump records (twelve ints, the twelfth the text length, then the
// text). A file whose counts or lengths need more bytes than it holds is refused as damaged.

/// A thing placed on a map; kind 4 is an NPC, whose id is the NPC id.
struct XMapElement {
    int id = 0;
    int x = 0;
    int y = 0;
    int kind = 0;
    int textLength = 0;  // as stored
    std::string text;
};

/// A jump point of a map, with the words of its record that the world does not use kept as they were read.
struct XMapJump {
    int id = 0;
    int x = 0;  // tile of the jump point
    int y = 0;
    int targetMap = 0;  // destination map; 1: the server chooses it
    std::array<int, 2> more{};
    int unfilled = 0;  // a word the file does not supply
    std::array<int, 5> rest{};
    int textLength = 0;
    std::string text;
    int link = -1;
    int extra = 0;
};

class XMapMCM : public iPtr {
public:
    static constexpr int kTileWidth = 88;
    static constexpr int kTileHeight = 44;
    static constexpr std::size_t kInflatedLimit = 102400;
    static constexpr int kOriginBias = 10000000;
    static constexpr int kElementNpc = 4;

    /// Where the searches of every map learn the map table's settings and the units' tiles; not owned. Without
    /// surroundings no map has a map-table record, so searches give their plain answers.
    static void setSurroundings(const XMapSurroundings* surroundings);

    /// Reads "data/mapdata/<mapId>.mcm" through the file utilities; false when it is missing, does not inflate,
    /// inflates to more than 102,400 bytes or is damaged. A failed load leaves the map empty.
    bool loadMap(int mapId);
    /// The same from the bytes of a file.
    bool loadFromFile(std::span<const unsigned char> file);
    /// The same from inflated content.
    bool loadFromContent(std::span<const unsigned char> content);

    int mapId() const { return _mapId; }
    std::int8_t kind() const { return _kind; }
    const std::string& firstName() const { return _firstName; }
    const std::string& secondName() const { return _secondName; }
    int nx() const { return _nx; }
    int ny() const { return _ny; }
    int originX() const { return _originX; }
    int originY() const { return _originY; }
    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<XMapElement>& elements() const { return _elements; }
    const std::vector<XMapJump>& jumps() const { return _jumps; }

    XPoint2D tilePosToMapPos(int x, int y) const;
    /// The tile under a map point, clamped into the grid.
    XPoint2D mapPosToTilePos(int px, int py) const;
    /// The tile's mask; 0 for a tile outside the grid.
    int getTileMask(const XPoint2D& tile) const;

    /// The target tile when it is free, else the nearest free tile around it in rings of up to 99 tiles; the start
    /// tile when the map table does not know the map or no ring holds a free tile.
    XPoint2D getNearstMoveableTile(int fx, int fy, int tx, int ty);
    /// The tiles to walk from `from` to `to`, without `from`; just `to` when search is false or the map table does not
    /// know the map; empty when there is no way.
    std::vector<XPoint2D> findPath(const XPoint2D& from, const XPoint2D& to, bool search, int directions);

private:
    enum : std::uint8_t { kOpen = 0, kWall = 1, kOccupied = 2 };

    bool parse(std::span<const unsigned char> content);
    void clear();
    /// Fills the blocked grid for the map table's settings: walls from the masks, then each unit stamped on its
    /// tile unless the tile is safe.
    void stampBlockedGrid(const XMapSearchRules& rules);
    bool inGrid(int x, int y) const { return x >= 0 && x < _nx && y >= 0 && y < _ny; }
    int index(int x, int y) const { return y + x * _ny; }

    int _mapId = 0;
    std::int8_t _kind = 0;
    std::string _firstName;
    std::string _secondName;
    int _nx = 0;
    int _ny = 0;
    int _elementCount = 0;
    int _jumpCount = 0;
    int _originX = 0;
    int _originY = 0;
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _masks;  // index y + x * ny
    std::vector<XMapElement> _elements;
    std::vector<XMapJump> _jumps;
    XPathFinder _pathFinder;

    // Kept between searches so that a search allocates nothing once they have grown.
    std::vector<std::uint8_t> _state;
    std::vector<int> _blocked;
    std::vector<XPoint2D> _unitTiles;
};
