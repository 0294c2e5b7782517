// The skill cache: learned skills, cooldowns and combo chains.

#include <gtest/gtest.h>

#include "data/game_config.h"
#include "data/skill_tree_suit_tables.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"

namespace {

proto::p_role_skill skill(int id, int level) {
    proto::p_role_skill record;
    record.m_skill_id = id;
    record.m_level = level;
    return record;
}

// Each test starts from the same small skill table and learned list, put into the shared cache by
// the constructor. Times in the table and in the cache are milliseconds, while updata takes
// seconds.
class SkillCacheTest : public ModelTest {
protected:
    SkillCacheTest() {
        // Skill 10 heads a chain of three stages, skill 20 has a second level with other values,
        // and skill 30 is the one row of category 1. There is no row for 40 or 50, which the tests
        // use as skills unknown to the table.
        files.rows("skill_tree.xml", R"(
            <skill id="1" level="1" cooldown="1000" consume_mp="5" category="2" max_level="10"/>
            <skill id="10" level="1" cooldown="300" next_skill="11,12,13" category="2" max_level="10"/>
            <skill id="11" level="1" cooldown="100" category="2" max_level="10"/>
            <skill id="12" level="1" cooldown="100" category="2" max_level="10"/>
            <skill id="13" level="1" cooldown="100" category="2" max_level="10"/>
            <skill id="20" level="1" cooldown="500" category="2" max_level="10"/>
            <skill id="20" level="2" cooldown="800" consume_mp="9" category="2" max_level="10"/>
            <skill id="30" level="1" category="1" max_level="10"/>)");
        data::XSkillTreeXml::Instance()->loadXml();
        files.write("game_config.xml", R"(<config><xsprite><role combo_skill_delay="700"/></xsprite></config>)");
        data::XGameConfigXml::Instance()->loadXml();
        // Skill 30 is left out, so that the tests can learn it later; 40 is listed although it has
        // no row.
        learn({skill(1, 1), skill(10, 1), skill(11, 1), skill(12, 1), skill(13, 1), skill(20, 1), skill(40, 1)});
    }

