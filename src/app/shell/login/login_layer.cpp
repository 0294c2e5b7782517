/*
 * Builds the stretched login background and the server panel, and takes the player from a chosen
 * server to a running game link. refreshSelectServer puts the server into XLoginInfo, enter posts
 * the key request built from it, and onErlangCheckCompleted connects, counts down or reports,
 * depending on the reply. Replies are tied to the screen as their owner, so leaving the screen or
 * going back cancels them. The fatal-error box keeps its text outside the scene, so that it can be
 * shown again after a scene change until the player answers it.
 */
#include "app/shell/login/login_layer.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/login_info.h"
#include "app/core/res_update.h"
#include "app/core/resource_xml.h"
#include "app/core/service_requests.h"
#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "app/shell/login/server_list.h"
#include "data/game_config.h"
#include "foundation/time_utils.h"
#include "net/game_link.h"
#include "net/server_map.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/http/http_client.h"
#include "platform/engine/particle_system.h"
#include "platform/voice/yv_platform.h"
#include "ui/animation_builders.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/sound_manager.h"
#include "ui/tips.h"

namespace {

constexpr TextId kServerClosed{10000016};
constexpr TextId kGameKeyUnreachable{10000107};
constexpr TextId kOpensIn{10000017};
// Closed along with the message box when g_game_error is told to close first.
constexpr PanelTag kReviveTag = 10018;
constexpr const char* kLoginMusic = "audio/internal/denglu.mp3";
const XButtonPictures kBack{"return1.png", "return2.png"};
const XButtonPictures kEnter{"regenter1.png", "regenter2.png", "regenter2.png"};
const XButtonPictures kServer{"serverbg1.png", "serverbg2.png"};

/// The box of a fatal error, told apart from the other boxes that share its tag.
class XGameErrorBox final : public XTipsLayer {};

/// The text of the fatal error whose box is not answered yet.
std::optional<std::string>& unansweredError() {
    static std::optional<std::string> text;
    return text;
}

std::vector<std::function<void()>>& cacheClearers() {
    // Built on the first call, so a clearer can be added even while other globals are still being
    // initialised.
    static std::vector<std::function<void()>> clearers;
    return clearers;
}

XLabelStyle systemFont(float size = 22, engine::Vec2 anchor = {0.5f, 0.5f}) {
    return {.size = size, .font = XFontManager::SystemFont(), .anchor = anchor};
}

}  // namespace

XLogin* XLogin::instance = nullptr;

// With no installed pack the built-in version is given; with a pack count of 3 the result is
// "1.25.3".
std::string installedVersion() {
    const auto& local = ResUpdate::Instance().localList();
    if (local._pack.empty()) return ResUpdate::kVersion;
    return "1.25." + std::to_string(ResUpdate::Instance().getLocalSplen());
}

XLogin::XLogin() {
    instance = this;
}

XLogin::~XLogin() {
    // The reply callbacks hold a bare pointer to this screen, so none may run after it is gone.
    // Existing is asked and tested for null, so that destruction does not depend on a client being
    // there.
    if (auto* http = engine::HttpClient::Existing()) http->cancel(this);
    // A newer login screen may already have put itself here; the old one must not erase it.
    if (instance == this) instance = nullptr;
}

// The layer itself is scaled by _uiScale, so the window width is first brought into layer units.
// With a window 1920 wide and a scale of 2, the layer is 960 wide and cornerX(100) gives 860.
float XLogin::cornerX(float fromRight) const {
    return engine::Director::getInstance()->getWinSize().width / XGame::_uiScale - fromRight;
}

