/*
 * Builds the pop-ups for a won or lost dungeon, each with a turning light and a sound that pauses
 * the background music. showDungeonResult() picks one, configures it and shows it. The failure
 * pop-up also offers ways to grow stronger: its buttons record a return target in XFBData and then
 * leave through the dungeon host's exit, so the target outlasts the pop-up. The shortcuts offered
 * depend on the role's level and main mission.
 */
#include "features/activities/dungeons/result_popups.h"

#include "data/game_config.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/dungeon_host.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "ui/layer_manager.h"
#include "ui/sound_manager.h"
#include "ui/tips.h"

namespace activities {

namespace {

constexpr const char* kResultSheet = "plist/uiframe/dungeon_result.plist";
constexpr float kTurnSeconds = 2.0f;
constexpr float kAutoCloseSeconds = 5.0f;
constexpr float kWinMusicPause = 4.0f;
constexpr float kFailMusicPause = 3.0f;
constexpr float kButtonRow = 170;
constexpr float kForgeX = 255;
constexpr float kCultivationX = 435;
constexpr float kButtonStep = 180;
constexpr engine::Vec2 kFailCentre{468, 510};

// Loads the sheet only if it is not in the frame cache yet, so later failures reuse the frames.
void loadResultSheet() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    if (!frames->isSpriteFramesWithFileLoaded(kResultSheet)) frames->addSpriteFramesWithFile(kResultSheet);
}

/// The light behind the result picture: at its middle, far behind, a turn every 2 s.
engine::Sprite* addTurningLight(XLayer& layer, engine::Vec2 at) {
    auto* light = layer.addPicture("data/dungeon/roll2.png", XPlace(at, {0.5f, 0.5f}), -1000);
    // One turn of 360 degrees ends where it began, so the endless repeat shows no jump.
    if (light) light->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, 360)));
    return light;
}

/// Pauses the background music for a result sound, and resumes it after a while.
int playResultSound(XLayer& layer, const char* sound, float pause) {
    XSoundManager::pauseBackMusic();
    const int id = XSoundManager::playEffect(sound);
    layer.scheduleOnce([](float) { XSoundManager::resumeBackMusic(); }, pause, "resumeMusic");
    return id;
}

/// A plain number test of a gate: the role's level and the main mission id, not the mission's state.
bool pastGate(const data::FeatureGate& gate) {
    const int level = XRoleCache::Instance()->_role.m_attr.m_level;
    return level >= gate.level && XMissionCache::Instance()->mainMissionID() >= gate.taskid;
}

// The pictures are frame names and not file paths, so loadResultSheet() must have run before.
XButton* addFrameButton(XLayer& layer, const char* normal, const char* pressed, float x,
                        std::function<void()> onClick) {
    auto* button = XButton::create();
    button->setup(engine::Vec2{x, kButtonRow}, normal, pressed, "", XTextureResType::Frame);
    button->_callback = [onClick = std::move(onClick)](engine::Node*) {
        onClick();
        return true;
    };
    layer.addChild(button, 10);
    return button;
}

}  // namespace

XDungeonSuccessLayer* XDungeonSuccessLayer::create() {
    return createScreen<XDungeonSuccessLayer>();
}

XDungeonSuccessLayer::XDungeonSuccessLayer() {
    setTag(kTag);
    // The leave question of the HUD's exit is moot once the fight is won.
    if (LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag) != nullptr) {
        LayerManager::Instance()->closePanel(XTipsLayer::kTag);
    }
}

XDungeonSuccessLayer::~XDungeonSuccessLayer() {
    // Closing the pop-up early also cuts its sound short.
    XSoundManager::stopEffect(_soundId);
}

bool XDungeonSuccessLayer::init() {
    if (!XPanel::init()) return false;
    _showPos = PANEL_POS_CENTER;
    addBackground("data/dungeon/success.png");
    const engine::Size size = getContentSize();
    _light = addTurningLight(*this, {size.width / 2, size.height / 2});
    _soundId = playResultSound(*this, "audio/internal/fb_succ.mp3", kWinMusicPause);
    return true;
}

// The five seconds start with this call and not with show(). showDungeonResult() calls it only
// when the pop-up is to close by itself.
void XDungeonSuccessLayer::SetAutoClose(bool autoClose) {
    _autoClose = autoClose;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kAutoCloseSeconds), engine::CallFunc::create([this] { close(); })}));
}

XDungeonFailLayer* XDungeonFailLayer::create() {
    return createScreen<XDungeonFailLayer>();
}

