// The local server's families: founding with its level gate and price, applications and their answers, posts,
// dismissal and leaving, devotion into funds and contribution, buildings, skills, the benefit, the shop paid in
// contribution, the notice, the event record and the rankings.

#include <gtest/gtest.h>

#include <string>

#include "protocol/messages/family_country/m_family_apply_add_toc.h"
#include "protocol/messages/family_country/m_family_apply_add_tos.h"
#include "protocol/messages/family_country/m_family_apply_deal_toc.h"
#include "protocol/messages/family_country/m_family_apply_deal_tos.h"
#include "protocol/messages/family_country/m_family_apply_info_toc.h"
#include "protocol/messages/family_country/m_family_apply_info_tos.h"
#include "protocol/messages/family_country/m_family_build_level_up_toc.h"
#include "protocol/messages/family_country/m_family_build_level_up_tos.h"
#include "protocol/messages/family_country/m_family_create_toc.h"
#include "protocol/messages/family_country/m_family_create_tos.h"
#include "protocol/messages/family_country/m_family_event_list_toc.h"
#include "protocol/messages/family_country/m_family_event_list_tos.h"
#include "protocol/messages/family_country/m_family_fire_toc.h"
#include "protocol/messages/family_country/m_family_fire_tos.h"
#include "protocol/messages/family_country/m_family_get_benefit_toc.h"
#include "protocol/messages/family_country/m_family_get_benefit_tos.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/m_family_info_tos.h"
#include "protocol/messages/family_country/m_family_list_toc.h"
#include "protocol/messages/family_country/m_family_list_tos.h"
#include "protocol/messages/family_country/m_family_member_change_toc.h"
#include "protocol/messages/family_country/m_family_member_change_tos.h"
#include "protocol/messages/family_country/m_family_member_devote_toc.h"
#include "protocol/messages/family_country/m_family_member_devote_tos.h"
#include "protocol/messages/family_country/m_family_quit_toc.h"
#include "protocol/messages/family_country/m_family_quit_tos.h"
#include "protocol/messages/family_country/m_family_set_notice_toc.h"
#include "protocol/messages/family_country/m_family_set_notice_tos.h"
#include "protocol/messages/family_country/m_family_skill_level_up_toc.h"
#include "protocol/messages/family_country/m_family_skill_level_up_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_shop_buy_tos.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_tos.h"
#include "server/capture_session.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/item_store.h"

namespace {

using server_testing::CaptureSession;

// Three roles share one world and call the handlers directly, each through its own capturing
// session. Ann founds the family and answers applications, while Bo and Cy apply, join or are
// refused. All start at level 35, and only Ann holds the bound gold that founding costs, so a test
// that wants another founder must fund that role first.
class FamilyHandlersTest : public ::testing::Test {
protected:
    // The sample tables are chosen before the item tables are reloaded, so that the reload reads
    // the sample data. Each session gets the id of its created role, by which the helpers below
    // find the role in the world.
    FamilyHandlersTest() {
        server_testing::useSampleTables();
        server::ItemTables::reload();
        server::FeatureHandlers::installAll(handlers);
        ann.roleId = world.createRole("ann", "Ann");
        bo.roleId = world.createRole("bo", "Bo");
        cy.roleId = world.createRole("cy", "Cy");
        for (auto* s : {&ann, &bo, &cy}) setLevel(*s, 35);
        change(ann, [](auto& s) { s.goldBind = 600000; });
    }
    void request(CaptureSession& session, const nudol::Message& message) {
        server_testing::callHandler(handlers, world, session, message);
    }
    void setLevel(CaptureSession& session, int level) {
        world.updateRole(session.roleId, [&](server::Role& role) { role.numbers["level"] = level; });
    }
    // Returns a copy loaded from the role as it stands now. Edits to that copy don't reach the
    // world; use change() for those.
    server::ItemStore store(const CaptureSession& session) const {
        return server::ItemStore::load(*world.role(session.roleId));
    }
    // Loads the store, applies the edit and saves it back inside one updateRole call, so other
    // values of the role stay as they were.
    void change(const CaptureSession& session, const std::function<void(server::ItemStore&)>& edit) {
        world.updateRole(session.roleId, [&](server::Role& role) {
            auto s = server::ItemStore::load(role);
            edit(s);
            s.save(role);
        });
    }
    // Founds as Ann and returns the new family's id, or 0 when the founding is refused. A
    // successful call takes 500000 of her bound gold, so her starting 600000 pays for one family.
    int found(const std::string& name = "青云阁") {
        proto::m_family_create_tos create;
        create.m_family_name = name;
        request(ann, create);
        return ann.last<proto::m_family_create_toc>().m_family_id;
    }
    // Applies as who and accepts as Ann, so Ann must be an officer of that family when this is
    // called. The function returns void because ASSERT_TRUE needs it, and a failed assertion
    // leaves only this helper, not the calling test.
    void join(CaptureSession& who, int familyId) {
        proto::m_family_apply_add_tos apply;
        apply.m_family_id = familyId;
        request(who, apply);
        proto::m_family_apply_deal_tos deal;
        deal.m_role_id = who.roleId;
        deal.m_deal = 1;
        request(ann, deal);
        ASSERT_TRUE(ann.last<proto::m_family_apply_deal_toc>().m_succ)
            << ann.last<proto::m_family_apply_deal_toc>().m_reason;
    }
    // Sends a new request each time, so the record shows the family after the latest change and
    // not an earlier capture.
    proto::m_family_info_toc info(CaptureSession& who) {
        request(who, proto::m_family_info_tos{});
        return who.last<proto::m_family_info_toc>();
    }
    // Reads the post as another member sees it: 1 is the head, 6 an apprentice, and 0 means the
    // role isn't among the members. The loop over a member of the returned temporary is valid
    // because the range binding keeps the whole message alive until the loop ends.
    int postOf(CaptureSession& viewer, int roleId) {
        for (const auto& m : info(viewer).m_members) {
            if (m.m_role_id == roleId) return m.m_member_level;
        }
        return 0;
    }

