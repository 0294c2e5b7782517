#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "app/core/app_config.h"
#include "app/core/login_info.h"
#include "app/core/res_update.h"
#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "app/shell/login/login_mirewood.h"
#include "app/shell/role/select_category.h"
#include "journeys/new_role.h"
#include "server/core/game_server.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace mirewood_test {
namespace {

namespace fs = std::filesystem;

bool sent(const server::GameServer& game, const std::string& name) {
    for (const auto& message : game.received()) {
        if (message.name == name) return true;
    }
    return false;
}

TEST(LoginJourney, FirstLaunchInstallsThePacksAndQuickRegistrationReachesTheRoleLogin) {
    JourneyFixture journey;
    journey.launch();
    Driver& driver = journey.driver();

    // The pre-logo until the feature flags arrive, the still logo for five seconds, then the resource check, which
    // installs every pack of the description and enters the login scene.
    ASSERT_TRUE(journey.waitForScene(XGameScene_ResCheck, 24 * 30));
    ASSERT_TRUE(journey.waitForScene(XGameScene_Login, kUpdateFrames));
    const auto& updater = ResUpdate::Instance();
    EXPECT_EQ(updater.localList()._pack, updater.serverDescription()._pack);
    EXPECT_EQ(updater.getLocalSplen(), updater.getServerSplen());
    EXPECT_GE(updater.getServerSplen(), 1);
    EXPECT_TRUE(fs::exists(journey.writable() / "960X640" / "xmllib" / "game_config.xml"));
    journey.pointServicesAtServer();
    driver.step(2);
    ASSERT_NE(loginScreen(), nullptr);

    // Registration mode, then quick registration: an invented account, registered, its screenshot exported.
    ASSERT_TRUE(driver.tapPicture("register1.png"));
    ASSERT_TRUE(driver.tapPicture("fastenter1.png"));
    ASSERT_TRUE(driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag) != nullptr; },
                               kReplyFrames, "the box that tells of the saved account"));
    const std::string account = XLoginInfo::Instance()->_account;
    EXPECT_TRUE(std::regex_match(account, std::regex("qev125[0-9]{6}"))) << account;
    EXPECT_TRUE(std::regex_match(XLoginInfo::Instance()->_password, std::regex("qev[0-9]{6}")));
    const std::string shot = XLoginInfo::screenshotFileName(account);
    EXPECT_TRUE(fs::exists(journey.desktop().externalFolder() / shot));
    EXPECT_FALSE(fs::exists(journey.writable() / shot)) << "the writable folder keeps no copy of the screenshot";
    EXPECT_TRUE(loginScreen()->passwordBox()->displayedText().find("qev") == std::string::npos)
        << "the password is masked again";

    // OK logs in: the server panel shows the chosen server of the description.
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    ASSERT_TRUE(
        driver.waitFor([] { return loginScreen()->serverNode()->isVisible(); }, kReplyFrames, "the server panel"));
    EXPECT_FALSE(loginScreen()->accountPanel()->isVisible());
    EXPECT_FALSE(XLoginInfo::Instance()->_server.ip.empty());

    // Enter: the game key, the game link, the key check and the role list; no role yet, so role creation.
    ASSERT_TRUE(driver.tapPicture("regenter1.png"));
    ASSERT_TRUE(journey.waitForScene(XGameScene_CreateRole, kReplyFrames));
    EXPECT_TRUE(sent(journey.server().game(), "m_auth_key_tos"));
    EXPECT_TRUE(sent(journey.server().game(), "m_login_get_role_list_tos"));
    ASSERT_NE(XSelectCategory::instance, nullptr);
    EXPECT_FALSE(XSelectCategory::instance->nameBox()->getText().empty()) << "a random name is proposed";

    // Create: the server takes the name, the opening story plays, skipping it logs the new role in.
    ASSERT_TRUE(driver.tapPicture("data/loginui/create1.png"));
    ASSERT_TRUE(driver.waitFor([] { return XSelectCategory::instance == nullptr; }, kReplyFrames,
                               "the opening story after the new role"));
    EXPECT_NE(XGame::Instance()->_roleId, 0);
    ASSERT_TRUE(driver.tapPicture("data/mainui/skipall1.png"));
    ASSERT_TRUE(journey.server().game().waitForReceived([](const std::vector<server::Received>& received) {
        for (const auto& message : received) {
            if (message.name == "m_login_role_tos") return true;
        }
        return false;
    }));
    EXPECT_EQ(XGame::Instance()->currentScene(), XGameScene_Game);
}

