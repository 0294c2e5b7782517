// The local server's countries: the first choice sends the new country as an attribute, then the own map record
// with the new flag, before its reply and is made once, a change alone costs more each time and leaves the old cabinet,
// the king alone appoints within his country, a post has one holder, officers call for help once in ten minutes, and
// the PK mode is kept.

#include <gtest/gtest.h>

#include "protocol/messages/family_country/m_faction_appointed_toc.h"
#include "protocol/messages/family_country/m_faction_appointed_tos.h"
#include "protocol/messages/family_country/m_faction_cabinet_change_toc.h"
#include "protocol/messages/family_country/m_faction_help_toc.h"
#include "protocol/messages/family_country/m_faction_help_tos.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/family_country/m_faction_info_tos.h"
#include "protocol/messages/family_country/m_faction_select_toc.h"
#include "protocol/messages/family_country/m_faction_select_tos.h"
#include "protocol/messages/family_country/m_faction_single_change_toc.h"
#include "protocol/messages/family_country/m_faction_single_change_tos.h"
#include "protocol/messages/family_country/p_cabinet_info.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_map_update_actor_mapinfo_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_pkmodemodify_toc.h"
#include "protocol/messages/role/m_role2_pkmodemodify_tos.h"
#include "server/handlers/country_store.h"
#include "server/handlers/play_road.h"
#include "server/role_on_map.h"

namespace {

using server_testing::RoleOnMap;

// The m_type values that tell the country and the number of changes apart in an attribute message.
constexpr int kKindFaction = 51;
constexpr int kKindChangeCount = 52;

// The player's own role starts in country 2 at level 30, with Bo and Cy as countrymen whom a king
// can appoint. They exist before the role enters the map.
class CountryHandlersTest : public RoleOnMap {
protected:
    CountryHandlersTest() : RoleOnMap({{"level", 30}, {"country", 2}}) {
        bo = addRole("Bo", 2);
        cy = addRole("Cy", 2);
        enter();
    }
    // Writes the country straight into the role, so no choice or change is counted for it.
    int addRole(const std::string& name, int country) {
        const int id = world.createRole("other", name);
        world.updateRole(id, [&](server::Role& role) { role.numbers["country"] = country; });
        return id;
    }
    // A number the role does not have reads as -1, which keeps it apart from a stored 0.
    std::int64_t number(int id, const char* key) const { return world.role(id)->number(key, -1); }
    // The caller names the reply type and the request type is deduced. The reply is the last
    // message of its type, so updates sent ahead of it do not get in the way.
    template <class Toc, class Tos>
    Toc ask(const Tos& message) {
        request(message);
        return session.last<Toc>();
    }
    proto::m_faction_appointed_toc appoint(int job, const std::string& name) {
        proto::m_faction_appointed_tos message;
        message.m_job = job;
        message.m_role_name = name;
        return ask<proto::m_faction_appointed_toc>(message);
    }
    // Asks for the cabinet as a client would. A country that is not in the answer is recorded as a
    // failure, so an empty result without one means that no post is held.
    std::vector<proto::p_cabinet_info> cabinet(int faction) {
        for (const auto& country : ask<proto::m_faction_info_toc>(proto::m_faction_info_tos{}).m_factions) {
            if (country.m_faction_id == faction) return country.m_cabinet;
        }
        ADD_FAILURE() << "no country " << faction;
        return {};
    }

