// The server's command that raises a saved role by name: run as the program, on a world saved by a server, and
// refused while a server serves the folder.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/core/local_server.h"
#include "server/core/role_raise.h"
#include "server/core/world.h"
#include "support/common/temp_folder.h"

namespace {

/// Runs the server program with these arguments; its exit status, or -1 when it did not end by itself.
int runServer(const std::vector<std::string>& arguments) {
    // Made before the fork: the child of a process with a server's threads running only executes.
    std::vector<char*> argv{const_cast<char*>(MIREWOOD_SERVER_PROGRAM)};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(MIREWOOD_SERVER_PROGRAM, argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class RaiseRole : public ::testing::Test {
protected:
    void SetUp() override {
        server::World world(data.string());
        ASSERT_TRUE(world.load());
        ASSERT_TRUE(world.addAccount("wanderer", "a password"));
        roleId = world.createRole("wanderer", "Wanderer");
        other = world.createRole("wanderer", "Hermit");
        ASSERT_TRUE(world.updateRole(roleId, [](server::Role& role) {
            role.numbers["level"] = 6;
            role.numbers["exp"] = 2500;
            role.numbers["hp"] = 30;
        }));
    }
    server::Role saved(int id) const {
        server::World world(data.string());
        EXPECT_TRUE(world.load());
        return world.role(id).value_or(server::Role{});
    }

    mirewood_test::TempFolder folder{"mirewood-raise"};
    std::filesystem::path data = folder / "server/data";
    int roleId = 0;
    int other = 0;
};

TEST_F(RaiseRole, TheCommandRaisesTheNamedRoleAlone) {
    EXPECT_EQ(runServer({"raise-role", "Wanderer", "30", "--data", data.string()}), 0);
    const auto role = saved(roleId);
    EXPECT_EQ(role.number("level"), 30);
    EXPECT_EQ(role.number("exp", -1), 0) << "the level begins afresh";
    EXPECT_FALSE(role.numbers.contains("hp")) << "full at the next login";
    EXPECT_EQ(saved(other).number("level", 1), 1);
}

TEST_F(RaiseRole, ItRefusesWhatItCannotDoAndChangesNothing) {
    const std::string folderText = data.string();
    const std::vector<std::vector<std::string>> refused = {
        {"raise-role", "Nobody", "30", "--data", folderText},
        {"raise-role", "Wanderer", "0", "--data", folderText},
        {"raise-role", "Wanderer", "101", "--data", folderText},
        {"raise-role", "Wanderer", "30x", "--data", folderText},
        {"raise-role", "Wanderer", "30", "--data", (folder / "server").string()},  // the folder beside the world
        {"raise-role", "Wanderer"},
    };
    for (const auto& arguments : refused) {
        EXPECT_NE(runServer(arguments), 0) << arguments.size() << " " << arguments[1];
    }
    EXPECT_EQ(saved(roleId).number("level"), 6);
    EXPECT_FALSE(std::filesystem::exists(folder / "server/world.db")) << "no empty world is made beside it";
}

TEST_F(RaiseRole, ARunningServerKeepsItsFolderUntilItStops) {
    server::LocalServer local({.dataFolder = data.string()});
    ASSERT_TRUE(local.start());
    EXPECT_FALSE(server::ServedFolder::change(data.string()).has_value());
    EXPECT_EQ(runServer({"raise-role", "Wanderer", "30", "--data", data.string()}), 1);
    local.stop();
    EXPECT_EQ(runServer({"raise-role", "Wanderer", "30", "--data", data.string()}), 0);

    // The server that starts next plays the raised role.
    server::LocalServer again({.dataFolder = data.string()});
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.world().role(roleId)->number("level"), 30);
    again.stop();
}

TEST_F(RaiseRole, WithoutAFolderItWorksOnTheOnePlayUses) {
    // ./play keeps the world in $XDG_DATA_HOME/mirewood/server/data.
    const auto home = folder / "xdg";
    {
        server::World world((home / "mirewood/server/data").string());
        ASSERT_TRUE(world.load());
        world.createRole("wanderer", "Rover");
    }
    ASSERT_EQ(::setenv("XDG_DATA_HOME", home.c_str(), 1), 0);
    const int status = runServer({"raise-role", "Rover", "15"});
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(status, 0);
    server::World world((home / "mirewood/server/data").string());
    ASSERT_TRUE(world.load());
    EXPECT_EQ(world.rolesOf("wanderer").front().number("level"), 15);
}

}  // namespace
