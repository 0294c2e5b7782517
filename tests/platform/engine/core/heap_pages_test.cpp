#include "platform/engine/heap_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engine::testing {
namespace {

constexpr std::intptr_t kGrown = std::intptr_t(6) << 20;

// The flags of the mapping that holds the address, as the system lists them ("hg": kept on large pages).
std::string mappingFlags(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

// The heap is grown here as the allocator grows it, by moving its end.
TEST(HeapPagesTest, TheHeapGrownSinceTheLastCallIsAdvisedOnce) {
    heap_pages::begin();
    heap_pages::advise();
    const std::size_t before = heap_pages::advisedBytes();

    auto* grown = static_cast<char*>(sbrk(kGrown));
    ASSERT_NE(grown, reinterpret_cast<char*>(-1));
    std::memset(grown, 1, std::size_t(kGrown));
    heap_pages::advise();
    const std::size_t after = heap_pages::advisedBytes();
    EXPECT_GE(after - before, std::size_t(4) << 20);  // every whole large page of the 6 MB
    heap_pages::advise();
    EXPECT_EQ(heap_pages::advisedBytes(), after);  // nothing new

    const bool largePages = std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled");
    if (largePages) {
        EXPECT_NE(mappingFlags(grown + kGrown - (std::intptr_t(2) << 20) - 1).find(" hg"), std::string::npos);
    }

    // Memory given back and taken again is advised again.
    if (sbrk(0) != grown + kGrown) return;  // something else grew the heap meanwhile: it stays
    ASSERT_NE(sbrk(-kGrown), reinterpret_cast<void*>(-1));
    heap_pages::advise();
    EXPECT_LE(heap_pages::advisedBytes(), before + (std::size_t(2) << 20));
    grown = static_cast<char*>(sbrk(kGrown));
    ASSERT_NE(grown, reinterpret_cast<char*>(-1));
    heap_pages::advise();
    EXPECT_GE(heap_pages::advisedBytes(), after);
}

}  // namespace
}  // namespace engine::testing
