/*
 * Collects the features' install functions and replays them, in registration order, on a handler
 * set.
 */
#include "server/core/handlers.h"

#include <vector>

#include "server/core/world.h"

namespace server {

namespace {

std::vector<void (*)(HandlerSet&)>& installers() {
    // Built on first use, as registrations at namespace scope may run before this file's statics.
    static std::vector<void (*)(HandlerSet&)> list;
    return list;
}

}  // namespace

store::Database& Request::db() const {
    return world.database();
}

FeatureHandlers::FeatureHandlers(void (*install)(HandlerSet&)) {
    installers().push_back(install);
}

void FeatureHandlers::installAll(HandlerSet& set) {
    for (auto install : installers()) install(set);
}

}  // namespace server