    server::World world;
    server::HandlerSet handlers;
    CaptureSession ann{1};
    CaptureSession bo{2};
    CaptureSession cy{3};
};

TEST_F(FamilyHandlersTest, FoundingChecksTheLevelTheNameAndThePriceAndMakesTheFounderHead) {
    struct Case {
        const char* what;
        std::string name;
        int level;
        int goldBind;
    };
    // The broken name holds a lead byte that announces three bytes followed by only one
    // continuation byte. The last row's 1000 is far below the price of 500000.
    const Case refused[] = {
        {"level below the gate", "Iron Lotus", 29, 600000},        {"a space in the name", "Iron Lotus", 35, 600000},
        {"thirteen characters", "abcdefghijklm", 35, 600000},      {"broken UTF-8", "\xE9\x9D", 35, 600000},
        {"too little bound gold and gold", "IronLotus", 35, 1000},
    };
    // Level and bound gold are set anew for each row, since what an earlier row wrote to Ann stays
    // with her.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        setLevel(ann, c.level);
        change(ann, [&](auto& s) { s.goldBind = c.goldBind; });
        proto::m_family_create_tos create;
        create.m_family_name = c.name;
        request(ann, create);
        EXPECT_FALSE(ann.last<proto::m_family_create_toc>().m_succ);
    }
    // Undoes the last row's 1000 so that the founding below can be paid: 600000 - 500000 leaves
    // the 100000 checked next.
    setLevel(ann, 35);
    change(ann, [](auto& s) { s.goldBind = 600000; });
    const int id = found();
    ASSERT_GT(id, 0);
    EXPECT_EQ(store(ann).goldBind, 100000);
    // The founder's client learns of its family from a pushed base record, not only from the
    // founding reply.
    EXPECT_EQ(ann.last<proto::m_role2_base_reload_toc>().m_base.m_family_id, id);
    const auto record = info(ann);
    EXPECT_EQ(record.m_summary.m_family_name, "青云阁");
    EXPECT_EQ(record.m_summary.m_leader_id, ann.roleId);
    ASSERT_EQ(record.m_members.size(), 1u);
    EXPECT_EQ(record.m_members[0].m_member_level, 1);
    // The name is taken, and the founder is in a family already.
    proto::m_family_create_tos again;
    again.m_family_name = "青云阁";
    // Bo gets the full price and has the level already, so the taken name is what stops him.
    change(bo, [](auto& s) { s.goldBind = 600000; });
    request(bo, again);
    EXPECT_FALSE(bo.last<proto::m_family_create_toc>().m_succ);
    EXPECT_EQ(found("Other"), 0);
}

