/*
 * Drives three link helpers from tables of inputs: one splits a text into tokens after its marker,
 * one reads a token as a number, and one decides whether a path names a script that may run. The
 * checks in the loops don't stop the test and print the input, so one run shows which rows fail.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "world/links/link_grammar.h"

namespace {

using Tokens = std::vector<std::string>;

// The first marker decides where the tokens begin. In ",event:a,event:b" the comma before it is
// ignored, and the second "event:" stays inside a token.
TEST(LinkGrammarTest, TokensFollowTheFirstMarkerAndDropEmptyPieces) {
    struct Case {
        const char* text;
        Tokens tokens;
        bool marker;
    };
    const Case cases[] = {
        {"see event:gotomap,3,10,20", {"gotomap", "3", "10", "20"}, true},
        {"event:gotomonster,5,,7,8", {"gotomonster", "5", "7", "8"}, true},
        {"event:", {}, true},
        {"event:,,,", {}, true},
        {",event:a,event:b", {"a", "event:b"}, true},
        {"no marker, here", {}, false},
        {"even:t", {}, false},
    };
    for (const Case& c : cases) {
        bool marker = false;
        EXPECT_EQ(event::linkTokens(c.text, &marker), c.tokens) << c.text;
        EXPECT_EQ(marker, c.marker) << c.text;
    }
}

// Leading white space is skipped and reading ends at the first character that doesn't fit, so "
// -7x" gives -7. Numbers too large for an int give the nearest limit.
TEST(LinkGrammarTest, NumbersAreReadLikeAtoiAndHeldToTheIntRange) {
    struct Case {
        const char* token;
        int value;
    };
    const Case cases[] = {{"12", 12},
                          {"  -7x", -7},
                          {"+3", 3},
                          {"abc", 0},
                          {"", 0},
                          {"99999999999999999999", INT_MAX},
                          {"-2147483648", INT_MIN},
                          {"-99999999999999", INT_MIN},
                          {"\t\n42", 42}};
    for (const Case& c : cases) EXPECT_EQ(event::linkInt(c.token), c.value) << c.token;
}

TEST(LinkGrammarTest, OnlyTheGamesOwnScriptsRun) {
    const char* allowed[] = {"script/story/first.lua", "script/a.lua"};
    // The refusals cover a wrong start of the path, a wrong ending, parent steps, empty names,
    // backslashes and control characters.
    const char* refused[] = {"/etc/passwd.lua",
                             "script/../../x.lua",
                             "script/.lua",
                             "scripts/a.lua",
                             "script/a.lua.txt",
                             "script\\a.lua",
                             "c:script/a.lua",
                             "script//a.lua",
                             "data/script/a.lua",
                             "script/a\n.lua",
                             "",
                             "script/..lua"};
    for (const char* p : allowed) EXPECT_TRUE(event::isLinkScript(p)) << p;
    for (const char* p : refused) EXPECT_FALSE(event::isLinkScript(p)) << p;
}

}  // namespace
