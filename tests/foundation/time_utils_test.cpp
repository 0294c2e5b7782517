/*
 * Checks the clock and the local time format, both of which can be held at chosen values so that
 * results do not depend on the machine.
 */
#include "foundation/time_utils.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class TimeUtilsTest : public testing::Test {
protected:
    // The held values outlive a test, so both are released here; otherwise the next test would
    // start with them.
    void TearDown() override {
        setCurrentTimeMillis(std::nullopt);
        setLocalTimeOffset(std::nullopt);
    }
};

TEST_F(TimeUtilsTest, TheClockCanBeHeld) {
    const auto system =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    EXPECT_NEAR(static_cast<double>(CurrentTimeMillis()), static_cast<double>(system), 60'000.0);
    setCurrentTimeMillis(1'457'341'500'123);
    EXPECT_EQ(CurrentTimeMillis(), 1'457'341'500'123);
    setCurrentTimeMillis(std::nullopt);
    // Fails if the clock is still held, since the held time lies in 2016.
    EXPECT_GE(CurrentTimeMillis(), system);
}

TEST_F(TimeUtilsTest, FormatsLocalTimeWithoutLeadingZeros) {
    struct Case {
        long t;
        std::int32_t offset;
        const char* text;
    };
    // The offset is in seconds east of UTC: 01:05 with 8 * 3600 gives 9:5, and with -2 * 3600
    // falls on the day before.
    const Case cases[] = {
        {1'457'312'700, 8 * 3600, "2016-3-7 9:5"},  // 01:05 UTC
        {1'457'312'700, 0, "2016-3-7 1:5"},        {1'457'312'700, -2 * 3600, "2016-3-6 23:5"}, {0, 0, "1970-1-1 0:0"},
        {1'767'225'599, 0, "2025-12-31 23:59"},
    };
    for (const Case& c : cases) {
        setLocalTimeOffset(c.offset);
        EXPECT_EQ(FormatTime(c.t), c.text) << c.t << " at " << c.offset;
    }
}

}  // namespace