bool XLogin::init() {
    if (!XLayer::init()) return false;
    XSoundManager::stopAll();
    XSoundManager::playMusic(kLoginMusic, true);
    setAnchorPoint({0, 0});
    setPosition({0, 0});
    setScale(XGame::_uiScale);

    // Must come before anything placed with _scaleX, _scaleY or scaled(): it works out those
    // factors, which are 1 until then.
    addFigures();

    _music = XCheckBox::create();
    _music->setup(engine::Vec2{cornerX(200), 560 * _scaleY}, "vol2.png", "vol1.png", nullptr);
    _music->setSelected(SystemConfig::Instance()->musicOn);
    _music->setTarget([this](engine::Node*) { onButtonVol(); });
    addChild(_music, 10);
    _back = addButton(kBack, engine::Vec2{cornerX(100), 560 * _scaleY}, &XLogin::onButtonBack);
    _back->setVisible(false);

    _version = addLabel(installedVersion(), engine::Vec2{50, 20}, systemFont(22, {0, 0.5f}));
    _countdown = addLabel("", centre(480 * _scaleX, 260 * _scaleY), systemFont(24));
    _countdown->setVisible(false);
    addServerPanel();
    // addServerPanel gives up when the server list cannot be created, and the whole screen then
    // fails to initialise, since later steps use the list without a check.
    return _serverList != nullptr;
}

void XLogin::addFigures() {
    auto* background = addPicture("login.jpg", engine::Vec2{0, 0}, -10);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size picture = background->getContentSize();
    // An empty picture would divide by zero; the factors then stay at 1.
    if (picture.width > 0 && picture.height > 0) {
        // Dividing by _uiScale offsets the scale of the layer. For a 1920 by 1080 window, a 960 by
        // 640 picture and a ui scale of 1.5, the factors are 1.333 and 1.125, and 960 * 1.333 *
        // 1.5 fills the 1920 again.
        _scaleX = (window.width / picture.width) / XGame::_uiScale;
        _scaleY = (window.height / picture.height) / XGame::_uiScale;
    }
    background->setScale(_scaleX, _scaleY);

    struct Figure {
        const char* animation;
        float frameTime;
        engine::Vec2 at;
        int z;
    };
    // Depth sets the overlap: these two stand behind shaolin.png at -6, the front pair before it
    // at -5, and the particles and the logo come nearer still.
    static constexpr Figure kBehind[] = {{"loginroleemei", 0.16f, {458, 91}, -8},
                                         {"loginrolegaibang", 0.28f, {291, 45}, -8}};
    static constexpr Figure kFront[] = {{"loginroleshaolin", 0.12f, {731, 32}, -5},
                                        {"loginroleshaolin2", 0.18f, {735, 330}, -5}};
    // Every figure's position follows the stretched background, but only the front pair is
    // stretched in size too. A figure whose animation cannot be made is left out and the rest
    // still appear.
    const auto addFigure = [this](const Figure& figure, bool scaleIt) {
        engine::Animate* animate = XCreateAnimateByPlists(figure.animation, figure.frameTime);
        if (animate == nullptr) return;
        auto* sprite = engine::Sprite::create();
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(scaled(figure.at.x, figure.at.y));
        if (scaleIt) sprite->setScale(_scaleX, _scaleY);
        sprite->runAction(engine::RepeatForever::create(animate));
        addChild(sprite, figure.z);
    };
    for (const auto& figure : kBehind) addFigure(figure, false);
    addPicture("shaolin.png", engine::Vec2{0, 0}, -6)->setScale(_scaleX, _scaleY);
    for (const auto& figure : kFront) addFigure(figure, true);

    if (auto* sparks = engine::ParticleSystem::create("plist/particle/particle.plist")) {
        sparks->setAnchorPoint({0, 1});
        sparks->setPosition({0, 640 * _scaleY});
        addChild(sparks, -4);
    }
    if (auto* smoke = engine::ParticleSystem::create("plist/particle/yan.plist")) {
        smoke->setAnchorPoint({0, 0});
        smoke->setPosition({-100, 0});
        smoke->setBlendFunc({0x0302, 1});  // source alpha, one: the smoke adds light
        addChild(smoke, -4);
    }
    addPicture("loginlogo.png", scaled(0, 455), -3)->setScale(_scaleX, _scaleY);
}

