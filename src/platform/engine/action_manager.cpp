/*
 * Keeps the running actions of each node in an entry and steps them in update(). Entries lie in
 * the vector _entries, while _index maps a node to its place there, so the two must change
 * together. Removing actions only empties an entry; update() alone takes entries out, after its
 * stepping loop, so places stay good while actions run and add or remove others.
 */
#include "platform/engine/action.h"

#include <algorithm>

#include "platform/engine/node.h"

namespace engine {

// --- Action manager ---------------------------------------------------------------------------------------------

ActionManager::Entry* ActionManager::find(const Node* target) {
    // The pointer leads into _entries: it holds only until an entry is added or update() closes
    // the gaps, so don't keep it across a call that runs an action.
    const auto it = _index.find(target);
    return it == _index.end() ? nullptr : &_entries[it->second];
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    const auto it = _index.find(target);
    return it == _index.end() ? nullptr : &_entries[it->second];
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        _index.emplace(target, _entries.size());
        _entries.push_back({target, {}, paused});
        entry = &_entries.back();
    } else if (entry->actions.empty()) {
        entry->paused = paused;  // an entry left by a node that is gone
    }
    entry->actions.emplace_back(action);
    // Started last: whatever this call adds may reallocate _entries and leave entry dangling.
    action->startWithTarget(target);
}

bool ActionManager::removeFrom(Entry& entry, Action* action) {
    auto it = std::find(entry.actions.begin(), entry.actions.end(), Ptr<Action>(action));
    if (it == entry.actions.end()) return false;
    // The entry may own the last reference, so held keeps the action alive past erase() for
    // stop().
    Ptr<Action> held = *it;
    entry.actions.erase(it);
    held->stop();
    return true;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // A running action is in its node's entry; one stopped by hand may be in any.
    if (Entry* entry = find(action->getTarget()); entry && removeFrom(*entry, action)) return;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (removeFrom(_entries[i], action)) return;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // Moved out first, so that stop() may add or remove actions of this node without disturbing
    // the loop.
    auto actions = std::move(entry->actions);
    entry->actions.clear();
    for (auto& action : actions) action->stop();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (auto& action : entry->actions) {
        if (action->getTag() == tag) {
            // This changes the vector the loop walks, so the return has to follow at once.
            removeAction(action.get());
            return;
        }
    }
}

void ActionManager::removeAllActions() {
    // By place: stopping an action may add entries.
    for (std::size_t i = 0; i < _entries.size(); ++i) removeAllActionsFromTarget(_entries[i].target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Entry* entry = find(target)) {
        for (const auto& action : entry->actions) {
            if (action->getTag() == tag) return action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    return entry ? entry->actions.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    // Walked by place and looked up afresh, since a step may add entries and move the vector. An
    // entry added meanwhile is still reached in this pass.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].paused || _entries[i].actions.empty()) continue;
        Node* target = _entries[i].target;
        // Hold the node and its actions: an action may remove its node or stop itself.
        Ptr<Node> holdTarget(target->useCount() > 0 ? target : nullptr);
        _stepping.assign(_entries[i].actions.begin(), _entries[i].actions.end());
        for (const auto& action : _stepping) {
            if (action->getTarget() != target) continue;  // stopped meanwhile
            action->step(dt);
            if (action->getTarget() == target && action->isDone()) removeAction(action.get());
        }
    }
    // Entries left without actions go; those after them move up, in order, and the index follows.
    std::size_t kept = 0;
    // With entries A, B and C and B empty, A stays at 0, B leaves the index, C moves from 2 to 1
    // and its index becomes 1; kept ends at 2 and the tail is cut there.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].actions.empty()) {
            _index.erase(_entries[i].target);
            continue;
        }
        if (kept != i) {
            _entries[kept] = std::move(_entries[i]);
            _index[_entries[kept].target] = kept;
        }
        ++kept;
    }
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(kept), _entries.end());
    _stepping.clear();
}

}  // namespace engine
