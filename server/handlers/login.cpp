// The login module of the game link: the key check that opens a link (the line key from the game-key service, or
// the installation's test line key), the account's role list and role creation. Nothing else is answered before
// the key check has passed, and a link passes it once: when its account passes it on another link, the game server
// ends this one.

#include <mutex>

#include "protocol/messages/login_system/m_auth_key_toc.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_get_role_list_toc.h"
#include "protocol/messages/login_system/m_login_get_role_list_tos.h"
#include "protocol/messages/shared_records/p_role_account_info.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/handlers/login_keys.h"
#include "server/handlers/player_text.h"

namespace server {

namespace {

constexpr const char* kLoginExpired = "Your login has expired. Please log in again.";
constexpr const char* kNotLoggedIn = "Please log in first.";
constexpr const char* kLoggedIn = "This link is logged in already.";
constexpr const char* kNameTaken = "That name is taken. Please choose another.";
constexpr const char* kNameRefused = "That name can't be used. Please choose another.";
constexpr const char* kBadCategory = "Please choose a school.";

/// One per ASCII character, two per other character, as the client counts a name.
int weightedLength(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            count += 1;
        } else if ((c & 0xC0) != 0x80) {
            count += 2;
        }
    }
    return count;
}

// Twelve of the client's units are at most twelve characters of three bytes each.
constexpr std::size_t kNameBytes = 36;

bool acceptableName(const std::string& name) {
    if (name.find(' ') != std::string::npos || !acceptablePlayerText(name, kNameBytes)) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || (u & 0xF8) == 0xF0) return false;  // controls, four-byte characters
    }
    const int length = weightedLength(name);
    return length >= 4 && length <= 12;
}

int sexOf(int category) {
    return category == 2 ? 2 : 1;
}

proto::p_role_account_info accountInfo(const Role& role) {
    proto::p_role_account_info info;
    info.m_role_id = role.id;
    info.m_category = static_cast<int>(role.number("category", 1));
    info.m_skin.m_category = info.m_category;
    info.m_skin.m_head = info.m_category;
    return info;
}

void install(HandlerSet& set) {
    set.on(proto::m_auth_key_tos::kName, [](Request& r) {
        const auto auth = requestAs<proto::m_auth_key_tos>(r);
        proto::m_auth_key_toc reply;
        if (!r.session.account.empty()) {
            // The link's role belongs to the account it logged in with; another login opens a link of its own.
            reply.m_succ = false;
            reply.m_reason = kLoggedIn;
        } else if (auth.m_account.empty() || !loginKeys(r.world).takeLineKey(auth.m_account, auth.m_key, r.world.now(),
                                                                             r.world.hasAccount(auth.m_account))) {
            reply.m_succ = false;
            reply.m_reason = kLoginExpired;
        } else {
            r.session.account = auth.m_account;
        }
        r.session.push(reply);
    });

    set.on(proto::m_login_get_role_list_tos::kName, [](Request& r) {
        proto::m_login_get_role_list_toc reply;
        if (r.session.account.empty()) {
            reply.m_succ = false;
            reply.m_reason = kNotLoggedIn;
        } else {
            for (const auto& role : r.world.rolesOf(r.session.account)) reply.m_roles.push_back(accountInfo(role));
        }
        r.session.push(reply);
    });

    set.on(proto::m_login_create_role_tos::kName, [](Request& r) {
        static std::mutex creating;  // the name check and the creation are one step
        const auto create = requestAs<proto::m_login_create_role_tos>(r);
        proto::m_login_create_role_toc reply;
        reply.m_succ = false;
        if (r.session.account.empty()) {
            reply.m_reason = kNotLoggedIn;
        } else if (create.m_category < 1 || create.m_category > 3 || create.m_sex != sexOf(create.m_category)) {
            reply.m_reason = kBadCategory;
        } else if (!acceptableName(create.m_role_name)) {
            reply.m_reason = kNameRefused;
        } else {
            std::lock_guard lock(creating);
            if (r.world.roleNameInUse(create.m_role_name)) {
                reply.m_reason = kNameTaken;
            } else {
                const int id = r.world.createRole(r.session.account, create.m_role_name);
                r.world.updateRole(id, [&](Role& role) {
                    role.numbers["category"] = create.m_category;
                    role.numbers["sex"] = create.m_sex;
                    role.numbers["level"] = 1;
                });
                reply.m_succ = true;
                reply.m_role = accountInfo(*r.world.role(id));
            }
        }
        r.session.push(reply);
    });
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
