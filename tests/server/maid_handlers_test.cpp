// The local server's maid requests with the sample tables: a maid from her card, interaction and its rest,
// the formation, a level-up with the success item, a feed and a wash with their prices, another role's maids and
// a visit to one of them, and the maid of a chat link.

#include <gtest/gtest.h>

#include "protocol/messages/chat_friend_mail/m_chat_get_nvpu_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_nvpu_tos.h"
#include "protocol/messages/items/m_item_use_toc.h"
#include "protocol/messages/items/m_item_use_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_load_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_load_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_tos.h"
#include "protocol/messages/shared_records/p_item.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "server/capture_session.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/item_store.h"
#include "server/handlers/maid_rules.h"
#include "server/store/database.h"

namespace {

// Sends maid requests through the installed handlers as two roles, Ann and Bob, and checks both
// the reply and what the world has kept afterwards. A request goes in through as(), the handlers
// change the world, and the reply is read from the session that asked. Item and silver checks load
// the role's store anew, so they see what was really saved. Time is the fixture's now, which the
// server's clock reads, so rests and new days pass by adding seconds. The tests begin with
// meetMaid, because the other requests need a maid that exists.
constexpr int kCard = 50010001;  // Clover's card
constexpr int kComb = 40010101;
constexpr int kCharm = 40010102;
constexpr int kTea = 50020001;

class MaidHandlersTest : public ::testing::Test {
protected:
    // The maid tables are read again after the sample tables are set, so that the rows in use are
    // the sample's. The clock is a lambda that reads now through this: a test that changes now
    // moves the server's time at once, with no second call to setClock.
    MaidHandlersTest() {
        server_testing::useSampleTables();
        server::maids::MaidTables::reload();
        session.roleId = world.createRole("ann", "Ann");
        other.roleId = world.createRole("bob", "Bob");
        for (const int role : {session.roleId, other.roleId}) {
            world.updateRole(role, [](server::Role& r) { r.numbers["level"] = 45; });
        }
        world.setClock([this] { return now; });
        server::FeatureHandlers::installAll(handlers);
    }
    // Loads a fresh copy on each call, so a check sees what the handlers saved. Changing the
    // returned store doesn't change the role; give shows the save that this needs. The role must
    // exist, as the result of world.role is dereferenced.
    server::ItemStore store(int role) const { return server::ItemStore::load(*world.role(role)); }
    // Adds goods and silver to what the role has, in one update of the role. The silver is added,
    // not set: give(role, kComb, 20, 100000) on a role without silver leaves 100000.
    void give(int role, int typeId, int amount, std::int64_t silver = 0) {
        world.updateRole(role, [&](server::Role& r) {
            auto s = server::ItemStore::load(r);
            s.grant(typeId, amount);
            s.silver += silver;
            s.save(r);
        });
    }
    // Turns an item type into the id of the first stack of it that the role holds, as requests
    // such as using an item name the stack and not the type. The result is 0 when the role holds
    // none.
    int goodsOf(int role, int typeId) const {
        for (const auto& g : store(role).goods) {
            if (g.m_type_id == typeId) return g.m_id;
        }
        return 0;
    }
    void as(server_testing::CaptureSession& who, const nudol::Message& message) {
        server_testing::callHandler(handlers, world, who, message);
    }
    /// Ann uses her first card of Clover.
    void meetMaid(server_testing::CaptureSession& who) {
        give(who.roleId, kCard, 1);
        proto::m_item_use_tos use;
        use.m_goods_id = goodsOf(who.roleId, kCard);
        as(who, use);
    }
    // Asks for the list as a client would and gives its first maid, or an empty record when the
    // list is empty. The request leaves a new info reply in the session, so a later
    // last<m_nvpu_info_toc>() reads this one.
    proto::p_nvpu_info maid(server_testing::CaptureSession& who) {
        as(who, proto::m_nvpu_info_tos{});
        const auto info = who.last<proto::m_nvpu_info_toc>();
        return info.m_nvpu_list.empty() ? proto::p_nvpu_info{} : info.m_nvpu_list.front();
    }

