/*
 * Inflates and parses a map, converts between its tiles and pixels and searches its grid. A load
 * passes from file bytes to inflated content to `parse`, which builds a separate map and hands it
 * over only when the whole content holds together; a failure empties this map instead. A search
 * asks the shared surroundings for the map's rules, then restamps the blocked grid from the masks
 * and the units' present tiles. Searches share the map's buffers, so two on the same map must not
 * overlap.
 */
#include "world/map/map_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "foundation/saturating.h"
#include "platform/engine/files/file_utils.h"

namespace {

// One pointer for all maps: its target must outlive their searches, or be replaced by null first.
const XMapSurroundings* g_surroundings = nullptr;

// Both bits must be set: a mask of 9 or 11 is safe, 8 or 1 is not.
constexpr int kSafeBits = 9;
constexpr int kRingLimit = 99;
constexpr std::size_t kNameBytes = 32;
// The least a record takes, its integers with an empty text: 20 bytes here, 48 for a jump.
constexpr std::size_t kElementBytes = std::size_t{5} * 4;
constexpr std::size_t kJumpBytes = std::size_t{12} * 4;

// Reads the inflated content front to back; a read past its end marks the content damaged.
class ContentReader {
public:
    explicit ContentReader(std::span<const unsigned char> data) : _data(data) {}

    bool ok() const { return _ok; }
    std::size_t left() const { return _data.size() - _pos; }

    // Big-endian: 00 00 01 2C gives 300. Damaged content gives 0, so a run of reads can be checked
    // once with `ok()` afterwards.
    std::int32_t integer() {
        if (!take(4)) return 0;
        const unsigned char* p = _data.data() + _pos - 4;
        return static_cast<std::int32_t>(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                         std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]));
    }

    std::span<const unsigned char> bytes(std::size_t count) {
        if (!take(count)) return {};
        return _data.subspan(_pos - count, count);
    }

    /// A text field of `count` bytes, cut at its first zero byte.
    std::string text(std::size_t count) {
        // The whole field is consumed even when the text ends earlier, so the next read starts in
        // the right place.
        const auto field = bytes(count);
        const auto end = std::find(field.begin(), field.end(), 0);
        return std::string(field.begin(), end);
    }

    /// A count of records, each at least `recordBytes` long, that the rest of the content can hold.
    std::optional<std::size_t> count(std::int32_t value, std::size_t recordBytes) {
        // Dividing avoids an overflowing product: with 100 bytes left, five 20-byte records pass
        // and six fail. The bound also limits what the caller reserves.
        if (value < 0 || static_cast<std::size_t>(value) > left() / recordBytes) _ok = false;
        if (!_ok) return std::nullopt;
        return static_cast<std::size_t>(value);
    }

    /// A text length read from the content: it must fit in what is left.
    std::optional<std::size_t> length(std::int32_t value) {
        if (value < 0 || static_cast<std::size_t>(value) > left()) _ok = false;
        if (!_ok) return std::nullopt;
        return static_cast<std::size_t>(value);
    }

private:
    bool take(std::size_t count) {
        if (!_ok || count > left()) {
            _ok = false;
            return false;
        }
        _pos += count;
        return true;
    }

    std::span<const unsigned char> _data;
    std::size_t _pos = 0;
    bool _ok = true;
};

}  // namespace

void XMapMCM::setSurroundings(const XMapSurroundings* surroundings) {
    g_surroundings = surroundings;
}

bool XMapMCM::loadMap(int mapId) {
    const std::string name = "data/mapdata/" + std::to_string(mapId) + ".mcm";
    const std::vector<unsigned char> file = engine::FileUtils::Instance()->getDataFromFile(name);
    if (file.empty()) {
        clear();
        return false;
    }
    return loadFromFile(file);
}

bool XMapMCM::loadFromFile(std::span<const unsigned char> file) {
    // zlib's own inflate: content that does not fit the buffer is an error, not a cut.
    std::vector<unsigned char> content(kInflatedLimit, 0);
    // Goes in as the buffer's capacity and comes back as the inflated length; the resize below
    // cuts off the unused zeros, which would otherwise be parsed as content.
    uLongf size = kInflatedLimit;
    if (file.empty() || uncompress(content.data(), &size, file.data(), static_cast<uLong>(file.size())) != Z_OK) {
        clear();
        return false;
    }
    content.resize(size);
    return loadFromContent(content);
}

bool XMapMCM::loadFromContent(std::span<const unsigned char> content) {
    if (content.size() > kInflatedLimit || !parse(content)) {
        clear();
        return false;
    }
    return true;
}

