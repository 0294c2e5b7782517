/*
 * Writes small archives with minizip and reads them back through ZipReader. Reading goes in steps:
 * open the archive, move to an entry, open it, read, close it, and each step relies on the one
 * before. Failures come back as values: null from open, -1 from a read with no open entry, false
 * from a close whose checksum does not match.
 */
#include "platform/engine/zip/zip_reader.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/common/temp_folder.h"

namespace fs = std::filesystem;
using engine::ZipReader;

namespace {

// Filled in as an aggregate: {name, data} gives a deflated entry, and a 0 as third value a stored
// one.
struct Entry {
    std::string name;
    std::string data;
    int method = Z_DEFLATED;  // 0 stores the bytes as they are
};

class ZipReaderTest : public testing::Test {
protected:
    // Writes the entries in the order given and returns the path. The file name is fixed, so a
    // second call in the same test would replace the first archive.
    std::string makeZip(const std::vector<Entry>& entries) {
        const std::string path = (_folder / "pack.zip").string();
        zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        EXPECT_NE(zip, nullptr);
        for (const auto& entry : entries) {
            zip_fileinfo info{};
            EXPECT_EQ(zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                            entry.method, Z_DEFAULT_COMPRESSION, 0),
                      ZIP_OK);
            // A folder or an empty file gets its header only, with no write of zero bytes.
            if (!entry.data.empty()) {
                EXPECT_EQ(zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())),
                          ZIP_OK);
            }
            EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
        }
        // Closing writes the central directory, through which a reader finds the entries; before
        // that the file is not a complete archive.
        EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
        return path;
    }

    mirewood_test::TempFolder _scratch{"zip_reader_test"};
    // Set from `_scratch`, so it has to be declared after it.
    fs::path _folder = _scratch.path();
};

// Expects the reader to stand on an entry that is not open yet. After `size` bytes, one more read
// must give 0, so an entry longer than its header says is noticed too.
std::string readWhole(ZipReader& zip, std::uint64_t size) {
    std::string data(size, '\0');
    EXPECT_TRUE(zip.openCurrentEntry());
    EXPECT_EQ(zip.readCurrentEntry(data.data(), data.size()), static_cast<std::int64_t>(size));
    char extra = 0;
    EXPECT_EQ(zip.readCurrentEntry(&extra, 1), 0) << "the entry should be at its end";
    EXPECT_TRUE(zip.closeCurrentEntry());
    return data;
}

TEST_F(ZipReaderTest, ReadsEveryEntryInArchiveOrder) {
    // 5 + 300 + 4 = 309 characters.
    const std::string longName = "data/" + std::string(300, 'n') + ".txt";  // longer than any fixed name buffer
    const std::string big(200'000, 'x');
    const std::vector<Entry> entries = {
        {"data/", ""},    {"data/a.txt", "first file"},       {"empty.bin", ""},
        {"big.bin", big}, {"stored.txt", "kept as it is", 0}, {longName, "long"},
    };
    auto zip = ZipReader::open(makeZip(entries));
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->globalInfo().entryCount, entries.size());

    std::size_t index = 0;
    for (bool more = zip->goToFirstEntry(); more; more = zip->goToNextEntry(), ++index) {
        // Stops the test before `entries` is read past its end, should the reader give too many
        // entries; the check after the loop catches too few.
        ASSERT_LT(index, entries.size());
        const auto info = zip->currentEntryInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->name, entries[index].name);
        EXPECT_EQ(info->uncompressedSize, entries[index].data.size());
        EXPECT_EQ(info->isDirectory, entries[index].name.back() == '/');
        EXPECT_EQ(readWhole(*zip, info->uncompressedSize), entries[index].data) << info->name;
    }
    EXPECT_EQ(index, entries.size());
}

TEST_F(ZipReaderTest, EmptyArchiveHasNoFirstEntry) {
    // An archive without entries is still a proper one: it opens, and a loop that starts with
    // goToFirstEntry runs zero times.
    auto zip = ZipReader::open(makeZip({}));
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->globalInfo().entryCount, 0u);
    EXPECT_FALSE(zip->goToFirstEntry());
}

TEST_F(ZipReaderTest, MissingOrForeignFileDoesNotOpen) {
    EXPECT_EQ(ZipReader::open((_folder / "missing.zip").string()), nullptr);
    _scratch.write("text.zip", "not an archive at all");
    EXPECT_EQ(ZipReader::open((_folder / "text.zip").string()), nullptr);
}

TEST_F(ZipReaderTest, DamagedDataFailsTheChecksumOnClose) {
    const std::string path = makeZip({{"stored.txt", "payload that will be damaged", 0}});
    // A stored entry's bytes stand in the file as they are: change one of them behind the checksum's back.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // The iterators read from the buffer directly and leave the stream's end flag unset, so the
    // same stream can still seek and write.
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const auto at = bytes.find("payload");
    ASSERT_NE(at, std::string::npos);
    file.seekp(static_cast<std::streamoff>(at));
    // One byte for one byte, 'p' to 'P', so sizes and offsets still hold and only the checksum can
    // tell.
    file.put('P');
    file.close();

    auto zip = ZipReader::open(path);
    ASSERT_NE(zip, nullptr);
    ASSERT_TRUE(zip->goToFirstEntry());
    std::string data(zip->currentEntryInfo()->uncompressedSize, '\0');
    ASSERT_TRUE(zip->openCurrentEntry());
    // The read itself succeeds and hands out the changed bytes. A caller has to look at the result
    // of closeCurrentEntry before relying on the data.
    EXPECT_EQ(zip->readCurrentEntry(data.data(), data.size()), static_cast<std::int64_t>(data.size()));
    EXPECT_FALSE(zip->closeCurrentEntry());
}

TEST_F(ZipReaderTest, ReadWithoutOpenEntryFails) {
    auto zip = ZipReader::open(makeZip({{"a.txt", "a"}}));
    ASSERT_NE(zip, nullptr);
    ASSERT_TRUE(zip->goToFirstEntry());
    char byte = 0;
    // Standing on an entry is not enough, it must be opened. -1 keeps this error apart from 0, the
    // end of the data.
    EXPECT_EQ(zip->readCurrentEntry(&byte, 1), -1);
    EXPECT_FALSE(zip->closeCurrentEntry());
}

}  // namespace
