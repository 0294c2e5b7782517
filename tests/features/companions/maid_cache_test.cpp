// The maid model: orders, the notice red dot, open grids, bonus sums, suit lines and one-key interactions.

#include <gtest/gtest.h>

#include "data/maid_tables.h"
#include "features/character/role_cache.h"
#include "features/companions/maid_cache.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/maid_pet/m_nvpu_akey_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/p_nvpu_grid.h"
#include "protocol/messages/maid_pet/p_nvpu_pos.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_goods_attr.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"

namespace {

// Drives the maid cache singleton through server replies and compares what it stores and computes
// with numbers worked out by hand. The fixture fills small XML tables and feeds in one info reply
// with four maids and one occupied grid, so each test starts from the same received state. Small
// builders shape the records, and a recording listener catches the one-key results the cache
// reports. Because the cache is a singleton, the constructor sets its listener and current grid,
// and the destructor takes the listener away.
proto::p_nvpu_info maid(int id, int level, int friendly) {
    proto::p_nvpu_info record;
    record.m_nvpu_id = id;
    record.m_level = level;
    record.m_friendly = friendly;
    return record;
}

proto::p_fu_hun_attr wash(int slot, int type, int value) {
    proto::p_fu_hun_attr line;
    line.m_slot = slot;
    line.m_attr_type = type;
    line.m_attr_value = value;
    return line;
}

proto::p_nvpu_grid grid(int id, std::vector<std::pair<int, int>> places) {
    proto::p_nvpu_grid record;
    record.m_grid_id = id;
    for (const auto& [pos, maidId] : places) {
        proto::p_nvpu_pos place;
        place.m_pos = pos;
        place.m_nvpu_id = maidId;
        record.m_pos_list.push_back(place);
    }
    return record;
}

class Events : public XMaidEvents {
public:
    // Keeps one entry per call, so a test can tell how often the cache reported from how many
    // lines a report held.
    void showOnekeyResult(const std::vector<MaidFriendlyDesc>& lines) override { shown.push_back(lines); }
    std::vector<std::vector<MaidFriendlyDesc>> shown;
};

class MaidCacheTest : public ModelTest {
protected:
    MaidCacheTest() {
        // Maid 2 names suit 101, which has no row in the suit table below, and maid 3 names no
        // suit.
        files.rows("maid.xml",
                   R"(<maid id="1" star="3" maxtimes="2" attrib="1" attr="5,10000" attr_add="5,2" suit="100"/>
            <maid id="2" star="3" maxtimes="2" suit="100,101"/><maid id="3" star="5"/><maid id="4" star="1"/>)");
        files.rows("maidsuit.xml", R"(<suit suit_id="100" attr_type1="5" attr1="100" attr_type2="1" attr2="50"
            suitName="Pair" desc="Both: " type_id="1,2"/>)");
        // The bands adjoin without a gap (10 ends the first, 11 starts the second) and stop at 60,
        // so maid 3's friendliness of 999 lies outside them.
        files.rows("maidfriendly.xml", R"(<maid id="1" min="0" max="10" add="0.5" name="cool"/>
            <maid id="2" min="11" max="30" add="1" name="warm"/><maid id="3" min="31" max="60" name="close"/>)");
        files.rows("maidattrib.xml", R"(<maidattrib id="1" addtype="5" add="0.1"/>)");
        files.rows("maidlevel.xml", R"(<maidlevel id="1" add="10000"/><maidlevel id="2" add="20000"/>)");
        files.rows("maidgrid.xml",
                   R"(<grid id="1" level="1"/><grid id="2" level="30"/><grid id="3" level="1" vip="2"/>)");
        data::XMaidXml::Instance()->loadXml();
        data::XMaidSuitXml::Instance()->loadXml();
        data::XMaidFriendlyXml::Instance()->loadXml();
        data::XMaidAttribXml::Instance()->loadXml();
        data::XMaidLevelXml::Instance()->loadXml();
        data::XMaidGridXml::Instance()->loadXml();

        cache().setEvents(&events);
        cache()._currentGridId = 1;
        auto first = maid(1, 1, 5);
        // Slot 2 comes before slot 1 on purpose: the cache has to sort the lines by slot.
        first.m_xilian_attrs = {wash(2, 5, 100), wash(1, 9, 50)};
        auto busy = maid(2, 2, 20);
        // Both of her two allowed times are used, so maid 2 can't be the one that raises the
        // notice.
        busy.m_shenjiao_times = 2;
        proto::m_nvpu_info_toc reply;
        // Id 99 has no row in the maid table, which checks that an unknown maid is still kept.
        reply.m_nvpu_list = {first, busy, maid(3, 1, 999), maid(99, 1, 0)};
        reply.m_grid_list = {grid(1, {{0, 1}, {1, 2}, {2, 3}})};
        // The clock is set before the reply because receiving it already decides whether a maid
        // may be visited.
        game.now = 1000;
        cache().recv_nvpu_info(reply);
    }
    // The listener is a member of this fixture and is destroyed with it, so the cache must drop
    // its pointer first.
    ~MaidCacheTest() override { cache().setEvents(nullptr); }
    static XMaidCache& cache() { return *XMaidCache::Instance(); }
    static int bonus(const std::vector<proto::p_goods_attr>& lines, int type) {
        for (const auto& line : lines) {
            if (line.m_attr_type == type) return line.m_attr_value;
        }
        // -1 marks a type with no line at all, which keeps it apart from a line whose sum is 0.
        return -1;
    }

