/*
 * Follows chat markup from source text to finished lines. XHtmlParse turns tags into runs with a
 * colour, size, link or image, parseString cuts text into plain pieces and codes, and XEditLayout
 * places the pieces on lines. The layout tests supply callbacks that return widths instead of
 * drawing, so the places where lines break follow from simple sums. A layout gets its sizes and
 * callbacks first, then begin(), then addMarkup().
 */
#include <gtest/gtest.h>

#include "ui/html_parse.h"
#include "ui/rich_edit_layout.h"

namespace {

constexpr int kWhite = 0xFFFFFF;

// The defaults are size 24 and white, so a run that still has them was not changed by a tag. The
// runs are returned as a copy, since the parser ends with this function.
std::vector<XRichOBJ> parse(const std::string& markup) {
    XHtmlParse parser;
    parser.HtmlParse(markup, "font.ttf", 24, kWhite);
    return parser.runs();
}

TEST(MarkupParser, FontElementsNestAndPop) {
    auto runs = parse("before<font color='#FF0000' size='20'>red</font>after");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "before");
    EXPECT_EQ(runs[0].color, kWhite);
    EXPECT_EQ(runs[1].text, "red");
    EXPECT_EQ(runs[1].color, 0xFF0000);
    EXPECT_EQ(runs[1].size, 20);
    EXPECT_EQ(runs[2].color, kWhite);
    EXPECT_EQ(runs[2].size, 24);

    // The inner element sets a colour and no size, so "g" keeps 30 from the outer one. After the
    // inner end tag "x" is white again but still 30.
    runs = parse("<font size=30><font color=0x00FF00>g</font>x</font>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, 0x00FF00);
    EXPECT_EQ(runs[0].size, 30);
    EXPECT_EQ(runs[1].color, kWhite);
    EXPECT_EQ(runs[1].size, 30);

    // A stray end tag empties the stacks, so a later colour stays after its own end tag.
    runs = parse("a</font>b<font color=#0000FF>c</font>d");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].color, kWhite);
    EXPECT_EQ(runs[3].color, 0x0000FF);
}

TEST(MarkupParser, AnyFontSizeIsHeldToOneALabelCanDraw) {
    // Sizes are held to the range 6 to 96. The 20-digit value does not fit even 64 bits and must
    // still end at 96, not wrap round or fall back to the default.
    for (const auto& [size, shown] : {std::pair{"0", 6}, std::pair{"-40", 6}, std::pair{"2147483647", 96},
                                      std::pair{"99999999999999999999", 96}, std::pair{"30", 30}}) {
        const auto runs = parse(std::string("<font size=") + size + ">x</font>");
        ASSERT_EQ(runs.size(), 1u) << size;
        EXPECT_EQ(runs[0].size, shown) << size;
    }
}

TEST(MarkupParser, ColoursLinksBreaksAndUnknownTags) {
    EXPECT_EQ(parse("<font color=0XAABBCC>x</font>")[0].color, 0xAABBCC);
    // A number without a prefix is read as decimal, so 255 is pure blue. A colour name is not
    // understood and gives 0, which is black and not the default white.
    EXPECT_EQ(parse("<font color=255>x</font>")[0].color, 0x0000FF);
    EXPECT_EQ(parse("<font color=red>x</font>")[0].color, 0);

    auto runs = parse("<a href='role:7'>Lin</a> says");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].link, "role:7");
    EXPECT_EQ(runs[1].link, "");

    // A break becomes a newline inside the run and does not start a new one.
    runs = parse("a<BR/>b");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "a\nb");
    EXPECT_EQ(parse("<b>bold</b>").at(0).text, "bold");
    EXPECT_EQ(parse("<u>under</u>").size(), 1u);

    // An unknown tag is kept as visible text in a run of its own, ahead of the text that follows
    // it.
    runs = parse("<blink>hi");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "<blink>");
    EXPECT_EQ(parse("a &amp; b").at(0).text, "a &amp; b");  // entities stay as written
    EXPECT_EQ(parse("x<!-- note -->y").size(), 2u);
}

TEST(MarkupParser, ImagesAnimationsAndEmptyMarkup) {
    XHtmlParse parser;
    parser.HtmlParse("<img src='data/icon.png'/><ani plist='fx/star' delay='80'/>", "f", 24, kWhite);
    ASSERT_EQ(parser.runs().size(), 2u);
    EXPECT_TRUE(parser.runs()[0].isImage());
    EXPECT_EQ(parser.runs()[0].image, "data/icon.png");
    EXPECT_TRUE(parser.runs()[1].isAni());
    EXPECT_EQ(parser.runs()[1].delay, 80);
    // Empty markup leaves the runs of the previous call in place, so code that reuses a parser
    // can't take them for the result of the empty text.
    parser.HtmlParse("", "f", 24, kWhite);
    EXPECT_EQ(parser.runs().size(), 2u);
}

