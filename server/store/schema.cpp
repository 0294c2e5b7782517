/*
 * Collects the migration lists that FeatureSchema constructors register, then brings a database up
 * to date from them. migrateAll orders the registered features and passes each to migrate, which
 * asks version how far the database has come and runs only the later steps. Progress lives in the
 * database, so a start after a failure resumes at the step that failed.
 */
#include "server/store/schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace server::store {

namespace {

struct Registered {
    std::string feature;
    std::vector<Migration> migrations;
};

// A static inside the function is built on first use, so constructors of namespace-scope schemas
// in other source files can register whatever order those files initialise in.
std::vector<Registered>& registry() {
    static std::vector<Registered> list;
    return list;
}

constexpr const char* kWorldFeature = "world";

void ensureVersionTable(Database& db) {
    db.exec(
        "CREATE TABLE IF NOT EXISTS schema_versions(feature TEXT PRIMARY KEY, version INTEGER NOT NULL) "
        "WITHOUT ROWID");
}

}  // namespace

FeatureSchema::FeatureSchema(const char* feature, std::vector<Migration> migrations) {
    registry().push_back({feature, std::move(migrations)});
}

int FeatureSchema::version(Database& db, const std::string& feature) {
    ensureVersionTable(db);
    // Left uncommitted on purpose of reading only: its end rolls back nothing but the read.
    Transaction tx(db);
    auto read = tx.prepare("SELECT version FROM schema_versions WHERE feature = ?");
    read.bind(1, feature);
    return static_cast<int>(read.oneInteger().value_or(0));
}

void FeatureSchema::migrate(Database& db, const std::string& feature, const std::vector<Migration>& migrations) {
    const int have = version(db, feature);
    const int known = static_cast<int>(migrations.size());
    if (have > known)
        throw Error("the database has " + feature + " at version " + std::to_string(have) + ", this server knows " +
                        std::to_string(known),
                    SQLITE_MISMATCH);
    // Versions count from 1 and the list from 0: with 1 stored and 3 known, this runs
    // migrations[1] and migrations[2], storing 2, then 3.
    for (int next = have + 1; next <= known; ++next) {
        Transaction tx(db);
        const auto& step = migrations[static_cast<std::size_t>(next - 1)].step;
        if (const auto* sql = std::get_if<std::string>(&step))
            db.exec(*sql);
        else
            std::get<MigrationStep>(step)(tx);
        auto keep = tx.prepare(
            "INSERT INTO schema_versions(feature, version) VALUES(?, ?) "
            "ON CONFLICT(feature) DO UPDATE SET version = excluded.version");
        keep.bind(1, feature).bind(2, next).run();
        tx.commit();
    }
}

void FeatureSchema::migrateAll(Database& db, const std::function<void()>& afterWorld) {
    // The accounts and roles first, since every other feature's rows belong to them; the rest by name, so that every
    // start and every build migrates in the same order.
    std::vector<const Registered*> features;
    for (const auto& r : registry()) features.push_back(&r);
    std::sort(features.begin(), features.end(), [](const Registered* a, const Registered* b) {
        // False sorts before true, so the world feature leads and names decide the rest.
        return std::pair(a->feature != kWorldFeature, a->feature) < std::pair(b->feature != kWorldFeature, b->feature);
    });
    bool afterWorldRan = false;
    for (const auto* r : features) {
        if (!afterWorldRan && r->feature != kWorldFeature && afterWorld) afterWorld();
        afterWorldRan = afterWorldRan || r->feature != kWorldFeature;
        migrate(db, r->feature, r->migrations);
    }
    // Reached with the callback still due when no feature but the world is registered.
    if (!afterWorldRan && afterWorld) afterWorld();
}

}  // namespace server::store
