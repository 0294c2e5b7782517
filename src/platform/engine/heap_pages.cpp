#include "platform/engine/heap_pages.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine::heap_pages {

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
// Moves the pages of a range onto large ones at once (Linux 6.1 on); older kernels refuse it. It does not mark the
// range, so the system's background scan leaves it alone and fills no gaps of it.
constexpr int kCollapse = 25;

std::uintptr_t gAdvisedFrom = 0;  // 0 until begin()
std::uintptr_t gAdvisedTo = 0;
std::size_t gGathered = 0;

std::uintptr_t alignDown(std::uintptr_t p) {
    return p & ~(kLargePage - 1);
}

std::uintptr_t heapEnd() {
#if defined(__linux__)
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
#else
    return 0;
#endif
}

// Where the heap begins, as the system lists it; its end while it is still empty.
std::uintptr_t heapStart() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.size() < 6 || line.compare(line.size() - 6, 6, "[heap]") != 0) continue;
        return std::uintptr_t(std::stoull(line.substr(0, line.find('-')), nullptr, 16));
    }
    return heapEnd();
}

}  // namespace

void begin() {
    if (gAdvisedFrom != 0) return;
    const std::uintptr_t start = heapStart();
    if (start == 0) return;
    gAdvisedFrom = gAdvisedTo = alignDown(start + kLargePage - 1);
    advise();
}

void advise() {
    if (gAdvisedFrom == 0) return;
    const std::uintptr_t to = alignDown(heapEnd());
    if (to < gAdvisedTo) {
        // The heap gave memory back: what grows there again is new and is gathered again.
        gAdvisedTo = std::max(to, gAdvisedFrom);
        gGathered = std::min(gGathered, gAdvisedTo - gAdvisedFrom);
        return;
    }
    if (to == gAdvisedTo) return;
#if defined(__linux__)
    const std::size_t length = to - gAdvisedTo;
    if (madvise(reinterpret_cast<void*>(gAdvisedTo), length, kCollapse) == 0) gGathered += length;
#endif
    gAdvisedTo = to;
}

std::size_t advisedBytes() {
    return gAdvisedTo - gAdvisedFrom;
}

std::size_t gatheredBytes() {
    return gGathered;
}

}  // namespace engine::heap_pages
