// The family cache: the family record, recruiting text, event log and the member and family orders.

#include <gtest/gtest.h>

#include <algorithm>

#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/family_country/m_family_add_event_toc.h"
#include "protocol/messages/family_country/m_family_event_list_toc.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "protocol/messages/family_country/p_notice_info.h"
#include "protocol/messages/family_country/p_role_member_list.h"

namespace {

// The fixture gives this id to the own role, and the own post is read from the member record that
// carries it. A list without the id therefore stands for a role the family does not list.
constexpr int kOwnId = 7;

// The defaults make a plain online member with no standing at level 1, so a case spells out just
// the keys it is about.
proto::p_role_member_list member(int id, int post, bool online = true, int standing = 0, int level = 1,
                                 std::string name = "a") {
    proto::p_role_member_list record;
    record.m_role_id = id;
    record.m_member_level = post;
    record.m_is_online = online;
    record.m_standing = standing;
    record.m_level = level;
    record.m_role_name = std::move(name);
    return record;
}

proto::p_notice_info notice(int type, std::string text) {
    proto::p_notice_info record;
    record.m_type = type;
    record.m_content = std::move(text);
    return record;
}

std::vector<int> ids(const std::vector<proto::p_role_member_list>& members) {
    std::vector<int> result;
    for (const auto& record : members) result.push_back(record.m_role_id);
    return result;
}

class FamilyCacheTest : public ModelTest {
protected:
    // Both caches are reached through Instance() and are not owned by the fixture, so each test
    // sets the own id and drops the record first. Quitting is used rather than clearData, because
    // clearData leaves an empty record behind while quitting leaves none.
    FamilyCacheTest() {
        XRoleCache::Instance()->_role.m_base.m_role_id = kOwnId;
        cache().recv_family_quit();
    }
    static XFamilyCache& cache() { return *XFamilyCache::Instance(); }
    // Sends a whole record of family 30 through recv_family_info, as a server reply would. The two
    // blank builds give clearData something to remove, and noApply is true by default so that the
    // application red dot stays out of tests that are not about it.
    static void receive(std::vector<proto::p_role_member_list> members, std::vector<proto::p_notice_info> notices,
                        bool noApply = true) {
        proto::m_family_info_toc record;
        record.m_members = std::move(members);
        record.m_summary.m_notices = std::move(notices);
        record.m_summary.m_family_id = 30;
        record.m_no_apply = noApply;
        record.m_builds.resize(2);
        cache().recv_family_info(shared(record));
    }
};

TEST_F(FamilyCacheTest, TheRecruitingTextIsTheLastKindTwoNotice) {
    receive({}, {notice(1, "hello"), notice(2, "first"), notice(2, "second")});
    EXPECT_EQ(cache()._recruitText, "second");
    // A record without a kind-2 notice must wipe the text of the record before it. The cache also
    // appends a blank kind-2 notice of its own, which is why two notices are counted although one
    // was sent.
    receive({}, {notice(1, "hello")});
    EXPECT_EQ(cache()._recruitText, "");
    const auto& notices = cache().record()->m_summary.m_notices;
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].m_type, 2);
    EXPECT_EQ(notices[1].m_content, "");
}

// The dot shows for own post 3 and not for post 4, and a set noApply hides it even from post 1. A
// role missing from the list has level 0, and the dot still shows. The cases share one cache, so
// each record has to overwrite the flag and level left by the one before.
TEST_F(FamilyCacheTest, TheApplicationRedDotFollowsTheOwnPost) {
    struct Case {
        std::vector<proto::p_role_member_list> members;
        bool noApply;
        bool tip;
        int level;
    };
    const Case cases[] = {
        {{member(kOwnId, 3)}, false, true, 3},
        {{member(kOwnId, 4)}, false, false, 4},
        {{member(kOwnId, 1)}, true, false, 1},
        {{member(8, 1)}, false, true, 0},  // missing from the list
    };
    for (const auto& c : cases) {
        receive(c.members, {}, c.noApply);
        EXPECT_EQ(XRoleCache::Instance()->_tipFamilyApply, c.tip) << c.level;
        EXPECT_EQ(cache().getMyMemberLevel(), c.level);
    }
}

TEST_F(FamilyCacheTest, AFamilyOfAHundredThousandMembersKeepsItsFirstMembersInOrder) {
    std::vector<proto::p_role_member_list> members;
    // Even values of i are online, so id 2, the second to arrive, is offline. Finding nobody but
    // online members in the kept part proves that the list is ordered before it is cut to
    // kMostFamilyMembers.
    for (int i = 0; i < 100000; ++i) members.push_back(member(i + 1, 3, i % 2 == 0));
    receive(std::move(members), {});
    const auto& kept = cache().record()->m_members;
    ASSERT_EQ(kept.size(), kMostFamilyMembers);
    EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [](const auto& m) { return m.m_is_online; }));
}

