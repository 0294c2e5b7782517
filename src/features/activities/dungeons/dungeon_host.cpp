/*
 * Keeps a host pointer that is never null, so callers can use the returned reference without a
 * check.
 */
#include "features/activities/dungeons/dungeon_host.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"

namespace activities {

namespace {
DungeonHost g_default;
DungeonHost* g_host = &g_default;
}  // namespace

DungeonHost& dungeonHost() {
    return *g_host;
}

void setDungeonHost(DungeonHost* host) {
    g_host = host != nullptr ? host : &g_default;
}

}  // namespace activities