TEST(RichEditText, CuttingTokensKeepsCharactersWhole) {
    const std::string han = "\xe4\xb8\xad";
    struct Case {
        std::string in;
        std::vector<std::string> out;
    };
    // An ampersand takes the next two characters with it and a backslash the next one. \r\n, \n
    // and \r each become the same two-character piece, a backslash and an n. A code cut off by the
    // end of the text, as in "x&" or "&0", stays plain text.
    const Case cases[] = {
        {"hi&01yo", {"hi", "&01", "yo"}},
        {"a&--b", {"a", "&--", "b"}},
        {"a\\tb", {"a", "\\t", "b"}},
        {"a\r\nb\nc\rd", {"a", "\\n", "b", "\\n", "c", "\\n", "d"}},
        {"x&", {"x&"}},
        {"&" + han + han + "z", {"&" + han + han, "z"}},  // the code's two characters, not two bytes
        {"\\" + han + "z", {"\\" + han, "z"}},
        {"&0", {"&0"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> pieces;
        parseString(pieces, c.in);
        EXPECT_EQ(pieces, c.out) << c.in;
    }
    std::string ten = "abcdefghij";
    // The call returns the front piece and also removes it from its argument, which is why "ghij"
    // is left.
    EXPECT_EQ(get_substring(ten, 100, 24), "abcdef");
    EXPECT_EQ(ten, "ghij");
    // At size 24 a Chinese character is estimated at the full 24 and a Latin letter at 13. The
    // sums in the layout tests below build on these two widths.
    EXPECT_EQ(get_character_width(han, 24), 24);
    EXPECT_EQ(get_character_width("a", 24), 13);
}

// Lays out with labels as wide as the box's own estimate and 30-point emoticons of the codes 01 to 09.
XEditLayout makeLayout(int width) {
    XEditLayout layout;
    layout.lineWidth = width;
    layout.boxHeight = 100;
    layout.fontSize = 24;
    // Adds up the estimate character by character until get_next_character_utf8 returns a negative
    // position. The node is null, so these layouts can be checked for widths and counts but not
    // for their text.
    layout.makeLabel = [](const XRichOBJ& run, const std::string& text) {
        int w = 0, pos = 0;
        std::string ch;
        while ((pos = get_next_character_utf8(text, pos, ch)) >= 0) w += get_character_width(ch, run.size);
        return XEditLayout::Made{nullptr, w};
    };
    layout.makeEmoticon = [](const std::string& frame) -> std::optional<XEditLayout::Made> {
        // The frame name ends in the code, so 01 passes and zz does not. An empty result tells the
        // layout that there is no such picture.
        if (frame.rfind("data_uiframe_chat_0", 0) != 0) return std::nullopt;
        return XEditLayout::Made{nullptr, 30};
    };
    return layout;
}

TEST(RichEditText, EmoticonsBreaksAndWrapping) {
    auto layout = makeLayout(400);
    // The argument is the number of old lines to keep. Zero drops them all, so one layout can
    // serve several cases.
    layout.begin(0);
    layout.addMarkup("hi&01yo", "f", 24, kWhite);
    ASSERT_EQ(layout.lines.size(), 1u);
    ASSERT_EQ(layout.lines[0].size(), 3u);
    EXPECT_EQ(layout.lines[0][1].width, 30);

    layout.begin(0);
    layout.addMarkup("hi&zzyo", "f", 24, kWhite);  // no such frame: the code shows as text
    EXPECT_EQ(layout.lines[0].size(), 3u);
    // The code is laid out as three characters of 13 each.
    EXPECT_EQ(layout.lines[0][1].width, 3 * 13);

    layout.begin(0);
    layout.addMarkup("a&--b<br/>c\\td", "f", 24, kWhite);
    // Both &-- and the br tag end a line, which makes three lines out of "a", "b" and the rest.
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[2].size(), 2u);  // "c" and "d"; the escape shows nothing

    layout.begin(0);
    layout.addMarkup(std::string(100, 'x'), "f", 24, kWhite);
    // 100 letters of 13 are 1300 wide, and 1300 / 400 needs at least four lines.
    EXPECT_GT(layout.lines.size(), 3u);
    for (const auto& line : layout.lines) {
        for (const auto& e : line) EXPECT_LE(e.x + e.width, 400);
    }
}

// A node that carries nothing but its text. The iPtr base provides the reference count that
// boost::intrusive_ptr needs.
struct Text : iPtr {
    std::string text;
};

// The texts of the labels on each line.
std::vector<std::string> lineTexts(const XEditLayout& layout) {
    std::vector<std::string> lines;
    for (const auto& line : layout.lines) {
        std::string joined;
        // The cast holds for layouts from makeTextLayout, whose labels are all Text nodes.
        // Emoticons have a null node, so markup that goes through here must not contain codes with
        // a picture.
        for (const auto& e : line) joined += static_cast<const Text*>(e.node.get())->text;
        lines.push_back(joined);
    }
    return lines;
}

// The layout of makeLayout with labels that keep their text.
XEditLayout makeTextLayout(int width) {
    XEditLayout layout = makeLayout(width);
    // Taken before makeLabel is replaced, and captured by value, so the new callback can still
    // measure with the old one after this function has returned.
    auto measure = layout.makeLabel;
    layout.makeLabel = [measure](const XRichOBJ& run, const std::string& text) {
        auto node = boost::intrusive_ptr<Text>(new Text);
        node->text = text;
        return XEditLayout::Made{node, measure(run, text).width};
    };
    return layout;
}

TEST(RichEditText, WordsGoWholeToTheNextLine) {
    const std::string words = "Kill the wolves near Mirewood for 3,000 silver, then don't forget the";
    // The longest word, "Mirewood", is 8 * 13 = 104 wide and fits even 130, so no word has to be
    // cut. The varied widths make lines end at different places in the text.
    for (int width : {130, 151, 200, 263, 300, 333, 400}) {
        auto layout = makeTextLayout(width);
        layout.begin(0);
        layout.addMarkup("<font color='#FFCC00'>Task:</font> " + words + " <a href='npc'>Elder</a>", "f", 24, kWhite);
        std::string joined;
        for (const std::string& line : lineTexts(layout)) {
            // Every line holds whole words: the text around it is a blank or its edge.
            const std::string text = line.starts_with(' ') ? line.substr(1) : line;
            const std::string all = "Task: " + words + " Elder";
            const std::size_t at = all.find(text);
            ASSERT_NE(at, std::string::npos) << width << ": " << line;
            EXPECT_TRUE(at == 0 || all[at - 1] == ' ') << width << ": " << line;
            EXPECT_TRUE(at + text.size() == all.size() || all[at + text.size()] == ' ' || text.ends_with(' '))
                << width << ": " << line;
            joined += line;
        }
        // Blanks at the line breaks are kept on one line or the other, so the joined lines give
        // back the whole text.
        EXPECT_EQ(joined, "Task: " + words + " Elder") << width;
    }

    // Chinese text still fills its lines, and a word longer than a line is still cut.
    const std::string han = "\xe4\xb8\xad";
    std::string chinese;
    for (int i = 0; i < 20; ++i) chinese += han;
    auto layout = makeTextLayout(200);
    layout.begin(0);
    layout.addMarkup("ab " + chinese, "f", 24, kWhite);
    const auto lines = lineTexts(layout);
    ASSERT_GE(lines.size(), 2u);
    // Chinese text may break between two characters, so it starts right after "ab " and does not
    // move to the next line as a whole.
    EXPECT_TRUE(lines[0].starts_with("ab " + han)) << lines[0];
    layout.begin(0);
    layout.addMarkup("ab " + std::string(40, 'x'), "f", 24, kWhite);
    // The long word is 40 * 13 = 520 wide. It first moves to a line of its own and is then cut
    // into pieces of at most 15 letters, since 15 * 13 = 195 fits in 200.
    EXPECT_EQ(lineTexts(layout).front(), "ab ");
    EXPECT_GT(lineTexts(layout).size(), 3u);
}

TEST(RichEditText, BoxNoWiderThanItsFontStillEnds) {
    // None of these widths holds two letters, which need 26, and a width of 1 holds no character
    // at all. A line must still accept one character, or the layout would never finish, so the
    // four characters give four elements.
    for (int width : {1, 12, 24, 25}) {
        auto layout = makeLayout(width);
        layout.begin(0);
        layout.addMarkup("abc\xe4\xb8\xad", "f", 24, kWhite);
        int count = 0;
        for (const auto& line : layout.lines) count += static_cast<int>(line.size());
        EXPECT_EQ(count, 4) << width;
    }
}

// A text of several MB from a player lays out once through: cutting it line by line from the front took minutes.
TEST(RichEditText, ALongTextLaysOutInOnePass) {
    std::string words;
    while (words.size() < (std::size_t{4} << 20)) words += "wolves near Mirewood \xe4\xb8\xad ";
    auto layout = makeTextLayout(600);
    layout.begin(0);
    layout.addMarkup(words, "f", 24, kWhite);
    std::string joined;
    for (const std::string& line : lineTexts(layout)) joined += line;
    EXPECT_EQ(joined, words);
    // Each repeat is 25 bytes long and 22 * 13 + 24 = 310 wide. Some 167,800 repeats on lines of
    // 600 need more than 86,000 lines, well above this bound.
    EXPECT_GT(layout.lines.size(), 50000u);
}

TEST(RichEditText, KeepsTheLastLines) {
    auto layout = makeLayout(400);
    layout.begin(0);
    layout.addMarkup("1\n2\n3\n4", "f", 24, kWhite);
    ASSERT_EQ(layout.lines.size(), 4u);
    // Keeps the lines with "3" and "4" and drops the two oldest.
    layout.begin(2);
    EXPECT_EQ(layout.lines.size(), 3u);  // two kept and a fresh one
}

}  // namespace
