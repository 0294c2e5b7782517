// What monsters leave and what becomes of it: goods drawn from the monster's list for the killer's class beside the
// money, picked up into the bag with the bag's updates ahead of the reply, refused by a full bag; and the carrying
// limit that the client checks worn equipment against, sent at login and raised with each level.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/monster_table.h"
#include "features/items/item_types.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
#include "protocol/messages/map_fight/m_map_dropthing_enter_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_tos.h"
#include "protocol/messages/map_fight/m_map_dropthing_quit_toc.h"
#include "protocol/messages/map_fight/m_monster_dead_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "server/handlers/monster_drops.h"
#include "server/handlers/world_state.h"
#include "server/role_on_map.h"

namespace {

using server::world_sim::Tile;

// Checks how a monster's list turns into drops and how a drop turns into goods in the bag. The
// first two tests need no world: one feeds drawDrops fixed numbers, the other walks the sample
// lists. The rest go through MonsterDropsWorld, where a role kills or picks by request and the
// session keeps the messages sent back. Tests that read or change the live map directly hold its
// mutex for that step alone and let it go before the next request. The order of messages is part
// of what is checked, since the updates must reach the client before the reply.
constexpr int kBoar = 5001;
constexpr int kPotion = 20010001;
constexpr int kFragment = 30020003;
constexpr int kNeedleSword = 10012101;  // the second class's
// Together with the needle sword this gives one weapon for each of two classes, so a draw for the
// wrong class shows up at once.
constexpr int kStaff = 10011101;        // the first class's
constexpr int kKindLoadWeight = 16;

TEST(MonsterDrops, EachDrawPicksByWeightAmongWhatTheKillersClassMayHave) {
    server_testing::useSampleTables();
    const auto& items = server::ItemTables::get().items;
    // Each entry is type id, amount and weight. The unknown item has the largest weight, 50, so
    // weighing it by mistake would change both the bound and the picks.
    const server::MonsterDrop list{.monster_id = 1,
                                   .draws = 3,
                                   .items = {{kNeedleSword, 1, 10},
                                             {kStaff, 1, 10},
                                             {kPotion, 2, 10},
                                             {0, 0, 10},           // nothing
                                             {99999999, 1, 50}}};  // no such item
    struct Case {
        int category;
        std::vector<int> draws;
        std::vector<server::DroppedGoods> expected;
    };
    // For class 1 the staff covers 0 to 9, the potion 10 to 19 and the nothing 20 to 29, so 9 and
    // 10 fall on the two sides of an edge. For class 2 the sword takes the staff's place, 19 is
    // the potion's last number and 20 the first of the nothing. Class 3 starts with the potion, so
    // 10 is already the nothing.
    const Case cases[] = {
        {1, {0, 9, 10}, {{kStaff, 1}, {kStaff, 1}, {kPotion, 2}}},
        {2, {0, 19, 20}, {{kNeedleSword, 1}, {kPotion, 2}}},  // the last draw is the nothing
        {3, {0, 9, 10}, {{kPotion, 2}, {kPotion, 2}}},        // no equipment of the class at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        std::size_t next = 0;
        std::vector<int> bounds;
        // The random source is passed in, so the test decides each draw and records the bound it
        // was asked for. The at() throws if more numbers are drawn than the case provides.
        const auto got = server::drawDrops(list, c.category, items, [&](int bound) {
            bounds.push_back(bound);
            return c.draws.at(next++);
        });
        // A draw that lands on the nothing adds no element, so the result can be shorter than the
        // number of draws.
        EXPECT_EQ(got, c.expected);
        // Only what the class may have is weighed: two of the equipment, the potion and the nothing.
        const int weighed = c.category == 3 ? 20 : 30;
        // Three equal bounds also show that every draw is made from the full weight: an item drawn
        // once stays in the list for the next draw.
        EXPECT_EQ(bounds, std::vector<int>(3, weighed));
    }
}

// A type id the item table lacks would silently never drop.
TEST(MonsterDrops, TheSampleListsNameKnownMonstersAndItemsAndGiveEveryClassEquipment) {
    server_testing::useSampleTables();
    // The monster table is loaded on its own here, because the lookups below go to its singleton
    // and not to the item tables.
    data::XMonsterXml::Instance()->loadXml();
    const auto& tables = server::ItemTables::get();
    // Without entries the loop below would check nothing, so an empty table ends the test here.
    ASSERT_FALSE(tables.drops.all().empty());
    std::set<int> classes;
    for (const auto& [monster, list] : tables.drops.all()) {
        SCOPED_TRACE(monster);
        EXPECT_NE(data::XMonsterXml::Instance()->getData(monster), nullptr);
        EXPECT_GT(list.draws, 0);
        for (const auto& entry : list.items) {
            // Type id 0 is the deliberate nothing and has no item to look up.
            if (entry.type_id == 0) continue;
            SCOPED_TRACE(entry.type_id);
            const auto* item = tables.items.getData(entry.type_id);
            ASSERT_NE(item, nullptr);
            EXPECT_GT(entry.amount, 0);
            // An item can name several classes, and all of them are collected. The set covers all
            // lists together, so a single monster need not have equipment for each class.
            if (items::isEquipment(item->type)) classes.insert(item->category.begin(), item->category.end());
        }
    }
    for (const int school : {1, 2, 3}) EXPECT_TRUE(classes.contains(school)) << school;
}

class MonsterDropsWorld : public server_testing::RoleOnMap {
protected:
    // Class 2 may have the needle sword used throughout, and level 1 is the starting point for the
    // test of the carrying limit.
    MonsterDropsWorld() : RoleOnMap({{"category", 2}, {"level", 1}}) {}

