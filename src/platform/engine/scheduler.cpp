/*
 * Keeps per-frame functions and timers and runs them from update, followed by functions queued
 * from other threads. Each target has an entry with the key of its update and the positions of its
 * live timers in _timers, so lookups need no full scan. Ending something merely marks it dead;
 * compact removes the dead later, and not while update walks the containers, because that shifts
 * timer positions. Only the queue of handed-over functions is locked, so the other calls belong on
 * one thread.
 */
#include "platform/engine/scheduler.h"

#include <algorithm>

namespace engine {

namespace {

// Holds the target for the length of one call, so that it is not destroyed inside its own callback.
struct KeepAlive {
    // An object with a count of 0 isn't held, as releasing the only reference would destroy it.
    explicit KeepAlive(iPtr* object) : held(object && object->useCount() > 0 ? object : nullptr) {}
    Ptr<iPtr> held;
};

}  // namespace

void Scheduler::scheduleUpdate(const void* target, int priority, SchedulerFunc fn, bool paused, iPtr* keepAlive) {
    auto& entry = _targets[target];
    if (entry.update) {
        // Already scheduled: only the priority may change.
        if (entry.update->first == priority) return;
        // The priority is part of the map key and can't be changed in place, so the old entry is
        // marked dead and a new one takes the given function.
        endUpdate(entry);
    }
    // Keys (0, 3), (0, 5) and (10, 1) run in that order; the growing number settles ties.
    const UpdateKey key{priority, ++_order};
    _updates.emplace(key, Update{target, std::make_shared<SchedulerFunc>(std::move(fn)), keepAlive, paused});
    entry.update = key;
}

void Scheduler::endUpdate(Target& entry) {
    if (!entry.update) return;
    auto found = _updates.find(*entry.update);
    if (found != _updates.end() && found->second.alive) {
        found->second.alive = false;
        ++_deadUpdates;
    }
    entry.update.reset();
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto found = _targets.find(target);
    if (found == _targets.end()) return;
    endUpdate(found->second);
    forgetIfEmpty(target);
    if (!_updating) compact();
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
    auto found = _targets.find(target);
    if (found == _targets.end()) return nullptr;
    for (std::size_t at : found->second.timers) {
        if (_timers[at].key == key) return &_timers[at];
    }
    return nullptr;
}

void Scheduler::endTimer(std::size_t at) {
    auto& timer = _timers[at];
    if (!timer.alive) return;
    timer.alive = false;
    --_liveTimers;
    auto found = _targets.find(timer.target);
    if (found == _targets.end()) return;
    std::erase(found->second.timers, at);
    forgetIfEmpty(timer.target);
}

void Scheduler::forgetIfEmpty(const void* target) {
    auto found = _targets.find(target);
    if (found == _targets.end()) return;
    const auto& entry = found->second;
    // A paused target keeps its entry even when empty, so that timers scheduled later start
    // paused.
    if (entry.timers.empty() && !entry.update && !entry.paused) _targets.erase(found);
}

void Scheduler::schedule(SchedulerFunc fn, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key, iPtr* keepAlive) {
    if (auto* timer = findTimer(key, target)) {
        // Scheduling again renews only the interval; what has elapsed and the runs left stay.
        timer->interval = std::max(interval, 0.f);
        return;
    }
    auto& entry = _targets[target];
    Timer timer{target,
                key,
                std::make_shared<SchedulerFunc>(std::move(fn)),
                keepAlive,
                std::max(interval, 0.f),
                std::max(delay, 0.f),
                repeat,
                0,
                delay <= 0,
                paused || entry.paused};
    entry.timers.push_back(_timers.size());
    _timers.push_back(std::move(timer));
    ++_liveTimers;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (auto* timer = findTimer(key, target)) {
        endTimer(static_cast<std::size_t>(timer - _timers.data()));
        if (!_updating) compact();
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto found = _targets.find(target);
    if (found == _targets.end()) return;
    auto& entry = found->second;
    // The timers are marked here rather than through endTimer, which would change the list during
    // the walk and could erase the entry. Erasing the entry below also forgets the pause.
    for (std::size_t at : entry.timers) {
        _timers[at].alive = false;
        --_liveTimers;
    }
    endUpdate(entry);
    _targets.erase(found);
    if (!_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    auto& entry = _targets[target];
    entry.paused = true;
    for (std::size_t at : entry.timers) _timers[at].paused = true;
    // The lookup can't fail: compact drops dead updates only, and endUpdate clears the key as it
    // marks one dead.
    if (entry.update) _updates.at(*entry.update).paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto found = _targets.find(target);
    if (found == _targets.end()) return;
    auto& entry = found->second;
    entry.paused = false;
    for (std::size_t at : entry.timers) _timers[at].paused = false;
    if (entry.update) _updates.at(*entry.update).paused = false;
    forgetIfEmpty(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto found = _targets.find(target);
    return found != _targets.end() && found->second.paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard lock(_mainThreadMutex);
    _mainThreadFunctions.push_back(std::move(fn));
}

void Scheduler::compact() {
    // Waiting until half are dead spreads the cost: of 10 entries, 4 dead ones stay and 5 are
    // removed.
    if (_deadUpdates > 0 && _deadUpdates * 2 >= _updates.size()) {
        std::erase_if(_updates, [](const auto& entry) { return !entry.second.alive; });
        _deadUpdates = 0;
    }
    const std::size_t dead = _timers.size() - _liveTimers;
    if (dead == 0 || dead * 2 < _timers.size()) return;
    std::erase_if(_timers, [](const Timer& t) { return !t.alive; });
    // Erasing has shifted the positions, so every target's list is built again from the timers
    // left.
    for (auto& [target, entry] : _targets) entry.timers.clear();
    for (std::size_t at = 0; at < _timers.size(); ++at) _targets[_timers[at].target].timers.push_back(at);
}

void Scheduler::update(float dt) {
    ++_updating;
    // Per-frame updates first, so that work they hold back (the loading steps) holds back this frame's timers.
    // Updates scheduled during this pass wait for the next frame.
    const std::uint64_t lastOrder = _order;
    // Callbacks may add updates during the walk, since std::map iterators survive insertion.
    for (auto it = _updates.begin(); it != _updates.end(); ++it) {
        if (!it->second.alive || it->second.paused || it->first.second > lastOrder) continue;
        KeepAlive hold(it->second.keepAlive);
        auto fn = it->second.fn;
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
            // With an interval of 0.5, 0.6 elapsed passes 0.6 and keeps 0.1; 1.3 elapsed keeps 0.5
            // instead of 0.8, so the next frame calls again but no backlog builds up.
            if (timer.elapsed < timer.interval) continue;
            passed = timer.elapsed;
            // One call a frame at most; what is past the interval counts towards the next call.
            timer.elapsed = std::min(timer.elapsed - timer.interval, timer.interval);
        } else {
            passed = timer.elapsed;
            timer.elapsed = 0;
        }
        // A repeat of 2 runs with 2, 1 and 0 left, three calls in all.
        const bool last = timer.repeat == 0;
        if (!last && timer.repeat != kRepeatForever) --timer.repeat;
        KeepAlive hold(timer.keepAlive);
        // The callback may schedule timers and so move the contents of _timers, leaving `timer`
        // dangling. The copy keeps the function alive, and nothing reads `timer` after the call.
        auto fn = timer.fn;
        // Ended before its call, so that the callback can schedule the same key as a fresh timer.
        if (last) endTimer(i);
        (*fn)(passed);
    }
    --_updating;
    if (!_updating) compact();

    std::vector<std::function<void()>> functions;
    {
        std::lock_guard lock(_mainThreadMutex);
        // Swapped out so that they run without the lock: one may queue another, which waits for a
        // later update.
        functions.swap(_mainThreadFunctions);
    }
    for (auto& fn : functions) fn();
}

std::size_t Scheduler::timerCount() const {
    return _liveTimers;
}

}  // namespace engine
