/*
 * Checks the tile step that padStepOfAngle picks for whole degrees on both sides of the sector
 * borders.
 */
#include <gtest/gtest.h>

#include "world/input/dpad.h"

namespace {

TEST(PadStepTest, EachSectorOfTheKnobPicksItsTileStep) {
    struct Case {
        int angle, dx, dy;
    };
    // A sector owns its lower border: 14 still gives (1, -1) while 15 gives (1, 0), and -75
    // belongs with -16, not with -76.
    const Case cases[] = {{0, 1, -1},    {-15, 1, -1},  {14, 1, -1},   {15, 1, 0},    {45, 1, 0},    {74, 1, 0},
                          {75, 1, 1},    {90, 1, 1},    {104, 1, 1},   {105, 0, 1},   {169, 0, 1},   {170, -1, 1},
                          {180, -1, 1},  {-180, -1, 1}, {-171, -1, 1}, {-170, -1, 0}, {-106, -1, 0}, {-105, -1, -1},
                          {-76, -1, -1}, {-75, 0, -1},  {-16, 0, -1}};
    for (const Case& c : cases) {
        // 9 is no valid step, so an output left unwritten fails.
        int dx = 9;
        int dy = 9;
        padStepOfAngle(c.angle, dx, dy);
        EXPECT_EQ(dx, c.dx) << c.angle;
        EXPECT_EQ(dy, c.dy) << c.angle;
    }
}

}  // namespace