TEST_F(FamilyCacheTest, MemberAndFamilyOrders) {
    // Receiving a record orders it: id 2 goes last for being offline despite its better post, then
    // standing puts 1 behind 3, and level puts 3 behind 4, 5 and 6. The name settles those three,
    // with the non-ASCII name ahead of "a", where a plain std::string comparison would put it
    // behind.
    receive({member(1, 3), member(2, 2, false), member(3, 3, true, 5), member(4, 3, true, 5, 9),
             member(5, 3, true, 5, 9, "\xE5\xBC\xA0"), member(6, 3, true, 5, 9, "b")},
            {});
    EXPECT_EQ(ids(cache().record()->m_members), (std::vector<int>{5, 4, 6, 3, 1, 2}));

    // This is the cache's own list, so the assignment below replaces the rows without the ordering
    // done on receipt, and each sort shows through the same reference.
    auto& members = cache().record()->m_members;
    members = {member(1, 2, false, 0, 50), member(2, 4, true, 0, 10), member(3, 1, true, 0, 30)};
    members[0].m_week_funds = 900;
    members[1].m_week_funds = 5;
    members[2].m_week_funds = 7;
    struct Case {
        int type;
        std::vector<int> order;
    };
    // Id 1 ends last under each of these types although it leads in level and week funds, because
    // it is the offline one. Of the two online, id 3 is ahead of id 2 in post, level and funds
    // alike.
    for (const auto& c : std::initializer_list<Case>{{1, {3, 2, 1}}, {3, {3, 2, 1}}, {4, {3, 2, 1}}, {0, {3, 2, 1}}}) {
        cache().sortMemberByType(c.type);
        EXPECT_EQ(ids(members), c.order) << c.type;
    }
    // Index 1 is id 2 after the last sort, so ids 2 and 1 are now both offline. Type 6 leaves them
    // as they stand, while type 1 puts post 2 before post 4 and swaps them.
    members[1].m_is_online = false;
    cache().sortMemberByType(6);
    EXPECT_EQ(ids(members), (std::vector<int>{3, 2, 1}));
    cache().sortMemberByType(1);
    EXPECT_EQ(ids(members), (std::vector<int>{3, 1, 2}));

    auto family = [](int id, int level, int count, std::string name) {
        proto::p_family_summary summary;
        summary.m_family_id = id;
        summary.m_level = level;
        summary.m_member_num = count;
        summary.m_family_name = std::move(name);
        return summary;
    };
    // Level counts first, so family 2 leads with a single member. Among level 2 the larger count
    // puts 4 next, and the tie at 10 members falls to the name, where the non-ASCII one goes
    // first.
    std::vector<proto::p_family_summary> families = {family(1, 2, 10, "b"), family(2, 3, 1, "z"),
                                                     family(3, 2, 10, "\xE6\x9D\x8E"), family(4, 2, 12, "c")};
    XFamilyCache::sortFamilyGroupList(families);
    std::vector<int> order;
    for (const auto& summary : families) order.push_back(summary.m_family_id);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 3, 1}));
}

TEST_F(FamilyCacheTest, PatchesAndTheEventLog) {
    receive({member(kOwnId, 1, true, 0, 1, "me"), member(8, 2, true, 0, 1, "heir")}, {});
    // Giving post 1 to member 8 hands over the headship: the leader's name changes with it, and
    // the own post drops from 1 to 2.
    cache().recv_member_change(8, 1);
    // The reference is taken once and read again after later calls, which relies on recv_fire and
    // setFactionId patching the held record in place instead of replacing it.
    const auto& record = *cache().record();
    EXPECT_EQ(record.m_summary.m_leader_name, "heir");
    EXPECT_EQ(cache().getMyMemberLevel(), 2);
    cache().recv_fire(8);
    cache().setFactionId(3);
    EXPECT_EQ(record.m_members.size(), 1u);
    EXPECT_EQ(record.m_summary.m_faction_id, 3);

    proto::m_family_event_list_toc list;
    list.m_events.resize(3);
    // The times 0, 1, 2 show the storing order: a list is kept back to front as 2, 1, 0, while an
    // added event goes to the end as 9.
    for (int i = 0; i < 3; ++i) list.m_events[static_cast<std::size_t>(i)].m_time = i;
    cache().recv_family_event_list(list);
    cache().recv_family_event_list(list);  // only while empty
    proto::m_family_add_event_toc added;
    added.m_events.resize(1);
    added.m_events[0].m_time = 9;
    cache().recv_family_add_event(added);
    std::vector<int> times;
    for (const auto& event : cache()._events) times.push_back(event.m_time);
    EXPECT_EQ(times, (std::vector<int>{2, 1, 0, 9}));

    cache().clearData();
    ASSERT_NE(cache().record(), nullptr);
    EXPECT_EQ(cache().record()->m_summary.m_family_id, 0);
    EXPECT_TRUE(cache().record()->m_members.empty());
    EXPECT_TRUE(cache().record()->m_builds.empty());
    EXPECT_TRUE(cache()._events.empty());

    // Leaving drops the record and the old family's log, so that the next family's log is read in.
    cache().recv_family_event_list(list);
    cache().recv_family_quit();
    EXPECT_EQ(cache().record(), nullptr);
    EXPECT_TRUE(cache()._events.empty());
    EXPECT_EQ(cache().getMyMemberLevel(), 0);
    // With no record held these four calls must return without touching one. There is nothing to
    // compare, so reaching the end of the test is the check.
    cache().recv_member_change(8, 1);
    cache().recv_fire(8);
    cache().setFactionId(1);
    cache().sortMemberByType(1);
}

}  // namespace
