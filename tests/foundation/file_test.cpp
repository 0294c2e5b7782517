/*
 * Checks nudol::File on a real file in a temporary folder: its offsets, reads by block and by
 * line, its behaviour without a stream, and who closes the stream. The tests compare return values
 * and offsets, then use contents() to look at the file without going through File. That look comes
 * after the stream has been closed, because buffered bytes may not be on disk earlier.
 */
#include "foundation/file.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <filesystem>

#include "support/common/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class FileTest : public testing::Test {
protected:
    std::string contents() const { return mirewood_test::readFile(_path); }

    // Must stay above _path: members are initialised in declaration order, and _path is built from
    // _folder.
    mirewood_test::TempFolder _folder{"file"};
    fs::path _path = _folder / "file.bin";
};

TEST_F(FileTest, ReadsAndWritesAtOffsetsOfTheirOwn) {
    nudol::File file;
    ASSERT_TRUE(file.open(_path.string(), "wb+"));
    EXPECT_EQ(file.write("hello world", 1, 11), 11u);
    EXPECT_EQ(file.writeOffset(), 11);

    char buf[8] = {};
    EXPECT_EQ(file.read(buf, 1, 5), 5u);
    EXPECT_STREQ(buf, "hello");

    // Offset 0 makes "J" overwrite the "h". The offset is then 1, and -1 moves it to the end of
    // the file, 11, so that "!7" is appended and gives 13.
    file.resetWrite(0);
    EXPECT_EQ(file.write("J", 1, 1), 1u);
    file.resetWrite(-1);
    EXPECT_EQ(file.writeOffset(), 11);
    file.printf("!%d", 7);
    EXPECT_EQ(file.writeOffset(), 13);

    // The read goes on after "hello" whatever the writes did.
    EXPECT_EQ(file.read(buf, 1, 6), 6u);
    EXPECT_EQ(std::string(buf, 6), " world");
    EXPECT_EQ(file.read(buf, 4, 1), 0u);  // only "!7" left: no whole element
    EXPECT_NE(file.eof(), 0);
    file.close();
    EXPECT_EQ(contents(), "Jello world!7");
    EXPECT_EQ(file.size(), 13);
}

TEST_F(FileTest, ReadsLinesAndKeepsOffsetsAcrossOpen) {
    mirewood_test::writeFile(_path, "first\nsecond\n");
    nudol::File file;
    // Offset 6 is the byte after "first\n". It is set before open, which must keep it for the
    // first get to return the second line.
    file.resetRead(6);
    ASSERT_TRUE(file.open(_path.string(), "rb"));
    char line[32];
    ASSERT_NE(file.get(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "second\n");
    EXPECT_EQ(file.get(line, sizeof line), nullptr);
    file.close();
}

TEST_F(FileTest, WithoutAStreamNothingHappens) {
    nudol::File file;
    char buf[4];
    EXPECT_EQ(file.read(buf, 1, 4), 0u);
    EXPECT_EQ(file.write("abcd", 1, 4), 0u);
    EXPECT_EQ(file.get(buf, sizeof buf), nullptr);
    file.printf("x");
    EXPECT_EQ(file.eof(), 0);
    // With no stream there is no end to move to, so -1 leaves the offset at 0.
    file.resetWrite(-1);
    EXPECT_EQ(file.writeOffset(), 0);
    file.resetWrite(5);  // an offset may be placed before the file is opened
    EXPECT_EQ(file.writeOffset(), 5);

    EXPECT_FALSE(file.open(_path.string(), "rb"));
    EXPECT_EQ(file.size(), 0);
    // Opening with "rb" creates no file, so there is nothing to delete and remove reports a
    // failure.
    EXPECT_NE(file.remove(), 0);
}

TEST_F(FileTest, RemoveDeletesTheFileAndAnOpenFileIsClosedWithItsLastHolder) {
    {
        boost::intrusive_ptr<nudol::File> file(new nudol::File);
        ASSERT_TRUE(file->open(_path.string(), "wb"));
        file->write("abc", 1, 3);
    }
    EXPECT_EQ(contents(), "abc");  // flushed by the close
    nudol::File file;
    ASSERT_TRUE(file.open(_path.string(), "rb"));
    EXPECT_EQ(file.remove(), 0);
    EXPECT_FALSE(fs::exists(_path));
}

TEST_F(FileTest, AWrappedStreamIsLeftOpenToItsOwner) {
    std::FILE* stream = std::fopen(_path.string().c_str(), "wb+");
    ASSERT_NE(stream, nullptr);
    {
        nudol::File file(stream);
        EXPECT_EQ(file.write("abc", 1, 3), 3u);
    }
    EXPECT_EQ(std::fputs("d", stream), 1);
    std::fclose(stream);
    EXPECT_EQ(contents(), "abcd");
}

}  // namespace