    int bo = 0;
    int cy = 0;
};

TEST_F(CountryHandlersTest, TheFirstChoiceTellsTheCountryBeforeItsReplyAndIsMadeOnce) {
    proto::m_faction_select_tos choose;
    choose.m_faction_id = 3;
    choose.m_field2 = 1;
    request(choose);
    // The order is checked as a whole, and get() below reads the messages by their place in it.
    ASSERT_EQ(session.names(), (std::vector<std::string>{"m_role2_attr_change_toc", "m_map_update_actor_mapinfo_toc",
                                                         "m_faction_select_toc"}));
    const auto attribute = session.get<proto::m_role2_attr_change_toc>(0);
    ASSERT_EQ(attribute.m_changes.size(), 1u);
    EXPECT_EQ(attribute.m_changes[0].m_type, kKindFaction);
    EXPECT_EQ(attribute.m_changes[0].m_value, 3);
    const auto own = session.get<proto::m_map_update_actor_mapinfo_toc>(1);
    EXPECT_EQ(own.m_actor_id, roleId);
    EXPECT_EQ(own.m_actor_type, 1);
    EXPECT_EQ(own.m_role.m_role_id, roleId);
    EXPECT_EQ(own.m_role.m_faction_id, 3);
    const auto reply = session.get<proto::m_faction_select_toc>(2);
    EXPECT_TRUE(reply.m_succ) << reply.m_reason;
    EXPECT_EQ(reply.m_faction_id, 3);
    EXPECT_EQ(number(roleId, "country"), 3);

    // A second choice is refused and the first country stays; moving on later takes the separate
    // change request.
    choose.m_faction_id = 1;
    const auto again = ask<proto::m_faction_select_toc>(choose);
    EXPECT_FALSE(again.m_succ);
    EXPECT_EQ(number(roleId, "country"), 3);

    for (const int bad : {0, 4, -1}) {
        choose.m_faction_id = bad;
        EXPECT_FALSE(ask<proto::m_faction_select_toc>(choose).m_succ) << bad;
    }
}

/// A role that has chosen no country yet.
class NewRoleTest : public RoleOnMap {
protected:
    // No country is set at all, unlike in the fixture above.
    NewRoleTest() : RoleOnMap({{"level", 30}}) {}
};

TEST_F(NewRoleTest, BelongsToNoCountryUntilItChoosesOne) {
    enter();
    const auto entry = session.last<proto::m_map_enter_toc>();
    ASSERT_TRUE(entry.m_succ) << entry.m_reason;
    EXPECT_EQ(entry.m_role.m_faction_id, 0) << "not the first country's";
    // Country 1 is the telling target: if a missing country were read as the first one, this would
    // be refused as a change to the country already held.
    proto::m_faction_single_change_tos change;
    change.m_faction_id = 1;
    request(change);
    const auto moved = session.last<proto::m_faction_single_change_toc>();
    EXPECT_TRUE(moved.m_succ) << "the first country is not the one it holds: " << moved.m_reason;
}

// The price is a thousand silver for each change already made: 0, then 1000, then 2000. From 1500
// silver the second change leaves 500, which cannot pay for the third.
TEST_F(CountryHandlersTest, EachChangeAloneCostsAThousandSilverMoreAndLeavesTheOldCabinet) {
    ASSERT_TRUE(server::country::seat(world, roleId, 4));
    changeStore([](server::ItemStore& s) { s.silver = 1500; });
    proto::m_faction_single_change_tos change;

    // This refusal does not count as a change, as the next request is still free.
    change.m_faction_id = 2;
    EXPECT_FALSE(ask<proto::m_faction_single_change_toc>(change).m_succ) << "the own country";

    change.m_faction_id = 1;
    const auto first = ask<proto::m_faction_single_change_toc>(change);
    ASSERT_TRUE(first.m_succ) << first.m_reason;
    EXPECT_EQ(store().silver, 1500) << "the first change is free";
    EXPECT_TRUE(cabinet(2).empty()) << "the officer left his post with his country";
    EXPECT_FALSE(server::country::jobOf(world, roleId).has_value());

    change.m_faction_id = 3;
    // Sent with request() and not ask(), because the messages ahead of the reply are examined too.
    request(change);
    const auto kinds = session.all<proto::m_role2_attr_change_toc>();
    ASSERT_EQ(kinds.size(), 3u);  // silver, change count, country
    EXPECT_EQ(kinds[1].m_changes[0].m_type, kKindChangeCount);
    EXPECT_EQ(kinds[1].m_changes[0].m_value, 2);
    EXPECT_EQ(kinds[2].m_changes[0].m_type, kKindFaction);
    EXPECT_EQ(kinds[2].m_changes[0].m_value, 3);
    EXPECT_EQ(session.last<proto::m_map_update_actor_mapinfo_toc>().m_role.m_faction_id, 3) << "the own flag";
    EXPECT_EQ(store().silver, 500);

    change.m_faction_id = 1;
    const auto poor = ask<proto::m_faction_single_change_toc>(change);
    EXPECT_FALSE(poor.m_succ) << "2000 silver are due";
    EXPECT_EQ(number(roleId, "country"), 3);
    EXPECT_EQ(store().silver, 500);
    // The count is still 2 after the refused third change, so a failed attempt does not raise the
    // next price.
    EXPECT_EQ(
        server::ownRoleRecord(*world.role(roleId), server::world_sim::mapWorld(world)).m_base.m_country_change_count,
        2);
}

TEST_F(CountryHandlersTest, OnlyTheKingAppointsAndEveryPostHasOneHolder) {
    EXPECT_FALSE(appoint(3, "Bo").m_succ) << "not the king";
    // Puts the role on the throne directly, as there is no king yet who could appoint anyone.
    ASSERT_TRUE(server::country::seat(world, roleId, server::country::kKing));

    const auto appointed = appoint(3, "Bo");
    ASSERT_TRUE(appointed.m_succ) << appointed.m_reason;
    EXPECT_TRUE(appointed.m_is_self);
    EXPECT_EQ(appointed.m_role_name, "Bo");
    const auto change = session.last<proto::m_faction_cabinet_change_toc>();
    EXPECT_EQ(change.m_faction_id, 2);
    // The cabinet lists the king first, so the officer just appointed is at index 1.
    ASSERT_EQ(change.m_cabinet.size(), 2u);
    EXPECT_EQ(change.m_cabinet[1].m_role_name, "Bo");
    EXPECT_EQ(change.m_cabinet[1].m_job, 3);

    const int stranger = addRole("Dee", 1);
    struct Case {
        int job;
        std::string name;
        const char* why;
    };
    // Job 1 is the king's own and 11 lies past the last post, so both ends of the range are tried.
    // The other cases use a valid post and fail on the person named.
    for (const auto& [job, name, why] : std::vector<Case>{{1, "Bo", "the king's seat"},
                                                          {11, "Bo", "past the cabinet"},
                                                          {3, "Bo", "the post he holds"},
                                                          {5, "Nobody", "an unknown name"},
                                                          {5, "Dee", "another country"},
                                                          {5, "Ann", "the king himself"},
                                                          {5, std::string(300, 'x'), "a name too long"}}) {
        EXPECT_FALSE(appoint(job, name).m_succ) << why;
    }
    EXPECT_EQ(number(stranger, "country"), 1);

    ASSERT_TRUE(appoint(3, "Cy").m_succ);
    // Still two seats: Cy replaces Bo in post 3 instead of joining him there.
    auto held = cabinet(2);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[1].m_role_name, "Cy") << "the post changed hands";

