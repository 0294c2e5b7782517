/*
 * Checks the text helpers for replacing, splitting and reading numbers, mostly on awkward input
 * such as empty pieces, overlapping matches and text that is no number.
 */
#include "foundation/string_utils.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Texts = std::vector<std::string>;
using Numbers = std::vector<int>;

TEST(StringUtils, ReplaceLooksAgainFromTheStart) {
    struct Case {
        std::string text, from, to, result;
    };
    // In "aaa" the first replacement gives "aa", which matches again and ends as "a". In "xxaabb"
    // removing "ab" leaves "xxab", whose new "ab" goes too.
    const Case cases[] = {
        {"aXbXc", "X", "Y", "aYbYc"},
        {"aaa", "aa", "a", "a"},
        {"abcbcd", "bc", "", "ad"},
        {"xxaabb", "ab", "", "xx"},  // the removal makes a new occurrence before it
        {"damn damn", "damn", "****", "**** ****"},
        {"no match", "zz", "y", "no match"},
        // Looking again would find the replacement itself: each occurrence is replaced once.
        {"a.b.", ".", "..", "a..b.."},
        {"ab", "ab", "xaby", "xaby"},
        {"text", "", "x", "text"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(&replace_string(text, c.from, c.to), &text);
        EXPECT_EQ(text, c.result) << c.text << ": " << c.from << " by " << c.to;
    }
}

TEST(StringUtils, SplitsLeaveOutEmptyPieces) {
    EXPECT_EQ(split_string(",a,,b,", ','), (Texts{"a", "b"}));
    EXPECT_EQ(split_string("a", ','), (Texts{"a"}));
    EXPECT_EQ(split_string("", ','), Texts{});
    EXPECT_EQ(split_string(",,", ','), Texts{});
    // A piece that does not start with a number counts as 0 and keeps its place, while "7a" gives
    // 7.
    EXPECT_EQ(split_integer("1,2,x3,4", ','), (Numbers{1, 2, 0, 4}));
    EXPECT_EQ(split_integer("10|-2|7a", '|'), (Numbers{10, -2, 7}));
    // A number is split into its decimal digits. Zero gives no digits at all, and the largest
    // 64-bit value gives 20.
    EXPECT_EQ(split_integer(1203), (Numbers{1, 2, 0, 3}));
    EXPECT_EQ(split_integer(0), Numbers{});
    EXPECT_EQ(split_integer(18446744073709551615ull).size(), 20u);
    EXPECT_EQ(split_path("a/b/c.png"), (Texts{"a/b", "c.png"}));
    EXPECT_EQ(split_path("/c.png"), (Texts{"", "c.png"}));
    // Without a slash the result is empty, not a single piece, so callers must check the size
    // before taking the file name.
    EXPECT_EQ(split_path("c.png"), Texts{});
}

TEST(StringUtils, Str2IntRoundsHalfUp) {
    struct Case {
        const char* text;
        int value;
    };
    // A second point ends the number, so "1.2.9" reads as 1.2 and gives 1. A minus sign is not
    // read, and a value too large for int stops at INT_MAX.
    const Case cases[] = {{"2.5", 3}, {"2.49", 2},  {"12abc", 12}, {"", 0},    {"-5", 0},    {"0.5", 1},
                          {"7", 7},   {"1.2.9", 1}, {"1.25.5", 1}, {".75", 1}, {"999", 999}, {"99999999999", INT_MAX}};
    for (const Case& c : cases) EXPECT_EQ(nudol::Str2Int(c.text), c.value) << c.text;
}

}  // namespace
