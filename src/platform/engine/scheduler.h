#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/types.h"

// Runs functions on the main thread once a frame: per-frame updates (ordered by priority, all before the timers of
// the same frame), interval timers, one-shot timers, each under a key of its target. A target is any object, in a
// scene or not. A timer may remove itself or others from inside its callback; an object given as `keepAlive` is
// held for the length of each of its calls, so it is never destroyed while one of its callbacks runs. Scheduling,
// ending and pausing cost the same however many timers run: each target's entries are found through an index.

namespace engine {

using SchedulerFunc = std::function<void(float)>;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xfffffffe;
    /// The priority of the engine's own per-frame work (the actions), which runs first.
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `fn(dt)` every frame; lower priorities first, ties in order of scheduling. One per target.
    void scheduleUpdate(const void* target, int priority, SchedulerFunc fn, bool paused = false,
                        iPtr* keepAlive = nullptr);
    void unscheduleUpdate(const void* target);

    /// Calls `fn(elapsed)` every `interval` seconds (every frame for 0), `repeat` + 1 times, the first time after
    /// `delay`. Scheduling a key of the target again changes only its interval.
    void schedule(SchedulerFunc fn, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key, iPtr* keepAlive = nullptr);
    /// The same, for ever and without delay.
    void schedule(SchedulerFunc fn, const void* target, float interval, bool paused, const std::string& key,
                  iPtr* keepAlive = nullptr) {
        schedule(std::move(fn), target, interval, kRepeatForever, 0, paused, key, keepAlive);
    }
    /// Calls `fn` once after `delay` seconds.
    void scheduleOnce(SchedulerFunc fn, const void* target, float delay, const std::string& key,
                      iPtr* keepAlive = nullptr) {
        schedule(std::move(fn), target, 0, 0, delay, false, key, keepAlive);
    }
    void unschedule(const std::string& key, const void* target);
    /// Ends the target's timers and its per-frame update.
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Runs the function on the main thread during the next update. Safe from any thread.
    void performFunctionInMainThread(std::function<void()> fn);

    /// One frame: the per-frame updates, then the timers, then the functions handed over from other threads.
    void update(float dt);

    std::size_t timerCount() const;

private:
    struct Update {
        const void* target;
        std::shared_ptr<SchedulerFunc> fn;
        iPtr* keepAlive;
        bool paused;
        bool alive = true;
    };
    struct Timer {
        const void* target;
        std::string key;
        std::shared_ptr<SchedulerFunc> fn;
        iPtr* keepAlive;
        float interval;
        float delay;
        unsigned repeat;  // runs left after the next one; kRepeatForever for ever
        float elapsed = 0;
        bool delayDone;
        bool paused;
        bool alive = true;
    };
    /// Per-frame updates in the order they run: by priority, then in order of scheduling.
    using UpdateKey = std::pair<int, std::uint64_t>;
    /// What a target has: the places of its live timers in `_timers`, its live update, whether it is paused.
    struct Target {
        std::vector<std::size_t> timers;
        std::optional<UpdateKey> update;
        bool paused = false;
    };

    Timer* findTimer(const std::string& key, const void* target);
    void endTimer(std::size_t at);
    void endUpdate(Target& entry);
    /// Drops ended entries once they are as many as the live ones, so that ending stays cheap on average.
    void compact();
    void forgetIfEmpty(const void* target);

    std::map<UpdateKey, Update> _updates;
    std::vector<Timer> _timers;
    std::unordered_map<const void*, Target> _targets;
    std::size_t _liveTimers = 0;
    std::size_t _deadUpdates = 0;
    std::uint64_t _order = 0;
    int _updating = 0;

    std::mutex _mainThreadMutex;
    std::vector<std::function<void()>> _mainThreadFunctions;
};

}  // namespace engine
