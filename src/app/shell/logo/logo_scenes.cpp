/*
 * Runs the scenes before the login and the story after a role is created. XPreLogo fetches a flag
 * file and picks the logo video or the still logo; both roads end in the resource check, the video
 * one perhaps by way of the login video. After role creation enterOpening shows the category
 * video, if flagged, and then XPreLogin, which logs the role in and enters the game. The flags are
 * static because later scenes read them after XPreLogo is gone.
 */
#include "app/shell/logo/logo_scenes.h"

#include <algorithm>
#include <cstring>

#include <tinyxml2.h>

#include "app/core/app_config.h"
#include "app/core/folders.h"
#include "app/core/res_update.h"
#include "app/shell/game.h"
#include "data/game_config.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/http/http_client.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/scene.h"
#include "ui/sound_manager.h"

namespace {

const XButtonPictures kSkip{"data/mainui/skipall1.png", "data/mainui/skipall2.png"};
// Between two asks for the flag file that failed: offline, the next address is tried after this wait, not at once
// and in a loop.
constexpr float kFlagRetrySeconds = 2.0f;

// If the layer cannot be created, the scene is still returned, only without the layer.
template <class Layer, class SceneType = XBaseScene>
engine::Scene* sceneOf() {
    engine::Scene* scene = SceneType::create();
    if (auto* layer = createScreen<Layer>()) scene->addChild(layer);
    return scene;
}

// True only when the file starts with the number 1 stored low byte first: 01 00 00 00 counts, 00
// 00 00 01 does not. A missing file or one under four bytes means no skip.
bool skipLoginVideo() {
    const auto bytes = engine::FileUtils::readFileAt(__xxfile.writable + "skipVideoLogin");
    if (!bytes || bytes->size() < 4) return false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    // The top byte is made unsigned before the shift, as a value of 128 or more would otherwise
    // reach the sign bit of an int.
    return (data[0] | data[1] << 8 | data[2] << 16 | static_cast<unsigned>(data[3]) << 24) == 1;
}

}  // namespace

// Off until readFlags has parsed a document. XVideoLogo::finish reads _loginVideo and enterOpening
// reads _categoryVideo.
bool XPreLogo::_logoVideo = false;
bool XPreLogo::_loginVideo = false;
bool XPreLogo::_categoryVideo = false;
bool XPreLogo::_friendInvited = false;
bool XPreLogo::_keyReward = false;
bool XPreLogo::_guideBook = false;
bool XPreLogo::_wxshared = false;

// --- Pre-logo ---------------------------------------------------------------------------------------------------

engine::Scene* XPreLogo::scene() {
    return sceneOf<XPreLogo, engine::Scene>();
}

XPreLogo::~XPreLogo() {
    // The reply callback holds a bare pointer to this layer, so a request still running must be
    // cancelled with it. The match is made by the owner set in getLogoPhp.
    if (auto* http = engine::HttpClient::Existing()) http->cancel(this);
}

bool XPreLogo::init() {
    if (!XLayer::init()) return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float u = XGame::_uiScale;
    _preLogo = addPicture("perlogo.png", centre(window.width / 2, window.height / 2));
    _preLogo->setScale(u);
    // Six dots 60 apart span 300, so starting 150 left of the middle centres them. The cast drops
    // a fraction: a window 1281 wide gives 490, not 490.5.
    const float left = static_cast<float>(static_cast<int>(window.width / 2 - 150));
    for (int i = 0; i < 6; ++i) {
        _dots[i] = addPicture("dot.png", centre(left + 60.0f * static_cast<float>(i), 160 * u), 1);
        _dots[i]->setScale(u);
        _dots[i]->setVisible(false);
    }
    // The first dot appears after three seconds and stays on, while the other five start blinking.
    runAction(engine::Sequence::create({engine::DelayTime::create(3.0f), engine::CallFunc::create([this] {
                                            _dots[0]->setVisible(true);
                                            initAction(0.4f);
                                        })}));
    _tips = addPicture("logotips.png", centre(window.width / 2, 100 * u));
    _tips->setScale(u);
    _urlIndex = 0;
    // The request starts at once and its reply changes the scene, so a quick answer can end this
    // screen before the dots appear.
    getLogoPhp(0);
    return true;
}

