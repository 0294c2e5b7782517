/*
 * Draws the player's own head panel and, to its right, the selected target. init() builds both
 * node trees once; after that reset() copies the cached role record into the own half, while
 * UpdateWidget() reads the connection delay and the target from the HUD world. Two named
 * schedules, "ring" and "score", animate towards goals that reset() and showScore() leave in
 * members. showTarget() also stores who is shown, and a tap on the target works from that stored
 * copy.
 */
#include "hud/widgets/role_head.h"

#include <algorithm>
#include <string>

#include "data/buff_collect_pet_tables.h"
#include "data/game_config.h"
#include "features/character/head_picture.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "features/missions/mission_cache.h"
#include "game/navigation.h"
#include "hud/panels/hud_sheets.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/main_menu_open.h"
#include "hud/widgets/icon_bar_rules.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_pkmodemodify_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_actor_buf.h"
#include "ui/font_manager.h"
#include "ui/toast.h"
#include "ui/ui_environment.h"

namespace {
constexpr TextId kPkPeace{11001040};
constexpr TextId kPkFamily{11001042};
constexpr TextId kPkBattle{11001041};
constexpr int kFamilyMapKind = 10;
constexpr float kRingStep = 0.01f;
constexpr float kTargetHeadSide = 70;
constexpr float kTargetNameSize = 20;
constexpr const char* kPowerGlowSheet = "plist/uieffect/zhandouli_0.plist";
// The battle power on the head counts from the old value to the new one in this time.
constexpr float kScoreCountSeconds = 2;

// An unknown frame name yields an empty sprite instead of null, so callers can use the result
// unchecked. The default anchor makes the position the lower left corner.
engine::Sprite* frameSprite(const std::string& name, engine::Vec2 at, engine::Vec2 anchor = {0, 0}) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName(name);
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    return sprite;
}

engine::ProgressTimer* barOf(const std::string& frame, engine::Vec2 at) {
    auto* bar = engine::ProgressTimer::create(frameSprite(frame, {0, 0}));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint at x 0 and a change rate in x only make the bar grow from its left end at full
    // height.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0});
    bar->setPosition(at);
    return bar;
}

/// The bar's track: its own picture, dark, along the whole length, so that the bar's length shows when it is not
/// full and the figure drawn on it stays on the bar.
engine::Sprite* addTrack(engine::Node* parent, const std::string& frame, engine::Vec2 at, int z) {
    auto* track = frameSprite(frame, at);
    track->setColor({40, 40, 40});
    track->setOpacity(170);
    parent->addChild(track, z);
    return track;
}

/// Where the icon bar's grid begins in the window: its far column, less half an icon.
float iconGridLeft() {
    const auto window = engine::Director::getInstance()->getWinSize();
    const float s = uiEnvironment().uiScale;
    constexpr int kFarColumn = 4;  // the last slot of the first row
    // At scale 1 in a window 960 wide the far column is centred at 960 - 395 = 565; an icon 70
    // wide then gives a left edge of 530. If the frame is not loaded, the column's centre itself
    // is returned.
    const auto column = iconSlotPoint(kFarColumn, window.width, window.height, s);
    const auto* icon = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("data_uiframe_mainui_map1.png");
    return column.x - (icon ? icon->getOriginalSize().width * s / 2 : 0);
}

/// The middle of a bar, where its figure is drawn.
engine::Vec2 middleOf(const engine::ProgressTimer* bar) {
    const auto size = bar->getContentSize();
    return {bar->getPositionX() + size.width / 2, bar->getPositionY() + size.height / 2};
}

XTextNode* smallText(engine::Node* parent, engine::Vec2 at, float size) {
    auto* text = XTextNode::create("", XFontManager::SystemFont(), size);
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(at);
    // Depth 3 keeps the text above the bars at 2 and their tracks at 1.
    parent->addChild(text, 3);
    return text;
}

std::string pkFrame(int mode) {
    return "data_uiframe_mainui_pkmode" + std::to_string(mode) + ".png";
}

// Looks 1 and 2 are the ordinary normal and pressed pictures; 3 and 4 are the pair that
// setCountryBlink() uses for a chat alert.
std::string factionFrame(int faction, int look) {
    return "data_uiframe_mainui_faction" + std::to_string(faction) + "_" + std::to_string(look) + ".png";
}

