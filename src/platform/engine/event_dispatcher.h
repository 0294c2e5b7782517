#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/types.h"

// Touches and keys. A one-by-one touch listener is tied to a node (scene-graph priority: the front-most node is
// asked first) or has a fixed priority. Every listener that answers began with true claims the touch and gets its
// moves and its end; a claiming listener that swallows (read at the moment it claims or moves) hides the touch, and
// its moves, from the listeners behind it. Every claimant hears the end. A cancelled touch arrives as an end unless the
// listener has a cancel callback. The mouse's left button is the finger with id 0.

namespace engine {

class Node;

/// One finger on the screen, in design coordinates.
class Touch : public iPtr {
public:
    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

private:
    friend class EventDispatcher;
    int _id = 0;
    Vec2 _location, _previous, _start;
};

/// What a callback is handed beside the touch or key; stopping it ends the dispatch of this event.
class Event {
public:
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    bool _stopped = false;
};

class EventListener : public iPtr {
public:
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    Node* getNode() const { return _node; }

protected:
    friend class EventDispatcher;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    bool _enabled = true;
    bool _registered = false;
    bool _listed = false;  // still in its dispatcher's list, registered or waiting to be dropped from it
    std::uint64_t _order = 0;
};

/// A touch listener that sees one touch at a time.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create() { return make<EventListenerTouchOneByOne>(); }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    /// May be changed at any time, also while a touch is held.
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

private:
    bool _swallow = false;
};

/// Key codes: SDL's keycodes (printable keys are their character; Escape 27, Return 13, Backspace 8).
using KeyCode = std::int32_t;

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create() { return make<EventListenerKeyboard>(); }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// The listener is asked in the node's place in the scene graph, and only while the node is running.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Fixed priorities below 0 are asked before the scene graph, above 0 after it; 0 is not allowed.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    /// Delivers a touch in design coordinates, as the window's events do.
    void dispatchTouch(TouchPhase phase, int id, Vec2 location);
    /// Ends every held touch as cancelled.
    void cancelAllTouches();
    void dispatchKey(KeyCode key, bool pressed);

    /// When off, no event is delivered.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// The number of touches held now.
    std::size_t activeTouchCount() const { return _touches.size(); }

private:
    struct Held {
        Ptr<Touch> touch;
        std::vector<Ptr<EventListenerTouchOneByOne>> claimants;
    };
    std::vector<Ptr<EventListener>> orderedTouchListeners();
    void add(EventListener* listener);
    /// Unregisters the listener; it leaves the list later, in one pass with the others that left.
    void forget(EventListener* listener);
    void dropForgotten(bool now);

    std::vector<Ptr<EventListener>> _listeners;
    /// The scene-graph listeners of each node: a screen of a thousand cells that closes forgets each cell's
    /// listeners without a walk over every listener of the game.
    std::unordered_map<Node*, std::vector<EventListener*>> _byNode;
    std::size_t _forgotten = 0;
    std::vector<Held> _touches;
    std::uint64_t _order = 0;
    bool _enabled = true;
};

}  // namespace engine
