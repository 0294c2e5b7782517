#pragma once

// A role of the local server played over a real link: its own account, logged in with the test line key, made and
// standing on a map, as a client leaves it before it plays.

#include <string>

#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "server/capture_session.h"
#include "server/core/local_server.h"
#include "server/wire_client.h"

namespace testing_server {

inline constexpr const char* kWireLineKey = "wire-role-line-key-0123";

/// Lets the local server's test line key in; before its start.
inline void admitWireRoles(server::LocalServer& local) {
    local.settings().testLineKey = kWireLineKey;
    local.settings().testLogin = true;
}

inline void sendMessage(WireClient& client, const nudol::Message& message) {
    nudol::ByteArray out;
    proto::encodeBody(message, out);
    client.sendBody(out.toString());
}

/// Makes the account, logs it in on the client, makes its role and has it enter the map: the role's id, 0 when a
/// step failed.
inline int enterAsNewRole(server::LocalServer& local, WireClient& client, const std::string& account, int map = 10101) {
    local.world().addAccount(account, "wirepass");
    proto::m_auth_key_tos auth;
    auth.m_account = account;
    auth.m_key = kWireLineKey;
    sendMessage(client, auth);
    proto::m_login_create_role_tos create;
    create.m_role_name = account;
    create.m_category = 1;
    create.m_sex = 1;
    sendMessage(client, create);
    const std::string made = client.bodyNamed(proto::m_login_create_role_toc::kName);
    if (made.empty()) return 0;
    const auto role = server_testing::bodyAs<proto::m_login_create_role_toc>(made);
    if (!role.m_succ) return 0;
    proto::m_login_role_tos login;
    login.m_role_id = role.m_role.m_role_id;
    sendMessage(client, login);
    proto::m_map_enter_tos enter;
    enter.m_map_id = map;
    sendMessage(client, enter);
    return client.bodyNamed(proto::m_map_enter_toc::kName).empty() ? 0 : role.m_role.m_role_id;
}

}  // namespace testing_server
