#pragma once

// Instruction counts of a benchmark's timed loop alone: under callgrind started with --collect-atstart=no, only
// what runs while a CountedLoop lives is counted (set-up, warm-up and tear-down are not). Outside valgrind it
// costs nothing.

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MIREWOOD_TOGGLE_COUNTING() CALLGRIND_TOGGLE_COLLECT
#else
#define MIREWOOD_TOGGLE_COUNTING() \
    do {                           \
    } while (false)
#endif

namespace bench {

class CountedLoop {
public:
    CountedLoop() { MIREWOOD_TOGGLE_COUNTING(); }
    ~CountedLoop() { MIREWOOD_TOGGLE_COUNTING(); }
    CountedLoop(const CountedLoop&) = delete;
    CountedLoop& operator=(const CountedLoop&) = delete;
};

}  // namespace bench
