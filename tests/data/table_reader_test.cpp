#include "data/table_reader.h"

#include <gtest/gtest.h>

namespace {

TEST(TableReader, HexadecimalTexts) {
    for (const auto& [text, value] : std::initializer_list<std::pair<const char*, unsigned>>{
             {"1a", 26}, {"0X1A", 26}, {"ff  ", 255}, {"  0000ff", 255}, {"", 0}, {"zz", 0}, {"0x", 0}}) {
        EXPECT_EQ(data::hextodec(text), value) << text;
    }
}

}  // namespace
