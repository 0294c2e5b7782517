/*
 * Combines actions into one that runs them in order, side by side, repeatedly or at a bent pace on
 * the same node. The timed ones take their duration from their parts when created; their update
 * turns its fraction into the fraction for each part. Parts are therefore driven by update and
 * their own elapsed time and isDone mean nothing there; only RepeatForever calls step on its inner
 * action. A part's callback may stop the whole, so the loops hold a reference to themselves and
 * look at _target again before going on.
 */
#include "platform/engine/action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/node.h"

namespace engine {

namespace {
// A composition of copies of the actions; the copies are held until the new composition holds them.
template <class Composition>
Ptr<Action> cloneOf(const std::vector<Ptr<FiniteTimeAction>>& actions) {
    std::vector<Ptr<Action>> copies;
    std::vector<FiniteTimeAction*> raw;
    for (const auto& action : actions) {
        copies.push_back(action->clone());
        // The cast relies on every finite action returning a finite action from clone. The raw
        // pointers stay valid while copies grows, as they point to the actions and not into the
        // vector.
        raw.push_back(static_cast<FiniteTimeAction*>(copies.back().get()));
    }
    return Composition::create(raw);
}
}  // namespace

// --- Sequence ---------------------------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = make<Sequence>();
    float total = 0;
    for (auto* action : actions) {
        if (!action) continue;
        a->_actions.emplace_back(action);
        total += action->getDuration();
        // The running total is the time at which this action ends, and null actions are left out
        // of both lists, so the indexes match. Durations 1, 0 and 2 give ends 1, 1 and 3. They are
        // read once, so a later change to a part's duration is not noticed.
        a->_ends.push_back(total);
    }
    a->setDuration(total);
    return a;
}

Ptr<Action> Sequence::clone() const {
    return cloneOf<Sequence>(_actions);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No part is started here. Each starts when its turn comes, so that it reads the node as the
    // parts before it left it.
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Earlier parts were stopped as they ended and later ones never started, so at most one needs
    // it.
    if (_current < _actions.size() && _currentStarted) _actions[_current]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // At t = 1 this equals the last entry of _ends exactly, so no rounding can leave the last part
    // unfinished.
    const float now = t * _duration;
    Ptr<Action> self(this);  // a step may stop this sequence and drop its last holder
    while (_current < _actions.size()) {
        Node* target = _target;
        if (!target) return;  // stopped by one of its own steps
        auto& action = _actions[_current];
        const float begin = _current == 0 ? 0 : _ends[_current - 1];
        const float end = _ends[_current];
        if (!_currentStarted) {
            action->startWithTarget(target);
            _currentStarted = true;
        }
        // One call can pass several parts. With durations 1 and 2, t = 0.5 gives 1.5 seconds: the
        // first part is finished and stopped, then the second starts and gets (1.5 - 1) / 2 =
        // 0.25. Parts of no length run on the way.
        if (now >= end) {
            action->update(1);
            // If the part's callback stopped the sequence, stop has already ended this part, and
            // going on would start the next one.
            if (!_target) return;
            action->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        const float d = action->getDuration();
        action->update(d > 0 ? (now - begin) / d : 1);
        return;
    }
}

// --- Spawn ------------------------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = make<Spawn>();
    float longest = 0;
    for (auto* action : actions) {
        if (!action) continue;
        a->_actions.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    a->setDuration(longest);
    return a;
}

Ptr<Action> Spawn::clone() const {
    return cloneOf<Spawn>(_actions);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // stop and update index this list, so it must be sized before either runs.
    _finished.assign(_actions.size(), false);
    for (auto& action : _actions) action->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) _actions[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    Ptr<Action> self(this);
    const float now = t * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        // Checked for each part, since the one before may have stopped the whole and the rest must
        // then leave the node alone.
        if (!_target) return;
        if (_finished[i]) continue;
        const float d = _actions[i]->getDuration();
        // Shorter parts end early and are skipped from then on: with durations 1 and 3, t = 0.5
        // gives 1.5 seconds, so the first ends and the second is at 0.5. A part of no length
        // always lands here, so the division below never has a zero divisor.
        if (now >= d) {
            _actions[i]->update(1);
            _finished[i] = true;
            _actions[i]->stop();
        } else {
            _actions[i]->update(now / d);
        }
    }
}

