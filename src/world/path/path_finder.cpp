#include "world/path/path_finder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

void XPathFinder::init(int width, int height, std::span<const int> grid, int directions) {
    pathfinder_init(width, height, grid, kStraightCost, kDiagonalCost, kTurnPenalty, directions, -1);
}

namespace {

/// The direction a step arrives from, a diagonal counting as its horizontal part: every diagonal step pays the turn
/// penalty, and a straight step that keeps the horizontal sense of a diagonal one does not.
constexpr std::array<std::uint8_t, 8> kIncoming{0, 1, 2, 3, 2, 3, 2, 3};

/// The cost of a cell taken off the open list: no way to it is cheaper, so it is never put on again.
constexpr std::int32_t kClosed = std::numeric_limits<std::int32_t>::min();

}  // namespace

// First in, first out per sum, the buckets in a ring: every sum put on the list lies within the ring's size of the
// sum last taken off, as no step costs more than a few tiles' worth. An entry whose cell was since reached more
// cheaply is skipped when it comes up: the cheaper entry has the lower sum, so the cell is closed by then.
class XPathFinder::BucketQueue {
public:
    BucketQueue(XPathFinder& finder, int firstSum)
        : _buckets(finder._buckets), _mask(_buckets.size() - 1), _sum(static_cast<std::size_t>(firstSum)) {
        for (auto& bucket : _buckets) bucket.clear();
    }

    void push(int cell, int sum) {
        _buckets[static_cast<std::size_t>(sum) & _mask].push_back(cell);
        ++_queued;
    }
    /// The next cell, or -1 when the list is empty.
    int pop() {
        if (_queued == 0) return -1;
        for (;;) {
            auto& bucket = _buckets[_sum & _mask];
            if (_read < bucket.size()) {
                --_queued;
                return bucket[_read++];
            }
            bucket.clear();
            _read = 0;
            ++_sum;
        }
    }
    bool stale(const XPathFinder& finder, int cell) const { return finder._cells[cell].cost == kClosed; }

private:
    std::vector<std::vector<std::int32_t>>& _buckets;
    std::size_t _mask;
    std::size_t _sum;
    std::size_t _read = 0;
    std::size_t _queued = 0;
};

// A binary heap on (sum, order of insertion), for costs under which sums may fall. A cell put on it anew leaves its
// older entry behind, which is known by its order number and skipped.
class XPathFinder::HeapQueue {
public:
    explicit HeapQueue(XPathFinder& finder) : _heap(finder._heap), _insertion(finder._insertion) { _heap.clear(); }

    void push(int cell, int sum) {
        _insertion[cell] = _count;
        _heap.push_back({(std::uint64_t{static_cast<std::uint32_t>(sum)} << 32) | _count++, cell});
        std::push_heap(_heap.begin(), _heap.end(), later);
    }
    int pop() {
        if (_heap.empty()) return -1;
        std::pop_heap(_heap.begin(), _heap.end(), later);
        const HeapEntry entry = _heap.back();
        _heap.pop_back();
        _poppedOrder = static_cast<std::uint32_t>(entry.key);
        return entry.cell;
    }
    bool stale(const XPathFinder& /*finder*/, int cell) const { return _insertion[cell] != _poppedOrder; }

private:
    static bool later(const HeapEntry& a, const HeapEntry& b) { return a.key > b.key; }

    std::vector<HeapEntry>& _heap;
    std::vector<std::uint32_t>& _insertion;
    std::uint32_t _count = 0;
    std::uint32_t _poppedOrder = 0;
};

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

    // The steps each cell allows: onto a free cell of the grid, and for a diagonal step with both cells beside it
    // free (no cutting of corners).
    const auto blocked = [&](int col, int row) { return (grid[col + row * width] & blockedMask) != 0; };
    _moves.resize(_nodeCount);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            std::uint8_t moves = 0;
            for (int i = 0; i < _directions; ++i) {
                const int ncol = col + kDirections[i][0];
                const int nrow = row + kDirections[i][1];
                if (ncol < 0 || ncol >= width || nrow < 0 || nrow >= height || blocked(ncol, nrow)) continue;
                if (i >= 4 && (blocked(ncol, row) || blocked(col, nrow))) continue;
                moves |= static_cast<std::uint8_t>(1u << i);
            }
            _moves[col + row * width] = moves;
        }
    }

    // The estimate never overstates a step when steps cost nothing less than a straight one and a diagonal one no
    // more than two straight ones; then no sum put on the list is less than the last one taken off, and none more
    // than the dearest step plus the estimate's largest change in one step above it.
    const int dearest = std::max(straight, _directions > 4 ? diagonal : straight) + turn;
    _bucketed = straight >= 0 && turn >= 0 &&
                (_directions <= 4 || (straight <= diagonal && diagonal <= 2 * straight)) && dearest < 2048;
    if (_bucketed) {
        std::size_t ring = 1;
        while (ring <= static_cast<std::size_t>(2 * dearest + 1)) ring *= 2;
        _buckets.resize(ring);
    } else {
        _buckets = {};
    }

    // The arrays keep their capacity, so the searches of one map allocate only when the map grows.
    if (_cells.size() < static_cast<std::size_t>(_nodeCount)) {
        _cells.assign(_nodeCount, Cell{});
        _stamp = 0;
    }
    if (!_bucketed && _insertion.size() < static_cast<std::size_t>(_nodeCount)) _insertion.resize(_nodeCount);
    if (_path.size() < static_cast<std::size_t>(_nodeCount)) _path.resize(_nodeCount);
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

