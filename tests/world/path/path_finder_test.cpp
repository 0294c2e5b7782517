/*
 * Tests the path finder by itself, on grids drawn as text and on random ones compared with a plain
 * reference search. Cells are numbered column + row * width, and a point's x is the column and its
 * y the row. The finder is first given a grid and can then be searched many times. Its paths begin
 * with the start cell, unlike those of the map, which drop it.
 */
#include "world/path/path_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "world/path/sorted_list_search.h"

namespace {

// A grid drawn as text, one string per row: '#' blocks.
struct Drawn {
    int width = 0;
    int height = 0;
    std::vector<int> cells;
};

Drawn draw(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and the others must be as
    // long.
    Drawn grid{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows) {
        for (char c : row) grid.cells.push_back(c == '#');
    }
    return grid;
}

// The default direction 5 is a diagonal one. A search in 4 directions never steps that way, so its
// first step always counts as a turn.
std::vector<XPoint2D> search(const Drawn& grid, XPoint2D start, XPoint2D goal, int directions = 8, int dir = 5) {
    XPathFinder finder;
    finder.init(grid.width, grid.height, grid.cells, directions);
    return finder.findpath(start, dir, goal);
}

int turns(const std::vector<XPoint2D>& path) {
    int count = 0;
    // Begins at the third cell because a turn needs two steps to compare. Paths of fewer than
    // three cells have none.
    for (std::size_t i = 2; i < path.size(); ++i) {
        const XPoint2D a{path[i - 1].x - path[i - 2].x, path[i - 1].y - path[i - 2].y};
        const XPoint2D b{path[i].x - path[i - 1].x, path[i].y - path[i - 1].y};
        count += !(a == b);
    }
    return count;
}

TEST(PathFinderTest, EndsAndBlockedCorners) {
    const Drawn open = draw({"...", "...", "..."});
    // A start that is also the goal gives a path of that one cell, so it can be told from "no
    // way", which is empty.
    EXPECT_EQ(search(open, {1, 1}, {1, 1}), (std::vector<XPoint2D>{{1, 1}}));

    const Drawn enclosed = draw({".....", ".###.", ".#.#.", ".###.", "....."});
    EXPECT_TRUE(search(enclosed, {0, 0}, {2, 2}).empty());

    // Two blocked cells that touch only at a corner close the diagonal between them.
    const Drawn corner = draw({".#", "#."});
    // The step from (0, 0) to (1, 1) would pass between (1, 0) and (0, 1), which are both blocked.
    // The next line checks the way back.
    EXPECT_TRUE(search(corner, {0, 0}, {1, 1}).empty());
    EXPECT_TRUE(search(corner, {1, 1}, {0, 0}).empty());

    // A wall with a gap: the path goes through it and never cuts the wall's ends.
    const Drawn wall = draw({"......", "..#...", "..#...", "......"});
    const auto path = search(wall, {0, 1}, {5, 1});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), (XPoint2D{0, 1}));
    EXPECT_EQ(path.back(), (XPoint2D{5, 1}));
    for (std::size_t i = 1; i < path.size(); ++i) {
        const int dc = path[i].x - path[i - 1].x;
        const int dr = path[i].y - path[i - 1].y;
        ASSERT_LE(std::abs(dc) + std::abs(dr), 2);
        if (dc != 0 && dr != 0) {
            // For a diagonal step, both cells that it passes between must be free.
            EXPECT_EQ(wall.cells[path[i].x + path[i - 1].y * wall.width], 0);
            EXPECT_EQ(wall.cells[path[i - 1].x + path[i].y * wall.width], 0);
        }
    }
}

TEST(PathFinderTest, PrefersTheRouteWithFewerTurns) {
    const Drawn open = draw({"....", "....", "...."});
    const auto path = search(open, {0, 0}, {3, 2}, 4);
    // Three columns and two rows make 5 steps, so 6 cells with the start. A staircase is just as
    // short, and only the cost of turning makes the route with one corner win.
    ASSERT_EQ(path.size(), 6u);
    EXPECT_EQ(turns(path), 1);
}

TEST(PathFinderTest, StartAndGoalOutsideTheGridAndAShortGridFindNothing) {
    const Drawn open = draw({"...", "..."});
    EXPECT_TRUE(search(open, {-1, 0}, {1, 1}).empty());
    // Column 3 is the first one past a grid of width 3.
    EXPECT_TRUE(search(open, {0, 0}, {3, 0}).empty());
    XPathFinder finder;
    // A 3 by 3 grid needs 9 cells but only 6 are given, so the finder stays unready and must
    // refuse to search instead of reading past the end.
    finder.init(3, 3, open.cells, 8);
    EXPECT_FALSE(finder.ready());
    EXPECT_TRUE(finder.findpath({0, 0}, 5, {1, 1}).empty());
    EXPECT_EQ(finder.pathfinder_getpathpositionx(0), -1);
}

