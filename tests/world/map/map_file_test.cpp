/*
 * Tests how a map is loaded, how tiles and pixels convert, and how free tiles and paths are found.
 * Most tests build their bytes with MapContent, while one goes through the map manager and a real
 * file. The fixture gives the map class a surroundings object whose rules and unit lists the tests
 * change between calls, so one loaded map can be asked again under new conditions.
 */
#include "world/map/map_file.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <filesystem>

#include "platform/engine/files/file_utils.h"
#include "world/map/map_content.h"
#include "world/map/map_manager.h"

namespace fs = std::filesystem;

namespace {

// The map table and the units, as a test sets them.
class Surroundings : public XMapSurroundings {
public:
    // Starts with default rules. A test empties the optional to act as a map without a record.
    std::optional<XMapSearchRules> rules = XMapSearchRules{};
    std::vector<XPoint2D> monsters;
    std::vector<XPoint2D> characters;

    std::optional<XMapSearchRules> searchRules(int) const override { return rules; }
    void appendMonsterTiles(std::vector<XPoint2D>& tiles) const override {
        tiles.insert(tiles.end(), monsters.begin(), monsters.end());
    }
    void appendCharacterTiles(std::vector<XPoint2D>& tiles) const override {
        tiles.insert(tiles.end(), characters.begin(), characters.end());
    }
};

class MapFileTest : public testing::Test {
protected:
    // The pointer is set on the class, not on one map, so every map a test creates uses it. It is
    // cleared afterwards because the object it points to dies with the fixture.
    void SetUp() override { XMapMCM::setSurroundings(&_surroundings); }
    void TearDown() override { XMapMCM::setSurroundings(nullptr); }

    // Uses EXPECT because the fatal ASSERT macros can't be used in a function that returns a
    // value. After a failed load the map is still returned and the test runs on.
    XMapMCM load(const MapContent& content) {
        XMapMCM map;
        EXPECT_TRUE(map.loadFromContent(content.bytes));
        return map;
    }

