/*
 * Holds the single host pointer, which starts at a built-in default and so is never null.
 */
#include "features/activities/welfare/welfare_host.h"

namespace activities {

namespace {
WelfareHost g_default;
WelfareHost* g_host = &g_default;
}  // namespace

WelfareHost& welfareHost() {
    return *g_host;
}

void setWelfareHost(WelfareHost* host) {
    g_host = host != nullptr ? host : &g_default;
}

}  // namespace activities