// Everything here hangs under _serverNode, which starts hidden, so one call shows or hides the
// whole panel. The list has the highest z and covers the buttons, and the spinner turns above
// them.
void XLogin::addServerPanel() {
    _serverNode = engine::Node::create();
    _serverNode->setVisible(false);
    addChild(_serverNode, 5);

    _spinner = engine::Sprite::create("data/loginui/loading.png");
    _spinner->setPosition(scaled(480, 320));
    _spinner->setVisible(false);
    _serverNode->addChild(_spinner, 20);

    _serverButton = XButton::create();
    _serverButton->setup(kServer.normal, kServer.pressed, kServer.pressed);
    const engine::Size size = _serverButton->getContentSize();
    // The design point is meant for the middle of the button, so half of the button's own size is
    // taken off after scaling.
    _serverButton->setPosition(scaled(480, 335) - engine::Vec2{size.width / 2, size.height / 2});
    _serverButton->setString("", XFontManager::TTFFont(), 24, XTextFontType::TTF, engine::Color3B::WHITE, {0, 0});
    if (auto* title = _serverButton->getLabel()) {
        title->setAnchorPoint({0, 0.5f});
        title->setPosition({50, 24});
    }
    _serverButton->_callback = [this](engine::Node*) {
        onButtonClickServer();
        return true;
    };
    _serverNode->addChild(_serverButton, 10);

    _enter = XButton::create();
    _enter->setup(kEnter.normal, kEnter.pressed, kEnter.disabled);
    const engine::Size enterSize = _enter->getContentSize();
    _enter->setPosition(scaled(480, 150) - engine::Vec2{enterSize.width / 2, enterSize.height / 2});
    _enter->_callback = [this](engine::Node*) {
        onButtonClickEnterServer();
        return true;
    };
    _serverNode->addChild(_enter, 10);

    _serverList = XSelectServerListLayer::create();
    if (_serverList == nullptr) return;
    _serverList->setVisible(false);
    _serverNode->addChild(_serverList, 30);
}

// Looks up the last area, then the servers it offers to the player's channel. With no areas, an
// unknown area or no server for the channel it returns before touching the panel or the stored
// choice. XLoginInfo must therefore hold _lastArea, _lastServer and _channel beforehand.
void XLogin::refreshSelectServer() {
    auto& areas = XResourceXml::_serverAreas;
    if (areas.empty()) return;
    auto* info = XLoginInfo::Instance();
    const XServerArea* area = nullptr;
    for (const auto& candidate : areas) {
        if (candidate.id == info->_lastArea) area = &candidate;
    }
    if (area == nullptr) return;
    std::vector<XServer> servers;
    XResourceXml::getPlatformServers(servers, *area, info->_channel);
    if (servers.empty()) return;
    // The first server is the fallback. With servers 3, 5 and 8, a last server of 5 picks 5; a
    // last server of 7 picks 3 and _lastServer becomes 3, so that the stored id matches what is
    // shown.
    const XServer* chosen = &servers.front();
    bool found = false;
    for (const auto& server : servers) {
        if (!found && std::atoi(server.serverId.c_str()) == info->_lastServer) {
            chosen = &server;
            found = true;
        }
    }
    if (!found) info->_lastServer = std::atoi(chosen->serverId.c_str());
    // From here on the key request and the link read the server from XLoginInfo; the pointer
    // itself is good only as long as the local list.
    info->chooseServer(*chosen);

    _back->setVisible(true);
    _music->setVisible(true);
    _serverButton->setVisible(true);
    _enter->setVisible(true);
    _serverList->setVisible(false);
    _serverNode->setVisible(true);
    _serverButton->setString(chosen->name);
    if (auto* title = _serverButton->getLabel()) {
        title->setAnchorPoint({0, 0.5f});
        title->setPosition({50, 24});
    }
}