void showHead(engine::Sprite* sprite, const std::string& path, float side) {
    // An empty path leaves the current picture in place.
    if (path.empty()) return;
    sprite->setTexture(path);
    // The size is read after the texture is set, since it belongs to the new picture. Each axis is
    // scaled on its own to fill a square: 140 x 70 with a side of 70 gives scales of 0.5 and 1. An
    // empty picture is left unscaled, which avoids a division by zero.
    const auto size = sprite->getContentSize();
    if (size.width > 0 && size.height > 0) sprite->setScale(side / size.width, side / size.height);
}

void fillBuffs(engine::Node* node, const std::vector<proto::p_actor_buf>& buffs) {
    // The row is rebuilt from nothing, so repeated calls do not pile up icons.
    node->removeAllChildren();
    int placed = 0;
    for (const auto& buff : buffs) {
        if (!buff.m_show) continue;
        const auto* data = data::XBuffXml::Instance()->getBuff(buff.m_buff_id);
        if (!data || data->icon.empty()) continue;
        auto* icon = engine::Sprite::createWithSpriteFrameName("data_uiframe_bufficon_" + data->icon + ".png");
        if (!icon) continue;
        icon->setAnchorPoint({0, 0});
        // The counter moves on only for icons really placed, so skipped buffs leave no gap: of
        // three buffs with the middle one hidden, the others stand at x 0 and 40.
        icon->setPosition({40.0f * static_cast<float>(placed++), 0});
        node->addChild(icon);
    }
}
}  // namespace

XRoleheadLayer* XRoleheadLayer::create() {
    return createScreen<XRoleheadLayer>();
}

XRoleheadLayer::XRoleheadLayer() {
    setTag(kTag);
    instance = this;
    listen(&XRoleheadLayer::recv_role2_pkmodemodify);
}

XRoleheadLayer::~XRoleheadLayer() {
    // A newer panel may already have taken over the pointer, and then it must stay as it is.
    if (instance == this) instance = nullptr;
}

bool XRoleheadLayer::init() {
    XLayer::init();
    // The frames have to be loaded before the builders ask for them by name, or frameSprite()
    // would fall back to empty sprites.
    loadHudSheets();
    setContentSize({600, 190});
    buildOwn();
    buildTarget();
    return true;
}

