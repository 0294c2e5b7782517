/*
 * Takes units out of a UnitMap by id, by iterator, by predicate and all at once, while each unit's
 * destructor walks that same map and writes down the ids it finds. The strings written show what
 * state the map is in at the moment a unit dies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/ref_counted.h"
#include "world/units/unit_map.h"

namespace {

// A unit whose going walks the map that held it, as a unit's going may set off a look at the others.
struct Watcher : iPtr {
    explicit Watcher(const UnitMap<Watcher>* map, std::vector<std::string>* seen) : map(map), seen(seen) {}
    ~Watcher() override {
        std::string ids;
        // An entry emptied but not yet removed would show up here as "null ".
        for (const auto& [id, unit] : *map) ids += unit ? std::to_string(id) + " " : "null ";
        seen->push_back(ids);
    }
    const UnitMap<Watcher>* map;
    std::vector<std::string>* seen;
};

TEST(UnitMapTest, AUnitGoesOnlyOnceTheMapIsWholeAgain) {
    struct Case {
        const char* what;
        void (*take)(UnitMap<Watcher>&);
        std::vector<std::string> seen;  // the map as each unit going saw it
    };
    // By rule, 2 and 4 both leave the map before either is destroyed, so both destructors write "1
    // 3 " and neither sees the other.
    const Case cases[] = {
        {"by id", [](UnitMap<Watcher>& m) { m.erase(2); }, {"1 3 4 "}},
        {"by place", [](UnitMap<Watcher>& m) { m.erase(m.find(1)); }, {"2 3 4 "}},
        {"by rule",
         [](UnitMap<Watcher>& m) { m.eraseIf([](const auto& e) { return e.first % 2 == 0; }); },
         {"1 3 ", "1 3 "}},
        {"all", [](UnitMap<Watcher>& m) { m.clear(); }, {"", "", "", ""}},
        {"an id not held", [](UnitMap<Watcher>& m) { EXPECT_EQ(m.erase(9), 0u); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the map so that it outlives it: destructors run by the map's own end
        // still write here.
        std::vector<std::string> seen;
        UnitMap<Watcher> map;
        for (int id : {3, 1, 4, 2}) map.emplace(id, new Watcher(&map, &seen));
        c.take(map);
        EXPECT_EQ(seen, c.seen);
        std::vector<int> left;
        for (const auto& [id, unit] : map) left.push_back(id);
        // Each destroyed unit leaves one string, so kept and gone add up to four: 2 + 2 by rule, 4
        // + 0 for the id not held.
        EXPECT_EQ(left.size() + c.seen.size(), 4u);
        EXPECT_TRUE(std::is_sorted(left.begin(), left.end()));
        seen.clear();
        map.clear();
    }
}

}  // namespace