    static XSkillCache& cache() { return *XSkillCache::Instance(); }
    void learn(std::vector<proto::p_role_skill> skills) {
        proto::m_skill_getskills_toc list;
        list.m_skills = std::move(skills);
        cache().recv_skill_getskills(shared(list));
        // The cache is a single shared instance, so the pause is cleared by hand and every list
        // starts without one.
        cache()._globalCooldown = 0;
    }
};

TEST_F(SkillCacheTest, ListedSkillsWithoutATableRowHaveNoEntry) {
    ASSERT_NE(cache().skillInfo(40), nullptr);
    EXPECT_EQ(cache().getSkill(40), nullptr);
    // The learned level picks the row: level 1 gives 500, not the 800 of level 2.
    EXPECT_EQ(cache().getSkill(20)->cooldown, 500);
    EXPECT_EQ(cache().skillInfo(99), nullptr);
}

TEST_F(SkillCacheTest, CooldownStartsFallBackToSkillOneForTheFirstIds) {
    struct Case {
        int id;
        int skillOneRemaining;
    };
    // None of these ids has an entry. 0, 3 and 4 start the cooldown of skill 1 instead, while 7
    // and -1 start nothing.
    for (const auto& c : std::initializer_list<Case>{{3, 1000}, {0, 1000}, {4, 1000}, {7, 0}, {-1, 0}}) {
        // Cleared in each round, or the 1000 of the case before would still be there for 7 and -1.
        cache().getSkill(1)->remaining = 0;
        cache().CoolDownStart(c.id);
        EXPECT_EQ(cache().getSkill(1)->remaining, c.skillOneRemaining) << c.id;
    }
    cache().CoolDownStart(20);
    EXPECT_EQ(cache().getSkill(20)->remaining, 500);
}

TEST_F(SkillCacheTest, FramesLowerCooldownsToZeroAndThePauseBelowIt) {
    cache().getSkill(20)->remaining = 30;
    cache().getSkill(1)->remaining = 1000;
    cache()._globalCooldown = 20;
    // 0.05 seconds take off 50: skill 20 stops at 0 instead of reaching -20, but the pause runs on
    // from 20 to -30.
    cache().updata(0.05f);
    EXPECT_EQ(cache().getSkill(20)->remaining, 0);
    EXPECT_EQ(cache().getSkill(1)->remaining, 950);
    EXPECT_EQ(cache()._globalCooldown, -30);
    cache().updata(0.05f);
    EXPECT_EQ(cache()._globalCooldown, -80);
    // Each call stands for 1,000,000,000 milliseconds, so a few of them already pass the range of
    // a 32-bit int.
    for (int i = 0; i < 1000; ++i) cache().updata(1.0e6f);
    EXPECT_LT(cache()._globalCooldown, 0);  // held above the int floor, never wrapping round
}

TEST_F(SkillCacheTest, CombosWalkTheirStagesAndEndWithThePause) {
    EXPECT_EQ(cache().getUseSkill(20), 20);
    cache().CoolDownStart(20);
    // A skill that is cooling down answers 0, the same as an unknown id such as 99 below.
    EXPECT_EQ(cache().getUseSkill(20), 0);

    // The caller keeps asking for the head, 10, and gets the stage whose turn it is.
    EXPECT_EQ(cache().getUseSkill(10), 11);
    EXPECT_EQ(cache().getUseSkill(10), 12);
    cache().getSkill(13)->remaining = 50;
    // A stage that is cooling down holds the chain: the index stays at 2 and 13 is still next.
    EXPECT_EQ(cache().getUseSkill(10), 0);
    EXPECT_EQ(cache().getSkill(10)->chainIndex, 2);
    cache().getSkill(13)->remaining = 0;
    EXPECT_EQ(cache()._globalCooldown, 0);
    EXPECT_EQ(cache().getUseSkill(10), 13);
    // The last stage sets the index back to 0 and starts the pause of 700 from the game config;
    // the stages before it left the pause at 0.
    EXPECT_EQ(cache().getSkill(10)->chainIndex, 0);
    EXPECT_EQ(cache()._globalCooldown, 700);

    // The head cooling down: the chain still advances, but nothing is cast.
    cache().getSkill(10)->remaining = 10;
    EXPECT_EQ(cache().getUseSkill(10), 0);
    EXPECT_EQ(cache().getSkill(10)->chainIndex, 1);
    EXPECT_EQ(cache().getUseSkill(99), 0);

    // A stage the role has not learned holds the chain instead of being looked up.
    learn({skill(10, 1), skill(11, 1)});
    // The new list also put the chain back to its start, as the index was 1 just before and the
    // answer is 11 again.
    EXPECT_EQ(cache().getUseSkill(10), 11);
    EXPECT_EQ(cache().getUseSkill(10), 0);
    EXPECT_EQ(cache().getSkill(10)->chainIndex, 1);
}

TEST_F(SkillCacheTest, LearningKeepsARunningCooldownAndANewListResetsAll) {
    cache().CoolDownStart(20);
    // A tenth of a second leaves 400 of the 500, a value that neither a restart nor a reset could
    // give.
    cache().updata(0.1f);
    proto::m_skill_category_learn_toc reply;
    reply.m_skill = skill(20, 2);
    cache().recv_skill_category_learn(reply);
    // Only the table values change with the new level; the time still to wait is kept and not
    // scaled to the new 800.
    EXPECT_EQ(cache().getSkill(20)->remaining, 400);
    EXPECT_EQ(cache().getSkill(20)->cooldown, 800);
    EXPECT_EQ(cache().getSkill(20)->consumeMp, 9);
    EXPECT_EQ(cache().skillInfo(20)->m_level, 2);

    reply.m_skill = skill(30, 1);
    cache().recv_skill_category_learn(reply);
    EXPECT_NE(cache().getSkill(30), nullptr);
    reply.m_skill = skill(50, 1);
    cache().recv_skill_category_learn(reply);
    // The learned record is kept even without a table row, but no entry with a cooldown is made,
    // as with skill 40.
    EXPECT_NE(cache().skillInfo(50), nullptr);
    EXPECT_EQ(cache().getSkill(50), nullptr);

    // A full list replaces the entries: skill 20 loses its 400, and skill 1, no longer listed, is
    // gone.
    learn({skill(20, 2)});
    EXPECT_EQ(cache().getSkill(20)->remaining, 0);
    EXPECT_EQ(cache().getSkill(1), nullptr);
}

TEST_F(SkillCacheTest, TheNewSkillNoticeUsesTheRoleCareer) {
    auto& role = XRoleCache::Instance()->_role;
    role.m_attr.m_level = 5;
    role.m_attr.m_category = 1;  // skill 30 of category 1 is not learned yet
    // The faction points at category 2 on purpose. Its skills are all learned here, and after the
    // second list they are not, so going by the faction would turn both answers round.
    role.m_base.m_faction_id = 2;
    EXPECT_TRUE(cache().hasNewSkill());
    learn({skill(30, 1)});
    EXPECT_FALSE(cache().hasNewSkill());
    // The role record is shared between tests, so category and faction are put back.
    role.m_attr.m_category = 0;
    role.m_base.m_faction_id = 0;
}

}  // namespace
