/*
 * Applies timed and instant changes to a node: visibility, position, scale, rotation, opacity,
 * colour, sprite frame and progress. step turns frame time into a fraction from 0 to 1 and passes
 * it to update, which puts the node in the state for that fraction. Values that depend on the
 * node, such as its start position, are read in startWithTarget, so it must run before the first
 * step, and the same object can be started again later. stop clears _target, and the updates that
 * touch the node do nothing without it.
 */
#include "platform/engine/action.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/node.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/sprite.h"

namespace engine {

// --- Bases ------------------------------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    // A plain pointer: the action does not keep its node alive, so it has to be stopped before the
    // node goes away.
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

// Takes no time, so the whole dt goes back to the caller. No member is read after update, which
// may run a callback that drops the action.
float ActionInstant::step(float dt) {
    if (_done) return dt;
    // Set before update, so that a callback that steps this action again does not run the effect
    // twice, and one that restarts it is not overruled afterwards.
    _done = true;
    update(1);
    return dt;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    // isDone also needs this flag, so an action of zero length still gets one step, and with it
    // its update(1), before it counts as done.
    _started = false;
}

// With a duration of 0.5, 0.4 already elapsed and dt 0.3, elapsed becomes 0.7, update gets 1 and
// 0.2 is returned. Members are read after update, so the caller must hold the action during the
// call.
float ActionInterval::step(float dt) {
    // The first step uses the frame's time too, so that leftover time handed on is never lost.
    _started = true;
    _elapsed += dt;
    // The cap makes the last update exactly 1, so the node lands on its end value however far the
    // frame overshoots. Zero length goes straight to 1 and avoids the division.
    update(_duration > 0 ? std::min(1.f, _elapsed / _duration) : 1.f);
    return _elapsed > _duration ? _elapsed - _duration : 0.f;
}

// --- Instant actions --------------------------------------------------------------------------------------------

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = make<CallFunc>();
    a->_fn = std::move(fn);
    return a;
}

// Unlike the actions that change the node, this one does not look at _target; only an empty
// function is skipped.
void CallFunc::update(float) {
    if (_fn) _fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = make<CallFuncN>();
    a->_fn = std::move(fn);
    return a;
}

void CallFuncN::update(float) {
    if (_fn && _target) _fn(_target);
}

void RemoveSelf::update(float) {
    if (_target) _target->removeFromParent(true);
}

Place* Place::create(Vec2 position) {
    auto* a = make<Place>();
    a->_position = position;
    return a;
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

// --- Interval actions -------------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = make<DelayTime>();
    a->setDuration(duration);
    return a;
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* a = make<MoveBy>();
    a->setDuration(duration);
    a->_delta = delta;
    return a;
}

// _start is the base the path is measured from; _previous is where this action last put the node.
// They are equal until the first update.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Moves made by others meanwhile are kept (two moves can run together).
    const Vec2 current = _target->getPosition();
    // Any difference from _previous was made by someone else, so the whole path shifts by it. With
    // delta 100 from 0, t = 0.25 gives 25; if another action then adds 10, the node is at 35,
    // _start becomes 10 and t = 0.5 gives 60.
    _start += current - _previous;
    _previous = _start + _delta * t;
    _target->setPosition(_previous);
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* a = make<MoveTo>();
    a->setDuration(duration);
    a->_end = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is only known once the node is, so it is worked out anew at each start. Shifts
    // made by others during the move still add up: a move to 100 that is pushed by 10 ends at 110.
    _delta = _end - target->getPosition();
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    auto* a = make<JumpBy>();
    a->setDuration(duration);
    a->_delta = delta;
    a->_height = height;
    a->_jumps = std::max(jumps, 1);
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // Position within the current hop, from 0 up to 1. At t = 1 it is 0 again, so the last update
    // adds no height and the node ends exactly at the delta.
    const float frac = std::fmod(t * float(_jumps), 1.0f);
    // 4 * f * (1 - f) is 0 at both ends of a hop and 1 in its middle, so _height is the peak. With
    // 2 jumps, height 40 and delta.y 20, t = 0.25 gives frac 0.5 and y = 40 + 5 = 45.
    const float y = _height * 4 * frac * (1 - frac) + _delta.y * t;
    const Vec2 current = _target->getPosition();
    // Takes in moves made by others, in the same way as MoveBy::update.
    _start += current - _previous;
    _previous = _start + Vec2{_delta.x * t, y};
    _target->setPosition(_previous);
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    auto* a = make<JumpTo>();
    a->setDuration(duration);
    a->_end = position;
    a->_height = height;
    a->_jumps = std::max(jumps, 1);
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // _delta is overwritten at each start, which is why clone passes on _end instead.
    _delta = _end - target->getPosition();
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = make<ScaleTo>();
    a->setDuration(duration);
    a->_endX = scaleX;
    a->_endY = scaleY;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

