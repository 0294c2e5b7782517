// One account plays on one link: its login on a second link ends the first, which is told why, after the features
// let go of the role, so that the newer link finds the role as the older one left it; and a link passes the key
// check once.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "protocol/messages/login_system/m_auth_key_toc.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/login_system/m_system_error_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "server/capture_session.h"
#include "server/core/local_server.h"
#include "server/core/protocol_glue.h"
#include "server/wire_role.h"

using namespace std::chrono_literals;
using namespace testing_server;

namespace {

class AccountLink : public ::testing::Test {
protected:
    void SetUp() override {
        server_testing::useSampleTables();
        admitWireRoles(local);
        ASSERT_TRUE(local.start());
    }
    void TearDown() override { local.stop(); }

    static proto::m_auth_key_toc keyCheck(WireClient& link, const std::string& account) {
        proto::m_auth_key_tos auth;
        auth.m_account = account;
        auth.m_key = kWireLineKey;
        sendMessage(link, auth);
        return server_testing::bodyAs<proto::m_auth_key_toc>(link.bodyNamed(proto::m_auth_key_toc::kName));
    }
    /// Waits until the requests sent before are handled.
    static void settle(WireClient& link) {
        sendMessage(link, proto::m_system_heartbeat_tos{});
        ASSERT_FALSE(link.bodyNamed(proto::m_system_heartbeat_toc::kName).empty());
    }

    server::LocalServer local{{.links = {.replacedTime = 300ms}}};
};

TEST_F(AccountLink, ASecondLoginEndsTheOlderLinkAndTheNewerFindsTheRoleAsTheOlderLeftIt) {
    WireClient first(local.game().port());
    const int roleId = enterAsNewRole(local, first, "twin");
    ASSERT_NE(roleId, 0);
    // Steps live in the world only: the older link's end stores where they led.
    for (int x = 19; x <= 21; ++x) {
        proto::m_move_walk_tos walk;
        walk.m_pos.m_tx = x;
        walk.m_pos.m_ty = 12;
        sendMessage(first, walk);
    }
    settle(first);

    WireClient second(local.game().port());
    ASSERT_TRUE(keyCheck(second, "twin").m_succ);
    // By the answer to the key check the older link has let go of the role.
    const auto saved = local.world().role(roleId);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->number("tx"), 21);
    const std::string told = first.bodyNamed(proto::m_system_error_toc::kName);
    ASSERT_FALSE(told.empty()) << "the older link is told why it ends";
    EXPECT_EQ(server_testing::bodyAs<proto::m_system_error_toc>(told).m_error, server::kLinkReplaced);
    EXPECT_TRUE(first.closedByServer(5s));

    proto::m_login_role_tos login;
    login.m_role_id = roleId;
    sendMessage(second, login);
    const auto role = server_testing::bodyAs<proto::m_login_role_toc>(second.bodyNamed(proto::m_login_role_toc::kName));
    ASSERT_TRUE(role.m_succ);
    EXPECT_EQ(role.m_role.m_attr.m_pos.m_tx, 21);
    proto::m_map_enter_tos enter;
    enter.m_map_id = role.m_role.m_attr.m_map_id;
    sendMessage(second, enter);
    const auto entered =
        server_testing::bodyAs<proto::m_map_enter_toc>(second.bodyNamed(proto::m_map_enter_toc::kName));
    EXPECT_EQ(entered.m_role.m_pos.m_tx, 21);
    for (const auto& other : entered.m_roles) EXPECT_NE(other.m_role_id, roleId) << "the role stands there once";
    EXPECT_TRUE(local.game().waitForSessions(1));
}

TEST_F(AccountLink, ALinkPassesTheKeyCheckOnce) {
    local.world().addAccount("bobby", "wirepass");
    WireClient link(local.game().port());
    ASSERT_NE(enterAsNewRole(local, link, "annie"), 0);
    // Its own account again, or another: the role it plays stays its account's.
    for (const char* account : {"annie", "bobby"}) {
        SCOPED_TRACE(account);
        EXPECT_FALSE(keyCheck(link, account).m_succ);
        settle(link);
    }
}

}  // namespace
