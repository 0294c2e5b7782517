#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "support/driver.h"

// A random player for soak tests: taps on whatever shows (and on empty ground), drags, two-finger touches, keys,
// typed text and pauses, drawn from one seeded generator so that a run can be replayed from its seed. It keeps the
// last acts it made, to be printed when something goes wrong.

namespace mirewood_test {

class Monkey {
public:
    Monkey(Driver& driver, std::uint64_t seed);

    /// One random act, stepped through the driver; returns what it did.
    std::string act();

    /// A draw in [0, n).
    int below(int n);
    /// True once in `n` draws.
    bool oneIn(int n) { return below(n) == 0; }

    /// The centre of a shown node below `root` drawn at random, or anywhere when none shows.
    engine::Vec2 somethingShownIn(engine::Node& root);

    /// The last acts, oldest first, one a line.
    std::string recent() const;
    void note(std::string act);

private:
    engine::Vec2 anywhere();
    /// The centre of a shown node drawn at random, or anywhere when nothing shows.
    engine::Vec2 somethingShown();
    std::string randomText();

    Driver& _driver;
    std::mt19937_64 _random;
    std::deque<std::string> _recent;
};

/// The seed of a run: MIREWOOD_MONKEY_SEED when set, otherwise a fresh one.
std::uint64_t monkeySeed();
/// How many acts a run makes: MIREWOOD_MONKEY_ACTS when set, otherwise `fallback`.
int monkeyActs(int fallback);

}  // namespace mirewood_test
