/*
 * Stores accounts and roles in an SQLite database and hands roles to the rest of the server as
 * plain structs. Reads open a transaction directly, while addAccount, createRole and updateRole go
 * through write(), which decides whether a failure becomes false or travels up to an enclosing
 * transaction. A role is changed as a copy in memory, and only the rows that differ are stored.
 * load() belongs before other use, because with a folder it replaces whatever database earlier
 * calls made. Password hashes are computed outside the transactions that addAccount and
 * checkPassword open.
 */
#include "server/core/world.h"

#include <ctime>
#include <filesystem>
#include <iostream>
#include <semaphore>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/engine/files/file_utils.h"
#include "server/store/schema.h"

namespace server {

namespace {

// The accounts table records neither this count nor the hash length, so changing either one makes
// every stored hash fail to match. The salt length can change freely, since each account keeps its
// own salt.
constexpr int kHashIterations = 20000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// At most this many password hashes are made at once, however many web workers ask: a storm of logins takes that
// many cores and waits for them, and the game's requests keep the rest.
constexpr std::ptrdiff_t kHashesAtOnce = 2;
// Shared by all callers of hashPassword; the template argument is the upper bound and the
// constructor argument the number of slots free at the start.
std::counting_semaphore<kHashesAtOnce> hashingSlots(kHashesAtOnce);

// Two lower-case digits a byte, high half first: the byte 175 gives 10 and 15, so "af". A 32-byte
// hash becomes 64 characters.
std::string hex(const unsigned char* p, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// The reverse of hex(), also taking upper-case digits: "af" gives 10 << 4 | 15 = 175. A character
// that is no hex digit counts as 0, and a last digit without a partner is dropped, so it never
// fails.
std::string unhex(const std::string& text) {
    const auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(nibble(text[i]) << 4 | nibble(text[i + 1]));
    return out;
}

std::string newSalt() {
    unsigned char salt[kSaltBytes];
    RAND_bytes(salt, sizeof salt);
    return hex(salt, sizeof salt);
}

// Gathers the differences of all characters instead of stopping at the first, so the time taken
// does not tell how much of a hash matched. Only a difference in length ends it early.
bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

constexpr const char* kDatabaseFile = "world.db";
// Also the key written to imported_files, so renaming it would make a state that was already taken
// in look new.
constexpr const char* kOldStateFile = "server_state.json";

// Accounts and roles. The values a feature keeps with a role are still rows of names and values here; a feature
// that moves to tables of its own takes them over in a migration of its own.
const store::FeatureSchema worldTables(
    "world", {
                 // 1: accounts, roles and their values
                 "CREATE TABLE accounts(name TEXT PRIMARY KEY, salt TEXT NOT NULL, hash TEXT NOT NULL) WITHOUT ROWID;"
                 "CREATE TABLE roles(id INTEGER PRIMARY KEY, account TEXT NOT NULL, name TEXT NOT NULL);"
                 "CREATE INDEX roles_by_account ON roles(account);"
                 "CREATE TABLE role_numbers(role_id INTEGER NOT NULL REFERENCES roles(id) ON DELETE CASCADE,"
                 "    key TEXT NOT NULL, value INTEGER NOT NULL, PRIMARY KEY(role_id, key)) WITHOUT ROWID;"
                 "CREATE TABLE role_texts(role_id INTEGER NOT NULL REFERENCES roles(id) ON DELETE CASCADE,"
                 "    key TEXT NOT NULL, value BLOB NOT NULL, PRIMARY KEY(role_id, key)) WITHOUT ROWID;"
                 // The old saved states taken in, by file name, so that each is taken in once.
                 "CREATE TABLE imported_files(name TEXT PRIMARY KEY, at INTEGER NOT NULL) WITHOUT ROWID",
             });

// The roles row goes in first because the value rows refer to its id. A plain INSERT does not
// accept an id that is already present, so the caller checks for that beforehand.
void insertRole(store::Transaction& tx, const Role& role) {
    tx.prepare("INSERT INTO roles(id, account, name) VALUES(?, ?, ?)")
        .bind(1, role.id)
        .bind(2, role.account)
        .bind(3, role.name)
        .run();
    for (const auto& [key, value] : role.numbers)
        tx.prepare("INSERT INTO role_numbers(role_id, key, value) VALUES(?, ?, ?)")
            .bind(1, role.id)
            .bind(2, key)
            .bind(3, value)
            .run();
    for (const auto& [key, value] : role.texts)
        tx.prepare("INSERT INTO role_texts(role_id, key, value) VALUES(?, ?, ?)")
            .bind(1, role.id)
            .bind(2, key)
            .bindBlob(3, value)
            .run();
}

// Gathers a role from its three tables within the caller's transaction, so the parts belong to the
// same moment. A role without values comes back with empty maps, and only a missing roles row
// gives nullopt.
std::optional<Role> readRole(store::Transaction& tx, int id) {
    auto head = tx.prepare("SELECT account, name FROM roles WHERE id = ?");
    head.bind(1, id);
    if (!head.step()) return std::nullopt;
    Role role{.id = id, .account = head.text(0), .name = head.text(1), .db = &tx.database()};
    auto numbers = tx.prepare("SELECT key, value FROM role_numbers WHERE role_id = ?");
    numbers.bind(1, id);
    while (numbers.step()) role.numbers[numbers.text(0)] = numbers.integer(1);
    auto texts = tx.prepare("SELECT key, value FROM role_texts WHERE role_id = ?");
    texts.bind(1, id);
    while (texts.step()) role.texts[texts.text(0)] = texts.text(1);
    return role;
}

/// Writes the values that differ between the role as read and as changed.
void writeChanges(store::Transaction& tx, const Role& before, const Role& after) {
    if (before.name != after.name || before.account != after.account)
        tx.prepare("UPDATE roles SET account = ?, name = ? WHERE id = ?")
            .bind(1, after.account)
            .bind(2, after.name)
            .bind(3, after.id)
            .run();
    // With numbers {a: 5, b: 1} before and {a: 7, b: 1} after, only a is written. The primary key
    // (role_id, key) lets one statement serve both a new key and a changed one.
    for (const auto& [key, value] : after.numbers) {
        const auto old = before.numbers.find(key);
        if (old != before.numbers.end() && old->second == value) continue;
        tx.prepare("INSERT OR REPLACE INTO role_numbers(role_id, key, value) VALUES(?, ?, ?)")
            .bind(1, after.id)
            .bind(2, key)
            .bind(3, value)
            .run();
    }
    // A key that the change erased from the map must lose its row too, or the next read would
    // bring the old value back.
    for (const auto& [key, value] : before.numbers) {
        if (!after.numbers.contains(key))
            tx.prepare("DELETE FROM role_numbers WHERE role_id = ? AND key = ?").bind(1, after.id).bind(2, key).run();
    }
    for (const auto& [key, value] : after.texts) {
        const auto old = before.texts.find(key);
        if (old != before.texts.end() && old->second == value) continue;
        tx.prepare("INSERT OR REPLACE INTO role_texts(role_id, key, value) VALUES(?, ?, ?)")
            .bind(1, after.id)
            .bind(2, key)
            .bindBlob(3, value)
            .run();
    }
    for (const auto& [key, value] : before.texts) {
        if (!after.texts.contains(key))
            tx.prepare("DELETE FROM role_texts WHERE role_id = ? AND key = ?").bind(1, after.id).bind(2, key).run();
    }
}

}  // namespace

// The same password and salt always give the same text, which is what lets checkPassword compare
// against the stored hash. The salt is turned back into its raw bytes before use.
std::string hashPassword(const std::string& password, const std::string& saltHex) {
    const std::string salt = unhex(saltHex);
    unsigned char out[kHashBytes];
    // Blocks until a slot is free, so a caller should not hold the database here, or everyone
    // waiting for it would wait for the hashing as well.
    hashingSlots.acquire();
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      kHashIterations, EVP_sha256(), sizeof out, out);
    hashingSlots.release();
    return hex(out, sizeof out);
}

World::World(std::string folder) : _folder(std::move(folder)) {}

World::~World() = default;

store::Database& World::database() const {
    // Once there, the database is reached without a lock: a handler asks for it while its transaction holds the
    // database's own lock, so taking the world's lock here would order the two locks both ways.
    if (auto* db = _dbReady.load(std::memory_order_acquire)) return *db;
    std::lock_guard lock(_dbMutex);
    if (!_db) {
        // A world that was never loaded (a handler test's) works in memory.
        _db = std::make_unique<store::Database>(store::Database::Options{});
        store::FeatureSchema::migrateAll(*_db);
    }
    // Published only after the tables are made. The release pairs with the acquire above, so a
    // thread that sees the pointer also sees the finished database behind it.
    _dbReady.store(_db.get(), std::memory_order_release);
    return *_db;
}

bool World::load() {
    try {
        if (_folder.empty()) {
            // In memory: what was written before the load (a test's accounts) stays.
            store::FeatureSchema::migrateAll(database());
            return true;
        }
        auto db = std::make_unique<store::Database>(
            store::Database::Options{.path = (std::filesystem::path(_folder) / kDatabaseFile).string()});
        {
            // Replacing _db destroys a database made by an earlier database() call, and references
            // taken from that call end with it. The pointer must be published before the
            // migrations below, because importSavedState reaches the new database through
            // database().
            std::lock_guard lock(_dbMutex);
            _db = std::move(db);
            _dbReady.store(_db.get(), std::memory_order_release);
        }
        // The old state is taken in between the world's tables and the other features', so that a feature's own
        // migration moves what the old state held of it too.
        bool imported = true;
        store::FeatureSchema::migrateAll(
            *_db, [&] { imported = importSavedState((std::filesystem::path(_folder) / kOldStateFile).string()); });
        return imported;
    } catch (const store::Error& e) {
        std::cerr << "mirewood-server: " << e.what() << "\n";
        return false;
    }
}

// Everything happens in one transaction. Entries lacking the needed fields are skipped one by one,
// while a file that is not a JSON object fails the whole import.
bool World::importSavedState(const std::string& path) {
    const auto text = engine::FileUtils::readFileAt(path);
    if (!text) return true;  // nothing saved by an older server
    store::Transaction tx(database());
    if (tx.prepare("SELECT 1 FROM imported_files WHERE name = ?").bind(1, kOldStateFile).oneInteger()) return true;
    rapidjson::Document doc;
    doc.Parse(text->data(), text->size());
    // Returns before the imported_files row is written, so the next start tries the file again.
    if (doc.HasParseError() || !doc.IsObject()) return false;
    if (doc.HasMember("accounts") && doc["accounts"].IsArray()) {
        for (const auto& a : doc["accounts"].GetArray()) {
            if (!a.IsObject() || !a.HasMember("name") || !a.HasMember("salt") || !a.HasMember("hash")) continue;
            if (!a["name"].IsString() || !a["salt"].IsString() || !a["hash"].IsString()) continue;
            // An account already in the table keeps its salt and hash. The key compares exact
            // letter case, so unlike addAccount this lets in two old names that differ only in
            // case.
            tx.prepare("INSERT OR IGNORE INTO accounts(name, salt, hash) VALUES(?, ?, ?)")
                .bind(1, a["name"].GetString())
                .bind(2, a["salt"].GetString())
                .bind(3, a["hash"].GetString())
                .run();
        }
    }
    if (doc.HasMember("roles") && doc["roles"].IsArray()) {
        for (const auto& r : doc["roles"].GetArray()) {
            if (!r.IsObject() || !r.HasMember("id") || !r["id"].IsInt()) continue;
            Role role;
            role.id = r["id"].GetInt();
            if (r.HasMember("account") && r["account"].IsString()) role.account = r["account"].GetString();
            if (r.HasMember("name") && r["name"].IsString()) role.name = r["name"].GetString();
            if (r.HasMember("numbers") && r["numbers"].IsObject()) {
                for (const auto& [k, v] : r["numbers"].GetObject()) {
                    // Values that are not whole 64-bit integers, such as 1.5, are left out, and
                    // the rest of the role is still taken.
                    if (v.IsInt64()) role.numbers[k.GetString()] = v.GetInt64();
                }
            }
            if (r.HasMember("texts") && r["texts"].IsObject()) {
                for (const auto& [k, v] : r["texts"].GetObject()) {
                    // The length is passed explicitly so that a text containing a zero byte is not
                    // cut short there.
                    if (v.IsString()) role.texts[k.GetString()] = std::string(v.GetString(), v.GetStringLength());
                }
            }
            // A role already stored under this id wins. Earlier inserts of this transaction are
            // seen too, so of two entries with the same id the first one stays.
            if (tx.prepare("SELECT 1 FROM roles WHERE id = ?").bind(1, role.id).oneInteger()) continue;
            insertRole(tx, role);
        }
    }
    // Committed together with the imported rows, so the mark cannot exist without the data it
    // speaks for.
    tx.prepare("INSERT INTO imported_files(name, at) VALUES(?, ?)").bind(1, kOldStateFile).bind(2, now()).run();
    tx.commit();
    return true;
}

bool World::write(const std::function<void(store::Transaction&)>& work) {
    store::Database& db = database();
    store::Transaction tx(db);
    // Inside an enclosing transaction an error is not caught here: swallowing it would let the
    // outer work carry on and commit without this part.
    if (!tx.outermost()) {
        work(tx);
        tx.commit();
        return true;
    }
    // Only store::Error turns into false; any other exception thrown by the work still reaches the
    // caller.
    try {
        work(tx);
        tx.commit();
        return true;
    } catch (const store::Error& e) {
        std::cerr << "mirewood-server: " << e.what() << "\n";
        return false;
    }
}

// The clock function runs under _mutex, which live() also takes, so it must not wait for another
// thread that needs this world. Setting an empty function brings back the wall clock.
std::int64_t World::now() const {
    std::lock_guard lock(_mutex);
    return _clock ? _clock() : static_cast<std::int64_t>(std::time(nullptr));
}

void World::setClock(std::function<std::int64_t()> clock) {
    std::lock_guard lock(_mutex);
    _clock = std::move(clock);
}

bool World::addAccount(const std::string& name, const std::string& password) {
    if (name.empty()) return false;
    // The slow hash is made before the database is taken, so that the game's requests never wait for it.
    const std::string salt = newSalt();
    const std::string hash = hashPassword(password, salt);
    bool added = false;
    const bool written = write([&](store::Transaction& tx) {
        // Not beside a name that differs only in letter case, checked in the same statement.
        tx.prepare(
              "INSERT OR IGNORE INTO accounts(name, salt, hash) SELECT ?1, ?2, ?3 "
              "WHERE NOT EXISTS (SELECT 1 FROM accounts WHERE name = ?1 COLLATE NOCASE)")
            .bind(1, name)
            .bind(2, salt)
            .bind(3, hash)
            .run();
        // An ignored insert changes no row, so this tells a taken name from a new account. It is
        // read within the transaction, before another write can alter the count.
        added = tx.database().changes() == 1;
    });
    return written && added;
}

bool World::checkPassword(const std::string& name, const std::string& password) const {
    // Both stay unset for an unknown name, and the check then ends false without making a hash.
    std::optional<std::string> salt, hash;
    {
        store::Transaction tx(database());
        auto read = tx.prepare("SELECT salt, hash FROM accounts WHERE name = ?");
        read.bind(1, name);
        if (read.step()) {
            salt = read.text(0);
            hash = read.text(1);
        }
    }
    // Hashed with the database released: a storm of wrong passwords holds up nobody's game.
    return salt && sameText(hashPassword(password, *salt), *hash);
}

// Compares exact letter case, so "LORO" does not find the account "Loro", whereas accountNameInUse
// does.
bool World::hasAccount(const std::string& name) const {
    store::Transaction tx(database());
    return tx.prepare("SELECT 1 FROM accounts WHERE name = ?").bind(1, name).oneInteger().has_value();
}

bool World::accountNameInUse(const std::string& name) const {
    store::Transaction tx(database());
    return tx.prepare("SELECT 1 FROM accounts WHERE name = ? COLLATE NOCASE").bind(1, name).oneInteger().has_value();
}

bool World::roleNameInUse(const std::string& name) const {
    store::Transaction tx(database());
    return tx.prepare("SELECT 1 FROM roles WHERE name = ? COLLATE NOCASE").bind(1, name).oneInteger().has_value();
}

// Does not check whether the name is taken, and the table has no unique index on it; callers who
// care ask roleNameInUse first.
int World::createRole(const std::string& account, const std::string& name) {
    int id = 0;
    const bool written = write([&](store::Transaction& tx) {
        // With no id given, SQLite normally takes the largest one in the table plus one: after
        // roles 1 and 7 comes 8. The id of a deleted last role can therefore come back.
        tx.prepare("INSERT INTO roles(account, name) VALUES(?, ?)").bind(1, account).bind(2, name).run();
        id = static_cast<int>(tx.database().lastInsertId());
    });
    return written ? id : 0;
}

std::optional<Role> World::role(int id) const {
    store::Transaction tx(database());
    return readRole(tx, id);
}

// Collects the ids before reading the roles, all in one transaction, and returns them in ascending
// id order; an account without roles gives an empty list.
std::vector<Role> World::rolesOf(const std::string& account) const {
    store::Transaction tx(database());
    std::vector<int> ids;
    auto list = tx.prepare("SELECT id FROM roles WHERE account = ? ORDER BY id");
    list.bind(1, account);
    while (list.step()) ids.push_back(static_cast<int>(list.integer(0)));
    std::vector<Role> out;
    for (const int id : ids) {
        if (auto role = readRole(tx, id)) out.push_back(std::move(*role));
    }
    return out;
}

// Reading, changing and writing share one transaction, so no other write slips in between and gets
// lost. The callback runs while that transaction is open and should be short.
bool World::updateRole(int id, const std::function<void(Role&)>& change) {
    bool found = false;
    const bool written = write([&](store::Transaction& tx) {
        const auto before = readRole(tx, id);
        if (!before) return;
        found = true;
        Role after = *before;
        change(after);
        // The callback may overwrite any field. Restoring the id keeps writeChanges on the row
        // that was read, since it addresses its rows by after.id.
        after.id = id;
        after.db = before->db;
        writeChanges(tx, *before, after);
    });
    return written && found;
}

}  // namespace server
