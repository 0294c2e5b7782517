// What the local server decides about maids: a new maid, interactions and their rest, the level-up price and its
// chance, the growth feed, the wash with locks and keeping it, and the formation grids.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/files/file_utils.h"
#include "protocol/messages/maid_pet/p_nvpu_grid.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "server/handlers/maid_rules.h"

namespace {

using namespace server::maids;

// Checks the maid rules as plain functions on records, without a world or a session, against small
// tables that the fixture writes into a folder of its own. The rules return an empty text when
// they accept and a reason when they refuse, so EXPECT_EQ with "" means accepted and EXPECT_NE
// refused. Chance comes in through a Draw, which the fixture fixes at the highest or the lowest
// value, so that results can be foretold. Since the rules change the maid or the grids in place,
// the steps within a test build on each other.
class MaidRulesTest : public ::testing::Test {
protected:
    // The order matters: the folder must exist before write can fill it, and the search path must
    // point there before reload reads the tables. The process id in the folder's name keeps test
    // processes that run at the same time apart.
    MaidRulesTest() : _root(std::filesystem::temp_directory_path() / ("server_maids_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_root / "xmllib");
        write("maid.xml", R"(<maid id="1" getid="500" staradd="10" maxtimes="2" maxfriendly="50"/>
                             <maid id="2" getid="501" staradd="10" maxtimes="3"/>)");
        // Level 1 names item 0 as its cost, which stands for the maid's own card, and is certain
        // with 10000 of 10000. Level 2 asks for two of item 700 at 4000 of 10000. Level 3 is the
        // last, so it has no price to a next one.
        write("maidlevel.xml", R"(
            <maidlevel id="1" quality="1" succ="10000" costitem="0,1" costsuccitem="600,1" costsilver="100"
                       cz1="1000" cz2="1000" cz3="1000" cz4="1000" cz5="1000"/>
            <maidlevel id="2" quality="2" succ="4000" costitem="700,2" costsuccitem="600,1" costsilver="200"
                       cz1="2000" cz2="2000" cz3="2000" cz4="2000" cz5="2000" desc="Chance 40%"/>
            <maidlevel id="3" quality="3"/>)");
        write("maidfriendly.xml", R"(<maid id="1" min="0" max="100"/>)");
        write("maidgrid.xml", R"(<grid id="1" level="20"/><grid id="2" level="30" vip="2"/>)");
        write("game_config.xml", R"(<MaidWash base_price="3000" lock_price="1500"/>)");
        engine::FileUtils::Instance()->setSearchPaths({_root.string()});
        MaidTables::reload();
    }
    ~MaidRulesTest() override { std::filesystem::remove_all(_root); }
    // Wraps the rows in a root element and replaces a file of that name. The stream is a
    // temporary, so the file is written out and closed at the end of the statement, before reload
    // can read it.
    void write(const std::string& name, const std::string& rows) {
        std::ofstream(_root / "xmllib" / name) << "<?xml version=\"1.0\"?><root>" << rows << "</root>";
    }
    static const MaidTables& tables() { return MaidTables::get(); }
    /// Draws the highest value, or the lowest when `low` is set.
    Draw draws() {
        // The lambda looks at low when it draws, not when it is made, so a change of low also
        // holds for a Draw made earlier.
        return [this](int lo, int hi) { return low ? lo : hi; };
    }

    bool low = false;
    std::filesystem::path _root;
};

TEST_F(MaidRulesTest, ANewMaidStartsAtTheFirstLevelWithTheLinesItOpens) {
    const auto maid = newMaid(tables(), 2, 77, draws());
    EXPECT_EQ(maid.m_id, 77);
    EXPECT_EQ(maid.m_level, 1);
    // Five growth values from the start, though quality 1 opens a single line.
    EXPECT_EQ(maid.m_exps.size(), 5u);
    ASSERT_EQ(maid.m_xilian_attrs.size(), 1u);
    EXPECT_EQ(maid.m_xilian_attrs[0].m_slot, 1);
    EXPECT_EQ(maid.m_xilian_attrs[0].m_attr_type, 1);
}

TEST_F(MaidRulesTest, InteractionsRaiseFriendlinessThenRestAndEndForTheDay) {
    auto maid = newMaid(tables(), 1, 1, draws());
    EXPECT_EQ(interact(tables(), maid, 1000), "");
    EXPECT_EQ(maid.m_friendly, kFriendlinessGain);
    EXPECT_EQ(maid.m_next_shenjiao_time, 1000 + kRestSeconds);
    // One second before the rest ends is still refused; the next line, at the exact end, is
    // accepted.
    EXPECT_NE(interact(tables(), maid, 1000 + kRestSeconds - 1), "");
    EXPECT_EQ(interact(tables(), maid, 1000 + kRestSeconds), "");
    // The second gain would carry her past 50 or just to it, and the value stops at maxfriendly.
    EXPECT_EQ(maid.m_friendly, 50) << "held at the maid's most";
    EXPECT_NE(interact(tables(), maid, 100000), "") << "two a day";
    newDay(maid);
    // The same call at the same time was refused two lines above: newDay gives her interactions
    // back.
    EXPECT_EQ(interact(tables(), maid, 100000), "");
    proto::p_nvpu_info unknown;
    unknown.m_nvpu_id = 9;
    EXPECT_NE(interact(tables(), unknown, 0), "");
}

TEST_F(MaidRulesTest, TheLevelUpPriceTakesTheCardWithoutACostItemAndTheChanceDecides) {
    auto maid = newMaid(tables(), 1, 1, draws());
    LevelUpPrice price;
    ASSERT_EQ(levelUpPrice(tables(), maid, price), "");
    // costitem is "0,1", so the price falls back to the maid's card, getid 500.
    EXPECT_EQ(price.itemType, 500);
    EXPECT_EQ(price.silver, 100);
    // The highest draw still succeeds at 10000: a draw equal to the chance counts as a success.
    EXPECT_TRUE(levelUpSucceeds(price, false, draws()));
    raiseLevel(tables(), maid, draws());
    EXPECT_EQ(maid.m_level, 2);
    EXPECT_EQ(maid.m_xilian_attrs.size(), 2u) << "quality 2 opens a second line";

    ASSERT_EQ(levelUpPrice(tables(), maid, price), "");
    EXPECT_EQ(price.itemType, 700);
    EXPECT_EQ(price.itemCount, 2);
    EXPECT_FALSE(levelUpSucceeds(price, false, draws())) << "a draw of 10000 misses a 40% chance";
    // The lowest draw lies within 4000, so the same price that just failed now succeeds.
    low = true;
    EXPECT_TRUE(levelUpSucceeds(price, false, draws()));
    low = false;
    EXPECT_TRUE(levelUpSucceeds(price, true, draws())) << "the success item makes it sure";
    raiseLevel(tables(), maid, draws());
    EXPECT_NE(levelUpPrice(tables(), maid, price), "") << "no level after the third";
}

TEST_F(MaidRulesTest, AFeedRaisesTheOpenLinesUpToTheirCapAndCostsByQuality) {
    auto maid = newMaid(tables(), 1, 1, draws());
    // The qualities are summed and then multiplied: (3 + 3 + 1) x 10 = 70.
    EXPECT_EQ(feedPrice({3, 3, 1}, 10), 70);
    EXPECT_NE(feed(tables(), maid, {}), "");
    // Seven units are one more than a feed has cells for.
    EXPECT_NE(feed(tables(), maid, {1, 1, 1, 1, 1, 1, 1}), "");
    EXPECT_EQ(feed(tables(), maid, {1}), "");
    // The cap is the level's cz1 times the maid's staradd as a percentage.
    EXPECT_EQ(maid.m_exps[0].m_exp, 100) << "capped at 1000 x 10 / 100";
    EXPECT_EQ(maid.m_exps[1].m_exp, 0) << "a line not open yet";
}

TEST_F(MaidRulesTest, AWashKeepsTheLockedLinesAndWaitsToBeKept) {
    auto maid = newMaid(tables(), 1, 1, draws());
    // Each raise opens one more line here, as the table's quality goes from 1 to 3; a wash with a
    // lock in the middle needs all three.
    raiseLevel(tables(), maid, draws());
    raiseLevel(tables(), maid, draws());
    ASSERT_EQ(maid.m_xilian_attrs.size(), 3u);
    EXPECT_EQ(washPrice(tables(), 0), 3000);
    EXPECT_EQ(washPrice(tables(), 2), 3000 + 3 * 1500);
    const auto before = maid.m_xilian_attrs;
    // The lines were made with the highest draws. From here the lowest are drawn, so a line that
    // was washed can be told from one that was kept.
    low = true;
    EXPECT_NE(wash(maid, {1, 1}, draws()), "") << "a line locked twice";
    EXPECT_NE(wash(maid, {4}, draws()), "") << "a line she lacks";
    EXPECT_NE(wash(maid, {1, 2, 3}, draws()), "") << "every line locked";
    // The three refused washes have left no new lines behind, so there is nothing to keep.
    EXPECT_NE(keepWash(maid), "");
    ASSERT_EQ(wash(maid, {2}, draws()), "");
    ASSERT_EQ(maid.m_xilian_new_attrs.size(), 3u);
    // Lock 2 is the second line, index 1, and carries its old value over; the unlocked first line
    // gets the lowest value, 1000.
    EXPECT_EQ(maid.m_xilian_new_attrs[1].m_attr_value, before[1].m_attr_value);
    EXPECT_EQ(maid.m_xilian_new_attrs[0].m_attr_value, 1000);
    EXPECT_EQ(maid.m_xilian_attrs[0].m_attr_value, before[0].m_attr_value) << "the current lines wait";
    EXPECT_EQ(keepWash(maid), "");
    EXPECT_EQ(maid.m_xilian_attrs[0].m_attr_value, 1000);
    EXPECT_TRUE(maid.m_xilian_new_attrs.empty());
}

TEST_F(MaidRulesTest, PlacesOnOpenGridsOnlyAndOneMaidAPlaceAndAPlaceAMaidPerGrid) {
    std::vector<proto::p_nvpu_grid> grids;
    // The numbers after the grids are grid, place, maid, the role's level and its VIP level.
    EXPECT_NE(place(tables(), grids, 1, 0, 1, 19, 0), "") << "grid 1 opens at level 20";
    EXPECT_NE(place(tables(), grids, 2, 0, 1, 40, 1), "") << "grid 2 asks for VIP 2";
    EXPECT_NE(place(tables(), grids, 3, 0, 1, 99, 9), "") << "no grid 3";
    // Level 20 opens grid 1, so it is place 5 that is refused here.
    EXPECT_NE(place(tables(), grids, 1, 5, 1, 20, 0), "");
    ASSERT_EQ(place(tables(), grids, 1, 0, 1, 20, 0), "");
    ASSERT_EQ(place(tables(), grids, 1, 3, 2, 20, 0), "");
    // Maid 1 leaves place 0 and maid 2 drops out, so a single entry remains: maid 1 on place 3.
    ASSERT_EQ(place(tables(), grids, 1, 3, 1, 20, 0), "") << "maid 1 moves onto maid 2's place";
    ASSERT_EQ(grids.size(), 1u);
    ASSERT_EQ(grids[0].m_pos_list.size(), 1u);
    EXPECT_EQ(grids[0].m_pos_list[0].m_nvpu_id, 1);
    EXPECT_EQ(grids[0].m_pos_list[0].m_pos, 3);
    ASSERT_EQ(place(tables(), grids, 2, 1, 1, 30, 2), "");
    // Maid 1 stood on grid 1 and grid 2. One unload takes her off both, and the emptied grids go
    // from the list, so the next unload finds nobody and gives false.
    EXPECT_TRUE(unload(grids, 1));
    EXPECT_TRUE(grids.empty());
    EXPECT_FALSE(unload(grids, 1));
}

}  // namespace
