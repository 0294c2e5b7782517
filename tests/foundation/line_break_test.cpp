#include "foundation/line_break.h"

#include <gtest/gtest.h>

namespace {

TEST(LineBreak, LinesEndBeforeWordsAndAroundChineseCharacters) {
    struct Case {
        std::u32string text;
        std::size_t fit, cut;
    };
    const Case cases[] = {
        {U"the wolves", 6, 4},          // the word goes whole to the next line
        {U"the wolves", 3, 4},          // the blank after the fitting part stays on the line
        {U"the wolves", 10, 10},        // all of it fits
        {U"the  wolves", 2, 0},         // the text starts with the word: a new line, or a cut when the line is empty
        {U"don't go", 3, 0},            // marks written inside a word keep it whole
        {U"3,000 silver", 2, 0},        //
        {U"go 1002.", 5, 3},            //
        {U"\u4E2D\u6587\u5B57", 1, 1},  // Chinese breaks between any two characters
        {U"ab\u4E2D\u6587", 3, 3},      //
        {U"\u4E2Dabc d", 2, 1},         // before a word that follows a Chinese character
        {U"a\tb", 1, 2},                // a tab is a blank
        {U"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line_break::wrapCut(c.text, c.fit), c.cut) << c.fit;
    }
}

}  // namespace
