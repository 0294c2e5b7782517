/*
 * Keeps an unowned pointer to the installed HUD and falls back to a static default while it is
 * null.
 */
#include "world/core/world_hud.h"

namespace {
XWorldHud defaultHud;
XWorldHud* installed = nullptr;
}  // namespace

XWorldHud& worldHud() {
    return installed ? *installed : defaultHud;
}

void setWorldHud(XWorldHud* hud) {
    installed = hud;
}

XWorldSettings& worldSettings() {
    static XWorldSettings settings;
    return settings;
}
