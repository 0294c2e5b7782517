#pragma once

#include <functional>
#include <vector>

// The new-player guidance state: the current state, a sub-step within it and a queue of deferred actions that the
// HUD runs one at a time, at least 0.1 s apart, while the game scene is up. The overlay itself belongs to the HUD;
// this class decides when the welcome dialog opens and when a queued action runs.

class Tutorial {
public:
    static Tutorial* Instance();

    /// State 0, sub-step 0, timer 0, queue emptied; each entry into the game scene.
    void reset();
    /// The per-frame step: enter, run or leave the current state, then run at most one queued action.
    void update(float dt);
    void changeState(int state);
    /// With b = -1: the state is a; otherwise a <= state <= b.
    bool isState(int a, int b = -1) const;
    /// A running state is done; the next update moves on to the following state.
    void doneState();
    void pushActionFunc(std::function<void()> action);
    /// Shows a guidance step on the HUD's overlay; nothing before the HUD exists.
    void showTutorial(int id);
    /// Clears the HUD's overlay.
    void delTip();
    void addTip(void* node, bool flag);

    int state() const { return _state; }
    int subStep() const { return _subStep; }
    std::size_t queuedActions() const { return _actions.size(); }

private:
    Tutorial() = default;
    void doState(int state);
    void enterState(int state);
    void doingState(int state);
    void leaveState(int state);

    std::vector<std::function<void()>> _actions;
    double _timer = 0.0;
    int _state = 0;
    int _subStep = 0;
};
