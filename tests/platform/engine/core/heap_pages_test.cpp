#include "platform/engine/heap_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace engine::testing {
namespace {

constexpr std::intptr_t kGrown = std::intptr_t(6) << 20;
constexpr std::size_t kLargePage = std::size_t(2) << 20;

// The kilobytes on large pages of the mapping that holds the address, as the system lists them.
long largePageKilobytes(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("AnonHugePages:", 0) == 0) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    return -1;
}

// The heap is grown here as the allocator grows it, by moving its end.
TEST(HeapPagesTest, EachWholeLargePageOfTheHeapIsGatheredOnce) {
    heap_pages::begin();
    heap_pages::advise();
    const std::size_t before = heap_pages::advisedBytes();
    const std::size_t gatheredBefore = heap_pages::gatheredBytes();

    auto* grown = static_cast<char*>(sbrk(kGrown));
    ASSERT_NE(grown, reinterpret_cast<char*>(-1));
    std::memset(grown, 1, std::size_t(kGrown));
    heap_pages::advise();
    const std::size_t after = heap_pages::advisedBytes();
    EXPECT_GE(after - before, 2 * kLargePage);  // every whole large page of the 6 MB
    EXPECT_LE(after - before, 3 * kLargePage);
    heap_pages::advise();
    EXPECT_EQ(heap_pages::advisedBytes(), after);  // nothing new
    const std::size_t gathered = heap_pages::gatheredBytes() - gatheredBefore;
    EXPECT_TRUE(gathered == 0 || gathered == after - before);  // the system took the range whole, or refused it
    if (gathered != 0) {
        EXPECT_GE(largePageKilobytes(grown + kGrown - 1), long(2 * kLargePage / 1024));
        EXPECT_EQ(static_cast<unsigned char>(grown[kGrown / 2]), 1);  // the contents moved with the pages
    }

    // Memory given back and taken again is gathered again.
    if (sbrk(0) != grown + kGrown) return;  // something else grew the heap meanwhile: it stays
    ASSERT_NE(sbrk(-kGrown), reinterpret_cast<void*>(-1));
    heap_pages::advise();
    EXPECT_LE(heap_pages::advisedBytes(), before + kLargePage);
    grown = static_cast<char*>(sbrk(kGrown));
    ASSERT_NE(grown, reinterpret_cast<char*>(-1));
    heap_pages::advise();
    EXPECT_GE(heap_pages::advisedBytes(), after);
}

}  // namespace
}  // namespace engine::testing
