#include "ui/tap_guard.h"

#include <cmath>

#include "foundation/time_utils.h"

namespace {

/// Where and when (milliseconds of the wall clock) the last click, or the last tap of its chain, ended, and what was
/// clicked (only compared, never followed).
struct LastClick {
    bool known = false;
    std::int64_t millis = 0;
    engine::Vec2 place;
    const void* owner = nullptr;
};
LastClick g_lastClick;

bool isRepeat(engine::Vec2 place, const void* owner, bool takesQuickTaps) {
    if (!g_lastClick.known) return false;
    if (takesQuickTaps && g_lastClick.owner == owner) return false;
    const std::int64_t since = CurrentTimeMillis() - g_lastClick.millis;
    // A clock set back is no double tap.
    return since >= 0 && since < XTapGuard::kMillis && std::fabs(place.x - g_lastClick.place.x) <= XTapGuard::kReach &&
           std::fabs(place.y - g_lastClick.place.y) <= XTapGuard::kReach;
}

void renew(engine::Vec2 place) {
    g_lastClick.millis = CurrentTimeMillis();
    g_lastClick.place = place;
}

}  // namespace

bool XTapGuard::began(engine::Vec2 place, const void* owner, bool takesQuickTaps) {
    _dropping = isRepeat(place, owner, takesQuickTaps);
    if (_dropping) {
        renew(place);
    } else {
        forget();
    }
    return _dropping;
}

bool XTapGuard::ended(engine::Vec2 place) {
    if (!_dropping) return false;
    _dropping = false;
    if (g_lastClick.known) renew(place);
    return true;
}

void XTapGuard::clicked(engine::Vec2 place, const void* owner) {
    g_lastClick = {true, CurrentTimeMillis(), place, owner};
}

void XTapGuard::forget() {
    g_lastClick = {};
}