bool XMapMCM::parse(std::span<const unsigned char> content) {
    ContentReader in(content);
    XMapMCM map;
    map._mapId = in.integer();
    const auto kind = in.bytes(4);
    map._kind = kind.empty() ? std::int8_t{0} : static_cast<std::int8_t>(kind[3]);
    map._firstName = in.text(kNameBytes);
    map._secondName = in.text(kNameBytes);
    map._nx = in.integer();
    map._ny = in.integer();
    map._elementCount = in.integer();
    map._jumpCount = in.integer();
    map._originX = static_cast<int>(static_cast<long long>(in.integer()) - kOriginBias);
    map._originY = static_cast<int>(static_cast<long long>(in.integer()) - kOriginBias);
    map._width = in.integer();
    map._height = in.integer();
    // A map needs at least one tile, and its masks must be in the file; that also bounds the blocked grid.
    if (!in.ok() || map._nx <= 0 || map._ny <= 0) return false;
    // The product of two ints needs 64 bits. Once it is known to fit the content, at most 102,400
    // bytes, every tile index fits an int.
    const long long tiles = static_cast<long long>(map._nx) * map._ny;
    if (tiles > static_cast<long long>(in.left())) return false;
    const auto masks = in.bytes(static_cast<std::size_t>(tiles));
    map._masks.assign(masks.begin(), masks.end());

    const auto elements = in.count(map._elementCount, kElementBytes);
    if (!elements) return false;
    map._elements.reserve(*elements);
    for (std::size_t i = 0; i < *elements && in.ok(); ++i) {
        XMapElement element;
        element.id = in.integer();
        element.x = in.integer();
        element.y = in.integer();
        element.kind = in.integer();
        element.textLength = in.integer();
        // Also refuses a record whose integers ran past the end: the count covered only the fixed
        // parts, and earlier texts may have used up the bytes.
        const auto length = in.length(element.textLength);
        if (!length) return false;
        element.text = in.text(*length);
        map._elements.push_back(std::move(element));
    }

    const auto jumps = in.count(map._jumpCount, kJumpBytes);
    if (!jumps) return false;
    map._jumps.reserve(*jumps);
    for (std::size_t i = 0; i < *jumps && in.ok(); ++i) {
        XMapJump jump;
        jump.id = in.integer();
        jump.x = in.integer();
        jump.y = in.integer();
        jump.targetMap = in.integer();
        for (int& word : jump.more) word = in.integer();
        for (int& word : jump.rest) word = in.integer();
        jump.textLength = in.integer();
        const auto length = in.length(jump.textLength);
        if (!length) return false;
        jump.text = in.text(*length);
        map._jumps.push_back(std::move(jump));
    }
    if (!in.ok()) return false;

    // From here nothing can fail. The fields go over one by one, leaving this map's path finder
    // and search buffers in place.
    _mapId = map._mapId;
    _kind = map._kind;
    _firstName = std::move(map._firstName);
    _secondName = std::move(map._secondName);
    _nx = map._nx;
    _ny = map._ny;
    _elementCount = map._elementCount;
    _jumpCount = map._jumpCount;
    _originX = map._originX;
    _originY = map._originY;
    _width = map._width;
    _height = map._height;
    _masks = std::move(map._masks);
    _elements = std::move(map._elements);
    _jumps = std::move(map._jumps);
    return true;
}

void XMapMCM::clear() {
    _mapId = 0;
    _kind = 0;
    _firstName.clear();
    _secondName.clear();
    _nx = _ny = _elementCount = _jumpCount = 0;
    _originX = _originY = _width = _height = 0;
    _masks.clear();
    _elements.clear();
    _jumps.clear();
}

// One step in tile x moves the point by (44, 22), one in tile y by (-44, 22). With the origin at
// (0, 0), tile (3, 1) lands on (88, 88).
XPoint2D XMapMCM::tilePosToMapPos(int x, int y) const {
    // Worked out wide: tiles from the server or a file may lie far outside the grid.
    const long long dx = static_cast<long long>(x) - y;
    const long long dy = static_cast<long long>(x) + y;
    return {sat::toInt(dx * kTileWidth / 2 + _originX), sat::toInt(dy * kTileHeight / 2 + _originY)};
}

// Undoes the conversion above: for (88, 88) h is 44 and v is 88, so (88 + 44) / 44 = 3 and (88 -
// 44) / 44 = 1.
XPoint2D XMapMCM::mapPosToTilePos(int px, int py) const {
    const long long h = (static_cast<long long>(px) - _originX) / 2;
    const long long v = static_cast<long long>(py) - _originY;
    const auto clampTo = [](long long value, int count) {
        return static_cast<int>(std::max(0LL, std::min(value, static_cast<long long>(count) - 1)));
    };
    return {clampTo((v + h) / kTileHeight, _nx), clampTo((v - h) / kTileHeight, _ny)};
}

int XMapMCM::getTileMask(const XPoint2D& tile) const {
    return inGrid(tile.x, tile.y) ? _masks[index(tile.x, tile.y)] : 0;
}

