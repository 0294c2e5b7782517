// The country cache: cabinets, the officers' followers and the screens' questions.

#include <gtest/gtest.h>

#include <limits>

#include "features/character/role_cache.h"
#include "features/family/country/country_cache.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/family_country/m_faction_cabinet_change_toc.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/family_country/p_cabinet_info.h"
#include "protocol/messages/family_country/p_faction_info.h"

namespace {

constexpr int kOwnId = 7;

proto::p_cabinet_info officer(int id, int job, std::string name = "") {
    proto::p_cabinet_info record;
    record.m_role_id = id;
    record.m_job = job;
    record.m_role_name = std::move(name);
    return record;
}

proto::p_faction_info country(int id, std::vector<proto::p_cabinet_info> cabinet) {
    proto::p_faction_info record;
    record.m_faction_id = id;
    record.m_cabinet = std::move(cabinet);
    return record;
}

// Stands in for the map and writes down each call as text, in order, so a test can compare what
// was done and in which sequence. A removal has no job and is written with 0, as in "remove 7 0".
class World : public XCountryWorld {
public:
    std::int32_t ownCharacterId() const override { return kOwnId; }
    // Together with the own role 7 these are the characters on the map. Role 30, the king of
    // country 2, is missing on purpose of the first test: he holds a post but gets no calls.
    std::vector<std::int32_t> otherCharacterIds() const override { return {20, 21}; }
    void setOfficerJob(std::int32_t roleId, int job) override { calls.push_back(fmt("job", roleId, job)); }
    void createFollowers(std::int32_t roleId, int job) override { calls.push_back(fmt("add", roleId, job)); }
    void removeFollowers(std::int32_t roleId) override { calls.push_back(fmt("remove", roleId, 0)); }
    static std::string fmt(const char* what, int id, int job) {
        return std::string(what) + " " + std::to_string(id) + " " + std::to_string(job);
    }
    std::vector<std::string> calls;
};

class CountryCacheTest : public ModelTest {
protected:
    CountryCacheTest() {
        auto& base = XRoleCache::Instance()->_role.m_base;
        base.m_role_id = kOwnId;
        base.m_faction_id = 2;
        // The world goes in before the record arrives, so the calls made for the first cabinets
        // are captured as well.
        cache().setWorld(&world);
        proto::m_faction_info_toc info;
        info.m_factions = {country(1, {officer(20, 1, "k1")}), country(2, {officer(30, 1, "k2"), officer(kOwnId, 4)})};
        cache().recv_faction_info(shared(info));
    }
    // The cache is a singleton and outlives this fixture, so it must let go of the world before
    // that member is destroyed.
    ~CountryCacheTest() override { cache().setWorld(nullptr); }
    static XCountryCache& cache() { return *XCountryCache::Instance(); }
    void change(int faction, std::vector<proto::p_cabinet_info> cabinet) {
        proto::m_faction_cabinet_change_toc message;
        message.m_faction_id = faction;
        message.m_cabinet = std::move(cabinet);
        // Clearing first leaves just the calls of this one message for the test to compare.
        world.calls.clear();
        cache().recv_faction_cabinet_change(message);
    }

    World world;
};

TEST_F(CountryCacheTest, OfficersOnTheMapGetTheirFollowers) {
    EXPECT_EQ(world.calls, (std::vector<std::string>{"job 20 1", "add 20 1", "job 7 4", "add 7 4"}));
    EXPECT_EQ(cache().getKingName(), "k2");
    EXPECT_EQ(cache().getMyJob(), 4);
    EXPECT_EQ(cache().getJobString(1), "T11005311");
    EXPECT_EQ(cache().getJobString(2), "T11005313");
    EXPECT_EQ(cache().getJobString(std::numeric_limits<int>::max()), "") << "a job from the server names no text";
    XRoleCache::Instance()->_role.m_base.m_faction_id = 1;
    EXPECT_EQ(cache().getJobString(1), "T11005310");
    // The post is looked up in the own country's cabinet: country 1 lists role 20 alone, so role 7
    // has no job there.
    EXPECT_EQ(cache().getMyJob(), 0);
    // The king of an own country at the int limit: its text id is held at the limit too.
    XRoleCache::Instance()->_role.m_base.m_faction_id = std::numeric_limits<int>::max();
    EXPECT_EQ(cache().getJobString(1), "T2147483647");
}

TEST_F(CountryCacheTest, ALogOutReleasesTheRecordAndItsOfficers) {
    cache().clearData();
    EXPECT_EQ(cache().record(), nullptr);
    EXPECT_EQ(cache().getKingName(), "");
    EXPECT_EQ(cache().getMyJob(), 0);
}

TEST_F(CountryCacheTest, AListOfAHundredThousandCountriesKeepsAFew) {
    proto::m_faction_info_toc info;
    // The same country is repeated with one officer who is on the map, so each kept entry adds two
    // calls: 8 entries give 16.
    info.m_factions.assign(100000, country(1, {officer(20, 1)}));
    world.calls.clear();
    cache().recv_faction_info(shared(info));
    EXPECT_EQ(cache().record()->m_factions.size(), 8u);
    EXPECT_EQ(world.calls.size(), 16u);  // a job and followers for the officer of each country kept
}

TEST_F(CountryCacheTest, CabinetChangesMoveFollowersOfOfficersWhoComeAndGo) {
    // The same roles and jobs as the fixture's cabinet, though without names. Followers depend on
    // who holds which post, so nothing is called.
    change(2, {officer(30, 1), officer(kOwnId, 4)});
    EXPECT_TRUE(world.calls.empty());
    change(2, {officer(30, 1), officer(40, 3)});
    // Role 40 is not among the world's listed characters and still gets its calls. Those who leave
    // are handled before those who come, and here followers precede the job, the reverse of the
    // order for a full record.
    EXPECT_EQ(world.calls, (std::vector<std::string>{"remove 7 0", "job 7 0", "add 40 3", "job 40 3"}));
    EXPECT_EQ(cache().getMyJob(), 0);
    // The record holds countries 1 and 2, so a change for country 3 has nothing to update, even
    // with the own role in it.
    change(3, {officer(kOwnId, 2)});
    EXPECT_TRUE(world.calls.empty());
    change(2, {});
    EXPECT_EQ(cache().getKingName(), "");
}

}  // namespace