// Each dot waits interval * i and shows for interval * (6 - i), so every cycle lasts 6 * interval
// and the dots stay in step. At 0.4, dot 2 is hidden for 0.8 s and shown for 1.6 s, and all five
// go dark together after 2.4 s.
void XPreLogo::initAction(float interval) {
    for (int i = 1; i < 6; ++i) {
        const auto step = static_cast<float>(i);
        _dots[i]->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::DelayTime::create(interval * step), engine::Show::create(),
                                      engine::DelayTime::create(interval * (6 - step)), engine::Hide::create()})));
    }
}

void XPreLogo::getLogoPhp(int index) {
    const std::string base = XAppConfigXml::Instance()->updateUrl(static_cast<std::size_t>(index));
    engine::HttpRequest request;
    request.url = base + ResUpdate::kResolution + "_" + ResUpdate::kVersion + ".logo";
    request.owner = this;
    engine::HttpClient::Instance()->send(
        std::move(request), [this](const engine::HttpResponse& response) { getLogoPhpCallback(response); });
}

// False means only that the text is not well-formed XML, and then the flags keep their old values.
// A missing Video or DEFAULT element or a missing attribute is no failure: the flags concerned
// become false.
bool XPreLogo::readFlags(const std::string& body) {
    std::string_view text(body);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    const tinyxml2::XMLElement* video = root != nullptr ? root->FirstChildElement("Video") : nullptr;
    const tinyxml2::XMLElement* flags = video != nullptr ? video->FirstChildElement("DEFAULT") : nullptr;
    const auto flag = [flags](const char* name) { return flags != nullptr && flags->BoolAttribute(name, false); };
    _logoVideo = flag("logo_video");
    _loginVideo = flag("login_video");
    _categoryVideo = flag("category_video");
    _friendInvited = flag("friend_invited");
    _keyReward = flag("key_reward");
    _guideBook = flag("guide_book");
    _wxshared = flag("wx_shared");
    return true;
}

void XPreLogo::getLogoPhpCallback(const engine::HttpResponse& response) {
    if (!response.succeeded) {
        const auto count = static_cast<int>(XAppConfigXml::Instance()->_updateUrls.size());
        // Steps through the addresses and wraps: with three of them the order is 0, 1, 2, 0. With
        // one or none the index stays 0.
        _urlIndex = _urlIndex + 1 < count ? _urlIndex + 1 : 0;
        // The wait is an action of this layer, not a separate timer, so the retry is tied to the
        // layer it calls.
        runAction(engine::Sequence::create({engine::DelayTime::create(kFlagRetrySeconds),
                                            engine::CallFunc::create([this] { getLogoPhp(_urlIndex); })}));
        return;
    }
    // A reply that is no flag document leaves every flag off: the still logo follows.
    if (!readFlags(response.body)) readFlags("<Flags/>");
    engine::Director::getInstance()->replaceScene(_logoVideo ? XVideoLogo::scene() : XSpriteLogo::scene());
}

// --- Still logo -------------------------------------------------------------------------------------------------

engine::Scene* XSpriteLogo::scene() {
    return sceneOf<XSpriteLogo, engine::Scene>();
}

bool XSpriteLogo::init() {
    if (!XLayer::init()) return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    auto* logo = engine::Sprite::create("logo.jpg");
    const engine::Size picture = logo->getContentSize();
    // The middle of the 960 x 640 picture that the window shows; a larger window sees all of it, stretched.
    const float w = std::min(window.width, picture.width);
    const float h = std::min(window.height, picture.height);
    logo->setTextureRect({(picture.width - w) / 2, (picture.height - h) / 2, w, h});
    logo->setAnchorPoint({0, 0});
    logo->setPosition({0, 0});
    if (w > 0 && h > 0) logo->setScale(window.width / w, window.height / h);
    logo->setOpacity(0);
    addChild(logo);
    // The resource check follows after five seconds: three of fading in and two of fading out.
    logo->runAction(engine::Sequence::create(
        {engine::FadeIn::create(3.0f), engine::FadeOut::create(2.0f),
         engine::CallFunc::create([] { XGame::Instance()->EnterScene(XGameScene_ResCheck); })}));
    return true;
}

// --- Videos -----------------------------------------------------------------------------------------------------

bool XVideoLayer::init() {
    // Each video scene supplies its own script. If the script fails, init fails too, and sceneOf
    // returns a scene without this layer, so finish is never reached from it.
    if (!XLayer::init()) return false;
    if (!engine::LuaEngine::Instance()->executeScriptFile(script())) return false;
    scheduleUpdate();
    return true;
}

// The end of the video is polled here, so the scene changes during an update. Updates are stopped
// first so that finish runs only once.
void XVideoLayer::update(float) {
    if (!_finished) return;
    unscheduleUpdate();
    finish();
}