    Events events;
};

TEST_F(MaidCacheTest, OwnMaidsAreSortedAndListedBeforeTheOthers) {
    std::vector<int> order;
    for (const auto& record : cache()._own.m_nvpu_list) order.push_back(record.m_nvpu_id);
    // Star 5 leads, then the two star 3 maids with the level 2 one first, and the maid without a
    // table row comes last.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 99}));
    EXPECT_EQ(cache()._orderedMaidIds, (std::vector<int>{3, 2, 1, 99, 4}));
    EXPECT_EQ(cache().getMaidInfo(1)->m_xilian_attrs[0].m_slot, 1);
    EXPECT_TRUE(XRoleCache::Instance()->_tipMaid);  // maid 1 may be visited
    EXPECT_EQ(cache().getMyAllGridMaidNum(), 3);
}

TEST_F(MaidCacheTest, TheNoticeTimerActsOnlyPastSixtySeconds) {
    auto& role = *XRoleCache::Instance();
    // The info reply has already raised the flag, so it is lowered by hand to see the timer raise
    // it again.
    role._tipMaid = false;
    cache().updateInfo(59.0f);
    // 59 + 1 is exactly 60 and must not fire yet; the next half second makes 60.5 and does.
    cache().updateInfo(1.0f);
    EXPECT_FALSE(role._tipMaid);
    cache().updateInfo(0.5f);
    EXPECT_TRUE(role._tipMaid);
    game.now = 10;
    // With the clock at 10 and her next time at 500, maid 1 has to wait too, so the check must
    // also lower the flag.
    cache().getMaidInfo(1)->m_next_shenjiao_time = 500;
    cache().updateInfo(61.0f);
    EXPECT_FALSE(role._tipMaid);
}

TEST_F(MaidCacheTest, GridBonusAddsWashedAttributesAndCompleteSuitsPerMember) {
    const auto lines = cache().getGridMaidAttrAdd();
    ASSERT_EQ(lines.size(), 5u);
    // Maid 1: x = 100 + 2, friendliness 51, element 11, suit 100; maid 2: its suit scaled by level 2; maid 3 has
    // no friendliness band and adds nothing.
    EXPECT_EQ(bonus(lines, 5), 102 + 51 + 11 + 100 + 200);
    EXPECT_EQ(bonus(lines, 1), 50 + 100);
    // Maid 1 has a wash line of type 9 but no base value for it, so the line is listed with 0.
    EXPECT_EQ(bonus(lines, 9), 0);
    cache().getAllGridMaidAttrAdd();
    // Suit 100 counts once for each of its two members on the grid.
    EXPECT_EQ(cache()._activeSuitCount, 2);

    cache()._currentGridId = 2;
    // Grid 2 has no record in the reply, yet the type still has a line, with 0 rather than the
    // absent -1.
    EXPECT_EQ(bonus(cache().getGridMaidAttrAdd(), 5), 0);
}

TEST_F(MaidCacheTest, SuitLinesGridsAndTexts) {
    const auto byId = cache().getMySuitDescByID(1);
    ASSERT_EQ(byId.size(), 1u);
    EXPECT_TRUE(byId[0].active);
    EXPECT_EQ(byId[0].text, "Both: 100");
    ASSERT_EQ(cache().getMySuitDescByID(2).size(), 2u);  // suit 101 is missing but still has its line
    EXPECT_TRUE(cache().getMySuitDescByID(7).empty());
    // The table-only texts skip suit 101, which the player's own lines above keep.
    EXPECT_EQ(XMaidCache::getSuitDescByID(2), std::vector<std::string>{"Both: "});

    const auto placed = cache().getMySuitDesc(1);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(std::tuple(placed[0].active, placed[0].text, placed[0].desc), std::tuple(true, "Pair", "Both: "));
    const auto empty = cache().getMySuitDesc(4);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].text, "T11000525");

    auto& role = *XRoleCache::Instance();
    role._role.m_attr.m_level = 10;
    role._vip.m_vip_level = 0;
    // Only grid 1 passes: grid 2 wants level 30 and grid 3 wants vip 2. Meeting a limit exactly is
    // enough, as the second case shows.
    EXPECT_EQ(cache().getMyAllGridNum(), 1);
    role._role.m_attr.m_level = 30;
    role._vip.m_vip_level = 2;
    EXPECT_EQ(cache().getMyAllGridNum(), 3);

    for (const auto& [value, text] : std::initializer_list<std::pair<int, std::string>>{
             {5, "cool"}, {-1, ""}, {61, "T11000332"}, {300, "T11000335"}, {301, "T11000336"}}) {
        EXPECT_EQ(XMaidCache::getFriendText(value), text) << value;
    }
    EXPECT_EQ(XMaidCache::getAttrType(7), "T11000100");
    EXPECT_EQ(XMaidCache::getAttrType(8), "");
}

