#include "foundation/assert_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

// Death tests see standard error only, so the dying child sends its standard output there.
void assertToStderr(const char* format, const char* text) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    assertLog(format, text);
}

TEST(AssertLogDeathTest, StatesTheFaultAndEndsTheProcess) {
    EXPECT_DEATH(assertToStderr("no table %s", "xmllib/item.xml"), "^\\[assert log\\] : no table xmllib/item.xml\n");
    // The message is cut at 1,023 characters.
    const std::string longText(2000, 'x');
    EXPECT_DEATH(assertToStderr("%s", longText.c_str()), "^\\[assert log\\] : x{1023}\n$");
}

}  // namespace
