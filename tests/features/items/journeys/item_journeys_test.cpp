// The item screens as a player meets them: goods handed out by a mission, worn, sold, stored, boosted and
// composed, through taps on the real screens, against the local server over the real link.

#include "features/items/bag_screen.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/boost/level_up_page.h"
#include "features/items/boost/quality_up_page.h"
#include "features/items/boost/wash_page.h"
#include "features/items/depot_screen.h"
#include "features/items/details_popups.h"
#include "features/items/item_cells.h"
#include "features/items/journeys/item_journey.h"
#include "features/items/piece_screens.h"
#include "features/missions/mission_cache.h"

namespace item_journeys {
namespace {

using namespace items;

// Sample items the journeys hand out.
constexpr int kIronSword = 10010001;
constexpr int kSmallElixir = 20010001;
constexpr int kForgeStone = 40010001;
constexpr int kStaffShard = 30020002;
constexpr int kUniversalShard = 30010001;
constexpr int kPlainStaff = 10011101;
constexpr int kFineStaff = 10011201;
constexpr int kSkillScroll = 70010001;
constexpr int kGreatElixir = 20010002;

// The first mission is taken from the village elder and handed in at the smith's.
constexpr int kFirstMission = 1001;
constexpr int kElder = 1010101;
constexpr int kSmith = 1010102;

XBagItem2* cellOf(CCXList* list, int goodsId) {
    for (int i = 0; i < list->size(); ++i) {
        auto* cell = dynamic_cast<XBagItem2*>(list->getItem(i));
        if (cell && cell->goods().m_id == goodsId) return cell;
    }
    return nullptr;
}

bool worn(int goodsId) {
    return XBagCache::Instance()->IsWeared(goodsId);
}

TEST_F(ItemJourney, AMissionRewardComesIntoTheBagAndIsWornFromItsDetails) {
    XMissionCache::Instance()->clear();
    logIn();
    ASSERT_TRUE(until([] { return XMissionCache::Instance()->mainMissionID() == kFirstMission; }, "the mission line"));
    proto::m_mission_do_tos accept;
    accept.m_mission_id = kFirstMission;
    accept.m_npc_id = kElder;
    proto::send(&accept);
    proto::m_mission_do_tos handIn = accept;
    handIn.m_npc_id = kSmith;
    proto::send(&handIn);
    ASSERT_TRUE(until([] { return bagGoods(kIronSword).m_id > 0; }, "the reward sword"));
    const auto sword = bagGoods(kIronSword);
    EXPECT_EQ(XBagCache::Instance()->GetBagGoodNumByTypeId(kSmallElixir), 5);
    // Nothing is worn in the sword's slot, so it is offered to be worn.
    EXPECT_EQ(host.prompted, std::vector<int>{sword.m_id});

    XBagLayer* bag = nullptr;
    driver.show([&](engine::Scene&) {
        bag = XBagLayer::create();
        bag->show();
    });
    ASSERT_NE(cellOf(bag->grid(), sword.m_id), nullptr);
    const int used = XBagCache::Instance()->GetBagUseAmount();

    // The character screen's bag opens the details with the wear button; unbound equipment asks first.
    openItemDetails(sword, kFormRoleBag);
    driver.step();
    ASSERT_TRUE(driver.tapPicture("data/bag/details/wear1.png"));
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    ASSERT_TRUE(until([&] { return worn(sword.m_id); }, "the sword worn"));
    EXPECT_TRUE(held().isWorn(sword.m_id));
    EXPECT_FALSE(held().inCell(sword.m_id));
    // Worn equipment keeps counting as a used cell; the bag lists it first, with the worn mark.
    EXPECT_EQ(XBagCache::Instance()->GetBagUseAmount(), used);
    driver.step();
    ASSERT_GT(bag->grid()->size(), 0);
    auto* first = dynamic_cast<XBagItem2*>(bag->grid()->getItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->goods().m_id, sword.m_id);
    EXPECT_FALSE(driver.findAll({.picture = "data/commonui/itemworn.png"}).empty());
    EXPECT_TRUE(XBagCache::Instance()->GetBagGoodInfo(sword.m_id).m_bind);
}

TEST_F(ItemJourney, SeveralSinglePiecesAreTickedAndSoldAtOnce) {
    give([](server::ItemStore& s) {
        s.grant(kSkillScroll, 1);
        s.grant(kGreatElixir, 1);
        s.grant(kSmallElixir, 4);
    });
    logIn();
    const auto scroll = bagGoods(kSkillScroll);
    const auto great = bagGoods(kGreatElixir);
    const int silverBefore = XBagCache::Instance()->silver();

    XBagLayer* bag = nullptr;
    driver.show([&](engine::Scene&) {
        bag = XBagLayer::create();
        bag->show();
    });
    ASSERT_TRUE(driver.tapPicture("data/bag/general1.png"));
    ASSERT_EQ(bag->page(), kBagGoods);
    auto* cell = cellOf(bag->grid(), scroll.m_id);
    ASSERT_NE(cell, nullptr);
    driver.tap(*cell);
    // A single piece: its sell button enters multi-sell, which offers only single pieces.
    ASSERT_TRUE(driver.tapPicture("data/bag/sellmony1.png"));
    ASSERT_EQ(bag->mode(), 1);
    EXPECT_EQ(cellOf(bag->grid(), bagGoods(kSmallElixir).m_id), nullptr);
    for (int id : {scroll.m_id, great.m_id}) {
        auto* pick = cellOf(bag->grid(), id);
        ASSERT_NE(pick, nullptr) << id;
        driver.tap(*pick);
    }
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    ASSERT_TRUE(
        until([&] { return bagGoods(kSkillScroll).m_id == 0 && bagGoods(kGreatElixir).m_id == 0; }, "the sale"));
    ASSERT_TRUE(until([&] { return XBagCache::Instance()->silver() > silverBefore; }, "the silver"));

    auto left = held();
    EXPECT_FALSE(left.find(scroll.m_id));
    EXPECT_FALSE(left.find(great.m_id));
    EXPECT_EQ(left.held(kSmallElixir), 4);
    EXPECT_EQ(XBagCache::Instance()->silver(), left.silver);
    // The sale's updates redrew the page: browsing again, without the sold goods.
    EXPECT_EQ(bag->mode(), 0);
    EXPECT_EQ(cellOf(bag->grid(), scroll.m_id), nullptr);
    EXPECT_NE(cellOf(bag->grid(), bagGoods(kSmallElixir).m_id), nullptr);
}

}  // namespace
}  // namespace item_journeys
