/*
 * Checks the grid of boxes, 14 tiles to a side, that decides which of the given roles are shown
 * around the own character on the capital map. `init` builds the grid from a list of roles, `move`
 * shifts a window of up to three by three boxes, and `add` and `del` change single roles; before
 * `init` these calls show nobody. Results are read from the object manager's characters, which do
 * not count the own one.
 */
#include "protocol/messages/map_fight/p_map_role.h"
#include "world/box9/box9_manager.h"
#include "world/map/map_manager.h"
#include "world_fixture.h"

namespace world_testing {
namespace {

class Box9Test : public WorldTest {
protected:
    void TearDown() override {
        // The grid lives in a shared instance, and the first test relies on there being none.
        boxes->reset();
        WorldTest::TearDown();
    }
    static proto::p_map_role dummy(int id, int x, int y, int country = 1, int status = 0) {
        proto::p_map_role r = roleRecord(id, x, y);
        r.m_faction_id = country;
        r.m_status = status;
        return r;
    }
    static std::size_t shown() { return ObjectManager::Instance()->characters().size(); }
    XBox9Manager* boxes = XBox9Manager::Instance();
};

TEST_F(Box9Test, NothingHappensBeforeTheGridIsMade) {
    enterMap(10201, 23, 43);
    boxes->enter(23, 43);
    boxes->move({24, 43});
    boxes->add(dummy(100, 23, 40));
    boxes->del(100);
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(boxes->box(0, 0), nullptr);
}

TEST_F(Box9Test, TheWindowOfACornerHoldsFourBoxes) {
    enterMap(10201, 1, 1);
    boxes->init({});
    // x is the column and y the row, listed row by row; the corner has no boxes to its left or
    // above.
    EXPECT_EQ(boxes->nearBox9(0, 0), (std::vector<XPoint2D>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(boxes->nearBox9(2, 2).size(), 9u);
    // A box for every 14 x 14 tiles of the capital.
    const auto map = XMapManager::Instance()->loadMapMCM(10201);
    ASSERT_NE(map, nullptr);
    // Adding 13 rounds up, so a partly filled last box counts: a width of 48 gives 61 / 14 = 4
    // columns.
    EXPECT_EQ(boxes->rows(), (map->ny() + 13) / 14);
    EXPECT_EQ(boxes->columns(), (map->nx() + 13) / 14);
}

TEST_F(Box9Test, OneRoleATileOnlyTheCapitalsCountryOrAStallAndTakenTilesStayTaken) {
    enterMap(10201, 20, 20);
    boxes->init({dummy(100, 21, 21), dummy(101, 21, 21), dummy(102, 22, 20, 2), dummy(103, 23, 20, 2, 5),
                 dummy(104, 24, 20, 0), dummy(105, 25, 20, 9)});
    EXPECT_NE(ObjectManager::Instance()->getCharacter(100), nullptr);
    EXPECT_EQ(ObjectManager::Instance()->getCharacter(101), nullptr);  // the tile is taken
    EXPECT_EQ(ObjectManager::Instance()->getCharacter(102), nullptr);  // another country
    EXPECT_NE(ObjectManager::Instance()->getCharacter(103), nullptr);  // keeps a stall
    EXPECT_EQ(ObjectManager::Instance()->getCharacter(104), nullptr);  // no country
    EXPECT_EQ(ObjectManager::Instance()->getCharacter(105), nullptr);  // a country beyond the list
    boxes->del(100);
    EXPECT_EQ(ObjectManager::Instance()->getCharacter(100), nullptr);
    boxes->add(dummy(106, 21, 21));
    EXPECT_EQ(ObjectManager::Instance()->getCharacter(106), nullptr);  // the quit role's tile is still taken
}

TEST_F(Box9Test, WalkingOneBoxOnChangesOnlyTheBoxesEnteringAndLeaving) {
    // The capital is 48 tiles wide: box columns 0 to 3, all of them on the map.
    enterMap(10201, 2 * 14 + 2, 20);
    // Roles in the columns 1, 2 and 3 of box row 1.
    boxes->init({dummy(102, 1 * 14, 20), dummy(103, 2 * 14, 20), dummy(104, 3 * 14 + 5, 20)});
    EXPECT_NE(ObjectManager::Instance()->getCharacter(102), nullptr);
    XCharacter* kept = ObjectManager::Instance()->getCharacter(103).get();
    boxes->move({3 * 14 + 1, 20});
    EXPECT_EQ(ObjectManager::Instance()->getCharacter(102), nullptr);     // column 1 left the window
    EXPECT_EQ(ObjectManager::Instance()->getCharacter(103).get(), kept);  // column 2 stayed, untouched
    EXPECT_NE(ObjectManager::Instance()->getCharacter(104), nullptr);
}

TEST_F(Box9Test, AStepOutsideTheCapitalsShowsNobody) {
    enterMap(10201, 20, 20);
    boxes->init({dummy(100, 21, 21)});
    ASSERT_EQ(shown(), 1u);
    // This removes the characters without a call to the grid's own `reset`. Going to column 60 /
    // 14 = 4 and back to column 1 gives two windows with no box in common, so in the capital the
    // return would show role 100 again.
    ObjectManager::Instance()->removeAllCharacters();
    enterMap(10102, 20, 20);
    boxes->move({60, 20});
    boxes->move({20, 20});
    EXPECT_EQ(shown(), 0u);
}

}  // namespace
}  // namespace world_testing
