#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "engine_test.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "platform/engine/label_atlas.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"

namespace engine::testing {
namespace {

using LabelTest = EngineTest;

TEST(TextTest, InvalidUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(text::decodeUtf8("a\xff"
                               "b"),
              U"a\uFFFDb");
    EXPECT_EQ(text::decodeUtf8("\xe4\xb8"), U"\uFFFD\uFFFD");            // cut short
    EXPECT_EQ(text::decodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD");            // overlong
    EXPECT_EQ(text::decodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
    EXPECT_EQ(text::decodeUtf8("中文"), U"中文");
    EXPECT_EQ(text::encodeUtf8(U"中a"), "中a");
}

// Every character is 10 wide.
struct Monospace : text::Font {
    float advance(char32_t) const override { return 10; }
    float lineHeight() const override { return 12; }
    float ascent() const override { return 10; }
};

TEST(TextTest, WrapsBetweenWordsAndBetweenChineseCharacters) {
    const Monospace font;
    const struct {
        const char32_t* text;
        float width;
        std::vector<std::u32string> lines;
    } cases[] = {
        {U"hello world", 80, {U"hello", U"world"}},
        {U"hello world", 0, {U"hello world"}},
        {U"中文换行测试", 40, {U"中文换行", U"测试"}},
        {U"ab中文", 30, {U"ab中", U"文"}},
        {U"abcdefgh", 30, {U"abc", U"def", U"gh"}},
        {U"go abcdefgh", 50, {U"go", U"abcde", U"fgh"}},  // a long word starts a line of its own
        {U"hello   ", 50, {U"hello"}},                    // blanks at the wrap make no line of their own
        {U"one\ntwo", 0, {U"one", U"two"}},
        {U"", 50, {U""}},
    };
    for (const auto& c : cases) {
        const auto lines = text::layoutLines(font, c.text, c.width);
        std::vector<std::u32string> got;
        for (const auto& l : lines) got.push_back(l.text);
        EXPECT_EQ(got, c.lines) << text::encodeUtf8(c.text);
    }
}

TEST_F(LabelTest, SizeIsKnownAtOnceAndWrapsInItsBox) {
    auto* label = Label::createWithSystemFont("Hello", "/system/fonts/DroidSans.ttf", 20);
    const Size one = label->getContentSize();
    EXPECT_GT(one.width, 20);
    EXPECT_GT(one.height, 15);
    label->setString("Hello Hello");
    EXPECT_GT(label->getContentSize().width, one.width * 2);
    label->setDimensions(one.width * 1.5f, 0);
    EXPECT_EQ(label->getStringNumLines(), 2u);
    EXPECT_FLOAT_EQ(label->getContentSize().width, one.width * 1.5f);
    EXPECT_GT(label->getContentSize().height, one.height * 1.5f);

    auto* chinese = Label::createWithSystemFont("背包已满请整理", "", 20, {60, 0});
    EXPECT_GE(chinese->getStringNumLines(), 2u);
}

TEST_F(LabelTest, AnyBytesAndAnyFontSizeAreSurvived) {
    for (float size : {0.f, -5.f, 1.f, 2000.f, std::numeric_limits<float>::quiet_NaN()}) {
        auto* label = Label::createWithSystemFont("\xff\xfe broken \xe4\xb8", "", size);
        label->enableOutline({0, 0, 0, 255}, 100);
        label->enableShadow({0, 0, 0, 255}, {1e9f, -1e9f}, 1000);
        label->setPosition(480, 320);
        scene->addChild(label);
        step();
        label->removeFromParent();
    }
    auto* missing = Label::createWithTTF("x", "fonts/none.ttf", 20);
    EXPECT_GT(missing->getContentSize().width, 0);  // drawn in the system font
}

TEST_F(LabelTest, TextDrawsWhereAlignedWithItsOutline) {
    auto* label =
        Label::createWithSystemFont("\u2588\u2588", "", 40, {400, 100}, TextHAlignment::Right, TextVAlignment::Bottom);
    label->setTextColor({255, 0, 0, 255});
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    scene->addChild(label);
    Image shot = capture();
    // Right-aligned, bottom-aligned: nothing at the left or the top of the box.
    int redRight = 0, redLeft = 0;
    for (int x = 100; x < 500; ++x) {
        for (int y = 100; y < 200; ++y) {
            if (at(shot, float(x), float(y)).r > 200) (x > 300 ? redRight : redLeft)++;
        }
    }
    EXPECT_GT(redRight, 100);
    EXPECT_EQ(redLeft, 0);

    label->setString("A");
    label->setAlignment(TextHAlignment::Left, TextVAlignment::Top);
    label->enableOutline({0, 255, 0, 255}, 3);
    shot = capture();
    int green = 0;
    for (int x = 95; x < 160; ++x) {
        for (int y = 130; y < 205; ++y) {
            if (at(shot, float(x), float(y)).g > 200) ++green;
        }
    }
    EXPECT_GT(green, 30);
}

// Labels share the pages of the label atlas: a row of them draws in one call, each shows what it shows alone, and
// the places of labels that change or go are taken again.
TEST_F(LabelTest, LabelsDrawFromSharedPagesInOneCall) {
    auto* alone = Label::createWithSystemFont("名字 7", "", 20);
    alone->setTextColor({255, 255, 0, 255});
    alone->setAnchorPoint({0, 0});
    alone->setPosition(40, 300);
    scene->addChild(alone);
    const Image single = capture();

    std::vector<Label*> row;
    for (int i = 0; i < 30; ++i) {
        auto* label = Label::createWithSystemFont("名字" + std::to_string(i), "", 14);
        label->enableOutline({0, 0, 0, 255}, 1);
        label->setPosition(float(40 + i % 10 * 80), float(100 + i / 10 * 40));
        scene->addChild(label);
        row.push_back(label);
    }
    const Image all = capture();
    EXPECT_LE(Director::getInstance()->getDrawCalls(), 2u);
    for (int x = 40; x < 140; ++x) {
        for (int y = 300; y < 330; ++y) {
            const Color4B a = at(single, float(x), float(y)), b = at(all, float(x), float(y));
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
        }
    }

    const std::size_t pages = LabelAtlas::getInstance()->pageCount();
    for (int round = 0; round < 200; ++round) {
        row[std::size_t(round) % row.size()]->setString("名字" + std::to_string(round * 7919));
        step();
    }
    EXPECT_EQ(LabelAtlas::getInstance()->pageCount(), pages);
}

// Labels of the same text in the same look (the plates of one family) share one place on the pages; a label that
// differs in colour, outline or size has its own, and a place is given back when the last label showing it goes.
TEST_F(LabelTest, EqualLabelsShareOnePlaceUntilTheLastOfThemGoes) {
    auto* atlas = LabelAtlas::getInstance();
    const std::size_t before = atlas->sharedCount();
    const Color4B yellow{255, 255, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const auto make = [&](Color4B colour, float size, int outline, Vec2 at) {
        auto* label = Label::createWithSystemFont("家族 Reed", "", size);
        label->setTextColor(colour);
        if (outline > 0) label->enableOutline(blue, outline);
        label->setAnchorPoint({0, 0});
        label->setPosition(at);
        scene->addChild(label);
        return label;
    };
    std::vector<Label*> family;
    for (int i = 0; i < 40; ++i)
        family.push_back(make(yellow, 20, 0, {float(20 + i % 8 * 110), float(20 + i / 8 * 40)}));
    make(red, 20, 0, {20, 300});
    make(yellow, 20, 2, {20, 360});
    make(yellow, 26, 0, {20, 420});
    const Image shot = capture();
    EXPECT_EQ(atlas->sharedCount(), before + 4);

    // Each shows its own picture: what it shows alone.
    const auto count = [&](Vec2 from, auto&& is) {
        int n = 0;
        for (int x = int(from.x); x < int(from.x) + 100; ++x) {
            for (int y = int(from.y); y < int(from.y) + 34; ++y) n += is(at(shot, float(x), float(y)));
        }
        return n;
    };
    const auto isYellow = [](Color4B c) { return c.r > 200 && c.g > 200 && c.b < 60; };
    const auto isRed = [](Color4B c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    const auto isBlue = [](Color4B c) { return c.b > 200 && c.r < 60 && c.g < 60; };
    EXPECT_GT(count({130, 60}, isYellow), 30);
    EXPECT_EQ(count({130, 60}, isRed), 0);
    EXPECT_GT(count({20, 300}, isRed), 30);
    EXPECT_EQ(count({20, 300}, isYellow), 0);
    EXPECT_GT(count({20, 360}, isBlue), 30);
    EXPECT_EQ(count({20, 20}, isBlue), 0);
    EXPECT_GT(count({20, 420}, isYellow), count({20, 20}, isYellow));

    // The family's place stays while one label shows it, and goes with the last.
    for (std::size_t i = 1; i < family.size(); ++i) family[i]->removeFromParent(true);
    step();
    EXPECT_EQ(atlas->sharedCount(), before + 4);
    family[0]->setString("家族 Ash");
    step();
    EXPECT_EQ(atlas->sharedCount(), before + 4);  // the old text's place went, the new text took one
    family[0]->removeFromParent(true);
    drainAutoreleasePool();
    EXPECT_EQ(atlas->sharedCount(), before + 3);
}

// A label whose text changes, appears or shows again has its picture on the shared page before the frame draws from
// that page: a picture written after it would make the GL driver finish and wait for all that the frame drew so far.
TEST_F(LabelTest, ChangedLabelsArePlacedBeforeTheFrameDrawsFromTheirPage) {
    Image picture;
    picture.initWithPixels(std::vector<std::uint8_t>(16 * 16 * 4, 255), 16, 16, false);
    auto own = Texture2D::create(picture);  // a texture of its own ends the batch of the page's first label
    Label* labels[3];
    for (int i = 0; i < 3; ++i) {
        labels[i] = Label::createWithSystemFont("before " + std::to_string(i), "", 14);
        labels[i]->setPosition(100, float(100 + 60 * i));
        scene->addChild(labels[i], 2 * i);
        auto* sprite = Sprite::createWithTexture(own.get());
        sprite->setPosition(200, float(100 + 60 * i));
        scene->addChild(sprite, 2 * i + 1);
    }
    labels[2]->setVisible(false);
    step();
    const auto before = Texture2D::pageWritesAfterDrawing();
    labels[1]->setString("after");
    labels[2]->setString("shown later");
    step();
    labels[2]->setVisible(true);
    step();
    auto* late = Label::createWithSystemFont("joined", "", 14);
    late->setPosition(100, 400);
    scene->addChild(late, 9);
    labels[1]->setTextColor({255, 0, 0, 255});
    step();
    EXPECT_EQ(Texture2D::pageWritesAfterDrawing(), before);
}

TEST_F(LabelTest, BitmapFontsLayOutFromTheirCharTable) {
    const mirewood_test::TempFolder dir("engine_fnt");
    Image page;
    page.initWithPixels(std::vector<std::uint8_t>(32 * 16 * 4, 255), 32, 16, false);
    ASSERT_TRUE(page.saveToPNG((dir / "digits.png").string()));
    std::ofstream(dir / "digits.fnt")
        << "info face=\"Digits\" size=16 bold=0\n"
           "common lineHeight=18 base=14 scaleW=32 scaleH=16 pages=1\n"
           "page id=0 file=\"digits.png\"\n"
           "chars count=2\n"
           "char id=49 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=10 page=0\n"
           "char id=50 x=8 y=0 width=8 height=16 xoffset=1 yoffset=0 xadvance=12 page=0\n";
    auto* label = Label::createWithBMFont((dir / "digits.fnt").string(), "1212");
    EXPECT_EQ(label->getContentSize(), (Size{44, 18}));
    label->setString("12\n1");
    EXPECT_EQ(label->getContentSize(), (Size{22, 36}));
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);
    label->setColor({0, 0, 255});
    scene->addChild(label);
    const Image shot = capture();
    EXPECT_EQ(at(shot, 14, 40).b, 255);  // the first "1" of the top line
    EXPECT_EQ(at(shot, 14, 40).r, 0);
}

// A label that a static holds ends at the program's exit, after the statics made later than it: one that still
// waits to make its picture takes itself off the list of changed labels all the same.
TEST(LabelDeathTest, ALabelThatAStaticHoldsEndsCleanlyAtTheProgramsExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static boost::intrusive_ptr<Label> held;  // made before any label has changed
            auto* director = Director::getInstance();
            if (!director->hasWindow()) {
                WindowConfig config;
                config.headless = true;
                if (!director->init(config)) std::exit(2);
            }
            auto* scene = Scene::create();
            director->runWithScene(scene);
            held = Label::createWithSystemFont("kept", "", 14);
            held->setVisible(false);
            scene->addChild(held.get());
            held->setString("changed while hidden");  // waits on the list until it shows
            director->stepFrame(1.0f / 24);
            held->removeFromParent();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine::testing
