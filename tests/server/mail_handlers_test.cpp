// The local server's letters: a letter between two roles takes the sender's goods and silver first; its content is
// taken once, by its own role only, and only with its key; a full bag takes nothing; friend requests are answered
// once.

#include <gtest/gtest.h>

#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_tos.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/capture_session.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mail_store.h"
#include "server/handlers/world_state.h"

namespace {

using server_testing::CaptureSession;

// Sends letters between two roles, Ann and Bo, or posts one from the system, and then takes their
// content through the installed handler. Ann starts with goods and silver and Bo with nothing, so
// what Bo holds later came from a letter. A take must carry both the letter's id and its key,
// which the tests read from the stored letter. After each step the stores and the letter's state
// are loaded anew, to show that goods move once or not at all.
class MailHandlersTest : public ::testing::Test {
protected:
    // The item tables are read again once the sample tables are set, before the first grant uses
    // them. Ann gets 5000 silver and six stones, the amounts that the sums in the tests start
    // from.
    MailHandlersTest() {
        server_testing::useSampleTables();
        server::ItemTables::reload();
        server::FeatureHandlers::installAll(handlers);
        ann.roleId = world.createRole("ann", "Ann");
        bo.roleId = world.createRole("bo", "Bo");
        change(ann, [](server::ItemStore& s) {
            s.silver = 5000;
            s.grant(40010002, 6);
        });
    }
    void request(CaptureSession& session, const nudol::Message& message) {
        server_testing::callHandler(handlers, world, session, message);
    }
    server::ItemStore store(const CaptureSession& session) const {
        return server::ItemStore::load(*world.role(session.roleId));
    }
    // Loads the store, lets the caller edit it and saves it within one update of the role. Without
    // the save the edit would be lost, as the store is a copy.
    void change(const CaptureSession& session, const std::function<void(server::ItemStore&)>& edit) {
        world.updateRole(session.roleId, [&](server::Role& role) {
            auto s = server::ItemStore::load(role);
            edit(s);
            s.save(role);
        });
    }
    // Finds a letter among those the given role holds. When there is none it gives an empty letter
    // instead of failing, so a caller that expects one has to check a field of it.
    proto::p_letter_info held(const CaptureSession& session, int letterId) {
        for (const auto& letter : server::mail::lettersOf(world, session.roleId)) {
            if (letter.m_letter_id == letterId) return letter;
        }
        return {};
    }
    // Builds the request that the letter's owner would send. The key is copied from the letter, so
    // a test can forge a request by changing that one field.
    static proto::m_letter_accept_goods_tos takeOf(const proto::p_letter_info& letter) {
        proto::m_letter_accept_goods_tos take;
        take.m_letter_id = letter.m_letter_id;
        take.m_take_key = letter.m_take_key;
        return take;
    }

