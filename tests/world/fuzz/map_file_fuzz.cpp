// Fuzz target for map files: the input is read both as a whole file (zlib stream) and as inflated content, and
// every map that loads is searched with units standing on the tiles its own records name.

#include <cstddef>
#include <cstdint>
#include <span>

#include "world/map/map_file.h"

namespace {

class RecordedUnits : public XMapSurroundings {
public:
    const XMapMCM* map = nullptr;

    std::optional<XMapSearchRules> searchRules(int mapId) const override {
        if (mapId % 3 == 0) return std::nullopt;
        return XMapSearchRules{.monsterMask = mapId % 2 == 0, .characterMask = true};
    }
    void appendMonsterTiles(std::vector<XPoint2D>& tiles) const override {
        for (const XMapElement& e : map->elements()) tiles.push_back({e.x, e.y});
    }
    void appendCharacterTiles(std::vector<XPoint2D>& tiles) const override {
        for (const XMapJump& j : map->jumps()) tiles.push_back({j.x, j.y});
    }
};

void exercise(XMapMCM& map) {
    static RecordedUnits units;
    units.map = &map;
    XMapMCM::setSurroundings(&units);
    const int nx = map.nx();
    const int ny = map.ny();
    for (const XPoint2D tile : {XPoint2D{0, 0}, XPoint2D{nx - 1, ny - 1}, XPoint2D{-1, ny}, XPoint2D{nx, -1}}) {
        map.getTileMask(tile);
        const XPoint2D point = map.tilePosToMapPos(tile.x, tile.y);
        map.mapPosToTilePos(point.x, point.y);
        map.getNearstMoveableTile(0, 0, tile.x, tile.y);
    }
    for (const XMapJump& jump : map.jumps()) map.getNearstMoveableTile(jump.x, jump.y, jump.y, jump.x);
    map.findPath({0, 0}, {nx - 1, ny - 1}, true, 8);
    map.findPath({nx, 0}, {0, ny}, true, 4);
    XMapMCM::setSurroundings(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    XMapMCM content;
    if (content.loadFromContent(bytes)) exercise(content);
    XMapMCM file;
    if (file.loadFromFile(bytes)) exercise(file);
    return 0;
}
