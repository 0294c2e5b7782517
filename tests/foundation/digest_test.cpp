/*
 * Compares the two hex digest functions with published test vectors: hmacSha256Hex returns its
 * text, while formatMD5 writes into the caller's buffer and returns 1.
 */
#include "foundation/digest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Digest, HmacSha256FollowsRfc4231) {
    // Test cases 1 and 2 of RFC 4231.
    EXPECT_EQ(hmacSha256Hex(std::string(20, '\x0b'), "Hi There"),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(hmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Digest, FormatMD5WritesLowerCaseHex) {
    struct Case {
        const char* text;
        const char* digest;
    };
    // RFC 1321's test suite.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The last text has 80 characters and so runs past one 64-byte MD5 block.
    for (const Case& c : cases) {
        char out[40];
        // The filler makes a write past the 32 digits and the terminating zero visible at offset
        // 33.
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(formatMD5(out, c.text), 1);
        EXPECT_STREQ(out, c.digest) << c.text;
        EXPECT_EQ(out[33], '#') << "writes 33 bytes only";
    }
}

}  // namespace
