// The login scenes through real taps: the remember boxes, refusals that send nothing, the server list's rows, the
// test login with its line key, one fatal box at a time and the scene switch.

#include <gtest/gtest.h>

#include <cctype>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "app/core/app_config.h"
#include "app/core/folders.h"
#include "app/core/login_info.h"
#include "app/core/resource_xml.h"
#include "app/settings/deployment_settings.h"
#include "app/shell/game.h"
#include "app/shell/login/login_debug.h"
#include "app/shell/login/login_mirewood.h"
#include "app/shell/login/server_list.h"
#include "app/shell/logo/logo_scenes.h"
#include "app/shell/role/select_category.h"
#include "app/shell/update/res_checker.h"
#include "data/game_config.h"
#include "foundation/time_utils.h"
#include "net/game_link.h"
#include "net/link_host.h"
#include "platform/engine/caches.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/http/http_client.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/texture.h"
#include "server/core/local_server.h"
#include "support/driver.h"
#include "ui/language_manager.h"
#include "ui/layer_manager.h"
#include "ui/tips.h"
#include "ui/ui_environment.h"

namespace {

namespace fs = std::filesystem;

XServer server(const char* name, const char* id, const char* port = "7001") {
    return {name, "127.0.0.1", port, "status_new.png", "", id, "mirewood"};
}

class LoginScreens : public testing::Test {
protected:
    LoginScreens() {
        std::random_device random;
        _folder = fs::temp_directory_path() / ("mirewood_login_" + std::to_string(random()));
        fs::create_directories(_folder);
        __xxfile.set(_folder.string(), _folder.string(), (_folder / "external").string());
        uiEnvironment().soundSettings = [] { return XSoundSettings{.musicOn = false}; };
        auto* info = XLoginInfo::Instance();
        *info = XLoginInfo{};
        info->_channel = "mirewood";
        XResourceXml::_serverAreas = {
            {.id = 1, .name = "North", .servers = {server("Misty Ford", "1"), server("Jade Peak", "2")}},
            {.id = 2, .name = "South", .servers = {server("Iron Temple", "5")}}};
    }
    ~LoginScreens() override {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    template <class Screen>
    Screen* put() {
        Screen* screen = nullptr;
        driver.show([&](engine::Scene& scene) {
            screen = createScreen<Screen>();
            scene.addChild(screen);
        });
        return screen;
    }

    bool messageShown() const { return LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag) != nullptr; }

