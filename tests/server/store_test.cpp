/*
 * Checks how data is saved, from schema migrations up to a game request whose write fails.
 * Statements are prepared through a Transaction, which undoes its work unless commit() is called.
 * The migration tests rely on that for each step and the nesting test for inner blocks. The last
 * test puts a world, a game server and a client on top, to show that a failed write also holds
 * back the pushes made before it.
 */
#include <gtest/gtest.h>

#include "net/support/test_messages.h"
#include "server/core/game_server.h"
#include "server/store/database.h"
#include "server/store/schema.h"
#include "server/wire_client.h"
#include "support/common/temp_folder.h"

using namespace testing_net;
using namespace testing_server;
using server::store::Database;
using server::store::FeatureSchema;
using server::store::Migration;
using server::store::Transaction;

namespace {

// Throws if the table is missing, which the failed-migration test relies on. The name is joined
// into the SQL because SQL parameters stand for values, not table names, so pass only fixed names.
// The transaction is left uncommitted, as there is nothing to keep from a read.
std::int64_t count(Database& db, const std::string& table) {
    Transaction tx(db);
    return tx.prepare("SELECT count(*) FROM " + table).oneInteger().value_or(-1);
}

// A feature's version is the number of its steps that have run: 0, then 2, then 3 once a step is
// added. New steps go at the end of the list. The single row in notes after repeated calls shows
// that step 2 ran once.
TEST(Store, RunsEachFeaturesMissingMigrationsOnceInOrder) {
    const mirewood_test::TempFolder scratch("mirewood-store");
    const std::string path = (scratch / "world.db").string();
    std::vector<Migration> steps = {
        "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT NOT NULL)",
        [](Transaction& tx) { tx.prepare("INSERT INTO notes(text) VALUES('made by step 2')").run(); },
    };
    {
        // The block closes this database before the file is opened again below, as a restart
        // would.
        Database db({.path = path});
        EXPECT_EQ(FeatureSchema::version(db, "notes"), 0);
        FeatureSchema::migrate(db, "notes", steps);
        EXPECT_EQ(FeatureSchema::version(db, "notes"), 2);
        FeatureSchema::migrate(db, "notes", steps);  // nothing left to run
        EXPECT_EQ(count(db, "notes"), 1);
    }
    // A later server adds a step; only that one runs at the next start.
    steps.push_back("ALTER TABLE notes ADD COLUMN seen INTEGER NOT NULL DEFAULT 0");
    Database db({.path = path});
    FeatureSchema::migrate(db, "notes", steps);
    EXPECT_EQ(FeatureSchema::version(db, "notes"), 3);
    EXPECT_EQ(count(db, "notes"), 1);
    {
        Transaction tx(db);
        // The row is older than the column, so it reads the column's default.
        EXPECT_EQ(tx.prepare("SELECT seen FROM notes").oneInteger(), 0);
    }
    // A database from a newer server, which knows more steps than this one, is not touched.
    steps.pop_back();
    // The list is back to two steps while the file stands at version 3.
    EXPECT_THROW(FeatureSchema::migrate(db, "notes", steps), server::store::Error);
}

// Each step is kept or undone as a whole, together with its version. Step 1 stays, so the version
// is 1; table b goes although its own statement succeeded.
TEST(Store, AFailedMigrationKeepsTheVersionBeforeIt) {
    Database db({});
    const std::vector<Migration> steps = {
        "CREATE TABLE a(x INTEGER)",
        "CREATE TABLE b(x INTEGER); CREATE TABLE a(y INTEGER)",  // the second statement fails
    };
    EXPECT_THROW(FeatureSchema::migrate(db, "ab", steps), server::store::Error);
    EXPECT_EQ(FeatureSchema::version(db, "ab"), 1);
    EXPECT_THROW(count(db, "b"), server::store::Error);  // rolled back with its step
}

// Here the steps come from what the features registered, not from a list passed in. A count of 0
// also proves that the accounts table exists, since count() throws without it.
TEST(Store, RegisteredFeaturesAreMigratedAtOpen) {
    Database db({});
    FeatureSchema::migrateAll(db);
    EXPECT_GE(FeatureSchema::version(db, "world"), 1);
    EXPECT_EQ(count(db, "accounts"), 0);
}

// Row 2 is undone with its own block. Row 3 is committed into the outer transaction and lasts only
// because that one commits too, which leaves 1 and 3.
TEST(Store, InnerTransactionsAreSavePointsAndAnUncommittedOneIsUndone) {
    Database db({});
    db.exec("CREATE TABLE t(x INTEGER)");
    {
        Transaction outer(db);
        outer.prepare("INSERT INTO t VALUES(1)").run();
        {
            Transaction inner(db);
            inner.prepare("INSERT INTO t VALUES(2)").run();
        }  // not committed: undone alone
        {
            Transaction inner(db);
            EXPECT_FALSE(inner.outermost());
            inner.prepare("INSERT INTO t VALUES(3)").run();
            inner.commit();
        }
        outer.commit();
    }
    Transaction tx(db);
    auto rows = tx.prepare("SELECT x FROM t ORDER BY x");
    std::vector<std::int64_t> got;
    while (rows.step()) got.push_back(rows.integer(0));
    EXPECT_EQ(got, (std::vector<std::int64_t>{1, 3}));
}

TEST(Store, ValuesAreBoundNeverPastedAndAStatementIsReusable) {
    Database db({});
    db.exec("CREATE TABLE t(name TEXT)");
    // Pasted between quotes, this text would end the INSERT and drop the table. Bound, it is
    // stored as plain data, and the three rows counted at the end show the table is still there.
    const std::string hostile = "x'); DROP TABLE t; --";
    {
        Transaction tx(db);
        for (int i = 0; i < 3; ++i) tx.prepare("INSERT INTO t VALUES(?)").bind(1, hostile).run();
        // The same text in use twice at once.
        auto outer = tx.prepare("SELECT name FROM t");
        // Leaves this statement on its first row while the same SQL runs again, so the two uses
        // must not share a position.
        ASSERT_TRUE(outer.step());
        EXPECT_EQ(tx.prepare("SELECT name FROM t").oneText(), hostile);
        tx.commit();
    }
    EXPECT_EQ(count(db, "t"), 3);
}

// A request whose write fails (the disk is full) is answered with a refusal alone: the push it made before the
// failure never leaves, and what an earlier request wrote stands.
TEST(Store, ARequestWhoseWriteFailsIsRefusedAndAcknowledgesNothing) {
    server::World world;
    ASSERT_TRUE(world.load());
    const int role = world.createRole("alice", "Wen");
    server::GameServer game{world};
    // Cuts the four characters of "_tos" and adds "_toc", so m_keep_tos is refused as m_keep_toc
    // with flag 0 and the reason as its text.
    game.setRefusalMaker([](const std::string& name, const std::string& reason) -> std::optional<std::string> {
        return bodyOf(TestMessage(name.substr(0, name.size() - 4) + "_toc", 0, reason));
    });
    // The first push stands between the two writes, so the test can tell whether it leaves when
    // saving fails.
    game.on("m_keep_tos", [role](server::Request& r) {
        TestMessage m(r.name);
        m.decode(&r.body);
        r.world.updateRole(role, [&](server::Role& saved) { saved.texts["note"] = m.text; });
        r.session.push(bodyOf(TestMessage("m_news_toc", 1, "kept")));
        Transaction tx(r.db());
        tx.prepare("INSERT OR REPLACE INTO role_texts(role_id, key, value) VALUES(?, 'again', ?)")
            .bind(1, role)
            .bind(2, m.text)
            .run();
        tx.commit();
        r.session.push(bodyOf(TestMessage("m_keep_toc", 1, "")));
    });
    ASSERT_NE(game.start(), 0);
    WireClient client(game.port());
    client.sendBody(bodyOf(TestMessage("m_keep_tos", 0, "small")));
    EXPECT_EQ(client.nextBody(), bodyOf(TestMessage("m_news_toc", 1, "kept")));
    EXPECT_EQ(client.nextBody(), bodyOf(TestMessage("m_keep_toc", 1, "")));

    // One page leaves no room for 50'000 more bytes, so the write fails as on a full disk.
    world.database().limitPages(1);
    client.sendBody(bodyOf(TestMessage("m_keep_tos", 0, std::string(50'000, 'x'))), true);
    // Bodies arrive in the order they were pushed, so a leaked "kept" would be read here in place
    // of the refusal.
    const std::string reply = client.nextBody();
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply.find("kept"), std::string::npos);
    EXPECT_NE(reply.find("could not save"), std::string::npos);
    world.database().limitPages(0);
    EXPECT_EQ(world.role(role)->texts.at("note"), "small");
    // "again" was written by SQL alone, so finding it here shows that the role's texts reflect
    // what the database holds.
    EXPECT_EQ(world.role(role)->texts.at("again"), "small");
    game.stop();
}

}  // namespace
