/*
 * Checks which relative paths and plain file names are accepted, and the single form to which
 * accepted paths are normalized.
 */
#include "foundation/safe_path.h"

#include <gtest/gtest.h>

using namespace std::string_view_literals;

TEST(SafePath, RefusesNamesThatCouldLeaveTheFolder) {
    // The sv suffix keeps the full length of "a\0.png"; as a plain C string it would end at "a"
    // and the embedded zero would go untested.
    for (const auto path :
         {""sv, "/etc/passwd"sv, "../a"sv, "a/../../b"sv, "a/.."sv, "a\\b"sv, "a\0.png"sv, "a\nb"sv}) {
        EXPECT_FALSE(isSafeRelativePath(path)) << path;
        EXPECT_FALSE(isPlainFileName(path)) << path;
    }
}

TEST(SafePath, AFileNameHasNoFolder) {
    EXPECT_TRUE(isSafeRelativePath("data/face/1.png"));
    EXPECT_FALSE(isPlainFileName("data/face/1.png"));
    EXPECT_FALSE(isPlainFileName("."));
    EXPECT_TRUE(isPlainFileName("base.dat"));
}

TEST(SafePath, NormalizedPathsHaveOnePlainForm) {
    // Parent steps are refused, not resolved: "a/../b" gives an empty result, not "b". The empty
    // result also stands for the folder itself, as with ".".
    const std::pair<const char*, const char*> cases[] = {
        {"a/b", "a/b"},     {"./a", "a"},   {".//a//./b/", "a/b"},
        {"a/./b/.", "a/b"}, {".", ""},      {"./", ""},
        {"/a", ""},         {"a/../b", ""}, {"..", ""},
        {"a\\b", ""},       {"a/\n", ""},   {"accountinfo.dat", "accountinfo.dat"},
    };
    for (const auto& [path, normalized] : cases) EXPECT_EQ(normalizedRelativePath(path), normalized) << path;
}
