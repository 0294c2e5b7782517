#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "world/map/point_2d.h"

// The A* search on a grid of blocked and free cells that every map runs its walking paths through: straight and
// diagonal steps, no cutting of blocked corners and a small extra cost for changing direction.
//
// The finder works in its own frame: a cell has a column (0 .. width - 1) and a row (0 .. height - 1) and the index
// column + row * width. Cells are taken off the open list by cost + estimate and then in the order in which they
// were put on it; a cell that is put on it again when a cheaper way to it is found counts as put on it anew. So
// among cells of equal sums the one added first is taken first, which fixes which of several equal routes is
// found. With the game's costs the estimate never overstates a step, so the sums taken off never fall: the open
// list is then a ring of first-in first-out buckets, one per sum. Other costs use a heap with the same order.
// Per-cell state lives in arrays kept from one search to the next: a search allocates nothing once the arrays have
// grown to the grid, and the steps that the grid allows from each cell are worked out once, when it is given.

class XPathFinder {
public:
    static constexpr int kStraightCost = 10;
    static constexpr int kDiagonalCost = 14;
    static constexpr int kTurnPenalty = 5;

    /// (dcol, drow) of each direction; with 4 directions only the first four are used.
    static constexpr std::array<std::array<int, 2>, 8> kDirections{
        {{0, -1}, {0, +1}, {-1, 0}, {+1, 0}, {-1, -1}, {+1, -1}, {-1, +1}, {+1, +1}}};

    XPathFinder() = default;
    virtual ~XPathFinder() = default;

    /// Takes a copy of the grid (width * height values, non-zero blocks) with the game's costs.
    void init(int width, int height, std::span<const int> grid, int directions);
    /// The same with every setting given; a cell blocks when its value & blockedMask is non-zero. A grid shorter than
    /// width * height leaves the finder unready, and every search then finds nothing.
    void pathfinder_init(int width, int height, std::span<const int> grid, int straight, int diagonal, int turn,
                         int directions, int blockedMask);

    /// The path from start to goal (x = column, y = row), both included; empty when there is none.
    std::vector<XPoint2D> findpath(const XPoint2D& start, int startDirection, const XPoint2D& goal);

    /// Searches the whole grid and keeps the path, goal first.
    void pathfinder_exec(int startCol, int startRow, int startDirection, int goalCol, int goalRow);
    /// Searches only the cells of the window of the given size whose top-left cell is (offsetCol, offsetRow).
    void pathfinder_exec(int startCol, int startRow, int startDirection, int goalCol, int goalRow, int offsetCol,
                         int offsetRow, int windowWidth, int windowHeight);

    int pathfinder_getpathlength() const { return _pathLast + 1; }
    std::span<const int> pathfinder_getpath() const { return {_path.data(), std::size_t(_pathLast + 1)}; }
    /// The cell index of path entry i, and its column and row; -1 for an entry the path does not have.
    int pathfinder_getpathposition(int i) const { return i >= 0 && i <= _pathLast ? _path[i] : -1; }
    int pathfinder_getpathpositionx(int i) const {
        return _width > 0 && i >= 0 && i <= _pathLast ? _path[i] % _width : -1;
    }
    int pathfinder_getpathpositiony(int i) const {
        return _width > 0 && i >= 0 && i <= _pathLast ? _path[i] / _width : -1;
    }
    /// Replaces the kept path; cells beyond the grid's size are not kept.
    void pathfinder_setpath(std::span<const int> cells);

    /// Forgets the grid and the per-cell state, and the path too unless keepPath.
    void pathfinder_free(bool keepPath);
    void pathfinder_freenodeinfo();

    bool ready() const { return _ready; }
    int width() const { return _width; }
    int height() const { return _height; }
    /// Cells taken off the open list by the last search, the goal included.
    int expandedCells() const { return _expanded; }

private:
    // A cell is fresh unless its stamp is the current search's, so that a search need not reset every cell.
    struct Cell {
        std::uint32_t stamp = 0;
        std::int32_t cost = 0;  // cost so far; the lowest int once the cell is closed
        std::int32_t parent = -1;
        std::uint8_t incoming = 0;  // the direction of the step from the parent, diagonals by their horizontal part
    };
    class BucketQueue;
    class HeapQueue;

    int estimate(int col, int row) const {
        const int dc = col > _goalCol ? col - _goalCol : _goalCol - col;
        const int dr = row > _goalRow ? row - _goalRow : _goalRow - row;
        if (_directions <= 4) return (dc + dr) * _straight;
        const int low = dc < dr ? dc : dr;
        const int high = dc < dr ? dr : dc;
        return low * _diagonal + (high - low) * _straight;
    }
    template <class Queue>
    void search(Queue& queue, int start, int startDirection, int goal, int left, int top, int right, int bottom);
    void writePath(int goal);

    int _nodeCount = 0;
    int _straight = kStraightCost;
    int _diagonal = kDiagonalCost;
    int _turn = kTurnPenalty;
    int _directions = 8;
    int _width = 0;
    int _height = 0;
    int _goalCol = 0;
    int _goalRow = 0;
    bool _bucketed = false;            // the sums taken off never fall: the ring of buckets serves
    std::vector<std::uint8_t> _moves;  // per cell, a bit for each direction whose step the grid allows
    std::vector<Cell> _cells;
    std::vector<std::uint32_t> _insertion;  // for the heap: the order number of the cell's newest entry
    std::vector<std::vector<std::int32_t>> _buckets;
    struct HeapEntry {
        std::uint64_t key;  // cost + estimate, then the order of insertion
        std::int32_t cell;
    };
    std::vector<HeapEntry> _heap;
    std::vector<int> _path;
    int _pathLast = -1;
    std::uint32_t _stamp = 0;
    int _expanded = 0;
    bool _ready = false;
};