// Positions are in the layer's own 600 x 190 units. The depths matter where pieces overlap:
// backdrop -1, ring 0, head and tracks 1, bars 2, texts and buttons 3, the tip dot 4 and the tap
// area 5.
void XRoleheadLayer::buildOwn() {
    addChild(frameSprite("data_uiframe_mainui_role.png", {0, 0}), -1);
    _head = engine::Sprite::create();
    _head->setAnchorPoint({0, 0});
    _head->setPosition({15, 80});
    addChild(_head, 1);
    _dot = addPicture("data/commonui/info.png", centre(87, 155), 4);
    _dot->setVisible(false);
    // The dot fades out in one second and back in over three, without end. updateTips() only
    // switches its visibility and never has to restart the blinking.
    _dot->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(1), engine::FadeIn::create(3)})));
    _expRing = engine::ProgressTimer::create(frameSprite("data_uiframe_mainui_roleexp.png", {0, 0}));
    _expRing->setType(engine::ProgressTimer::Type::Radial);
    _expRing->setAnchorPoint({0.5f, 0.5f});
    _expRing->setPosition({54, 119});
    // A radial timer starts filling at the top; the quarter turn moves that start to the
    // right-hand side.
    _expRing->setRotation(90);
    // Under the head, so that the ring shows around it.
    addChild(_expRing, 0);
    addChild(frameSprite("data_uiframe_mainui_rolelv.png", {0, 140}), 3);
    _level = smallText(this, {16, 162}, 14);
    _name = smallText(this, {150, 157}, 20);
    _buffs = engine::Node::create();
    _buffs->setPosition({130, 68});
    addChild(_buffs, 2);
    _hp = barOf("data_uiframe_mainui_hp.png", {105, 124});
    _mp = barOf("data_uiframe_mainui_mp.png", {104, 104});
    _energy = barOf("data_uiframe_mainui_tili.png", {135, 84});
    // The tracks take their positions from the bars, so moving a bar in the lines above moves its
    // track along with it.
    addTrack(this, "data_uiframe_mainui_hp.png", _hp->getPosition(), 1);
    addTrack(this, "data_uiframe_mainui_mp.png", _mp->getPosition(), 1);
    addTrack(this, "data_uiframe_mainui_tili.png", _energy->getPosition(), 1);
    for (auto* bar : {_hp, _mp, _energy}) addChild(bar, 2);
    // Each figure stands in the middle of its bar (the energy bar is shorter and starts further right).
    _hpText = smallText(this, middleOf(_hp), 13);
    _mpText = smallText(this, middleOf(_mp), 13);
    _energyText = smallText(this, middleOf(_energy), 13);
    _wifi = frameSprite("data_uiframe_mainui_wifi.png", {6, 30});
    addChild(_wifi, 2);
    addPowerGlow();
    _score = engine::Label::createWithBMFont("font/zdl.fnt", "0");
    _score->setAnchorPoint({0.5f, 0.5f});
    _score->setPosition({130, 40});
    addChild(_score, 3);
    _country = XAniButton::create();
    _country->setup(engine::Vec2{250, 100}, factionFrame(1, 1), factionFrame(1, 2), "", XTextureResType::Frame);
    _country->_callback = [this](engine::Node*) {
        onButtonCountry();
        return true;
    };
    addChild(_country, 3);
    _pkMode = XButton::create();
    // Under the country button with a little air: at y 60 the two round buttons, 44 high, lay over each other.
    _pkMode->setup(engine::Vec2{250, 54}, pkFrame(0), pkFrame(0), "", XTextureResType::Frame);
    _pkMode->_callback = [](engine::Node*) {
        nav::openPkMode();
        return true;
    };
    addChild(_pkMode, 3);
    auto* touch = XButton::create();
    // The tap area spans x 10 to 100 and y 80 to 170, which covers the head, and lies above
    // everything else drawn there.
    touch->setup(engine::Rect{10, 80, 90, 90}, "", "", "");
    touch->_callback = [this](engine::Node*) {
        onButtonRole();
        return true;
    };
    addChild(touch, 5);
}

engine::Node* XRoleheadLayer::countryButton() const {
    return _country;
}

void XRoleheadLayer::addPowerGlow() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    if (!frames->isSpriteFramesWithFileLoaded(kPowerGlowSheet)) frames->addSpriteFramesWithFile(kPowerGlowSheet);
    auto* animation = frames->numberedAnimation("data_uieffect_zhandouli_", 0.13f);
    // Without the animation no glow sprite is made, and the score stands alone.
    if (!animation) return;
    _powerGlow = frameSprite("data_uieffect_zhandouli_1.png", {120, 28});
    _powerGlow->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    addChild(_powerGlow, 2);
}

void XRoleheadLayer::buildTarget() {
    // Everything that belongs to the target hangs on this one node, so SetTargetVisible() can
    // switch it all together. It ends up hidden until showTarget() gets something to show.
    _target = engine::Node::create();
    addChild(_target, 1);
    _targetFrame = frameSprite("data_uiframe_mainui_target.png", {340, 90});
    _target->addChild(_targetFrame);
    _targetHead = engine::Sprite::create();
    _targetHead->setAnchorPoint({0, 0});
    _targetHead->setPosition({356, 95});
    _target->addChild(_targetHead, 1);
    _targetLevelText = smallText(_target, {363, 161}, 15);
    _targetName = smallText(_target, {468, 152}, kTargetNameSize);
    _targetHp = barOf("data_uiframe_mainui_thp.png", {433, 125});
    // The track is kept in a member because fitTargetBeforeIcons() has to shorten it together with
    // the bar.
    _targetTrack = addTrack(_target, "data_uiframe_mainui_thp.png", _targetHp->getPosition(), 1);
    _target->addChild(_targetHp, 2);
    _targetHpText = smallText(_target, middleOf(_targetHp), 13);
    _targetTouch = XButton::create();
    _targetTouch->setup(engine::Rect{340, 90, 80, 80}, "", "", "");
    _targetTouch->_callback = [this](engine::Node*) {
        onButtonTarget();
        return true;
    };
    _target->addChild(_targetTouch, 5);
    SetTargetVisible(false);
}

