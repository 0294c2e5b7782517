/*
 * Holds the world pointer, which falls back to a built-in default, never null.
 */
#include "features/character/character_world.h"

namespace {
XCharacterWorld g_default;
XCharacterWorld* g_world = &g_default;
}  // namespace

XCharacterWorld& characterWorld() {
    return *g_world;
}

void setCharacterWorld(XCharacterWorld* world) {
    g_world = world ? world : &g_default;
}