XDungeonFailLayer::XDungeonFailLayer() {
    setTag(kTag);
}

XDungeonFailLayer::~XDungeonFailLayer() {
    XSoundManager::stopEffect(_soundId);
}

bool XDungeonFailLayer::init() {
    if (!XPanel::init()) return false;
    // Has to come before the frame buttons below, which take their pictures from this sheet.
    loadResultSheet();
    setContentSize({960, 640});
    _showPos = PANEL_POS_CENTER;
    addMaskLayer(kMaskColor);
    addPicture("data/dungeon/fail.png", XPlace(kFailCentre, {0.5f, 0.5f}));
    // Starts with the picture for the general case; setFailType() swaps the texture on this same
    // node later.
    _failPicture = "data/dungeon/jhll/zjzl.png";
    _failKind = addPicture(_failPicture, {300, 325});
    addPicture("data/dungeon/jhll/fail_di.png", {160, 120});
    addPicture("data/dungeon/jhll/fail_tips.png", {215, 282});
    _light = addTurningLight(*this, kFailCentre);

    const auto& gates = data::XGameConfigXml::Instance()->openUI;
    // The forge button has no gate, so at least one shortcut is offered at any level.
    _forge = addFrameButton(*this, "data_uiframe_mainui_uiequip1.png", "data_uiframe_mainui_uiequip2.png", kForgeX,
                            [this] { onButtonDaZao(); });
    if (pastGate(gates.roleboost)) {
        _cultivation = addFrameButton(*this, "data_uiframe_mainui_uineigong1.png", "data_uiframe_mainui_uineigong2.png",
                                      kCultivationX, [this] { onButtonXiuLian(); });
    }
    if (pastGate(gates.Skill)) {
        // Closes the gap when cultivation is not offered. With that button the skill button stands
        // at 255 + 360 = 615; without it, at 255 + 180 = 435, which is the cultivation button's
        // own place.
        const float x = kForgeX + kButtonStep * (_cultivation != nullptr ? 2.0f : 1.0f);
        _skill = addFrameButton(*this, "data_uiframe_mainui_uiskill1.png", "data_uiframe_mainui_uiskill2.png", x,
                                [this] { onButtonSkill(); });
    }
    _exit =
        addButton({"data/dungeon/exit1.png", "data/dungeon/exit2.png"}, {390, 15}, &XDungeonFailLayer::onButtonClose);

    // Clears a target left by an earlier failure, so the plain exit button does not lead to a
    // screen chosen back then.
    XFBData::Instance()->_returnTarget = kReturnNone;
    _soundId = playResultSound(*this, "audio/internal/fb_fail.mp3", kFailMusicPause);
    return true;
}

// Every kind other than kFailTooWeak falls back to the general picture. The path is stored even if
// the picture node could not be made.
void XDungeonFailLayer::setFailType(int kind) {
    _failPicture = kind == kFailTooWeak ? "data/dungeon/jhll/jxll.png" : "data/dungeon/jhll/zjzl.png";
    if (_failKind) _failKind->setTexture(_failPicture);
}

void XDungeonFailLayer::onButtonSkill() {
    // The target is written before the exit is pressed, because leaving may start inside that
    // call. The two handlers below keep the same order.
    XFBData::Instance()->_returnTarget = kReturnSkills;
    onButtonClose();
}

void XDungeonFailLayer::onButtonDaZao() {
    XFBData::Instance()->_returnTarget = kReturnBag;
    onButtonClose();
}

void XDungeonFailLayer::onButtonXiuLian() {
    XFBData::Instance()->_returnTarget = kReturnRoleBoost;
    onButtonClose();
}

// Leaves the dungeon through the HUD's exit and does not close the pop-up itself. With the default
// host, which does nothing, the pop-up stays open.
void XDungeonFailLayer::onButtonClose() {
    dungeonHost().pressExit();
}

// The fail kind matters only for a loss and the auto-close flag only for a win; a failure pop-up
// waits for the player.
void showDungeonResult(bool won, int failKind, bool autoClose) {
    if (won) {
        auto* popup = XDungeonSuccessLayer::create();
        if (popup == nullptr) return;
        if (autoClose) popup->SetAutoClose(true);
        popup->show();
        return;
    }
    auto* popup = XDungeonFailLayer::create();
    if (popup == nullptr) return;
    popup->setFailType(failKind);
    popup->show();
}

}  // namespace activities
