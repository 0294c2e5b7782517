#include "server/core/world.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/common/temp_folder.h"

namespace fs = std::filesystem;
using mirewood_test::TempFolder;

namespace {

TEST(World, KeepsAccountsAndRolesAcrossARestart) {
    const TempFolder scratch("mirewood-world");
    const fs::path& folder = scratch.path();
    const std::string path = (folder / "server_state.json").string();
    int id = 0;
    {
        server::World world(path);
        ASSERT_TRUE(world.load());
        ASSERT_TRUE(world.addAccount("alice", "s3cret pass"));
        ASSERT_TRUE(world.addAccount("bob", "s3cret pass"));
        EXPECT_FALSE(world.addAccount("alice", "other"));
        id = world.createRole("alice", "李白");
        ASSERT_TRUE(world.updateRole(id, [](server::Role& r) {
            r.numbers["level"] = 12;
            r.numbers["silver"] = 5'000'000'000;
            r.texts["title"] = "wanderer";
        }));
    }
    const std::string saved = mirewood_test::readFile(path);
    EXPECT_EQ(saved.find("s3cret"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(folder) == false);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);  // no temporaries left

    server::World again(path);
    ASSERT_TRUE(again.load());
    EXPECT_TRUE(again.checkPassword("alice", "s3cret pass"));
    EXPECT_FALSE(again.checkPassword("alice", "s3cret pas"));
    EXPECT_FALSE(again.checkPassword("carol", ""));
    const auto role = again.role(id);
    ASSERT_TRUE(role);
    EXPECT_EQ(role->name, "李白");
    EXPECT_EQ(role->number("level"), 12);
    EXPECT_EQ(role->number("silver"), 5'000'000'000);
    EXPECT_EQ(role->texts.at("title"), "wanderer");
    EXPECT_EQ(again.rolesOf("alice").size(), 1u);
    EXPECT_GT(again.createRole("bob", "b"), id);
}

TEST(World, SaltsEveryPassword) {
    EXPECT_NE(server::hashPassword("pw", "00"), server::hashPassword("pw", "01"));
    EXPECT_EQ(server::hashPassword("pw", "0a0b"), server::hashPassword("pw", "0a0b"));
}

TEST(World, RefusesADamagedSaveInsteadOfStartingEmpty) {
    const TempFolder scratch("mirewood-world");
    const fs::path file = scratch.write("bad.json", "{\"accounts\": [");
    server::World world(file.string());
    EXPECT_FALSE(world.load());
}

}  // namespace