    server::world_sim::MapWorld& live() { return server::world_sim::mapWorld(world); }
    /// Beats the monster down beside it; what it left.
    std::vector<proto::p_map_dropthing> kill(const server::world_sim::Monster& m) {
        // The monster comes as a copy, so the role steps next to the tile it stood on when the
        // copy was taken.
        stepTo({m.tile.x + 1, m.tile.y});
        proto::m_fight_attack_tos hit;
        hit.m_dest_id = m.id;
        hit.m_dest_type = server::world_sim::kActorMonster;
        // The number of blows is bounded so that a monster that never dies fails the test instead
        // of hanging it.
        for (int blows = 0; blows < 30; ++blows) {
            request(hit);
            // This relies on the session holding only the latest request's messages. A death
            // record kept from an earlier kill would end the loop after the first blow and return
            // the wrong drops.
            if (session.sent(proto::m_monster_dead_toc::kName))
                return session.last<proto::m_map_dropthing_enter_toc>().m_dropthings;
        }
        // The gtest assertions that return at once need a void function, so the failure is added
        // by hand. The empty result then stops a caller that asserts on it.
        ADD_FAILURE() << "monster " << m.id << " did not die";
        return {};
    }
    // Returns copies, so the caller can go on to send requests without holding the lock or
    // pointing into a map that kills change. Dead monsters can still be in the map and are told
    // apart by their flag.
    std::vector<server::world_sim::Monster> livingOf(int type) {
        std::lock_guard lock(live().mutex);
        std::vector<server::world_sim::Monster> out;
        for (const auto& [id, m] : live().monsters)
            if (m.type == type && !m.dead) out.push_back(m);
        return out;
    }
    /// Lays a drop of the role's at its feet.
    int lay(int typeId, int amount) {
        std::lock_guard lock(live().mutex);
        // The counter is raised before use, as the id must be unique among the drops. The map and
        // tile must match where the role stands after enter().
        server::world_sim::Drop d{.id = ++live().nextDrop,
                                  .map = 10102,
                                  .tile = {10, 10},
                                  .typeId = typeId,
                                  .amount = amount,
                                  .owner = roleId};
        live().drops[d.id] = d;
        return d.id;
    }
    bool lying(int dropId) {
        std::lock_guard lock(live().mutex);
        return live().drops.contains(dropId);
    }
    // Only the drop's id is sent; what it is and how many come from the drop the world holds.
    void pick(int dropId) {
        proto::m_map_dropthing_pick_tos pick;
        pick.m_drop_id = dropId;
        request(pick);
    }
};

TEST_F(MonsterDropsWorld, AKillLeavesItsMoneyAndGoodsFromItsListForTheKillersClass) {
    enter();
    const auto* list = server::ItemTables::get().drops.getData(kBoar);
    ASSERT_NE(list, nullptr);
    const auto& items = server::ItemTables::get().items;
    // A single kill may leave money alone, so goods are counted over all the boars and checked
    // once at the end.
    int goods = 0;
    for (const auto& boar : livingOf(kBoar)) {
        const auto left = kill(boar);
        ASSERT_FALSE(left.empty());
        EXPECT_TRUE(left[0].m_is_money);
        EXPECT_GT(left[0].m_money, 0);
        // The money is the first drop, so the goods start at index 1.
        for (std::size_t i = 1; i < left.size(); ++i) {
            const auto& d = left[i];
            SCOPED_TRACE(d.m_type_id);
            EXPECT_FALSE(d.m_is_money);
            EXPECT_EQ(d.m_owner_ids, std::vector<int>{roleId});
            // Finds the first entry with this type id, so the amount check below holds only while
            // a list names each item once.
            const auto listed = std::find_if(list->items.begin(), list->items.end(),
                                             [&](const auto& e) { return e.type_id == d.m_type_id; });
            ASSERT_NE(listed, list->items.end());
            EXPECT_EQ(d.m_num, listed->amount);
            const auto* item = items.getData(d.m_type_id);
            ASSERT_NE(item, nullptr);
            if (items::isEquipment(item->type)) {
                // Category 0 marks equipment that every class may have, so it is as valid for this
                // killer as category 2.
                EXPECT_TRUE(std::ranges::count(item->category, 2) + std::ranges::count(item->category, 0) > 0);
            }
            ++goods;
        }
    }
    // The world's draws are seeded: the same kills leave the same goods in every run.
    EXPECT_GT(goods, 0);
}

TEST_F(MonsterDropsWorld, PickingGoodsUpFillsTheBagWithItsUpdatesAheadOfTheReply) {
    enter();
    const int dropId = lay(kNeedleSword, 1);
    pick(dropId);
    // The exact list fixes the order, and it must stop the test on a mismatch because the indices
    // 0 to 3 below depend on it.
    ASSERT_EQ(session.names(), (std::vector<std::string>{"m_goods_update_toc", "m_bag_update_toc",
                                                         "m_map_dropthing_pick_toc", "m_map_dropthing_quit_toc"}));
    const auto goods = session.get<proto::m_goods_update_toc>(0).m_goods.at(0);
    EXPECT_EQ(goods.m_type_id, kNeedleSword);
    // The bag update names the new goods by the id that the goods update has just brought, which
    // is why that one goes first.
    EXPECT_EQ(session.get<proto::m_bag_update_toc>(1).m_add_ids, std::vector<int>{goods.m_id});
    const auto reply = session.get<proto::m_map_dropthing_pick_toc>(2);
    EXPECT_TRUE(reply.m_succ);
    EXPECT_EQ(reply.m_drop_id, dropId);
    EXPECT_EQ(reply.m_goods.m_id, goods.m_id);
    EXPECT_EQ(reply.m_goods_num, 1);
    EXPECT_EQ(reply.m_money, 0);
    EXPECT_EQ(session.get<proto::m_map_dropthing_quit_toc>(3).m_drop_ids, std::vector<int>{dropId});
    // The drop must leave the world as well as the client's view, or it could be picked up twice.
    EXPECT_FALSE(lying(dropId));
    auto held = store();
    ASSERT_NE(held.find(goods.m_id), nullptr);
    EXPECT_TRUE(held.inCell(goods.m_id));
}

TEST_F(MonsterDropsWorld, AFullBagRefusesWhatNeedsACellAndTheDropStays) {
    enter();
    // The potions are granted before the limit is set to the cells in use, so their stack is
    // counted and no cell stays free.
    changeStore([](server::ItemStore& s) {
        s.grant(kPotion, 3);
        s.maxCells = s.usedCells();
    });
    struct Case {
        int typeId;
        int amount;
        bool fits;
        // Tells whether a bag update is expected, not whether a cell is used: fragments take no
        // cell yet are new to the bag, while potions joining a stack bring no new id.
        bool newCell;
    };
    const Case cases[] = {
        {kNeedleSword, 1, false, false}, {10040001, 1, false, false},  // equipment for every class alike
        {40010001, 1, false, false},                                   // a new stack
        {kPotion, 2, true, false},                                     // joins the held stack
        {kFragment, 2, true, true},                                    // fragments take no cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeId);
        const int dropId = lay(c.typeId, c.amount);
        const int before = store().held(c.typeId);
        pick(dropId);
        const auto reply = session.last<proto::m_map_dropthing_pick_toc>();
        EXPECT_EQ(reply.m_succ, c.fits);
        EXPECT_EQ(lying(dropId), !c.fits);
        // For the potion 3 are held and 2 are added, which makes 5; a refusal must leave the count
        // as it was.
        EXPECT_EQ(store().held(c.typeId), before + (c.fits ? c.amount : 0));
        EXPECT_EQ(session.sent(proto::m_bag_update_toc::kName), c.newCell);
        if (!c.fits) {
            EXPECT_EQ(reply.m_reason, "Your bag is full.");
            // A refusal sends the reply alone, with no goods update and no record that the drop is
            // gone.
            EXPECT_EQ(session.names(), std::vector<std::string>{"m_map_dropthing_pick_toc"});
        }
    }
    // Once a cell is free, the refused drop is still there to be had.
    int refused = 0;
    {
        std::lock_guard lock(live().mutex);
        for (const auto& [id, d] : live().drops)
            if (d.typeId == kNeedleSword) refused = id;
    }
    // One more cell is just enough for the sword, which needs a cell of its own.
    changeStore([](server::ItemStore& s) { ++s.maxCells; });
    pick(refused);
    EXPECT_TRUE(session.last<proto::m_map_dropthing_pick_toc>().m_succ);
    EXPECT_EQ(store().held(kNeedleSword), 1);
}

TEST_F(MonsterDropsWorld, TheCarryingLimitComesWithTheLoginAndRisesWithEachLevel) {
    proto::m_login_role_tos login;
    login.m_role_id = roleId;
    request(login);
    const int limit = session.last<proto::m_login_role_toc>().m_role.m_base.m_load_weight;
    EXPECT_EQ(limit, server::world_sim::loadWeightOfLevel(1));
    // A whole set of the plainest pieces can be worn from the first level on.
    int set = 0;
    // Serves only to make the pieces and read their weights; it is never saved, so the role's bag
    // stays as it is.
    auto scratch = store();
    for (const int typeId : {kNeedleSword, 10022101, 10030001, 10040001, 10050001, 10060001, 10070001})
        set += scratch.make(typeId, 1).m_weight;
    // Guards the next check, which would also hold if every weight were zero.
    EXPECT_GT(set, 0);
    EXPECT_LE(set, limit);

    // Two levels at once: the limit sent follows the level-up record and is the new level's.
    enter();
    {
        std::lock_guard lock(live().mutex);
        // One point short of level 3, so whatever experience the boar gives carries the role over
        // both levels in one kill.
        live().players.at(roleId).exp = server::world_sim::nextLevelExp(1) + server::world_sim::nextLevelExp(2) - 1;
    }
    kill(livingOf(kBoar).at(0));
    const auto names = session.names();
    const auto up = std::find(names.begin(), names.end(), "m_role2_levelup_toc");
    ASSERT_NE(up, names.end());
    EXPECT_EQ(session.get<proto::m_role2_levelup_toc>(static_cast<std::size_t>(up - names.begin())).m_level, 3);
    bool sent = false;
    // The search starts at the level-up record, so a limit sent ahead of it would not count.
    for (auto it = up; it != names.end(); ++it) {
        if (*it != "m_role2_attr_change_toc") continue;
        const auto change = session.get<proto::m_role2_attr_change_toc>(static_cast<std::size_t>(it - names.begin()));
        for (const auto& c : change.m_changes) {
            if (c.m_type != kKindLoadWeight) continue;
            EXPECT_EQ(c.m_value, server::world_sim::loadWeightOfLevel(3));
            EXPECT_GT(c.m_value, limit);
            sent = true;
        }
    }
    // The checks in the loop run only if a limit was sent, so without this a missing one would
    // pass unnoticed.
    EXPECT_TRUE(sent);
}

}  // namespace
