/*
 * Checks integer arithmetic that stops at the int limits instead of overflowing, and the helpers
 * that keep numbers from outside within a table. Both groups are tried at the limits themselves,
 * where a plain int calculation would be undefined.
 */
#include "foundation/saturating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Saturating, ExtremeNumbersGiveExtremeResults) {
    struct Case {
        int a, b, sum, difference, product;
    };
    // For kMin and -1 the true product is one more than kMax, so it stops at kMax, while the sum
    // stops at kMin.
    const Case cases[] = {
        {kMax, 1, kMax, kMax - 1, kMax}, {kMin, 1, kMin + 1, kMin, kMin}, {kMin, -1, kMin, kMin + 1, kMax},
        {kMax, kMax, kMax, 0, kMax},     {kMin, kMax, -1, kMin, kMin},    {3, 4, 7, -1, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sat::add(c.a, c.b), c.sum) << c.a << " " << c.b;
        EXPECT_EQ(sat::sub(c.a, c.b), c.difference) << c.a << " " << c.b;
        EXPECT_EQ(sat::mul(c.a, c.b), c.product) << c.a << " " << c.b;
    }
    EXPECT_EQ(sat::absDiff(kMin, kMax), kMax);
    EXPECT_EQ(sat::absDiff(0, kMin), kMax);
    EXPECT_EQ(sat::absDiff(-3, 4), 7);
    EXPECT_EQ(sat::toInt(1e300), kMax);
    EXPECT_EQ(sat::toInt(-1e300), kMin);
    // NaN has no nearest int, and casting it would be undefined, so it is given as 0.
    EXPECT_EQ(sat::toInt(std::nan("")), 0);
    EXPECT_EQ(sat::toInt(std::int64_t{1} << 40), kMax);
}

TEST(Saturating, NumbersFromOutsideNameRowsOnlyWithinTheTable) {
    EXPECT_EQ(sat::indexIn(0, 3), 0);
    EXPECT_EQ(sat::indexIn(2, 3), 2);
    EXPECT_EQ(sat::indexIn(3, 3), -1);
    EXPECT_EQ(sat::indexIn(-1, 3), -1);
    // The third argument is the number of the first row. Subtracting it from kMin in int would
    // overflow, yet the answer must be -1.
    EXPECT_EQ(sat::indexIn(kMin, 3, 1), -1);
    EXPECT_EQ(sat::indexIn(kMax, 3, 1), -1);
    EXPECT_EQ(sat::indexIn(1, 3, 1), 0);
    EXPECT_EQ(sat::indexIn(0, 3, 1), -1);
    // The row lies inside a table of that size, but its index does not fit the int result.
    EXPECT_EQ(sat::indexIn(std::int64_t{1} << 40, std::size_t{1} << 41), -1);
    std::vector<int> list(10, 7);
    EXPECT_EQ(sat::firstOf(list, 4).size(), 4u);
    EXPECT_EQ(sat::firstOf(list, 40).size(), 10u);
    EXPECT_TRUE(sat::firstOf(list, 0).empty());
}

TEST(Saturating, AWalkBetweenNumbersFromOutsideKeepsToTheTablesRows) {
    struct Case {
        std::int64_t from, to;
        int first, last, begin, end;
    };
    // The end of a walk is exclusive while last is a row of the table, so a walk through rows 1 to
    // 10 ends at 11. Where nothing is left to walk, begin and end are equal.
    const Case cases[] = {
        {3, 7, 1, 10, 3, 7},
        {kMin, kMax, 1, 10, 1, 11},
        {kMax, kMin, 1, 10, kMax, kMax},                 // backwards: nothing
        {-5, std::int64_t{kMax} + 1, 0, kMax, 0, kMax},  // a row at the int limit is not walked
        {12, 20, 1, 10, 12, 12},                         // wholly beyond the table
    };
    for (const Case& c : cases) {
        const auto steps = sat::stepsWithin(c.from, c.to, c.first, c.last);
        EXPECT_EQ(steps.from, c.begin) << c.from << " " << c.to;
        EXPECT_EQ(steps.to, c.end) << c.from << " " << c.to;
    }
    std::vector<int> walked;
    // The start is raised from kMin to 1, and 4 is excluded as the end, which leaves 1, 2 and 3.
    for (const int level : sat::stepsWithin(kMin, 4, 1, 10)) walked.push_back(level);
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
}

}  // namespace