TEST_F(MaidCacheTest, OneKeyInteractionsListEveryBandLimitCrossed) {
    auto touched = [](int id, int friendly) {
        auto record = maid(id, 1, friendly);
        record.m_next_shenjiao_time = 77;
        return record;
    };
    proto::m_nvpu_akey_shenjiao_toc reply;
    reply.m_nvpu_list = {touched(1, 35), touched(2, 25)};
    cache().recv_m_nvpu_akey_shenjiao_toc(reply);
    ASSERT_EQ(events.shown.size(), 1u);
    // Going from 5 to 35 passes the band limits 10 and 30, which gives two equal lines. Maid 2
    // goes from 20 to 25 inside one band and gives none.
    EXPECT_EQ(events.shown[0], (std::vector<MaidFriendlyDesc>{{1, 5, 35}, {1, 5, 35}}));
    EXPECT_EQ(cache().getMaidInfo(1)->m_friendly, 35);
    // The reply leaves this count unset; the cache itself counts the interaction.
    EXPECT_EQ(cache().getMaidInfo(1)->m_shenjiao_times, 1);
    EXPECT_EQ(cache().getMaidInfo(2)->m_next_shenjiao_time, 77);

    reply.m_nvpu_list = {touched(2, 26)};
    cache().recv_m_nvpu_akey_shenjiao_toc(reply);
    // No limit is crossed from 25 to 26, so a toast stands in for the list. Exactly one toast also
    // proves that the first reply raised none.
    EXPECT_EQ(services.toasts, std::vector<std::string>{"T11002200"});

    cache().clearData();
    EXPECT_EQ(cache().getMaidInfo(1), nullptr);
    EXPECT_EQ(bonus(cache().getGridMaidAttrAdd(), 5), 0);
    EXPECT_EQ(cache()._currentGridId, 1);
}

}  // namespace
