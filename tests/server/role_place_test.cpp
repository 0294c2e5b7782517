// Where a role stands across its links and the server's restarts: the place it walked to is stored when its link
// ends and comes back at the next login, and a role saved without a place starts where new roles start.

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_auth_key_toc.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "protocol/messages/map_fight/m_map_change_map_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "server/capture_session.h"
#include "server/core/local_server.h"
#include "server/core/protocol_glue.h"
#include "server/handlers/play_road.h"
#include "server/wire_client.h"
#include "support/common/temp_folder.h"

namespace {

constexpr const char* kLineKey = "line-key-for-the-test";
constexpr const char* kAccount = "wanderer";

/// A game link that reads on until the reply it waits for.
class Link {
public:
    explicit Link(std::uint16_t port) : _client(port) {}
    void send(const nudol::Message& m) {
        nudol::ByteArray out;
        proto::encodeBody(m, out);
        _client.sendBody(out.toString());
    }
    template <class M>
    M next() {
        for (std::string body = _client.nextBody(); !body.empty(); body = _client.nextBody())
            if (server_testing::nameOfBody(body) == M::kName) return server::receivedAs<M>(body);
        ADD_FAILURE() << "no " << M::kName;
        return M{};
    }

private:
    testing_server::WireClient _client;
};

struct Place {
    int map = 0;
    int x = 0;
    int y = 0;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << p.map << " (" << p.x << ", " << p.y << ")";
}

class RolePlace : public ::testing::Test {
protected:
    void SetUp() override { server_testing::useSampleTables(); }

    std::unique_ptr<server::LocalServer> start() {
        server::LocalServer::Options options;
        options.dataFolder = data.string();
        auto local = std::make_unique<server::LocalServer>(options);
        local->settings().testLineKey = kLineKey;
        local->settings().testLogin = true;
        local->world().setClock([this] { return static_cast<std::int64_t>(std::time(nullptr)) + later; });
        EXPECT_TRUE(local->start());
        local->world().addAccount(kAccount, "a password");
        return local;
    }

    /// The key check, the role made when there is none yet, and its login: where the role login puts it.
    Place logIn(Link& link) {
        proto::m_auth_key_tos auth;
        auth.m_account = kAccount;
        auth.m_key = kLineKey;
        link.send(auth);
        EXPECT_TRUE(link.next<proto::m_auth_key_toc>().m_succ);
        if (roleId == 0) {
            proto::m_login_create_role_tos make;
            make.m_role_name = "Wanderer";
            make.m_category = 1;
            make.m_sex = 1;
            link.send(make);
            roleId = link.next<proto::m_login_create_role_toc>().m_role.m_role_id;
        }
        proto::m_login_role_tos login;
        login.m_role_id = roleId;
        link.send(login);
        const auto attr = link.next<proto::m_login_role_toc>().m_role.m_attr;
        return {attr.m_map_id, attr.m_pos.m_tx, attr.m_pos.m_ty};
    }
    /// Enters the map the role stands on: where the map puts it.
    Place enter(Link& link, int map) {
        proto::m_map_enter_tos entry;
        entry.m_map_id = map;
        link.send(entry);
        const auto reply = link.next<proto::m_map_enter_toc>();
        EXPECT_TRUE(reply.m_succ);
        return {reply.m_map_id, reply.m_role.m_pos.m_tx, reply.m_role.m_pos.m_ty};
    }
    static void step(Link& link, int x, int y) {
        proto::m_move_walk_tos walk;
        walk.m_pos.m_tx = x;
        walk.m_pos.m_ty = y;
        link.send(walk);
    }
    /// What the database holds of the role, read beside the running server.
    std::optional<Place> saved() const {
        server::World file(data.string());
        if (!file.load()) return std::nullopt;
        const auto role = file.role(roleId);
        if (!role || !role->numbers.contains("map")) return std::nullopt;
        return Place{static_cast<int>(role->number("map")), static_cast<int>(role->number("tx")),
                     static_cast<int>(role->number("ty"))};
    }

    mirewood_test::TempFolder folder{"mirewood-role-place"};
    std::filesystem::path data = folder.path();  // the server's saved state
    int roleId = 0;
    std::atomic<int> later = 0;  // seconds the server's clock runs ahead
};

TEST_F(RolePlace, AWalkedRoleComesBackWhereItStoodAfterItsLinkEndsAndTheServerRestarts) {
    struct Case {
        const char* what;
        std::function<void(Link&)> walk;
        Place expected;
    };
    const std::vector<Case> cases{
        {"a walk on the birth map",
         [](Link& link) {
             for (int x = 19; x <= 23; ++x) step(link, x, 12);
         },
         {10101, 23, 12}},
        {"through the jump point into the field and on",
         [this](Link& link) {
             // Some seconds later, far enough for a walk round the wall to the jump point.
             later = 10;
             step(link, 33, 14);
             proto::m_map_change_map_tos jump;
             jump.m_map_id = 10102;
             jump.m_tx = 34;
             jump.m_ty = 14;
             link.send(jump);
             EXPECT_TRUE(link.next<proto::m_map_change_map_toc>().m_succ);
             enter(link, 10102);
             step(link, 5, 22);
             step(link, 6, 23);
         },
         {10102, 6, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data = folder / c.what;  // a server of its own for each case
        std::filesystem::create_directories(data);
        roleId = 0;
        auto local = start();
        {
            Link link(local->game().port());
            const Place born = logIn(link);
            EXPECT_EQ(enter(link, born.map), born);
            c.walk(link);
            // A heartbeat's reply says the steps before it were taken.
            link.send(proto::m_system_heartbeat_tos{});
            link.next<proto::m_system_heartbeat_toc>();
        }
        // The link is gone: its end stores the place, while the server still runs.
        ASSERT_TRUE(local->game().waitForNoSessions());
        EXPECT_EQ(saved(), c.expected);
        local->stop();

        local = start();
        Link link(local->game().port());
        EXPECT_EQ(logIn(link), c.expected);
        EXPECT_EQ(enter(link, c.expected.map), c.expected);
        local->stop();
    }
}

TEST_F(RolePlace, ARoleSavedWithoutAPlaceStartsWhereNewRolesStart) {
    {
        auto local = start();
        roleId = local->world().createRole(kAccount, "Elder");
        local->world().updateRole(roleId, [](server::Role& role) { role.numbers["level"] = 4; });
        local->stop();
    }
    auto local = start();
    Link link(local->game().port());
    const Place birth{server::kBirthMapId, server::kBirthX, server::kBirthY};
    EXPECT_EQ(logIn(link), birth);
    EXPECT_EQ(enter(link, birth.map), birth);
}

}  // namespace
