/*
 * Plays short effects over the window, each made of child nodes that an action sequence or a timed
 * callback removes again. The flower rain and the companion's reveal share the _busy flag, so
 * while one runs a request for either is dropped, not queued. A new silver rain instead replaces
 * the running particles and sound, and a new power counter replaces the old one. The counter
 * passes through fightingChangeEffect, fightChange and updataInfo, which polls until the number
 * has settled, and ends in fightChangeRemove.
 */
#include "hud/frame/top_layer.h"

#include "data/game_config.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/particle_system.h"
#include "ui/animation_builders.h"
#include "ui/label.h"
#include "ui/sound_manager.h"

namespace {

constexpr const char* kPowerTick = "power";
// The count must exceed this, so at 0.1 s a tick the 40th tick, after about 4 s, gives up waiting
// for the label.
constexpr int kPowerTickLimit = 39;
constexpr engine::Color3B kGain{0, 255, 0};
constexpr engine::Color3B kLoss{255, 0, 0};

engine::Size window() {
    return engine::Director::getInstance()->getWinSize();
}

engine::Vec2 middle() {
    const auto size = window();
    return {size.width / 2, size.height / 2};
}

engine::Sequence* steps(std::vector<engine::FiniteTimeAction*> actions) {
    return engine::Sequence::create(std::move(actions));
}

}  // namespace

XTopLayer* XTopLayer::create() {
    return createScreen<XTopLayer>();
}

// The newest layer becomes the shared instance, replacing an earlier one that may still exist.
XTopLayer::XTopLayer() {
    instance = this;
}

// Clears the shared pointer only if it still names this layer; otherwise a late destruction of an
// old layer would wipe out its successor.
XTopLayer::~XTopLayer() {
    if (instance == this) instance = nullptr;
    if (_silverDropParticle != nullptr) XSoundManager::stopEffect(_silverDropSound);
}

bool XTopLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize(window());
    // It registers a listener that takes no touch, so the screens under it get every one.
    registerTouchListener(false);
    return true;
}

