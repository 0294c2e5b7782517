// The item screens as a player meets them: goods handed out by a mission, worn, sold, stored, boosted and
// composed, through taps on the real screens, against the local server over the real link.

#include "features/items/bag_screen.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/boost/level_up_page.h"
#include "features/items/boost/quality_up_page.h"
#include "features/items/boost/wash_page.h"
#include "features/items/depot_screen.h"
#include "features/items/details_open.h"
#include "features/items/item_cells.h"
#include "features/items/journeys/item_journey.h"
#include "features/items/piece_screens.h"
#include "features/missions/mission_cache.h"
#include "protocol/messages/items/m_bag_sell_toc.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/items/m_equip_level_up_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_quality_up_toc.h"
#include "protocol/messages/items/m_equip_xilian_save_toc.h"
#include "protocol/messages/items/m_equip_xilian_toc.h"
#include "protocol/messages/items/m_pieces_compose_toc.h"
#include "protocol/messages/mission_welfare/m_mission_do_tos.h"
#include "protocol/messages/shared_records/p_item.h"

namespace item_journeys {
namespace {

using namespace items;

// Sample items the journeys hand out.
constexpr int kIronSword = 10010001;
constexpr int kSmallElixir = 20010001;
constexpr int kForgeStone = 40010001;
constexpr int kStarStone = 40010002;
constexpr int kStaffShard = 30020002;
constexpr int kSwordShard = 30020001;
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
    logIn();
    ASSERT_TRUE(until([] { return XMissionCache::Instance()->mainMissionID() == kFirstMission; }, "the mission line"));
    proto::m_mission_do_tos accept;
    accept.m_mission_id = kFirstMission;
    accept.m_npc_id = kElder;
    proto::send(&accept);
    proto::m_mission_do_tos handIn = accept;
    handIn.m_npc_id = kSmith;
    proto::send(&handIn);
    ASSERT_TRUE(until([] { return !XBagCache::Instance()->GetBagEquipItems(0, kSortNone).empty(); }, "the reward"));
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
    EXPECT_FALSE(driver.findAll({.picture = "data/commonui/askcancel1.png"}).empty()) << "the question can be declined";
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    ASSERT_TRUE(awaitReply("m_equip_load_toc"));
    EXPECT_TRUE(worn(sword.m_id));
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
    ASSERT_TRUE(awaitReply("m_bag_sell_toc"));
    EXPECT_EQ(bagGoods(kSkillScroll).m_id, 0);
    EXPECT_EQ(bagGoods(kGreatElixir).m_id, 0);
    EXPECT_GT(XBagCache::Instance()->silver(), silverBefore);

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

TEST_F(ItemJourney, GoodsAreStoredInTheDepotAndTakenOutAgain) {
    give([](server::ItemStore& s) {
        s.grant(kPlainStaff, 1);
        s.grant(kSmallElixir, 5);
    });
    logIn();
    const auto staff = bagGoods(kPlainStaff);
    const auto elixir = bagGoods(kSmallElixir);

    XWareHouseLayer* depot = nullptr;
    driver.show([&](engine::Scene&) {
        depot = XWareHouseLayer::create();
        depot->push();
    });
    auto* cell = cellOf(depot->bagList(), staff.m_id);
    ASSERT_NE(cell, nullptr);
    driver.tap(*cell);
    ASSERT_TRUE(driver.tapPicture("data/bag/details/depotin1.png"));
    ASSERT_TRUE(awaitReply("m_depot_store_toc"));
    EXPECT_NE(cellOf(depot->depotList(), staff.m_id), nullptr);
    EXPECT_EQ(cellOf(depot->bagList(), staff.m_id), nullptr);

    ASSERT_TRUE(driver.tapPicture("data/bag/general1.png"));
    cell = cellOf(depot->bagList(), elixir.m_id);
    ASSERT_NE(cell, nullptr);
    driver.tap(*cell);
    ASSERT_TRUE(driver.tapPicture("data/bag/details/depotin1.png"));
    ASSERT_TRUE(awaitReply("m_depot_store_toc"));
    EXPECT_NE(cellOf(depot->depotList(), elixir.m_id), nullptr);
    EXPECT_EQ(XBagCache::Instance()->GetBagGoodNumByTypeId(kSmallElixir), 0);

    ASSERT_TRUE(driver.tapPicture("data/bag/equip1.png"));
    cell = cellOf(depot->depotList(), staff.m_id);
    ASSERT_NE(cell, nullptr);
    driver.tap(*cell);
    ASSERT_TRUE(driver.tapPicture("data/bag/details/depotout1.png"));
    ASSERT_TRUE(awaitReply("m_depot_out_toc"));
    EXPECT_NE(cellOf(depot->bagList(), staff.m_id), nullptr);
    EXPECT_EQ(cellOf(depot->depotList(), staff.m_id), nullptr);

    auto store = held();
    ASSERT_EQ(store.depot.size(), 1u);
    EXPECT_EQ(store.depot[0].m_type_id, kSmallElixir);
    EXPECT_EQ(store.depot[0].m_amount, 5);
    EXPECT_TRUE(store.inCell(staff.m_id));
    const auto& cached = XWareHouseCache::Instance()->goods();
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0].m_id, store.depot[0].m_id);
    EXPECT_EQ(std::count(host.toasts.begin(), host.toasts.end(), 11000397), 2);  // "stored", once a store
}

