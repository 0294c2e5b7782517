#pragma once

#include <mutex>
#include <set>
#include <string>

// Collects, once each, the missing pictures, sounds and text ids and the formats that don't fit their arguments
// that a long run comes upon. Other tests fail on each of them; the soak tests are after crashes, hangs, leaks and
// the way back into play, so they list them at the end and play on. Made after the driver, whose reporters it
// replaces for its lifetime.

namespace mirewood_test {

class ContentProblems {
public:
    ContentProblems();
    ~ContentProblems();
    ContentProblems(const ContentProblems&) = delete;
    ContentProblems& operator=(const ContentProblems&) = delete;

    /// Prints each problem seen on a line of its own.
    void print() const;

private:
    void add(std::string problem);

    mutable std::mutex _mutex;
    std::set<std::string> _seen;
};

}  // namespace mirewood_test