TEST_F(FamilyHandlersTest, AnApplicationIsAnsweredByAnOfficerOnlyAndAnAcceptedRoleJoinsAsApprentice) {
    const int id = found();
    proto::m_family_apply_add_tos apply;
    apply.m_family_id = id;
    request(bo, apply);
    EXPECT_TRUE(bo.last<proto::m_family_apply_add_toc>().m_succ);
    request(bo, apply);
    EXPECT_FALSE(bo.last<proto::m_family_apply_add_toc>().m_succ) << "applied twice";
    request(bo, proto::m_family_list_tos{});
    // The list tells each viewer which families it has applied to, and the refused second
    // application must not add the id again.
    EXPECT_EQ(bo.last<proto::m_family_list_toc>().m_applied_ids, std::vector<int>{id});
    // The flag is the inverse of a waiting application: false while Bo's is open, true again once
    // it has been answered.
    EXPECT_FALSE(info(ann).m_no_apply);
    request(ann, proto::m_family_apply_info_tos{});
    ASSERT_EQ(ann.last<proto::m_family_apply_info_toc>().m_applies.size(), 1u);

    proto::m_family_apply_deal_tos deal;
    deal.m_role_id = bo.roleId;
    deal.m_deal = 1;
    // Cy tries first while the application is still open. Had her answer taken effect, Ann's
    // acceptance of it below would have nothing left to answer.
    request(cy, deal);
    EXPECT_FALSE(cy.last<proto::m_family_apply_deal_toc>().m_succ) << "not a member";
    request(ann, deal);
    EXPECT_TRUE(ann.last<proto::m_family_apply_deal_toc>().m_succ);
    EXPECT_EQ(postOf(ann, bo.roleId), 6);
    EXPECT_TRUE(info(ann).m_no_apply);
    // An apprentice cannot answer the next application.
    apply.m_family_id = id;
    request(cy, apply);
    deal.m_role_id = cy.roleId;
    request(bo, deal);
    EXPECT_FALSE(bo.last<proto::m_family_apply_deal_toc>().m_succ);
    // A refusal drops the application.
    deal.m_deal = 2;
    request(ann, deal);
    EXPECT_TRUE(ann.last<proto::m_family_apply_deal_toc>().m_succ);
    request(ann, proto::m_family_apply_info_tos{});
    EXPECT_TRUE(ann.last<proto::m_family_apply_info_toc>().m_applies.empty());
}

TEST_F(FamilyHandlersTest, AFamilyIsOfItsHeadsCountryAndRolesWithoutACountryMayJoinTheFamilyOfAHeadWithout) {
    const int id = found();  // Ann has chosen no country
    request(bo, proto::m_family_list_tos{});
    ASSERT_EQ(bo.last<proto::m_family_list_toc>().m_families.size(), 1u);
    EXPECT_EQ(bo.last<proto::m_family_list_toc>().m_families[0].m_faction_id, 0);
    // Only Cy gets a country. Her 2 differs from the family's 0, while Bo's missing country
    // matches it.
    world.updateRole(cy.roleId, [](server::Role& role) { role.numbers["country"] = 2; });
    proto::m_family_apply_add_tos apply;
    apply.m_family_id = id;
    request(cy, apply);
    EXPECT_FALSE(cy.last<proto::m_family_apply_add_toc>().m_succ) << "another country";
    request(bo, apply);
    EXPECT_TRUE(bo.last<proto::m_family_apply_add_toc>().m_succ);
    request(ann, proto::m_family_apply_info_tos{});
    ASSERT_EQ(ann.last<proto::m_family_apply_info_toc>().m_applies.size(), 1u);
    EXPECT_EQ(ann.last<proto::m_family_apply_info_toc>().m_applies[0].m_faction_id, 0);
}

TEST_F(FamilyHandlersTest, TheMapRecordOfAMemberCarriesItsFamilyAfterAnEntryAndAfterJoining) {
    // Bo enters the map before the family exists, so his map record starts without one and has to
    // be updated by the later joining. Ann enters after the founding and covers the other way,
    // where the entry itself fills in the family.
    request(bo, proto::m_map_enter_tos{});
    const int id = found();
    join(bo, id);
    request(ann, proto::m_map_enter_tos{});
    const auto entered = ann.last<proto::m_map_enter_toc>();
    EXPECT_EQ(entered.m_role.m_family_id, id);
    EXPECT_EQ(entered.m_role.m_family_name, "青云阁");
    // The list holds the other roles on the map: Ann's own record comes separately in m_role, and
    // Cy has not entered.
    ASSERT_EQ(entered.m_roles.size(), 1u);
    EXPECT_EQ(entered.m_roles[0].m_role_id, bo.roleId);
    EXPECT_EQ(entered.m_roles[0].m_family_id, id) << "joined while on the map";
}

