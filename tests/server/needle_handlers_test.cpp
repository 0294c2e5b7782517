// The local server's needle requests with the sample tables: the starter needles at login, inserting a needle in an
// open point and the refusals of a locked point and of another role's needle, a completed meridian's bonus, a
// level-up with its silver and its update ahead of the reply, and a quality-up at the cap.

#include <gtest/gtest.h>

#include "protocol/messages/growth/m_jingmai_attr_info_toc.h"
#include "protocol/messages/growth/m_jingmai_attr_info_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_quality_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_quality_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_update_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "server/capture_session.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/item_store.h"
#include "server/handlers/needles.h"

namespace {

// Runs needle requests through the installed handlers against a world with two roles, and reads
// the result from the replies, the role's saved store and the needle table. The login helper fills
// a login reply directly; the first call hands out the starter needles, and later calls serve to
// read the current needles and points. Needle ids are taken from that reply, so a test logs in
// before it sends any request. Silver and items live in the role's item store, while a needle's
// level and experience are rows in the database.
class NeedleHandlersTest : public ::testing::Test {
protected:
    NeedleHandlersTest() {
        server_testing::useSampleTables();
        // The second role exists to own needles that the first one must not be able to use.
        session.roleId = world.createRole("ann", "Ann");
        other.roleId = world.createRole("bob", "Bob");
        // Level 45 leaves some points open and point 6, which opens at 50, still locked, so both
        // outcomes can be tested with one role.
        world.updateRole(session.roleId, [](server::Role& r) { r.numbers["level"] = 45; });
        server::FeatureHandlers::installAll(handlers);
    }
    proto::m_login_role_toc login(server_testing::CaptureSession& who) {
        proto::m_login_role_toc reply;
        nudol::ByteArray body;
        server::Request r{who, world, "login", body};
        server::fillNeedleLogin(r, reply);
        return reply;
    }
    // Sends a message as the given session; the answer is then read from that session with last()
    // or names().
    void as(server_testing::CaptureSession& who, const nudol::Message& message) {
        server_testing::callHandler(handlers, world, who, message);
    }
    proto::m_jingmai_jinzhen_load_toc load(int id, int pos) {
        proto::m_jingmai_jinzhen_load_tos request;
        request.m_jinzhen_id = id;
        request.m_grid_pos = pos;
        as(session, request);
        return session.last<proto::m_jingmai_jinzhen_load_toc>();
    }
    // The store is loaded as a separate object, so the change is lost unless it is saved back into
    // the role inside the same update.
    void setSilver(std::int64_t silver) {
        world.updateRole(session.roleId, [&](server::Role& r) {
            auto s = server::ItemStore::load(r);
            s.silver = silver;
            s.save(r);
        });
    }

