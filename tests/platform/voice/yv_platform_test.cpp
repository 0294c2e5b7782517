/*
 * Drives a voice client through configuration, start, login, pump and logout, and checks what its
 * login listener hears. The fixture gives each test a new client whose listener appends to
 * _results, so the size of that list tells how many answers have come. The order matters: start()
 * needs the configuration, a login succeeds after start(), and its answer arrives in pump(), not
 * inside login().
 */
#include "platform/voice/yv_platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/common/temp_folder.h"

namespace fs = std::filesystem;
using YVSDK::YVPlatform;
using State = YVSDK::YVPlatform::LoginState;

namespace {

class YVPlatformTest : public testing::Test {
protected:
    void SetUp() override {
        _client.setLoginListener([this](const YVPlatform::LoginResult& result) { _results.push_back(result); });
    }

    // As the launch configures it.
    void configure() {
        _client.setConfig(YVSDK::config::kAppId, 8464771);
        _client.setConfig(YVSDK::config::kWorkFolder, _folder.string() + "/");
        _client.setConfig(YVSDK::config::kTestEnvironment, false);
        _client.setConfig(YVSDK::config::kChannels, std::vector<std::string>{"0x001"});
        // Built as a std::string so that the value is not passed as a char pointer;
        // StartsOnlyWhenConfigured reads it back as that type.
        _client.setConfig(YVSDK::config::kServer, std::string("1"));
        _client.setConfig(YVSDK::config::kOption10, true);
    }

    // Must stay above _folder, whose initializer uses it.
    mirewood_test::TempFolder _scratch{"voice_client_test"};
    fs::path _folder = _scratch / "work";  // the client makes it
    YVPlatform _client;
    std::vector<YVPlatform::LoginResult> _results;
};

TEST_F(YVPlatformTest, StartsOnlyWhenConfigured) {
    EXPECT_FALSE(_client.start());
    _client.setConfig(YVSDK::config::kAppId, 8464771);
    EXPECT_FALSE(_client.start()) << "no working folder yet";
    configure();
    EXPECT_TRUE(_client.start());
    EXPECT_TRUE(_client.started());
    EXPECT_TRUE(fs::is_directory(_folder));
    EXPECT_EQ(_client.config(YVSDK::config::kServer), YVSDK::ConfigValue(std::string("1")));
    EXPECT_FALSE(_client.config(99));
}

TEST_F(YVPlatformTest, LoginResultComesWithTheNextPump) {
    configure();
    ASSERT_TRUE(_client.start());
    _client.login("player01", "player01");
    EXPECT_EQ(_client.loginState(), State::LoggingIn);
    EXPECT_TRUE(_results.empty());
    _client.pump(1.0f / 24);
    ASSERT_EQ(_results.size(), 1u);
    EXPECT_TRUE(_results[0].succeeded);
    EXPECT_EQ(_results[0].userId, "player01");
    EXPECT_EQ(_client.loginState(), State::LoggedIn);
    ASSERT_TRUE(_client.lastLoginRequest());
    EXPECT_THAT(_client.lastLoginRequest()->channels, testing::ElementsAre("0x001"));
    EXPECT_EQ(_client.lastLoginRequest()->server, "1");

    _client.logout();
    EXPECT_EQ(_client.loginState(), State::LoggedOut);
    _client.pump(1.0f / 24);
    // The count stays at 1: neither the logout nor a further pump reports anything to the login
    // listener.
    EXPECT_EQ(_results.size(), 1u);
}

TEST_F(YVPlatformTest, LogoutDropsALoginNotYetAnswered) {
    configure();
    ASSERT_TRUE(_client.start());
    _client.login("player01", "player01");
    _client.logout();
    _client.pump(1.0f / 24);
    EXPECT_TRUE(_results.empty());
    EXPECT_EQ(_client.loginState(), State::LoggedOut);
}

// A login without start() still gets exactly one answer, a failure with an error text, and does
// not leave the state at LoggingIn.
TEST_F(YVPlatformTest, LoginFailsBeforeTheStart) {
    configure();
    _client.login("player01", "player01");
    _client.pump(1.0f / 24);
    ASSERT_EQ(_results.size(), 1u);
    EXPECT_FALSE(_results[0].succeeded);
    EXPECT_FALSE(_results[0].error.empty());
    EXPECT_EQ(_client.loginState(), State::LoggedOut);
}

}  // namespace
