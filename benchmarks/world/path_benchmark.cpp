// path/ours and path/boost search the same three 256 x 256 grids (a fifth of the cells rocks, forty long walls with
// gaps) between the same 24 pairs of far cells, with the game's costs: 10 a straight step, 14 a diagonal one and 5
// for each change of direction, which depends on the direction a cell was entered from; the graph library is given
// the same costs (below) and before the timing every route's cost is checked to be the same as ours. Each reports the
// time per search (`search`), the cells it expands a search and per second
// (`expanded`), so that the time per expanded cell can be compared.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "benchmarks/counted_loop.h"
#include "world/path/path_finder.h"

namespace {

constexpr int kSide = 256;

struct Scene {
    std::vector<int> grid;
    std::vector<std::pair<int, int>> searches;  // start and goal cells, joined by some path
};

// Scattered rocks and long walls with gaps, like a field map, and searches between far cells of one region.
Scene makeScene(unsigned seed) {
    std::mt19937 random(seed);
    Scene scene{std::vector<int>(kSide * kSide, 0), {}};
    std::bernoulli_distribution rock(0.2);
    for (int& cell : scene.grid) cell = rock(random);
    for (int wall = 0; wall < 40; ++wall) {
        const bool across = wall % 2;
        const int fixed = static_cast<int>(random() % kSide);
        const int from = static_cast<int>(random() % kSide);
        const int length = 40 + static_cast<int>(random() % 120);
        for (int i = from; i < std::min(kSide, from + length); ++i) {
            if (i % 37 == 0) continue;  // gaps
            scene.grid[across ? i + fixed * kSide : fixed + i * kSide] = 1;
        }
    }
    // The region of the first free cell near the middle.
    int seedCell = kSide / 2 + kSide / 2 * kSide;
    while (scene.grid[seedCell]) ++seedCell;
    std::vector<int> region(kSide * kSide, 0);
    std::deque<int> queue{seedCell};
    region[seedCell] = 1;
    while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop_front();
        const int col = cell % kSide, row = cell / kSide;
        for (const auto& [dc, dr] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
            const int c = col + dc, r = row + dr;
            if (c < 0 || c >= kSide || r < 0 || r >= kSide) continue;
            const int n = c + r * kSide;
            if (!scene.grid[n] && !region[n]) {
                region[n] = 1;
                queue.push_back(n);
            }
        }
    }
    const auto pick = [&](int colLow, int colHigh, int rowLow, int rowHigh) {
        for (;;) {
            const int col = colLow + static_cast<int>(random() % (colHigh - colLow));
            const int row = rowLow + static_cast<int>(random() % (rowHigh - rowLow));
            if (region[col + row * kSide]) return col + row * kSide;
        }
    };
    for (int i = 0; i < 4; ++i) {
        scene.searches.emplace_back(pick(0, 32, 0, 32), pick(224, 256, 224, 256));
        scene.searches.emplace_back(pick(224, 256, 0, 32), pick(0, 32, 224, 256));
    }
    return scene;
}

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> all{makeScene(1), makeScene(2), makeScene(3)};
    return all;
}

constexpr int kStartDirection = 5;

/// The direction of a step from its column and row deltas (each -1 to 1): an index into XPathFinder::kDirections,
/// or -1 for no step.
int directionOf(int dc, int dr) {
    static const std::array<int, 9> kByDelta = [] {
        std::array<int, 9> byDelta{};
        byDelta.fill(-1);
        for (int i = 0; i < 8; ++i) {
            byDelta[(XPathFinder::kDirections[i][0] + 1) * 3 + XPathFinder::kDirections[i][1] + 1] = i;
        }
        return byDelta;
    }();
    return dc < -1 || dc > 1 || dr < -1 || dr > 1 ? -1 : kByDelta[(dc + 1) * 3 + dr + 1];
}

/// What a step in direction i leaves as the direction entered from: a diagonal counts as its horizontal part.
int enteredBy(int i) {
    return i < 4 ? i : (XPathFinder::kDirections[i][0] < 0 ? 2 : 3);
}