    server::World world;
    server::HandlerSet handlers;
    CaptureSession ann{1}, bo{2};
};

TEST_F(MailHandlersTest, ALetterBetweenRolesMovesItsGoodsAndSilverOnce) {
    const auto sent = server::mail::sendBetweenRoles(world, nullptr, ann.roleId, bo.roleId, "For the road",
                                                     "Stones for your sword.", 40010002, 4, 1500);
    ASSERT_GT(sent.letterId, 0) << sent.refusal;
    // The sender pays when the letter is sent, before Bo has taken anything: 6 - 4 = 2 stones and
    // 5000 - 1500 = 3500 silver, with no fee on top.
    EXPECT_EQ(store(ann).held(40010002), 2);
    EXPECT_EQ(store(ann).silver, 3500);
    const auto letter = held(bo, sent.letterId);
    EXPECT_EQ(letter.m_sender_name, "Ann");
    EXPECT_EQ(letter.m_kind, server::mail::kKindSocial);

    // Another role, or a wrong key, takes nothing.
    request(ann, takeOf(letter));
    // Ann's request has the right id and the right key, so it is refused because the letter isn't
    // hers.
    EXPECT_FALSE(ann.last<proto::m_letter_accept_goods_toc>().m_succ);
    auto forged = takeOf(letter);
    // Only the key differs from the request that succeeds below.
    forged.m_take_key += 1;
    request(bo, forged);
    EXPECT_FALSE(bo.last<proto::m_letter_accept_goods_toc>().m_succ);

    // Comes after the two refusals on purpose: a failed take must leave the letter open for its
    // owner.
    request(bo, takeOf(letter));
    const auto reply = bo.last<proto::m_letter_accept_goods_toc>();
    ASSERT_TRUE(reply.m_succ) << reply.m_reason;
    EXPECT_EQ(reply.m_letter_id, sent.letterId);
    EXPECT_EQ(store(bo).held(40010002), 4);
    EXPECT_EQ(store(bo).silver, 1500);
    // State 3 marks a letter whose content was taken; an open one has state 1, as the full bag's
    // letter shows below.
    EXPECT_EQ(held(bo, sent.letterId).m_state, 3);

    // A second take (a repeated one-key request) gets nothing more.
    request(bo, takeOf(letter));
    // The letter variable was read before the first take, so this request equals the one that
    // succeeded. The stored letter has to refuse it.
    EXPECT_FALSE(bo.last<proto::m_letter_accept_goods_toc>().m_succ);
    EXPECT_EQ(store(bo).held(40010002), 4);
    EXPECT_EQ(store(bo).silver, 1500);
}

// Three sends that must fail: seven stones out of six, 9000 silver out of 5000, and a letter to
// oneself. In the second the stone could be paid, so the goods mustn't leave before the silver is
// known to suffice.
TEST_F(MailHandlersTest, ASendThatTheSenderCannotPayLeavesEverything) {
    EXPECT_FALSE(server::mail::sendBetweenRoles(world, nullptr, ann.roleId, bo.roleId, "t", "b", 40010002, 7, 0)
                     .refusal.empty());
    EXPECT_FALSE(server::mail::sendBetweenRoles(world, nullptr, ann.roleId, bo.roleId, "t", "b", 40010002, 1, 9000)
                     .refusal.empty());
    EXPECT_FALSE(server::mail::sendBetweenRoles(world, nullptr, ann.roleId, ann.roleId, "t", "b", 40010002, 1, 0)
                     .refusal.empty());
    EXPECT_EQ(store(ann).held(40010002), 6);
    EXPECT_EQ(store(ann).silver, 5000);
    // A refused send also posts no letter to Bo, which would otherwise give him goods that nobody
    // paid for.
    EXPECT_TRUE(server::mail::lettersOf(world, bo.roleId).empty());
}

// Content is taken whole or not at all. The letter carries bound gold, which needs no cell, beside
// goods that do; with no cell free, neither is paid out.
TEST_F(MailHandlersTest, AFullBagTakesNothingAndTheLetterStaysOpen) {
    proto::p_letter_info reward;
    reward.m_kind = server::mail::kKindSystem;
    reward.m_title = "Arena Reward";
    reward.m_attach_91000002_bound = 30;
    proto::p_goods stone;
    stone.m_type_id = 20010001;
    stone.m_amount = 2;
    reward.m_goods = {stone};
    const int id = server::mail::post(world, nullptr, bo.roleId, reward);
    // The bag was empty, so one piece for each of its cells fills it. This has to happen before
    // the take below.
    change(bo, [](server::ItemStore& s) {
        for (int i = 0; i < s.maxCells; ++i) s.grant(10010001, 1);
    });
    request(bo, takeOf(held(bo, id)));
    EXPECT_FALSE(bo.last<proto::m_letter_accept_goods_toc>().m_succ);
    // The 30 bound gold must not arrive on its own: with the letter still open, a later take could
    // pay it a second time.
    EXPECT_EQ(store(bo).goldBind, 0);
    // Still open, so Bo can take it once there is room in his bag.
    EXPECT_EQ(held(bo, id).m_state, 1);
}

}  // namespace
