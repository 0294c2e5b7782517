// The needle store fed by the login reply and the needle updates.

#include <gtest/gtest.h>

#include "data/item_table.h"
#include "features/character/growth/needle_store.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/p_xin_fa_info.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_grid.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"

namespace {

// Drives the shared needle store as the server would: a login reply fills it, then updates change
// needles, cells and arts. The store is a singleton, so the fixture loads the same three needles
// and three cells before each test and unhooks its event sink afterwards. Gained goods are
// reported through that sink only while the bag panel, known by this id, is open.
constexpr int kBagPanel = 12001;

proto::p_jinzhen_info needle(int id, int type, int level = 1) {
    proto::p_jinzhen_info info;
    info.m_jinzhen_id = id;
    info.m_type_id = type;
    info.m_level = level;
    info.m_name = "needle" + std::to_string(id);
    return info;
}

proto::p_jinzhen_grid cell(int pos, int id) {
    proto::p_jinzhen_grid grid;
    grid.m_grid_pos = pos;
    grid.m_jinzhen_id = id;
    return grid;
}

// Keeps the order of the list, so the comparisons check the order as well as the content.
std::vector<int> ids(const std::vector<proto::p_jinzhen_info>& needles) {
    std::vector<int> result;
    for (const auto& info : needles) result.push_back(info.m_jinzhen_id);
    return result;
}

// Records one entry per call, so a test can tell an announcement that did not happen from an empty
// one.
class Events : public XRoleBoostEvents {
public:
    void showGainedGoods(const std::vector<proto::p_goods>& goods) override { shown.push_back(goods); }
    std::vector<std::vector<proto::p_goods>> shown;
};

class NeedleStoreTest : public ModelTest {
protected:
    NeedleStoreTest() {
        // Only type 300 has a row, which leaves 301 and 555 as types without item data.
        files.rows("item.xml", R"(<item type_id="300" quality="4" sub_quality="2"/>)");
        data::XItemXml::Instance()->loadXml();
        proto::m_login_role_toc login;
        login.m_jinzhen_infos = {needle(1, 300), needle(2, 300), needle(3, 301)};
        // Needle 2 sits in the first cell, and the other two cells exist but are empty.
        login.m_jinzhen_grids = {cell(1, 2), cell(2, 0), cell(3, 0)};
        store().SetJzData(login);
        store().setEvents(&events);
    }
    // The sink is a member of the fixture, so the store must let go of it before it is destroyed.
    ~NeedleStoreTest() override { store().setEvents(nullptr); }
    static XRoleBoostData& store() { return *XRoleBoostData::Instance(); }

    Events events;
};

TEST_F(NeedleStoreTest, UpdatesOverwriteAppendAndRemove) {
    services.openPanels.insert(kBagPanel);
    // Needle 2 is overwritten in its place and 7, 8 and 9 are appended; then the second list
    // removes 9 and 1. The repeated 9 and the unknown 42 do no harm.
    store().UpdateJzData({needle(2, 300, 9), needle(7, 300, 3), needle(8, 555), needle(9, 300)}, {9, 9, 1, 42});
    EXPECT_EQ(ids(store()._needles), (std::vector<int>{2, 3, 7, 8}));
    EXPECT_EQ(store().GetInfoData(2).m_level, 9);
    ASSERT_EQ(events.shown.size(), 1u);
    const auto& gained = events.shown[0];
    ASSERT_EQ(gained.size(), 3u);  // 7, 8 and 9: new ones only, 9 before it went again
    EXPECT_EQ(gained[0].m_id, 7);
    EXPECT_EQ(gained[0].m_quality, 4);
    EXPECT_EQ(gained[0].m_sub_quality, 2);
    EXPECT_EQ(gained[0].m_level, 3);
    EXPECT_EQ(gained[0].m_amount, 1);
    EXPECT_EQ(gained[0].m_display_name, "needle7");
    EXPECT_EQ(gained[1].m_quality, 0);  // a type the item table lacks

    // With the bag closed the new needle is stored all the same, but nothing is announced.
    services.openPanels.clear();
    store().UpdateJzData({needle(10, 300)}, {});
    EXPECT_EQ(events.shown.size(), 1u);
    EXPECT_EQ(store()._needles.back().m_jinzhen_id, 10);
}

TEST_F(NeedleStoreTest, GridLookupsAndCells) {
    EXPECT_EQ(ids(store().GetGroup()), std::vector<int>{2});
    EXPECT_EQ(ids(store().GetNoGroup()), (std::vector<int>{1, 3}));
    EXPECT_TRUE(store().IsGroups(2));
    // An unknown id or position gives a record with zeros, so callers test the id or the position.
    EXPECT_EQ(store().GetInfoData(0).m_jinzhen_id, 0);
    EXPECT_EQ(store().GetGridDataById(2).m_grid_pos, 1);
    EXPECT_EQ(store().GetGridDataByPos(3).m_grid_pos, 3);
    EXPECT_EQ(store().GetGridDataByPos(4).m_grid_pos, 0);

    EXPECT_TRUE(store().setGridCell(cell(3, 1)));
    // A cell can be replaced only at a position the login reply brought, here 1 to 3; others are
    // refused and not added.
    for (const int pos : {0, 4, -1}) EXPECT_FALSE(store().setGridCell(cell(pos, 3))) << pos;
    // The order follows the store's needles and not the grid, where needle 2 comes first.
    EXPECT_EQ(ids(store().GetGroup()), (std::vector<int>{1, 2}));

    proto::p_xin_fa_info art;
    art.m_xin_fa_id = 4;
    store().updateXinfa(art);
    art.m_attack = 9;
    // The same id again replaces the art, so the list keeps one entry with the newer attack.
    store().updateXinfa(art);
    ASSERT_EQ(store()._xinfaInfos.size(), 1u);
    EXPECT_EQ(store()._xinfaInfos[0].m_attack, 9);
    // The fixture does not reset the arts, so they are cleared here to keep them out of later
    // tests.
    store()._xinfaInfos.clear();
}

}  // namespace