int stepCost(int i, int entered) {
    return (i < 4 ? XPathFinder::kStraightCost : XPathFinder::kDiagonalCost) +
           (i == entered ? 0 : XPathFinder::kTurnPenalty);
}

/// The cost of the route our finder found, with the game's costs; -1 when it found none.
long long routeCost(XPathFinder& finder, int start, int goal) {
    const auto path = finder.findpath({start % kSide, start / kSide}, kStartDirection, {goal % kSide, goal / kSide});
    if (path.empty()) return -1;
    long long cost = 0;
    int entered = kStartDirection;
    for (std::size_t k = 1; k < path.size(); ++k) {
        const int i = directionOf(path[k].x - path[k - 1].x, path[k].y - path[k - 1].y);
        if (i < 0) return -1;
        cost += stepCost(i, entered);
        entered = enteredBy(i);
    }
    return cost;
}

void report(benchmark::State& state, long long expanded, long long searches) {
    state.counters["expanded"] = benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kIsRate);
    state.counters["search"] =
        benchmark::Counter(static_cast<double>(searches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cells_per_search"] = static_cast<double>(expanded) / static_cast<double>(searches);
}

void ours(benchmark::State& state) {
    std::vector<XPathFinder> finders(scenes().size());
    for (std::size_t i = 0; i < finders.size(); ++i) finders[i].init(kSide, kSide, scenes()[i].grid, 8);
    long long expanded = 0;
    long long searches = 0;
    const bench::CountedLoop counted;
    for (auto _ : state) {
        for (std::size_t i = 0; i < finders.size(); ++i) {
            for (const auto& [start, goal] : scenes()[i].searches) {
                auto path =
                    finders[i].findpath({start % kSide, start / kSide}, kStartDirection, {goal % kSide, goal / kSide});
                benchmark::DoNotOptimize(path);
                expanded += finders[i].expandedCells();
                ++searches;
            }
        }
    }
    report(state, expanded, searches);
}

// The same grid as a graph: an edge for every step the finder may take. An edge's weight is read when its source is
// expanded, from the step's direction and the direction the source was entered from (its predecessor's step), so
// that the graph library pays the same turn costs as the finder, on the same problem: the cheapest known way to each
// cell, entered from one direction. As the direction a cell keeps depends on which of several equal ways reached it
// first, cells of equal cost + estimate are taken in the order they were reached, as the finder takes them: costs
// are counted in units of kOrder, and the estimate adds the order in which cells are reached below that unit.
constexpr long long kOrder = 1LL << 32;
struct Step {
    int direction;
};
using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, Step>;

Graph makeGraph(const std::vector<int>& grid) {
    std::vector<std::pair<int, int>> edges;
    std::vector<Step> steps;
    for (int cell = 0; cell < kSide * kSide; ++cell) {
        if (grid[cell]) continue;
        const int col = cell % kSide, row = cell / kSide;
        for (int i = 0; i < 8; ++i) {
            const int c = col + XPathFinder::kDirections[i][0], r = row + XPathFinder::kDirections[i][1];
            if (c < 0 || c >= kSide || r < 0 || r >= kSide || grid[c + r * kSide]) continue;
            if (i >= 4 && (grid[c + row * kSide] || grid[col + r * kSide])) continue;
            edges.emplace_back(cell, c + r * kSide);
            steps.push_back({i});
        }
    }
    return Graph(boost::edges_are_sorted, edges.begin(), edges.end(), steps.begin(), kSide * kSide);
}

/// The weight of a step: its length and, unless it goes on in the direction its source was entered from, the turn.
struct TurnCosts {
    using key_type = boost::graph_traits<Graph>::edge_descriptor;
    using value_type = long long;
    using reference = long long;
    using category = boost::readable_property_map_tag;

    const Graph* graph;
    const std::vector<int>* predecessor;
    int start;
};

long long get(const TurnCosts& costs, TurnCosts::key_type edge) {
    const Graph& g = *costs.graph;
    const int from = static_cast<int>(boost::source(edge, g));
    const int before = (*costs.predecessor)[static_cast<std::size_t>(from)];
    int entered = kStartDirection;
    if (from != costs.start) {
        entered = enteredBy(directionOf(from % kSide - before % kSide, from / kSide - before / kSide));
    }
    return stepCost(g[edge].direction, entered) * kOrder;
}

/// The octile estimate, called once each time a cell is reached by a new or cheaper way.
struct Octile : boost::astar_heuristic<Graph, long long> {
    Octile(int goal, long long* reached) : goal(goal), reached(reached) {}
    long long operator()(int cell) const {
        const int dc = std::abs(cell % kSide - goal % kSide), dr = std::abs(cell / kSide - goal / kSide);
        const int estimate = std::min(dc, dr) * XPathFinder::kDiagonalCost +
                             (std::max(dc, dr) - std::min(dc, dr)) * XPathFinder::kStraightCost;
        return estimate * kOrder + (*reached)++;
    }
    int goal;
    long long* reached;
};

struct FoundGoal {};

struct Counter : boost::default_astar_visitor {
    Counter(int goal, long long* expanded) : goal(goal), expanded(expanded) {}
    void examine_vertex(int cell, const Graph&) {
        ++*expanded;
        if (cell == goal) throw FoundGoal{};
    }
    int goal;
    long long* expanded;
};

struct BoostSearch {
    explicit BoostSearch(std::size_t cells) : predecessor(cells), distance(cells), rank(cells), colour(cells) {}

    /// The cost of the route found, or -1 when the goal cannot be reached.
    long long run(const Graph& g, int start, int goal, long long& expanded) {
        try {
            const auto index = boost::get(boost::vertex_index, g);
            long long reached = 0;
            boost::astar_search(g, start, Octile(goal, &reached),
                                boost::weight_map(TurnCosts{&g, &predecessor, start})
                                    .predecessor_map(boost::make_iterator_property_map(predecessor.begin(), index))
                                    .distance_map(boost::make_iterator_property_map(distance.begin(), index))
                                    .rank_map(boost::make_iterator_property_map(rank.begin(), index))
                                    .color_map(boost::make_iterator_property_map(colour.begin(), index))
                                    .visitor(Counter(goal, &expanded)));
        } catch (const FoundGoal&) {
            return distance[static_cast<std::size_t>(goal)] / kOrder;
        }
        return -1;
    }

    std::vector<int> predecessor;
    std::vector<long long> distance, rank;
    std::vector<boost::default_color_type> colour;
};

void viaBoost(benchmark::State& state) {
    std::vector<Graph> graphs;
    for (const Scene& scene : scenes()) graphs.push_back(makeGraph(scene.grid));
    BoostSearch search(static_cast<std::size_t>(kSide * kSide));
    // Every route must cost what ours costs, or the two solve different problems.
    long long expanded = 0;
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        XPathFinder finder;
        finder.init(kSide, kSide, scenes()[i].grid, 8);
        for (const auto& [start, goal] : scenes()[i].searches) {
            const long long theirs = search.run(graphs[i], start, goal, expanded);
            const long long mine = routeCost(finder, start, goal);
            if (theirs != mine || mine < 0) {
                state.SkipWithError(("a route costs " + std::to_string(mine) + " here and " + std::to_string(theirs) +
                                     " in the graph library")
                                        .c_str());
                return;
            }
        }
    }
    expanded = 0;
    long long searches = 0;
    const bench::CountedLoop counted;
    for (auto _ : state) {
        for (std::size_t i = 0; i < graphs.size(); ++i) {
            for (const auto& [start, goal] : scenes()[i].searches) {
                benchmark::DoNotOptimize(search.run(graphs[i], start, goal, expanded));
                ++searches;
            }
        }
    }
    report(state, expanded, searches);
}

BENCHMARK(ours)->Name("path/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(viaBoost)->Name("path/boost")->Unit(benchmark::kMillisecond);

}  // namespace
