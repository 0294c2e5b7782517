/*
 * Checks the unpacking, copying and clearing of folders on real archives built for each test.
 * unzip does its work within the call and returns the result, while zip_decode and folder_copy
 * need a wait before their outcome is read from the same object. That object is a single shared
 * instance, so its counters and its unpack limit carry over from one test to the next. The rule
 * behind most tests is that a pack is installed as a whole or leaves the target folder as it was.
 */
#include "app/core/pack_file_system.h"

#include <gtest/gtest.h>

#include "app/core/test_folder.h"

using namespace testing_app;
namespace fs = std::filesystem;

namespace {

// One archive, given by its entries, and whether it must unpack; the text names the case when a
// check fails.
struct UnpackCase {
    const char* what;
    std::vector<ZipEntry> entries;
    bool succeeds;
};

class PackFileSystemTest : public ::testing::TestWithParam<UnpackCase> {};

TEST_P(PackFileSystemTest, UnpacksOnlyWhatStaysInsideTheFolder) {
    const auto& c = GetParam();
    const auto root = freshFolder("unpack");
    // The target lies one level below the root, so that 960X640/../../escaped would land in
    // root/escaped, inside the test folder, where the check below can look for it.
    const auto target = root / "writable";
    fs::create_directories(target);
    makeZip(root / "pack.zip", c.entries);

    auto* files = game::file_system::Instance();
    files->zip_decode((root / "pack.zip").string(), target.string());
    // The outcome is asked for only after the wait; before it the work may still be running.
    files->wait();
    EXPECT_EQ(files->unpackDone(), c.succeeds) << c.what;
    EXPECT_EQ(files->unpackFailed(), !c.succeeds) << c.what;
    // zip_decode removes the archive whether it succeeded or not.
    EXPECT_FALSE(fs::exists(root / "pack.zip")) << c.what;
    EXPECT_FALSE(fs::exists(root / "escaped")) << c.what;
    EXPECT_FALSE(fs::exists("/tmp/mirewood-absolute-entry")) << c.what;
}

const std::string kBig(300000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Entries, PackFileSystemTest,
    ::testing::Values(
        UnpackCase{"files and folders", {{"960X640/", ""}, {"960X640/data/a.txt", "a"}, {"960X640/big", kBig}}, true},
        UnpackCase{"an empty archive", {}, true}, UnpackCase{"an empty file", {{"960X640/empty", ""}}, true},
        UnpackCase{"a login record below a folder is only a file", {{"960X640/gameinfo.dat", "g"}}, true},
        UnpackCase{"a parent step", {{"960X640/../../escaped", "x"}}, false},
        UnpackCase{"an absolute name", {{"/tmp/mirewood-absolute-entry", "x"}}, false},
        UnpackCase{"the account file", {{"a.txt", "a"}, {"accountinfo.dat", "x"}}, false},
        UnpackCase{"a login file", {{"someone_login.dat", "x"}}, false},
        UnpackCase{"the game info", {{"gameinfo.dat", "x"}}, false},
        UnpackCase{"the updater's list", {{"960X640_1.25.0.local", "x"}}, false},
        UnpackCase{"the deployment settings", {{"deployment.conf", "x"}}, false},
        // Reserved names behind steps that change nothing are still the reserved files.
        UnpackCase{"the account file behind ./", {{"./accountinfo.dat", "x"}}, false},
        UnpackCase{"the updater's list behind .//", {{".//960X640_1.25.0.local", "x"}}, false},
        UnpackCase{"the settings behind a/../", {{"960X640/../deployment.conf", "x"}}, false},
        UnpackCase{"a plain file behind ./", {{"./960X640/./data//b.txt", "b"}}, true}));

TEST(PackFileSystem, CountsFilesNotFoldersAndNamesTheLastFile) {
    const auto root = freshFolder("counts");
    makeZip(root / "p.zip", {{"d/", ""}, {"d/one", "1"}, {"d/two", "22"}});
    auto* files = game::file_system::Instance();
    ASSERT_TRUE(files->unzip((root / "p.zip").string(), (root / "out").string()));
    // The total counts all three entries, with the folder d/ among them, while the done count
    // takes only the two files; the two numbers therefore differ even after a complete run.
    EXPECT_EQ(files->totalCount(), 3);
    EXPECT_EQ(files->doneCount(), 2);
    // A null argument asks for the last file; the name given below yields an empty string.
    EXPECT_EQ(files->get_cur_filename(nullptr), "d/two");
    EXPECT_EQ(files->get_cur_filename("x"), "");
    EXPECT_EQ(readFile(root / "out" / "d" / "two"), "22");
}

TEST(PackFileSystem, RefusesADamagedArchiveOrAWrongDigest) {
    const auto root = freshFolder("damaged");
    std::string data(5000, '\0');
    // The pattern has no long runs, so the compressed entry stays long enough for the byte changed
    // at offset 400 to lie inside it.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7919) ^ (i >> 3));
    makeZip(root / "p.zip", {{"f", data}});
    const std::string digest = game::file_system::fileSha256(root / "p.zip");
    // A SHA-256 has 32 bytes, written as 64 hex digits.
    ASSERT_EQ(digest.size(), 64u);
    auto* files = game::file_system::Instance();
    // With a wrong digest nothing is written. The archive itself stays in place, and the same file
    // is unpacked below with its true digest.
    EXPECT_FALSE(files->unzip((root / "p.zip").string(), (root / "out").string(), std::string(64, '0')));
    EXPECT_FALSE(fs::exists(root / "out" / "f"));
    EXPECT_TRUE(files->unzip((root / "p.zip").string(), (root / "out").string(), digest));

    // A flipped byte inside the compressed data: the entry no longer inflates to its checksum.
    std::string bytes = readFile(root / "p.zip");
    bytes[400] = static_cast<char>(bytes[400] ^ 0x55);
    writeFile(root / "bad.zip", bytes);
    EXPECT_FALSE(files->unzip((root / "bad.zip").string(), (root / "out2").string()));
    EXPECT_FALSE(fs::exists(root / "out2" / "f"));
}

TEST(PackFileSystem, InstallsAWholePackOrNothingOfIt) {
    std::string data(5000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7919) ^ (i >> 3));
    // The first entry would replace a file that is already there and the large one comes last, so
    // a failure shows up only after good entries have been read.
    const std::vector<ZipEntry> entries = {{"script/storyfun.lua", "replaced"}, {"960X640/", ""}, {"960X640/f", data}};
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        bool damaged;
        std::uint64_t limit;
    };
    // The last case has a limit of 5000. The data alone would just fit, but with the 8 bytes of
    // "replaced" the pack comes to 5008, so the limit has to count the entries together.
    const std::vector<Case> cases = {
        {"a reserved name last", {entries[0], entries[2], {"accountinfo.dat", "x"}}, false, 1u << 20},
        {"a damaged last entry", entries, true, 1u << 20},
        {"more than the limit unpacked", entries, false, 5000},
    };
    auto* files = game::file_system::Instance();
    for (const Case& c : cases) {
        const auto root = freshFolder("whole");
        writeFile(root / "out" / "script" / "storyfun.lua", "kept");
        makeZip(root / "p.zip", c.entries);
        if (c.damaged) {
            // A flipped byte inside the last entry's compressed data.
            std::string bytes = readFile(root / "p.zip");
            // These four bytes start the header of an entry, and the search from the back finds
            // the last one.
            const std::size_t last = bytes.rfind("PK\x03\x04");
            // The fixed part of the header takes 30 bytes and the name 960X640/f another 9; 100
            // more lead into the compressed data.
            bytes[last + 30 + 9 + 100] = static_cast<char>(bytes[last + 30 + 9 + 100] ^ 0x55);
            writeFile(root / "p.zip", bytes);
        }
        files->setUnpackLimit(c.limit);
        EXPECT_FALSE(files->unzip((root / "p.zip").string(), (root / "out").string())) << c.what;
        // The entry for this file was good and came first, yet the old content must remain because
        // a later part of the pack failed.
        EXPECT_EQ(readFile(root / "out" / "script" / "storyfun.lua"), "kept") << c.what;
        EXPECT_FALSE(fs::exists(root / "out" / "960X640")) << c.what;
        EXPECT_FALSE(fs::exists(root / "out" / ".unpacking")) << c.what;
    }
    // The limit belongs to the shared instance, so it is put back for the tests that follow.
    files->setUnpackLimit(game::file_system::kDefaultUnpackLimit);

    const auto root = freshFolder("whole");
    writeFile(root / "out" / "script" / "storyfun.lua", "kept");
    makeZip(root / "p.zip", entries);
    // The same entries, undamaged and under the default limit, do install, so the refusals above
    // come from what each case changed.
    ASSERT_TRUE(files->unzip((root / "p.zip").string(), (root / "out").string()));
    EXPECT_EQ(readFile(root / "out" / "script" / "storyfun.lua"), "replaced");
    EXPECT_EQ(readFile(root / "out" / "960X640" / "f"), data);
    EXPECT_FALSE(fs::exists(root / "out" / ".unpacking"));
}

