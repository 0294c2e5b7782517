#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "foundation/byte_array.h"
#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_auth_key_toc.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "server/core/local_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/login_keys.h"
#include "server/wire_client.h"

// Another player beside the game in a journey: a bare game link that logs in with a new role, enters the map and
// waits for named replies, skipping whatever else the server pushes.

namespace mirewood_test {

/// Who the other player is: its account, its new role, and what the journey sets on the role before it logs in.
struct OtherRole {
    std::string account = "bo";
    std::string name = "Linbo";
    int category = 1;
    int sex = 1;
    std::function<void(server::Role&)> prepare;
};

class OtherPlayer {
public:
    OtherPlayer(server::LocalServer& local, const std::string& account, const std::string& roleName)
        : OtherPlayer(local, OtherRole{.account = account, .name = roleName}) {}
    OtherPlayer(server::LocalServer& local, const OtherRole& who) : _link(local.game().port()) {
        const std::string& account = who.account;
        local.world().addAccount(account, account + "-password");
        proto::m_auth_key_tos auth;
        auth.m_account = account;
        auth.m_key = server::loginKeys(local.world()).issueLineKey(account, local.world().now());
        proof = "account=" + account + "&key=" + auth.m_key;
        send(auth);
        EXPECT_TRUE(next<proto::m_auth_key_toc>().m_succ);
        proto::m_login_create_role_tos make;
        make.m_role_name = who.name;
        make.m_category = who.category;
        make.m_sex = who.sex;
        send(make);
        const auto made = next<proto::m_login_create_role_toc>();
        EXPECT_TRUE(made.m_succ) << made.m_reason;
        roleId = made.m_role.m_role_id;
        proof += "&role_id=" + std::to_string(roleId);
        if (who.prepare) local.world().updateRole(roleId, who.prepare);
        proto::m_login_role_tos login;
        login.m_role_id = roleId;
        send(login);
        const auto in = next<proto::m_login_role_toc>();
        EXPECT_TRUE(in.m_succ) << in.m_reason;
        proto::m_map_enter_tos map;
        map.m_map_id = 10101;
        send(map);
        entered = next<proto::m_map_enter_toc>();
        EXPECT_TRUE(entered.m_succ);
    }
    void send(const nudol::Message& m) {
        nudol::ByteArray out;
        proto::encodeBody(m, out);
        _link.sendBody(out.toString());
    }
    /// The next message of the class that the test wants (any, without a test); the others on the way are dropped.
    /// The server's thread answers in its turn: on a machine loaded far past its cores a reply took over 5 s, so the
    /// wait is long; a reply that never comes within it fails the test, however much else the server pushes
    /// meanwhile (others walking on the map).
    template <class M>
    M next(const std::function<bool(const M&)>& wanted = {},
           std::chrono::steady_clock::duration wait = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            const auto body = left.count() > 0 ? _link.nextBody(left) : std::string{};
            if (body.empty()) {
                ADD_FAILURE() << "no " << M::kName;
                return M{};
            }
            nudol::ByteArray in;
            in.setData(body.data(), static_cast<int>(body.size()));
            in.resetIndex();
            if (proto::readRecordName(in) != M::kName) continue;
            auto message = server::receivedAs<M>(body);
            if (!wanted || wanted(message)) return message;
        }
    }

    /// Drops what the server pushed so far without waiting; false when it closed the link.
    bool skipArrived() { return _link.skipArrived(); }

    int roleId = 0;
    /// The form fields that prove this player's game link to the web services (the accounts here need no encoding).
    std::string proof;
    proto::m_map_enter_toc entered;

private:
    testing_server::WireClient _link;
};

}  // namespace mirewood_test
