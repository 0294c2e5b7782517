// The family screens' rules: the search by name in either form, the posts a member may give, the member menu, the
// devotion steps, the skills' effective levels and the benefit tip, the recruiting pause and the ranking columns.

#include <gtest/gtest.h>

#include <limits>

#include "features/family/family/family_rules.h"
#include "features/family/family/family_widgets.h"
#include "features/family/sample_family.h"
#include "foundation/text_conversion.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/family_country/p_family_build_info.h"
#include "protocol/messages/family_country/p_family_skill_info.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "protocol/messages/team_ranking/p_rank_row.h"

namespace {

using namespace family;

proto::p_family_summary named(int id, const std::string& name) {
    proto::p_family_summary f;
    f.m_family_id = id;
    f.m_family_name = name;
    return f;
}

// The result is a place in the list, not a family id: id 2 in the second row gives 1, and no match
// gives -1. The whole name has to match, so "Iron" does not find "Iron Lotus".
TEST(FamilyRules, ATypedNameIsFoundWhetherTheServerSendsItAsTypedOrInGb18030) {
    const std::string typed = "青云阁";
    EXPECT_EQ(findFamilyByName({named(1, "Iron Lotus"), named(2, typed)}, typed), 1);
    EXPECT_EQ(findFamilyByName({named(1, UTF2GBK(typed))}, typed), 0);
    EXPECT_EQ(findFamilyByName({named(1, "Iron Lotus")}, "Iron Lotus"), 0);
    EXPECT_EQ(findFamilyByName({named(1, "Iron Lotus")}, "Iron"), -1);
    EXPECT_EQ(findFamilyByName({}, typed), -1);
}

TEST(FamilyRules, TheFamilyNoticeIsTheKindOneNoticeWhereverItStands) {
    using family_sample::notice;
    // The kind-1 notice stands second here, so taking the first of the list would show the
    // recruiting text instead.
    EXPECT_EQ(familyNotice({notice(2, "recruiting"), notice(1, "the notice")}), "the notice");
    EXPECT_EQ(familyNotice({notice(2, "recruiting")}), "");
}

// A lower number is a higher post. Posts 2 and 3 give only what lies below them, 3 to 5 and 4 to
// 5, while post 1 may also give its own. An equal or higher target, a granter of post 4 and a
// granter without a post get an empty list. Post 6 can be a target but is not offered.
TEST(FamilyRules, APostIsGivenOnlyDownwardsAndByTheGrantersRank) {
    struct Case {
        int own, target;
        std::vector<int> posts;
    };
    const Case cases[] = {
        {1, 2, {1, 2, 3, 4, 5}},
        {1, 6, {1, 2, 3, 4, 5}},
        {2, 3, {3, 4, 5}},
        {3, 5, {4, 5}},
        {3, 3, {}},
        {4, 6, {}},
        {2, 1, {}},
        {0, 6, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(grantablePosts(c.own, c.target), c.posts) << c.own << " on " << c.target;
}

TEST(FamilyRules, TheMemberMenuFollowsTheOwnPostAgainstTheTargets) {
    // For a target of post 6 the menu swaps the post entry for the full-member entry.
    const auto apprentice = memberMenuState(1, 6);
    EXPECT_FALSE(apprentice.postShown);
    EXPECT_TRUE(apprentice.fullMemberShown);
    EXPECT_TRUE(apprentice.fireEnabled);
    // Own post 4 gets none of the three entries, whether the target is above or below it, post 6
    // included.
    for (const int target : {1, 2, 5, 6}) {
        const auto low = memberMenuState(4, target);
        EXPECT_FALSE(low.postEnabled);
        EXPECT_FALSE(low.fireShown);
        EXPECT_FALSE(low.fullMemberShown);
    }
    // Between equals the dismissal entry stays visible but disabled, unlike post 4 above, where it
    // is hidden.
    const auto equal = memberMenuState(2, 2);
    EXPECT_FALSE(equal.postEnabled);
    EXPECT_FALSE(equal.fireEnabled);
    EXPECT_TRUE(equal.fireShown);
    // The second number changes the question for own post 1: with 2 it is 11000285, with 1 it is
    // 11000286.
    EXPECT_EQ(quitQuestion(3, 5), 11000284);
    EXPECT_EQ(quitQuestion(1, 2), 11000285);
    EXPECT_EQ(quitQuestion(1, 1), 11000286);
}

// A step that would pass the holding or the ceiling leaves the amount alone instead of filling it
// up: from 100 with 150 held, 200 is too much, so 100 stays. 990000 does not rise even with
// 5000000 held. A minus from 50 is less than a whole step and changes nothing. Gold moves by one.
TEST(FamilyRules, DevotionStepsStayInHundredsWithinWhatIsHeld) {
    EXPECT_EQ(silverPlus(0, 150), 100);
    EXPECT_EQ(silverPlus(100, 150), 100);
    EXPECT_EQ(silverPlus(990000, 5000000), 990000);
    EXPECT_EQ(silverMinus(100), 0);
    EXPECT_EQ(silverMinus(50), 50);
    EXPECT_EQ(goldPlus(9999, 20000), 10000);
    EXPECT_EQ(goldPlus(5, 5), 5);
    EXPECT_EQ(goldMinus(0), 0);
}

TEST(FamilyRules, BuildingsBarsDatesAndTheRecruitingPause) {
    // Both entries carry build id 1, and the last argument picks between them: false takes the
    // first one's level 2, true the second one's level 3.
    proto::p_family_build_info skillA, skillB;
    skillA.m_build_id = 1;
    skillA.m_level = 2;
    skillB.m_build_id = 1;
    skillB.m_level = 3;
    EXPECT_EQ(buildingLevel({skillA, skillB}, 0, false), 1) << "no hall: level 1";
    EXPECT_EQ(buildingLevel({skillA, skillB}, 1, false), 2);
    EXPECT_EQ(buildingLevel({skillA, skillB}, 1, true), 3);
    EXPECT_FLOAT_EQ(fundsPercent(1500, 3000), 50.0f);
    // Funds below zero give a negative percentage, so a caller has to expect one.
    EXPECT_LT(fundsPercent(-10, 3000), 0.0f);
    EXPECT_EQ(daysBetween(1000, 1000 + 2 * 86400 + 5), 2);
    std::tm date{};
    // std::tm counts years from 1900 and months from 0, so 126 and 2 are 2026 and March. The date
    // keeps two digits of the year and does not pad month or day.
    date.tm_year = 126;
    date.tm_mon = 2;
    date.tm_mday = 7;
    EXPECT_EQ(joinDate(date), "26-3-7");
    // The pause is 500 seconds with the bound included: 499 after the last sending is refused, 500
    // passes.
    EXPECT_FALSE(recruitMayGo(10499, 10000));
    EXPECT_TRUE(recruitMayGo(10500, 10000));
    EXPECT_TRUE(recruitMayGo(5000, 0));
    proto::p_rank_row row;
    row.m_columns = {"a", "b"};
    EXPECT_EQ(rankColumn(row, 1), "b");
    EXPECT_EQ(rankColumn(row, 2), "") << "a short row is not read past its end";
}

// The effective level is the smaller of the skill's and the family's, so 4 in a family of level 3
// counts as 3. Without funds it is 0 whatever the levels.
TEST(FamilyRules, ASkillCountsUpToTheFamilyLevelAndNothingWithoutFunds) {
    EXPECT_EQ(effectiveSkillLevel(4, 3, 100), 3);
    EXPECT_EQ(effectiveSkillLevel(2, 3, 100), 2);
    EXPECT_EQ(effectiveSkillLevel(2, 3, 0), 0);
    // The resource root and search path must be set before the tables are loaded, as benefitTip
    // reads its names and effects from them.
    engine::FileUtils::Instance()->setResourceRoot(MIREWOOD_SAMPLE_TABLES);
    engine::FileUtils::Instance()->setSearchPaths({MIREWOOD_SAMPLE_TABLES});
    family_sample::loadTables();
    proto::p_family_skill_info rewards;
    rewards.m_skill_id = 3;
    rewards.m_level = 5;
    // Level 5 is held to the family's level 1, and the effect ends before its first "&"; a family of level 0
    // holds the skill at its first row.
    EXPECT_EQ(benefitTip({rewards}, 1), "[Kin Rewards]:Reward +10%");
    EXPECT_EQ(benefitTip({rewards}, 0), "[Kin Rewards]:Reward +0%");
    // Skill 1 adds nothing to the tip although its level is within the family's, so the tip is
    // empty and not a bare name.
    proto::p_family_skill_info blades;
    blades.m_skill_id = 1;
    blades.m_level = 1;
    EXPECT_EQ(benefitTip({blades}, 3), "");
}

// Posts, classes and countries name texts numbered from a base: a number from the server far off names no text,
// never one of another range by overflow.
TEST(FamilyRules, PostClassAndCountryNamesOfNumbersFarOffNameNoText) {
    // The bases seen below are 11005200, 12000060 and 12000050. Adding any of them to either
    // number would overflow an int, which is undefined in C++, so the range has to be checked
    // before the sum. Both numbers must end at the same id, the largest int.
    const int far[] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 3};
    for (const int n : far) {
        EXPECT_EQ(postName(n), textOf(TextId{std::numeric_limits<int>::max()})) << n;
        EXPECT_EQ(careerName(n), textOf(TextId{std::numeric_limits<int>::max()})) << n;
        EXPECT_EQ(countryName(n), textOf(TextId{std::numeric_limits<int>::max()})) << n;
    }
    EXPECT_EQ(postName(2), textOf(TextId{11005202}));
    EXPECT_EQ(careerName(3), textOf(TextId{12000063}));
    EXPECT_EQ(countryName(1), textOf(TextId{12000051}));
}

}  // namespace