TEST_F(ItemJourney, AStaffIsLevelledRaisedInQualityAndWashedWithALock) {
    give([](server::ItemStore& s) {
        s.grant(kFineStaff, 1);
        s.goods.back().m_level = 19;  // one step below the cap of its quality step
        s.grant(kStarStone, 4);
        s.grant(kForgeStone, 2);
        s.silver = 20000;
    });
    world.updateRole(role, [](server::Role& r) { r.numbers["level"] = 40; });  // past every boost gate
    logIn();
    const auto staff = bagGoods(kFineStaff);
    ASSERT_EQ(staff.m_level, 19);

    // From the bag's info panel to the boost panel, on the level-up page.
    XBagLayer* bag = nullptr;
    driver.show([&](engine::Scene&) {
        bag = XBagLayer::create();
        bag->show();
    });
    driver.tap(*cellOf(bag->grid(), staff.m_id));
    ASSERT_TRUE(driver.tapPicture("data/bag/infodazao1.png"));
    auto* boost = dynamic_cast<XEquipBoost*>(LayerManager::Instance()->getDialogByTag(XEquipBoost::kTag));
    ASSERT_NE(boost, nullptr);
    auto* levelUp = dynamic_cast<XEquipBoostLevelUpPage*>(boost->currentPage());
    ASSERT_NE(levelUp, nullptr);

    // A feed cell opens the selection; the star stones are picked as far as the cap needs.
    driver.tap(*levelUp->feedCell(0));
    auto* select = dynamic_cast<XBoostLevelUpSelectLayer*>(
        LayerManager::Instance()->getDialogByTag(XBoostLevelUpSelectLayer::kTag));
    ASSERT_NE(select, nullptr);
    auto* stones = cellOf(select->list(), bagGoods(kStarStone).m_id);
    ASSERT_NE(stones, nullptr);
    driver.tap(*stones);
    ASSERT_TRUE(driver.tapPicture("data/equipboost/btnok1.png"));
    ASSERT_GT(levelUp->getSelectEquipsExp(), 0);
    ASSERT_TRUE(driver.tapPicture("data/equipboost/levelup/levelup1.png"));
    ASSERT_TRUE(awaitReply("m_equip_level_up_toc"));
    EXPECT_EQ(bagGoods(kFineStaff).m_level, 20);
    EXPECT_EQ(held().find(staff.m_id)->m_level, 20);
    EXPECT_EQ(XBagCache::Instance()->GetBagGoodNumByTypeId(kForgeStone), 2);  // the forge stones stay for the step

    // At the cap the next quality step takes two forge stones and silver.
    ASSERT_TRUE(driver.tapPicture("data/equipboost/qualityup1.png"));
    auto* qualityUp = dynamic_cast<XEquipBoostQualityUpPage*>(boost->currentPage());
    ASSERT_NE(qualityUp, nullptr);
    EXPECT_TRUE(qualityUp->qualityUpEnabled());
    ASSERT_TRUE(driver.tapPicture("data/equipboost/qualityup/upquility1.png"));
    ASSERT_TRUE(awaitReply("m_equip_quality_up_toc"));
    EXPECT_EQ(bagGoods(kFineStaff).m_quality, 3);
    EXPECT_EQ(XBagCache::Instance()->GetBagGoodNumByTypeId(kForgeStone), 0);
    EXPECT_EQ(held().find(staff.m_id)->m_quality, 3);

    // Washed once and kept; the first line locked, washed again and kept: the locked line stays.
    ASSERT_TRUE(driver.tapPicture("data/equipboost/wash1.png"));
    auto* wash = dynamic_cast<XEquipBoostWashPage*>(boost->currentPage());
    ASSERT_NE(wash, nullptr);
    ASSERT_TRUE(driver.tapPicture("data/equipboost/wash/xilian1.png"));
    ASSERT_TRUE(awaitReply("m_equip_xilian_toc"));
    driver.step(12);  // Keep stands where Wash stood: a tap at once would be the second of a double tap
    ASSERT_TRUE(driver.tapPicture("data/equipboost/wash/baoliu1.png"));
    ASSERT_TRUE(awaitReply("m_equip_xilian_save_toc"));
    ASSERT_EQ(bagGoods(kFineStaff).m_wash_attrs.size(), 2u);
    const auto first = bagGoods(kFineStaff).m_wash_attrs;
    const auto silverBefore = held().silver;
    driver.tap(*wash->lockBox(0));
    ASSERT_EQ(wash->locked(), std::vector<int>{first[0].m_slot});
    driver.step(static_cast<int>(1 / mirewood_test::kFrameSeconds));  // a button takes one click a second
    ASSERT_TRUE(driver.tapPicture("data/equipboost/wash/xilian1.png"));
    ASSERT_TRUE(awaitReply("m_equip_xilian_toc"));
    driver.step(12);
    ASSERT_TRUE(driver.tapPicture("data/equipboost/wash/baoliu1.png"));
    ASSERT_TRUE(awaitReply("m_equip_xilian_save_toc"));
    const auto kept = held().find(staff.m_id)->m_wash_attrs;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].m_attr_type, first[0].m_attr_type);
    EXPECT_EQ(kept[0].m_attr_value, first[0].m_attr_value);
    EXPECT_EQ(silverBefore - held().silver, 3000);  // the base price and one lock
    EXPECT_EQ(host.effects, (std::vector<std::string>{"levelupsuc", "qualityupsuc", "washsuc", "washsuc"}));
}

