/*
 * Keeps the login state of each world in memory, from an account's token to the key that opens its
 * game link. issueToken() starts a login and loginOf() finds it again; issueLineKey() hands out a
 * key that takeLineKey() accepts, and the accepted key stays as the proof that provesLink()
 * checks. The maps are shared between threads, so each LoginKeys method locks the same mutex and
 * none calls another while holding it.
 */
#include "server/handlers/login_keys.h"

#include <cstdio>
#include <memory>

#include "app/settings/deployment_settings.h"
#include "server/core/world.h"

namespace server {

void LoginKeys::setKeys(std::string signingKey, std::string testLineKey, bool testLoginAllowed) {
    std::lock_guard lock(_mutex);
    _signingKey = std::move(signingKey);
    _testLineKey = std::move(testLineKey);
    _testLoginAllowed = testLoginAllowed;
}

std::string LoginKeys::signingKey() const {
    std::lock_guard lock(_mutex);
    return _signingKey;
}

LoginKeys::Login LoginKeys::issueToken(const std::string& account, std::string& token) {
    std::lock_guard lock(_mutex);
    // An account gets its number at its first login and keeps it for the life of this object, as
    // try_emplace leaves an existing entry alone.
    auto [uin, added] = _uins.try_emplace(account);
    if (added) uin->second = std::to_string(_nextUin++);
    // Drops the account's earlier tokens, so just its newest one can be looked up.
    for (auto it = _tokens.begin(); it != _tokens.end();) {
        it = it->second.account == account ? _tokens.erase(it) : std::next(it);
    }
    token = randomKeyText(32);
    Login login{account, uin->second};
    _tokens[token] = login;
    return login;
}

std::optional<LoginKeys::Login> LoginKeys::loginOf(const std::string& token) const {
    std::lock_guard lock(_mutex);
    const auto it = _tokens.find(token);
    if (it == _tokens.end()) return std::nullopt;
    return it->second;
}

std::string LoginKeys::issueLineKey(const std::string& account, std::int64_t now) {
    std::lock_guard lock(_mutex);
    auto& line = _lineKeys[account];
    // Replaces any key the account had not used yet.
    line = {randomKeyText(DeploymentSettings::kTestLineKeyLength), now + kLineKeySeconds};
    return line.key;
}

bool LoginKeys::takeLineKey(const std::string& account, const std::string& key, std::int64_t now, bool accountExists) {
    std::lock_guard lock(_mutex);
    if (key.empty() || account.empty()) return false;
    // The test key is not used up, but it opens only accounts that already exist. An empty test
    // key turns this path off.
    if (_testLoginAllowed && accountExists && !_testLineKey.empty() && sameSecret(key, _testLineKey)) {
        _linkProofs[account] = key;
        return true;
    }
    const auto it = _lineKeys.find(account);
    // A key is refused from the very second it expires. A failed attempt leaves the stored key in
    // place.
    if (it == _lineKeys.end() || now >= it->second.expires || !sameSecret(key, it->second.key)) return false;
    // An issued key works once.
    _lineKeys.erase(it);
    _linkProofs[account] = key;
    return true;
}

bool LoginKeys::provesLink(const std::string& account, const std::string& proof) const {
    std::lock_guard lock(_mutex);
    const auto it = _linkProofs.find(account);
    return !proof.empty() && it != _linkProofs.end() && sameSecret(proof, it->second);
}

// Entries are never erased, so the returned reference stays valid.
LoginKeys& loginKeys(const World& world) {
    static std::mutex mutex;
    static std::map<const World*, std::unique_ptr<LoginKeys>> all;
    std::lock_guard lock(mutex);
    auto& keys = all[&world];
    if (!keys) keys = std::make_unique<LoginKeys>();
    return *keys;
}

bool sameSecret(const std::string& a, const std::string& b) {
    // Lengths are compared separately because the shorter text is padded with zeros: "a" and "a"
    // plus a zero byte would otherwise match. The loop has no early exit, so its duration doesn't
    // show where the texts differ.
    unsigned char differ = a.size() == b.size() ? 0 : 1;
    const std::string& longer = a.size() >= b.size() ? a : b;
    for (std::size_t i = 0; i < longer.size(); ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        differ |= static_cast<unsigned char>(x ^ y);
    }
    return differ == 0;
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace server
