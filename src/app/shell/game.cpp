#include "app/shell/game.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <fmt/format.h>

#include "app/core/login_info.h"
#include "app/settings/deployment_settings.h"
#include "app/shell/login/login_debug.h"
#include "app/shell/login/login_layer.h"
#include "app/shell/login/login_mirewood.h"
#include "app/shell/role/select_category.h"
#include "app/shell/update/res_checker.h"
#include "data/game_config.h"
#include "foundation/text_conversion.h"
#include "net/game_link.h"
#include "net/send.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "ui/text_format.h"
#include "ui/word_filter.h"

namespace {

constexpr TextId kMalePool{10000001};
constexpr TextId kFemalePool{10000002};
constexpr TextId kSilver{11001021};
constexpr TextId kCopper{11001022};
constexpr TextId kGold{11001025};

std::map<int, XGame::SceneBuilder>& sceneBuilders() {
    static std::map<int, XGame::SceneBuilder> builders;
    return builders;
}

// Each part is whole: a part cut to a fixed width lost the end of its unit and could end inside a character.
// A unit text may give its word for one and for more apart, "%d tael|%d taels"; a text without "|" serves both.
std::string moneyPart(TextId format, long long value) {
    const std::string text = textOf(format);
    const auto bar = text.find('|');
    if (bar == std::string::npos) return formatText(text, value);
    const std::string_view forms(text);
    return formatText(value == 1 ? forms.substr(0, bar) : forms.substr(bar + 1), value);
}

/// Words of a Latin script stand apart ("18 silver 61 copper"); characters of Chinese follow on ("18银61铜").
void appendMoneyPart(std::string& text, const std::string& part) {
    if (!text.empty() && std::isalnum(static_cast<unsigned char>(text.back()))) text += ' ';
    text += part;
}

XGame::RatePrompt& ratePrompt() {
    static XGame::RatePrompt prompt;
    return prompt;
}

/// The player stands on a map where the prompt waits.
bool rateIgnoredHere() {
    const int type = ratePrompt().mapType ? ratePrompt().mapType() : -1;
    const auto& ignored = data::XGameConfigXml::Instance()->rate.ignore_map_types;
    return std::find(ignored.begin(), ignored.end(), type) != ignored.end();
}

void showRatePrompt() {
    if (ratePrompt().show) ratePrompt().show();
}

constexpr float kRateRetrySeconds = 10;

}  // namespace

float XGame::_sceneScale = 1.0f;
float XGame::_sceneScaleMinLimit = 1.0f;
float XGame::_uiScale = 1.0f;
float XGame::_sceneUserSetScale = 1.0f;
float XGame::_sceneScaleTemp = 1.0f;
std::int64_t XGame::_serverTime = 0;
std::int64_t XGame::_lastServerTime = 0;
std::int64_t XGame::server_opentime = 0;
std::int64_t XGame::StallFinishTime = 0;
std::map<PlistKey, PlistCache> XGame::_monsterPlistCache;
std::map<int, PlistCache> XGame::_otherPlistCache;

long shellRandom() {
    return lrand48();
}

XGame* XGame::Instance() {
    static XGame* game = new XGame();  // lives for the whole run, like the scheduler that calls it
    return game;
}

XGame::XGame() {
    engine::Director::getInstance()->getScheduler().scheduleUpdate(this, 0, [this](float dt) { schedulePack(dt); });
}

