#include "platform/engine/heap_pages.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#endif

namespace engine::heap_pages {

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
// The heap keeps this much free at its end and grows by at least as much at a time: few steps, each advised whole
// before much of it is touched.
constexpr int kGrowth = 64 << 20;
// Linux 6.1 and later move pages already touched onto large ones at once; older kernels refuse the advice, and
// their background scan does the same in time.
constexpr int kCollapse = 25;

std::uintptr_t gAdvisedFrom = 0;  // 0 until begin()
std::uintptr_t gAdvisedTo = 0;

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

}  // namespace

void begin() {
    if (gAdvisedFrom != 0) return;
#if defined(__linux__) && defined(__GLIBC__)
    mallopt(M_TOP_PAD, kGrowth);
#endif
    const std::uintptr_t end = heapEnd();
    if (end == 0) return;
    gAdvisedFrom = gAdvisedTo = alignDown(end + kLargePage - 1);
}

void advise() {
    if (gAdvisedFrom == 0) return;
    const std::uintptr_t end = heapEnd();
    const std::uintptr_t to = alignDown(end);
    if (to < gAdvisedTo) {
        // The heap gave memory back: what grows there again is new and is advised again.
        gAdvisedTo = std::max(to, gAdvisedFrom);
        return;
    }
    if (to == gAdvisedTo) return;
#if defined(__linux__)
    auto* from = reinterpret_cast<void*>(gAdvisedTo);
    const std::size_t length = to - gAdvisedTo;
    if (madvise(from, length, MADV_HUGEPAGE) == 0) madvise(from, length, kCollapse);
#endif
    gAdvisedTo = to;
}

std::size_t advisedBytes() {
    return gAdvisedTo - gAdvisedFrom;
}

}  // namespace engine::heap_pages
