#include "platform/engine/scheduler.h"

#include <algorithm>

namespace engine {

namespace {

// Holds the target for the length of one call, so that it is not destroyed inside its own callback.
struct KeepAlive {
    explicit KeepAlive(iPtr* object) : held(object && object->useCount() > 0 ? object : nullptr) {}
    Ptr<iPtr> held;
};

}  // namespace

void Scheduler::scheduleUpdate(const void* target, int priority, SchedulerFunc fn, bool paused, iPtr* keepAlive) {
    for (auto& update : _updates) {
        if (update.target == target && update.alive) {
            // Already scheduled: only the priority may change.
            if (update.priority == priority) return;
            update.alive = false;
            _dirty = true;
            break;
        }
    }
    Update entry{target, priority, ++_order, std::make_shared<SchedulerFunc>(std::move(fn)), keepAlive, paused};
    auto at = std::upper_bound(_updates.begin(), _updates.end(), entry, [](const Update& a, const Update& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    _updates.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& update : _updates) {
        if (update.target == target) update.alive = false;
    }
    _dirty = true;
    if (!_updating) compact();
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
    for (auto& timer : _timers) {
        if (timer.alive && timer.target == target && timer.key == key) return &timer;
    }
    return nullptr;
}

void Scheduler::schedule(SchedulerFunc fn, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key, iPtr* keepAlive) {
    if (auto* timer = findTimer(key, target)) {
        // Scheduling again renews only the interval; what has elapsed and the runs left stay.
        timer->interval = std::max(interval, 0.f);
        return;
    }
    Timer timer{target,
                key,
                std::make_shared<SchedulerFunc>(std::move(fn)),
                keepAlive,
                std::max(interval, 0.f),
                std::max(delay, 0.f),
                repeat,
                0,
                delay <= 0,
                paused || isTargetPaused(target)};
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (auto* timer = findTimer(key, target)) {
        timer->alive = false;
        _dirty = true;
        if (!_updating) compact();
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& timer : _timers) {
        if (timer.target == target) timer.alive = false;
    }
    for (auto& update : _updates) {
        if (update.target == target) update.alive = false;
    }
    std::erase(_pausedTargets, target);
    _dirty = true;
    if (!_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](const Timer& t) { return t.alive && t.target == target && t.key == key; });
}

void Scheduler::pauseTarget(const void* target) {
    if (!isTargetPaused(target)) _pausedTargets.push_back(target);
    for (auto& timer : _timers) {
        if (timer.target == target) timer.paused = true;
    }
    for (auto& update : _updates) {
        if (update.target == target) update.paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    std::erase(_pausedTargets, target);
    for (auto& timer : _timers) {
        if (timer.target == target) timer.paused = false;
    }
    for (auto& update : _updates) {
        if (update.target == target) update.paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(_pausedTargets.begin(), _pausedTargets.end(), target) != _pausedTargets.end();
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard lock(_mainThreadMutex);
    _mainThreadFunctions.push_back(std::move(fn));
}

void Scheduler::compact() {
    if (!_dirty) return;
    std::erase_if(_updates, [](const Update& u) { return !u.alive; });
    std::erase_if(_timers, [](const Timer& t) { return !t.alive; });
    _dirty = false;
}

void Scheduler::update(float dt) {
    ++_updating;
    // Per-frame updates first, so that work they hold back (the loading steps) holds back this frame's timers.
    for (std::size_t i = 0, n = _updates.size(); i < n && i < _updates.size(); ++i) {
        if (!_updates[i].alive || _updates[i].paused) continue;
        KeepAlive hold(_updates[i].keepAlive);
        auto fn = _updates[i].fn;  // the entry may move when the callback schedules others
        (*fn)(dt);
    }
    // Timers scheduled during this pass wait for the next frame.
    for (std::size_t i = 0, n = _timers.size(); i < n && i < _timers.size(); ++i) {
        if (!_timers[i].alive || _timers[i].paused) continue;
        Timer& timer = _timers[i];
        timer.elapsed += dt;
        float passed = 0;
        if (!timer.delayDone) {
            if (timer.elapsed < timer.delay) continue;
            passed = timer.elapsed;
            timer.elapsed -= timer.delay;
            timer.delayDone = true;
        } else if (timer.interval > 0) {
            if (timer.elapsed < timer.interval) continue;
            passed = timer.elapsed;
            // One call a frame at most; what is past the interval counts towards the next call.
            timer.elapsed = std::min(timer.elapsed - timer.interval, timer.interval);
        } else {
            passed = timer.elapsed;
            timer.elapsed = 0;
        }
        const bool last = timer.repeat == 0;
        if (!last && timer.repeat != kRepeatForever) --timer.repeat;
        if (last) {
            timer.alive = false;
            _dirty = true;
        }
        KeepAlive hold(timer.keepAlive);
        auto fn = timer.fn;
        (*fn)(passed);
    }
    --_updating;
    if (!_updating) compact();

    std::vector<std::function<void()>> functions;
    {
        std::lock_guard lock(_mainThreadMutex);
        functions.swap(_mainThreadFunctions);
    }
    for (auto& fn : functions) fn();
}

std::size_t Scheduler::timerCount() const {
    return std::size_t(std::count_if(_timers.begin(), _timers.end(), [](const Timer& t) { return t.alive; }));
}

}  // namespace engine
