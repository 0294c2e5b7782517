// The pick list of the map's drops: which drops it shows, their goods records, and its cells through real taps.

#include <gtest/gtest.h>

#include <vector>

#include "data/item_table.h"
#include "features/activities/dungeons/drop_pick_list.h"
#include "features/activities/dungeons/drop_pick_rules.h"
#include "features/items/item_cells.h"
#include "features/items/sample_bag.h"
#include "features/items/ui_host.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_tos.h"
#include "protocol/messages/map_fight/m_map_dropthing_quit_toc.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/list.h"

namespace {

using activities::XDiGongDropDownLayer;

constexpr int kOwn = 7;
constexpr int kOther = 8;
constexpr int kStone = 40010002;  // quality 3, sub-quality 2 in the sample item table

// The owners are role ids, and an empty list means the drop is nobody's. Quality 0 stands for no
// quality of its own, which makes the item table decide.
proto::p_map_dropthing drop(int id, std::vector<int> owners, int quality = 0) {
    proto::p_map_dropthing d;
    d.m_drop_id = id;
    d.m_owner_ids = std::move(owners);
    d.m_type_id = kStone;
    d.m_property.m_quality = quality;
    return d;
}

/// Keeps the drop ids of the picks sent.
class PickServices : public features::GameServices {
public:
    // The cast lets only pick requests through, so picks holds their drop ids in the order sent
    // and other messages leave no trace.
    void send(nudol::Message& message) override {
        if (auto* pick = dynamic_cast<proto::m_map_dropthing_pick_tos*>(&message)) picks.push_back(pick->m_drop_id);
    }
    std::vector<int> picks;
};

class DropPickListTest : public ::testing::Test {
protected:
    DropPickListTest() {
        data::XItemXml::Instance()->loadXml();  // the sample's; the tests after it load their own
        items::setItemsHost(&host);
        features::setGameServices(&services);
        // The source reads map at the time of the call, so a test can fill map after construction
        // but must do so before open().
        activities::setMapDropSource([this] { return map; });
    }
    // Panels close first, while the host and the services are still in place. Then the globals let
    // go of this fixture's members, which are destroyed right after.
    ~DropPickListTest() override {
        LayerManager::Instance()->closeAllPanel();
        activities::setMapDropSource({});
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
    }

    // Opens the list by the game's own navigation, with the item sheets loaded first. The result
    // is null if no dialog with the tag is up, so callers assert it before use.
    XDiGongDropDownLayer* open() {
        driver.show([](engine::Scene&) {
            items::loadItemSheets();
            nav::openDropList();
        });
        driver.step(2);
        return dynamic_cast<XDiGongDropDownLayer*>(
            LayerManager::Instance()->getDialogByTag(XDiGongDropDownLayer::kTag));
    }
    // The index is the place in the grid, which stays the same after picks because cells hide and
    // are not removed.
    static items::XBagItem2* cell(XDiGongDropDownLayer* list, int index) {
        return dynamic_cast<items::XBagItem2*>(list->list()->getItem(index));
    }