// The bar and its figure are set from the same pair of values, so they cannot drift apart.
void XRoleheadLayer::showBar(engine::ProgressTimer* bar, XTextNode* text, std::int64_t value, std::int64_t max) {
    bar->setPercentage(static_cast<float>(barPercent(value, max)));
    text->setString(formatText("%d/%d", value, max));
}

void XRoleheadLayer::reset() {
    const auto& role = XRoleCache::Instance()->_role;
    const auto& base = role.m_base;
    const auto& attr = role.m_attr;
    showBar(_hp, _hpText, base.m_hp, base.m_max_hp);
    showBar(_mp, _mpText, base.m_mp, base.m_max_mp);
    showBar(_energy, _energyText, attr.m_cur_energy, attr.m_max_energy);
    _name->setString(base.m_role_name);

    // The level and experience are stored as the ring's goal; prossAction() reads them on each
    // tick, after this method has returned.
    _targetLevel = attr.m_level;
    _targetExp = attr.m_exp;
    // The first fill sets the ring straight to the cached level and percentage, so entering the
    // scene does not play a climb from zero. Later calls leave the ring where it is and let the
    // schedule bring it to the new goal.
    if (_firstReset) {
        _neededExp = attr.m_next_level_exp;
        _ring = {.shownLevel = attr.m_level, .percent = static_cast<float>(expPercent(attr.m_exp, _neededExp))};
        _expRing->setPercentage(_ring.percent);
        _level->setString(formatText("%d", attr.m_level));
        _firstReset = false;
    } else {
        _neededExp = attr.m_next_level_exp;
        // The level shows with the bars that a level-up fills; the ring climbs to it after.
        _level->setString(formatText("%d", attr.m_level));
        // The old schedule is removed first, so a reset() during a climb leaves one running
        // towards the newest goal.
        unschedule("ring");
        schedule([this](float dt) { prossAction(dt); }, "ring", kRingStep);
    }

    const auto& gate = data::XGameConfigXml::Instance()->openUI.pkmode;
    // The button needs both a map of another kind than 10 and a level that has reached the
    // configured gate.
    const bool pkShown = XHudWorld::current().mapKind() != kFamilyMapKind && attr.m_level >= gate.level;
    _pkMode->setVisible(pkShown);
    if (pkShown) {
        _pkMode->setTexture(XButtonState::Normal, pkFrame(base.m_pk_mode), XTextureResType::Frame);
        _pkMode->setTexture(XButtonState::Pressed, pkFrame(base.m_pk_mode), XTextureResType::Frame);
    }

    // reset() also runs when other values change; the comparison keeps those calls from restarting
    // a count in progress.
    if (_shownScore != base.m_score) showScore(base.m_score);
    const auto head = XHeadPicture::choose(base.m_head, attr.m_category);
    // showHead() ignores an empty path and would leave the previous picture, so the shipped one
    // for the category is put in here.
    showHead(_head, head.path.empty() ? XHeadPicture::shippedPicture(attr.m_category) : head.path, 80);
    fillBuffs(_buffs, base.m_buffs);
    updateTips();
}

void XRoleheadLayer::showScore(int score) {
    const int old = _shownScore;
    // The member holds the goal from the start, not the number on screen. If the score goes from
    // 1000 to 1500 and then to 1600 during the count, the second count starts at 1500.
    _shownScore = score;
    // The flag serves for one change: it is cleared here even when no effect callback is set, and
    // must be raised again before the next change that should play the effect.
    if (_scoreEffect) {
        if (_playScoreEffect) _playScoreEffect(old, score);
        _scoreEffect = false;
    }
    _scoreFrom = old;
    _scoreElapsed = 0;
    unschedule("score");
    // The interval of 0 runs this every frame. The last step writes the goal itself, so a frame
    // that overshoots, say to 2.02 seconds, still ends on the exact score.
    schedule(
        [this](float dt) {
            _scoreElapsed += dt;
            const bool done = _scoreElapsed >= kScoreCountSeconds;
            _score->setString(std::to_string(
                done ? _shownScore : countedValue(_scoreFrom, _shownScore, _scoreElapsed / kScoreCountSeconds)));
            if (done) unschedule("score");
        },
        "score", 0);
}

void XRoleheadLayer::prossAction(float) {
    // A false result from step() means there is nothing left to climb and ends the schedule. The
    // percentage is still written after that, so the final position gets drawn.
    if (!_ring.step(_targetLevel, _targetExp, _neededExp)) unschedule("ring");
    _expRing->setPercentage(_ring.percent);
}

