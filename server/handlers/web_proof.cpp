/*
 * Checks the form's role id, then its account, then its link key, and last, under the map world's
 * lock, that the role is present with a non-zero session. Each failure ends in the same nullopt,
 * so a caller cannot tell which check refused.
 */
#include "server/handlers/web_proof.h"

#include <mutex>
#include <string>

#include "server/core/local_server.h"
#include "server/core/web_server.h"
#include "server/handlers/login_keys.h"
#include "server/handlers/world_state.h"

namespace server {

namespace {

std::string param(const WebRequest& r, const char* name) {
    const auto it = r.params.find(name);
    return it == r.params.end() ? std::string{} : it->second;
}

}  // namespace

std::optional<Role> provenRole(LocalServer& local, const WebRequest& r) {
    const std::string id = param(r, "role_id");
    // At most nine digits, so stoi cannot overflow: 999999999 still fits a 32-bit int. A sign or a
    // blank fails the digit test.
    if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int roleId = std::stoi(id);
    const auto role = local.world().role(roleId);
    if (!role || role->account != param(r, "account")) return std::nullopt;
    if (!loginKeys(local.world()).provesLink(role->account, param(r, "key"))) return std::nullopt;
    auto& w = world_sim::mapWorld(local.world());
    std::lock_guard lock(w.mutex);
    const auto player = w.players.find(roleId);
    if (player == w.players.end() || player->second.session == 0) return std::nullopt;
    return role;
}

}  // namespace server
