// The voice chat's port ends without touching what it never used: a game that sent no voice request does not make
// the engine's HTTP client (with its worker thread) on the way out, which at the program's exit would happen while
// the rest of the program is being taken down.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "assembly/chat_port.h"

namespace {

std::ptrdiff_t threadCount() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks));
}

TEST(ChatPortDeathTest, APortThatSentNothingEndsWithoutMakingTheHttpClient) {
    // In a process of its own, so that nothing before it has made the client.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto before = threadCount();
            { assembly::ChatPort port; }
            std::exit(threadCount() == before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
