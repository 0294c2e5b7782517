/*
 * Runs the fuzzer's entry point as an ordinary test, first on hand-written markup seeds and then
 * on 300 generated inputs, and expects it to return 0 for each.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int run(const std::string& input) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(MarkupFuzzSeeds, SeedsAndRandomBytesPass) {
    const std::string seeds[] = {
        std::string("\x05\x18") + "<font color=#ff0000>red</font>&01\\n",
        std::string("\x00\x18") + "abc",
        std::string("\x18\x18") + "<a href=x>\xe4\xb8\xad\xe6\x96\x87</a>&\xe4\xb8",
        std::string("\xff\x00") + "<<<>>></font></a><img><ani delay=99999999999999>",
        std::string("\x0a\x27") + "&&&&\\\\\\\r\r\n\n<br><BR/><b><u>",
    };
    for (const auto& s : seeds) EXPECT_EQ(run(s), 0);
    // A fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Characters are picked byte by byte, so the multi-byte ones here mostly end up as broken
    // UTF-8.
    const std::string alphabet = "<>/&\\\r\nabfont=#0x\"' \xe4\xb8\xad\xf0\x9f\x98\x80";
    for (int i = 0; i < 300; ++i) {
        // Lengths run from 2 to 61 bytes. The first two bytes take any value, the rest come from
        // the alphabet.
        std::string s(2 + random() % 60, ' ');
        s[0] = static_cast<char>(random());
        s[1] = static_cast<char>(random());
        for (std::size_t k = 2; k < s.size(); ++k) s[k] = alphabet[random() % alphabet.size()];
        EXPECT_EQ(run(s), 0);
    }
}

}  // namespace
