/*
 * Checks the table reader from the bottom up: text helpers for hexadecimal numbers and separated
 * lists, then typed access to XML attributes, then whole tables loading their records. Tests that
 * need files write them through a TableFiles object, and the loaders then ask for them by bare
 * name. Tables keep their rows between loads, so the last two tests load the same objects
 * repeatedly and compare what a further load keeps, replaces or ignores.
 */
#include "data/table_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "data/buff_collect_pet_tables.h"
#include "data/daily_activity_table.h"
#include "data/item_table.h"
#include "data/social_tables.h"
#include "table_files.h"

namespace {

// Surrounding spaces and either case of prefix or digit are accepted. Text without a usable digit,
// even a bare prefix, gives 0, so a caller cannot tell bad text from a real zero.
TEST(TableReader, HexadecimalTexts) {
    for (const auto& [text, value] : std::initializer_list<std::pair<const char*, unsigned>>{
             {"1a", 26}, {"0X1A", 26}, {"ff  ", 255}, {"  0000ff", 255}, {"", 0}, {"zz", 0}, {"0x", 0}}) {
        EXPECT_EQ(data::hextodec(text), value) << text;
    }
}

TEST(TableReader, ListsDropEmptyPiecesAtBothLevels) {
    EXPECT_EQ(data::splitIntegers("5,,7,", ','), (std::vector<int>{5, 7}));
    // An unreadable piece stays in the list as 0, unlike an empty one, so the 8 keeps its
    // position.
    EXPECT_EQ(data::splitIntegers("3,x,8", ','), (std::vector<int>{3, 0, 8}));
    // Numbers too large for an int stop at the nearer limit instead of wrapping round.
    EXPECT_EQ(data::splitIntegers("99999999999999999999,-99999999999", ','),
              (std::vector<int>{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}));
    EXPECT_TRUE(data::splitIntegers("", ',').empty());
    EXPECT_EQ(data::splitTexts("|a||b|", '|'), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(data::valueAt({4, 5}, 1), 5);
    EXPECT_EQ(data::valueAt({4, 5}, 2), 0);
    EXPECT_EQ(data::valueAt({4, 5}, -1), 0);
}

TEST(TableReader, AttributeKinds) {
    TableFiles files;
    files.rows(
        "kinds.xml",
        R"(<r i="12abc" j="abc" k="-7" f="2.75" g="-0.5" huge="1e40" nan="nan" b1="true" b2="1" b3="yes" s="a&amp;b"
                  l="|1,2||3|"/>)");
    data::XmlRow row;
    // Filled inside the callback but compared after readDocument has returned, so it has to hold
    // its own numbers.
    std::vector<std::vector<int>> lists;
    ASSERT_TRUE(data::readDocument("kinds.xml", [&](const data::XmlRow& root) {
        row = root.child("r");
        EXPECT_EQ(row.integer("i"), 12);
        EXPECT_EQ(row.integer("j"), 0);
        EXPECT_EQ(row.integer("k"), -7);
        EXPECT_EQ(row.integer("absent"), 0);
        // Conversion cuts toward zero: 2.75 gives 2 and -0.5 gives 0. Values past the int range
        // stop at the limit.
        EXPECT_EQ(row.floatAsInt("f"), 2);
        EXPECT_EQ(row.floatAsInt("g"), 0);
        EXPECT_EQ(row.floatAsInt("huge"), std::numeric_limits<int>::max());
        EXPECT_EQ(row.floatAsInt("nan"), 0);
        EXPECT_FLOAT_EQ(row.real("f"), 2.75f);
        EXPECT_TRUE(row.flag("b1"));
        EXPECT_TRUE(row.flag("b2"));
        EXPECT_FALSE(row.flag("b3"));
        EXPECT_EQ(row.text("s"), "a&b");
        EXPECT_EQ(row.text("absent"), "");
        // Bars separate the outer lists and commas the inner ones; the empty outer pieces vanish.
        lists = row.integerLists("l");
        EXPECT_EQ(row.values<3>("l"), (std::array<int, 3>{0, 2, 0}));  // read as one list: "|1" and "2||3|"
    }));
    EXPECT_EQ(lists, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    // An absent element reads as one without attributes.
    EXPECT_EQ(data::XmlRow().child("x").integer("i"), 0);
}

TEST(TableReader, RecordsStartAtTheRecordNameAndRunThroughEverySibling) {
    TableFiles files;
    // Loading passes over the leading element and starts at the first buff, then takes later
    // siblings whatever their name, so debuff becomes row 2. The repeated id 1 keeps its first
    // row, which leaves two.
    files.rows("buff.xml", R"(<other id="9"/><buff id="1" name="first"/><debuff id="2"/><buff id="1" name="second"/>)");
    data::XBuffXml buffs;
    buffs.loadXml();
    EXPECT_EQ(buffs.all().size(), 2u);
    EXPECT_EQ(buffs.getBuff(9), nullptr);
    ASSERT_NE(buffs.getBuff(1), nullptr);
    EXPECT_EQ(buffs.getBuff(1)->name, "first");
    ASSERT_NE(buffs.getBuff(2), nullptr);

    // A table that clears reads the same twice; a lookup that misses adds nothing.
    buffs.loadXml();
    EXPECT_EQ(buffs.all().size(), 2u);
    EXPECT_EQ(buffs.getBuff(77), nullptr);
    EXPECT_EQ(buffs.all().size(), 2u);
}

// Every kind of bad file leaves a table as it was: empty before its first load, its rows after.
TEST(TableReader, MissingEmptyOrMalformedFilesKeepTheTable) {
    // A nullopt means the file does not exist. The binary entry passes its length because its
    // first byte is zero, where a plain C string would end.
    const std::pair<const char*, std::optional<std::string>> badFiles[] = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"blank", "   \n"},
        {"unclosed", "<root><buff id=\"1\">"},
        {"mismatched", "<root><buff id=\"1\"></root></buff>"},
        {"bad attribute", "<root><buff id=1/></root>"},
        {"text only", "not xml at all"},
        {"binary", std::string("\0\xff\xfe<", 4)},
    };
    TableFiles files;
    for (const auto& [what, content] : badFiles) {
        // New tables for each case, so the first load really starts from nothing.
        data::XBuffXml buffs;
        data::XItemXml items;
        data::XFlowerXml flowers;
        data::XDailyActivityXml activities;
        const auto loadAll = [&] {
            buffs.loadXml();
            items.loadXml();
            flowers.loadXml();
            activities.loadXml();
        };
        const auto writeAll = [&](const std::optional<std::string>& text) {
            for (const char* name : {"buff.xml", "item.xml", "flower.xml", "daily_active.xml"}) {
                if (text) {
                    files.write(name, *text);
                } else {
                    files.remove(name);
                }
            }
        };

        writeAll(content);
        loadAll();
        EXPECT_EQ(buffs.getBuff(1), nullptr) << what;
        EXPECT_TRUE(items.all().empty()) << what;
        EXPECT_TRUE(activities.all().empty()) << what;
        activities.refreshOpenTimeData();
        EXPECT_FALSE(activities.isInOpenTime()) << what;

        // Second half of the case: good rows are loaded first, then the same bad file is put in
        // their place and read.
        files.rows("buff.xml", R"(<buff id="1"/>)");
        files.rows("item.xml", R"(<item type_id="5" type="107" sort="1"/>)");
        files.rows("flower.xml", R"(<flower type="1"/>)");
        files.rows("daily_active.xml", R"(<a id="1"/>)");
        loadAll();
        writeAll(content);
        loadAll();
        EXPECT_NE(buffs.getBuff(1), nullptr) << what;
        EXPECT_NE(items.getData(5), nullptr) << what;
        // One entry, not two: the derived list stays in step with the kept rows.
        EXPECT_EQ(items.hpItems.size(), 1u) << what;
        EXPECT_NE(flowers.getFlowerData(1), nullptr) << what;
        EXPECT_NE(activities.GetItemByTypeId(1), nullptr) << what;
    }
}

}  // namespace
