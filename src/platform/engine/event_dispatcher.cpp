/*
 * Keeps the listeners and delivers touches and keys to them. Both ways of adding end in one list
 * that holds the references, while a second table, by node, holds plain pointers for finding a
 * node's own listeners. Removal has two steps: a listener is marked as unregistered at once and
 * leaves the list later, so the delivering code checks the mark before it calls. A began works out
 * the asking order anew and records who claimed the touch; the later phases go by that record and
 * do not read the list.
 */
#include "platform/engine/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "platform/engine/scene.h"

namespace engine {

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::add(EventListener* listener) {
    // A listener forgotten and added again before its old place was dropped takes a new place at the end.
    if (listener->_listed) dropForgotten(true);
    listener->_registered = true;
    listener->_listed = true;
    // Grows with each add and breaks ties: of two listeners with fixed priority 5, the one added
    // first is asked first.
    listener->_order = ++_order;
    _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->_registered) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    node->markHasListeners();
    // These are plain pointers. The reference in _listeners keeps the listener alive, so it must
    // leave this table before it leaves the list.
    _byNode[node].push_back(listener);
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // The sign of the priority picks the side of the scene graph, and 0 has no side.
    if (!listener || listener->_registered || priority == 0) return;
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    add(listener);
}

// Callers take the listener out of _byNode first, because the node that leads to its entry is
// cleared here. _listed stays true until the list itself lets go.
void EventDispatcher::forget(EventListener* listener) {
    listener->_registered = false;
    listener->_node = nullptr;
    ++_forgotten;
}

// Without now, the pass waits for at least 64 forgotten entries that make up at least half of the
// list. With 64 forgotten among 100 it runs, since 128 is not below 100; among 200 it waits until
// 100 are forgotten.
void EventDispatcher::dropForgotten(bool now) {
    // In one pass once they are many, so that removing n listeners one by one is not n walks over the list.
    if (_forgotten == 0 || (!now && (_forgotten < 64 || _forgotten * 2 < _listeners.size()))) return;
    std::erase_if(_listeners, [](const Ptr<EventListener>& l) {
        if (l->_registered) return false;
        l->_listed = false;
        return true;
    });
    _forgotten = 0;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered || !listener->_listed) return;
    if (listener->_node) {
        if (auto it = _byNode.find(listener->_node); it != _byNode.end()) {
            std::erase(it->second, listener);
            if (it->second.empty()) _byNode.erase(it);
        } else {
            return;  // a scene-graph listener of another dispatcher
        }
    } else if (std::find(_listeners.begin(), _listeners.end(), Ptr<EventListener>(listener)) == _listeners.end()) {
        // A fixed-priority listener that is not in this list is registered elsewhere, so its marks
        // are left alone.
        return;
    }
    forget(listener);
    dropForgotten(false);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    auto it = _byNode.find(node);
    if (it == _byNode.end()) return;
    // Moved out first, because erasing the entry destroys the vector that the loop below walks.
    const auto listeners = std::move(it->second);
    _byNode.erase(it);
    for (auto* listener : listeners) forget(listener);
    dropForgotten(false);
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& listener : _listeners) {
        listener->_registered = false;
        listener->_listed = false;
        listener->_node = nullptr;
    }
    _listeners.clear();
    _byNode.clear();
    _forgotten = 0;
    // Held touches are dropped without a cancel callback; their later moves and ends find no
    // record and are ignored.
    _touches.clear();
}

namespace {

// The nodes in drawing order: children of negative z, the node, the other children.
void collectInDrawingOrder(Node* node, const std::unordered_map<Node*, std::vector<EventListener*>>& wanted,
                           std::vector<EventListener*>& out) {
    // The two loops below need the children of negative z to stand first. For children of z -2, 0
    // and 3 the order collected is -2, the node itself, 0, 3, and the caller reads it backwards.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectInDrawingOrder(children[i].get(), wanted, out);
    }
    if (auto it = wanted.find(node); it != wanted.end()) {
        // Several listeners on one node: the one added last is asked first, as if drawn on top.
        out.insert(out.end(), it->second.begin(), it->second.end());
    }
    for (; i < children.size(); ++i) collectInDrawingOrder(children[i].get(), wanted, out);
}

}  // namespace

