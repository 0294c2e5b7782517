/*
 * Feeds hand-built terms to the Erlang decoders and checks the value, the bytes consumed and the
 * state of the decode budget. A term starts with a tag byte, and a decoder converts the kinds it
 * meets to the type asked for instead of insisting on one. Consumption matters as much as the
 * value, because terms follow each other in one buffer and a wrong length would shift all later
 * ones. A DecodeBudget is not passed to the decoders: it works by being alive while they run.
 * Missing bytes read as zero or empty, while an unknown tag or too large a term marks the budget
 * as exceeded.
 */
#include "foundation/erlang_term.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "foundation/byte_array.h"

using nudol::ByteArray;

namespace {

ByteArray bufferOf(const std::vector<unsigned char>& bytes) {
    ByteArray b;
    b.setData(bytes.data(), static_cast<int>(bytes.size()));
    return b;
}

// Tag 100, a two-byte length with the high byte first, then the text. Just the low length byte is
// filled in, so the text must stay below 256 characters.
std::vector<unsigned char> atom(const std::string& text) {
    std::vector<unsigned char> out(3 + text.size());
    out[0] = 100;
    out[2] = static_cast<unsigned char>(text.size());
    std::copy(text.begin(), text.end(), out.begin() + 3);
    return out;
}

// FLOAT_EXT: the text as Erlang writes it, padded with zero bytes to 31.
std::vector<unsigned char> textFloat(const std::string& text) {
    // The tag and 31 characters make 32 bytes; starting from zeros supplies the padding.
    std::vector<unsigned char> out(32, 0);
    out[0] = 99;
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 31), out.begin() + 1);
    return out;
}

// One term and what each scalar decoder makes of it.
struct ScalarCase {
    std::vector<unsigned char> bytes;
    int asInt;
    double asDouble;
    std::string asString;
    bool asBool;
};

// "%f" of a value.
std::string formatted(double v) {
    // The largest double has 309 digits before the point, so with sign, point, six decimals and
    // terminator it fits well.
    char text[400];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

}  // namespace

TEST(ErlangTerm, Scalars) {
    // Tag 98 is a four-byte integer, so 1, 44 is 256 + 44 = 300. Tags 110 and 111 list base-256
    // digits from the lowest up: a 1 in fifth place is 256^4 = 4294967296, which saturates as an
    // int, and such numbers turn into text with six decimals, even 42. Texts give the number they
    // begin with, 12 for "12abc", and just the word true counts as true.
    const std::vector<ScalarCase> cases = {
        {{98, 0, 0, 1, 44}, 300, 300, "300", false},
        {{97, 255}, 255, 255, "255", false},
        {{110, 5, 0, 0, 0, 0, 0, 1}, 2147483647, 4294967296.0, "4294967296.000000", false},
        {{110, 5, 1, 0, 0, 0, 0, 1}, -2147483647 - 1, -4294967296.0, "-4294967296.000000", false},
        {{111, 0, 0, 0, 1, 0, 42}, 42, 42, "42.000000", false},
        {{115, 2, 'o', 'k'}, 0, 0, "ok", false},
        {atom("true"), 0, 0, "true", true},
        {atom("false"), 0, 0, "false", false},
        {{107, 0, 4, 't', 'r', 'u', 'e'}, 0, 0, "true", true},
        {{107, 0, 5, '1', '2', 'a', 'b', 'c'}, 12, 12, "12abc", false},
        {{109, 0, 0, 0, 2, '-', '7'}, -7, -7, "-7", false},
        {{106}, 0, 0, "", false},
        {{}, 0, 0, "", false},
    };
    for (const ScalarCase& c : cases) {
        ByteArray b = bufferOf(c.bytes);
        EXPECT_EQ(proto::erlang_decode_int(&b), c.asInt) << c.asString;
        // The whole term must be consumed even when its kind doesn't suit the decoder, as with an
        // atom read as an int.
        EXPECT_EQ(b.getIdx(), static_cast<int>(c.bytes.size())) << c.asString;
        b.resetIndex();
        EXPECT_EQ(proto::erlang_decode_double(&b), c.asDouble) << c.asString;
        b.resetIndex();
        EXPECT_EQ(proto::erlang_decode_string(&b), c.asString);
        b.resetIndex();
        EXPECT_EQ(proto::erlang_decode_bool(&b), c.asBool) << c.asString;
        EXPECT_EQ(b.getIdx(), static_cast<int>(c.bytes.size())) << c.asString;
    }
}

