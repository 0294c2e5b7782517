#include "world/path/path_finder.h"

#include <algorithm>
#include <cstdlib>

void XPathFinder::init(int width, int height, std::span<const int> grid, int directions) {
    pathfinder_init(width, height, grid, kStraightCost, kDiagonalCost, kTurnPenalty, directions, -1);
}

void XPathFinder::pathfinder_init(int width, int height, std::span<const int> grid, int straight, int diagonal,
                                  int turn, int directions, int blockedMask) {
    _ready = false;
    _pathLast = -1;
    _heap.clear();
    const long long count = width > 0 && height > 0 ? static_cast<long long>(width) * height : 0;
    if (count == 0 || count > static_cast<long long>(grid.size())) {
        _width = _height = _nodeCount = 0;
        return;
    }
    _width = width;
    _height = height;
    _nodeCount = static_cast<int>(count);
    _straight = straight;
    _diagonal = diagonal;
    _turn = turn;
    // The direction table has eight entries; a count outside 0 .. 8 would read past it.
    _directions = std::clamp(directions, 0, 8);

    _blocked.resize(_nodeCount);
    for (int i = 0; i < _nodeCount; ++i) _blocked[i] = (grid[i] & blockedMask) != 0;
    // The arrays keep their capacity, so the searches of one map allocate only when the map grows.
    if (_cells.size() < static_cast<std::size_t>(_nodeCount)) {
        _cells.assign(_nodeCount, Cell{});
        _stamp = 0;
    }
    if (_path.size() < static_cast<std::size_t>(_nodeCount)) _path.resize(_nodeCount);
    _heap.reserve(_nodeCount);
    _ready = true;
}

std::vector<XPoint2D> XPathFinder::findpath(const XPoint2D& start, int startDirection, const XPoint2D& goal) {
    pathfinder_exec(start.x, start.y, startDirection, goal.x, goal.y);
    std::vector<XPoint2D> points;
    points.reserve(_pathLast + 1);
    for (int i = _pathLast; i >= 0; --i) points.push_back({_path[i] % _width, _path[i] / _width});
    return points;
}

void XPathFinder::pathfinder_exec(int startCol, int startRow, int startDirection, int goalCol, int goalRow) {
    pathfinder_exec(startCol, startRow, startDirection, goalCol, goalRow, 0, 0, _width, _height);
}

int XPathFinder::estimate(int col, int row) const {
    const int dc = std::abs(col - _goalCol);
    const int dr = std::abs(row - _goalRow);
    if (_directions <= 4) return (dc + dr) * _straight;
    const auto [low, high] = std::minmax(dc, dr);
    return low * _diagonal + (high - low) * _straight;
}

void XPathFinder::pathfinder_exec(int startCol, int startRow, int startDirection, int goalCol, int goalRow,
                                  int offsetCol, int offsetRow, int windowWidth, int windowHeight) {
    _pathLast = -1;
    _expanded = 0;
    _heap.clear();
    _insertions = 0;
    if (!_ready) return;
    const auto inGrid = [this](int col, int row) { return col >= 0 && col < _width && row >= 0 && row < _height; };
    if (!inGrid(startCol, startRow) || !inGrid(goalCol, goalRow)) return;
    const int left = std::max(0, offsetCol);
    const int top = std::max(0, offsetRow);
    const int right = static_cast<int>(std::min<long long>(_width, static_cast<long long>(offsetCol) + windowWidth));
    const int bottom = static_cast<int>(std::min<long long>(_height, static_cast<long long>(offsetRow) + windowHeight));

    if (++_stamp == 0) {
        for (Cell& cell : _cells) cell.stamp = 0;
        _stamp = 1;
    }
    _goalCol = goalCol;
    _goalRow = goalRow;
    const int goal = goalCol + goalRow * _width;
    const int width = _width;
    const std::uint8_t* blocked = _blocked.data();

    int m = startCol + startRow * width;
    _cells[m] = Cell{_stamp, 0, -1, -1};
    int incoming = startDirection;
    for (;;) {
        Cell& current = _cells[m];
        const int cost = current.cost;
        current.slot = kClosed;
        ++_expanded;
        if (m == goal) return writePath(m);

        const int col = m % width;
        const int row = m / width;
        for (int i = 0; i < _directions; ++i) {
            const int ncol = col + kDirections[i][0];
            const int nrow = row + kDirections[i][1];
            if (ncol < left || ncol >= right || nrow < top || nrow >= bottom) continue;
            const int n = ncol + nrow * width;
            Cell& next = _cells[n];
            const bool fresh = next.stamp != _stamp;
            if (!fresh && next.slot == kClosed) continue;
            // No cutting of corners: both cells beside a diagonal step must be free.
            if (i >= 4 && (blocked[ncol + row * width] || blocked[col + nrow * width])) continue;
            if (blocked[n]) continue;
            const int newCost = cost + (i < 4 ? _straight : _diagonal) + (i == incoming ? 0 : _turn);
            if (fresh) {
                next = Cell{_stamp, newCost, m, -1};
                listAdd(n, newCost + estimate(ncol, nrow));
            } else if (newCost < next.cost) {
                const int sum = newCost + estimate(ncol, nrow);
                next.cost = newCost;
                next.parent = m;
                listAdd(n, sum);
            }
        }

        if (_heap.empty()) return;
        m = listRem();
        // A diagonal step counts as its horizontal part: every diagonal step pays the turn penalty, and a straight
        // step that keeps the horizontal sense of a diagonal one does not.
        const int parent = _cells[m].parent;
        const int mcol = m % width;
        const int pcol = parent % width;
        if (mcol == pcol) {
            incoming = m / width < parent / width ? 0 : 1;
        } else {
            incoming = mcol > pcol ? 3 : 2;
        }
    }
}