    Surroundings _surroundings;
};

TEST_F(MapFileTest, ReadsEveryFieldOfTheFile) {
    auto masks = filled(3, 2);
    masks[2][1] = 0x21;
    // The length 10 is given so that the string keeps the bytes after its inner zero. The loader
    // must then report a length of 10 but a text that ends at "Elder".
    const auto content = MapContent::map(10101, -3, masks, {{7, 1, 1, 4, std::string("Elder\0junk", 10)}},
                                         {{3, 2, 1, 10102, "To the fen"}}, 10000000, 9999990);
    XMapMCM map;
    ASSERT_TRUE(map.loadFromFile(content.compressed()));
    EXPECT_EQ(map.mapId(), 10101);
    EXPECT_EQ(map.kind(), -3);
    EXPECT_EQ(map.firstName(), "first");
    EXPECT_EQ(map.secondName(), "second");
    EXPECT_EQ(map.nx(), 3);
    EXPECT_EQ(map.ny(), 2);
    EXPECT_EQ(map.originX(), 0);
    // Origins are stored with 10000000 added: 9999990 in the file reads back as -10.
    EXPECT_EQ(map.originY(), -10);
    // The builder stored (3 + 2) * 44 = 220.
    EXPECT_EQ(map.width(), 220);
    EXPECT_EQ(map.getTileMask({2, 1}), 0x21);
    EXPECT_EQ(map.getTileMask({1, 1}), 1);
    // Tiles outside the grid read as 0, the same as a blocked tile, on the low side and just past
    // the last column.
    EXPECT_EQ(map.getTileMask({-1, 0}), 0);
    EXPECT_EQ(map.getTileMask({3, 0}), 0);
    ASSERT_EQ(map.elements().size(), 1u);
    EXPECT_EQ(map.elements()[0].kind, XMapMCM::kElementNpc);
    EXPECT_EQ(map.elements()[0].textLength, 10);
    EXPECT_EQ(map.elements()[0].text, "Elder");
    ASSERT_EQ(map.jumps().size(), 1u);
    const XMapJump& jump = map.jumps()[0];
    EXPECT_EQ(jump.id, 3);
    EXPECT_EQ((XPoint2D{jump.x, jump.y}), (XPoint2D{2, 1}));
    EXPECT_EQ(jump.targetMap, 10102);
    // The seven filler values 105 to 111 are split in file order, two here and five in the next
    // field.
    EXPECT_EQ(jump.more, (std::array<int, 2>{105, 106}));
    EXPECT_EQ(jump.rest, (std::array<int, 5>{107, 108, 109, 110, 111}));
    EXPECT_EQ(jump.text, "To the fen");
    EXPECT_EQ(jump.link, -1);
}

TEST_F(MapFileTest, RefusesDamagedContent) {
    // One element and one jump, each with a text, make the cuts below pass through each section of
    // the content.
    const auto whole = MapContent::map(1, 0, filled(4, 3), {{1, 0, 0, 4, "a"}}, {{1, 1, 1, 2, "b"}});
    // Cut anywhere, the content is short of what its counts promise.
    for (std::size_t size = 0; size < whole.bytes.size(); ++size) {
        XMapMCM map;
        EXPECT_FALSE(map.loadFromContent({whole.bytes.data(), size})) << size;
    }
    // Overwrites one integer, highest byte first, in a fresh copy, so the damage of one case never
    // reaches the next.
    const auto patched = [&](std::size_t offset, std::int32_t value) {
        MapContent c = whole;
        for (int i = 0; i < 4; ++i) c.bytes[offset + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
        return c;
    };
    // Byte offsets from the layout: id 4, four single bytes and two names of 32 put nx at 72, and
    // three more counts follow. After jumps at 84 come four integers up to 104, 4 * 3 = 12 mask
    // bytes up to 116, and the element's four integers up to 132, where its text length stands.
    // Changing the grid or the element's place in the content moves the last offset.
    constexpr std::size_t kNx = 72, kNy = 76, kElements = 80, kJumps = 84, kFirstText = 132;
    for (const auto& [offset, value] : std::vector<std::pair<std::size_t, std::int32_t>>{{kNx, 0},
                                                                                         {kNy, -1},
                                                                                         {kNx, 65536},
                                                                                         {kElements, 0x7fffffff},
                                                                                         {kJumps, -1},
                                                                                         {kFirstText, -5},
                                                                                         {kFirstText, 0x7ffffff0}}) {
        XMapMCM map;
        EXPECT_FALSE(map.loadFromContent(patched(offset, value).bytes)) << offset << " " << value;
        EXPECT_EQ(map.nx(), 0);
    }
    // A map that already holds tiles must lose them when a later load fails, or callers would go
    // on with the old grid.
    XMapMCM map;
    EXPECT_TRUE(map.loadFromContent(whole.bytes));
    EXPECT_FALSE(map.loadFromContent(patched(kNx, 65536).bytes));
    EXPECT_EQ(map.getTileMask({0, 0}), 0) << "a failed load leaves the map empty";
}

TEST_F(MapFileTest, ContentMustFitTheInflateBuffer) {
    // 320 x 320 tiles fill the buffer past its end; 300 x 300 fit, more tiles than a fixed 65,536 grid would hold.
    XMapMCM map;
    EXPECT_FALSE(map.loadFromFile(MapContent::map(1, 0, filled(320, 320)).compressed()));
    EXPECT_FALSE(map.loadFromFile(std::vector<unsigned char>{1, 2, 3}));
    ASSERT_TRUE(map.loadFromFile(MapContent::map(1, 0, filled(300, 300)).compressed()));
    _surroundings.monsters = {{150, 150}};
    _surroundings.rules = XMapSearchRules{.monsterMask = true};
    // However the cells are numbered, one of these two corners has the index 299 * 300 = 89700, so
    // the search must work beyond 65,535.
    const auto path = map.findPath({299, 0}, {0, 299}, true, 8);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), (XPoint2D{0, 299}));
}

TEST_F(MapFileTest, LoadsThroughTheFileUtilitiesAndAMissingFileGivesNoMap) {
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("map_file_" + std::to_string(::getpid()));
    fs::create_directories(root / "data/mapdata");
    // The lambda is called at once and turns the packed bytes into the string that the write call
    // takes.
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically((root / "data/mapdata/10101.mcm").string(), [] {
        const auto b = MapContent::map(10101, 0, filled(2, 2)).compressed();
        return std::string(b.begin(), b.end());
    }()));
    auto* files = engine::FileUtils::Instance();
    // The file utilities are one shared object, so their root and paths are kept here and put back
    // before the directory is deleted.
    const auto savedRoot = files->getResourceRoot();
    const auto savedPaths = files->getSearchPaths();
    files->setResourceRoot(root.string());
    files->setSearchPaths({""});
    const auto map = XMapManager::Instance()->loadMapMCM(10101);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->mapId(), 10101);
    EXPECT_FALSE(XMapManager::Instance()->loadMapMCM(10102));
    files->setResourceRoot(savedRoot);
    files->setSearchPaths(savedPaths);
    fs::remove_all(root);
}

