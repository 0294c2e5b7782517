/*
 * Shows short-lived effects over and under the units: floating fight numbers, flying or standing
 * arrow effects, and scene markers. The Effect singleton holds the layers under an upper and a
 * lower root and hands each new node to one of them. Numbers and arrows only mark themselves
 * finished, and Effect::update, which must be called each frame, takes them out of their layer; it
 * also counts down the arrows' delays. Scene markers remove themselves. Map positions have y
 * growing downwards, so they are turned into node positions by subtracting y from the map height.
 */
#include "world/units/combat_effect.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame.h"
#include "world/units/sheet_cache.h"
#include "world/units/unit_context.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The pictures of one kind of number, in pairs: the Own entry is used when the number belongs to
// the own unit, the Other entry otherwise. A null label or critical mark is left out, while signs
// and digits are needed in every row.
struct NumberStyle {
    const char* labelOwn = nullptr;
    const char* labelOther = nullptr;
    const char* criticalOwn = nullptr;
    const char* criticalOther = nullptr;
    const char* signOwn = nullptr;
    const char* signOther = nullptr;
    const char* digitsOwn = nullptr;
    const char* digitsOther = nullptr;
    float labelX = 0;  // -27 (or -85 on a critical hit) for the loss rows
    bool lossRow = false;
    float signX = 0;
};

// The rows are function statics, so the pointer returned stays valid and must not be freed. A type
// without a row gives null, which build has to handle.
const NumberStyle* numberStyle(int type) {
    static const NumberStyle hp{"data_uiframe_no.subhp2_t.png",
                                "data_uiframe_no.subhp1_t.png",
                                "data_uiframe_attackeffect_baoji2.png",
                                "data_uiframe_attackeffect_baoji1.png",
                                "data_uiframe_no.subhp2_-.png",
                                "data_uiframe_no.subhp1_-.png",
                                "no.subhp2",
                                "no.subhp1",
                                -27,
                                true,
                                0};
    static const NumberStyle mp{"data_uiframe_no.subhp4_t.png",
                                "data_uiframe_no.subhp3_t.png",
                                "data_uiframe_attackeffect_baoji4.png",
                                "data_uiframe_attackeffect_baoji3.png",
                                "data_uiframe_no.subhp4_-.png",
                                "data_uiframe_no.subhp3_-.png",
                                "no.subhp4",
                                "no.subhp3",
                                -27,
                                true,
                                0};
    static const NumberStyle reflect{"data_uiframe_attackeffect_fanshang.png",
                                     "data_uiframe_attackeffect_fanshang.png",
                                     nullptr,
                                     nullptr,
                                     "data_uiframe_no.subhp5_-.png",
                                     "data_uiframe_no.subhp5_-.png",
                                     "no.subhp5",
                                     "no.subhp5",
                                     -40,
                                     false,
                                     0};
    static const NumberStyle heal{
        nullptr,    nullptr, nullptr, nullptr, "data_uiframe_no.addhp_+.png", "data_uiframe_no.addhp_+.png", "no.addhp",
        "no.addhp", 0,       false,   0};
    static const NumberStyle mana{
        nullptr,    nullptr, nullptr, nullptr, "data_uiframe_no.addmp_+.png", "data_uiframe_no.addmp_+.png", "no.submp",
        "no.submp", 0,       false,   0};
    static const NumberStyle exp{"data_uiframe_attackeffect_exp.png",
                                 "data_uiframe_attackeffect_exp.png",
                                 nullptr,
                                 nullptr,
                                 "data_uiframe_no.addexp_+.png",
                                 "data_uiframe_no.addexp_+.png",
                                 "no.addexp",
                                 "no.addexp",
                                 0,
                                 false,
                                 60};
    switch (type) {
        case FT_HpLoss:
            return &hp;
        case FT_MpLoss:
            return &mp;
        case FT_Reflect:
            return &reflect;
        case FT_HpGain:
            return &heal;
        case FT_MpGain:
            return &mana;
        case FT_Exp:
            return &exp;
        default:
            return nullptr;
    }
}

/// A picture of the frame cache at (x, 20) in the number; a missing frame adds nothing.
void addFrame(engine::Node* parent, const std::string& name, float x) {
    auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr) return;
    auto* sprite = engine::Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(x, 20);
    parent->addChild(sprite);
}

// Several children can carry the same tag and getChildByTag yields one at a time, so the search is
// repeated until none is left.
void removeTagged(engine::Node* layer, int tag) {
    while (auto* child = layer->getChildByTag(tag)) layer->removeChild(child, true);
}

}  // namespace

