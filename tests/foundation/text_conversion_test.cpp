#include "foundation/text_conversion.h"

#include <gtest/gtest.h>

namespace {

// "中文" and a character outside the two-byte range (U+20000, four bytes in either set).
const std::string kUtf8 = "\xe4\xb8\xad\xe6\x96\x87 \xf0\xa0\x80\x80";
const std::string kGb18030 = "\xd6\xd0\xce\xc4 \x95\x32\x82\x36";

TEST(TextConversion, ConvertsBothWays) {
    EXPECT_EQ(UTF2GBK("\xe4\xb8\xad"), "\xd6\xd0");
    EXPECT_EQ(UTF2GBK(kUtf8), kGb18030);
    EXPECT_EQ(GBK2UTF(kGb18030), kUtf8);
    EXPECT_EQ(GBK2UTF("role 42"), "role 42");
    EXPECT_EQ(UTF2GBK(""), "");
}

TEST(TextConversion, AFailedConversionKeepsTheText) {
    EXPECT_EQ(UTF2GBK("\xe4\xb8"), "\xe4\xb8");  // cut in the middle of a character
    EXPECT_EQ(GBK2UTF("\xd6"), "\xd6");
    EXPECT_EQ(GBK2UTF("\x81\x20"), "\x81\x20");

    char out[8] = "xxxxxxx";
    EXPECT_EQ(Code_Convert("NO-SUCH-SET", "UTF-8", "a", 1, out, sizeof out), 0);
    EXPECT_EQ(Code_Convert("UTF-8", "GB18030", "a", 1, nullptr, 0), 0);
    EXPECT_EQ(Code_Convert("UTF-8", "GB18030", kUtf8.data(), kUtf8.size(), out, 4), 0);  // too little room
    EXPECT_EQ(Code_Convert("UTF-8", "GB18030", "ab", 2, out, sizeof out), 1);
    EXPECT_EQ(std::string(out, sizeof out), std::string("ab\0\0\0\0\0\0", 8));
}

}  // namespace
