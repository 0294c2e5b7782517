#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

// What the account, game-key and game services share about a player who logs in: the token the account service
// issued, the account number, and the line key the game-key service issued for the game link; with the keys of the
// deployment settings. Kept in memory per local server (per saved state), as a real service keeps its sessions.

namespace server {

class World;

/// The one game server that the local server lists, by its id in the resource description.
inline constexpr const char* kGameServerId = "1";

class LoginKeys {
public:
    struct Login {
        std::string account;
        std::string uin;
    };

    /// How long a line key opens game links after the game-key service issued it.
    static constexpr std::int64_t kLineKeySeconds = 10 * 60;

    /// The test line key is taken only where the installation offers the test login.
    void setKeys(std::string signingKey, std::string testLineKey, bool testLoginAllowed);
    std::string signingKey() const;

    /// A fresh token for the account, replacing its earlier one; and the account's number.
    Login issueToken(const std::string& account, std::string& token);
    std::optional<Login> loginOf(const std::string& token) const;

    /// A fresh line key for the account, replacing its earlier one; it expires kLineKeySeconds after now.
    std::string issueLineKey(const std::string& account, std::int64_t now);
    /// True for the account's own line key before it expires, or for the test line key where the installation
    /// allows the test login and the account exists: never a way into an account that nobody registered. A line key
    /// opens one link: it is spent here. The key that opened the account's latest link stays its proof.
    bool takeLineKey(const std::string& account, const std::string& key, std::int64_t now, bool accountExists);
    /// Whether the proof is the key that opened the account's latest game link: the web forms of a player in the
    /// game carry it.
    bool provesLink(const std::string& account, const std::string& proof) const;

private:
    mutable std::mutex _mutex;
    std::string _signingKey;
    std::string _testLineKey;
    bool _testLoginAllowed = false;
    struct LineKey {
        std::string key;
        std::int64_t expires = 0;
    };
    std::map<std::string, Login> _tokens;
    std::map<std::string, LineKey> _lineKeys;
    std::map<std::string, std::string> _linkProofs;
    std::map<std::string, std::string> _uins;
    int _nextUin = 100001;
};

LoginKeys& loginKeys(const World& world);

/// Compares two texts in a time that does not depend on where they differ.
bool sameSecret(const std::string& a, const std::string& b);

/// The text as a JSON string, quotes included.
std::string jsonText(const std::string& text);

}  // namespace server
