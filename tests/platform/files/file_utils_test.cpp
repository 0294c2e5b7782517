/*
 * Checks how FileUtils turns a relative name into a file by trying its search paths in order, and
 * how its atomic write behaves. The fixture puts a writable folder ahead of a packed one, so a
 * file in the first hides its namesake in the second.
 */
#include "platform/engine/files/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/common/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(_root / "packed/data");
        fs::create_directories(_root / "writable/960X640/data");
        ASSERT_TRUE(engine::FileUtils::writeFileAtomically((_root / "packed/data/a.txt").string(), "packed"));
        ASSERT_TRUE(engine::FileUtils::writeFileAtomically((_root / "packed/data/b.txt").string(), "only packed"));
        _files.setResourceRoot(_root.string());
        // The first path is absolute, the second is taken from the resource root set just before.
        _files.setSearchPaths({(_root / "writable/960X640").string(), "packed"});
    }

    mirewood_test::TempFolder _scratch{"file_utils"};
    fs::path _root = _scratch.path();
    engine::FileUtils _files;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndSeeFilesWrittenDuringTheRun) {
    EXPECT_EQ(_files.getStringFromFile("data/a.txt"), "packed");
    // Nothing is told to FileUtils about the new file, so the answer for this name must not be
    // remembered from the read above.
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically((_root / "writable/960X640/data/a.txt").string(), "unpacked"));
    EXPECT_EQ(_files.getStringFromFile("data/a.txt"), "unpacked");
    EXPECT_EQ(_files.getStringFromFile("data/b.txt"), "only packed");
    EXPECT_FALSE(_files.readText("data/missing.txt"));
    EXPECT_TRUE(_files.getDataFromFile("data/missing.txt").empty());
    EXPECT_FALSE(_files.isFileExist("data"));
    EXPECT_EQ(_files.fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, AnAtomicWriteLeavesNoTemporaryAndCreatesFolders) {
    const auto path = (_root / "writable/new/deep/file.bin").string();
    // The length is given because the literal alone would end at the zero byte.
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(path, std::string("a\0b", 3)));
    EXPECT_EQ(engine::FileUtils::readFileAt(path), std::string("a\0b", 3));
    EXPECT_FALSE(fs::exists(path + ".part"));
    // `a.txt` is a file and cannot become a folder; the write returns false.
    EXPECT_FALSE(engine::FileUtils::writeFileAtomically((_root / "packed/data/a.txt/below").string(), "x"));
}

}  // namespace