    server::World world;
    server_testing::CaptureSession session{1};
    server_testing::CaptureSession other{2};
    server::HandlerSet handlers;
};

TEST_F(NeedleHandlersTest, LoginGivesTheStartersOnceAndNineEmptyPoints) {
    const auto first = login(session);
    ASSERT_EQ(first.m_jinzhen_infos.size(), 8u);
    ASSERT_EQ(first.m_jinzhen_grids.size(), 9u);
    // Points are numbered from 1, so index 8 holds point 9. The tests below mix both: load() takes
    // the point and the grid is read by index.
    EXPECT_EQ(first.m_jinzhen_grids[8].m_grid_pos, 9);
    EXPECT_EQ(first.m_jinzhen_infos[0].m_level, 1);
    EXPECT_GT(first.m_jinzhen_infos[0].m_max_hp, 0) << "values follow the level table";
    // A second login must find the eight needles already there; granting them again would give
    // sixteen.
    EXPECT_EQ(login(session).m_jinzhen_infos.size(), 8u);
}

TEST_F(NeedleHandlersTest, InsertChecksThePointAndTheOwnerAndMovesASameKindNeedle) {
    const auto mine = login(session).m_jinzhen_infos;
    const auto theirs = login(other).m_jinzhen_infos;
    // Puts needle 0 on point 1, which the same-kind case further down needs as its starting state.
    EXPECT_TRUE(load(mine[0].m_jinzhen_id, 1).m_succ);
    EXPECT_EQ(session.last<proto::m_jingmai_jinzhen_load_toc>().m_grid.m_grid_pos, 1);
    EXPECT_FALSE(load(theirs[0].m_jinzhen_id, 2).m_succ) << "another role's needle";
    EXPECT_FALSE(load(0, 2).m_succ) << "the choice dialog's empty choice";
    // Point 10 lies beyond the nine points, so no level could open it.
    EXPECT_FALSE(load(mine[1].m_jinzhen_id, 10).m_succ);
    EXPECT_FALSE(load(mine[1].m_jinzhen_id, 6).m_succ) << "point 6 opens at level 50";
    // Needles 0 and 4 are both jade: the second takes the first one's place out of the grid.
    EXPECT_TRUE(load(mine[4].m_jinzhen_id, 2).m_succ);
    // The refused requests are checked here too: only the accepted needle may stand on point 2,
    // and point 1 is empty again, shown by needle id 0.
    const auto grid = login(session).m_jinzhen_grids;
    EXPECT_EQ(grid[0].m_jinzhen_id, 0);
    EXPECT_EQ(grid[1].m_jinzhen_id, mine[4].m_jinzhen_id);
    // Taking out a loose needle answers with no point.
    proto::m_jingmai_jinzhen_unload_tos unload;
    // Needle 0 lost its place when needle 4 went in, so it is loose by now. The request still
    // succeeds, and point 0 in the reply means that nothing was taken out.
    unload.m_jinzhen_id = mine[0].m_jinzhen_id;
    as(session, unload);
    EXPECT_TRUE(session.last<proto::m_jingmai_jinzhen_unload_toc>().m_succ);
    EXPECT_EQ(session.last<proto::m_jingmai_jinzhen_unload_toc>().m_grid.m_grid_pos, 0);
}

TEST_F(NeedleHandlersTest, ACompleteMeridianSendsItsBonus) {
    const auto mine = login(session).m_jinzhen_infos;
    // The heart channel lies on points 1 to 3: jade (1 star), iron and moon (2 stars).
    load(mine[0].m_jinzhen_id, 1);
    load(mine[1].m_jinzhen_id, 2);
    as(session, proto::m_jingmai_attr_info_tos{});
    // With two of the channel's three points filled there is no partial bonus: the list stays
    // empty until the third needle is in.
    EXPECT_TRUE(session.last<proto::m_jingmai_attr_info_toc>().m_jingmais.empty());
    load(mine[2].m_jinzhen_id, 3);
    as(session, proto::m_jingmai_attr_info_tos{});
    const auto bonus = session.last<proto::m_jingmai_attr_info_toc>().m_jingmais;
    ASSERT_EQ(bonus.size(), 1u);
    EXPECT_EQ(bonus[0].m_jingmai_id, 1);
    // One needle without a star is enough to bring the rate to 0 although the others have stars;
    // the attack below is given all the same.
    EXPECT_EQ(bonus[0].m_rate, 0) << "the iron needle has no star";
    EXPECT_EQ(bonus[0].m_attack, 10);
}

TEST_F(NeedleHandlersTest, LevelUpPaysSilverRemovesTheFeedAndUpdatesFirst) {
    const auto mine = login(session).m_jinzhen_infos;
    setSilver(1000);
    proto::m_jingmai_jinzhen_level_up_tos request;
    request.m_jinzhen_id = mine[4].m_jinzhen_id;
    // The same needle named twice must not count twice as feed, so the whole request is refused.
    request.m_cost_ids = {mine[5].m_jinzhen_id, mine[5].m_jinzhen_id};
    as(session, request);
    EXPECT_FALSE(session.last<proto::m_jingmai_jinzhen_level_up_toc>().m_succ) << "a repeated id";
    // Needle 5 is used again, which works only if the refused request has not removed it.
    request.m_cost_ids = {mine[5].m_jinzhen_id, mine[1].m_jinzhen_id, mine[6].m_jinzhen_id};
    as(session, request);
    ASSERT_TRUE(session.last<proto::m_jingmai_jinzhen_level_up_toc>().m_succ);
    const auto names = session.names();
    const auto update = std::find(names.begin(), names.end(), "m_jingmai_jinzhen_update_toc");
    const auto reply = std::find(names.begin(), names.end(), "m_jingmai_jinzhen_level_up_toc");
    // If the update were missing, find would return the end and the comparison would fail, so this
    // checks its presence as well as its place. It needs a session without the earlier refusal,
    // whose reply would otherwise be found first.
    EXPECT_LT(update, reply);
    const auto changed = session.last<proto::m_jingmai_jinzhen_update_toc>();
    // The feeding needles are reported as deleted in the same message that carries the raised
    // needle, so the client never sees one change without the other.
    EXPECT_EQ(changed.m_del_ids.size(), 3u);
    ASSERT_EQ(changed.m_jinzhens.size(), 1u);
    // Three level-1 needles give 100 + 120 + 120 = 340: level 2 (200 to 450).
    EXPECT_EQ(changed.m_jinzhens[0].m_exp, 340);
    EXPECT_EQ(changed.m_jinzhens[0].m_level, 2);
    // Exactly 915 must be left, which also shows that the refused request before it cost nothing.
    EXPECT_EQ(server::ItemStore::load(*world.role(session.roleId)).silver, 1000 - 85);
    // Eight starters less the three fed.
    EXPECT_EQ(login(session).m_jinzhen_infos.size(), 5u);

    setSilver(10);
    // Needle 7 has not been fed yet, so the feed is valid and the silver is the one thing lacking.
    request.m_cost_ids = {mine[7].m_jinzhen_id};
    as(session, request);
    EXPECT_FALSE(session.last<proto::m_jingmai_jinzhen_level_up_toc>().m_succ) << "too little silver";
}

TEST_F(NeedleHandlersTest, QualityUpOnlyAtTheCapWithItsItemsAndSilver) {
    const auto mine = login(session).m_jinzhen_infos;
    proto::m_jingmai_jinzhen_quality_tos request;
    request.m_jinzhen_id = mine[0].m_jinzhen_id;
    as(session, request);
    EXPECT_FALSE(session.last<proto::m_jingmai_jinzhen_quality_toc>().m_succ) << "level 1 is below the cap";
    // The cap is set straight in the table, which spares the test the many level-ups that would
    // lead there.
    world.database().exec("UPDATE needles SET level = 10, exp = 4000 WHERE id = " +
                          std::to_string(mine[0].m_jinzhen_id));
    // The silver already suffices here, so the refusal that follows can only come from the lacking
    // stones.
    setSilver(5000);
    as(session, request);
    EXPECT_FALSE(session.last<proto::m_jingmai_jinzhen_quality_toc>().m_succ) << "no star stones";
    // Grants exactly the two stones the step uses, so the check for none left at the end shows
    // that both were taken.
    world.updateRole(session.roleId, [](server::Role& r) {
        auto s = server::ItemStore::load(r);
        s.grant(40010002, 2);
        s.save(r);
    });
    as(session, request);
    ASSERT_TRUE(session.last<proto::m_jingmai_jinzhen_quality_toc>().m_succ);
    EXPECT_EQ(session.last<proto::m_jingmai_jinzhen_update_toc>().m_jinzhens.at(0).m_quality_stage, 2);
    const auto store = server::ItemStore::load(*world.role(session.roleId));
    // 1000 of the 5000 are paid, once: the attempt without stones must not have taken silver.
    EXPECT_EQ(store.silver, 4000);
    EXPECT_EQ(store.held(40010002), 0);
}

}  // namespace
