#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "server/store/database.h"

// Each feature owns its tables. Its file declares at namespace scope, beside its FeatureHandlers, its name and its
// ordered migrations; at start the server runs, feature by feature, those that the database has not had yet, and
// keeps each feature's version in the table `schema_versions`:
//
//     const store::FeatureSchema mailTables("mail", {
//         // 1: the letters
//         "CREATE TABLE mail(id INTEGER PRIMARY KEY, role_id INTEGER NOT NULL, title TEXT NOT NULL,"
//         "                  sent INTEGER NOT NULL)",
//         // 2: letters are read or not
//         "ALTER TABLE mail ADD COLUMN seen INTEGER NOT NULL DEFAULT 0",
//         // 3: work that SQL text can't say
//         [](store::Transaction& tx) { ... },
//     });
//
// Never edit or reorder a migration that has shipped; add the next one. Tables take the feature's name as a prefix
// or a name of their own; a table may name another feature's table in REFERENCES, whatever order the features
// migrate in. The accounts and roles ("world", server/core/world.cpp: tables accounts, roles, role_numbers and
// role_texts) migrate first, so a function may move a feature's values out of role_numbers or role_texts; the other
// features follow by name. Each migration runs in a transaction of its own, together with the version it raises.

namespace server::store {

using MigrationStep = void (*)(Transaction&);

/// One step of a feature's schema: SQL text (one statement or several), or a function.
struct Migration {
    Migration(const char* sql) : step(std::string(sql)) {}  // NOLINT: a list of texts reads as the schema's history
    template <class F>
    requires std::is_convertible_v<F, MigrationStep> Migration(F function)
        : step(static_cast<MigrationStep>(function)) {}  // NOLINT
    std::variant<std::string, MigrationStep> step;
};

struct FeatureSchema {
    FeatureSchema(const char* feature, std::vector<Migration> migrations);

    /// Brings every registered feature's tables up to date; afterWorld runs once the accounts and roles are, before
    /// the other features (the world takes in an old saved state there). Throws Error when a migration fails, or
    /// when the database has a feature at a version this server does not know (a newer server wrote it).
    static void migrateAll(Database& db, const std::function<void()>& afterWorld = {});
    /// A feature's version in the database; 0 before its first migration.
    static int version(Database& db, const std::string& feature);
    /// Brings one feature up to date with the migrations given (the registered ones, or a test's own).
    static void migrate(Database& db, const std::string& feature, const std::vector<Migration>& migrations);
};

}  // namespace server::store
