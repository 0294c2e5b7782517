// The account service: registration ("/register.jsp") and login ("/logintest.jsp"). Both take a form of "account",
// "password", "time" and "sgin", the MD5 digest in lower-case hex of the signing key, the account and the time, and
// answer JSON whose "succ" is a number.
//   register: 1 done (with "uin" and "token"), 0 an account or password the service does not take, 2 the account
//             exists, -2 a bad signature, -1 the account could not be stored.
//   login:    1 done (with "uin" and "token"), 0 a wrong password, -1 no such account, -2 a bad signature.
// A request whose time lies more than five minutes from the server's clock counts as badly signed.

#include <cstdlib>

#include "foundation/digest.h"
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

/// How far a signed request's time may lie from the server's clock: an old request seen on the way is not
/// played again later.
constexpr std::int64_t kSignedRequestSeconds = 5 * 60;

bool signatureHolds(const LoginKeys& keys, const World& world, const WebRequest& r) {
    const std::string time = param(r, "time");
    char* end = nullptr;
    const long long signedAt = std::strtoll(time.c_str(), &end, 10);
    if (time.empty() || *end != '\0' || signedAt < world.now() - kSignedRequestSeconds ||
        signedAt > world.now() + kSignedRequestSeconds) {
        return false;
    }
    const std::string signed_ = keys.signingKey() + param(r, "account") + param(r, "time");
    char digest[33];
    formatMD5(digest, signed_.c_str());
    return !keys.signingKey().empty() && sameSecret(param(r, "sgin"), digest);
}

bool acceptableAccount(const std::string& account) {
    if (account.size() < 6 || account.size() > 16) return false;
    for (const char c : account) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '@';
        if (!ok) return false;
    }
    return true;
}

WebReply json(const std::string& body) {
    return {200, "application/json", body};
}

WebReply succ(int code) {
    return json("{\"succ\":" + std::to_string(code) + "}");
}

WebReply loggedIn(LoginKeys& keys, const std::string& account) {
    std::string token;
    const auto login = keys.issueToken(account, token);
    return json("{\"succ\":1,\"uin\":" + jsonText(login.uin) + ",\"token\":" + jsonText(token) + "}");
}

void install(LocalServer& local) {
    World& world = local.world();
    LoginKeys& keys = loginKeys(world);
    keys.setKeys(local.settings().signingKey, local.settings().testLineKey, local.settings().testLogin);

    const auto registration = [&world, &keys](const WebRequest& r) {
        if (!signatureHolds(keys, world, r)) return succ(-2);
        const std::string account = param(r, "account");
        const std::string password = param(r, "password");
        if (!acceptableAccount(account) || password.size() < 6 || password.size() > 16) return succ(0);
        if (world.accountNameInUse(account)) return succ(2);
        if (!world.addAccount(account, password)) return succ(-1);
        return loggedIn(keys, account);
    };
    const auto login = [&world, &keys](const WebRequest& r) {
        if (!signatureHolds(keys, world, r)) return succ(-2);
        const std::string account = param(r, "account");
        if (!world.hasAccount(account)) return succ(-1);
        if (!world.checkPassword(account, param(r, "password"))) return succ(0);
        return loggedIn(keys, account);
    };
    // At the root, and below "/account" where the sample game configuration places the service.
    for (const std::string base : {"", "/account"}) {
        local.web().route(base + "/register.jsp", registration);
        local.web().route(base + "/logintest.jsp", login);
    }
}

const WebFeatures registered(install);

}  // namespace

}  // namespace server
