// path/ours and path/boost search the same 256 x 256 grids between the same cells; each reports the cells it
// expands per second as `expanded`, so that the time per expanded cell can be compared.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <cstdlib>
#include <deque>
#include <random>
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

void ours(benchmark::State& state) {
    std::vector<XPathFinder> finders(scenes().size());
    for (std::size_t i = 0; i < finders.size(); ++i) finders[i].init(kSide, kSide, scenes()[i].grid, 8);
    long long expanded = 0;
    long long searches = 0;
    const bench::CountedLoop counted;
    for (auto _ : state) {
        for (std::size_t i = 0; i < finders.size(); ++i) {
            for (const auto& [start, goal] : scenes()[i].searches) {
                auto path = finders[i].findpath({start % kSide, start / kSide}, 5, {goal % kSide, goal / kSide});
                benchmark::DoNotOptimize(path);
                expanded += finders[i].expandedCells();
                ++searches;
            }
        }
    }
    state.counters["expanded"] = benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kIsRate);
    state.counters["cells_per_search"] = static_cast<double>(expanded) / static_cast<double>(searches);
}

// The same grid as a graph: an edge for every step the finder may take, 10 straight and 14 diagonal.
struct Step {
    int weight;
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
            steps.push_back({i < 4 ? 10 : 14});
        }
    }
    return Graph(boost::edges_are_sorted, edges.begin(), edges.end(), steps.begin(), kSide * kSide);
}

struct Octile : boost::astar_heuristic<Graph, int> {
    explicit Octile(int goal) : goal(goal) {}
    int operator()(int cell) const {
        const int dc = std::abs(cell % kSide - goal % kSide), dr = std::abs(cell / kSide - goal / kSide);
        return std::min(dc, dr) * 14 + (std::max(dc, dr) - std::min(dc, dr)) * 10;
    }
    int goal;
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

void viaBoost(benchmark::State& state) {
    std::vector<Graph> graphs;
    for (const Scene& scene : scenes()) graphs.push_back(makeGraph(scene.grid));
    const std::size_t n = kSide * kSide;
    std::vector<int> predecessor(n), distance(n), rank(n);
    std::vector<boost::default_color_type> colour(n);
    long long expanded = 0;
    long long searches = 0;
    const bench::CountedLoop counted;
    for (auto _ : state) {
        for (std::size_t i = 0; i < graphs.size(); ++i) {
            const Graph& g = graphs[i];
            for (const auto& [start, goal] : scenes()[i].searches) {
                try {
                    boost::astar_search(g, start, Octile(goal),
                                        boost::weight_map(boost::get(&Step::weight, g))
                                            .predecessor_map(boost::make_iterator_property_map(
                                                predecessor.begin(), boost::get(boost::vertex_index, g)))
                                            .distance_map(boost::make_iterator_property_map(
                                                distance.begin(), boost::get(boost::vertex_index, g)))
                                            .rank_map(boost::make_iterator_property_map(
                                                rank.begin(), boost::get(boost::vertex_index, g)))
                                            .color_map(boost::make_iterator_property_map(
                                                colour.begin(), boost::get(boost::vertex_index, g)))
                                            .visitor(Counter(goal, &expanded)));
                } catch (const FoundGoal&) {
                }
                benchmark::DoNotOptimize(predecessor.data());
                ++searches;
            }
        }
    }
    state.counters["expanded"] = benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kIsRate);
    state.counters["cells_per_search"] = static_cast<double>(expanded) / static_cast<double>(searches);
}

BENCHMARK(ours)->Name("path/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(viaBoost)->Name("path/boost")->Unit(benchmark::kMillisecond);

}  // namespace