TEST_F(FamilyHandlersTest, PostsFollowTheGrantersRankAndTheHeadshipChangesHands) {
    const int id = found();
    join(bo, id);
    join(cy, id);
    // Hides the fixture's change() within this test. It returns whether the post was granted, and
    // several calls below rely on the posts left by the calls before them.
    auto change = [&](CaptureSession& who, int target, int level) {
        proto::m_family_member_change_tos post;
        post.m_role_id = target;
        post.m_member_level = level;
        request(who, post);
        return who.last<proto::m_family_member_change_toc>().m_succ;
    };
    // A lower number is a higher post. Bo rises from 6 to 3 here, which is what lets him give Cy
    // post 4 two steps later.
    EXPECT_TRUE(change(ann, bo.roleId, 3));
    EXPECT_FALSE(change(bo, cy.roleId, 3)) << "a post of level 3 gives only 4 and 5";
    EXPECT_TRUE(change(bo, cy.roleId, 4));
    // Cy now holds 4 and Bo holds 3, so the target stands above the one who grants.
    EXPECT_FALSE(change(cy, bo.roleId, 5)) << "nobody acts on a higher member";
    EXPECT_FALSE(change(ann, bo.roleId, 6)) << "apprentice is never granted";
    // Granting post 1 hands the headship over and is not a plain promotion: Bo goes from 3 to 1,
    // and Ann drops from 1 to the 3 he held.
    EXPECT_TRUE(change(ann, bo.roleId, 1));
    EXPECT_EQ(postOf(ann, bo.roleId), 1);
    EXPECT_EQ(postOf(ann, ann.roleId), 3) << "the old head takes the new head's former post";
    EXPECT_EQ(info(ann).m_summary.m_leader_name, "Bo");
}

TEST_F(FamilyHandlersTest, DismissalAndLeavingDropTheMemberAndTheLastOneEndsTheFamily) {
    const int id = found();
    join(bo, id);
    join(cy, id);
    proto::m_family_fire_tos fire;
    fire.m_role_id = ann.roleId;
    // An apprentice trying to dismiss the head must fail, and the member count further down would
    // show if it had worked.
    request(bo, fire);
    EXPECT_FALSE(bo.last<proto::m_family_fire_toc>().m_succ);
    fire.m_role_id = cy.roleId;
    request(ann, fire);
    EXPECT_TRUE(ann.last<proto::m_family_fire_toc>().m_succ);
    EXPECT_EQ(info(ann).m_members.size(), 2u);
    // The dismissed role's own request now fails, so the dismissal is seen from Cy's side as well
    // as in the member list.
    request(cy, proto::m_family_info_tos{});
    EXPECT_FALSE(cy.last<proto::m_family_info_toc>().m_succ);
    // The head leaves: the other member heads the family.
    request(ann, proto::m_family_quit_tos{});
    EXPECT_TRUE(ann.last<proto::m_family_quit_toc>().m_succ);
    EXPECT_EQ(ann.last<proto::m_role2_base_reload_toc>().m_base.m_family_id, 0);
    // Bo is still an apprentice when Ann leaves, yet the headship passes to him, so the family
    // isn't left without a head.
    EXPECT_EQ(postOf(bo, bo.roleId), 1);
    request(bo, proto::m_family_quit_tos{});
    // The list shows families to roles outside them too, so an empty list means that the family
    // itself is gone and not merely that Bo has left it.
    request(bo, proto::m_family_list_tos{});
    EXPECT_TRUE(bo.last<proto::m_family_list_toc>().m_families.empty());
}

