#include "journeys/journey_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>

#include "app/core/login_info.h"
#include "app/core/res_update.h"
#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "assembly/character_port.h"
#include "data/game_config.h"
#include "foundation/time_utils.h"
#include "net/game_link.h"
#include "platform/engine/files/file_utils.h"
#include "ui/sound_manager.h"

namespace mirewood_test {

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

constexpr const char* kSamplePort = "http://127.0.0.1:8080";

// MIREWOOD_ONE_FRAME_PER_STEP=1 hands the game one received message a frame, as if each came in a read of its own:
// a journey or a screen that needs two messages of one read fails under it.
bool oneMessagePerFrame() {
    const char* value = std::getenv("MIREWOOD_ONE_FRAME_PER_STEP");
    return value && std::string_view(value) == "1";
}

}  // namespace

JourneyFixture::JourneyFixture() {
    std::random_device random;
    _root = fs::temp_directory_path() / ("mirewood_journey_" + std::to_string(random()));
    fs::create_directories(_root);

    server::LocalServer::Options options;
    options.dataFolder = (_root / "server").string();
    options.filesFolder = MIREWOOD_UPDATE_DIR;
    options.settingsPath = (_root / "deployment.conf").string();
    options.keepReceived = true;
    _server = std::make_unique<server::LocalServer>(options);
    EXPECT_TRUE(_server->start()) << "the local server does not start";

    auto desktop = std::make_unique<host::DesktopHost>(host::DesktopOptions{.dataDir = _root / "player"});
    _desktop = desktop.get();
    _desktop->setNativeCallbacks({.photoPicked = assembly::photoPicked});
    // The desktop's payment stand-in signs its notices as the partner does, with the installation's notice key.
    _desktop->setPaymentNoticeKey(_server->settings().paymentNoticeKey);
    host::setJavaBridge(std::move(desktop));

    // The installed "app_config.xml" names the sample's port; a copy in the writable folder shadows it, as a pack's
    // would.
    std::string config = readFile(fs::path(MIREWOOD_APP_DIR) / "loginres" / "app_config.xml");
    replaceAll(config, kSamplePort, "http://127.0.0.1:" + std::to_string(_server->web().port()));
    fs::create_directories(writable() / "960X640");
    std::ofstream(writable() / "960X640" / "app_config.xml", std::ios::binary) << config;

    _driver = std::make_unique<Driver>();
    // The server's clock tells the date of the game's, as a real server's and phone's do (it refuses signed requests
    // whose time is far from its own), and runs on in real time as the server's own timers expect.
    const std::int64_t shift = CurrentTimeMillis() / 1000 - static_cast<std::int64_t>(std::time(nullptr));
    _server->world().setClock([shift] { return static_cast<std::int64_t>(std::time(nullptr)) + shift; });
    _assembly = std::make_unique<assembly::GameAssembly>();
    Client::Instance()->setOneMessagePerFrame(oneMessagePerFrame());
    engine::FileUtils::Instance()->setResourceRoot(MIREWOOD_APP_DIR);
}

JourneyFixture::~JourneyFixture() {
    Client::Instance()->resetConnect();
    Client::Instance()->setOneMessagePerFrame(false);
    _driver.reset();
    _assembly.reset();
    _server->stop();
    host::setJavaBridge(nullptr);
    std::error_code ignored;
    fs::remove_all(_root, ignored);
}

void JourneyFixture::launch() {
    // A fresh player in a fresh folder, also when an earlier journey ran in this process: its caches are as a
    // log-out leaves them.
    XLogin::clearCache();
    *XLoginInfo::Instance() = XLoginInfo{};
    ResUpdate::Instance().restart();
    _app = std::make_unique<GameApplication>(
        LaunchOptions{.settingsPath = (_root / "deployment.conf").string(), .keyStore = &_desktop->keyStore()});
    ASSERT_TRUE(_driver->launch(*_app));
    // The sample's music is WAV data under ".mp3" names, which the engine's music stream does not read yet; the
    // journey runs silent rather than fail on it.
    XSoundManager::setBackend(nullptr);
}

bool JourneyFixture::launchToLogin() {
    launch();
    // The first launch installs every pack: downloads and unpacking in real time.
    if (::testing::Test::HasFatalFailure() || !waitForScene(XGameScene_Login, 24 * 600)) return false;
    pointServicesAtServer();
    _driver->step(2);
    return true;
}

bool JourneyFixture::waitForScene(int scene, int maxFrames) {
    return _driver->waitFor([scene] { return XGame::Instance()->currentScene() == scene; }, maxFrames,
                            "scene " + std::to_string(scene));
}

void JourneyFixture::pointServicesAtServer() {
    const std::string here = "http://127.0.0.1:" + std::to_string(_server->web().port());
    auto& services = data::XGameConfigXml::Instance()->mirewood;
    for (std::string* url : {&services.register_url, &services.login_url, &services.erlangcheck_url,
                             &services.orderid_url, &services.alipay_url, &services.wxpay_url, &services.voice_url}) {
        replaceAll(*url, kSamplePort, here);
    }
}

}  // namespace mirewood_test