DamageEffect* DamageEffect::create() {
    return engine::makeInit<DamageEffect>();
}

// Loads the sheets that are not yet in the cache, before build asks for frames by name. addFrame
// passes over a missing frame in silence, so a sheet left out of this list shows up only as
// missing pictures.
bool DamageEffect::init() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet :
         {"plist/uiframe/attackeffect_0.plist", "plist/uiframe/no.addexp_0.plist", "plist/uiframe/no.addhp_0.plist",
          "plist/uiframe/no.subhp1_0.plist", "plist/uiframe/no.subhp2_0.plist", "plist/uiframe/no.subhp3_0.plist",
          "plist/uiframe/no.subhp4_0.plist", "plist/uiframe/no.subhp5_0.plist"}) {
        if (!frames->isSpriteFramesWithFileLoaded(sheet)) frames->addSpriteFramesWithFile(sheet);
    }
    return true;
}

// Drops the pictures but leaves the node in its layer. This is called from the node's own action,
// and Effect::update does the removal later.
void DamageEffect::finish() {
    _finished = true;
    removeAllChildren(true);
}

// Builds the row of pictures and starts its motion. The node is expected to be hidden and already
// placed at the map point; the Show action reveals it after the delay. False means that there was
// nothing to build for this type.
bool DamageEffect::build(int type, int value, int delayMs, int mapX, int mapY, int event, bool ownUnit, int rise) {
    const int mapHeight = unitContext().mapHeight();
    std::vector<int> digits;
    // Widened before the sign is dropped, as the smallest int has no positive counterpart in int.
    // -305 gives the digits 3, 0, 5, and 0 gives none.
    for (long long v = std::llabs(static_cast<long long>(value)); v > 0; v /= 10) {
        digits.insert(digits.begin(), static_cast<int>(v % 10));
    }
    const float delay = static_cast<float>(delayMs) / 1000.0f;
    // The callback holds a plain pointer to this node, so it must be run by an action of the node
    // itself.
    auto finishAction = engine::CallFunc::create([this] { finish(); });
    if (digits.empty()) {
        if (event == FE_Dodge) addFrame(this, "data_uiframe_attackeffect_shanbi.png", 0);
        // A value of 0 shows at most the dodge picture, but still runs its course so that it gets
        // finished. MoveTo needs an absolute goal: with a map height of 2000, mapY 500 and rise
        // 75, the node climbs from 1500 to 1575.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::Show::create(),
             engine::MoveTo::create(0.4f, {static_cast<float>(mapX), static_cast<float>(mapHeight + rise - mapY)}),
             finishAction}));
        return true;
    }
    const NumberStyle* style = numberStyle(type);
    if (style == nullptr) {
        // No pictures are defined for this kind of number: it is done at once.
        finish();
        return false;
    }
    const bool critical = event == FE_Critical;
    if (const char* label = ownUnit ? style->labelOwn : style->labelOther) {
        // On a critical hit the label of a loss row moves from -27 to -85, which leaves room for
        // the critical mark at -40.
        addFrame(this, label, style->lossRow && critical ? -85.0f : style->labelX);
    }
    if (critical) {
        if (const char* mark = ownUnit ? style->criticalOwn : style->criticalOther) addFrame(this, mark, -40);
    }
    addFrame(this, ownUnit ? style->signOwn : style->signOther, style->signX);
    float x = style->signX;
    const char* digitName = ownUnit ? style->digitsOwn : style->digitsOther;
    for (int digit : digits) {
        // Digits follow the sign in steps of 20: for 305 they stand at 20, 40 and 60, or at 80,
        // 100 and 120 in the experience row, whose sign is at 60.
        x += 20;
        addFrame(this, std::string("data_uiframe_") + digitName + "_" + std::to_string(digit) + ".png", x);
    }
    // A mana loss appears 0.4 s later than a hit point loss given the same delay, so the two do
    // not start on top of each other.
    const float wait = delay + (type == FT_MpLoss ? 0.4f : 0.0f);
    // r runs from 0 to 119, so the number drifts sideways by -60 to 59 and numbers from the same
    // spot spread out.
    const float r = static_cast<float>(lrand48() % 120);
    runAction(engine::Sequence::create({engine::DelayTime::create(wait), engine::Show::create(),
                                        engine::JumpBy::create(0.8f, {r - 60, 0.95f * rise}, 75, 1), finishAction}));
    return true;
}