XVideoLogo* XVideoLogo::instance = nullptr;
XVideoLogin* XVideoLogin::instance = nullptr;
XVideoCategory* XVideoCategory::instance = nullptr;

engine::Scene* XVideoLogo::scene() {
    return sceneOf<XVideoLogo>();
}
engine::Scene* XVideoLogin::scene() {
    return sceneOf<XVideoLogin>();
}
engine::Scene* XVideoCategory::scene() {
    return sceneOf<XVideoCategory>();
}

// Cleared only when it still points to this layer: a newer one may have taken the place before the
// old one is destroyed. The two destructors below follow the same rule.
XVideoLogo::~XVideoLogo() {
    if (instance == this) instance = nullptr;
}
XVideoLogin::~XVideoLogin() {
    if (instance == this) instance = nullptr;
}
XVideoCategory::~XVideoCategory() {
    if (instance == this) instance = nullptr;
}

void XVideoLogo::finish() {
    // The login video needs both the downloaded flag and no skip file on the device. Otherwise the
    // resource check comes next.
    if (!skipLoginVideo() && XPreLogo::_loginVideo) {
        engine::Director::getInstance()->replaceScene(XVideoLogin::scene());
    } else {
        XGame::Instance()->EnterScene(XGameScene_ResCheck);
    }
}

void XVideoLogin::finish() {
    XGame::Instance()->EnterScene(XGameScene_ResCheck);
}

void XVideoCategory::finish() {
    engine::Director::getInstance()->replaceScene(XPreLogin::scene());
}

// --- Opening story ----------------------------------------------------------------------------------------------

void enterOpening() {
    // Without the flag the category video is passed over; with it, XVideoCategory::finish leads to
    // the same story scene.
    engine::Director::getInstance()->replaceScene(XPreLogo::_categoryVideo ? XVideoCategory::scene()
                                                                           : XPreLogin::scene());
}

engine::Scene* XPreLogin::scene() {
    return sceneOf<XPreLogin>();
}

bool XPreLogin::init() {
    if (!XLayer::init()) return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The artwork is laid out for 960 x 640, and each axis is stretched on its own to fill the
    // window.
    const float sx = window.width / 960;
    const float sy = window.height / 640;
    addPicture("data/loginui/bg.png", engine::Vec2{0, 0})->setScale(sx, sy);
    auto* snow = engine::ParticleSystem::create("plist/particle/piaoxue.plist");
    snow->setPosition({window.width / 2, window.height});
    snow->setScale(sx, sy);
    addChild(snow, 1);
    addPicture("data/loginui/story1.png", engine::Vec2{0, 0})->setScale(sx, sy);

    const auto& store = data::XGameConfigXml::Instance()->startStore;
    auto* reveal = engine::ProgressTimer::create(engine::Sprite::create("data/loginui/story2.png"));
    // The bar changes in width only and is fixed at the right edge, so the second story picture is
    // uncovered from right to left over the first.
    reveal->setType(engine::ProgressTimer::Type::Bar);
    reveal->setMidpoint({1, 0});
    reveal->setBarChangeRate({1, 0});
    reveal->setAnchorPoint({0, 0});
    reveal->setPosition({0, 0});
    reveal->setScale(sx, sy);
    reveal->setPercentage(static_cast<float>(store.percent));
    addChild(reveal);
    XSoundManager::playMusic("audio/internal/startstore.mp3", false);
    // Both settings are in milliseconds, and roll_speed is a duration: 5000 means that the reveal
    // takes five seconds from the starting percentage to 100, so a larger value is slower.
    reveal->runAction(
        engine::Sequence::create({engine::ProgressTo::create(static_cast<float>(store.roll_speed) / 1000.0f, 100),
                                  engine::DelayTime::create(static_cast<float>(store.delay_time) / 1000.0f),
                                  engine::CallFunc::create([this] { actionFinal(); })}));

    auto* skip = addButton(kSkip, centre(window.width / 8, 7 * window.height / 8), &XPreLogin::OnButtonClickSkip);
    skip->setScale(sx, sy);
    return true;
}

void XPreLogin::actionFinal() {
    // Lets the ending take effect once, so a repeated call cannot send the role login or enter the
    // game a second time.
    if (_done) return;
    _done = true;
    // Uses the role id that the role creation reply left in XGame, and sends it before the game
    // scene is entered.
    XGame::Instance()->send_login_role(XGame::Instance()->_roleId);
    XGame::Instance()->EnterScene(XGameScene_Game);
}