TEST(ErlangTerm, Float) {
    std::vector<unsigned char> bytes{99};
    std::string text = "1.50000000000000000000e+00";
    text.resize(31, '\0');
    bytes.insert(bytes.end(), text.begin(), text.end());
    ByteArray b = bufferOf(bytes);
    proto::erlang_object o;
    o.deocde(&b);
    EXPECT_EQ(o.value_float(), 1.5f);
    // Conversion to int drops the fraction, so 1.5 becomes 1.
    EXPECT_EQ(o.value_int(), 1);
    EXPECT_EQ(o.value_string(), "1.500000");
    EXPECT_EQ(b.hasMore(), 0);
}

TEST(ErlangTerm, IntLists) {
    struct Case {
        std::vector<unsigned char> bytes;
        std::vector<int> ints;
    };
    std::vector<unsigned char> undefined = atom("undefined");
    // Erlang packs a list of small integers as a text, so tag 107 gives one int per byte. A tuple
    // reads like a list, and a single value becomes a list of one. The count 0xFFFFFFFF gives an
    // empty list, four 0xFF bytes as an integer give -1, and a list without its closing 106 is
    // accepted. Inside a list a text is converted as a whole, so '5' gives 5.
    const std::vector<Case> cases = {
        {{107, 0, 3, 1, 2, 3}, {1, 2, 3}},
        {{106}, {}},
        {undefined, {}},
        {atom("17"), {17}},
        {{108, 0, 0, 0, 2, 97, 1, 97, 2, 106}, {1, 2}},
        {{108, 0, 0, 0, 0, 106}, {}},
        {{108, 0xFF, 0xFF, 0xFF, 0xFF, 106}, {}},
        {{104, 2, 97, 7, 98, 0xFF, 0xFF, 0xFF, 0xFF}, {7, -1}},
        {{98, 0, 0, 0, 9}, {9}},
        {{108, 0, 0, 0, 2, 97, 1, 107, 0, 1, '5', 106}, {1, 5}},
        {{108, 0, 0, 0, 2, 97, 1, 98, 0, 0, 1, 0}, {1, 256}},
        {{107, 0, 9, 1}, {}},
    };
    for (const Case& c : cases) {
        ByteArray b = bufferOf(c.bytes);
        EXPECT_EQ(proto::erlang_decode_ints(&b), c.ints);
        const bool cut = c.bytes[0] == 107 && c.bytes[2] == 9;  // a text past the end consumes its length only
        // The 3 bytes are the tag and the two-byte length.
        EXPECT_EQ(b.getIdx(), cut ? 3 : static_cast<int>(c.bytes.size()));
        b.resetIndex();
        const auto doubles = proto::erlang_decode_doubles(&b);
        // The atom undefined means an empty list to the int decoder alone; the double decoder
        // makes one element of it.
        EXPECT_EQ(doubles.size(), c.bytes == undefined ? 1 : c.ints.size());
    }
}