ArrowEffect* ArrowEffect::create() {
    return engine::make<ArrowEffect>();
}

// Only stores the values, with the delay turned into seconds. Sheets, frames and sprite wait for
// start, which update calls once the delay has run out.
void ArrowEffect::showArrowEffect(const std::string& name, int delayMs, float scale, int x1, int y1, int x2, int y2,
                                  int flyMs, int loopMs, int frameMs, bool turnToTarget) {
    _name = name;
    _delay = static_cast<float>(delayMs) / 1000.0f;
    _scale = scale;
    _x1 = static_cast<float>(x1);
    _y1 = static_cast<float>(y1);
    _x2 = static_cast<float>(x2);
    _y2 = static_cast<float>(y2);
    _flyMs = flyMs;
    _loopMs = loopMs;
    _frameMs = frameMs;
    _turnToTarget = turnToTarget;
}

void ArrowEffect::update(float dt) {
    if (_started) return;
    _delay -= dt;
    // A delay of 0 starts the effect at the first update, not at the moment it is added.
    if (_delay <= 0) start();
}

void ArrowEffect::start() {
    // Starts once, whatever a later frame's delay says.
    _started = true;
    // Must come before the frame lookup, which finds only what is already in the cache.
    XUnitSheets::Instance().useEffect(_name);
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::Ptr<engine::SpriteFrame>> frames;
    // Frames are numbered from 1 without gaps, and the first missing number ends the list: with 1,
    // 2, 3 and 5 present, only three are played.
    for (int n = 1;; ++n) {
        auto* frame = cache->getSpriteFrameByName("data_effect_" + _name + "_" + std::to_string(n) + ".png");
        if (frame == nullptr) break;
        frames.emplace_back(frame);
    }
    if (frames.empty()) {
        // Nothing to show: the effect is done, so that its holder lets it go.
        finish();
        return;
    }
    const float mapHeight = static_cast<float>(unitContext().mapHeight());
    // A frame time of 0 or less falls back to 100 ms.
    const float perFrame = static_cast<float>(_frameMs > 0 ? _frameMs : 100) / 1000.0f;
    auto* animation = engine::Animation::create(frames, perFrame, 1);
    auto* sprite = engine::Sprite::createWithSpriteFrame(frames.front().get());
    sprite->setScale(_scale);
    sprite->setPosition(_x1, mapHeight - _y1);
    addChild(sprite);
    if (_turnToTarget) {
        // The angle is taken from map coordinates, before y is turned over: a target straight to
        // the right gives 0 degrees, one with the same x and a larger map y gives 90.
        sprite->setRotation(static_cast<float>(std::atan2(_y2 - _y1, _x2 - _x1) * 180.0 / kPi));
    }
    auto finishAction = engine::CallFunc::create([this] { finish(); });
    // A flight time goes before any loop time. The sprite keeps the first frame while it travels,
    // and the effect ends on arrival.
    if (_flyMs != 0) {
        sprite->runAction(engine::Sequence::create(
            {engine::MoveTo::create(static_cast<float>(_flyMs) / 1000.0f, {_x2, mapHeight - _y2}), finishAction}));
    } else if (_loopMs > 0) {
        // The loop never ends by itself, so a second action on the effect node counts _loopMs and
        // then finishes it.
        sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        runAction(
            engine::Sequence::create({engine::DelayTime::create(static_cast<float>(_loopMs) / 1000.0f), finishAction}));
    } else if (_loopMs == 0) {
        // Plays the frames once: three frames of 100 ms finish after 0.3 s.
        sprite->runAction(engine::Sequence::create({engine::Animate::create(animation), finishAction}));
    } else {
        // A negative loop time plays without end. Such an effect never finishes, so it stays until
        // delArrowEffect, delAllArrowEffects or destory takes it away.
        sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    }
}

Effect* Effect::Instance() {
    static Effect effect;
    return &effect;
}

// Joins the layers to their two roots but attaches neither root to a scene. The members keep their
// own hold on the layers.
Effect::Effect()
    : _upperArrow(engine::Node::create()),
      _damage(engine::Node::create()),
      _upperScene(engine::Node::create()),
      _upperRoot(engine::Node::create()),
      _lowerArrow(engine::Node::create()),
      _lowerDamage(engine::Node::create()),
      _lowerScene(engine::Node::create()),
      _lowerRoot(engine::Node::create()) {
    _upperRoot->addChild(_damage.get());
    _upperRoot->addChild(_upperArrow.get());
    _upperRoot->addChild(_upperScene.get());
    _lowerRoot->addChild(_lowerDamage.get());
    _lowerRoot->addChild(_lowerArrow.get());
    _lowerRoot->addChild(_lowerScene.get());
}

