#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The local server's lasting state: one SQLite database in write-ahead-log mode, its folder readable by the server's
// user alone. Every read and write happens inside a Transaction; statements are prepared once per SQL text and
// values are always bound, never pasted into the text.
//
// Adding a table for a feature: declare a FeatureSchema in the feature's own file (see schema.h), then in its
// handlers open a Transaction on r.db(), which joins the request's own transaction:
//
//     store::Transaction tx(r.db());
//     auto insert = tx.prepare("INSERT INTO mail(role_id, title) VALUES(?, ?)");
//     insert.bind(1, roleId).bind(2, title).run();
//     tx.commit();
//
// A failed statement throws store::Error. Inside a request the server then rolls the whole request back, drops
// every push the request made and answers with a refusal; so a handler need not catch it.

struct sqlite3;
struct sqlite3_stmt;

namespace server::store {

/// A statement or transaction that failed (a full disk, a broken constraint, a damaged file).
class Error : public std::runtime_error {
public:
    Error(const std::string& what, int code) : std::runtime_error(what), _code(code) {}
    /// The SQLite result code.
    int code() const { return _code; }

private:
    int _code;
};

class Database;

/// A prepared statement in use: bind values (from 1), step through the rows and read their columns (from 0).
/// Handed back to its database, reset and cleared, when it ends.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    /// A text bound as bytes, for what is not UTF-8 (saved terms).
    Statement& bindBlob(int index, std::string_view bytes);
    Statement& bindNull(int index);

    /// True when a row is ready to read, false when there are no more.
    bool step();
    /// Steps to the end: a statement that writes.
    void run();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

    /// The first column of the first row, or nothing when there is no row.
    std::optional<std::int64_t> oneInteger();
    std::optional<std::string> oneText();

private:
    friend class Database;
    Statement(Database& db, sqlite3_stmt* statement, bool cached);

    Database* _db;
    sqlite3_stmt* _statement;
    bool _cached;
};

class Database {
public:
    struct Options {
        /// The database file; empty keeps the database in memory.
        std::string path;
    };

    /// Opens (making it, and its folder, when missing) the database. Throws Error when it can't.
    explicit Database(const Options& options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs SQL text without values (schema changes). Throws Error.
    void exec(const std::string& sql);

    const std::string& path() const { return _path; }
    /// The row id of the last insert on this connection.
    std::int64_t lastInsertId() const;
    /// The rows the last statement changed.
    int changes() const;

    /// Caps the file's size (tests make the disk "full" with it); 0 lifts the cap.
    void limitPages(std::int64_t pages);

private:
    friend class Statement;
    friend class Transaction;

    Statement prepare(const std::string& sql);
    void giveBack(sqlite3_stmt* statement, bool cached);
    [[noreturn]] void fail(const std::string& what, int code) const;

    std::string _path;
    sqlite3* _db = nullptr;
    std::recursive_mutex _mutex;
    int _depth = 0;  // open transactions, the outermost one a real one and the rest save points
    struct Cached {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };
    std::map<std::string, Cached, std::less<>> _statements;
};

/// What a thread keeps beside its units of work that must last or go with each of them: the game server's pushes,
/// which leave only when the step that made them is part of a committed request. Told on that thread alone.
class StepFollower {
public:
    virtual void stepBegun(int level) = 0;
    /// Kept: committed into the enclosing step (or for good, at level 1), or ended uncommitted with nothing written
    /// to undo (a step that only read). Otherwise rolled back.
    virtual void stepEnded(int level, bool kept) = 0;

protected:
    ~StepFollower() = default;
};

/// Follows this thread's transactions from now on; null stops following. Returns the one followed before.
StepFollower* followSteps(StepFollower* follower);

/// A unit of work on the database, held by one thread at a time: the outermost one begins a transaction, an inner
/// one (a handler's, inside its request's) a save point. Uncommitted at its end, it is rolled back.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Statement prepare(const std::string& sql) { return _db.prepare(sql); }
    /// Makes the work lasting (the outermost) or part of the enclosing transaction (an inner one). Throws Error.
    void commit();
    bool outermost() const { return _level == 1; }
    Database& database() { return _db; }

private:
    Database& _db;
    std::unique_lock<std::recursive_mutex> _lock;
    int _level;
    bool _done = false;
    // The rows this connection had changed when the step began.
    std::int64_t _changesBefore = 0;
};

}  // namespace server::store
