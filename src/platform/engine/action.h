#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "platform/engine/object.h"
#include "platform/engine/types.h"

// Actions change a node over time. Each frame the action manager hands every running action the frame's time;
// time that an action has left over when it ends goes to the next step of a sequence or repeat, so a sequence of
// short steps keeps its pace whatever the frame rate. An action may stop itself, its node's other actions, or
// remove its node from inside its own callback.

namespace engine {

class Animation;
class Node;
class Sprite;

class Action : public iPtr {
public:
    static constexpr int kInvalidTag = -1;

    /// Binds the action to its node and readies it to run from the start.
    virtual void startWithTarget(Node* target);
    /// Ends the action where it is; it no longer changes its node.
    virtual void stop();
    virtual bool isDone() const = 0;
    /// Advances by dt seconds; returns the part of dt that was left over when the action ended within it.
    virtual float step(float dt) = 0;
    /// Puts the action at fraction t (0 to 1) of its way.
    virtual void update(float /*t*/) {}
    /// A fresh copy of the action, not started.
    virtual Ptr<Action> clone() const = 0;

    Node* getTarget() const { return _target; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Node* _target = nullptr;
    int _tag = kInvalidTag;
};

/// An action with a known duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }

protected:
    float _duration = 0;
};

/// An action done at once.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    float step(float dt) override;

private:
    bool _done = false;
};

/// An action that spreads over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _elapsed >= _duration && _started; }
    float step(float dt) override;
    float getElapsed() const { return _elapsed; }

protected:
    void setDuration(float d) { _duration = d > 0 ? d : 0; }

private:
    float _elapsed = 0;
    bool _started = false;
};

// --- Instant actions ------------------------------------------------------------------------------------------

class Show : public ActionInstant {
public:
    static Show* create() { return make<Show>(); }
    void update(float t) override;
    Ptr<Action> clone() const override { return make<Show>(); }
};

class Hide : public ActionInstant {
public:
    static Hide* create() { return make<Hide>(); }
    void update(float t) override;
    Ptr<Action> clone() const override { return make<Hide>(); }
};

/// Calls a function; it may stop the action or remove the node.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_fn); }

private:
    std::function<void()> _fn;
};

/// Calls a function with the node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_fn); }

private:
    std::function<void(Node*)> _fn;
};

/// Takes the node out of its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create() { return make<RemoveSelf>(); }
    void update(float t) override;
    Ptr<Action> clone() const override { return make<RemoveSelf>(); }
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_position); }

private:
    Vec2 _position;
};

// --- Interval actions -----------------------------------------------------------------------------------------

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    Ptr<Action> clone() const override { return create(_duration); }
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _delta); }

protected:
    Vec2 _delta, _start, _previous;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override { return create(_duration, _end); }

private:
    Vec2 _end;
};

/// Moves along `jumps` parabolic hops of the given height.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _delta, _height, _jumps); }

protected:
    Vec2 _delta, _start, _previous;
    float _height = 0;
    int _jumps = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override { return create(_duration, _end, _height, _jumps); }

private:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _endX, _endY); }

protected:
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1, _deltaX = 0, _deltaY = 0;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override { return create(_duration, _endX, _endY); }
};

class RotateTo : public ActionInterval {
public:
    /// Turns the short way round to the angle.
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _end); }

private:
    float _end = 0, _start = 0, _delta = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _delta); }

private:
    float _start = 0, _delta = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _to); }

protected:
    std::uint8_t _from = 255, _to = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    Ptr<Action> clone() const override { return create(_duration); }
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Ptr<Action> clone() const override { return create(_duration); }
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, Color3B color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _to); }

private:
    Color3B _from, _to;
};

/// Hides and shows the node `times` times; leaves it as visible as it was.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _times); }

private:
    int _times = 1;
    bool _originalVisible = true;
};

/// Shows the frames of an animation on a sprite.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ptr<Action> clone() const override;
    Animation* getAnimation() const { return _animation.get(); }
    /// Plays another animation (or the same again) from its start when the action next starts, so that a sprite
    /// that changes what it plays keeps its action.
    void setAnimation(Animation* animation);

private:
    Ptr<Animation> _animation;
    std::vector<float> _splitTimes;  // empty when every frame lasts one unit: frame i starts at i / count
    Sprite* _sprite = nullptr;       // the target, while it is a sprite
    int _nextFrame = 0;
    int _executedLoops = 0;
    Ptr<iPtr> _originalFrame;
};

/// Moves a progress timer's percentage.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return create(_duration, _from, _to); }

protected:
    float _from = 0, _to = 100;
};

class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override { return create(_duration, _to); }
};

// --- Composition ----------------------------------------------------------------------------------------------

/// Runs its actions one after the other; leftover time passes from one to the next.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ptr<Action> clone() const override;

private:
    std::vector<Ptr<FiniteTimeAction>> _actions;
    std::vector<float> _ends;
    std::size_t _current = 0;
    bool _currentStarted = false;
};

/// Runs its actions side by side; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ptr<Action> clone() const override;

private:
    std::vector<Ptr<FiniteTimeAction>> _actions;
    std::vector<bool> _finished;
};

/// Runs an action `times` times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ptr<Action> clone() const override;

private:
    Ptr<FiniteTimeAction> _inner;
    unsigned _times = 1, _done = 0;
};

/// Runs an action again and again; time left over at the end of one round starts the next.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    float step(float dt) override;
    Ptr<Action> clone() const override;

private:
    Ptr<ActionInterval> _inner;
};

/// Bends the time of an inner action.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    void initEase(ActionInterval* inner);
    virtual float ease(float t) const = 0;
    Ptr<ActionInterval> _inner;
};

/// t to the power `rate`: slow at first.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    Ptr<Action> clone() const override;

protected:
    float ease(float t) const override;

private:
    float _rate = 2;
};

/// sin(t * pi / 2): quick at first, slowing to the end.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    Ptr<Action> clone() const override;

protected:
    float ease(float t) const override;
};

/// Runs the actions of every node: steps each action by the frame's time and ends those that are done.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Node* target;
        // Most nodes run one action at a time: it stands in the entry, read with it in the frame's walk.
        boost::container::small_vector<Ptr<Action>, 1> actions;
        bool paused;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    bool removeFrom(Entry& entry, Action* action);

    // Entries in the order their nodes first ran an action, which is the order of the update; the index finds a
    // node's entry without a walk through all of them.
    std::vector<Entry> _entries;
    std::unordered_map<const Node*, std::size_t> _index;
    std::vector<Ptr<Action>> _stepping;  // the actions of the node being stepped, held while they run
};

}  // namespace engine