TEST(ErlangTerm, StringAndBoolLists) {
    ByteArray mixed = bufferOf({108, 0, 0, 0, 2, 107, 0, 1, 'a', 97, 7, 106});
    EXPECT_EQ(proto::erlang_decode_strings(&mixed), (std::vector<std::string>{"a", "7"}));
    EXPECT_EQ(mixed.hasMore(), 0);

    ByteArray tuple = bufferOf({104, 2, 97, 1, 100, 0, 2, 'h', 'i'});
    EXPECT_EQ(proto::erlang_decode_strings(&tuple), (std::vector<std::string>{"1", "hi"}));

    std::vector<unsigned char> bools{108, 0, 0, 0, 2};
    for (const auto& a : {atom("true"), atom("false")}) bools.insert(bools.end(), a.begin(), a.end());
    bools.push_back(106);
    ByteArray b = bufferOf(bools);
    EXPECT_EQ(proto::erlang_decode_bools(&b), (std::vector<bool>{true, false}));
    // A lone number makes no list of bools, unlike the int decoder, which would wrap it.
    ByteArray number = bufferOf({97, 1});
    EXPECT_TRUE(proto::erlang_decode_bools(&number).empty());
    // For strings, tag 107 is one text of four characters, where the int decoder would see four
    // numbers.
    ByteArray text = bufferOf({107, 0, 4, 't', 'r', 'u', 'e'});
    EXPECT_EQ(proto::erlang_decode_strings(&text), (std::vector<std::string>{"true"}));
}

TEST(ErlangTerm, ReadsTheFloatsAndAtomsThatErlangWrites) {
    // Bytes as Erlang's term_to_binary writes them, each followed by the small integer 5 that must read next.
    const double most = std::numeric_limits<double>::max();
    // The value 16777217 is 2^24 + 1, which a 32-bit float can't hold, so it shows that the double
    // is kept at full precision. 2^63 saturates as an int, NaN becomes 0, and minus infinity
    // becomes the lowest finite double.
    const std::vector<std::pair<const char*, ScalarCase>> cases = {
        {"1.5, NEW_FLOAT", {{70, 63, 248, 0, 0, 0, 0, 0, 0}, 1, 1.5, "1.500000", false}},
        {"0.1, NEW_FLOAT", {{70, 63, 185, 153, 153, 153, 153, 153, 154}, 0, 0.1, "0.100000", false}},
        {"2^63, NEW_FLOAT",
         {{70, 67, 224, 0, 0, 0, 0, 0, 0}, 2147483647, 9223372036854775808.0, formatted(0x1p63), false}},
        {"16777217.0, FLOAT (text)",
         {textFloat("1.67772170000000000000e+07"), 16777217, 16777217.0, "16777217.000000", false}},
        {"NaN, NEW_FLOAT", {{70, 127, 248, 0, 0, 0, 0, 0, 0}, 0, 0.0, "0.000000", false}},
        {"-infinity, FLOAT (text)", {textFloat("-inf"), -2147483647 - 1, -most, formatted(-most), false}},
        {"true, SMALL_ATOM_UTF8", {{119, 4, 't', 'r', 'u', 'e'}, 0, 0.0, "true", true}},
        {"false, SMALL_ATOM_UTF8", {{119, 5, 'f', 'a', 'l', 's', 'e'}, 0, 0.0, "false", false}},
        {"true, ATOM_UTF8", {{118, 0, 4, 't', 'r', 'u', 'e'}, 0, 0.0, "true", true}},
        {"12ab, SMALL_ATOM_UTF8", {{119, 4, '1', '2', 'a', 'b'}, 12, 12.0, "12ab", false}},
    };
    for (const auto& [what, c] : cases) {
        std::vector<unsigned char> bytes = c.bytes;
        bytes.insert(bytes.end(), {97, 5});
        // Each decoder gets a fresh buffer. Reading the 5 afterwards fails if the first call took
        // one byte too many or too few.
        const auto check = [&](auto decode, auto expected) {
            ByteArray b = bufferOf(bytes);
            EXPECT_EQ(decode(&b), expected) << what;
            EXPECT_EQ(proto::erlang_decode_int(&b), 5) << what << ": the term's own bytes were left behind";
        };
        check(proto::erlang_decode_int, c.asInt);
        check(proto::erlang_decode_double, c.asDouble);
        check(proto::erlang_decode_string, c.asString);
        check(proto::erlang_decode_bool, c.asBool);
        // A scalar given to the list decoder comes back as a list of one text.
        check(proto::erlang_decode_strings, std::vector<std::string>{c.asString});
    }
    // Erlang's undefined for an empty list of integers, as release 26 writes it.
    ByteArray undefined = bufferOf({119, 9, 'u', 'n', 'd', 'e', 'f', 'i', 'n', 'e', 'd'});
    EXPECT_EQ(proto::erlang_decode_ints(&undefined), std::vector<int>{});
    // A list of floats.
    ByteArray list = bufferOf({108, 0, 0, 0, 2, 70, 63, 248, 0, 0, 0, 0, 0, 0, 97, 3, 106});
    // The integer 3 among the floats is converted, and the closing 106 is consumed as well.
    EXPECT_EQ(proto::erlang_decode_doubles(&list), (std::vector<double>{1.5, 3.0}));
    EXPECT_EQ(list.hasMore(), 0);
}