Effect::~Effect() = default;

// The number is hidden until its delay is over. The result of build is not needed here: a number
// without pictures is already finished and goes at a later update.
void Effect::showDamageEffect(FightType type, int value, int delayMs, int mapX, int mapY, FightEvent event,
                              bool ownUnit) {
    constexpr int kRise = 75;
    auto* number = DamageEffect::create();
    number->setPosition(static_cast<float>(mapX), static_cast<float>(unitContext().mapHeight() - mapY));
    number->setVisible(false);
    _damage->addChild(number);
    number->build(type, value, delayMs, mapX, mapY, event, ownUnit, kRise);
}

// Effects with the same tag may stand side by side, unlike scene markers; delArrowEffect removes
// them all together.
void Effect::showArrowEffect(const std::string& name, int delayMs, float scale, int x1, int y1, int x2, int y2,
                             int flyMs, int loopMs, int frameMs, bool turnToTarget, bool belowUnits, int tag) {
    auto* effect = ArrowEffect::create();
    effect->showArrowEffect(name, delayMs, scale, x1, y1, x2, y2, flyMs, loopMs, frameMs, turnToTarget);
    (belowUnits ? _lowerArrow : _upperArrow)->addChild(effect, 0, tag);
}

// A new marker replaces those with the same tag, but only in the layer chosen; one in the other
// layer stays.
void Effect::showSceneEffect(const char* name, const XPoint2D& point, bool belowUnits, int tag) {
    engine::Node* layer = belowUnits ? _lowerScene.get() : _upperScene.get();
    removeTagged(layer, tag);
    auto* sprite = engine::Sprite::create();
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(static_cast<float>(point.x), static_cast<float>(unitContext().mapHeight() - point.y));
    // A null name is replaced by an empty one, so that no null pointer reaches the cache.
    if (auto* animation = engine::AnimationCache::getInstance()->getAnimation(name ? name : "")) {
        // RemoveSelf takes the marker out when its animation ends, so update has no part in it.
        sprite->runAction(engine::Sequence::create({engine::Animate::create(animation), engine::RemoveSelf::create()}));
    } else {
        // Without its animation the marker has nothing to play and leaves at once.
        sprite->runAction(engine::RemoveSelf::create());
    }
    layer->addChild(sprite, 0, tag);
}

void Effect::delArrowEffect(int tag) {
    removeTagged(_lowerArrow.get(), tag);
    removeTagged(_upperArrow.get(), tag);
}

void Effect::delAllArrowEffects() {
    _lowerArrow->removeAllChildren(true);
    _upperArrow->removeAllChildren(true);
}

// Empties the layers but keeps them and their roots, so the singleton can go on showing effects
// afterwards.
void Effect::destory() {
    for (auto* layer : {_upperArrow.get(), _damage.get(), _upperScene.get(), _lowerArrow.get(), _lowerDamage.get(),
                        _lowerScene.get()}) {
        layer->removeAllChildren(true);
    }
}

void Effect::update(float dt) {
    {
        // The list is copied because removeChild changes the layer's own list during the walk.
        const auto children = _lowerArrow->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* arrow = dynamic_cast<ArrowEffect*>(it->get());
            if (arrow == nullptr) continue;
            if (arrow->finished()) {
                _lowerArrow->removeChild(arrow, true);
                // The walk stops after a removal, so at most one finished arrow leaves each layer
                // per call; three finished together need three calls.
                break;
            }
            arrow->update(dt);
        }
    }
    {
        // Same rule as for the lower layer, but walked from the oldest child to the newest.
        const auto children = _upperArrow->getChildren();
        for (const auto& child : children) {
            auto* arrow = dynamic_cast<ArrowEffect*>(child.get());
            if (arrow == nullptr) continue;
            if (arrow->finished()) {
                _upperArrow->removeChild(arrow, true);
                break;
            }
            arrow->update(dt);
        }
    }
    const auto numbers = _damage->getChildren();
    for (const auto& child : numbers) {
        auto* number = dynamic_cast<DamageEffect*>(child.get());
        if (number != nullptr && number->finished()) {
            _damage->removeChild(number, true);
            // One finished number per call as well. Numbers get no update from here, since their
            // delay and motion run as actions; the return skips nothing because this is the last
            // step.
            return;
        }
    }
}