    ASSERT_TRUE(appoint(5, "Cy").m_succ) << "an officer may move to another post";
    // Cy's old post is given up with the move. If it were kept, the cabinet would show three
    // entries, with Cy twice.
    held = cabinet(2);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[1].m_job, 5);
}

TEST_F(CountryHandlersTest, OfficersCallForHelpOnceInTenMinutes) {
    EXPECT_FALSE(ask<proto::m_faction_help_toc>(proto::m_faction_help_tos{}).m_succ) << "not an officer";
    ASSERT_TRUE(server::country::seat(world, roleId, 2));
    const auto call = ask<proto::m_faction_help_toc>(proto::m_faction_help_tos{});
    ASSERT_TRUE(call.m_succ) << call.m_reason;
    EXPECT_TRUE(call.m_is_self);
    EXPECT_EQ(call.m_job, 2);
    EXPECT_EQ(call.m_pos.m_tx, 10);
    // One second short of the ten minutes is refused and the full 600 are enough. The refused call
    // does not start the wait again, or the last one would fail as well.
    clock += 599;
    EXPECT_FALSE(ask<proto::m_faction_help_toc>(proto::m_faction_help_tos{}).m_succ);
    clock += 1;
    EXPECT_TRUE(ask<proto::m_faction_help_toc>(proto::m_faction_help_tos{}).m_succ);
}

TEST_F(CountryHandlersTest, ThePkModeIsKeptForTheNextLogin) {
    proto::m_role2_pkmodemodify_tos mode;
    mode.m_pk_mode = 2;
    const auto reply = ask<proto::m_role2_pkmodemodify_toc>(mode);
    ASSERT_TRUE(reply.m_succ) << reply.m_reason;
    EXPECT_EQ(reply.m_pk_mode, 2);
    // Values on both sides of the valid range, 2 being the highest accepted here. The record read
    // afterwards still holds 2, so a refused mode does not overwrite the one kept.
    for (const int bad : {3, -1}) {
        mode.m_pk_mode = bad;
        EXPECT_FALSE(ask<proto::m_role2_pkmodemodify_toc>(mode).m_succ) << bad;
    }
    EXPECT_EQ(server::ownRoleRecord(*world.role(roleId), server::world_sim::mapWorld(world)).m_base.m_pk_mode, 2);
}

}  // namespace