// Writes the scale from the values taken at the start, so changes others make to the scale
// meanwhile are overwritten, unlike positions in MoveBy.
void ScaleTo::update(float t) {
    if (_target) _target->setScale(_startX + _deltaX * t, _startY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = make<ScaleBy>();
    a->setDuration(duration);
    // Here _endX and _endY are factors, not final scales; startWithTarget turns them into deltas
    // for the inherited update.
    a->_endX = scaleX;
    a->_endY = scaleY;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    // The deltas are a product of the start, not ScaleTo's difference.
    ActionInterval::startWithTarget(target);  // NOLINT(bugprone-parent-virtual-call)
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // A start scale of 2 with factor 1.5 gives a delta of 1 and ends at 3. Starting again from
    // there multiplies once more, to 4.5.
    _deltaX = _startX * _endX - _startX;
    _deltaY = _startY * _endY - _startY;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = make<RotateTo>();
    a->setDuration(duration);
    a->_end = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = std::fmod(target->getRotation(), 360.f);
    // fmod keeps the sign, so the result lies between -360 and 360 and one correction is enough to
    // bring it within half a turn. From 350 to 10 the difference is -340, which becomes 20; the
    // node ends at 370, the same direction as 10. Exactly half a turn keeps its sign.
    _delta = std::fmod(_end - _start, 360.f);
    if (_delta > 180) _delta -= 360;
    if (_delta < -180) _delta += 360;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = make<RotateBy>();
    a->setDuration(duration);
    a->_delta = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept whole, without the reduction RotateTo makes, so a delta of 720 really turns the node
    // twice.
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* a = make<FadeTo>();
    a->setDuration(duration);
    a->_to = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounds instead of cutting off: halfway from 255 to 0 is 127.5, stored as 128. t has to stay
    // within 0 to 1, since a result outside 0 to 255 would wrap in the cast.
    if (_target) _target->setOpacity(std::uint8_t(std::lround(_from + (float(_to) - float(_from)) * t)));
}

// Sets only the goal; the fade begins at the opacity the node has when started, so a node that is
// already opaque shows no change.
FadeIn* FadeIn::create(float duration) {
    auto* a = make<FadeIn>();
    a->setDuration(duration);
    a->_to = 255;
    return a;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = make<FadeOut>();
    a->setDuration(duration);
    a->_to = 0;
    return a;
}

TintTo* TintTo::create(float duration, Color3B color) {
    auto* a = make<TintTo>();
    a->setDuration(duration);
    a->_to = color;
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    // The 8-bit values widen to int before the subtraction, so darkening works: 200 to 100 at t =
    // 0.25 gives 200 - 25 = 175.
    const auto mix = [t](std::uint8_t a, std::uint8_t b) { return std::uint8_t(std::lround(a + (b - a) * t)); };
    _target->setColor({mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)});
}

Blink* Blink::create(float duration, int times) {
    auto* a = make<Blink>();
    a->setDuration(duration);
    // At least one blink, as update divides by this count.
    a->_times = std::max(times, 1);
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    // Must come before the base stop, which clears _target. It gives back the visibility when the
    // action is cut off halfway through a blink.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!_target) return;
    if (t >= 1) {
        _target->setVisible(_originalVisible);
        return;
    }
    const float slice = 1.0f / float(_times);
    // Each slice is hidden in its first half and shown in its second, whatever the node was
    // before. With 2 blinks a slice is 0.5: t = 0.1 hides, 0.3 shows and 0.6 hides again.
    _target->setVisible(std::fmod(t, slice) > slice / 2);
}

