// The shell's scenes on the sample content: the pre-logo and logo, the resource check, the login scene in its
// account, registration and server modes with the server list open, the test login, role creation and the opening
// story.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/core/app_config.h"
#include "app/core/login_info.h"
#include "app/core/resource_xml.h"
#include "app/shell/login/login_debug.h"
#include "app/shell/login/login_mirewood.h"
#include "app/shell/login/server_list.h"
#include "app/shell/logo/logo_scenes.h"
#include "app/shell/role/select_category.h"
#include "app/shell/update/res_checker.h"
#include "data/game_config.h"
#include "gallery/gallery.h"
#include "platform/engine/director.h"
#include "ui/ui_environment.h"

namespace {

/// The sample's music is WAV data under ".mp3" names, which the engine's music stream does not read yet: the
/// pictures are taken with the music off and the effects on.
void sampleSettings() {
    uiEnvironment().soundSettings = [] { return XSoundSettings{.musicOn = false}; };
    // The start-up configuration is read once a run, as the launch does.
    static const bool configured [[maybe_unused]] = (XAppConfigXml::Instance()->loadXml(), true);
    data::XGameConfigXml::Instance()->loadXml();
    auto* info = XLoginInfo::Instance();
    info->_account = "wanderer01";
    info->_password = "mistwalker";
    info->_channel = "mirewood";
    info->_lastArea = 1;
    info->_lastServer = 2;
    info->_rememberedCount = 1;
    info->_remembered[0] = {.areaId = 1, .serverId = 1, .hasRole = 1};
    XResourceXml::_serverAreas = {
        {.id = 1,
         .name = "Mirewood",
         .servers = {{"Misty Ford", "127.0.0.1", "7001", "status_new.png", "", "1", "mirewood"},
                     {"Jade Peak", "127.0.0.1", "7002", "status_new.png", "", "2", "mirewood"},
                     {"Iron Temple", "127.0.0.1", "7003", "status_new.png", "", "3", "mirewood"},
                     {"Beggar's Road", "127.0.0.1", "7004", "status_new.png", "", "4", "mirewood"}}}};
}

template <class Layer>
Layer* put(engine::Scene& scene) {
    sampleSettings();
    auto* layer = createScreen<Layer>();
    scene.addChild(layer);
    return layer;
}

/// The login scene after a log-in: the server panel with the chosen server.
XLogin_Mirewood* afterLogin(engine::Scene& scene) {
    auto* login = put<XLogin_Mirewood>(scene);
    login->accountPanel()->setVisible(false);
    login->serverList()->switchToArea(1);
    login->refreshSelectServer();
    return login;
}

void screen(const char* name, std::function<void(engine::Scene&)> build, int settle = 2) {
    mirewood_test::registerScreen(
        {.name = name,
         .build = [build = std::move(build)](mirewood_test::Driver&, engine::Scene& scene) { build(scene); },
         .settleFrames = settle});
}

[[maybe_unused]] const bool registered = [] {
    screen(
        "shell_prelogo", [](engine::Scene& scene) { put<XPreLogo>(scene); }, 24 * 4);
    screen(
        "shell_logo", [](engine::Scene& scene) { put<XSpriteLogo>(scene); }, 24 * 3);
    screen(
        "shell_res_check", [](engine::Scene& scene) { put<XResChecker>(scene); }, 30);
    screen(
        "shell_res_check_zh",
        [](engine::Scene& scene) {
            sampleSettings();
            XAppConfigXml::Instance()->_bustNames = {"铁僧", "玉剑仙", "丐侠"};
            scene.addChild(createScreen<XResChecker>());
        },
        30);
    screen(
        "shell_login", [](engine::Scene& scene) { put<XLogin_Mirewood>(scene); }, 12);
    screen("shell_login_register", [](engine::Scene& scene) { put<XLogin_Mirewood>(scene)->onButtonRegister(); });
    screen("shell_login_server", [](engine::Scene& scene) { afterLogin(scene); });
    screen("shell_server_list", [](engine::Scene& scene) { afterLogin(scene)->onButtonClickServer(); });
    // Opened again after Misty Ford was picked: the row above the list names the pick.
    screen("shell_server_list_picked", [](engine::Scene& scene) {
        auto* login = afterLogin(scene);
        login->onButtonClickServer();
        login->serverList()->onListItemSelected(login->serverList()->list()->getItem(0), 0);
        login->onButtonClickServer();
    });
    // A thirteenth character typed into the password: the box keeps twelve and says why.
    screen("shell_login_password_refused", [](engine::Scene& scene) {
        auto* login = put<XLogin_Mirewood>(scene);
        login->onButtonRegister();
        auto* box = login->passwordBox();
        box->setText("mistwalker12");
        box->editBoxEditingDidBegin();
        box->editBoxTextChanged("mistwalker123");
    });
    screen("shell_login_test", [](engine::Scene& scene) { put<XLogin_debug>(scene); });
    screen(
        "shell_role_create", [](engine::Scene& scene) { put<XSelectCategory>(scene); }, 12);
    screen(
        "shell_story", [](engine::Scene& scene) { put<XPreLogin>(scene); }, 24);
    return true;
}();

}  // namespace

namespace {

// Run by ctest in the 1280 x 720 window: a click on the list's first row, turned into a touch by the director as
// the window's clicks are, picks that server.
TEST(WideWindow, TheServerListsFirstRowTakesAClick) {
    mirewood_test::Driver driver;
    const auto frame = engine::Director::getInstance()->getFrameSize();
    if (frame.width != 1280 || frame.height != 720) GTEST_SKIP() << "for the 1280 x 720 window";
    mirewood_test::layOutLikeTheGame();
    XLogin_Mirewood* login = nullptr;
    driver.show([&](engine::Scene& scene) {
        login = afterLogin(scene);
        login->onButtonClickServer();
    });
    driver.step(2);
    ASSERT_TRUE(login->serverList()->isVisible());
    auto* row = login->serverList()->list()->getItem(0);
    ASSERT_NE(row, nullptr);
    // One design point is one pixel in this window; pixels count from the top.
    const auto at = mirewood_test::Driver::centreOf(*row);
    driver.tapWindowPixel({at.x, frame.height - at.y});
    EXPECT_FALSE(login->serverList()->isVisible());
    EXPECT_EQ(login->serverButton()->getLabel()->getString(), "Misty Ford");
}

}  // namespace