    fs::path _folder;
    mirewood_test::Driver driver;
};

TEST_F(LoginScreens, RememberBoxesFollowEachOther) {
    auto* login = put<XLogin_Mirewood>();
    const auto boxes = driver.findAll({.picture = "select2.png"});
    ASSERT_EQ(boxes.size(), 2u) << "no account file: both remembered";
    driver.tap(*boxes[0]);  // forget the account: the password goes too
    EXPECT_TRUE(driver.findAll({.picture = "select2.png"}).empty());
    driver.tap(*driver.findAll({.picture = "select1.png"})[1]);  // remember the password: the account comes back
    EXPECT_EQ(driver.findAll({.picture = "select2.png"}).size(), 2u);
    (void)login;
}

TEST_F(LoginScreens, BackFromRegistrationRefillsOnlyWhatIsRemembered) {
    auto* login = put<XLogin_Mirewood>();
    XLoginInfo::Instance()->_account = "wanderer01";
    XLoginInfo::Instance()->_password = "secret1";
    for (const bool rememberPassword : {true, false}) {
        if (!rememberPassword) driver.tap(*driver.findAll({.picture = "select2.png"})[1]);  // forget the password
        ASSERT_TRUE(driver.tapPicture("register1.png"));
        login->back();
        EXPECT_EQ(login->accountBox()->getText(), "wanderer01");
        EXPECT_EQ(login->passwordBox()->getText(), rememberPassword ? "secret1" : "");
    }
    driver.tap(*driver.findAll({.picture = "select2.png"})[0]);  // forget the account as well
    ASSERT_TRUE(driver.tapPicture("register1.png"));
    login->back();
    EXPECT_EQ(login->accountBox()->getText(), "");
    XLoginInfo::Instance()->_account.clear();
    XLoginInfo::Instance()->_password.clear();
}

TEST_F(LoginScreens, RefusedLoginsSendNothing) {
    auto* login = put<XLogin_Mirewood>();
    login->accountBox()->setText("abcdefghijk");
    login->passwordBox()->setText("abcde");
    ASSERT_TRUE(driver.tapPicture("start1.png"));
    EXPECT_TRUE(messageShown());
    EXPECT_NE(driver.findText(textOf(TextId{11000200})), nullptr);
    EXPECT_EQ(engine::HttpClient::Instance()->pendingCount(), 0u);
}

TEST_F(LoginScreens, RegistrationWithDifferentPasswordsEmptiesBoth) {
    auto* login = put<XLogin_Mirewood>();
    ASSERT_TRUE(driver.tapPicture("register1.png"));
    EXPECT_TRUE(login->confirmBox()->isVisible());
    login->accountBox()->setText("wanderer01");
    login->passwordBox()->setText("secret1");
    login->confirmBox()->setText("secret2");
    ASSERT_TRUE(driver.tapPicture("regenter1.png"));
    EXPECT_NE(driver.findText(textOf(TextId{11000201})), nullptr);
    EXPECT_EQ(login->passwordBox()->getText(), "");
    EXPECT_EQ(login->confirmBox()->getText(), "");
    EXPECT_EQ(engine::HttpClient::Instance()->pendingCount(), 0u);
}

TEST_F(LoginScreens, ACharacterPastTheLimitIsRefusedAndThePlayerToldWhy) {
    auto* login = put<XLogin_Mirewood>();
    ASSERT_TRUE(driver.tapPicture("register1.png"));
    struct Case {
        XEditBox* box;
        TextId told;
    };
    for (const Case& c : {Case{login->passwordBox(), TextId{11000200}}, Case{login->confirmBox(), TextId{11000200}},
                          Case{login->accountBox(), TextId{11000199}}}) {
        driver.tap(*c.box);
        for (int i = 0; i < 12; ++i) driver.type("k");
        EXPECT_FALSE(messageShown()) << "twelve are taken without a word";
        driver.type("m");
        EXPECT_EQ(c.box->getText(), std::string(12, 'k'));
        EXPECT_NE(driver.findText(textOf(c.told)), nullptr) << textOf(c.told);
        LayerManager::Instance()->closePanel(XTipsLayer::kTag);
    }
    // A character the account does not take is told too.
    login->accountBox()->setText("");
    driver.tap(*login->accountBox());
    driver.type("_");
    EXPECT_NE(driver.findText(textOf(TextId{11000198})), nullptr);
}

TEST_F(LoginScreens, ServerListShowsTheChannelsServersOfTheArea) {
    auto* login = put<XLogin_Mirewood>();
    auto* info = XLoginInfo::Instance();
    info->_lastArea = 9;  // gone: the first area is shown and becomes the last
    info->_lastServer = 2;
    info->_rememberedCount = 2;
    info->_remembered[0] = {.areaId = 1, .serverId = 1, .hasRole = 1};
    info->_remembered[1] = {.areaId = 2, .serverId = 2, .hasRole = 1};  // another area: no mark on server 2
    auto* list = login->serverList();
    list->switchToArea(info->_lastArea);
    EXPECT_EQ(info->_lastArea, 1);
    ASSERT_EQ(list->list()->size(), 2);
    EXPECT_TRUE(list->header()->isVisible());
    login->refreshSelectServer();
    login->onButtonClickServer();
    driver.step();
    EXPECT_EQ(driver.findAll({.picture = "data/loginui/youjuese.png"}).size(), 1u);
    EXPECT_EQ(driver.findAll({.picture = "data/loginui/itembg2.png"}).size(), 2u) << "the header and Jade Peak";

    // Picking Misty Ford: it is the chosen server, the list closes and the server button names it.
    ASSERT_TRUE(driver.tapText("Misty Ford"));
    EXPECT_EQ(info->_lastServer, 1);
    EXPECT_EQ(info->_server.name, "Misty Ford");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(login->serverButton()->getLabel()->getString(), "Misty Ford");

    // Opened again, the row above the list repeats the new pick, not the first.
    login->onButtonClickServer();
    driver.step();
    EXPECT_FALSE(mirewood_test::findNodes(*list->header(), {.text = "Misty Ford"}).empty());
    EXPECT_TRUE(mirewood_test::findNodes(*list->header(), {.text = "Jade Peak"}).empty());
}

TEST_F(LoginScreens, AMissingLastServerMakesTheFirstTheLast) {
    auto* login = put<XLogin_Mirewood>();
    auto* info = XLoginInfo::Instance();
    info->_lastArea = 1;
    info->_lastServer = 42;
    login->serverList()->switchToArea(1);
    EXPECT_EQ(info->_lastServer, 1);
    EXPECT_FALSE(login->serverList()->header()->isVisible());
}

TEST_F(LoginScreens, OfflineThePreLogoAsksForItsFlagsAgainOnlyAfterAWait) {
    XAppConfigXml::Instance()->_updateUrls = {"http://127.0.0.1:1/"};  // nothing listens there
    auto* http = engine::HttpClient::Instance();
    const std::size_t before = http->pendingCount();
    put<XPreLogo>();
    ASSERT_EQ(http->pendingCount(), before + 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (http->arrivedCount() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_GT(http->arrivedCount(), 0u) << "the refusal never came";
    http->dispatchPending();
    http->dispatchPending();
    EXPECT_EQ(http->pendingCount(), before) << "no new ask at once";
    driver.step(24);
    EXPECT_EQ(http->pendingCount(), before) << "nor a second later";
    driver.step(30);
    EXPECT_EQ(http->pendingCount(), before + 1) << "the next try";
}

TEST_F(LoginScreens, TwoFatalErrorsOpenOneBox) {
    put<XLogin_Mirewood>();
    g_game_error("first", false);
    g_game_error("second", false);
    driver.step();
    EXPECT_NE(driver.findText("first"), nullptr);
    EXPECT_EQ(driver.findText("second"), nullptr);
    g_game_error("third", true);  // closing first replaces the box
    driver.step();
    EXPECT_NE(driver.findText("third"), nullptr);
}

TEST_F(LoginScreens, TestLoginConnectsWithTheTestLineKey) {
    server::LocalServer local({.settingsPath = {}, .keepReceived = true});
    ASSERT_TRUE(local.start());
    DeploymentSettings settings;
    settings.testLineKey = std::string(DeploymentSettings::kTestLineKeyLength, 'k');
    DeploymentSettings::setCurrent(settings);
    XResourceXml::_serverAreas[0].servers[0].port = std::to_string(local.game().port());

    auto* login = put<XLogin_debug>();
    ASSERT_TRUE(driver.tapPicture("start1.png"));
    EXPECT_TRUE(login->accountPanel()->isVisible()) << "an empty account does nothing";
    login->accountBox()->setText("tester01");
    driver.step(25);  // past the buttons' guard against double clicks
    ASSERT_TRUE(driver.tapPicture("start1.png"));
    EXPECT_FALSE(login->accountPanel()->isVisible());
    EXPECT_EQ(XLoginInfo::Instance()->_uin, "user_id");
    ASSERT_TRUE(driver.tapPicture("regenter1.png"));
    EXPECT_EQ(engine::HttpClient::Instance()->pendingCount(), 0u) << "no service is asked";
    ASSERT_TRUE(local.game().waitForReceived([](const std::vector<server::Received>& received) {
        return !received.empty() && received.front().name == "m_auth_key_tos";
    }));
    EXPECT_NE(local.game().received().front().body.find(settings.testLineKey), std::string::npos);
    Client::Instance()->resetConnect();
    local.stop();
}

TEST_F(LoginScreens, EnteringTheCurrentSceneSwitchesNothing) {
    auto* game = XGame::Instance();
    game->EnterScene(XGameScene_Login);
    driver.step();
    engine::Scene* login = driver.scene();
    game->EnterScene(XGameScene_Login);
    driver.step();
    EXPECT_EQ(driver.scene(), login);
    game->EnterScene(17);  // recorded, nothing shown
    driver.step();
    EXPECT_EQ(game->currentScene(), 17);
    EXPECT_EQ(driver.scene(), login);
}

TEST_F(LoginScreens, TheRatePromptWaitsWhileTheMapIsIgnored) {
    data::XGameConfigXml::Instance()->rate.ignore_map_types = {5};
    int mapType = 5;
    int shown = 0;
    XGame::setRatePrompt({.mapType = [&] { return mapType; }, .show = [&] { ++shown; }});
    XGame::Instance()->delayRate(2);
    driver.step(24 * 13);  // the delay, then one retry on the ignored map
    EXPECT_EQ(shown, 0);
    mapType = 0;
    driver.step(24 * 10 + 2);
    EXPECT_EQ(shown, 1);
    driver.step(24 * 21);
    EXPECT_EQ(shown, 1) << "shown once";
    XGame::setRatePrompt({});
}

TEST_F(LoginScreens, AReplyForAScreenThatIsGoneIsDropped) {
    server::LocalServer local({.settingsPath = {}});
    ASSERT_TRUE(local.start());
    data::XGameConfigXml::Instance()->mirewood.login_url = "http://127.0.0.1:" + std::to_string(local.web().port());
    auto* login = put<XLogin_Mirewood>();
    login->accountBox()->setText("wanderer01");
    login->passwordBox()->setText("mistwalker");
    ASSERT_TRUE(driver.tapPicture("start1.png"));
    ASSERT_EQ(engine::HttpClient::Instance()->pendingCount(), 1u);
    driver.show([](engine::Scene&) {});  // the login scene goes before the reply comes
    EXPECT_EQ(engine::HttpClient::Instance()->pendingCount(), 0u);
    for (int i = 0; i < 24; ++i) {
        engine::HttpClient::Instance()->dispatchPending();
        driver.step();
    }
    EXPECT_EQ(XLogin::instance, nullptr);
    EXPECT_FALSE(messageShown());
    local.stop();
}

TEST_F(LoginScreens, AFailedLoginOrGameKeyTellsThePlayerWhy) {
    server::LocalServer local({.settingsPath = {}});
    // The server's clock is the game's: signed requests far from the server's time are refused.
    local.world().setClock([] { return CurrentTimeMillis() / 1000; });
    ASSERT_TRUE(local.start());
    DeploymentSettings::setCurrent(local.settings());
    ASSERT_TRUE(local.world().addAccount("wanderer01", "mistwalker"));
    const std::string service = "http://127.0.0.1:" + std::to_string(local.web().port());
    const std::string nobody = "http://127.0.0.1:1";  // nothing listens there
    auto& urls = data::XGameConfigXml::Instance()->mirewood;
    const auto replied = [this](TextId text) {
        return driver.waitFor(
            [this, text] {
                engine::HttpClient::Instance()->dispatchPending();
                return driver.findText(textOf(text)) != nullptr;
            },
            24 * 20, textOf(text));
    };

    struct Case {
        const char* what;
        std::string url;
        const char* account;
        const char* password;
        TextId shown;
    };
    for (const Case& c : {Case{"a wrong password", service, "wanderer01", "mistwalke2", TextId{10000105}},
                          Case{"an unknown account", service, "stranger01", "mistwalker", TextId{10000103}},
                          Case{"no account service", nobody, "wanderer01", "mistwalker", TextId{10000106}}}) {
        SCOPED_TRACE(c.what);
        urls.login_url = c.url;
        auto* login = put<XLogin_Mirewood>();
        login->accountBox()->setText(c.account);
        login->passwordBox()->setText(c.password);
        ASSERT_TRUE(driver.tapPicture("start1.png"));
        EXPECT_TRUE(replied(c.shown));
        EXPECT_TRUE(login->accountPanel()->isVisible());
        LayerManager::Instance()->closePanel(XTipsLayer::kTag);
        driver.step(12);  // the next try is a tap of its own, not the second of a double tap
    }

    // Logged in, a game-key service that does not answer is told, and enter can be pressed again.
    urls.login_url = service;
    urls.erlangcheck_url = nobody;
    auto* login = put<XLogin_Mirewood>();
    login->accountBox()->setText("wanderer01");
    login->passwordBox()->setText("mistwalker");
    ASSERT_TRUE(driver.tapPicture("start1.png"));
    ASSERT_TRUE(driver.waitFor(
        [login] {
            engine::HttpClient::Instance()->dispatchPending();
            return login->serverNode()->isVisible();
        },
        24 * 20, "the server panel"));
    ASSERT_TRUE(driver.tapPicture("regenter1.png"));
    EXPECT_TRUE(replied(TextId{10000107}));
    EXPECT_TRUE(login->enterButton()->isEnabled());
    EXPECT_EQ(driver.findPicture("data/loginui/loading.png"), nullptr) << "the spinner stops";
    local.stop();
}

TEST_F(LoginScreens, TheResourceCheckRunsWithoutTipsOrPortraits) {
    auto* config = XAppConfigXml::Instance();
    *config = XAppConfigXml{};
    config->_tipShowTime = 0.1f;
    auto* screen = put<XResChecker>();
    driver.step(24);
    EXPECT_EQ(screen->statusLabel()->getString(), textOf(TextId{10000120})) << "no update address";
}

TEST_F(LoginScreens, TheResourceCheckShowsItsPercentOverTheBars) {
    auto* screen = put<XResChecker>();
    const engine::Node* percent = screen->percentLabel();
    ASSERT_EQ(percent->getParent(), screen);
    int bars = 0;
    for (const auto& child : screen->getChildren()) {
        if (dynamic_cast<engine::ProgressTimer*>(child.get()) == nullptr) continue;
        ++bars;
        EXPECT_GT(percent->getLocalZOrder(), child->getLocalZOrder()) << "a bar would hide the percent";
    }
    EXPECT_EQ(bars, 2);
}

TEST_F(LoginScreens, TheResumeFlagLastsAboutASecond) {
    auto* game = XGame::Instance();
    game->setResumed();
    driver.step(20);
    EXPECT_TRUE(game->resumeFlag());
    driver.step(10);
    EXPECT_FALSE(game->resumeFlag());
}

TEST_F(LoginScreens, TheSelectionRingsSheetLoadsWithStraightColoursAndTheLoaderIsToldSoAgainAfter) {
    put<XSelectCategory>();
    // Sheets are kept under their full paths, their textures beside them.
    const auto texture = [](const std::string& file) {
        return engine::TextureCache::getInstance()->getTextureForKey(
            engine::FileUtils::Instance()->fullPathForFilename(file));
    };
    auto* ring = texture("plist/uieffect/loginselectrole_0.pvr.ccz");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->sourcePremultiplied()) << "its colours were multiplied at upload";
    EXPECT_TRUE(engine::Image::PVRImagesHavePremultipliedAlpha());
}

TEST_F(LoginScreens, ChoosingAClassSetsItsSexAndRollsANameOfItsPool) {
    srand48(11);
    auto* screen = put<XSelectCategory>();
    // The screen opens on a random class; start from the first so that the second is there to pick.
    if (driver.findPicture("data/loginui/category3.png") == nullptr) {
        ASSERT_TRUE(driver.tapPicture("data/loginui/category1.png"));
    }
    ASSERT_TRUE(driver.tapPicture("data/loginui/category3.png"));
    EXPECT_EQ(screen->category(), 2);
    EXPECT_EQ(screen->sex(), 2);
    const std::string female = XLanguageManager::Instance()->getText(10000002);
    const std::string name = screen->nameBox()->getText();
    ASSERT_FALSE(name.empty());
    // The name's first syllable, its capital put back in lower case, is one of the pool's.
    std::string first = name.substr(0, 2);
    first[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(first[0])));
    EXPECT_NE(female.find(first), std::string::npos) << name;

    // A refused name: the box empties, nothing is sent and the create button still works.
    screen->nameBox()->setText("铁");
    ASSERT_TRUE(driver.tapPicture("data/loginui/create1.png"));
    EXPECT_EQ(screen->nameBox()->getText(), "");
    EXPECT_NE(driver.findText(textOf(TextId{11000027})), nullptr);
    EXPECT_TRUE(screen->createButton()->isEnabled());
}

TEST_F(LoginScreens, TheClassFigureStaysOverItsPortraitWhateverTheWindowsShape) {
    struct DesignSizeBack {
        ~DesignSizeBack() {
            engine::Director::getInstance()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
            XGame::_uiScale = 1.0f;
        }
    } back;
    // Where the figure's middle stands from the portrait's, in design units: the same at 960 x 640 and at 1280 x 720,
    // whose background is stretched wider than high.
    const auto figureFromPortrait = [this](float width, float height, float uiScale) {
        engine::Director::getInstance()->setDesignResolutionSize(width, height, engine::ResolutionPolicy::ShowAll);
        XGame::_uiScale = uiScale;
        auto* screen = put<XSelectCategory>();
        const engine::Vec2 offset =
            mirewood_test::Driver::centreOf(*screen->figure()) - screen->portrait()->convertToWorldSpace({0, 0});
        return engine::Vec2{offset.x / uiScale, offset.y / uiScale};
    };
    const engine::Vec2 design = figureFromPortrait(960, 640, 1.0f);
    const engine::Vec2 wide = figureFromPortrait(1280, 720, 1.125f);
    EXPECT_NEAR(wide.x, design.x, 1);
    EXPECT_NEAR(wide.y, design.y, 1);
}

}  // namespace

namespace {

TEST_F(LoginScreens, AtTheWideWindowTheListsFirstRowTakesATap) {
    struct DesignSizeBack {
        ~DesignSizeBack() {
            engine::Director::getInstance()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
            XGame::_uiScale = 1.0f;
        }
    } back;
    engine::Director::getInstance()->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
    XGame::_uiScale = 1.125f;
    XResourceXml::_serverAreas = {{.id = 1, .name = "Mirewood", .servers = {server("Misty Vale", "1")}}};
    auto* login = put<XLogin_Mirewood>();
    auto* info = XLoginInfo::Instance();
    info->_lastArea = 1;
    info->_lastServer = 1;
    login->serverList()->switchToArea(1);
    login->refreshSelectServer();
    login->onButtonClickServer();
    driver.step();
    // The row above the list repeats the chosen server; the list's own first row is the one that is picked.
    EXPECT_TRUE(login->serverList()->header()->isVisible());
    auto* row = login->serverList()->list()->getItem(0);
    ASSERT_NE(row, nullptr);
    driver.tap(*row);
    EXPECT_FALSE(login->serverList()->isVisible());
    EXPECT_EQ(login->serverButton()->getLabel()->getString(), "Misty Vale");
}

}  // namespace