// --- Animate ----------------------------------------------------------------------------------------------------

Animate* Animate::create(Animation* animation) {
    auto* a = make<Animate>();
    a->setAnimation(animation);
    return a;
}

// Keeps _splitTimes either empty or with one entry per frame, which update relies on when it
// indexes them.
void Animate::setAnimation(Animation* animation) {
    _animation = animation;
    setDuration(animation ? animation->getDuration() : 0);
    _splitTimes.clear();
    if (!animation) return;
    const auto& frames = animation->getFrames();
    if (std::all_of(frames.begin(), frames.end(), [](const AnimationFrame& f) { return f.delayUnits == 1; })) return;
    float accumulated = 0;
    const float total = animation->getTotalDelayUnits();
    for (const auto& frame : frames) {
        // Stored before the frame's own delay is added, so it is the time the frame begins. Delays
        // of 1, 2 and 1 with a total of 4 give 0, 0.25 and 0.75.
        _splitTimes.push_back(total > 0 ? accumulated / total : 0);
        accumulated += frame.delayUnits;
    }
}

Ptr<Action> Animate::clone() const {
    // The copy shares the same Animation object; only the playing state is its own.
    return create(_animation.get());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    _nextFrame = 0;
    _executedLoops = 0;
    // Cleared first, so that a frame kept from an earlier run is not put back by the next stop.
    _originalFrame.reset();
    if (_sprite && _animation && _animation->getRestoreOriginalFrame()) _originalFrame = _sprite->getSpriteFrame();
}

void Animate::stop() {
    if (_sprite && _originalFrame) _sprite->setSpriteFrame(static_cast<SpriteFrame*>(_originalFrame.get()));
    _sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    // Uses the cast made at the start while the target is the same, and casts again only when they
    // differ. Without a target both are null and nothing is drawn.
    Sprite* sprite = _target == _sprite ? _sprite : dynamic_cast<Sprite*>(_target);
    if (!sprite || !_animation || _animation->getFrames().empty()) return;
    const unsigned loops = std::max(1u, _animation->getLoops());
    if (t < 1) {
        // The duration spans all loops, so t is stretched over them: with 2 loops, t = 0.6 becomes
        // 1.2, which is loop 1 at 0.2.
        t *= float(loops);
        const int loop = int(t);
        if (loop > _executedLoops) {
            // Without this the search would go on behind the last frame and later loops would show
            // nothing.
            _nextFrame = 0;
            _executedLoops = loop;
        }
        t = std::fmod(t, 1.0f);
    } else {
        t = 1;
    }
    const auto& frames = _animation->getFrames();
    const int count = int(frames.size());
    // Goes on from the first frame not yet shown and sets every frame that is due, so after a long
    // step the latest one stays. With 4 even frames and t = 0.6, frames 0 to 2 are set and
    // _nextFrame is 3.
    for (int i = _nextFrame; i < count; ++i) {
        // With frames of one unit each the split of frame i is i / count, as the sum of ones gives it.
        const float split = _splitTimes.empty() ? float(i) / float(count) : _splitTimes[std::size_t(i)];
        if (split > t) break;
        sprite->setSpriteFrame(frames[std::size_t(i)].frame.get());
        _nextFrame = i + 1;
    }
}

// --- Progress ---------------------------------------------------------------------------------------------------

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = make<ProgressFromTo>();
    a->setDuration(duration);
    a->_from = fromPercent;
    a->_to = toPercent;
    return a;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
}

void ProgressFromTo::update(float t) {
    // The cast gives null for a missing target or another kind of node, and the update then does
    // nothing.
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target)) timer->setPercentage(_from + (_to - _from) * t);
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = make<ProgressTo>();
    a->setDuration(duration);
    a->_to = percent;
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Replaces the start percentage at each start, so a repeated run goes on from wherever the
    // timer stands.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) _from = timer->getPercentage();
}

}  // namespace engine