// Builds the asking order for one began: negative priorities, the scene graph from front to back,
// positive priorities. It returns references, so a listener that a callback removes still exists
// while the caller's loop goes on.
std::vector<Ptr<EventListener>> EventDispatcher::orderedTouchListeners() {
    std::vector<EventListener*> before, after, graph;
    std::unordered_map<Node*, std::vector<EventListener*>> byNode;
    for (auto& listener : _listeners) {
        if (!listener->_registered || !dynamic_cast<EventListenerTouchOneByOne*>(listener.get())) continue;
        if (listener->_node) {
            byNode[listener->_node].push_back(listener.get());
        } else if (listener->_fixedPriority < 0) {
            before.push_back(listener.get());
        } else {
            after.push_back(listener.get());
        }
    }
    const auto byPriority = [](EventListener* a, EventListener* b) {
        return a->_fixedPriority != b->_fixedPriority ? a->_fixedPriority < b->_fixedPriority : a->_order < b->_order;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);
    // The walk over the whole scene is spared when no touch listener is tied to a node. Listeners
    // on nodes outside the running scene are never reached by it, so they are not asked.
    if (!byNode.empty()) {
        if (Scene* scene = Director::getInstance()->getRunningScene()) collectInDrawingOrder(scene, byNode, graph);
    }
    std::vector<Ptr<EventListener>> ordered;
    ordered.reserve(before.size() + graph.size() + after.size());
    for (auto* l : before) ordered.emplace_back(l);
    // The front-most node, drawn last, is asked first.
    for (auto it = graph.rbegin(); it != graph.rend(); ++it) {
        if ((*it)->_node && (*it)->_node->isRunning()) ordered.emplace_back(*it);
    }
    for (auto* l : after) ordered.emplace_back(l);
    return ordered;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    if (!_enabled) return;
    if (phase == TouchPhase::Began) {
        // A began for a finger still held ends the old touch first.
        if (std::any_of(_touches.begin(), _touches.end(), [&](const Held& h) { return h.touch->getId() == id; })) {
            dispatchTouch(TouchPhase::Cancelled, id, location);
        }
        Held held;
        held.touch = make<Touch>();
        held.touch->_id = id;
        held.touch->_location = held.touch->_previous = held.touch->_start = location;
        // One event is shared by the listeners asked, so a stop set by one of them is seen after
        // its callback.
        Event event;
        for (auto& listener : orderedTouchListeners()) {
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
            // The order was fixed before the first callback ran, so a listener removed or disabled
            // by an earlier callback is caught here.
            if (!touchListener->_registered || !touchListener->isEnabled() || !touchListener->onTouchBegan) continue;
            // Hold the node: a began callback may remove it.
            Ptr<Node> node(touchListener->_node && touchListener->_node->useCount() > 0 ? touchListener->_node
                                                                                        : nullptr);
            if (touchListener->onTouchBegan(held.touch.get(), &event)) {
                held.claimants.emplace_back(touchListener);
                if (touchListener->isSwallowTouches()) break;
            }
            // Checked after the claim is recorded: a listener that returns true and also stops the
            // event still gets the rest of the touch.
            if (event.isStopped()) break;
        }
        // A touch that nobody claimed leaves no record, so its moves and its end return early
        // below.
        if (!held.claimants.empty()) _touches.push_back(std::move(held));
        return;
    }

    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Held& h) { return h.touch->getId() == id; });
    if (it == _touches.end()) return;
    // A copy, because a callback may start or end touches and so move or destroy the entry in
    // _touches. The Touch itself is shared by both, so the positions set below last until the next
    // move.
    Held held = *it;
    // Erased before the callbacks run, so that they no longer count this touch as held and may
    // begin a new one with the same id.
    if (phase != TouchPhase::Moved) _touches.erase(it);
    held.touch->_previous = held.touch->_location;
    held.touch->_location = location;
    Event event;
    for (auto& claimant : held.claimants) {
        if (!claimant->_registered) continue;
        Ptr<Node> node(claimant->_node && claimant->_node->useCount() > 0 ? claimant->_node : nullptr);
        // A disabled claimant is not called, but its swallow flag still hides a move from the
        // claimants after it.
        if (claimant->isEnabled()) {
            switch (phase) {
                case TouchPhase::Moved:
                    if (claimant->onTouchMoved) claimant->onTouchMoved(held.touch.get(), &event);
                    break;
                case TouchPhase::Ended:
                    if (claimant->onTouchEnded) claimant->onTouchEnded(held.touch.get(), &event);
                    break;
                case TouchPhase::Cancelled:
                    // Listeners without a cancel callback see the cancel as an end.
                    if (claimant->onTouchCancelled) {
                        claimant->onTouchCancelled(held.touch.get(), &event);
                    } else if (claimant->onTouchEnded) {
                        claimant->onTouchEnded(held.touch.get(), &event);
                    }
                    break;
                // Began has returned above; the case is here so that the switch names all phases.
                case TouchPhase::Began:
                    break;
            }
        }
        // The swallow flag counts as it stands now: it may have been set during the touch. Every claimant hears
        // the end of its touch, so that none is left waiting for it.
        if (phase == TouchPhase::Moved && (claimant->isSwallowTouches() || event.isStopped())) break;
    }
}

void EventDispatcher::cancelAllTouches() {
    // Ids and positions are copied first, since each dispatch below erases from _touches.
    std::vector<std::pair<int, Vec2>> held;
    for (const auto& h : _touches) held.emplace_back(h.touch->getId(), h.touch->getLocation());
    for (const auto& [id, location] : held) dispatchTouch(TouchPhase::Cancelled, id, location);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!_enabled) return;
    // Keys go out in the order of adding; neither priority nor place in the scene counts. The copy
    // holds references and stays valid when a callback adds or removes listeners.
    std::vector<Ptr<EventListener>> listeners;
    for (auto& listener : _listeners) {
        if (dynamic_cast<EventListenerKeyboard*>(listener.get())) listeners.push_back(listener);
    }
    Event event;
    for (auto& listener : listeners) {
        auto* keyboard = static_cast<EventListenerKeyboard*>(listener.get());
        if (!keyboard->_registered || !keyboard->isEnabled()) continue;
        // A listener with no node has nothing that must be running, so it passes.
        if (keyboard->_node && !keyboard->_node->isRunning()) continue;
        Ptr<Node> node(keyboard->_node && keyboard->_node->useCount() > 0 ? keyboard->_node : nullptr);
        const auto& fn = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (fn) fn(key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