TEST_F(MapFileTest, ConvertsBetweenTilesAndMapPixels) {
    const XMapMCM map = load(MapContent::map(1, 0, filled(10, 8), {}, {}, 10000400, 10000030));
    // With the origin at (400, 30), a step in x adds (44, 22) and a step in y adds (-44, 22). Tile
    // (3, 5) therefore lies at 400 - 2 * 44 = 312 and 30 + 8 * 22 = 206.
    EXPECT_EQ(map.tilePosToMapPos(0, 0), (XPoint2D{400, 30}));
    EXPECT_EQ(map.tilePosToMapPos(1, 0), (XPoint2D{444, 52}));
    EXPECT_EQ(map.tilePosToMapPos(0, 1), (XPoint2D{356, 52}));
    for (const XPoint2D tile : {XPoint2D{0, 0}, XPoint2D{3, 5}, XPoint2D{9, 7}, XPoint2D{9, 0}}) {
        const XPoint2D p = map.tilePosToMapPos(tile.x, tile.y);
        // One pixel below a tile's position must lead back to that tile, for three corners of the
        // grid as well as inside it.
        EXPECT_EQ(map.mapPosToTilePos(p.x, p.y + 1), tile);
    }
    EXPECT_EQ(map.mapPosToTilePos(-5000, -5000), (XPoint2D{0, 0}));
    EXPECT_EQ(map.mapPosToTilePos(50000, 50000), (XPoint2D{9, 7}));
}

TEST_F(MapFileTest, NearestFreeTile) {
    auto masks = filled(9, 9);
    masks[4][4] = 0;
    masks[2][2] = 9;  // safe
    XMapMCM map = load(MapContent::map(1, 0, masks));

    _surroundings.rules.reset();
    // The first two arguments are the start tile, which is the answer when the map has no record.
    // The last two are the wanted tile.
    EXPECT_EQ(map.getNearstMoveableTile(1, 2, 4, 4), (XPoint2D{1, 2})) << "no map record";
    _surroundings.rules = XMapSearchRules{};
    EXPECT_EQ(map.getNearstMoveableTile(0, 0, 40, -3), (XPoint2D{8, 0})) << "clamped";
    _surroundings.monsters = {{6, 6}, {2, 2}};
    EXPECT_EQ(map.getNearstMoveableTile(0, 0, 6, 6), (XPoint2D{6, 6})) << "monsters don't block without the mask";
    _surroundings.rules = XMapSearchRules{.monsterMask = true};
    EXPECT_EQ(map.getNearstMoveableTile(0, 0, 2, 2), (XPoint2D{2, 2})) << "a unit on a safe tile blocks nothing";
    // The wanted tile is taken, so the search goes on to the ring around it, which begins at the
    // lowest x and y.
    EXPECT_EQ(map.getNearstMoveableTile(0, 0, 6, 6), (XPoint2D{5, 5})) << "first tile of ring 1";
    EXPECT_EQ(map.getNearstMoveableTile(INT_MAX, INT_MIN, 6, 6), (XPoint2D{6, 6})) << "start far off the grid";
    // Here the mask blocks the wanted tile, not a unit, and the ring around it is searched in the
    // same way.
    EXPECT_EQ(map.getNearstMoveableTile(0, 0, 4, 4), (XPoint2D{3, 3}));
    // Inner rows try the near end first; an occupied near end skips the row.
    _surroundings.monsters = {{6, 6}, {5, 5}, {5, 6}, {5, 7}, {6, 5}};
    // In the ring around (6, 6) the whole side x = 5 is taken. In row x = 6 the near end (6, 5) is
    // taken too, so the free (6, 7) isn't tried. The side x = 7 comes next and starts at (7, 5).
    EXPECT_EQ(map.getNearstMoveableTile(0, 0, 6, 6), (XPoint2D{7, 5}));
    _surroundings.characters = {{7, 5}};
    EXPECT_EQ(map.getNearstMoveableTile(0, 0, 6, 6), (XPoint2D{7, 5})) << "characters don't block without the mask";
    _surroundings.rules->characterMask = true;
    // With characters counted, (7, 5) is taken and the next tile on that side is the answer.
    EXPECT_EQ(map.getNearstMoveableTile(0, 0, 6, 6), (XPoint2D{7, 6}));
    // Nothing free anywhere: the start tile.
    XMapMCM walls = load(MapContent::map(1, 0, filled(3, 3, 0)));
    // The start is returned although its own mask is 0, so callers can't take the answer as proof
    // of a free tile.
    EXPECT_EQ(walls.getNearstMoveableTile(1, 1, 2, 2), (XPoint2D{1, 1}));
}