    activities::XMapDrops map{.ownId = kOwn};
    mirewood_test::Driver driver;
    items_sample::SampleHost host;
    PickServices services;
};

// Each drop is judged by itself: it shows if the own id is anywhere among its owners. A foreign or
// ownerless drop must not end the scan, wherever it stands.
TEST_F(DropPickListTest, TheListShowsEveryOwnDropInOrderAndLeavesOutOthers) {
    struct Case {
        const char* what;
        std::vector<proto::p_map_dropthing> drops;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"all own", {drop(1, {kOwn}), drop(2, {kOther, kOwn})}, {1, 2}},
        {"another's first", {drop(1, {kOther}), drop(2, {kOwn}), drop(3, {kOwn})}, {2, 3}},
        {"another's between", {drop(1, {kOwn}), drop(2, {kOther}), drop(3, {kOwn})}, {1, 3}},
        {"nobody's first", {drop(1, {}), drop(2, {kOwn})}, {2}},
        {"none own", {drop(1, {kOther}), drop(2, {})}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> shown;
        for (const auto& goods : activities::pickListGoods({c.drops, kOwn})) shown.push_back(goods.m_id);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(DropPickListTest, AGoodsRecordCarriesTheDropAndAZeroQualityTakesTheItemTables) {
    // The drop's quality stays 0 here, so the sub-quality 9 is passed over together with it and
    // the table's pair of 3 and 2 is used.
    auto d = drop(5, {kOwn});
    d.m_num = 4;
    d.m_bind = false;
    d.m_kind = 1;
    d.m_property.m_sub_quality = 9;
    d.m_property.m_level = 12;
    d.m_property.m_extra = 6;
    const auto fromTable = activities::dropGoods(d);
    EXPECT_EQ(fromTable.m_id, 5);
    EXPECT_EQ(fromTable.m_type_id, kStone);
    EXPECT_EQ(fromTable.m_type, 1);
    EXPECT_EQ(fromTable.m_amount, 4);
    EXPECT_FALSE(fromTable.m_bind);
    EXPECT_EQ(fromTable.m_level, 12);
    EXPECT_EQ(fromTable.m_extra, 6);
    EXPECT_EQ(fromTable.m_quality, 3);
    EXPECT_EQ(fromTable.m_sub_quality, 2);
    // With a quality of its own the drop keeps both of its values, 5 and 9. The two never come
    // from different sources.
    d.m_property.m_quality = 5;
    const auto ownQuality = activities::dropGoods(d);
    EXPECT_EQ(ownQuality.m_quality, 5);
    EXPECT_EQ(ownQuality.m_sub_quality, 9);

    // Money has no item type of its own: its cell shows the silver, with the amount lying there.
    auto coins = drop(6, {kOwn});
    coins.m_type_id = 0;
    coins.m_is_money = true;
    coins.m_money = 320;
    const auto silver = activities::dropGoods(coins);
    EXPECT_EQ(silver.m_type_id, 91000001);
    EXPECT_EQ(silver.m_amount, 320);
    // The id remains the drop's, since a pick request names the drop and not the item type.
    EXPECT_EQ(silver.m_id, 6);
}

TEST_F(DropPickListTest, AnotherPlayersFirstDropStillShowsTheOwnOnes) {
    // The same rule as in the cases above, now through the open dialog: one cell, and it holds
    // drop 2.
    map.drops = {drop(1, {kOther}), drop(2, {kOwn})};
    auto* list = open();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list()->size(), 1);
    EXPECT_EQ(cell(list, 0)->goods().m_id, 2);
}

TEST_F(DropPickListTest, TappedCellsAskForTheirDropAndPickedOrGoneCellsHideInPlace) {
    // Drop id 12 is there twice on purpose, at places 1 and 3, to show what a pick and a quit do
    // with a repeated id. Only the first of the two has a quality of its own.
    map.drops = {drop(11, {kOwn}), drop(12, {kOwn}, 2), drop(13, {kOwn}), drop(12, {kOwn})};
    auto* list = open();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list()->size(), 4);
    EXPECT_EQ(cell(list, 0)->goods().m_quality, 3);  // the item table's frame
    EXPECT_EQ(cell(list, 1)->goods().m_quality, 2);

    // The tap sends the request and no more; the cell hides when the server's answer comes.
    driver.tap(*cell(list, 1));
    EXPECT_EQ(services.picks, std::vector<int>{12});

    // A pick hides the first cell of its drop; the grid keeps its order and size.
    proto::m_map_dropthing_pick_toc picked;
    picked.m_drop_id = 12;
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_map_dropthing_pick_toc::kName, &picked);
    EXPECT_FALSE(cell(list, 1)->isVisible());
    EXPECT_TRUE(cell(list, 3)->isVisible());
    proto::m_map_dropthing_quit_toc gone;
    // The first cell of drop 12 is hidden already, so this quit has to reach the second one at
    // place 3, along with drop 11 at place 0.
    gone.m_drop_ids = {11, 12};
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_map_dropthing_quit_toc::kName, &gone);
    EXPECT_FALSE(cell(list, 0)->isVisible());
    EXPECT_FALSE(cell(list, 3)->isVisible());
    EXPECT_TRUE(cell(list, 2)->isVisible());
    EXPECT_EQ(list->list()->size(), 4);

    // A hidden cell sends nothing, tapped or chosen.
    services.picks.clear();
    driver.tap(*cell(list, 0));
    // The direct call goes past the touch handling, so the selection handler has to check by
    // itself that the cell is visible.
    list->onListItemSelected(cell(list, 3));
    EXPECT_TRUE(services.picks.empty());
    // A visible cell still answers, so the empty list of picks above was due to the hiding and not
    // to a dead list.
    driver.tap(*cell(list, 2));
    EXPECT_EQ(services.picks, std::vector<int>{13});
}

}  // namespace
