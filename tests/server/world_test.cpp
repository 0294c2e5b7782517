/*
 * Checks how server::World stores accounts and roles and how it behaves when storage is damaged or
 * full. The restart tests open a World on a temporary folder, change it, let it go out of scope
 * and open a second one on the same folder, so what the second sees must have come from disk. The
 * import test does the same from a JSON state file, and the damage tests expect load() to return
 * false. The last test makes a write fail and compares the role before and after.
 */
#include "server/core/world.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/common/temp_folder.h"

namespace fs = std::filesystem;
using mirewood_test::TempFolder;

namespace {

// The mask drops the file type bits, so the result compares directly with 0700 or 0600. A path
// that cannot be read gives -1, which equals no expected mode.
int modeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

TEST(World, KeepsAccountsAndRolesAcrossARestartInAPrivateDatabase) {
    const TempFolder scratch("mirewood-world");
    const fs::path folder = scratch / "data";
    int id = 0;
    {
        // The inner block destroys this World before the files are examined and opened again.
        server::World world(folder.string());
        ASSERT_TRUE(world.load());
        ASSERT_TRUE(world.addAccount("alice", "s3cret pass"));
        ASSERT_TRUE(world.addAccount("bob", "s3cret pass"));
        EXPECT_FALSE(world.addAccount("alice", "other"));
        id = world.createRole("alice", "李白");
        ASSERT_TRUE(world.updateRole(id, [](server::Role& r) {
            r.numbers["level"] = 12;
            // Too large for 32 bits, so the number has to be stored wider.
            r.numbers["silver"] = 5'000'000'000;
            r.texts["title"] = "wanderer";
            // The explicit length 3 keeps the zero byte; built from the literal alone, the string
            // would end after its first byte.
            r.texts["term"] = std::string("\x83\0\x01", 3);
        }));
        // A second update covers the other two kinds of change: a key that is removed must not
        // return after the restart, and level must read 13, not 12.
        ASSERT_TRUE(world.updateRole(id, [](server::Role& r) {
            r.numbers.erase("silver");
            r.numbers["level"] = 13;
        }));
        EXPECT_FALSE(world.updateRole(id + 100, [](server::Role&) {}));
    }
    EXPECT_EQ(modeOf(folder), 0700);
    for (const auto& entry : fs::directory_iterator(folder)) EXPECT_EQ(modeOf(entry.path()), 0600) << entry.path();
    const std::string saved = mirewood_test::readFile(folder / "world.db");
    // Without this, an unread or empty file would let the password search below succeed for
    // nothing.
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(saved.find("s3cret"), std::string::npos);

    server::World again(folder.string());
    ASSERT_TRUE(again.load());
    EXPECT_TRUE(again.checkPassword("alice", "s3cret pass"));
    EXPECT_FALSE(again.checkPassword("alice", "s3cret pas"));
    EXPECT_FALSE(again.checkPassword("carol", ""));
    const auto role = again.role(id);
    ASSERT_TRUE(role);
    EXPECT_EQ(role->name, "李白");
    EXPECT_EQ(role->number("level"), 13);
    EXPECT_FALSE(role->numbers.contains("silver"));
    EXPECT_EQ(role->texts.at("title"), "wanderer");
    EXPECT_EQ(role->texts.at("term"), std::string("\x83\0\x01", 3));
    EXPECT_EQ(again.rolesOf("alice").size(), 1u);
    // Numbering goes on after a restart: a new role gets an id above the stored ones.
    EXPECT_GT(again.createRole("bob", "b"), id);
}

// The same password under two salts gives two hashes, while the same salt gives the same hash
// again, which the import test needs to build a matching account.
TEST(World, SaltsEveryPassword) {
    EXPECT_NE(server::hashPassword("pw", "00"), server::hashPassword("pw", "01"));
    EXPECT_EQ(server::hashPassword("pw", "0a0b"), server::hashPassword("pw", "0a0b"));
}

// HASH is a placeholder that the import test replaces with a computed hash before it writes the
// file.
constexpr const char* kOldState = R"({"accounts":[{"name":"alice","salt":"0a0b","hash":"HASH"}],
  "roles":[{"id":7,"account":"alice","name":"Wen","numbers":{"level":30,"gold":5000000000},
            "texts":{"sys_config":"8368"}}]})";

TEST(World, ImportsTheOldSavedStateOnceAndKeepsIt) {
    const TempFolder scratch("mirewood-world");
    std::string old = kOldState;
    old.replace(old.find("HASH"), 4, server::hashPassword("old pass", "0a0b"));
    const fs::path file = scratch.write("server_state.json", old);
    {
        server::World world(scratch.path().string());
        ASSERT_TRUE(world.load());
        EXPECT_TRUE(world.checkPassword("alice", "old pass"));
        const auto role = world.role(7);
        ASSERT_TRUE(role);
        EXPECT_EQ(role->name, "Wen");
        EXPECT_EQ(role->number("gold"), 5'000'000'000);
        // The settings term moved out of the role's values into the settings' own table, as bytes.
        EXPECT_FALSE(role->texts.contains("sys_config"));
        {
            // The transaction has a block of its own so that it ends before the update below
            // starts.
            server::store::Transaction tx(world.database());
            // The text 8368 is read as hex digits, two to a byte, and becomes the two bytes 0x83
            // 0x68.
            EXPECT_EQ(tx.prepare("SELECT config FROM role_settings WHERE role_id = 7").oneText(),
                      std::string("\x83\x68"));
        }
        // The old file still says 30, so a second import would show up as a level that falls back
        // from 31.
        ASSERT_TRUE(world.updateRole(7, [](server::Role& r) { r.numbers["level"] = 31; }));
        EXPECT_GT(world.createRole("alice", "Second"), 7);
    }
    // The old file stays in place, so the second start meets both it and the database.
    EXPECT_TRUE(fs::exists(file));
    // A second start takes nothing in again: the change made since stands.
    server::World again(scratch.path().string());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.role(7)->number("level"), 31);
    EXPECT_EQ(again.rolesOf("alice").size(), 2u);
}

TEST(World, RefusesADamagedOldStateInsteadOfStartingEmpty) {
    const TempFolder scratch("mirewood-world");
    // The JSON breaks off inside the accounts array and cannot be parsed.
    scratch.write("server_state.json", "{\"accounts\": [");
    server::World world(scratch.path().string());
    EXPECT_FALSE(world.load());
}

TEST(World, RefusesADamagedDatabase) {
    const TempFolder scratch("mirewood-world");
    scratch.write("world.db", std::string(8192, 'x'));
    server::World world(scratch.path().string());
    EXPECT_FALSE(world.load());
}

TEST(World, AFailedWriteOutsideARequestIsReportedAndKeepsWhatWasThere) {
    server::World world;
    ASSERT_TRUE(world.load());
    const int id = world.createRole("alice", "Wen");
    ASSERT_TRUE(world.updateRole(id, [](server::Role& r) { r.numbers["gold"] = 10; }));
    world.database().limitPages(1);  // the disk is full
    // The gold change is small and the text is what outgrows the page limit, yet both belong to
    // one update: gold must still be 10 and the text absent.
    EXPECT_FALSE(world.updateRole(id, [](server::Role& r) {
        r.numbers["gold"] = 20;
        r.texts["big"] = std::string(100'000, 'b');
    }));
    world.database().limitPages(0);
    EXPECT_EQ(world.role(id)->number("gold"), 10);
    EXPECT_FALSE(world.role(id)->texts.contains("big"));
}

}  // namespace
