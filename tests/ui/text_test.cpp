/*
 * Tests the text helpers: character counting and cutting, printf-like formatting, the language
 * table and the word filter. The first two are plain functions called with literal input. The
 * table and the filter are singletons that load files, so their tests share a fixture that writes
 * those files into a temporary directory and makes it the search path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/engine/files/file_utils.h"
#include "ui/language_manager.h"
#include "ui/text_format.h"
#include "ui/utf8_text.h"
#include "ui/word_filter.h"

namespace {

const std::string kHan = "\xe4\xb8\xad";  // one Chinese character, three bytes

TEST(CharacterTests, WeightedCountAndClasses) {
    // A plain letter counts one and a wide character two: 1 + 2 + 1 = 4.
    EXPECT_EQ(__calcCharCount(("a" + kHan + "b").c_str()), 4);
    EXPECT_EQ(__calcCharCount(""), 0);
    // Continuation bytes without a leading byte count nothing.
    EXPECT_EQ(__calcCharCount("\x80\x81\xBF"), 0);
    // A four-byte character also counts two, not four.
    EXPECT_EQ(__calcCharCount("\xF0\x9F\x98\x80"), 2);
    EXPECT_FALSE(__hasEmojiChar((kHan + kHan).c_str()));
    EXPECT_TRUE(__hasEmojiChar(("a" + kHan + "\xF0\x9F\x98\x80").c_str()));
    EXPECT_TRUE(__hasChChar(kHan.c_str()));
    EXPECT_FALSE(__hasChChar("plain"));
}

TEST(CharacterTests, CuttingNeverSplitsACharacter) {
    const std::string text = "ab" + kHan + "c";
    EXPECT_EQ(utf8::cutBytes(text, 3), "ab");
    // The wide character fills bytes 2 to 4, so a cut at 3 or 4 falls inside it and moves back to
    // 2. A cut at 5 keeps it whole.
    EXPECT_EQ(utf8::cutBytes(text, 4), "ab");
    EXPECT_EQ(utf8::cutBytes(text, 5), "ab" + kHan);
    EXPECT_EQ(utf8::cutBytes("ab\xE4", 3), "ab\xE4");  // a cut-short character at the end stays whole
    // The offset at which the last character begins, after the two letters.
    EXPECT_EQ(utf8::lastCharStart(text.substr(0, 5)), 2u);
}

TEST(TextFormat, FormatsTypedArguments) {
    struct Case {
        std::string got, want;
    };
    // The arguments keep their own types, so length modifiers such as ll or h change nothing:
    // three ints fit %lld, %ld and %hd alike.
    const Case cases[] = {
        {formatText("Level %d needed", 30), "Level 30 needed"},
        {formatText("%s has %d gold", "Lin", 1200), "Lin has 1200 gold"},
        {formatText("%05d|%-4d|%+d|%x|%#X", 42, 7, 3, 255, 255), "00042|7   |+3|ff|0XFF"},
        {formatText("%.2f%%", 12.345), "12.35%"},
        {formatText("%5s|%-5s|", "ab", "cd"), "   ab|cd   |"},
        {formatText("%lld %ld %hd", 1, 2, 3), "1 2 3"},
        {formatText("%.1s", kHan + "x"), ""},  // a precision cuts between characters
        {formatText("%.3s", kHan + "x"), kHan},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextFormat, DataFormatsCannotHarm) {
    // Formats come from downloaded tables: wrong ones must show something readable and touch nothing.
    EXPECT_EQ(formatText("%d and %d", 1), "1 and %d");        // missing argument stays as written
    EXPECT_EQ(formatText("only %d", 1, 2, "x"), "only 1");    // surplus ignored
    EXPECT_EQ(formatText("%d coins", "many"), "many coins");  // mistyped: shown in its own form
    EXPECT_EQ(formatText("%s!", 12), "12!");
    EXPECT_EQ(formatText("%d%n%s", 5, "x"), "5%nx");        // %n writes nothing and takes nothing
    EXPECT_EQ(formatText("%*d|%p|%q", 5, 6), "%*d|%p|%q");  // widths from arguments, pointers, unknowns
    EXPECT_EQ(formatText("100%"), "100%");
    EXPECT_EQ(formatText("%99999999d", 1).size(), 512u);  // a huge width is capped
    // 66 is "1." and 64 decimals, so the precision is capped too.
    EXPECT_EQ(formatText("%.99999999f", 1.0).size(), 66u);
    // 0x4E2D does not fit in a single byte, so the second %c adds nothing.
    EXPECT_EQ(formatText("%c%c", 65, 0x4E2D), "A");
}

TEST(TextFormat, ReportsFormatsThatDontFitTheirArguments) {
    std::vector<std::string> heard;
    // The reporter is called once for each problem, so one format can add several entries, in the
    // order they are met.
    setFormatMismatchReporter([&](std::string_view format, std::string_view problem) {
        heard.push_back(std::string(format) + ": " + std::string(problem));
    });
    using Problems = std::vector<std::string>;
    struct Case {
        // A function rather than a finished string, so that the formatting, and with it the
        // reporting, happens inside the loop after heard has been cleared.
        std::function<std::string()> format;
        Problems problems;
    };
    // Arguments are numbered from 1. A conversion that is not acted on takes no argument, so "%*d"
    // with 5 reports both the conversion and the argument left over, while in "%d%n" the 5 is used
    // by %d and only %n is reported.
    const Case cases[] = {
        {[] { return formatText("%s has %d gold, %.1f%%", "Lin", 5, 2); }, {}},  // an integer may stand for a number
        {[] { return formatText("%d from %.0f", 2.0, 3.7); }, {}},
        {[] { return formatText("%d and %d", 1); }, {"%d and %d: no argument for %d"}},
        {[] { return formatText("only %d", 1, 2, "x"); }, {"only %d: 2 argument(s) left over"}},
        {[] { return formatText("%d coins", "many"); }, {"%d coins: argument 1 is a text for %d"}},
        {[] { return formatText("%s!", 12); }, {"%s!: argument 1 is an integer for %s"}},
        {[] { return formatText("%d %s", 1e30, 2.5); },
         {"%d %s: argument 1 is a number for %d", "%d %s: argument 2 is a number for %s"}},
        {[] { return formatText("%d%n", 5); }, {"%d%n: the conversion %n is not acted on"}},
        {[] { return formatText("%*d", 5); },
         {"%*d: the conversion %*d is not acted on", "%*d: 1 argument(s) left over"}},
        {[] { return formatText("left %5", 1); },
         {"left %5: the conversion %5 is not finished", "left %5: 1 argument(s) left over"}},
    };
    for (const auto& c : cases) {
        heard.clear();
        const std::string text = c.format();
        EXPECT_EQ(heard, c.problems) << text;
    }
    heard.clear();
    // The reporter holds a reference to the local heard, so it has to be removed before the test
    // ends. Formatting gives the same text without it.
    setFormatMismatchReporter(nullptr);
    EXPECT_EQ(formatText("%d and %d", 1), "1 and %d");
    EXPECT_TRUE(heard.empty());
}

class TextTableTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("ui_text_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "data2");
        engine::FileUtils::Instance()->setSearchPaths({dir.string() + "/"});
        // The table is a singleton, so texts loaded by an earlier test would still be there.
        XLanguageManager::Instance()->clear();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& content) {
        // Binary mode keeps \r\n and a lone \n exactly as given, which the line-ending checks
        // depend on. The temporary stream closes at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(dir / name, std::ios::binary) << content;
    }
    std::filesystem::path dir;
};

TEST_F(TextTableTest, ReadsLinesEndedByCrLfOnly) {
    write("data2/language_zh.ini",
          "10000019=Notice\r\n11000093=a=b\r\nabc=text\r\n\r\nno equals\r\n"
          "12=first\r\n12=second\r\n13=one\ntwo\r\n14=last");
    auto* table = XLanguageManager::Instance();
    table->loadFile("zh");
    EXPECT_EQ(table->getText(10000019), "Notice");
    // Only the first equals sign separates the id from the text.
    EXPECT_EQ(table->getText(11000093), "a=b");
    // The key "abc" has no digits and reads as 0, so its text is stored under that id.
    EXPECT_EQ(table->getText(0), "text");
    // When an id appears twice, the later line wins.
    EXPECT_EQ(table->getText(12), "second");
    EXPECT_EQ(table->getText(13), "one\ntwo");  // a lone LF stays inside the text
    // The last line needs no line ending.
    EXPECT_EQ(table->getText(14), "last");
    EXPECT_EQ(table->getText(999), "");
    EXPECT_EQ(formatText(TextId{12}), "second");

    std::vector<int> missing;
    // Only lookups that fail are reported: 12 is found, 999 and 11000000 are not, and 998 is asked
    // for after the reporter has been removed.
    XLanguageManager::setMissingTextReporter([&](int id) { missing.push_back(id); });
    table->getText(12);
    table->getText(999);
    textOf(TextId{11000000});
    XLanguageManager::setMissingTextReporter(nullptr);
    table->getText(998);
    EXPECT_EQ(missing, (std::vector<int>{999, 11000000}));
}

TEST_F(TextTableTest, WordFilterMasksAndRefuses) {
    write("data2/word_filter.txt", "ab\r\nabc\r\n\r\n" + kHan + kHan + "\r\n");
    auto* filter = XWordfilterManager::Instance();
    filter->loadFile();
    // Four lines but three words: the blank line is skipped, since an empty word would match
    // everywhere.
    ASSERT_EQ(filter->words().size(), 3u);
    std::string text = "xabcx";
    filter->checkWordAllowAndReplace(text);
    // Words are applied in list order. "ab" comes first and becomes "*", which leaves no "abc" to
    // find; with the order reversed below, "abc" is masked whole.
    EXPECT_EQ(text, "x*cx");
    filter->setWords({"abc", "ab"});
    text = "xabcx";
    filter->checkWordAllowAndReplace(text);
    EXPECT_EQ(text, "x*x");
    filter->setWords({kHan + kHan, "abcdefg"});
    text = kHan + kHan + "-abcdefg";
    filter->checkWordAllowAndReplace(text);
    // The mask follows the length in bytes, one asterisk for each started group of three: 6 bytes
    // give two and 7 give three, as 2 and 3 bytes gave one above.
    EXPECT_EQ(text, "**-***");
    // A word is refused anywhere inside the text, not only when it stands alone.
    EXPECT_FALSE(filter->checkWordAllow("zzabcdefgzz"));
    EXPECT_TRUE(filter->checkWordAllow("abcdef"));
}

// The mask is itself made of asterisks, so a masked place can match such a word again. A pass that
// kept searching the same place would not end.
TEST_F(TextTableTest, WordsOfAsterisksEndTheirPass) {
    auto* filter = XWordfilterManager::Instance();
    for (const std::string word : {"*", "**", "***", "****"}) {
        filter->setWords({word});
        std::string text = "a*b**c***d****e";
        EXPECT_TRUE(filter->checkWordAllowAndReplace(text));
        // The text starts with 5 letters and 10 asterisks, so masking must not make it longer.
        EXPECT_LE(text.size(), 15u);
    }
    // An empty list allows everything, and it also leaves no words behind in the singleton.
    filter->setWords({});
    EXPECT_TRUE(filter->checkWordAllow("anything"));
}

}  // namespace
