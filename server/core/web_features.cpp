/*
 * Keeps one process-wide list of install functions and runs them in the order they registered.
 */
#include "server/core/web_features.h"

#include <vector>

namespace server {

namespace {

std::vector<void (*)(LocalServer&)>& installers() {
    // Made on first use, so registration works whatever order the source files' globals are
    // initialised in.
    static std::vector<void (*)(LocalServer&)> list;
    return list;
}

}  // namespace

WebFeatures::WebFeatures(void (*install)(LocalServer&)) {
    installers().push_back(install);
}

void WebFeatures::installAll(LocalServer& server) {
    for (auto install : installers()) install(server);
}

}  // namespace server
