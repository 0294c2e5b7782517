#include "platform/engine/action.h"

#include <algorithm>

#include "platform/engine/node.h"

namespace engine {

// --- Action manager ---------------------------------------------------------------------------------------------

ActionManager::Entry* ActionManager::find(const Node* target) {
    for (auto& entry : _entries) {
        if (entry.target == target) return &entry;
    }
    return nullptr;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (const auto& entry : _entries) {
        if (entry.target == target) return &entry;
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        _entries.push_back({target, {}, paused});
        entry = &_entries.back();
    } else if (entry->actions.empty()) {
        entry->paused = paused;  // an entry left by a node that is gone
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& entry : _entries) {
        auto it = std::find(entry.actions.begin(), entry.actions.end(), Ptr<Action>(action));
        if (it == entry.actions.end()) continue;
        Ptr<Action> held = *it;
        entry.actions.erase(it);
        held->stop();
        return;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    auto actions = std::move(entry->actions);
    entry->actions.clear();
    for (auto& action : actions) action->stop();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (auto& action : entry->actions) {
        if (action->getTag() == tag) {
            removeAction(action.get());
            return;
        }
    }
}

void ActionManager::removeAllActions() {
    for (auto& entry : _entries) removeAllActionsFromTarget(entry.target);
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
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].paused || _entries[i].actions.empty()) continue;
        Node* target = _entries[i].target;
        // Hold the node and its actions: an action may remove its node or stop itself.
        Ptr<Node> holdTarget(target->useCount() > 0 ? target : nullptr);
        const auto actions = _entries[i].actions;
        for (const auto& action : actions) {
            if (action->getTarget() != target) continue;  // stopped meanwhile
            action->step(dt);
            if (action->getTarget() == target && action->isDone()) removeAction(action.get());
        }
    }
    std::erase_if(_entries, [](const Entry& e) { return e.actions.empty(); });
}

}  // namespace engine
