// The local server's mental-art requests with the sample tables: training pays its item and silver and raises the
// art's lines, a failed draw keeps the art, the wrong level and a locked art are refused, and a finished level
// moves the art on.

#include <gtest/gtest.h>

#include "protocol/messages/growth/m_xin_fa_xiu_lian_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_panel_tos.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_tos.h"
#include "server/capture_session.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mental_arts.h"

namespace {

// Calls the training and panel handlers in process, with a role the fixture makes and a session
// that captures the replies. The fixture's roll stands in for the training draw, so a test picks
// success or failure before it trains. The handlers write to the world, and the checks read the
// result back through a freshly loaded item store or the panel's reply.
constexpr int kForgeStone = 40010001;

class MentalArtHandlersTest : public ::testing::Test {
protected:
    MentalArtHandlersTest() {
        server_testing::useSampleTables();
        session.roleId = world.createRole("ann", "Ann");
        world.updateRole(session.roleId, [](server::Role& r) {
            r.numbers["level"] = 25;
            // The store is a working copy: the grant and the silver reach the role only with save,
            // inside the same update.
            auto s = server::ItemStore::load(r);
            s.grant(kForgeStone, 10);
            s.silver = 10000;
            s.save(r);
        });
        server::FeatureHandlers::installAll(handlers);
        // The lambda reads roll through this at each draw, so a test can change the outcome
        // between two trainings.
        server::setTrainingDraw([this] { return roll; });
    }
    // The installed draw holds the fixture's address and is kept outside the fixture, so it is
    // emptied before the fixture goes.
    ~MentalArtHandlersTest() override { server::setTrainingDraw({}); }
    proto::m_xin_fa_xiu_lian_xiu_lian_toc train(int id) {
        proto::m_xin_fa_xiu_lian_xiu_lian_tos request;
        request.m_xin_fa_id = id;
        server_testing::callHandler(handlers, world, session, request);
        return session.last<proto::m_xin_fa_xiu_lian_xiu_lian_toc>();
    }
    server::ItemStore store() const { return server::ItemStore::load(*world.role(session.roleId)); }

    int roll = 0;
    server::World world;
    server_testing::CaptureSession session{1};
    server::HandlerSet handlers;
};

TEST_F(MentalArtHandlersTest, TrainingPaysAndRaisesTheLinesOfItsLevel) {
    const auto reply = train(101);
    ASSERT_TRUE(reply.m_succ) << reply.m_reason;
    EXPECT_EQ(reply.m_xin_fa.m_xin_fa_id, 101);
    EXPECT_EQ(reply.m_xin_fa.m_max_hp, 10);
    EXPECT_EQ(reply.m_xin_fa.m_attack, 2);
    EXPECT_FALSE(reply.m_xin_fa.m_field7);
    // One step costs 1 stone and 200 silver: 10 - 1 = 9 and 10000 - 200 = 9800.
    EXPECT_EQ(store().held(kForgeStone), 9);
    EXPECT_EQ(store().silver, 9800);
    server_testing::callHandler(handlers, world, session, proto::m_xin_fa_xiu_lian_panel_tos{});
    EXPECT_EQ(session.last<proto::m_xin_fa_xiu_lian_panel_toc>().m_xin_fas.size(), 1u);
}

TEST_F(MentalArtHandlersTest, RefusalsAndAFailedDraw) {
    EXPECT_FALSE(train(102).m_succ) << "level 2 before level 1";
    EXPECT_FALSE(train(801).m_succ) << "art 8 opens at level 32";
    EXPECT_FALSE(train(99999).m_succ);
    roll = 9999;
    EXPECT_FALSE(train(101).m_succ);
    // 10 - 1 = 9: the three refusals above took nothing, and the failed draw took its stone.
    EXPECT_EQ(store().held(kForgeStone), 9) << "a failed step is paid";
    server_testing::callHandler(handlers, world, session, proto::m_xin_fa_xiu_lian_panel_tos{});
    EXPECT_TRUE(session.last<proto::m_xin_fa_xiu_lian_panel_toc>().m_xin_fas.empty());
}

TEST_F(MentalArtHandlersTest, ABreakthroughFinishesItsLevelAndTheNextBegins) {
    // Art 1's first two levels take hundreds of steps: its second level stands finished in the database.
    world.database().exec(
        "INSERT INTO mental_arts(role_id, type, row_id, attack, defence, hp, inner_attack, inner_defence, finished)"
        " VALUES(" +
        std::to_string(session.roleId) + ", 1, 102, 0, 0, 0, 0, 0, 1)");
    // 103 is open because row 102 stands finished. One step completes it, which m_field7 reports,
    // and that in turn opens 104.
    const auto breakthrough = train(103);
    ASSERT_TRUE(breakthrough.m_succ) << breakthrough.m_reason;
    EXPECT_TRUE(breakthrough.m_xin_fa.m_field7);
    EXPECT_EQ(breakthrough.m_xin_fa.m_max_hp, 1500);
    EXPECT_TRUE(train(104).m_succ);
}

}  // namespace
