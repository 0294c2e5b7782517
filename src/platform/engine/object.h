#pragma once

#include <utility>

#include "platform/engine/types.h"

// New engine objects start in the autorelease pool: the pool holds one reference until the end of the frame, so a
// freshly made node, action or listener that nobody keeps is let go then, and one that was added somewhere lives on.

namespace engine {

/// Puts one reference to the object into the current frame's pool; returns the object.
void autoreleaseObject(iPtr* object);

/// Lets go of every object in the pool; the director does this at the end of each frame.
void drainAutoreleasePool();

/// Makes a T, puts it into the pool and returns it; a plain pointer that is safe until the frame ends.
template <class T, class... Args>
T* make(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    autoreleaseObject(object);
    return object;
}

/// Makes a T, runs its `init(args...)` and returns it in the pool; null when init fails.
template <class T, class... Args>
T* makeInit(Args&&... args) {
    T* object = make<T>();
    return object->init(std::forward<Args>(args)...) ? object : nullptr;
}

}  // namespace engine
