/*
 * Holds the process-wide services pointer, which starts at the default and falls back to it on
 * null, so gameServices() can dereference it unchecked.
 */
#include "features/services/game_services.h"

#include <cmath>
#include <limits>

namespace features {

namespace {
GameServices g_defaultServices;
GameServices* g_services = &g_defaultServices;
}  // namespace

GameServices& gameServices() {
    return *g_services;
}

void setGameServices(GameServices* services) {
    g_services = services ? services : &g_defaultServices;
}

int truncateToInt(double value) {
    // NaN fails both range comparisons, so it must leave before the cast, which is undefined for
    // it.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace features