// The button is disabled before the request starts, so a second press cannot send another one;
// endWaiting enables it again. enter is virtual, so a derived screen can connect in its own way.
void XLogin::onButtonClickEnterServer() {
    _enter->setState(XButtonState::Disabled);
    _enter->setEnable(false);
    enter();
}

// The form is built from what XLoginInfo holds at this moment, so the server must be chosen first.
// The answer arrives in onErlangCheckCompleted.
void XLogin::enter() {
    const std::string body = gameKeyForm(*XLoginInfo::Instance(), ResUpdate::Instance().getLocalSplen());
    erlangCheck(data::XGameConfigXml::Instance()->mirewood.erlangcheck_url + "/get_game_key.php", body);
    startSpinner();
}

void XLogin::startSpinner() {
    _spinner->setVisible(true);
    // Without this a second start would add another rotation to the running one, and the picture
    // would turn twice as fast.
    _spinner->stopAllActions();
    _spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360)));
}

void XLogin::endWaiting() {
    _spinner->setVisible(false);
    _spinner->stopAllActions();
    _enter->setState(XButtonState::Normal);
    _enter->setEnable(true);
}

void XLogin::postForm(const std::string& address, const std::string& body,
                      std::function<void(const engine::HttpResponse&)> done) {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = address;
    request.body = body;
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    // The owner is what cancel(this) matches, so callbacks that capture this screen must be sent
    // through here with it set.
    request.owner = this;
    engine::HttpClient::Instance()->send(std::move(request), std::move(done));
}

void XLogin::erlangCheck(const std::string& address, const std::string& body) {
    postForm(address, body, [this](const engine::HttpResponse& response) { onErlangCheckCompleted(&response); });
}

// A missing response ends in the fatal box, while a failed request only frees the enter button for
// another try. A response that arrived is judged by the kind the parser gives it.
void XLogin::onErlangCheckCompleted(const engine::HttpResponse* response) {
    if (response == nullptr) return g_game_error("erlang check error", false);
    if (!response->succeeded) {
        // The key service could not be reached, or failed: the player is told and may press enter again.
        endWaiting();
        messageBox(kGameKeyUnreachable);
        return;
    }
    const GameKeyReply reply = parseGameKeyReply(response->body);
    auto* info = XLoginInfo::Instance();
    switch (reply.kind) {
        case GameKeyReply::Kind::Ignored:
            return;
        case GameKeyReply::Kind::Ok:
            // The game log-in uses the account named in the reply, not the one typed, together
            // with the key from the same reply.
            info->_lineAccount = reply.account;
            ServerMapConfig::init();
            Client::Instance()->init(info->_server.ip.c_str(), Client::portOf(info->_server.port));
            XGame::Instance()->login(reply.account, reply.lineKey);
            return;
        case GameKeyReply::Kind::Fatal:
            return g_game_error(reply.text, false);
        case GameKeyReply::Kind::Closed:
            messageBox(kServerClosed);
            return;
        case GameKeyReply::Kind::OpensAt:
            _openTime = reply.openTime;
            _countdown->setVisible(true);
            // Fills the label at once instead of leaving it empty, or with an old time, until the
            // first tick of the one-second timer.
            updateTime(0);
            schedule([this](float dt) { updateTime(dt); }, "updateTime", 1.0f);
            return;
    }
}

// _openTime is in seconds, so the clock's milliseconds are divided by 1000. With 3725 seconds
// remaining the text gets 1, 2 and 5 for hours, minutes and seconds. Zero is still shown; the
// label hides and the timer stops once the difference is negative.
void XLogin::updateTime(float) {
    const std::int64_t remaining = _openTime - CurrentTimeMillis() / 1000;
    if (remaining < 0) {
        _countdown->setVisible(false);
        unschedule("updateTime");
        return;
    }
    _countdown->setString(formatText(kOpensIn, static_cast<int>(remaining / 3600),
                                     static_cast<int>(remaining % 3600 / 60), static_cast<int>(remaining % 60)));
}

