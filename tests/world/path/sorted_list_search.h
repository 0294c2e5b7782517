/*
 * Finds the cheapest-looking route over a grid with plain arrays, one entry per cell, that hold
 * the costs, the parents and the links of the open list. Each round closes one cell, offers its
 * neighbours a way through it and then takes the head of the list as the next cell. The order of
 * the list settles ties, so the directions and the place of equal sums are part of the result. A
 * search resets the arrays first, so an object can be used again.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "world/map/point_2d.h"

// The plain form of the search that the path finder must match route for route: the open list is a doubly linked
// list kept sorted by cost + estimate, a new cell going after every cell of an equal or lower sum, and a cheaper
// way to an open cell takes it out and adds it again.
class SortedListSearch {
public:
    // The grid must hold width * height cells, row after row, and any value but 0 blocks.
    SortedListSearch(int width, int height, std::vector<int> grid, int directions, int straight = 10, int diagonal = 14,
                     int turn = 5)
        : _width(width),
          _height(height),
          _directions(directions),
          _straight(straight),
          _diagonal(diagonal),
          _turn(turn),
          _grid(std::move(grid)) {}

    std::vector<XPoint2D> find(XPoint2D start, int startDirection, XPoint2D goal) {
        const int count = _width * _height;
        _parent.assign(count, -1);
        _next.assign(count, -1);
        _prev.assign(count, -1);
        _cost.assign(count, 0);
        _estimate.assign(count, 0);
        _head = -1;
        _goal = goal;
        // Up, down, left, right, then the diagonals. A search in 4 directions uses just the first
        // four, and the index is also the number of the direction. Changing the order changes
        // which of several equal routes is found.
        static constexpr int kDir[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        int m = start.x + start.y * _width;
        const int goalCell = goal.x + goal.y * _width;
        int c = startDirection;
        _expanded = 0;
        for (;;) {
            // In the first round the start isn't in the list. Its links are -1 and there is no
            // head, so this changes nothing.
            remove(m);
            ++_expanded;
            const int g = _cost[m];
            // A cost of -1 marks the cell as closed for good, which is why the real cost is saved
            // first.
            _cost[m] = -1;
            _estimate[m] = -1;
            // The goal counts when it is taken off the list, not when it is first seen, so cheaper
            // ways found in between are used.
            if (m == goalCell) {
                std::vector<XPoint2D> path;
                // The start keeps the parent -1, since a closed cell gets no new one, and this
                // ends the walk back.
                for (int cell = m; cell >= 0; cell = _parent[cell]) path.push_back({cell % _width, cell / _width});
                std::reverse(path.begin(), path.end());
                return path;
            }
            const int col = m % _width;
            const int row = m / _width;
            for (int i = 0; i < _directions; ++i) {
                const int nc = col + kDir[i][0];
                const int nr = row + kDir[i][1];
                if (nc < 0 || nc >= _width || nr < 0 || nr >= _height) continue;
                const int n = nc + nr * _width;
                if (_cost[n] == -1) continue;
                // One blocked cell beside a diagonal step is enough to forbid it.
                if (i >= 4 && (_grid[nc + row * _width] != 0 || _grid[col + nr * _width] != 0)) continue;
                if (_grid[n] != 0) continue;
                // With the default costs, a straight step in the same direction costs 10 and a
                // diagonal step with a turn 14 + 5 = 19.
                const int cost = g + (i < 4 ? _straight : _diagonal) + (i == c ? 0 : _turn);
                const int dc = std::abs(nc - goal.x);
                const int dr = std::abs(nr - goal.y);
                // For a goal 5 columns and 2 rows away the estimate is 2 * 14 + 3 * 10 = 58, or 70
                // with 4 directions. Turns aren't included.
                const int h = _directions == 4
                                  ? (dc + dr) * _straight
                                  : std::min(dc, dr) * _diagonal + (std::max(dc, dr) - std::min(dc, dr)) * _straight;
                // Tells whether the cell is outside the list. A cell alone in the list also has no
                // links, so the head must be compared as well.
                if (_next[n] == -1 && _prev[n] == -1 && _head != n) {
                    _parent[n] = m;
                    _cost[n] = cost;
                    _estimate[n] = h;
                    add(n);
                } else if (cost < _cost[n]) {
                    _parent[n] = m;
                    _cost[n] = cost;
                    // The new cost is already set, but taking out uses only the links. Adding
                    // again then finds the place for the lower sum.
                    remove(n);
                    add(n);
                }
            }
            m = _head;
            if (m == -1) return {};
            // The next direction follows from the step that led to the cell, but only as 0 to 3: a
            // step from (2, 2) to (3, 3) counts as right. After the first cell a diagonal step
            // therefore always pays for a turn, even after another diagonal one.
            const int p = _parent[m];
            if (m % _width == p % _width) {
                c = m / _width < p / _width ? 0 : 1;
            } else {
                c = m % _width > p % _width ? 3 : 2;
            }
        }
    }

    /// Cells taken off the list by the last search, the goal included.
    int expanded() const { return _expanded; }

private:
    int sum(int cell) const { return _cost[cell] + _estimate[cell]; }

    void add(int cell) {
        int before = -1;
        int at = _head;
        // Passing equal sums keeps cells of the same sum in the order they came. With 50, 58 and
        // 64 in the list, a new 58 goes between 58 and 64.
        while (at != -1 && sum(at) <= sum(cell)) {
            before = at;
            at = _next[at];
        }
        _prev[cell] = before;
        _next[cell] = at;
        if (at != -1) _prev[at] = cell;
        if (before != -1) {
            _next[before] = cell;
        } else {
            _head = cell;
        }
    }

    void remove(int cell) {
        if (_prev[cell] != -1) _next[_prev[cell]] = _next[cell];
        if (_next[cell] != -1) _prev[_next[cell]] = _prev[cell];
        // The head must move on before the links are cleared below, because it needs the cell's
        // next link. Once cleared, the cell counts as unlisted and can be added again.
        if (_head == cell) _head = _next[cell];
        _next[cell] = _prev[cell] = -1;
    }

    int _width;
    int _height;
    int _directions;
    int _straight;
    int _diagonal;
    int _turn;
    std::vector<int> _grid;
    std::vector<int> _parent, _next, _prev, _cost, _estimate;
    int _head = -1;
    int _expanded = 0;
    XPoint2D _goal;
};
