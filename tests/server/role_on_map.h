#pragma once

// A role of the local server's world for the handler tests: the sample tables and every feature's handlers, the
// role "ann" standing on tile (10, 10) of map 10102 with a session of its own, the clock held by the test, and the
// requests and bag changes the tests make.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "server/capture_session.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/item_store.h"
#include "server/handlers/world_state.h"

namespace server_testing {

/// Lets the role's next step reach any walkable tile of its map, as if it had walked there for a minute: the tests
/// skip the walk between the places they play at.
inline void skipTheWalk(server::World& world, int roleId) {
    auto& w = server::world_sim::mapWorld(world);
    std::lock_guard lock(w.mutex);
    if (const auto it = w.players.find(roleId); it != w.players.end()) it->second.placedAt = world.now() - 60;
}

class RoleOnMap : public ::testing::Test {
protected:
    /// `numbers` are the role's besides its place (its level, its class).
    explicit RoleOnMap(const std::map<std::string, std::int64_t>& numbers) {
        useSampleTables();
        world.setClock([this] { return clock; });
        server::FeatureHandlers::installAll(handlers);
        roleId = world.createRole("ann", "Ann");
        world.updateRole(roleId, [&](server::Role& role) {
            role.numbers["map"] = 10102;
            role.numbers["tx"] = 10;
            role.numbers["ty"] = 10;
            for (const auto& [key, value] : numbers) role.numbers[key] = value;
        });
        session.account = "ann";
        session.roleId = roleId;
    }

    void request(const nudol::Message& message) { callHandler(handlers, world, session, message); }
    void enter() {
        proto::m_map_enter_tos entry;
        entry.m_map_id = 10102;
        request(entry);
    }
    void stepTo(server::world_sim::Tile tile) {
        skipTheWalk(world, roleId);
        proto::m_move_walk_tos walk;
        walk.m_pos.m_tx = tile.x;
        walk.m_pos.m_ty = tile.y;
        request(walk);
    }
    void changeStore(const std::function<void(server::ItemStore&)>& change) {
        world.updateRole(roleId, [&](server::Role& role) {
            auto store = server::ItemStore::load(role);
            change(store);
            store.save(role);
        });
    }
    server::ItemStore store() const { return server::ItemStore::load(*world.role(roleId)); }

    std::int64_t clock = 1'772'874'300;
    server::World world;
    CaptureSession session;
    server::HandlerSet handlers;
    int roleId = 0;
};

}  // namespace server_testing
