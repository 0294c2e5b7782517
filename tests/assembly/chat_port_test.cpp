// The voice chat's port ends without touching what it never used or what has already gone: a game that sent no
// voice request does not make the engine's HTTP client (with its worker thread) on the way out, and one that did
// leaves the client alone once the program's exit has destroyed it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "assembly/chat_port.h"
#include "platform/engine/http/http_client.h"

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

TEST(ChatPortDeathTest, APortThatSentARequestEndsAfterTheHttpClientWithoutTouchingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (engine::HttpClient::Existing() != nullptr) std::exit(2);
            // Made before the client, so the exit destroys the client first and the port after it, with its
            // request still waiting for an answer.
            static assembly::ChatPort port;
            port.download("http://127.0.0.1:9/clip?id=1", [](bool, const std::string&) {});
            if (engine::HttpClient::Existing() != engine::HttpClient::Instance()) std::exit(3);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