void XPathFinder::pathfinder_exec(int startCol, int startRow, int startDirection, int goalCol, int goalRow,
                                  int offsetCol, int offsetRow, int windowWidth, int windowHeight) {
    _pathLast = -1;
    _expanded = 0;
    if (!_ready) return;
    const auto inGrid = [this](int col, int row) { return col >= 0 && col < _width && row >= 0 && row < _height; };
    if (!inGrid(startCol, startRow) || !inGrid(goalCol, goalRow)) return;
    const int left = std::max(0, offsetCol);
    const int top = std::max(0, offsetRow);
    const int right = static_cast<int>(std::min<long long>(_width, static_cast<long long>(offsetCol) + windowWidth));
    const int bottom = static_cast<int>(std::min<long long>(_height, static_cast<long long>(offsetRow) + windowHeight));

    if (++_stamp == 0) {
        std::fill(_cells.begin(), _cells.end(), Cell{});
        _stamp = 1;
    }
    _goalCol = goalCol;
    _goalRow = goalRow;
    const int start = startCol + startRow * _width;
    const int goal = goalCol + goalRow * _width;
    if (_bucketed) {
        BucketQueue queue(*this, estimate(startCol, startRow));
        search(queue, start, startDirection, goal, left, top, right, bottom);
    } else {
        HeapQueue queue(*this);
        search(queue, start, startDirection, goal, left, top, right, bottom);
    }
}

template <class Queue>
void XPathFinder::search(Queue& queue, int start, int startDirection, int goal, int left, int top, int right,
                         int bottom) {
    const int width = _width;
    const std::uint32_t stamp = _stamp;
    std::array<int, 8> offsets{};
    std::array<int, 8> stepCosts{};
    for (int i = 0; i < 8; ++i) {
        offsets[i] = kDirections[i][0] + kDirections[i][1] * width;
        stepCosts[i] = i < 4 ? _straight : _diagonal;
    }
    const bool wholeGrid = left == 0 && top == 0 && right == width && bottom == _height;

    int m = start;
    _cells[m] = Cell{stamp, 0, -1, 0};
    int incoming = startDirection;
    for (;;) {
        const int cost = _cells[m].cost;
        _cells[m].cost = kClosed;
        ++_expanded;
        if (m == goal) return writePath(m);

        const int row = m / width;
        const int col = m - row * width;
        unsigned moves = _moves[m];
        if (!wholeGrid && (col <= left || col + 1 >= right || row <= top || row + 1 >= bottom)) {
            // At the window's edge: only the steps that stay inside it.
            for (int i = 0; i < 8; ++i) {
                const int ncol = col + kDirections[i][0];
                const int nrow = row + kDirections[i][1];
                if (ncol < left || ncol >= right || nrow < top || nrow >= bottom) moves &= ~(1u << i);
            }
        }
        while (moves != 0) {
            const int i = std::countr_zero(moves);
            moves &= moves - 1;
            const int n = m + offsets[i];
            Cell& next = _cells[n];
            const int newCost = cost + stepCosts[i] + (i == incoming ? 0 : _turn);
            // Taken when this way to the cell is the first or a cheaper one; a closed cell's cost is below all.
            const int known = next.stamp == stamp ? next.cost : std::numeric_limits<int>::max();
            if (newCost >= known) continue;
            next = Cell{stamp, newCost, m, kIncoming[i]};
            queue.push(n, newCost + estimate(col + kDirections[i][0], row + kDirections[i][1]));
        }

        do {
            m = queue.pop();
            if (m < 0) return;
        } while (queue.stale(*this, m));
        incoming = _cells[m].incoming;
    }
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
    _moves = {};
    _cells = {};
    _insertion = {};
    _buckets = {};
    _heap = {};
    _stamp = 0;
}
