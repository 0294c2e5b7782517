#include "server/handlers/player_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlayerText, TakesWellFormedTextWithoutControlsOfBoundedLength) {
    struct Case {
        std::string text;
        bool taken;
    };
    for (const Case& c : {
             Case{"Wen", true},
             Case{"\xe5\xad\x90\xe9\x9b\xa8", true},  // two Chinese characters
             Case{"\xf0\x9f\x8c\xb2 tree", true},     // four bytes, below U+10FFFF
             Case{"", true},
             Case{"a\x80", false},             // a continuation without its lead
             Case{"\xe5\xad", false},          // cut short
             Case{"\xc0\xaf", false},          // an overlong '/'
             Case{"\xed\xa0\x80", false},      // a surrogate
             Case{"\xf4\x90\x80\x80", false},  // past U+10FFFF
             Case{"\xff", false},
             Case{std::string("a\0b", 3), false},
             Case{"line\nbreak", false},
             Case{"\x7f", false},
             Case{"\xc2\x9b", false},            // a C1 control
             Case{std::string(37, 'x'), false},  // longer than the bound
             Case{std::string(36, 'x'), true},
         }) {
        EXPECT_EQ(server::acceptablePlayerText(c.text, 36), c.taken) << testing::PrintToString(c.text);
    }
}

}  // namespace