TEST(PackFileSystem, WritesNothingThroughALink) {
    const auto root = freshFolder("link");
    fs::create_directories(root / "out");
    fs::create_directories(root / "elsewhere");
    // The name 960X640/f has no suspicious step in it; only the link already in the target leads
    // outside, so the folders on disk must be examined as well as the names.
    fs::create_directory_symlink(root / "elsewhere", root / "out" / "960X640");
    makeZip(root / "p.zip", {{"960X640/f", "x"}});
    EXPECT_FALSE(game::file_system::Instance()->unzip((root / "p.zip").string(), (root / "out").string()));
    EXPECT_FALSE(fs::exists(root / "elsewhere" / "f"));
}

TEST(PackFileSystem, ClearsAndCopiesFolders) {
    const auto root = freshFolder("copy");
    writeFile(root / "src" / "a", "a");
    writeFile(root / "src" / "sub" / "b", "b");
    auto* files = game::file_system::Instance();
    files->folder_copy((root / "src").string(), (root / "dst").string());
    files->wait();
    EXPECT_TRUE(files->copyDone());
    // In a copy the total is 12000 although the source folder has just two entries, so it cannot
    // be read as a count of files.
    EXPECT_EQ(files->totalCount(), 12000);
    EXPECT_TRUE(fs::exists(root / "dst" / "a"));
    EXPECT_FALSE(fs::exists(root / "dst" / "sub"));  // no recursion

    // The content goes, subfolder included, but the folder itself stays.
    EXPECT_TRUE(files->folder_clear((root / "src").string()));
    EXPECT_TRUE(fs::is_directory(root / "src"));
    EXPECT_TRUE(fs::is_empty(root / "src"));
    // Clearing a folder that does not exist must not create it.
    files->folder_clear((root / "missing").string());
    EXPECT_FALSE(fs::exists(root / "missing"));
}

}  // namespace
