// The game-key service ("/get_game_key.php"): takes the account service's token with the app's key and answers the
// line key with which the game link authenticates. Its "succ" is a text: "ok" with "line_key" and "account", or
// "error" with a "code" (1 with a "reason": the request is refused).

#include "server/core/local_server.h"
#include "server/core/web_features.h"
#include "server/core/world.h"
#include "server/handlers/login_keys.h"

namespace server {

namespace {

std::string param(const WebRequest& r, const char* name) {
    const auto it = r.params.find(name);
    return it == r.params.end() ? std::string{} : it->second;
}

WebReply refuse(const std::string& reason) {
    return {200, "application/json", "{\"succ\":\"error\",\"code\":1,\"reason\":" + jsonText(reason) + "}"};
}

void install(LocalServer& local) {
    LoginKeys& keys = loginKeys(local.world());
    World& world = local.world();
    const auto gameKey = [&keys, &world](const WebRequest& r) {
        if (!sameSecret(param(r, "app_key"), keys.signingKey())) return refuse("This client is not recognised.");
        const auto login = keys.loginOf(param(r, "token"));
        if (!login || login->uin != param(r, "uin")) return refuse("Your login has expired. Please log in again.");
        if (param(r, "server_id") != kGameServerId) return refuse("This server does not exist.");
        const std::string lineKey = keys.issueLineKey(login->account, world.now());
        return WebReply{
            200, "application/json",
            "{\"succ\":\"ok\",\"line_key\":" + jsonText(lineKey) + ",\"account\":" + jsonText(login->account) + "}"};
    };
    // At the root, and below "/key" where the sample game configuration places the service.
    for (const std::string base : {"", "/key"}) local.web().route(base + "/get_game_key.php", gameKey);
}

const WebFeatures registered(install);

}  // namespace

}  // namespace server
