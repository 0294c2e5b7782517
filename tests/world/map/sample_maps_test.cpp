/*
 * Loads three maps from the content directory and checks that people and jump points on them can
 * be walked to. The fixture points the shared file utilities at that directory and sets
 * surroundings without units, so the tile masks alone decide where a path may go. Both settings
 * are undone after each test.
 */
#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include "platform/engine/files/file_utils.h"
#include "world/map/map_file.h"
#include "world/map/map_manager.h"

namespace {

// Gives default rules for any map id, so the searches really run and don't just return the goal,
// as they would without a record.
class OpenMap : public XMapSurroundings {
public:
    std::optional<XMapSearchRules> searchRules(int) const override { return XMapSearchRules{}; }
    void appendMonsterTiles(std::vector<XPoint2D>&) const override {}
    void appendCharacterTiles(std::vector<XPoint2D>&) const override {}
};

class SampleMapsTest : public testing::Test {
protected:
    void SetUp() override {
        auto* files = engine::FileUtils::Instance();
        // Kept in members because TearDown also runs after a failed ASSERT in the test body, so
        // the settings come back in that case too.
        _root = files->getResourceRoot();
        _paths = files->getSearchPaths();
        files->setResourceRoot(MIREWOOD_CONTENT_DIR);
        files->setSearchPaths({""});
        XMapMCM::setSurroundings(&_open);
    }
    void TearDown() override {
        engine::FileUtils::Instance()->setResourceRoot(_root);
        engine::FileUtils::Instance()->setSearchPaths(_paths);
        XMapMCM::setSurroundings(nullptr);
    }

    std::string _root;
    std::vector<std::string> _paths;
    OpenMap _open;
};

// Every NPC and jump point of the birth map, the field and the capital can be walked to from where roles stand.
TEST_F(SampleMapsTest, EveryNpcAndJumpIsReachable) {
    struct Sample {
        int id;
        XPoint2D standing;
        std::vector<int> targets;
    };
    // Each sample gives a map id, a tile to stand on and the target maps of its jumps. The targets
    // are compared as a list, so their order in the file counts.
    for (const Sample& sample :
         {Sample{10101, {18, 11}, {10102}}, Sample{10102, {3, 22}, {10101, 10201}}, Sample{10201, {23, 43}, {10102}}}) {
        const auto map = XMapManager::Instance()->loadMapMCM(sample.id);
        ASSERT_TRUE(map) << sample.id;
        EXPECT_EQ(map->kind(), 0);
        EXPECT_NE(map->getTileMask(sample.standing), 0);
        std::vector<int> targets;
        std::vector<XPoint2D> places;
        for (const XMapJump& jump : map->jumps()) {
            targets.push_back(jump.targetMap);
            places.push_back({jump.x, jump.y});
        }
        EXPECT_EQ(targets, sample.targets) << sample.id;
        int npcs = 0;
        for (const XMapElement& element : map->elements()) {
            npcs += element.kind == XMapMCM::kElementNpc;
            // Elements of every kind must be reachable, although only the NPCs are counted.
            places.push_back({element.x, element.y});
        }
        EXPECT_GE(npcs, 2) << sample.id;
        for (const XPoint2D place : places) {
            const auto path = map->findPath(sample.standing, place, true, 8);
            // The start tile is dropped from a path, so this also fails when an element or jump
            // lies on the standing tile itself.
            ASSERT_FALSE(path.empty()) << sample.id << ": " << place.x << "," << place.y;
            // The search moves a goal outside the grid to its edge. Comparing the end with the
            // place catches an element or jump placed off the map.
            EXPECT_EQ(path.back(), place);
        }
    }
}

TEST_F(SampleMapsTest, TheBirthMapHasAWallToWalkRound) {
    const auto map = XMapManager::Instance()->loadMapMCM(10101);
    ASSERT_TRUE(map);
    // The road east is cut at (28, 14): the path leaves the road to pass the wall's end.
    EXPECT_EQ(map->getTileMask({28, 14}), 0);
    const auto path = map->findPath({24, 14}, {32, 14}, true, 8);
    ASSERT_FALSE(path.empty());
    // Going straight from x = 24 to x = 32 takes 8 steps, and the start isn't counted, so more
    // than 8 tiles prove a detour.
    EXPECT_GT(path.size(), 8u);
    EXPECT_EQ(map->getTileMask({20, 15}), 0x1D) << "shrine stones";
}

}  // namespace