// --- Repeat -----------------------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* a = make<Repeat>();
    a->_inner = action;
    // Zero counts as one round.
    a->_times = std::max(times, 1u);
    a->setDuration(action ? action->getDuration() * float(a->_times) : 0);
    return a;
}

Ptr<Action> Repeat::clone() const {
    auto copy = _inner->clone();
    return create(static_cast<FiniteTimeAction*>(copy.get()), _times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _done = 0;
    if (_inner) _inner->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round the inner action is already stopped, and _done equals _times.
    if (_inner && _done < _times) _inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_inner) return;
    Ptr<Action> self(this);
    const float d = _inner->getDuration();
    const float now = t * _duration;
    while (_done < _times) {
        if (!_target) return;
        // Multiplied rather than summed, the same way create gets the duration, so the last
        // round's end is met exactly at t = 1. With 3 rounds of 0.5, t = 0.8 gives 1.2 seconds:
        // round two ends at 1.0 and round three gets 0.4.
        const float end = d * float(_done + 1);
        if (now >= end) {
            _inner->update(1);
            if (!_target) return;
            _inner->stop();
            ++_done;
            // The same object runs every round and reads the node afresh, so a MoveBy of 10
            // repeated three times moves it by 30.
            if (_done < _times) _inner->startWithTarget(_target);
            continue;
        }
        _inner->update(d > 0 ? (now - d * float(_done)) / d : 1);
        return;
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* a = make<RepeatForever>();
    a->_inner = action;
    return a;
}

Ptr<Action> RepeatForever::clone() const {
    auto copy = _inner->clone();
    return create(static_cast<ActionInterval*>(copy.get()));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner) _inner->stop();
    Action::stop();
}

float RepeatForever::step(float dt) {
    if (!_inner || !_target) return 0;
    // Keeps _inner and _target readable in the loop if a callback drops the last holder.
    Ptr<Action> self(this);
    float left = _inner->step(dt);
    // Time past the end of a round starts the next one; a round of no length runs once a frame.
    for (int rounds = 0; _target && _inner->isDone() && rounds < 1000; ++rounds) {
        _inner->startWithTarget(_target);
        // With rounds of 0.5 and dt 1.2, the first step leaves 0.7, the second 0.2, and the third
        // uses it up. The limit of 1000 keeps very short rounds from holding up the frame; time
        // still left then is dropped.
        if (_inner->getDuration() <= 0 || left <= 0) break;
        left = _inner->step(left);
    }
    return 0;
}

// --- Easing -----------------------------------------------------------------------------------------------------

void ActionEase::initEase(ActionInterval* inner) {
    _inner = inner;
    // The whole takes as long as the inner action; only the pace within it changes.
    setDuration(inner ? inner->getDuration() : 0);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // ease should give 0 at 0 and 1 at 1, so that the inner action reaches its end, and should not
    // go backwards, because Sequence and Repeat do not undo parts they have passed.
    if (_inner) _inner->update(ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* a = make<EaseIn>();
    a->initEase(action);
    a->_rate = rate;
    return a;
}

Ptr<Action> EaseIn::clone() const {
    auto copy = _inner->clone();
    return create(static_cast<ActionInterval*>(copy.get()), _rate);
}

float EaseIn::ease(float t) const {
    // Rate 2 turns 0.5 into 0.25. A rate of 1 changes nothing, and one between 0 and 1 is quick at
    // first instead.
    return std::pow(t, _rate);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* a = make<EaseSineOut>();
    a->initEase(action);
    return a;
}

Ptr<Action> EaseSineOut::clone() const {
    auto copy = _inner->clone();
    return create(static_cast<ActionInterval*>(copy.get()));
}

float EaseSineOut::ease(float t) const {
    // Halfway through the time, the inner action is already at about 0.71.
    return std::sin(t * std::numbers::pi_v<float> / 2);
}

}  // namespace engine