TEST(ErlangTerm, ATermOfAnUnknownKindMakesTheBodyDamaged) {
    // Its length can't be told, so nothing after it is read as the fields that follow.
    for (const unsigned char tag : {0, 69, 71, 101, 102, 103, 112, 113, 114, 116, 117, 120, 200, 255}) {
        // The budget has to exist before the first decode call, since the damage is recorded in
        // it.
        const proto::DecodeBudget budget(16);
        ByteArray b = bufferOf({97, 1, tag, 97, 5, 97, 6});
        EXPECT_EQ(proto::erlang_decode_int(&b), 1);
        // Both reads after the first give 0 and not the 5 or 6 that still stand in the buffer:
        // once the body is damaged, its remaining terms are given up.
        EXPECT_EQ(proto::erlang_decode_int(&b), 0) << int{tag};
        EXPECT_EQ(proto::erlang_decode_int(&b), 0) << int{tag};
        EXPECT_TRUE(budget.exceeded()) << int{tag};
        // Inside a list as well.
        const proto::DecodeBudget inner(16);
        ByteArray list = bufferOf({108, 0, 0, 0, 2, 97, 1, tag, 97, 5, 106});
        proto::erlang_decode_ints(&list);
        EXPECT_TRUE(inner.exceeded()) << int{tag};
    }
    // A body that ends early is not damaged: what is missing reads as 0.
    const proto::DecodeBudget budget(16);
    ByteArray b = bufferOf({97, 1});
    EXPECT_EQ(proto::erlang_decode_int(&b), 1);
    EXPECT_EQ(proto::erlang_decode_int(&b), 0);
    EXPECT_EQ(proto::erlang_decode_string(&b), "");
    EXPECT_EQ(proto::erlang_decode_ints(&b), std::vector<int>{});
    EXPECT_FALSE(budget.exceeded());
}

TEST(ErlangTerm, ShortDataConsumesNoMoreThanItsHeader) {
    ByteArray big = bufferOf({110, 5, 0, 1, 2});
    EXPECT_EQ(proto::erlang_decode_double(&big), 0.0);
    // Tag, digit count and sign make 3 bytes. Two of the five digits promised are there, so none
    // of them is taken and the value is 0.
    EXPECT_EQ(big.getIdx(), 3);
    ByteArray binary = bufferOf({109, 0, 0, 0, 9, 'a'});
    EXPECT_EQ(proto::erlang_decode_string(&binary), "");
    // Tag and four-byte length make 5 bytes; the single character left behind is not consumed.
    EXPECT_EQ(binary.getIdx(), 5);
}