TEST_F(MapFileTest, PathsGoRoundWallsAndUnits) {
    // Column x = 2 is a wall but for y = 4.
    auto masks = filled(5, 5);
    for (int y = 0; y < 4; ++y) masks[2][y] = 0;
    XMapMCM map = load(MapContent::map(1, 0, masks));

    // With the third argument false there is no search: the goal alone comes back, even with a
    // wall in between. A map without a record answers in the same way below.
    EXPECT_EQ(map.findPath({0, 0}, {4, 0}, false, 8), (std::vector<XPoint2D>{{4, 0}}));
    _surroundings.rules.reset();
    EXPECT_EQ(map.findPath({0, 0}, {4, 0}, true, 8), (std::vector<XPoint2D>{{4, 0}}));
    _surroundings.rules = XMapSearchRules{.monsterMask = true};
    const auto path = map.findPath({0, 0}, {4, 0}, true, 8);
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.front(), (XPoint2D{0, 0})) << "the start tile is dropped";
    EXPECT_EQ(path.back(), (XPoint2D{4, 0}));
    // The gap at (2, 4) is the only way through the wall, so it must be on the path.
    EXPECT_NE(std::find(path.begin(), path.end(), XPoint2D{2, 4}), path.end());
    // The goal (-3, 99) becomes (0, 4), which can be reached along the column x = 0.
    EXPECT_TRUE(map.findPath({0, 0}, {-3, 99}, true, 8).size() > 0) << "clamped into the grid";

    // A monster in the only gap leaves no way, and the result is an empty path, not a partial one.
    _surroundings.monsters = {{2, 4}};
    EXPECT_TRUE(map.findPath({0, 0}, {4, 0}, true, 8).empty());
    // The loaded map doesn't follow changes to this vector, so a second map is built with a safe
    // tile in the gap.
    masks[2][4] = 9;
    XMapMCM safe = load(MapContent::map(1, 0, masks));
    EXPECT_FALSE(safe.findPath({0, 0}, {4, 0}, true, 8).empty()) << "a monster on a safe tile is passed";
    // The path would hold just the start tile, and that is dropped. An empty path can therefore
    // mean "already there" as well as "no way".
    EXPECT_TRUE(safe.findPath({3, 3}, {3, 3}, true, 8).empty());
}

// Fixed routes on an 8 x 8 map in tile coordinates, through the finder's swap of the axes.
TEST_F(MapFileTest, KeepsItsRoutesOnAnOpenAndAWalledMap) {
    using Path = std::vector<XPoint2D>;
    XMapMCM open = load(MapContent::map(1, 0, filled(8, 8)));
    // Several routes have equally few steps, so these two fix how ties are settled. They aren't
    // mirror images: the first goes straight and then diagonally, the second has its straight part
    // between two diagonal steps. A change in the order of the directions would show here.
    EXPECT_EQ(open.findPath({0, 0}, {5, 2}, true, 8), (Path{{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 2}}));
    EXPECT_EQ(open.findPath({0, 0}, {2, 5}, true, 8), (Path{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}));
    auto masks = filled(8, 8);
    for (int y = 2; y <= 4; ++y) masks[3][y] = 0;
    XMapMCM walled = load(MapContent::map(1, 0, masks));
    // The path is already on y = 1 at x = 2 and stays there until x = 4. A diagonal step from (3,
    // 1) to (4, 2) would cut past the blocked tile (3, 2).
    EXPECT_EQ(walled.findPath({0, 3}, {6, 3}, true, 8), (Path{{1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 3}}));
}

}  // namespace
