#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/store/database.h"

// The local server's lasting state: accounts (passwords only as salted hashes) and roles with the values their
// features keep, in the database of its data folder ("world.db", see server/store/). A state saved by an older
// server as one JSON file ("server_state.json") is imported into it once, at the first start, and the file is kept.
//
// Every call is a transaction of its own, or a part of the transaction open on this thread (a request's): a write
// that fails inside a request throws store::Error and fails the whole request; one outside a request returns false.

namespace server {

struct Role {
    int id = 0;
    std::string account;
    std::string name;
    std::map<std::string, std::int64_t> numbers;
    std::map<std::string, std::string> texts;
    /// The database the role was read from, where features keep its rows of their own; none for a role made in
    /// memory. Never saved.
    store::Database* db = nullptr;

    std::int64_t number(const std::string& key, std::int64_t fallback = 0) const {
        const auto it = numbers.find(key);
        return it == numbers.end() ? fallback : it->second;
    }
};

class World {
public:
    /// An empty folder keeps everything in memory.
    explicit World(std::string folder = {});
    ~World();

    /// Opens the database, brings every feature's tables up to date and imports an old saved state; false when the
    /// database can't be opened or migrated, or the old state can't be read.
    bool load();
    /// The database; load() opens it (or, for a world used without load(), the first use opens it in memory).
    store::Database& database() const;

    /// False when the name is taken (also in other letter cases) or empty.
    bool addAccount(const std::string& name, const std::string& password);
    bool checkPassword(const std::string& name, const std::string& password) const;
    bool hasAccount(const std::string& name) const;
    /// Whether an account or a role has the name in any case of its Latin letters ("LORO" takes "Loro"), so that no
    /// newcomer is taken for another by a name that reads the same.
    bool accountNameInUse(const std::string& name) const;
    bool roleNameInUse(const std::string& name) const;

    /// A new role with the next free id.
    int createRole(const std::string& account, const std::string& name);
    std::optional<Role> role(int id) const;
    std::vector<Role> rolesOf(const std::string& account) const;
    /// Changes a role and writes what changed; false when there is no such role (or, outside a request, when it
    /// could not be written).
    bool updateRole(int id, const std::function<void(Role&)>& change);

    const std::string& folder() const { return _folder; }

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
    /// Runs the work in a transaction; outside a request a failed write gives false, inside one it fails the
    /// request.
    bool write(const std::function<void(store::Transaction&)>& work);
    bool importSavedState(const std::string& path);

    std::string _folder;
    mutable std::unique_ptr<store::Database> _db;
    mutable std::atomic<store::Database*> _dbReady{nullptr};
    mutable std::recursive_mutex _dbMutex;  // only while the database is made or replaced
    mutable std::recursive_mutex _mutex;
    std::function<std::int64_t()> _clock;
    std::map<std::string, std::shared_ptr<void>> _live;
};

/// The salted hash of a password, as hex text.
std::string hashPassword(const std::string& password, const std::string& saltHex);

}  // namespace server
