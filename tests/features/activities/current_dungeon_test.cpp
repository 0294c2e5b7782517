// The current-dungeon model: counters, the return target and the story-dungeon progress written into the tables.

#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "data/dungeon_tables.h"
#include "data/game_config.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_tos.h"
#include "protocol/messages/dungeon_arena/p_role_jh_gq_info.h"
#include "protocol/messages/shared_records/p_attack_info.h"

namespace {

// One dungeon's entry in the panel reply. The model turns the seconds into stars and takes the
// used attempts off the table's fight_times.
proto::p_role_jh_gq_info progress(int id, int seconds, int used, bool passed) {
    proto::p_role_jh_gq_info entry;
    entry.m_dungeon_id = id;
    entry.m_pass_time = seconds;
    entry.m_enter_num = used;
    entry.m_is_pass = passed;
    return entry;
}

proto::p_attack_info reward(int id, bool taken) {
    proto::p_attack_info entry;
    entry.m_dungeon_id = id;
    entry.m_taken = taken;
    return entry;
}

class CurrentDungeonTest : public ModelTest {
protected:
    CurrentDungeonTest() {
        // The star limits have to be known before a reply is judged: 50 seconds is within 60 and
        // earns three stars, 100 seconds is within 120 and earns two.
        files.write("game_config.xml", R"(<config><GameTime threestar="60" twostar="120"/></config>)");
        data::XGameConfigXml::Instance()->loadXml();
        // Chapter 1: dungeons 1 to 3 on difficulty 1, 4 on difficulty 2, 5 an extra one, 6 with a bad difficulty.
        files.rows("dungeon.xml", R"(
            <dungeon dungeon="1" chapter="1" hard="1" fight_times="5"/>
            <dungeon dungeon="2" chapter="1" hard="1" fight_times="5" pre_dungoen="1"/>
            <dungeon dungeon="3" chapter="1" hard="1" fight_times="5" pre_dungoen="2"/>
            <dungeon dungeon="4" chapter="1" hard="2" fight_times="3" pre_dungoen="1"/>
            <dungeon dungeon="5" chapter="1" hard="3" type="1" fight_times="1"/>
            <dungeon dungeon="6" chapter="1" hard="7" fight_times="1"/>
            <dungeon dungeon="7" chapter="2" hard="1" fight_times="1" pre_dungoen="3"/>)");
        data::XDungeonXml::Instance()->loadXml();
        files.rows("dungeon_chapter.xml", R"(<chapter chapter="1"/><chapter chapter="2" pre_dungeon="3"/>
                                             <chapter chapter="3" pre_dungeon="0"/>)");
        data::XDungeonChapterXml::Instance()->loadXml();
        // The order of the list matters, because passedCount is the place of the last passed
        // dungeon in it and not a plain tally.
        files.rows("dungeon_stronghold.xml", R"(<map stronghold="1" chapter="1" dungoens="1,2,3"/>
                                                <map stronghold="2" chapter="2" dungoens="7"/>)");
        data::XDungeonStrongholdXml::Instance()->loadXml();
    }
    static XFBData& fb() { return *XFBData::Instance(); }
    // This lookup and the two below dereference the result unchecked, so they take only ids
    // written by the constructor. Ids that no table has, such as 99, go in through a reply
    // instead.
    static data::XDungeonData& dungeon(int id) { return *data::XDungeonXml::Instance()->getDungoenData(id); }
    static data::XDungeonChapterData& chapter(int id) { return *data::XDungeonChapterXml::Instance()->getData(id); }
    static data::XDungeonStrongholdData& stronghold(int id) {
        return *data::XDungeonStrongholdXml::Instance()->getStrongholdData(id);
    }
    // Hands the reply straight to the model, without the dispatcher. Each call brings the whole
    // progress anew, so a test can call it again to move to another state.
    static void receive(std::vector<proto::p_role_jh_gq_info> dungeons,
                        std::vector<proto::p_attack_info> rewards = {}) {
        proto::m_jh_fb_panel_toc reply;
        reply.m_dungeons = std::move(dungeons);
        reply.m_rewards = std::move(rewards);
        fb().recv_jh_fb_panel(shared(reply));
    }
};

TEST_F(CurrentDungeonTest, AnEmptyProgressOpensOnlyDungeonsWithoutPrerequisite) {
    receive({});
    EXPECT_TRUE(dungeon(1).opened);
    EXPECT_EQ(dungeon(1).isNew, 1);
    EXPECT_FALSE(dungeon(2).opened);
    // A dungeon without an entry in the reply has all its attempts: 3 - 0 = 3.
    EXPECT_EQ(dungeon(4).timesLeft, 3);
    EXPECT_FALSE(stronghold(1).passed);
    EXPECT_EQ(fb().isChapterOpen(1), 1);
    EXPECT_EQ(fb().isChapterOpen(2), 0);
    EXPECT_EQ(fb().isChapterOpen(9), 0);
    // Chapter 3 has 0 as its prerequisite, yet it does not count as the last open one while
    // chapter 2 is closed.
    EXPECT_EQ(fb().getLastOpenChapter(), 1);
    EXPECT_FALSE(chapter(1).isHardOpen(1));
    EXPECT_TRUE(chapter(1).isHardOpen(3));  // the extra dungeon never holds its difficulty back
}

TEST_F(CurrentDungeonTest, ProgressGivesStarsAttemptsMarksAndChapterSums) {
    // Attempts left are 5 - 2 = 3 for dungeon 1 and 5 - 4 = 1 for dungeon 3. Id 99 is in no table,
    // so both its progress and its reward have to be passed over.
    receive({progress(1, 50, 2, true), progress(2, 100, 1, true), progress(3, 200, 4, false), progress(6, 30, 0, true),
             progress(99, 10, 0, true)},
            {reward(2, false), reward(3, true), reward(99, false)});
    EXPECT_EQ(dungeon(1).stars, 3);
    EXPECT_EQ(dungeon(2).stars, 2);
    EXPECT_EQ(dungeon(1).timesLeft, 3);
    EXPECT_EQ(dungeon(3).timesLeft, 1);
    EXPECT_FALSE(dungeon(3).passed);
    // Dungeon 3 is open because dungeon 2, its prerequisite, is passed. It still counts as new
    // because it is not passed itself.
    EXPECT_TRUE(dungeon(3).opened);
    EXPECT_EQ(dungeon(3).isNew, 1);
    EXPECT_TRUE(dungeon(2).boxPending);
    EXPECT_FALSE(dungeon(3).boxPending);

    // Difficulty 7 has no place in the chapter: its stars are left out, and nothing is written past the sums.
    EXPECT_EQ(chapter(1).starsOf(1), 5);
    // The 5 above is 3 stars of dungeon 1 plus 2 of dungeon 2. Difficulty 2 has only dungeon 4,
    // which this reply leaves out.
    EXPECT_EQ(chapter(1).starsOf(2), 0);
    EXPECT_EQ(chapter(1).starsOf(3), 0);
    EXPECT_TRUE(chapter(1).rewardPending);
    // Difficulty 1 counts as open only when dungeons 1, 2 and 3 are all passed, and 3 is not.
    EXPECT_FALSE(chapter(1).isHardOpen(1));
    EXPECT_FALSE(chapter(1).isHardOpen(2));
    EXPECT_EQ(fb().getLastOpenChapter(), 1);

    EXPECT_TRUE(stronghold(1).passed);
    EXPECT_EQ(stronghold(1).passedCount, 2);  // the later passed dungeon of its list
    // The sum over the list would be 5; the 2 is what dungeon 2, the last passed one, earned.
    EXPECT_EQ(stronghold(1).stars, 2);
    EXPECT_TRUE(stronghold(1).rewardPending);

    // Passing dungeon 3 completes difficulty 1 and opens chapter 2, so the last open chapter goes
    // from 1 to 3.
    receive({progress(1, 50, 0, true), progress(2, 50, 0, true), progress(3, 50, 0, true), progress(4, 50, 0, true)});
    EXPECT_TRUE(chapter(1).isHardOpen(1));
    EXPECT_EQ(fb().getLastOpenChapter(), 3);
    EXPECT_EQ(stronghold(1).passedCount, 3);
    receive({});
    EXPECT_EQ(stronghold(1).passedCount, 3);  // kept while nothing of the stronghold is passed
    EXPECT_NE(fb().progress(), nullptr);
}

TEST_F(CurrentDungeonTest, AttemptsUsedAtTheIntLimitsLeaveTheAttemptsWithinTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // 5 - kMin does not fit an int and stops at kMax. 5 - kMax does fit and stays negative, so the
    // result is not held at zero. A used count of -1 gives 6.
    const std::pair<int, int> cases[] = {{kMin, kMax}, {kMax, 5 - kMax}, {-1, 6}, {0, 5}};
    for (const auto& [used, left] : cases) {
        receive({progress(1, 50, used, true)});
        EXPECT_EQ(dungeon(1).timesLeft, left) << used;
    }
}

TEST_F(CurrentDungeonTest, CountersTitleAndTheReturnTarget) {
    // A leftover count, so that the 0 expected below proves that entering resets it.
    fb()._bossKills = 3;
    // The 6 becomes both the total and the remaining count of the condition, since nothing has
    // been done yet.
    fb().enterDungoen(12, 9, 2, true, 6, "Cave");
    EXPECT_EQ(std::tuple(fb()._dungeonId, fb()._hard, fb()._conditionTotal, fb()._conditionRemaining, fb()._bossKills),
              std::tuple(12, 2, 6, 6, 0));
    fb()._eventCount = 4;
    fb().levelDungoen(true);
    EXPECT_TRUE(fb()._leaveFlag);
    EXPECT_EQ(fb()._eventCount, 0);
    EXPECT_EQ(fb()._title, "");

    fb()._returnTarget = kReturnBag;
    // Taking the target also clears it, so the second call gets kReturnNone.
    EXPECT_EQ(fb().takeReturnTarget(), kReturnBag);
    EXPECT_EQ(fb().takeReturnTarget(), kReturnNone);
    fb().send_jh_fb_panel();
    EXPECT_EQ(services.sentNames(), std::vector<std::string>{"m_jh_fb_panel_tos"});
}

}  // namespace