TEST_F(FamilyHandlersTest, DevotionFeedsFundsAndContributionThatPayForBuildingsSkillsAndTheShop) {
    const int id = found();
    join(bo, id);
    // Bo's holdings are set to known amounts. The refused gifts must not touch them, or the exact
    // remainders of 50000 silver and 100 gold below would not come out.
    change(bo, [](auto& s) {
        s.silver = 100000;
        s.gold = 200;
    });
    struct Gift {
        const char* what;
        int silver, gold;
    };
    for (const auto& g : {Gift{"nothing", 0, 0}, Gift{"not in hundreds", 150, 0}, Gift{"negative", -100, 0},
                          Gift{"more than held", 0, 500}, Gift{"past 9999 gold", 0, 10000}}) {
        SCOPED_TRACE(g.what);
        proto::m_family_member_devote_tos devote;
        devote.m_silver = g.silver;
        devote.m_gold = g.gold;
        request(bo, devote);
        EXPECT_FALSE(bo.last<proto::m_family_member_devote_toc>().m_succ);
    }
    proto::m_family_member_devote_tos devote;
    devote.m_silver = 50000;
    devote.m_gold = 100;
    request(bo, devote);
    ASSERT_TRUE(bo.last<proto::m_family_member_devote_toc>().m_succ);
    // Silver counts 1 for each 100 and gold 10 for each piece: 50000 silver gives 500 and 100 gold
    // gives 1000, together 1500. The same amount goes to the family's funds and to the giver's own
    // contribution.
    EXPECT_EQ(bo.last<proto::m_family_member_devote_toc>().m_field3, 1500);
    EXPECT_EQ(store(bo).silver, 50000);
    EXPECT_EQ(store(bo).gold, 100);
    auto record = info(bo);
    EXPECT_EQ(record.m_summary.m_funds, 1500);
    EXPECT_EQ(record.m_self_info.m_devote, 1500);

    // Buildings: the apprentice may not; the head raises the hall with 1000 of the funds.
    proto::m_family_build_level_up_tos build;
    build.m_build_id = 0;
    request(bo, build);
    EXPECT_FALSE(bo.last<proto::m_family_build_level_up_toc>().m_succ);
    // The funds fall from 1500 to 500 and the hall goes up to level 2. The next level asks 3000,
    // so the repeated request fails.
    request(ann, build);
    EXPECT_TRUE(ann.last<proto::m_family_build_level_up_toc>().m_succ);
    record = info(ann);
    EXPECT_EQ(record.m_summary.m_level, 2);
    EXPECT_EQ(record.m_summary.m_funds, 500);
    request(ann, build);
    EXPECT_FALSE(ann.last<proto::m_family_build_level_up_toc>().m_succ) << "3000 needed";

    // A skill costs its row's contribution; its top row has no next level.
    proto::m_family_skill_level_up_tos learn;
    learn.m_skill_id = 1;
    request(bo, learn);
    ASSERT_TRUE(bo.last<proto::m_family_skill_level_up_toc>().m_succ);
    EXPECT_EQ(bo.last<proto::m_family_skill_level_up_toc>().m_level, 1);
    // The skill takes 100 from Bo's own 1500. The hall was paid from the family's funds, so it
    // left his contribution alone.
    EXPECT_EQ(info(bo).m_self_info.m_devote, 1400);
    request(bo, learn);
    EXPECT_FALSE(bo.last<proto::m_family_skill_level_up_toc>().m_succ) << "needs skill hall level 2";

    // The shop's first goods: 10 at 10 % a unit, rounded up: 10 + 11 for two.
    proto::m_shop_buy_tos buy;
    buy.m_shop_id = 10002;
    buy.m_entry_id = 1;
    buy.m_amount = 2;
    buy.m_currency = 7;
    request(bo, buy);
    ASSERT_TRUE(bo.last<proto::m_shop_buy_toc>().m_succ);
    // Read without a new request: the earlier info showed 1400, so this record was pushed by the
    // purchase.
    EXPECT_EQ(bo.last<proto::m_family_info_toc>().m_self_info.m_devote, 1379);
    EXPECT_EQ(store(bo).held(20010001), 2);
    // Even at the flat first price, 200 units would cost 2000, more than the 1379 left. The
    // refused purchase must not charge a part of it either.
    buy.m_amount = 200;
    request(bo, buy);
    EXPECT_FALSE(bo.last<proto::m_shop_buy_toc>().m_succ) << "the rising total passes the contribution";
    EXPECT_EQ(info(bo).m_self_info.m_devote, 1379);
}

