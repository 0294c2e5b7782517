#include "app/shell/game_application.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/core/app_config.h"
#include "app/core/folders.h"
#include "app/core/login_info.h"
#include "app/core/res_update.h"
#include "app/core/system_config.h"
#include "app/settings/deployment_settings.h"
#include "app/shell/app_link.h"
#include "app/shell/game.h"
#include "app/shell/logo/logo_scenes.h"
#include "app/shell/update/update_host.h"
#include "data/game_config.h"
#include "net/game_link.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/http/http_client.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/texture.h"
#include "platform/voice/yv_platform.h"
#include "ui/font_manager.h"
#include "ui/language_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_environment.h"

namespace {

constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 640;
constexpr const char* kResolution = "960X640";
constexpr int kVoiceAppId = 8464771;

std::function<void(lua_State*)>& luaModule() {
    static std::function<void(lua_State*)> open;
    return open;
}

void setSearchPaths() {
    const std::string writable = __xxfile.writable + kResolution;
    const std::string packaged = kResolution;
    engine::FileUtils::Instance()->setSearchPaths(
        {writable, packaged, "loginres", writable + "/ccs", packaged + "/ccs", "loginres/ccs"});
}

void fillUiEnvironment() {
    auto& environment = uiEnvironment();
    environment.uiScale = XGame::_uiScale;
    // A configuration that names a font the installation lacks draws in the system font.
    const std::string& ttf = XAppConfigXml::Instance()->_ttf;
    environment.ttfFont = engine::FileUtils::Instance()->isFileExist(ttf) ? ttf : std::string();
    environment.storyMode = [] { return XGame::Instance()->_storyMode; };
    environment.soundSettings = [] {
        const auto* config = SystemConfig::Instance();
        return XSoundSettings{config->musicOn, config->effectOn, config->musicVolume, config->effectVolume};
    };
    environment.marqueeSpeed = [] { return data::XGameConfigXml::Instance()->marqueeSpeed; };
}

void startVoice() {
    auto* voice = YVSDK::YVPlatform::getSingletonPtr();
    voice->setConfig(YVSDK::config::kAppId, kVoiceAppId);
    voice->setConfig(YVSDK::config::kWorkFolder, engine::FileUtils::Instance()->getWritablePath());
    voice->setConfig(YVSDK::config::kTestEnvironment, false);
    voice->setConfig(YVSDK::config::kChannels, std::vector<std::string>{"0x001"});
    voice->setConfig(YVSDK::config::kServer, std::string("1"));
    voice->setConfig(YVSDK::config::kOption10, true);
    voice->start();
}

}  // namespace

bool DispatchMsgNode::init() {
    _scheduled = false;
    return engine::Node::init();
}

void DispatchMsgNode::update(float dt) {
    YVSDK::YVPlatform::getSingletonPtr()->pump(dt);
}

GameApplication::GameApplication(LaunchOptions options) : _options(std::move(options)) {}

GameApplication::~GameApplication() {
    if (_pump && _pump->_scheduled) {
        _pump->_scheduled = false;
        engine::Director::getInstance()->getScheduler().unscheduleUpdate(_pump.get());
    }
    _pump.reset();
}

void GameApplication::setLuaModule(std::function<void(lua_State*)> open) {
    luaModule() = std::move(open);
}

GameApplication::Metrics GameApplication::metricsFor(float width, float height) {
    Metrics metrics;
    if (width >= kDesignWidth && height >= kDesignHeight) {
        metrics.onePointPerPixel = true;
        metrics.sceneScale = height / 750;
        metrics.sceneScaleMinLimit = width / 1600;
        metrics.uiScale = width / height < 1.5f ? width / kDesignWidth : height / kDesignHeight;
    }
    return metrics;
}

void GameApplication::applyScreenMetrics() {
    auto* director = engine::Director::getInstance();
    const engine::Size frame = director->getFrameSize();
    const Metrics metrics = metricsFor(frame.width, frame.height);
    if (metrics.onePointPerPixel) {
        director->setDesignResolutionSize(frame.width, frame.height, engine::ResolutionPolicy::NoBorder);
    } else {
        director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ShowAll);
    }
    XGame::_sceneScale = metrics.sceneScale;
    XGame::_sceneScaleMinLimit = metrics.sceneScaleMinLimit;
    XGame::_uiScale = metrics.uiScale;
    uiEnvironment().uiScale = metrics.uiScale;
}

bool GameApplication::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    auto* files = engine::FileUtils::Instance();

    // Folders.
    __xxfile.init();
    files->setWritablePath(__xxfile.writable);
    std::error_code error;
    const std::filesystem::path cache = __xxfile.writable + "cache";
    if (!std::filesystem::exists(cache, error)) std::filesystem::create_directories(cache, error);

    setSearchPaths();
    if (auto settings = DeploymentSettings::load(_options.settingsPath)) DeploymentSettings::setCurrent(*settings);
    XLanguageManager::Instance()->loadFile("zh");
    // Reading the start-up configuration adds its addresses and tips to the lists, so each launch reads it once
    // into a fresh configuration, also when the shell was launched before in this process.
    *XAppConfigXml::Instance() = XAppConfigXml{};
    XAppConfigXml::Instance()->loadXml();
    director->setAnimationInterval(1.0 / 24);
    engine::Image::setPVRImagesHavePremultipliedAlpha(true);
    srand48(static_cast<long>(std::time(nullptr)));

    applyScreenMetrics();
    const engine::Size frame = director->getFrameSize();

    // The game link and the login record get what they need from the shell; the receive handlers and the
    // tables' view of the game are installed by the program's assembly.
    Client::Instance()->setHost(std::make_shared<AppLinkHost>());
    net::useProtocolClasses();
    XLoginInfo::Instance()->setKeyStore(_options.keyStore);
    XLoginInfo::Instance()->start();
    ResUpdate::Instance().setHost(std::make_shared<ScreenUpdateHost>());

    XGame::Instance()->setFrameSize(frame);
    XSoundManager::setBackend(makeEngineAudioBackend());
    fillUiEnvironment();
    const auto* config = XAppConfigXml::Instance();
    XSoundManager::setBackVolume(static_cast<float>(config->_musicVolume) / 100);
    XSoundManager::setEffectVolume(static_cast<float>(config->_effectVolume) / 100);
    XRenderer::init();
    if (luaModule()) luaModule()(engine::LuaEngine::Instance()->state());

    if (!_pump) {
        startVoice();
        _pump = engine::makeInit<DispatchMsgNode>();
        if (_pump && !_pump->_scheduled) {
            _pump->_scheduled = true;
            DispatchMsgNode* node = _pump.get();
            director->getScheduler().scheduleUpdate(node, 0, [node](float dt) { node->update(dt); });
        }
    }

    // The engine's HTTP client hands its replies over once a frame, on the main thread.
    static const bool httpPumped [[maybe_unused]] =
        (director->addFrameHook([](float) { engine::HttpClient::Instance()->dispatchPending(); }), true);

    // Replies are taken as soon as they come, between frames: what they start is ready for the next frame.
    static const bool arrivalsTaken [[maybe_unused]] =
        (director->addArrivalHook([] { Client::Instance()->takeArrivals(); }),
         iClient::setReceiveNotifier(&engine::Director::wake), true);

    XGame::Instance()->showingLogo();
    director->runWithScene(XPreLogo::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    XSoundManager::pauseAll();
    ResUpdate::Instance().stop_update();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    XSoundManager::resumeAll();
    XGame::Instance()->setResumed();
}
