/*
 * Tests the two ways of limiting typed text. XTextEntry receives inserts and deletions and is
 * driven through a small subclass that records what would be displayed. XEditBoxFilter instead
 * gets the whole text after each change and returns a replacement, or nothing when the text may
 * stay as it is.
 */
#include <gtest/gtest.h>

#include "ui/edit_box_filter.h"
#include "ui/text_entry.h"

namespace {

// One character of three bytes, which counts as two towards the limits.
const std::string kHan = "\xe4\xb8\xad";

class Entry : public XTextEntry {
public:
    // Passes the length in bytes, not in characters.
    void type(const std::string& s) { insertText(s.c_str(), static_cast<unsigned>(s.size())); }
    std::string shown;
    bool placeHolder = false;
    int detaches = 0;

protected:
    void display(const std::string& text, bool ph) override { shown = text, placeHolder = ph; }
    void detachKeyboard() override { ++detaches; }
    XTextField* self() override { return nullptr; }
};

TEST(TextEntry, TypingWithLimits) {
    Entry e;
    e.setCharCountLimit(10);
    e.type("abcd");
    // An insert that does not fit is refused whole here, not cut to the part that would fit.
    e.type(kHan + kHan + kHan + kHan);  // 4 + 8 > 10
    EXPECT_EQ(e.getString(), "abcd");
    e.type(kHan + kHan + kHan);  // 4 + 6 = 10
    EXPECT_EQ(e._charCount, 10);

    Entry ascii;
    ascii.setAsciiMode(true);
    ascii.setCharCountLimit(10);
    // In ASCII mode the twelve letters are cut to the ten that fit.
    ascii.type("abcdefghijkl");
    EXPECT_EQ(ascii.getString(), "abcdefghij");
    ascii.type("#");
    EXPECT_EQ(ascii.getString(), "abcdefghij");

    Entry lines;
    // The line break ends the entry: the text before it is kept, the rest is dropped and the
    // keyboard is released once.
    lines.type("ab\ncd");
    EXPECT_EQ(lines.getString(), "ab");
    EXPECT_EQ(lines.detaches, 1);
}

TEST(TextEntry, NumberModeClampsAndSaturates) {
    Entry n;
    n.setNumberMode(true, 1, 99);
    n.type("5");
    n.type("0");
    EXPECT_EQ(n.getString(), "50");
    // "50" with another 0 would be 500, so the text becomes the maximum, 99.
    n.type("0");
    EXPECT_EQ(n.getString(), "99");
    n.type("x");
    EXPECT_EQ(n.getString(), "99");

    Entry zero;
    // A maximum of 0 is raised to 1, so typing 7 gives 1.
    zero.setNumberMode(true, 0, 0);
    zero.type("7");
    EXPECT_EQ(zero.getString(), "1");
    EXPECT_EQ(zero._maxValue, 1);

    // A long run of digits saturates at the int range and is then clamped, never wrapped into a small number.
    Entry big;
    big.setNumberMode(true, 1, 500);
    big.type("99999999999999999999");
    EXPECT_EQ(big.getString(), "500");
    // This is 2^32 + 1, which would wrap to 1 in 32 bits.
    EXPECT_EQ(saturatingAtoi("4294967297"), INT_MAX);
    EXPECT_EQ(saturatingAtoi("-99999999999"), INT_MIN);
    EXPECT_EQ(saturatingAtoi("  42abc"), 42);
}

TEST(TextEntry, DeletingSecureAndPlaceHolder) {
    Entry e;
    e.setPlaceHolder("Name");
    EXPECT_EQ(e.shown, "Name");
    e.type("a" + kHan);
    // Removes the whole three-byte character, not just its last byte.
    e.deleteBackward();
    EXPECT_EQ(e.getString(), "a");
    // Deleting the last character brings the placeholder back.
    e.deleteBackward();
    EXPECT_EQ(e.shown, "Name");
    EXPECT_TRUE(e.placeHolder);
    e.setSecureTextEntry(true);
    e.type("abc");
    // One three-byte mark for each typed letter; getString still returns the real text.
    EXPECT_EQ(e.shown, "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(e.getString(), "abc");
}

TEST(EditBoxFilter, ModesFilterWhileTyping) {
    XEditBoxFilter normal;
    normal._normalMode = true;
    // Twelve units hold six wide characters, so the seventh is taken back below.
    normal.maxLength = 12;
    std::string six;
    for (int i = 0; i < 6; ++i) six += kHan;
    EXPECT_FALSE(normal.textChanged(six));
    EXPECT_EQ(normal.textChanged(six + kHan), six);
    EXPECT_EQ(normal.textChanged("ab "), "ab");

    XEditBoxFilter number;
    number.setNumberMode(true, 1, 100);
    EXPECT_EQ(number.textChanged("12a"), "12");
    // The range is applied when editing ends, and an empty text becomes the minimum.
    EXPECT_EQ(number.editingDidEnd("500"), "100");
    EXPECT_EQ(number.editingDidEnd("0"), "1");
    EXPECT_EQ(number.editingDidEnd(""), "1");
    EXPECT_EQ(number.editingDidEnd("99999999999999"), "100");
    // Already in range, so there is nothing to replace.
    EXPECT_FALSE(number.editingDidEnd("50"));

    XEditBoxFilter ascii;
    ascii._asciiMode = true;
    ascii.maxLength = 20;
    EXPECT_FALSE(ascii.textChanged("ab"));
    EXPECT_FALSE(ascii.refusedCharacter);
    EXPECT_EQ(ascii.textChanged("ab_"), "ab");
    EXPECT_TRUE(ascii.refusedCharacter);  // the box tells the player why the character went
    EXPECT_FALSE(ascii.textChanged("ab@c"));
    // The flag speaks of the latest change only: an accepted text clears it.
    EXPECT_FALSE(ascii.refusedCharacter);
    EXPECT_EQ(ascii.textChanged("ab@c" + kHan), "ab@c");

    // A password keeps to its limit however it arrives: typed one by one, pasted, or in wide characters.
    XEditBoxFilter secure;
    secure._secureMode = true;
    secure.maxLength = 12;
    // Tells the filter which text the editing starts from.
    secure.editingDidBegin("");
    std::string typed;
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(secure.textChanged(typed += 'x'));
    EXPECT_FALSE(secure.refusedForLength);
    EXPECT_EQ(secure.textChanged(typed + "y"), typed);
    EXPECT_TRUE(secure.refusedForLength);  // the box tells the player why the character went
    EXPECT_EQ(secure.textChanged(typed + "yz_!"), typed);
    secure.editingDidBegin("abcde");
    EXPECT_FALSE(secure.textChanged("abcde" + kHan));
    // 5 + 4 * 2 = 13 is over 12, so the filter goes back to the last accepted text, with one wide
    // character. It does not cut to the three that would fit (5 + 6 = 11).
    EXPECT_EQ(secure.textChanged("abcde" + kHan + kHan + kHan + kHan), "abcde" + kHan);
}

}  // namespace