void XRoleheadLayer::UpdateWidget(float) {
    auto& world = XHudWorld::current();
    // If the frame for this delay is not loaded, the icon keeps its last picture.
    if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
            wifiFrame(world.heartbeatDelay(), data::XGameConfigXml::Instance()->network.wifi))) {
        _wifi->setSpriteFrame(frame);
    }
    showTarget(world.target());
}

// Kinds 0 and 9 hide the panel, and the listed kinds refill it. Any other kind returns before the
// stored fields are touched, so a tap still refers to the target that remains on show.
void XRoleheadLayer::showTarget(const XHudTarget& target) {
    switch (target.kind) {
        case 0:
        case 9:
            return SetTargetVisible(false);
        case 1:
        case 2:
        case 3:
        case 6:
        case 100:
            break;
        default:
            return;  // drops, stalls and the like leave the previous target shown
    }
    const bool npc = target.kind == 6;
    // These copies are what onButtonTarget() hands to the menu.
    _targetKind = target.kind;
    _targetRoleId = target.roleId;
    _targetHeadId = target.headId;
    _targetCareer = target.career;
    _targetNameShown = target.name;
    // Kind 6 gets a fixed 100/100 here and level 99 below, whatever its record says. For the
    // others a negative hp is shown as 0.
    const std::int64_t hp = npc ? 100 : std::max<std::int64_t>(target.hp, 0);
    const std::int64_t maxHp = npc ? 100 : target.maxHp;
    showHead(_targetHead, target.head, kTargetHeadSide);
    _targetHp->setPercentage(static_cast<float>(barPercent(hp, maxHp)));
    _targetHpText->setString(formatText("%d/%d", hp, maxHp));
    // The fit has to come before the name is set, because it provides the width that the name is
    // shrunk to.
    if (!_targetFitted) fitTargetBeforeIcons();
    if (_targetName->getString() != target.name) {
        _targetName->setString(target.name);
        // The full size is restored before shrinking; otherwise a short name after a long one
        // would keep the small type. The comparison above saves this work while the name stays the
        // same.
        _targetName->setFontSize(kTargetNameSize);
        _targetName->shrinkToWidth(_targetNameRoom, 12);
    }
    _targetLevelText->setString(formatText("%d", npc ? 99 : target.level));
    SetTargetVisible(true);
}

void XRoleheadLayer::fitTargetBeforeIcons() {
    _targetFitted = true;
    // In a narrow window the far column of the icon row stands over the end of the target's frame: the frame and
    // its HP bar are shortened to end before it, and the name keeps within what is left.
    constexpr float kGap = 4;
    // The grid's edge is in window coordinates and is brought into the layer's own, where the
    // frame and bar are placed. If it lands at 560, the limit is 556; a frame 250 wide starting at
    // 340 would end at 590, so it is scaled to 216 / 250 = 0.864.
    const float right = convertToNodeSpace({iconGridLeft(), 0}).x - kGap;
    const float left = _targetFrame->getPositionX();
    const float frameWidth = _targetFrame->getContentSize().width;
    if (frameWidth > 0 && left + frameWidth > right) _targetFrame->setScaleX(std::max(right - left, 0.0f) / frameWidth);
    const float frameRight = left + _targetFrame->getContentSize().width * _targetFrame->getScaleX();
    const float barLeft = _targetHp->getPositionX();
    const float barWidth = _targetHp->getContentSize().width;
    if (barWidth > 0 && barLeft + barWidth > frameRight - 2 * kGap) {
        // With the frame ending at 556, the bar may reach 548. Starting at 433 with a width of 130
        // it gets 115 / 130, about 0.88, and its figure moves to 490.5. The lower bound of 0 keeps
        // a negative scale from mirroring the bar.
        const float scale = std::max(frameRight - 2 * kGap - barLeft, 0.0f) / barWidth;
        _targetHp->setScaleX(scale);
        _targetTrack->setScaleX(scale);
        _targetHpText->setPositionX(barLeft + barWidth * scale / 2);
    }
    const float nameX = _targetName->getPositionX();
    // The name is centred on its position, so the narrower side sets half the room. From 468 there
    // are 42 to the head's right edge at 426 and 80 to the limit at 548, which gives 84.
    _targetNameRoom =
        2 * std::min(nameX - (_targetHead->getPositionX() + kTargetHeadSide), frameRight - 2 * kGap - nameX);
}

