/*
 * Steps through numbered states, one sub-step per update: 0 enters the state, 1 runs it until
 * doneState() is called, 2 leaves it and goes on to the next number. The same update then takes at
 * most one action off the front of the queue.
 */
#include "world/tutorial/tutorial.h"

#include "game/navigation.h"

namespace {
constexpr double kActionInterval = 0.1;
constexpr int kWelcomeState = 1;
}  // namespace

Tutorial* Tutorial::Instance() {
    static Tutorial tutorial;
    return &tutorial;
}

void Tutorial::reset() {
    _state = 0;
    _subStep = 0;
    _timer = 0.0;
    _actions.clear();
}

void Tutorial::changeState(int state) {
    _state = state;
    _subStep = 0;
}

bool Tutorial::isState(int a, int b) const {
    if (b == -1) return _state == a;
    return a <= _state && _state <= b;
}

void Tutorial::doneState() {
    // Ignored unless the state is running, so a state whose entry is still pending cannot be
    // skipped.
    if (_subStep == 1) _subStep = 2;
}

void Tutorial::pushActionFunc(std::function<void()> action) {
    _actions.push_back(std::move(action));
}

void Tutorial::showTutorial(int id) {
    nav::showTutorialStep(id);
}

void Tutorial::delTip() {
    nav::clearTutorialTips();
}

void Tutorial::addTip(void*, bool) {}

void Tutorial::doState(int state) {
    switch (_subStep) {
        case 0:
            _subStep = 1;
            enterState(state);
            break;
        case 1:
            doingState(state);
            break;
        case 2:
            leaveState(state);
            ++_state;
            _subStep = 0;
            break;
        default:
            break;
    }
}

void Tutorial::enterState(int state) {
    if (state == kWelcomeState) nav::showWelcome();
}

void Tutorial::doingState(int) {}

void Tutorial::leaveState(int) {}

void Tutorial::update(float dt) {
    doState(_state);
    _timer -= dt;
    // The timer keeps falling while the queue is held here, so the first action can run in the
    // very update that leaves this state.
    if (_state == kWelcomeState) return;
    if (_timer >= 0) return;
    // Restarted even when the queue is empty, so a newly pushed action may wait up to 0.1 s.
    _timer = kActionInterval;
    if (_actions.empty()) return;
    // Taken out before it runs: the action may queue further actions.
    auto action = std::move(_actions.front());
    _actions.erase(_actions.begin());
    if (action) action();
}