// The three parts are independent: an empty name, or a resource that cannot be created, skips just
// that part. The scale applies to the animation and the picture, not to the particles.
void XTopLayer::Effect(const std::string& particle, const std::string& animation, const std::string& picture,
                       float scale) {
    if (!particle.empty()) {
        if (auto* burst = engine::ParticleSystem::create(particle)) {
            burst->setPosition(middle());
            addChild(burst);
            burst->runAction(steps({engine::DelayTime::create(2), engine::RemoveSelf::create()}));
        }
    }
    if (!animation.empty()) {
        if (auto* animate = XCreateAnimateByPlists(animation, 0.1f)) {
            auto* player = XSprite::create();
            player->setPosition(middle());
            player->setScale(scale);
            addChild(player);
            player->runAction(steps({animate, engine::RemoveSelf::create()}));
        }
    }
    if (!picture.empty()) {
        if (auto* shown = XSprite::create(picture)) {
            shown->setPosition(middle());
            shown->setScale(scale);
            // Starts transparent so that the picture does not flash at full strength before the
            // fade in. It is gone after 0.5 + 0.5 + 0.5 = 1.5 s.
            shown->setOpacity(0);
            addChild(shown);
            shown->runAction(steps({engine::FadeIn::create(0.5f), engine::DelayTime::create(0.5f),
                                    engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
        }
    }
}

// Ends the particles and the sound but not the shaking box, which its own timer removes. Clearing
// the pointer also makes the pending timer of that drop leave the next drop's particles alone.
void XTopLayer::stopSilverDrop() {
    XSoundManager::stopEffect(_silverDropSound);
    if (_silverDropParticle != nullptr) _silverDropParticle->removeFromParent();
    _silverDropParticle = nullptr;
}

void XTopLayer::silverDropEffect() {
    if (_silverDropParticle != nullptr) stopSilverDrop();
    _silverDropSound = XSoundManager::playEffect("audio/internal/gold.mp3");
    const auto [W, H] = window();

    auto* box = XSprite::create("data/commonui/hotbox.png");
    if (box != nullptr) {
        box->setAnchorPoint({0.5f, 0});
        const engine::Vec2 p{W / 2, -100};
        box->setPosition(p);
        addChild(box);
        // Shakes the box 20 to the right and back, then 20 up and back, in 4 * 0.03 = 0.12 s a
        // round. The loop has no end of its own; the timer below ends it by removing the box.
        box->runAction(engine::RepeatForever::create(
            steps({engine::MoveTo::create(0.03f, {p.x + 20, p.y}), engine::MoveTo::create(0.03f, p),
                   engine::MoveTo::create(0.03f, {p.x, p.y + 20}), engine::MoveTo::create(0.03f, p)})));
    }
    auto* particles = engine::ParticleSystem::create("plist/particle/silverdrop.plist");
    if (particles != nullptr) {
        particles->setPosition({W / 2, H});
        addChild(particles);
    }
    _silverDropParticle = particles;

    // Each drop ends what it started: its own box, and its particles and sound only while they are still the
    // running ones, so that a second drop's rain is never cut short by the first one's timer and nothing is
    // removed twice.
    const int sound = _silverDropSound;
    engine::Ptr<engine::Node> heldBox(box);
    engine::Ptr<engine::Node> heldParticles(particles);
    // If a second drop starts while the first still runs, the first timer finds other particles in
    // _silverDropParticle and removes just its own box. The second timer then ends the rain and
    // its sound.
    runAction(steps({engine::DelayTime::create(data::XGameConfigXml::Instance()->silverDrop.runtime),
                     engine::CallFunc::create([this, heldBox, heldParticles, sound] {
                         if (heldBox) heldBox->removeFromParent();
                         if (heldParticles && heldParticles.get() == _silverDropParticle) {
                             _silverDropParticle->removeFromParent();
                             _silverDropParticle = nullptr;
                             XSoundManager::stopEffect(sound);
                         }
                     })}));
}

// Holds _busy for 10 s. The timer runs on the layer, not on the particles, so the flag is released
// even when the particles could not be created.
void XTopLayer::showFlower() {
    if (_busy) return;
    _busy = true;
    const auto [W, H] = window();
    auto* rain = engine::ParticleSystem::create("plist/particle/flower.plist");
    if (rain != nullptr) {
        rain->setAnchorPoint({0.5f, 1});
        rain->setPosition({W / 2, H});
        addChild(rain);
    }
    engine::Ptr<engine::Node> held(rain);
    runAction(steps({engine::DelayTime::create(10), engine::CallFunc::create([this, held] {
                         _busy = false;
                         if (held) held->removeFromParent();
                     })}));
}

void XTopLayer::showGetMaid(int quality, int maidId) {
    if (_busy) return;
    auto* frame = XSprite::create("data/maid/img/q" + std::to_string(quality) + ".png");
    // Leaves before _busy is set; a missing frame picture would otherwise block this effect and
    // the flower rain for good.
    if (frame == nullptr) return;
    _busy = true;
    const auto [W, H] = window();
    frame->setPosition(middle());
    frame->setScale(0.01f);
    addChild(frame);
    if (auto* maid = XSprite::create("data/maid/img/" + std::to_string(maidId) + ".png")) {
        const auto size = frame->getContentSize();
        maid->setPosition({size.width / 2, size.height / 2});
        // As a child of the frame, the companion's picture turns, grows and moves with it.
        frame->addChild(maid);
    }
    const auto& levelUp = data::XGameConfigXml::Instance()->uiEffect.Levelup;
    // Borrows the level-up effect. An empty particle name must stay empty, since with the folder
    // and extension added Effect would no longer skip it.
    Effect(levelUp.particle.empty() ? "" : "plist/particle/" + levelUp.particle + ".plist", levelUp.ani, "",
           levelUp.scale);
    // Two sequences run side by side on the frame, each 2 + 2 + 1 = 5 s long. It makes three turns
    // while growing to full size, rests, then shrinks while moving to the top left corner.
    frame->runAction(
        steps({engine::RotateBy::create(2, 1080), engine::DelayTime::create(2), engine::ScaleTo::create(1, 0.1f)}));
    // This sequence alone releases _busy, so code that removes the frame earlier must clear the
    // flag itself.
    frame->runAction(
        steps({engine::ScaleTo::create(2, 1), engine::DelayTime::create(2), engine::MoveTo::create(1, {80, H - 80}),
               engine::CallFunc::create([this] { _busy = false; }), engine::RemoveSelf::create()}));
}

// Shows the old value with an arrow and starts counting after 0.3 + 0.1 + 0.5 = 0.9 s. Removing
// the previous counter first lets a new change interrupt a running one. Without the background
// sprite nothing is shown or scheduled.
void XTopLayer::fightingChangeEffect(int oldValue, int newValue, float scale) {
    fightChangeRemove();
    _powerTimedOut = false;
    _powerOld = oldValue;
    _powerNew = newValue;
    const auto [W, H] = window();
    _spritePower = XSprite::create("data/mainui/fighting.png");
    if (_spritePower == nullptr) return;
    _spritePower->setPosition({W / 2, H / 2 + 100});
    _spritePower->setScale(0);
    addChild(_spritePower);
    _labelPower = XLabel::createWithBMFont("font/num4.fnt", std::to_string(oldValue));
    if (_labelPower != nullptr) {
        _labelPower->setAnchorPoint({0, 0});
        _labelPower->setPosition({185, 40});
        _spritePower->addChild(_labelPower);
    }
    _spritePowerArrow = XSprite::create();
    // Equal values leave the arrow without a texture and the number in its own colour.
    if (oldValue != newValue) {
        _spritePowerArrow->setTexture(oldValue < newValue ? "data/mainui/fightUp.png" : "data/mainui/fightDown.png");
        if (_labelPower != nullptr) _labelPower->setColor(oldValue < newValue ? kGain : kLoss);
    }
    _spritePowerArrow->setPosition({415, 55});
    _spritePower->addChild(_spritePowerArrow);
    _spritePower->runAction(
        steps({engine::ScaleTo::create(0.3f, scale + 0.2f), engine::ScaleTo::create(0.1f, scale),
               engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { fightChange(); })}));
}

// Hands the counting from the old to the new value to the label, then polls it every 0.1 s because
// the fade may start only when the number has settled.
void XTopLayer::fightChange() {
    if (_labelPower != nullptr) _labelPower->setStringWithEffect(_powerOld, _powerNew, 1, true);
    _powerTicks = 0;
    schedule([this](float dt) { updataInfo(dt); }, kPowerTick, 0.1f);
}

void XTopLayer::updataInfo(float) {
    if (++_powerTicks > kPowerTickLimit) _powerTimedOut = true;
    // A missing label counts as finished, so the rest still fades and is removed.
    const bool counted = _labelPower == nullptr || !_labelPower->_counting;
    if (!counted && !_powerTimedOut) return;
    // Stops the polling first, so that the fades below are started once.
    unschedule(kPowerTick);
    if (_spritePowerArrow != nullptr) {
        _spritePowerArrow->runAction(steps({engine::DelayTime::create(2), engine::FadeOut::create(2)}));
    }
    if (_labelPower != nullptr) {
        _labelPower->runAction(steps({engine::DelayTime::create(1.9f), engine::FadeOut::create(2)}));
    }
    if (_spritePower != nullptr) {
        // The background finishes first, after 1.8 + 2 = 3.8 s, against 3.9 s for the label and 4
        // s for the arrow. Its callback removes all three, so the other two end there as well.
        _spritePower->runAction(steps({engine::DelayTime::create(1.8f), engine::FadeOut::create(2),
                                       engine::CallFunc::create([this] { fightChangeRemove(); })}));
    }
}

// The label and the arrow are children of _spritePower and leave with it, so all three pointers
// are cleared together. It does no harm when no counter is shown.
void XTopLayer::fightChangeRemove() {
    unschedule(kPowerTick);
    if (_spritePower != nullptr) _spritePower->removeFromParent();
    _spritePower = nullptr;
    _labelPower = nullptr;
    _spritePowerArrow = nullptr;
}
