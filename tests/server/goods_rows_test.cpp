// The goods and missions of a role in rows of their own: taken over once from the values older servers kept, and
// saved by writing only the rows that changed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mission_rows.h"
#include "support/common/temp_folder.h"

namespace {

// The name is derived from the id, so a name read back shows that it came from the right row.
proto::p_goods goodsOf(int id, int type, int amount) {
    proto::p_goods g;
    g.m_id = id;
    g.m_type_id = type;
    g.m_amount = amount;
    g.m_name = "Goods " + std::to_string(id);
    return g;
}

// Keeps the order of the list, so comparing two results also compares the order of the goods.
std::vector<std::pair<int, int>> idsAndAmounts(const std::vector<proto::p_goods>& goods) {
    std::vector<std::pair<int, int>> out;
    for (const auto& g : goods) out.emplace_back(g.m_id, g.m_amount);
    return out;
}

void expectSame(const server::ItemStore& got, const server::ItemStore& want) {
    EXPECT_EQ(idsAndAmounts(got.goods), idsAndAmounts(want.goods));
    EXPECT_EQ(got.cells, want.cells);
    EXPECT_EQ(idsAndAmounts(got.depot), idsAndAmounts(want.depot));
    // The sizes must agree before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(got.worn.size(), want.worn.size());
    for (std::size_t i = 0; i < got.worn.size(); ++i) {
        EXPECT_EQ(got.worn[i].m_goods_id, want.worn[i].m_goods_id);
        EXPECT_EQ(got.worn[i].m_type, want.worn[i].m_type);
    }
}

// The statement must give a single integer. No result becomes -1, which can't be mistaken for a
// count.
std::int64_t rowsOf(server::World& world, const char* sql) {
    server::store::Transaction tx(world.database());
    return tx.prepare(sql).oneInteger().value_or(-1);
}

TEST(GoodsRows, TheValuesOfAnOldSavedStateEndUpInRowsOfTheirOwnOnce) {
    // The goods as an older server kept them: values of the role.
    server::ItemStore old;
    old.goods = {goodsOf(1, 20010002, 7), goodsOf(2, 10010001, 1), goodsOf(3, 20010005, 2)};
    // Goods 2 has no cell because it is the worn piece below. Cells and depot are both out of id
    // order, so a load that sorted by id would fail the comparison.
    old.cells = {3, 1};
    old.depot = {goodsOf(5, 20010003, 9), goodsOf(4, 20010004, 1)};
    proto::p_equip_info worn;
    worn.m_group = 1;
    worn.m_type = 2;
    worn.m_goods_id = 2;
    old.worn = {worn};
    server::Role values;
    old.save(values);
    // Makes sure the setup really produced the old form; otherwise the test would pass through no
    // conversion.
    ASSERT_TRUE(values.texts.contains("items.goods"));

    std::string state = R"({"roles":[{"id":7,"account":"alice","name":"Wen","numbers":{"gold":12},"texts":{)";
    // Each entry ends in a comma, which the missions entry added after the loop makes valid JSON.
    // The values go in unescaped, so they must hold no quotes or backslashes.
    for (const auto& [key, value] : values.texts) state += "\"" + key + "\":\"" + value + "\",";
    state += R"("missions":"1001:3:2:1:;1002:2:1:1001:4/0"}}]})";
    const mirewood_test::TempFolder scratch("mirewood-goods");
    scratch.write("server_state.json", state);
    {
        // This world lives in a block of its own so that it is gone before the second one opens
        // the same folder.
        server::World world(scratch.path().string());
        ASSERT_TRUE(world.load());
        const auto role = world.role(7);
        ASSERT_TRUE(role);
        // The old values leave the role once they are in rows, so there is nothing left to take
        // over again.
        EXPECT_TRUE(role->texts.empty());
        const auto store = server::ItemStore::load(*role);
        expectSame(store, old);
        EXPECT_EQ(store.goods[0].m_name, "Goods 1");
        EXPECT_EQ(store.gold, 12);
        // Three goods of the bag and two of the depot; the worn piece is one of the bag's three,
        // not a sixth row.
        EXPECT_EQ(rowsOf(world, "SELECT COUNT(*) FROM goods WHERE role_id = 7"), 5);
        const auto held = server::missions::loadHeld(*role);
        ASSERT_EQ(held.size(), 2u);
        EXPECT_EQ(held[0].id, 1001);
        EXPECT_EQ(held[0].status, 3);
        EXPECT_TRUE(held[0].counts.empty());
        EXPECT_EQ(held[1].id, 1002);
        EXPECT_EQ(held[1].previous, 1001);
        EXPECT_EQ(held[1].counts, (std::vector<int>{4, 0}));
        // Still true after the missions are emptied below, so a role with no missions held can be
        // told from one that never began the line.
        EXPECT_TRUE(server::missions::lineBegun(*role));
        // A change made since is not undone by a second start.
        ASSERT_TRUE(world.updateRole(7, [](server::Role& r) {
            auto s = server::ItemStore::load(r);
            s.remove(1);
            s.save(r);
            server::missions::saveHeld(r, {});
        }));
    }
    // The second start reads the same folder. Were the old state taken over again, goods 1 and
    // both missions would come back.
    server::World again(scratch.path().string());
    ASSERT_TRUE(again.load());
    const auto role = again.role(7);
    EXPECT_EQ(idsAndAmounts(server::ItemStore::load(*role).goods), (std::vector<std::pair<int, int>>{{2, 1}, {3, 2}}));
    EXPECT_TRUE(server::missions::loadHeld(*role).empty());
    EXPECT_TRUE(server::missions::lineBegun(*role));
}

TEST(GoodsRows, ASaveWritesOnlyTheRowsThatChanged) {
    server::World world;
    const int id = world.createRole("alice", "Wen");
    ASSERT_TRUE(world.updateRole(id, [](server::Role& role) {
        auto s = server::ItemStore::load(role);
        for (int i = 0; i < 59; ++i) {
            // The id is used for the goods and its cell, and only then advanced, so the two always
            // match.
            s.goods.push_back(goodsOf(s.nextId, 30000000 + i, 1));
            s.cells.push_back(s.nextId++);
        }
        s.depot = {goodsOf(s.nextId++, 20010003, 9)};
        s.save(role);
    }));
    {
        server::store::Transaction tx(world.database());
        // The triggers add one row to `written` for each goods row inserted, updated or deleted,
        // and for each row inserted into goods_bags. They are made after the first save, so the
        // sixty goods above aren't counted.
        tx.database().exec(
            "CREATE TEMP TABLE written(n INTEGER);"
            "CREATE TEMP TRIGGER goods_in AFTER INSERT ON main.goods BEGIN INSERT INTO written VALUES(1); END;"
            "CREATE TEMP TRIGGER goods_up AFTER UPDATE ON main.goods BEGIN INSERT INTO written VALUES(1); END;"
            "CREATE TEMP TRIGGER goods_out AFTER DELETE ON main.goods BEGIN INSERT INTO written VALUES(1); END;"
            "CREATE TEMP TRIGGER bags_in AFTER INSERT ON main.goods_bags BEGIN INSERT INTO written VALUES(1); END;");
        tx.commit();
    }
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below can't capture anything; they reach goods
        // by fixed ids or by position.
        void (*change)(server::ItemStore&);
        int rows;
    };
    // The cases run in this order on one role, each starting from what the previous one saved. The
    // return from the depot, for instance, relies on the case before it.
    for (const Case& c : {
             // Growing one stack writes its row alone. Using up a goods from the middle writes two
             // rows, so the goods after it are not rewritten to close the gap.
             Case{"nothing", [](server::ItemStore&) {}, 0},
             Case{"one stack grows", [](server::ItemStore& s) { s.find(30)->m_amount += 5; }, 1},
             Case{"money only", [](server::ItemStore& s) { s.gold += 10; }, 0},
             Case{"a goods from the middle is used up", [](server::ItemStore& s) { s.remove(20); }, 2},
             Case{"a new stack at the end",
                  [](server::ItemStore& s) {
                      s.goods.push_back(goodsOf(s.nextId, 20010002, 3));
                      s.cells.push_back(s.nextId++);
                  },
                  2},
             Case{"the first goods goes to the depot",
                  [](server::ItemStore& s) {
                      // Copied by value, since `remove` takes the original out of the list before
                      // the depot gets it.
                      const auto g = s.goods.front();
                      s.remove(g.m_id);
                      s.depot.push_back(g);
                  },
                  3},
             Case{"it comes back, at the end of the bag",
                  [](server::ItemStore& s) {
                      const auto g = s.depot.back();
                      s.depot.pop_back();
                      s.goods.push_back(g);
                      s.cells.push_back(g.m_id);
                  },
                  3},
         }) {
        SCOPED_TRACE(c.what);
        server::ItemStore want;
        ASSERT_TRUE(world.updateRole(id, [&](server::Role& role) {
            auto s = server::ItemStore::load(role);
            c.change(s);
            s.save(role);
            // Kept for the comparison after the save, because the loaded store lives only inside
            // this call.
            want = s;
        }));
        EXPECT_EQ(rowsOf(world, "SELECT COUNT(*) FROM temp.written"), c.rows);
        expectSame(server::ItemStore::load(*world.role(id)), want);
        server::store::Transaction tx(world.database());
        // Each case counts from zero. Without the commit the deletion would be undone and the
        // counts would add up.
        tx.database().exec("DELETE FROM temp.written");
        tx.commit();
    }
}

}  // namespace
