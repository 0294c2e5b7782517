/*
 * Collects problem messages in one process-wide list behind a mutex, which reportProblem appends
 * to and takeProblems empties.
 */
#include "support/problems.h"

#include <mutex>
#include <utility>

namespace mirewood_test {

namespace {

struct Problems {
    std::mutex mutex;
    std::vector<std::string> list;
};

Problems& problems() {
    static Problems p;
    return p;
}

}  // namespace

void reportProblem(std::string problem) {
    auto& p = problems();
    std::lock_guard lock(p.mutex);
    p.list.push_back(std::move(problem));
}

std::vector<std::string> takeProblems() {
    auto& p = problems();
    std::lock_guard lock(p.mutex);
    // Read and clear happen under one lock, so a report from another thread lands either in this
    // result or in the next.
    return std::exchange(p.list, {});
}

}  // namespace mirewood_test