void XMapMCM::stampBlockedGrid(const XMapSearchRules& rules) {
    const std::size_t tiles = _masks.size();
    _state.resize(tiles);
    for (std::size_t i = 0; i < tiles; ++i) _state[i] = _masks[i] == 0 ? kWall : kOpen;
    if (!g_surroundings) return;
    _unitTiles.clear();
    if (rules.monsterMask) g_surroundings->appendMonsterTiles(_unitTiles);
    if (rules.characterMask) g_surroundings->appendCharacterTiles(_unitTiles);
    // A unit on a safe tile never stands in the way.
    for (const XPoint2D& tile : _unitTiles) {
        if (!inGrid(tile.x, tile.y)) continue;
        const int i = index(tile.x, tile.y);
        // Only open tiles turn occupied; a wall stays a wall, as the ring search treats the two
        // differently.
        if (_state[i] == kOpen && (_masks[i] & kSafeBits) != kSafeBits) _state[i] = kOccupied;
    }
}

XPoint2D XMapMCM::getNearstMoveableTile(int fx, int fy, int tx, int ty) {
    const auto rules = g_surroundings ? g_surroundings->searchRules(_mapId) : std::nullopt;
    if (!rules || _masks.empty()) return {fx, fy};
    tx = std::clamp(tx, 0, _nx - 1);
    ty = std::clamp(ty, 0, _ny - 1);
    stampBlockedGrid(*rules);
    const auto state = [this](int x, int y) { return _state[index(x, y)]; };
    if (state(tx, ty) == kOpen) return {tx, ty};

    // Inside the grid the distance is at most _nx + _ny - 2, so the test fails only for a start
    // outside it. On a 10 x 10 map, (-20, 0) to a found (5, 5) is 30, not below 20, and the
    // clamped target comes back although it is not open.
    const auto take = [&](int x, int y) -> XPoint2D {
        // The start tile comes from the caller and may lie anywhere.
        if (std::llabs(static_cast<long long>(y) - fy) + std::llabs(static_cast<long long>(x) - fx) < _nx + _ny) {
            return {x, y};
        }
        return {tx, ty};
    };
    // Ring k is a square around the target, walked by rising x, and the first open tile wins,
    // whatever its distance from the start. Around (5, 5) ring 1 tries (4, 4), (4, 5), (4, 6),
    // then (5, 4).
    for (int k = 1; k <= kRingLimit; ++k) {
        for (int x = tx - k; x <= tx + k; ++x) {
            if (x < 0 || x >= _nx) continue;
            if (x == tx - k || x == tx + k) {
                for (int y = ty - k; y <= ty + k; ++y) {
                    if (y >= 0 && y < _ny && state(x, y) == kOpen) return take(x, y);
                }
                continue;
            }
            // Inner rows: the near end decides when it is walkable; the far end is tried only past a wall.
            const int near = ty - k;
            if (near < 0 || near >= _ny) continue;
            if (state(x, near) == kOpen) return take(x, near);
            if (state(x, near) == kOccupied) continue;
            const int far = ty + k;
            if (far >= 0 && far < _ny && state(x, far) == kOpen) return take(x, far);
        }
    }
    return {fx, fy};
}

std::vector<XPoint2D> XMapMCM::findPath(const XPoint2D& from, const XPoint2D& to, bool search, int directions) {
    const auto rules = search && g_surroundings ? g_surroundings->searchRules(_mapId) : std::nullopt;
    if (!rules) return {to};
    if (_masks.empty()) return {};
    stampBlockedGrid(*rules);
    // The finder's cell col + row * width is y + x * _ny, the same as `index`, so the states carry
    // over in order. Walls and occupied tiles both become 1.
    _blocked.resize(_state.size());
    std::transform(_state.begin(), _state.end(), _blocked.begin(), [](std::uint8_t s) { return s != kOpen; });

    // The finder's columns are the tiles' y and its rows their x.
    _pathFinder.init(_ny, _nx, _blocked, directions);
    // Clamped because the finder gives no path for a cell outside its grid. A blocked goal is
    // never entered and yields an empty path; the start may itself be blocked.
    const XPoint2D start{std::clamp(from.y, 0, _ny - 1), std::clamp(from.x, 0, _nx - 1)};
    const XPoint2D goal{std::clamp(to.y, 0, _ny - 1), std::clamp(to.x, 0, _nx - 1)};
    const std::vector<XPoint2D> cells = _pathFinder.findpath(start, 5, goal);
    std::vector<XPoint2D> path;
    if (cells.size() > 1) path.reserve(cells.size() - 1);
    // Cell 0 is the start and is left out, so an empty path can also mean that start and goal are
    // the same tile. The coordinates are swapped back here.
    for (std::size_t i = 1; i < cells.size(); ++i) path.push_back({cells[i].y, cells[i].x});
    return path;
}
