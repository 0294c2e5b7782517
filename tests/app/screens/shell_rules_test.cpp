// The shell's rules that need no window: screen metrics, money texts, role names, the login and name checks, the
// tips of the resource check and the logo's flag file.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>

#include "app/shell/game.h"
#include "app/shell/game_application.h"
#include "app/shell/login/login_rules.h"
#include "app/shell/logo/logo_scenes.h"
#include "app/shell/role/select_category.h"
#include "app/shell/update/res_checker.h"
#include "foundation/text_conversion.h"
#include "support/driver.h"
#include "ui/language_manager.h"

namespace {

// The expected values match height / 750 for the scene, width / 1600 for its lower limit and, for
// the UI, the smaller of width / 960 and height / 640.
TEST(ShellMetrics, ScalesFollowTheFrame) {
    struct Case {
        float width, height;
        bool onePointPerPixel;
        float scene, lowerLimit, ui;
    };
    // At 1280x720 the UI ratios are 1.333 and 1.125, so height decides; at 1024x768 they are 1.067
    // and 1.2, so width does. The 800x480 frame gets no scaling: its three factors stay at 1.
    const Case cases[] = {
        {960, 640, true, 640.0f / 750, 0.6f, 1.0f},
        {1280, 720, true, 0.96f, 0.8f, 1.125f},
        {1024, 768, true, 1.024f, 0.64f, 1024.0f / 960},
        {800, 480, false, 1.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        const auto metrics = GameApplication::metricsFor(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(metrics.onePointPerPixel, c.onePointPerPixel);
        EXPECT_FLOAT_EQ(metrics.sceneScale, c.scene);
        EXPECT_FLOAT_EQ(metrics.sceneScaleMinLimit, c.lowerLimit);
        EXPECT_FLOAT_EQ(metrics.uiScale, c.ui);
    }
}

class ShellTexts : public testing::Test {
protected:
    mirewood_test::Driver driver;  // the sample text table
};

TEST_F(ShellTexts, MoneyIsWrittenInItsUnits) {
    struct Case {
        int amount;
        const char* full;
        const char* rounded;
    };
    // 100 coins make a tael and 100 taels an ingot, so 10305 is 1 ingot, 3 taels and 5 coins. The
    // rounded form has no coins: a remainder counts as one more tael, which turns 150 into 2
    // taels. Zero is written only in the full form, and a negative amount gives empty text in
    // both.
    const Case cases[] = {
        {0, "0 coins", ""},
        {10000, "1 ingot", "1 ingot"},
        {10305, "1 ingot 3 taels 5 coins", "1 ingot 4 taels"},
        {150, "1 tael 50 coins", "2 taels"},
        {100, "1 tael", "1 tael"},
        {20101, "2 ingots 1 tael 1 coin", "2 ingots 2 taels"},
        {5000000, "500 ingots", "500 ingots"},
        {-5, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XGame::formatSilver(c.amount), c.full) << c.amount;
        EXPECT_EQ(XGame::formatSilverL(c.amount), c.rounded) << c.amount;
    }
}

TEST_F(ShellTexts, MoneyPartsAreWhole) {
    XLanguageManager::Instance()->parseStr("11001025=%d 金币");
    // 1234560000 / 10000 is 123456 with nothing left over, so neither smaller unit is written, and
    // the ingot count appears in full however large it is.
    EXPECT_EQ(XGame::formatSilver(1234560000), "123456 金币");
    // Chinese parts follow on without a space.
    XLanguageManager::Instance()->parseStr("11001021=%d银");
    XLanguageManager::Instance()->parseStr("11001022=%d铜");
    // The remainder 1861 splits into 18 taels and 61 coins.
    EXPECT_EQ(XGame::formatSilver(1234561861), "123456 金币18银61铜");
}

TEST_F(ShellTexts, RandomNamesAreTwoOrThreeCharactersOfTheSexsPool) {
    // A fixed seed for the drand48 family, so that draws from it repeat from run to run.
    srand48(7);
    // The pool is compared in GBK, the encoding randName answers in, where the steps of two bytes
    // below hold for letter pairs and Chinese characters alike.
    const std::string male = UTF2GBK(XLanguageManager::Instance()->getText(10000001));
    std::set<std::size_t> lengths;
    for (int i = 0; i < 200; ++i) {
        const std::string name = XGame::randName(1);
        lengths.insert(name.size());
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
        std::string syllables = name;
        // The pool is searched in lower case, so the capital that starts the name is undone first.
        // The cast keeps tolower defined for bytes above 127.
        syllables[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(syllables[0])));
        for (std::size_t at = 0; at < syllables.size(); at += 2) {
            bool inPool = false;
            // Only even offsets count: a pool "abcd" offers "ab" and "cd", but "bc" would be a
            // wrongly cut syllable.
            for (std::size_t i = 0; i + 2 <= male.size(); i += 2)
                inPool = inPool || male.compare(i, 2, syllables, at, 2) == 0;
            EXPECT_TRUE(inPool) << name;
        }
    }
    // Both lengths must turn up within the 200 draws: 4 bytes are two units of the pool, 6 bytes
    // are three.
    EXPECT_EQ(lengths, (std::set<std::size_t>{4, 6}));
    // A pool of Chinese characters keeps its two-byte GB18030 characters whole.
    XLanguageManager::Instance()->parseStr("10000002=婉柔清雅");
    const std::string chinese = GBK2UTF(XGame::randName(2));
    // Each of these characters takes three bytes in UTF-8, so two or three of them make 6 or 9.
    EXPECT_TRUE(chinese.size() == 6 || chinese.size() == 9) << chinese;
    for (std::size_t at = 0; at < chinese.size(); at += 3) {
        EXPECT_NE(std::string("婉柔清雅").find(chinese.substr(at, 3)), std::string::npos) << chinese;
    }
    XLanguageManager::Instance()->parseStr("10000002=");
    EXPECT_EQ(XGame::randName(2), "") << "an empty pool gives no name";
}

TEST(LoginRules, AccountsAndPasswords) {
    using namespace login_rules;
    EXPECT_EQ(checkLogin("ab@cd1", "secret1"), 0);
    // Six characters are an allowed length, so the underscore alone causes the refusal.
    EXPECT_EQ(checkLogin("ab_cd1", "secret1"), kBadCharacters);
    EXPECT_EQ(checkLogin("abc😀def", "secret1"), kBadCharacters);
    EXPECT_EQ(checkLogin("abcde", "secret1"), kBadAccountLength);
    // The account is valid here, which leaves the five-character password as the only reason.
    EXPECT_EQ(checkLogin("abcdefghijk", "abcde"), kBadPasswordLength);
    EXPECT_EQ(checkLogin("abcdefghijklmn", "secret1"), kBadAccountLength) << "14 characters log in nowhere";
    EXPECT_EQ(checkRegistration("abcdefghijklmn", "secret1", "secret1"), kBadAccountLength) << "nor register";
    EXPECT_EQ(checkRegistration("abcdefg", "secret1secret1", "secret1secret1"), kBadPasswordLength)
        << "a password of 14 would make an account that never logs in";
    // Twelve characters pass for both account and password; with the cases of five and six, this
    // marks the accepted range's tested ends.
    EXPECT_EQ(checkRegistration("abcdefghijkl", "secret1secre", "secret1secre"), 0);
    EXPECT_EQ(checkRegistration("abcdefghijklmnopq", "secret1", "secret1"), kBadAccountLength);
    EXPECT_EQ(checkRegistration("abcdefg", "12345", "12345"), kBadPasswordLength);
    EXPECT_EQ(checkRegistration("abcdefg", "123456", "123457"), kPasswordsDiffer);
    // These functions turn a result code into a text id. A login code of 0 is a refusal here,
    // unlike the 0 of checkLogin, and an unknown code such as 7 yields 0, no text.
    EXPECT_EQ(loginRefusal(0), 10000105);
    EXPECT_EQ(loginRefusal(-1), 10000103);
    EXPECT_EQ(loginRefusal(-2), 10000104);
    EXPECT_EQ(loginRefusal(7), 0);
    EXPECT_EQ(registrationRefusal(2), 10000102);
    EXPECT_EQ(registrationRefusal(-1), 10000110);
}

TEST_F(ShellTexts, RoleNames) {
    struct Case {
        const char* name;
        int text;
        bool cleared;
    };
    // Text 0 means the name is accepted. A space and an emoji give the same text, but only the
    // space also asks for the input to be cleared.
    const Case cases[] = {
        {"铁石", 0, false},        {"铁", 11000027, true},     {"abcdefghijkl", 0, false},
        {"ab cd", 11000159, true}, {"ab😀cd", 11000159, false},
    };
    for (const auto& c : cases) {
        const auto check = XSelectCategory::checkName(c.name);
        EXPECT_EQ(check.text, c.text) << c.name;
        EXPECT_EQ(check.clearName, c.cleared) << c.name;
    }
    EXPECT_EQ(XSelectCategory::CategorySex(1), 1);
    EXPECT_EQ(XSelectCategory::CategorySex(2), 2);
    EXPECT_EQ(XSelectCategory::CategorySex(3), 1);
    // A category outside the known ones yields 0 instead of falling back to a sex.
    EXPECT_EQ(XSelectCategory::CategorySex(9), 0);
}

TEST(ResCheckTips, AtMostTwoDifferentTipsNumberedInOrder) {
    const std::vector<std::string> tips{"a", "b", "c", "d"};
    // The number of tips drawn varies, so many seeds are tried; an empty text is a valid outcome
    // too.
    for (long seed = 0; seed < 50; ++seed) {
        srand48(seed);
        const std::string text = XResChecker::drawTips(tips);
        const bool two = text.find("2.") != std::string::npos;
        if (!text.empty()) {
            // Searching backwards from position 0 can match only at the very start.
            EXPECT_EQ(text.rfind("1.", 0), 0u) << text;
        }
        if (two) {
            // With one-letter tips, the character after each number identifies the tip: "1.a"
            // followed by "2.c" compares "a" with "c".
            EXPECT_NE(text.substr(2, 1), text.substr(text.find("2.") + 2, 1)) << text;
        }
    }
    EXPECT_EQ(XResChecker::drawTips({}), "");
    srand48(3);
    // A single tip must neither be repeated as number 2 nor keep the draw searching for a
    // different second one.
    const std::string single = XResChecker::drawTips({"only"});
    EXPECT_TRUE(single.empty() || single == "1.only\n\n") << single;
}

TEST(LogoFlags, AByteOrderMarkIsSkippedAndMissingFlagsAreOff) {
    EXPECT_TRUE(
        XPreLogo::readFlags("\xEF\xBB\xBF<Config><Video><DEFAULT logo_video=\"true\" guide_book=\"true\"/>"
                            "</Video></Config>"));
    EXPECT_TRUE(XPreLogo::_logoVideo);
    EXPECT_TRUE(XPreLogo::_guideBook);
    // The element has no such attribute, and an absent flag reads as off.
    EXPECT_FALSE(XPreLogo::_loginVideo);
    EXPECT_TRUE(XPreLogo::readFlags("<Config/>"));
    // The flags are static and were on after the first call, so this shows that a file without
    // them resets them.
    EXPECT_FALSE(XPreLogo::_logoVideo);
    EXPECT_FALSE(XPreLogo::readFlags("not xml <"));
}

}  // namespace
