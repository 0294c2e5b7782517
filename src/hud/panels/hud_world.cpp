/*
 * Keeps one pointer to the installed world and falls back to a default object, so callers of
 * current() need no null check.
 */
#include "hud/panels/hud_world.h"

#include "app/core/login_info.h"
#include "foundation/time_utils.h"

namespace {
XHudWorld* installed = nullptr;
}  // namespace

XHudWorld& XHudWorld::current() {
    static XHudWorld none;
    return installed ? *installed : none;
}

void XHudWorld::install(XHudWorld* world) {
    installed = world;
}

// Integer division drops the milliseconds: 1999 gives 1.
std::int64_t XHudWorld::serverTime() const {
    return CurrentTimeMillis() / 1000;
}

std::string XHudWorld::serverName() const {
    return XLoginInfo::Instance()->_server.name;
}
