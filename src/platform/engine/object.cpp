#include "platform/engine/object.h"

#include <vector>

namespace engine {

namespace {

std::vector<Ptr<iPtr>>& pool() {
    static std::vector<Ptr<iPtr>> objects;
    return objects;
}

}  // namespace

void autoreleaseObject(iPtr* object) {
    if (object) pool().emplace_back(object);
}

void drainAutoreleasePool() {
    // Releasing may destroy objects whose destructors autorelease new ones: those wait for the next drain.
    std::vector<Ptr<iPtr>> objects;
    objects.swap(pool());
    objects.clear();
}

}  // namespace engine
