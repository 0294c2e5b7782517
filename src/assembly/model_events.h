#pragma once

#include <memory>

// The models' calls on the world and the HUD: the own role's effects and widgets, the bag's copy of the money, the
// red dots of friends, family and maids, the chat strip, and the goods fly-in of the needles. Each call finds the HUD
// and the own character when they exist and does nothing when they don't. Made once; its end takes them back.

namespace assembly {

class ModelEvents {
public:
    ModelEvents();
    ~ModelEvents();
    ModelEvents(const ModelEvents&) = delete;
    ModelEvents& operator=(const ModelEvents&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

}  // namespace assembly