// Swaps the buttons for the server list. _serverNode must stay visible because the list is its
// child; refreshSelectServer swaps them back.
void XLogin::onButtonClickServer() {
    _back->setVisible(false);
    _music->setVisible(false);
    _serverButton->setVisible(false);
    _enter->setVisible(false);
    _serverList->setVisible(true);
    _serverNode->setVisible(true);
}

// Undoes whatever the server panel was doing: the spinner, the disabled enter button, the
// countdown and its timer. The request is cancelled as well, so a late key reply cannot log in
// from the account panel. Only then does the derived screen's back restore its own panel.
void XLogin::onButtonBack() {
    _back->setVisible(false);
    endWaiting();
    _countdown->setVisible(false);
    unschedule("updateTime");
    _serverNode->setVisible(false);
    engine::HttpClient::Instance()->cancel(this);
    back();
}

// One switch rules both: effects take the new value of the music, whatever they were set to
// before.
void XLogin::onButtonVol() {
    auto* config = SystemConfig::Instance();
    config->musicOn = !config->musicOn;
    config->effectOn = config->musicOn;
    if (config->musicOn) {
        XSoundManager::playMusic(kLoginMusic, true);
    } else {
        XSoundManager::stopAll();
    }
}

void XLogin::onExit() {
    // Cancelled on leaving the scene and not only in the destructor, since a held reference can
    // keep the screen alive longer than it is shown.
    engine::HttpClient::Instance()->cancel(this);
    XLayer::onExit();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// Clearers are never removed, and one added twice runs twice at each log-out.
void XLogin::addCacheClearer(std::function<void()> clear) {
    cacheClearers().push_back(std::move(clear));
}

// Runs the clearers straight from the list, so a clearer must not add another one: growing the
// vector would invalidate the loop.
void XLogin::clearCache() {
    YVSDK::YVPlatform::getSingletonPtr()->logout();
    for (const auto& clear : cacheClearers()) clear();
    XSoundManager::stopAll();
}

void XLogin::logout() {
    clearCache();
    XGame::Instance()->EnterScene(XGameScene_Login);
}

// Stores the text, then shows a box whose OK forgets the text and logs out. With closeFirst, the
// message box and the revive panel are closed beforehand, even if that message box is an earlier
// error.
void g_game_error(const std::string& text, bool closeFirst) {
    auto* stack = LayerManager::Instance();
    if (closeFirst) {
        stack->closePanel(XTipsLayer::kTag);
        stack->closePanel(kReviveTag);
    }
    // The first error stays: a later one is dropped while its box is open, and the stored text is
    // not changed.
    if (dynamic_cast<XGameErrorBox*>(stack->getDialogByTag(XTipsLayer::kTag)) != nullptr) return;
    // Any other box asks about a game that is gone, and while it shows the stack would turn the error's box away
    // (one panel per tag): the player would answer it and stay in a game that no longer answers. It goes unanswered.
    stack->closePanel(XTipsLayer::kTag);
    // Kept before the box is shown, so that a scene change which closes the box unanswered still
    // finds the text.
    unansweredError() = text;
    auto* box = engine::makeInit<XGameErrorBox>();
    box->setup(text, TIPS_OK,
               [] {
                   // Forgotten before the log-out changes the scene, so that an answered error
                   // cannot come back.
                   unansweredError().reset();
                   XLogin::logout();
               },
               {});
    box->show();
}

void g_game_error_after_scene_change(int scene) {
    // A change of scene closes every panel of the old one. The story's end, for one, enters the game scene by
    // itself, and without the box the player would wait there for a server that is gone. The other scenes come
    // before a link or after its end.
    const auto text = std::exchange(unansweredError(), std::nullopt);
    // The text was taken out above, so scenes other than these two drop it for good. On these two
    // g_game_error stores it again, and it survives a further change of scene as well.
    if (text && (scene == XGameScene_Game || scene == XGameScene_CreateRole)) g_game_error(*text, false);
}
