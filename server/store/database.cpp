#include "server/store/database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace server::store {

namespace {

// How long a statement waits for another connection to the same file (a second server, the sqlite3 tool).
constexpr int kBusyWaitMs = 5000;

/// The folder and the file are the server's user's alone: the file holds password hashes.
void makePrivateFolder(const fs::path& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw Error("cannot make the data folder " + folder.string() + ": " + ec.message(), SQLITE_CANTOPEN);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
}

void makePrivateFile(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path file = path + suffix;
        if (fs::exists(file, ec))
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    }
}

}  // namespace

// ---- Statement

Statement::Statement(Database& db, sqlite3_stmt* statement, bool cached)
    : _db(&db), _statement(statement), _cached(cached) {}

Statement::Statement(Statement&& other) noexcept
    : _db(other._db), _statement(other._statement), _cached(other._cached) {
    other._statement = nullptr;
}

Statement::~Statement() {
    if (_statement) _db->giveBack(_statement, _cached);
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (const int rc = sqlite3_bind_int64(_statement, index, value); rc != SQLITE_OK) _db->fail("bind", rc);
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    const int rc = sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) _db->fail("bind", rc);
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    // An empty blob would bind as null without a pointer.
    static const char none = 0;
    const int rc =
        sqlite3_bind_blob64(_statement, index, bytes.empty() ? &none : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) _db->fail("bind", rc);
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (const int rc = sqlite3_bind_null(_statement, index); rc != SQLITE_OK) _db->fail("bind", rc);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    _db->fail(sqlite3_sql(_statement), rc);
}

void Statement::run() {
    while (step()) {
    }
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(_statement, column);
}

std::string Statement::text(int column) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(_statement, column));
    const int n = sqlite3_column_bytes(_statement, column);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string{};
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

std::optional<std::int64_t> Statement::oneInteger() {
    if (!step()) return std::nullopt;
    return integer(0);
}

std::optional<std::string> Statement::oneText() {
    if (!step()) return std::nullopt;
    return text(0);
}

// ---- Database

Database::Database(const Options& options) : _path(options.path) {
    const std::string file = _path.empty() ? std::string(":memory:") : _path;
    if (!_path.empty()) makePrivateFolder(fs::path(_path).parent_path());
    // The file is made with no rights for others from its first byte, not narrowed afterwards.
    const mode_t before = ::umask(077);
    const int rc = sqlite3_open_v2(file.c_str(), &_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        ::umask(before);
        const std::string why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        sqlite3_close(_db);
        _db = nullptr;
        throw Error("cannot open " + file + ": " + why, rc);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyWaitMs);
    try {
        if (!_path.empty()) {
            exec("PRAGMA journal_mode=WAL");
            // A commit is in the log file before the reply that acknowledges it leaves, so a crash or kill of the
            // server loses nothing acknowledged; the log reaches the disk itself at each checkpoint. Waiting for the
            // disk at every commit (FULL) made each game request wait behind whatever else the machine wrote.
            exec("PRAGMA synchronous=NORMAL");
        }
        exec("PRAGMA foreign_keys=ON");
        // The log and its index are made by the first write; they too are the server's alone.
        exec("CREATE TABLE IF NOT EXISTS store_opened(x INTEGER)");
        exec("DROP TABLE store_opened");
    } catch (...) {
        ::umask(before);
        sqlite3_close(_db);
        _db = nullptr;
        throw;
    }
    ::umask(before);
    if (!_path.empty()) makePrivateFile(_path);
}

Database::~Database() {
    for (auto& [sql, cached] : _statements) sqlite3_finalize(cached.statement);
    sqlite3_close(_db);
}

void Database::exec(const std::string& sql) {
    std::lock_guard lock(_mutex);
    char* message = nullptr;
    const int rc = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw Error(why + " (" + sql.substr(0, 80) + ")", rc);
    }
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(_db);
}

int Database::changes() const {
    return sqlite3_changes(_db);
}

void Database::limitPages(std::int64_t pages) {
    exec("PRAGMA max_page_count=" + std::to_string(pages > 0 ? pages : 4294967294LL));
}

Statement Database::prepare(const std::string& sql) {
    std::lock_guard lock(_mutex);
    auto it = _statements.find(sql);
    if (it != _statements.end() && !it->second.busy) {
        it->second.busy = true;
        return Statement(*this, it->second.statement, true);
    }
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &statement, nullptr);
    if (rc != SQLITE_OK) fail(sql, rc);
    // The same text in use twice at once (a query inside the loop of another) gets a statement of its own.
    if (it != _statements.end()) return Statement(*this, statement, false);
    _statements.emplace(sql, Cached{statement, true});
    return Statement(*this, statement, true);
}

void Database::giveBack(sqlite3_stmt* statement, bool cached) {
    std::lock_guard lock(_mutex);
    if (!cached) {
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (const auto it = _statements.find(std::string_view(sqlite3_sql(statement))); it != _statements.end())
        it->second.busy = false;
}

void Database::fail(const std::string& what, int code) const {
    throw Error(std::string(sqlite3_errstr(code)) + ": " + sqlite3_errmsg(_db) + " (" + what.substr(0, 80) + ")", code);
}

// ---- Transaction

namespace {
thread_local StepFollower* stepFollower = nullptr;
}  // namespace

StepFollower* followSteps(StepFollower* follower) {
    return std::exchange(stepFollower, follower);
}

Transaction::Transaction(Database& db) : _db(db), _lock(db._mutex), _level(++db._depth) {
    try {
        if (_level == 1)
            _db.exec("BEGIN IMMEDIATE");
        else
            _db.exec("SAVEPOINT level" + std::to_string(_level));
    } catch (...) {
        --_db._depth;
        throw;
    }
    _changesBefore = sqlite3_total_changes64(_db._db);
    if (stepFollower) stepFollower->stepBegun(_level);
}

Transaction::~Transaction() {
    if (!_done) {
        // A failed write may have ended the transaction already; a rollback then has nothing to undo.
        try {
            if (_level == 1) {
                if (!sqlite3_get_autocommit(_db._db)) _db.exec("ROLLBACK");
            } else if (!sqlite3_get_autocommit(_db._db)) {
                const std::string name = "level" + std::to_string(_level);
                _db.exec("ROLLBACK TO " + name);
                _db.exec("RELEASE " + name);
            }
        } catch (const Error&) {
        }
        if (stepFollower) stepFollower->stepEnded(_level, sqlite3_total_changes64(_db._db) == _changesBefore);
    }
    --_db._depth;
}

void Transaction::commit() {
    if (_done) return;
    if (sqlite3_get_autocommit(_db._db))
        throw Error("the transaction was already rolled back by a failed write", SQLITE_ABORT);
    if (_level == 1)
        _db.exec("COMMIT");
    else
        _db.exec("RELEASE level" + std::to_string(_level));
    _done = true;
    if (stepFollower) stepFollower->stepEnded(_level, true);
}

}  // namespace server::store
