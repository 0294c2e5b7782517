#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The local server's lasting state: accounts (passwords only as salted hashes) and roles with the values their
// features keep. Saved whole into one file, written beside it and renamed into place, so that a crash never leaves
// half a file; loaded again at start.

namespace server {

struct Role {
    int id = 0;
    std::string account;
    std::string name;
    std::map<std::string, std::int64_t> numbers;
    std::map<std::string, std::string> texts;

    std::int64_t number(const std::string& key, std::int64_t fallback = 0) const {
        const auto it = numbers.find(key);
        return it == numbers.end() ? fallback : it->second;
    }
};

class World {
public:
    /// An empty path keeps everything in memory.
    explicit World(std::string path = {});

    /// Reads the saved state; false when there is a file and it can't be read.
    bool load();
    /// Writes the whole state; false when it could not be written.
    bool save() const;

    /// False when the name is taken or empty.
    bool addAccount(const std::string& name, const std::string& password);
    bool checkPassword(const std::string& name, const std::string& password) const;
    bool hasAccount(const std::string& name) const;

    /// A new role with the next free id.
    int createRole(const std::string& account, const std::string& name);
    std::optional<Role> role(int id) const;
    std::vector<Role> rolesOf(const std::string& account) const;
    /// Changes a role under the state's lock, then saves; false when there is no such role.
    bool updateRole(int id, const std::function<void(Role&)>& change);

    const std::string& path() const { return _path; }

    /// The server's clock in seconds; the wall clock unless a test set another.
    std::int64_t now() const;
    void setClock(std::function<std::int64_t()> clock);

    /// What a feature keeps beside the lasting state while this world lives (never saved), made on first use.
    template <class T>
    T& live(const std::string& key, const std::function<std::unique_ptr<T>()>& make) {
        std::lock_guard lock(_mutex);
        auto& slot = _live[key];
        if (!slot) slot = std::shared_ptr<void>(make().release(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

private:
    struct Account {
        std::string salt;  // hex
        std::string hash;  // hex
    };
    bool saveLocked() const;

    std::string _path;
    mutable std::recursive_mutex _mutex;
    std::map<std::string, Account> _accounts;
    std::map<int, Role> _roles;
    int _nextRoleId = 1;
    std::function<std::int64_t()> _clock;
    std::map<std::string, std::shared_ptr<void>> _live;
};

/// The salted hash of a password, as hex text.
std::string hashPassword(const std::string& password, const std::string& saltHex);

}  // namespace server