    // The server's clock in seconds. Nothing waits in these tests; they add to this value.
    std::int64_t now = 1'772'874'300;
    server::World world;
    server_testing::CaptureSession session{1};
    server_testing::CaptureSession other{2};
    server::HandlerSet handlers;
};

TEST_F(MaidHandlersTest, ACardBringsHerMaidOnceAndTheInfoListsHer) {
    meetMaid(session);
    EXPECT_TRUE(session.last<proto::m_item_use_toc>().m_succ);
    const auto gained = session.last<proto::m_nvpu_info_toc>();
    ASSERT_EQ(gained.m_nvpu_list.size(), 1u);
    EXPECT_EQ(gained.m_nvpu_list[0].m_nvpu_id, 1);
    EXPECT_EQ(gained.m_nvpu_list[0].m_level, 1);
    EXPECT_EQ(gained.m_nvpu_list[0].m_xilian_attrs.size(), 1u);

    // The count after the second use tells the two cards apart: the first was used up and the
    // second refused, which leaves 1. Had the first stayed there would be 2, and had the second
    // been taken, 0.
    give(session.roleId, kCard, 1);
    proto::m_item_use_tos again;
    again.m_goods_id = goodsOf(session.roleId, kCard);
    as(session, again);
    EXPECT_FALSE(session.last<proto::m_item_use_toc>().m_succ) << "the second card stays, for growth";
    EXPECT_EQ(store(session.roleId).held(kCard), 1);
}

TEST_F(MaidHandlersTest, AnInteractionRestsHerAndTheFormationTakesHerOnAnOpenGrid) {
    meetMaid(session);
    proto::m_nvpu_shenjiao_tos touch;
    touch.m_nvpu_id = 1;
    as(session, touch);
    const auto touched = session.last<proto::m_nvpu_shenjiao_toc>();
    ASSERT_TRUE(touched.m_succ);
    EXPECT_EQ(touched.m_nvpu.m_friendly, server::maids::kFriendlinessGain);
    EXPECT_EQ(touched.m_nvpu.m_shenjiao_times, 1);
    as(session, touch);
    EXPECT_FALSE(session.last<proto::m_nvpu_shenjiao_toc>().m_succ) << "she rests";
    // The rest ends at this very second: a touch exactly kRestSeconds after the last one is
    // accepted again.
    now += server::maids::kRestSeconds;
    as(session, touch);
    EXPECT_TRUE(session.last<proto::m_nvpu_shenjiao_toc>().m_succ);
    touch.m_nvpu_id = 2;
    as(session, touch);
    EXPECT_FALSE(session.last<proto::m_nvpu_shenjiao_toc>().m_succ) << "not her maid";

    proto::m_nvpu_load_tos load;
    load.m_grid_id = 1;
    load.m_pos = 2;
    load.m_nvpu_id = 1;
    as(session, load);
    const auto placed = session.last<proto::m_nvpu_load_toc>();
    ASSERT_TRUE(placed.m_succ);
    ASSERT_EQ(placed.m_grid_list.size(), 1u);
    // The list holds the places in use and not a row for each place, so its first entry is place
    // 2.
    EXPECT_EQ(placed.m_grid_list[0].m_pos_list[0].m_pos, 2);
    load.m_grid_id = 3;  // asks for VIP 2
    as(session, load);
    EXPECT_FALSE(session.last<proto::m_nvpu_load_toc>().m_succ);
    // Back to the grid that is open, so that the place, 9, is the reason for this refusal and not
    // the grid.
    load.m_grid_id = 1;
    load.m_pos = 9;
    as(session, load);
    EXPECT_FALSE(session.last<proto::m_nvpu_load_toc>().m_succ);

    // The two refused loads have changed nothing: the formation still has its one grid.
    as(session, proto::m_nvpu_info_tos{});
    EXPECT_EQ(session.last<proto::m_nvpu_info_toc>().m_grid_list.size(), 1u);
    proto::m_nvpu_unload_tos rest;
    rest.m_nvpu_id = 1;
    as(session, rest);
    EXPECT_TRUE(session.last<proto::m_nvpu_unload_toc>().m_succ);
    // A grid whose last maid leaves goes from the list altogether; it isn't kept with an empty
    // place list.
    as(session, proto::m_nvpu_info_tos{});
    EXPECT_TRUE(session.last<proto::m_nvpu_info_toc>().m_grid_list.empty());

    // The VIP level comes from the gold recharged: 300 gives VIP 2, which opens grid 3.
    world.updateRole(session.roleId, [](server::Role& r) { r.numbers["vip.total_gold"] = 300; });
    // The same request object is used again, so the place must be set back from 9 to 2 for the
    // grid to decide the answer.
    load.m_grid_id = 3;
    load.m_pos = 2;
    as(session, load);
    EXPECT_TRUE(session.last<proto::m_nvpu_load_toc>().m_succ) << session.last<proto::m_nvpu_load_toc>().m_reason;
}

// Checks three requests in turn: one that can't be paid, one with goods that don't belong to the
// level, and one that is paid in full. The success item takes chance out of the last, so the test
// doesn't hang on a random draw.
TEST_F(MaidHandlersTest, ALevelUpPaysItsPriceAndTheSuccessItemMakesItSure) {
    meetMaid(session);
    proto::m_nvpu_jinhua_tos up;
    up.m_nvpu_id = 1;
    proto::p_item comb;
    // A level-up names its goods by item type, unlike the feed in the next test, which names the
    // stack by its own id.
    comb.m_goods_id = kComb;
    comb.m_amount = 1;
    up.m_items = {comb};
    as(session, up);
    EXPECT_FALSE(session.last<proto::m_nvpu_jinhua_toc>().m_succ) << "no combs, no silver";

    give(session.roleId, kComb, 20, 100000);
    give(session.roleId, kCharm, 2);
    proto::p_item stranger;
    stranger.m_goods_id = kTea;
    stranger.m_amount = 1;
    up.m_items = {comb, stranger};
    as(session, up);
    EXPECT_FALSE(session.last<proto::m_nvpu_jinhua_toc>().m_succ) << "goods the level doesn't ask for";
    // The right combs stood in the refused request too, yet all 20 are still there: the goods are
    // checked before anything is taken.
    EXPECT_EQ(store(session.roleId).held(kComb), 20);

    proto::p_item charm;
    charm.m_goods_id = kCharm;
    charm.m_amount = 1;
    up.m_items = {comb, charm};
    as(session, up);
    const auto reply = session.last<proto::m_nvpu_jinhua_toc>();
    ASSERT_TRUE(reply.m_succ);
    // The level rising is reported apart from the request's success, so both are checked.
    EXPECT_TRUE(reply.m_is_jinhua);
    EXPECT_EQ(reply.m_nvpu.m_level, 2);
    // One comb of 20, one charm of 2 and 1000 silver are gone: the success item is spent along
    // with the price, not in place of it.
    EXPECT_EQ(store(session.roleId).held(kComb), 19);
    EXPECT_EQ(store(session.roleId).held(kCharm), 1);
    EXPECT_EQ(store(session.roleId).silver, 100000 - 1000);
    // Asks again instead of trusting the reply, which shows that the new level was stored.
    EXPECT_EQ(maid(session).m_level, 2);
}

TEST_F(MaidHandlersTest, AFeedPaysByQualityAndAWashByItsLocks) {
    meetMaid(session);
    give(session.roleId, kTea, 8, 50000);
    proto::m_nvpu_chengzhang_tos grow;
    grow.m_nvpu_id = 1;
    proto::p_item tea;
    tea.m_goods_id = goodsOf(session.roleId, kTea);
    tea.m_amount = 4;
    // The same stack is named twice, 4 + 4 = 8 units. The role does hold 8, so it is the six cells
    // that refuse the feed and not a lack of tea.
    grow.m_items = {tea, tea};
    as(session, grow);
    EXPECT_FALSE(session.last<proto::m_nvpu_chengzhang_toc>().m_succ) << "eight units in six cells";
    grow.m_items = {tea};
    as(session, grow);
    const auto fed = session.last<proto::m_nvpu_chengzhang_toc>();
    ASSERT_TRUE(fed.m_succ);
    EXPECT_GT(fed.m_nvpu.m_exps[0].m_exp, 0);
    EXPECT_EQ(store(session.roleId).held(kTea), 4);
    // Four units of quality 2 at 10 silver for each point of quality: 4 x 2 x 10 = 80, which
    // leaves 49920. The refused feed before it took nothing.
    EXPECT_EQ(store(session.roleId).silver, 50000 - 4 * 2 * 10);

    // A maid of the third quality has three lines: two locks cost base + 3 x lock.
    {
        // Writes level and lines straight into the table, which spares the test 22 level-ups. Each
        // entry of the text ends with a semicolon, and its third number is the line's value: the
        // 5000 of the third entry is checked after the wash.
        server::store::Transaction tx(world.database());
        tx.prepare("UPDATE maids SET level = 23, lines = ? WHERE role_id = ?")
            .bind(1, "1:1:3000:9000;2:5:4000:9000;3:7:5000:9000;")
            .bind(2, session.roleId)
            .run();
        tx.commit();
    }
    const auto lines = maid(session).m_xilian_attrs.size();
    ASSERT_EQ(lines, 3u);

    // Read before the refused washes, so the price check at the end also shows that those two took
    // no silver.
    const auto before = store(session.roleId).silver;
    proto::m_nvpu_xilian_tos wash;
    wash.m_nvpu_id = 1;
    wash.m_lock_list = {1, 1};
    as(session, wash);
    EXPECT_FALSE(session.last<proto::m_nvpu_xilian_toc>().m_succ) << "a lock given twice";
    wash.m_lock_list = {1, 2, 3};
    as(session, wash);
    EXPECT_FALSE(session.last<proto::m_nvpu_xilian_toc>().m_succ) << "every line locked";
    // Locks name lines counted from 1, while the lists below count from 0: locks 1 and 3 hold the
    // entries [0] and [2].
    wash.m_lock_list = {1, 3};
    as(session, wash);
    const auto washed = session.last<proto::m_nvpu_xilian_toc>();
    ASSERT_TRUE(washed.m_succ);
    EXPECT_EQ(washed.m_nvpu.m_xilian_new_attrs.size(), lines);
    EXPECT_EQ(washed.m_nvpu.m_xilian_new_attrs[0].m_attr_value, washed.m_nvpu.m_xilian_attrs[0].m_attr_value);
    EXPECT_EQ(washed.m_nvpu.m_xilian_new_attrs[2].m_attr_value, 5000);
    // Two locks cost 3000 + 3 x 1500 = 7500.
    EXPECT_EQ(store(session.roleId).silver, before - (3000 + 3 * 1500));
    proto::m_nvpu_xilian_save_tos keep;
    keep.m_nvpu_id = 1;
    as(session, keep);
    EXPECT_TRUE(session.last<proto::m_nvpu_xilian_save_toc>().m_succ);
    // Keeping a wash ends it: no new lines wait any more, and so the second keep below has nothing
    // to take and is refused.
    EXPECT_TRUE(maid(session).m_xilian_new_attrs.empty());
    as(session, keep);
    EXPECT_FALSE(session.last<proto::m_nvpu_xilian_save_toc>().m_succ);
}

// Bob acts on Ann's maid here, so the requests carry her role id while the replies arrive in his
// session. The visit is counted on both sides: on the maid, as the query shows, and on the
// visitor, as his own info shows.
TEST_F(MaidHandlersTest, AnotherRoleSeesHerVisitsHerOnceADayAndTheChatLinkShowsHer) {
    meetMaid(session);
    proto::m_nvpu_query_tos look;
    look.m_role_id = session.roleId;
    as(other, look);
    auto seen = other.last<proto::m_nvpu_query_toc>();
    ASSERT_TRUE(seen.m_succ);
    ASSERT_EQ(seen.m_nvpu_list.size(), 1u);
    EXPECT_EQ(seen.m_nvpu_list[0].m_shenjiao_times, 0);

    proto::m_nvpu_friend_shenjiao_tos visit;
    visit.m_role_id = session.roleId;
    visit.m_nvpu_id = 1;
    as(other, visit);
    const auto visited = other.last<proto::m_nvpu_friend_shenjiao_toc>();
    ASSERT_TRUE(visited.m_succ);
    EXPECT_GT(visited.m_silver, 0);
    // Bob was given no silver in this test, so all that he holds is the visit's reward.
    EXPECT_EQ(store(other.roleId).silver, visited.m_silver);
    as(other, visit);
    EXPECT_FALSE(other.last<proto::m_nvpu_friend_shenjiao_toc>().m_succ) << "once a day";
    as(other, look);
    // The refused second visit isn't counted: the maid still shows 1.
    EXPECT_EQ(other.last<proto::m_nvpu_query_toc>().m_nvpu_list[0].m_shenjiao_times, 1);
    as(other, proto::m_nvpu_info_tos{});
    EXPECT_EQ(other.last<proto::m_nvpu_info_toc>().m_friend_shenjiao_times, 1);
    visit.m_role_id = other.roleId;
    as(other, visit);
    EXPECT_FALSE(other.last<proto::m_nvpu_friend_shenjiao_toc>().m_succ);

    // A whole day later the local date has changed, whatever the time of day was at the start.
    now += 86400;
    visit.m_role_id = session.roleId;
    as(other, visit);
    EXPECT_TRUE(other.last<proto::m_nvpu_friend_shenjiao_toc>().m_succ) << "a new day";

    proto::m_chat_get_nvpu_tos link;
    // A chat link carries the id of this one maid, m_id, and not m_nvpu_id, the kind of maid that
    // two roles could both have.
    link.m_link_id = maid(session).m_id;
    as(other, link);
    const auto card = other.last<proto::m_chat_get_nvpu_toc>();
    ASSERT_TRUE(card.m_succ);
    EXPECT_EQ(card.m_nvpu.m_nvpu_id, 1);
    link.m_link_id = 12345;
    as(other, link);
    EXPECT_FALSE(other.last<proto::m_chat_get_nvpu_toc>().m_succ);
}

}  // namespace