TEST_F(FamilyHandlersTest, TheBenefitIsTakenOnceADayAndTheNoticeOnlyByOfficers) {
    const int id = found();
    join(bo, id);
    request(bo, proto::m_family_get_benefit_tos{});
    EXPECT_TRUE(bo.last<proto::m_family_get_benefit_toc>().m_succ);
    // Bo has been given no silver in this test, so the whole 500 is the benefit.
    EXPECT_EQ(store(bo).silver, 500);
    EXPECT_TRUE(info(bo).m_self_info.m_is_get_benefit);
    request(bo, proto::m_family_get_benefit_tos{});
    EXPECT_FALSE(bo.last<proto::m_family_get_benefit_toc>().m_succ);

    proto::m_family_set_notice_tos notice;
    notice.m_content = "Hall contest on Friday.";
    notice.m_type = 1;
    // Bo is an apprentice, so the same notice that Ann may set is refused from him.
    request(bo, notice);
    EXPECT_FALSE(bo.last<proto::m_family_set_notice_toc>().m_succ);
    request(ann, notice);
    EXPECT_TRUE(ann.last<proto::m_family_set_notice_toc>().m_succ);
    notice.m_type = 3;
    request(ann, notice);
    EXPECT_FALSE(ann.last<proto::m_family_set_notice_toc>().m_succ);
    // Back to a valid type, so that each refusal below comes from the content.
    notice.m_type = 1;
    // The texts are 301 characters long, an overlong two-byte form that isn't valid UTF-8, and one
    // ending in the control character DEL.
    for (const std::string& bad : {std::string(301, 'a'), std::string("Hall\xc0\x80"), std::string("Hall\x7f")}) {
        notice.m_content = bad;
        request(ann, notice);
        EXPECT_FALSE(ann.last<proto::m_family_set_notice_toc>().m_succ) << bad;
    }
    const auto notices = info(ann).m_summary.m_notices;
    ASSERT_EQ(notices.size(), 2u);
    // The first notice still has Ann's accepted text, so none of the refused ones replaced it.
    EXPECT_EQ(notices[0].m_content, "Hall contest on Friday.");

    request(ann, proto::m_family_event_list_tos{});
    const auto events = ann.last<proto::m_family_event_list_toc>().m_events;
    // Bo's joining is still the newest entry although the benefit and the notice came later, so
    // neither of those is recorded as an event.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_content, "Bo joined the family.") << "newest first";
}

TEST_F(FamilyHandlersTest, TheBenefitsDayIsTheRolesAndOutlastsLeavingAndJoiningAgain) {
    const int id = found();
    join(bo, id);
    request(bo, proto::m_family_get_benefit_tos{});
    ASSERT_TRUE(bo.last<proto::m_family_get_benefit_toc>().m_succ);
    request(bo, proto::m_family_quit_tos{});
    ASSERT_TRUE(bo.last<proto::m_family_quit_toc>().m_succ);
    // Joining again gives Bo a place in the family afresh. The day's mark must not start afresh
    // with it, or leaving and returning would pay the benefit twice.
    join(bo, id);
    EXPECT_TRUE(info(bo).m_self_info.m_is_get_benefit);
    request(bo, proto::m_family_get_benefit_tos{});
    EXPECT_FALSE(bo.last<proto::m_family_get_benefit_toc>().m_succ);
    EXPECT_EQ(store(bo).silver, 500);
}

TEST_F(FamilyHandlersTest, TheRankingsOrderFamiliesByFundsAndMembersByWhatTheyGave) {
    const int id = found();
    join(bo, id);
    change(bo, [](auto& s) { s.silver = 10000; });
    proto::m_family_member_devote_tos devote;
    // At 100 silver a point this gives 100, the funds shown in the family's row below.
    devote.m_silver = 10000;
    request(bo, devote);
    proto::m_ranking_get_rank_tos rank;
    rank.m_rank_id = 1010;
    request(ann, rank);
    auto rows = ann.last<proto::m_ranking_get_rank_toc>().m_rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].m_id, id);
    // The columns hold the family's name, its head's name and its funds, all as text.
    EXPECT_EQ(rows[0].m_columns, (std::vector<std::string>{"青云阁", "Ann", "100"}));
    rank.m_rank_id = 1011;
    request(ann, rank);
    rows = ann.last<proto::m_ranking_get_rank_toc>().m_rows;
    // Ann is ranked although she gave nothing. Bo comes first with his 100, and places count from
    // 1.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].m_id, bo.roleId);
    EXPECT_EQ(rows[0].m_place, 1);
}

}  // namespace