TEST(ErlangTerm, DamagedCountsAndNestingStayBounded) {
    // A list that claims two billion elements over a few bytes.
    ByteArray huge = bufferOf({108, 0x7F, 0xFF, 0xFF, 0xFF, 97, 1, 97, 2});
    proto::erlang_object o;
    o.deocde(&huge);
    // The elements end with the data, not with the claimed count, so the two present are kept.
    EXPECT_EQ(o.m_list.size(), 2u);
    EXPECT_EQ(huge.hasMore(), 0);

    // Nesting far beyond the limit: the reader stops without exhausting the stack.
    std::vector<unsigned char> deep;
    // Each round opens a list of one element that holds the next list, 100,000 levels deep.
    for (int i = 0; i < 100000; ++i) {
        deep.insert(deep.end(), {108, 0, 0, 0, 1});
    }
    ByteArray nested = bufferOf(deep);
    // The outer list keeps its one element, which reads as 0 because the levels below it were cut
    // off. The rest of the bytes are consumed all the same.
    EXPECT_EQ(proto::erlang_decode_ints(&nested), std::vector<int>{0});
    EXPECT_EQ(nested.hasMore(), 0);
    nested.resetIndex();
    EXPECT_EQ(proto::erlang_decode_strings(&nested).size(), 1u);
}

TEST(ErlangTerm, BigNumbersPastTheDoubleRangeSaturate) {
    // 2^1024 and beyond: 129 digits or more with the highest one set, either sign, as small and large bigs.
    for (const std::size_t digits : {129u, 200u, 255u}) {
        for (const unsigned char sign : {0, 1}) {
            // The digits run from lowest to highest. With 129 of them and a 1 in last place the
            // value is 256^128 = 2^1024, just past the largest double.
            std::vector<unsigned char> bytes{110, static_cast<unsigned char>(digits), sign};
            bytes.resize(3 + digits, 0);
            bytes.back() = 1;
            // The large form differs in its tag and four-byte count; sign and digits are the same,
            // so the digits are copied from behind the three-byte small header.
            std::vector<unsigned char> large{111, 0, 0, 0, static_cast<unsigned char>(digits), sign};
            large.insert(large.end(), bytes.begin() + 3, bytes.end());
            for (const auto& term : {bytes, large}) {
                ByteArray b = bufferOf(term);
                EXPECT_EQ(proto::erlang_decode_int(&b),
                          sign ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max())
                    << digits;
                b.resetIndex();
                const double v = proto::erlang_decode_double(&b);
                // The result is the largest finite double with the right sign, not infinity.
                EXPECT_EQ(v, sign ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max()) << digits;
            }
        }
    }
}

TEST(ErlangTerm, ABudgetStopsTermsThatMakeFarMoreThanTheirBytes) {
    // A list of a hundred thousand empty lists: each one byte, each a whole term object.
    std::vector<unsigned char> bytes{108, 0, 1, 0x86, 0xA0};
    bytes.insert(bytes.end(), 100000, 106);
    bytes.push_back(106);
    {
        // The allowance follows from the length of the body, so a sender has to supply bytes in
        // proportion to the objects made.
        const proto::DecodeBudget budget(bytes.size());
        ByteArray b = bufferOf(bytes);
        proto::erlang_object o;
        o.deocde(&b);
        EXPECT_TRUE(budget.exceeded());
        // Refused before its storage is made: nothing of it was charged or made, not even by growing the list.
        EXPECT_EQ(budget.charged(), 0u);
        EXPECT_EQ(o.m_list.capacity(), 0u);
        // The refused list still uses up its bytes, so nothing behind the refusal is read as a
        // field.
        EXPECT_EQ(b.hasMore(), 0);
    }
    // As many short names fit.
    std::vector<unsigned char> names{108, 0, 1, 0x86, 0xA0};
    for (int i = 0; i < 100000; ++i) names.insert(names.end(), {107, 0, 3, 'b', 'o', 'b'});
    names.push_back(106);
    // The count is again 100,000, but six bytes per name give a body of 600,006 bytes, and the
    // allowance grows with it enough for all the texts.
    const proto::DecodeBudget budget(names.size());
    ByteArray b = bufferOf(names);
    EXPECT_EQ(proto::erlang_decode_strings(&b).size(), 100000u);
    EXPECT_FALSE(budget.exceeded());
}
