#include "platform/engine/frame_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/common/temp_folder.h"

namespace engine::testing {
namespace {

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The variable names the file; each second of game time adds one line with the frames, their times and the draw
// calls of the last one.
TEST(FrameLogTest, WritesOneLinePerSecondOfGameTimeToTheNamedFile) {
    const mirewood_test::TempFolder folder("frame_log");
    const auto path = folder / "frames.log";
    ::unsetenv("MIREWOOD_FRAME_LOG");
    EXPECT_EQ(FrameLog::fromEnvironment(), nullptr);
    ::setenv("MIREWOOD_FRAME_LOG", path.c_str(), 1);
    {
        auto log = FrameLog::fromEnvironment();
        ::unsetenv("MIREWOOD_FRAME_LOG");
        ASSERT_NE(log, nullptr);
        for (int i = 0; i < 3; ++i) log->record(0.25f, 0.002, 10);
        EXPECT_EQ(contents(path), "");
        log->record(0.25f, 0.006, 12);
        for (int i = 0; i < 2; ++i) log->record(0.5f, 0.001, 3);
    }
    EXPECT_EQ(contents(path),
              "frames 4 mean_ms 3.00 max_ms 6.00 draw_calls 12\n"
              "frames 2 mean_ms 1.00 max_ms 1.00 draw_calls 3\n");
}

}  // namespace
}  // namespace engine::testing