XPieceItem* recipeRow(CCXList* list, int fragmentTypeId) {
    for (int i = 0; i < list->size(); ++i) {
        auto* row = dynamic_cast<XPieceItem*>(list->getItem(i));
        if (row && row->recipe().type_id == fragmentTypeId) return row;
    }
    return nullptr;
}

TEST_F(ItemJourney, AStaffIsComposedFromShardsAndWhatCantBePaidForIsRefused) {
    give([](server::ItemStore& s) {
        s.grant(kStaffShard, 6);
        s.grant(kUniversalShard, 3);
        s.grant(kSwordShard, 9);
        s.silver = 3500;
    });
    logIn();

    XPiece* pieces = nullptr;
    driver.show([&](engine::Scene&) {
        pieces = XPiece::create();
        pieces->push();
    });
    auto* compose = dynamic_cast<XPieceCompose*>(pieces->currentPage());
    ASSERT_NE(compose, nullptr);
    auto* row = recipeRow(compose->list(), kStaffShard);
    ASSERT_NE(row, nullptr);
    driver.tap(*row);
    // Eight shards wanted: the six held and two universal ones.
    ASSERT_TRUE(compose->counts().has_value());
    EXPECT_EQ(compose->counts()->universalUsed(), 2);
    ASSERT_TRUE(driver.tapPicture("data/piece/btncompair1.png"));
    ASSERT_TRUE(awaitReply("m_pieces_compose_toc"));
    EXPECT_GT(bagGoods(kFineStaff).m_id, 0);
    EXPECT_EQ(XBagCache::Instance()->GetBagGoodNumByTypeId(kStaffShard), 0);
    EXPECT_EQ(XBagCache::Instance()->GetBagGoodNumByTypeId(kUniversalShard), 1);
    EXPECT_EQ(held().silver, 500);
    EXPECT_EQ(host.effects, std::vector<std::string>{"piece"});

    // The sword's ten shards are there with the last universal one, but its 5000 silver are not.
    row = recipeRow(compose->list(), kSwordShard);
    ASSERT_NE(row, nullptr);
    driver.tap(*row);
    driver.step(static_cast<int>(1 / mirewood_test::kFrameSeconds));  // a button takes one click a second
    ASSERT_TRUE(driver.tapPicture("data/piece/btncompair1.png"));
    ASSERT_TRUE(until([this] { return !services.reasons.empty(); }, "the refusal"));
    EXPECT_EQ(services.reasons, std::vector<std::string>{"Not enough silver."});
    auto after = held();
    EXPECT_EQ(after.held(kSwordShard), 9);
    EXPECT_EQ(after.held(kUniversalShard), 1);
    EXPECT_EQ(after.silver, 500);
    EXPECT_EQ(XBagCache::Instance()->GetBagGoodNumByTypeId(kSwordShard), 9);
}

}  // namespace
}  // namespace item_journeys