void XRoleheadLayer::SetTargetVisible(bool visible) {
    _target->setVisible(visible);
}

void XRoleheadLayer::updateTips() {
    const auto* role = XRoleCache::Instance();
    // One waiting item is enough to light the dot. The flags are read only at this moment, so a
    // change to one shows after the next call.
    _dot->setVisible(role->_tipRechargeReward || role->_tipVipReward || role->_tipDraw || role->_tipFamilyApply ||
                     role->_tipArena || role->_tipMaid || role->_tipFriendMaid ||
                     XSkillCache::Instance()->hasNewSkill());
}

void XRoleheadLayer::setCountryBlink(bool on, bool chat) {
    const int faction = XRoleCache::Instance()->_role.m_base.m_faction_id;
    // A role without a faction has no button, and the stored chat state is left as it was.
    if (faction == 0) return _country->setVisible(false);
    _country->setVisible(true);
    // This decides where the next tap leads: the country chat when set, the country screen
    // otherwise.
    _chatBlink = chat;
    // The alert pictures need both arguments. For faction 2 they are looks 3 and 4, while a blink
    // without chat keeps looks 1 and 2.
    const bool invasion = on && chat;
    _country->setTexture(XButtonState::Normal, factionFrame(faction, invasion ? 3 : 1), XTextureResType::Frame);
    _country->setTexture(XButtonState::Pressed, factionFrame(faction, invasion ? 4 : 2), XTextureResType::Frame);
    _country->setSwitchBlink(on);
}

void XRoleheadLayer::onButtonCountry() {
    const int faction = XRoleCache::Instance()->_role.m_base.m_faction_id;
    // A tap counts as having seen the alert: the ordinary pictures return and the blinking stops.
    _country->setTexture(XButtonState::Normal, factionFrame(faction, 1), XTextureResType::Frame);
    _country->setTexture(XButtonState::Pressed, factionFrame(faction, 2), XTextureResType::Frame);
    if (_chatBlink) {
        nav::openCountryChat();
    } else {
        nav::openCountry(1, 0);
    }
    // The flag is cleared only after the branch above has used it, so the following tap opens the
    // country screen unless setCountryBlink() sets it again.
    _chatBlink = false;
    _country->setSwitchBlink(false);
}

void XRoleheadLayer::recv_role2_pkmodemodify(const proto::m_role2_pkmodemodify_toc& reply) {
    _pkMode->setTexture(XButtonState::Normal, pkFrame(reply.m_pk_mode), XTextureResType::Frame);
    _pkMode->setTexture(XButtonState::Pressed, pkFrame(reply.m_pk_mode), XTextureResType::Frame);
    // The cache is updated too, because reset() draws the button from it and would otherwise bring
    // back the old mode.
    XRoleCache::Instance()->_role.m_base.m_pk_mode = reply.m_pk_mode;
    switch (reply.m_pk_mode) {
        case 0:
            return toast(kPkPeace);
        case 1:
            return toast(kPkFamily);
        case 2:
            return toast(kPkBattle);
        // A mode outside 0 to 2 still changes the picture and the cache, but shows no message.
        default:
            return;
    }
}

void XRoleheadLayer::onButtonTarget() {
    const auto& gate = data::XGameConfigXml::Instance()->openUI.Friend;
    // Both the level and the main mission must have reached the gate; until then the tap does
    // nothing and gives no message.
    if (XRoleCache::Instance()->_role.m_attr.m_level < gate.level ||
        XMissionCache::Instance()->mainMissionID() < gate.taskid) {
        return;
    }
    // The menu opens only for kind 1 with a role id, so a tap on any other target shown here has
    // no effect.
    if (_targetKind != 1 || _targetRoleId == 0) return;
    const float scale = uiEnvironment().uiScale;
    const engine::Vec2 at = _targetTouch->getGlobalPosition();
    nav::openTargetMenu(_targetRoleId, _targetNameShown, _targetHeadId, _targetCareer, (at.x + 400) / scale,
                        at.y / scale + 100);
}

void XRoleheadLayer::onButtonRole() {
    openMainMenu();
}