TEST(PathFinderTest, WindowKeepsTheSearchInside) {
    const Drawn grid = draw({"......", ".####.", "......"});
    XPathFinder finder;
    finder.init(grid.width, grid.height, grid.cells, 8);
    // Only the middle and bottom rows: the way round the top is shut.
    finder.pathfinder_exec(0, 1, 5, 5, 1, 0, 1, 6, 2);
    ASSERT_GT(finder.pathfinder_getpathlength(), 0);
    for (int i = 0; i < finder.pathfinder_getpathlength(); ++i) EXPECT_GE(finder.pathfinder_getpathpositiony(i), 1);
    // Moving the window up a row opens the way round the top and shuts the lower one. The grid
    // isn't set again between the two searches.
    finder.pathfinder_exec(0, 1, 5, 5, 1, 0, 0, 6, 2);
    for (int i = 0; i < finder.pathfinder_getpathlength(); ++i) EXPECT_LE(finder.pathfinder_getpathpositiony(i), 1);
    EXPECT_GT(finder.pathfinder_getpathlength(), 0);
}

TEST(PathFinderTest, SetPathKeepsWholeCellsUpToTheGridSize) {
    const Drawn open = draw({"...", "..."});
    XPathFinder finder;
    finder.init(open.width, open.height, open.cells, 8);
    // In a grid of width 3, cell 5 is column 2, row 1.
    const std::vector<int> cells{5, 4, 1};
    finder.pathfinder_setpath(cells);
    ASSERT_EQ(finder.pathfinder_getpathlength(), 3);
    EXPECT_EQ(finder.pathfinder_getpathposition(0), 5);
    EXPECT_EQ(finder.pathfinder_getpathposition(2), 1);
    EXPECT_EQ(finder.pathfinder_getpathpositionx(0), 2);
    EXPECT_EQ(finder.pathfinder_getpathpositiony(0), 1);
    finder.pathfinder_setpath(std::vector<int>(100, 0));
    // A path can't have more cells than the grid, so 100 entries are cut to 3 * 2 = 6.
    EXPECT_EQ(finder.pathfinder_getpathlength(), 6);
    // With true the stored path outlives the grid, so it can still be read while new searches find
    // nothing. With false the path goes too.
    finder.pathfinder_free(true);
    EXPECT_EQ(finder.pathfinder_getpathlength(), 6);
    EXPECT_TRUE(finder.findpath({0, 0}, 5, {1, 1}).empty());
    finder.pathfinder_free(false);
    EXPECT_EQ(finder.pathfinder_getpathlength(), 0);
}

// The same routes, through the same cells taken off the list, as the plain sorted-list search, on random grids of
// every density, one finder reused throughout: with the game's costs, and with costs under which the sums taken off
// the list may fall (a diagonal step dearer than two straight ones, or cheaper than one).
TEST(PathFinderTest, GivesTheSameRoutesAsTheSortedListSearch) {
    struct Costs {
        int straight, diagonal, turn, rounds;
    };
    // With 10 and 25, a goal one diagonal step away is estimated at 25. After one straight step
    // without a turn the sum is 10 + 10 = 20, so a later cell can have a lower sum than an earlier
    // one.
    for (const Costs costs : {Costs{10, 14, 5, 3000}, Costs{10, 25, 5, 400}, Costs{10, 6, 3, 400}}) {
        // The seed is fixed, so the round named in a failure can be run again.
        std::mt19937 random(20261228);
        XPathFinder finder;
        int found = 0;
        for (int round = 0; round < costs.rounds; ++round) {
            // Every hundredth round uses 65,536 cells. The small grids between them show whether
            // anything left from a large search gets into a later one.
            const bool large = round % 100 == 0;
            const int width = large ? 256 : 1 + static_cast<int>(random() % 40);
            const int height = large ? 256 : 1 + static_cast<int>(random() % 40);
            const double density = (random() % 50) / 100.0;
            std::bernoulli_distribution wall(density);
            std::vector<int> grid(width * height);
            // Blocked cells hold 1, 2 or 3, because any value but 0 must block.
            for (int& cell : grid) cell = wall(random) ? 1 + static_cast<int>(random() % 3) : 0;
            const int directions = round % 4 == 0 ? 4 : 8;
            // The start direction may be 4 to 7 even when only 4 directions are searched. It then
            // matches no step, and both searches must handle that alike.
            const int startDirection = round % 3 == 0 ? static_cast<int>(random() % 8) : 5;
            const XPoint2D start{static_cast<int>(random() % width), static_cast<int>(random() % height)};
            const XPoint2D goal{static_cast<int>(random() % width), static_cast<int>(random() % height)};
            // Only the start is cleared. The goal may be blocked, and then both searches must come
            // back empty unless it is the start.
            grid[start.x + start.y * width] = 0;

            finder.pathfinder_init(width, height, grid, costs.straight, costs.diagonal, costs.turn, directions, -1);
            const auto ours = finder.findpath(start, startDirection, goal);
            SortedListSearch plain(width, height, grid, directions, costs.straight, costs.diagonal, costs.turn);
            const auto expected = plain.find(start, startDirection, goal);
            ASSERT_EQ(ours, expected) << "costs " << costs.straight << "/" << costs.diagonal << " round " << round
                                      << ": " << width << "x" << height << " from " << start.x << "," << start.y
                                      << " to " << goal.x << "," << goal.y;
            // Two searches can reach the same route by different work. Equal counts of cells taken
            // off the list also catch a change in the order of the search.
            ASSERT_EQ(finder.expandedCells(), plain.expanded()) << "round " << round;
            found += !ours.empty();
        }
        // Guards against an empty success: if most grids had no way, two empty routes would agree
        // and prove little.
        EXPECT_GT(found, costs.rounds / 3);
    }
}

}  // namespace