void XPathFinder::listAdd(int cell, int sum) {
    const Entry entry{(static_cast<std::uint64_t>(static_cast<std::uint32_t>(sum)) << 32) | _insertions++, cell};
    Cell& state = _cells[cell];
    if (state.slot >= 0) {
        // Re-inserted with a lower sum and a later order: the key only falls, so the entry only rises.
        siftUp(static_cast<std::size_t>(state.slot), entry);
    } else {
        _heap.push_back(entry);
        siftUp(_heap.size() - 1, entry);
    }
}

int XPathFinder::listRem() {
    const int cell = _heap.front().cell;
    const Entry last = _heap.back();
    _heap.pop_back();
    if (!_heap.empty()) siftDown(0, last);
    _cells[cell].slot = -1;
    return cell;
}

void XPathFinder::siftUp(std::size_t slot, Entry entry) {
    while (slot > 0) {
        const std::size_t up = (slot - 1) / 2;
        if (_heap[up].key <= entry.key) break;
        _heap[slot] = _heap[up];
        _cells[_heap[slot].cell].slot = static_cast<std::int32_t>(slot);
        slot = up;
    }
    _heap[slot] = entry;
    _cells[entry.cell].slot = static_cast<std::int32_t>(slot);
}

void XPathFinder::siftDown(std::size_t slot, Entry entry) {
    const std::size_t size = _heap.size();
    for (;;) {
        std::size_t child = slot * 2 + 1;
        if (child >= size) break;
        if (child + 1 < size && _heap[child + 1].key < _heap[child].key) ++child;
        if (entry.key <= _heap[child].key) break;
        _heap[slot] = _heap[child];
        _cells[_heap[slot].cell].slot = static_cast<std::int32_t>(slot);
        slot = child;
    }
    _heap[slot] = entry;
    _cells[entry.cell].slot = static_cast<std::int32_t>(slot);
}

void XPathFinder::writePath(int goal) {
    int length = 0;
    for (int cell = goal; cell >= 0; cell = _cells[cell].parent) _path[length++] = cell;
    _pathLast = length - 1;
}

void XPathFinder::pathfinder_setpath(std::span<const int> cells) {
    // Whole cell indexes are kept, as many as the grid can hold.
    const std::size_t count = std::min(cells.size(), _path.size());
    std::copy_n(cells.begin(), count, _path.begin());
    _pathLast = static_cast<int>(count) - 1;
}

void XPathFinder::pathfinder_free(bool keepPath) {
    _ready = false;
    pathfinder_freenodeinfo();
    if (!keepPath) {
        _path = {};
        _pathLast = -1;
    }
}

void XPathFinder::pathfinder_freenodeinfo() {
    _ready = false;
    _blocked = {};
    _cells = {};
    _heap = {};
    _stamp = 0;
}