TEST(LoginJourney, RegistrationByHandThenARoleAndAReturningPlayerEntersTheGame) {
    JourneyFixture journey;
    ASSERT_TRUE(journey.launchToLogin());
    Driver& driver = journey.driver();
    // The empty boxes say the limits, and a box takes no more than a log-in does, so that registration makes no
    // account that could never log in.
    auto* password = loginScreen()->passwordBox();
    EXPECT_EQ(password->getPlaceHolder(), "6-12 characters");
    driver.tap(*password);
    driver.type("mistwalker12");
    driver.type("34");
    EXPECT_EQ(password->getText(), "mistwalker12");
    // The characters refused are told, in the box that a log-in refusal uses.
    EXPECT_NE(driver.findText(textOf(TextId{11000200})), nullptr);
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    // Registration typed by hand; registering logs in at once.
    ASSERT_NO_FATAL_FAILURE(registerByHand(driver, "wanderer01", "mistwalker12"));
    EXPECT_EQ(XLoginInfo::Instance()->_account, "wanderer01");

    // A role and its first entry.
    ASSERT_NO_FATAL_FAILURE(createRole(journey));
    const int roleId = XGame::Instance()->_roleId;
    EXPECT_NE(roleId, 0);
    ASSERT_TRUE(driver.tapPicture("data/mainui/skipall1.png"));
    EXPECT_EQ(XGame::Instance()->currentScene(), XGameScene_Game);

    // A fatal error of the link: its OK logs out to the login scene.
    ASSERT_NO_FATAL_FAILURE(logOutByLinkError(journey));

    // The returning player: account and password remembered; the role list now leads straight into the game with
    // that role.
    auto* login = loginScreen();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->accountBox()->getText(), "wanderer01");
    EXPECT_EQ(login->passwordBox()->getText(), "mistwalker12");

    // A wrong password is refused by the account service: the fatal box, whose OK leaves the player here.
    login->passwordBox()->setText("wrongpass1");
    ASSERT_TRUE(driver.tapPicture("start1.png"));
    ASSERT_TRUE(driver.waitFor([&driver] { return driver.findText(textOf(TextId{10000105})) != nullptr; }, kReplyFrames,
                               "the refusal of a wrong password"));
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    EXPECT_TRUE(login->accountPanel()->isVisible());
    login->passwordBox()->setText("mistwalker12");
    driver.step(25);
    ASSERT_TRUE(driver.tapPicture("start1.png"));
    ASSERT_TRUE(driver.waitFor([] { return loginScreen()->serverNode()->isVisible(); }, kReplyFrames,
                               "the server panel for the returning player"));
    ASSERT_TRUE(driver.tapPicture("regenter1.png"));
    ASSERT_TRUE(journey.waitForScene(XGameScene_Game, kReplyFrames));
    EXPECT_EQ(XLoginInfo::Instance()->_roleId, roleId);
    ASSERT_TRUE(journey.server().game().waitForReceived([](const std::vector<server::Received>& received) {
        return std::count_if(received.begin(), received.end(),
                             [](const server::Received& m) { return m.name == "m_login_role_tos"; }) == 2;
    }));
}

TEST(LoginJourney, EachLaunchInTheProcessReadsTheStartUpConfigurationAfresh) {
    // Two players' machines one after the other, each with its own server and so its own update address; the first
    // ends in the login scene, and the second still starts at the logo.
    for (int machine = 0; machine < 2; ++machine) {
        JourneyFixture journey;
        if (machine == 0) {
            ASSERT_TRUE(journey.launchToLogin());
        } else {
            journey.launch();
            EXPECT_EQ(XGame::Instance()->currentScene(), XGameScene_None) << "the logo shows, not the login";
        }
        const auto* config = XAppConfigXml::Instance();
        const std::string address = "http://127.0.0.1:" + std::to_string(journey.server().web().port()) + "/update/";
        EXPECT_EQ(config->_updateUrls, std::vector<std::string>{address}) << "launch " << machine + 1;
        EXPECT_EQ(config->_loginTips.size(), 4u) << "launch " << machine + 1;
    }
}

}  // namespace
}  // namespace mirewood_test