XGame::~XGame() {
    engine::Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

void XGame::setSceneBuilder(XGameScene scene, SceneBuilder builder) {
    sceneBuilders()[scene] = std::move(builder);
}

void XGame::EnterScene(int scene) {
    if (scene == _scene) return;
    _scene = scene;
    engine::Scene* next = nullptr;
    if (auto found = sceneBuilders().find(scene); found != sceneBuilders().end() && found->second) {
        next = found->second();
    } else {
        switch (scene) {
            case XGameScene_Login: {
                data::XGameConfigXml::Instance()->loadXml();
                XWordfilterManager::Instance()->loadFile();
                engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/uiframe/chat_0.plist");
                if (engine::FileUtils::Instance()->isFileExist("script/storyfun.lua")) {
                    engine::LuaEngine::Instance()->executeScriptFile("script/storyfun.lua");
                }
                next = DeploymentSettings::current().testLogin ? XLogin_debug::scene() : XLogin_Mirewood::scene();
                break;
            }
            case XGameScene_ResCheck:
                next = XResChecker::scene();
                break;
            case XGameScene_CreateRole:
                next = XSelectCategory::scene();
                break;
            default:
                break;
        }
    }
    if (next != nullptr) engine::Director::getInstance()->replaceScene(next);
    g_game_error_after_scene_change(scene);
}

void XGame::setRatePrompt(RatePrompt prompt) {
    ratePrompt() = std::move(prompt);
}

void XGame::delayRate(float seconds) {
    engine::Director::getInstance()->getScheduler().scheduleOnce(
        [this](float) {
            if (rateIgnoredHere()) return delayRate2(kRateRetrySeconds);
            showRatePrompt();
        },
        this, seconds, "delayRate");
}

void XGame::delayRate2(float seconds) {
    auto& scheduler = engine::Director::getInstance()->getScheduler();
    scheduler.schedule(
        [this](float) {
            if (rateIgnoredHere()) return;
            engine::Director::getInstance()->getScheduler().unschedule("delayRate2", this);
            showRatePrompt();
        },
        this, seconds, engine::Scheduler::kRepeatForever, seconds, false, "delayRate2");
}

void XGame::send_login_role(int roleId) {
    _roleId = roleId;
    proto::m_login_role_tos message;
    message.m_role_id = roleId;
    proto::send(&message);
}

void XGame::login(const std::string& account, const std::string& key) {
    XLoginInfo::Instance()->_lineKey = key;
    proto::m_auth_key_tos message;
    message.m_account = account;
    message.m_key = key;
    proto::send(&message);
}

std::string XGame::getFrameSize() const {
    return fmt::format("{}X{}", static_cast<int>(_frameSize.width), static_cast<int>(_frameSize.height));
}

void XGame::schedulePack(float dt) {
    Client::Instance()->update(dt);
    if (_resume) {
        _resumeTimer += dt;
        if (_resumeTimer > 1.0f) clearResumeFlag();
    }
}

void XGame::setResumed() {
    _resume = true;
    _resumeTimer = 0;
}

void XGame::clearResumeFlag() {
    _resume = false;
    _resumeTimer = 0;
}

std::string XGame::randName(int sex) {
    const std::string pool = UTF2GBK(textOf(sex == 1 ? kMalePool : kFemalePool));
    const long count = static_cast<long>(pool.size() / 2);
    if (count == 0) return {};
    int length = 3;
    if (shellRandom() % 3 == 1 && shellRandom() % 100 > 5) length = 2;
    std::string name;
    for (int i = 0; i < length; ++i) {
        const long at = shellRandom() % count;
        name += pool.substr(static_cast<std::size_t>(at) * 2, 2);
    }
    // A pool of Latin syllables gives a name that begins with a capital.
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::string XGame::formatSilver(long long amount) {
    if (amount < 0) return {};
    const long long a = amount / 10000;
    const long long b = (amount - 10000 * a) / 100;
    const long long c = amount % 100;
    std::string text;
    const auto part = [&text](TextId format, long long value) { appendMoneyPart(text, moneyPart(format, value)); };
    if (a != 0) part(kGold, a);
    if (b > 0) part(kSilver, b);
    if (c > 0 || (a == 0 && b == 0 && c == 0)) part(kCopper, c);
    return text;
}

std::string XGame::formatSilverL(int amount) {
    if (amount < 0) return {};
    const int a = amount / 10000;
    const int b = (amount - 10000 * a) / 100;
    const int c = amount % 100;
    std::string text;
    const auto part = [&text](TextId format, int value) { appendMoneyPart(text, moneyPart(format, value)); };
    if (a != 0) part(kGold, a);
    if (c > 0) {
        part(kSilver, b + 1);
    } else if (b > 0) {
        part(kSilver, b);
    }
    return text;
}

void XGame::clearPlistCache() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto* files = engine::FileUtils::Instance();
    const auto remove = [&](const std::string& sheet) {
        frames->removeSpriteFramesFromFile(files->fullPathForFilename(sheet));
    };
    for (const auto& [key, cache] : _monsterPlistCache) {
        if (cache.parts == 0) {
            remove(fmt::format("plist/monster/{}_{}.plist", key.first, key.second));
        } else {
            for (int part = 0; part < cache.parts; ++part) {
                remove(fmt::format("plist/monster/{}_{}_{}.plist", key.first, key.second, part));
            }
        }
    }
    _monsterPlistCache.clear();
    for (const auto& [id, cache] : _otherPlistCache) {
        if (cache.parts == 0) {
            remove(fmt::format("plist/{}/{}.plist", cache.kind, id));
        } else {
            for (int part = 0; part < cache.parts; ++part)
                remove(fmt::format("plist/{}/{}_{}.plist", cache.kind, id, part));
        }
    }
    _otherPlistCache.clear();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
