// The rules beside the bag, depot, detail and fragment screens.

#include <gtest/gtest.h>

#include <limits>

#include "data/skill_tree_suit_tables.h"
#include "features/items/bag_rules.h"
#include "features/items/details_rules.h"
#include "features/items/item_rules.h"
#include "features/items/piece_rules.h"
#include "items_fixture.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_depot_extened_toc.h"
#include "protocol/messages/items/m_depot_info_toc.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace {

using namespace items;

// Keeps the order of the list, so the comparisons below check sequence as well as membership.
std::vector<int> idsOf(const std::vector<proto::p_goods>& list) {
    std::vector<int> ids;
    for (const auto& g : list) ids.push_back(g.m_id);
    return ids;
}

// Loads small item tables, then each test puts goods in the caches, sets the role on host and asks
// a rule directly, with no screen open. GoogleTest builds a new fixture for every test, so these
// tables are loaded again before a test swaps in its own.
class ScreenRulesTest : public ItemsTest {
protected:
    ScreenRulesTest() {
        // The rows differ in what the rules look at: 100 cannot rise above quality 1, 101 can rise
        // and has category 0, 102 has category 2, 201 is a box. A changed attribute can shift
        // expected values in several tests.
        rows("item.xml", R"(
            <item type_id="100" type="1" quality="1" max_quality="1" sell_price="40" category="1" suit="1,2" sort="2"/>
            <item type_id="101" type="1" quality="1" max_quality="5" is_qualityup="1" category="0" getup="100,50,10" sort="1"/>
            <item type_id="102" type="1" quality="3" max_quality="5" category="2"/>
            <item type_id="200" type="120" quality="2" max_quality="2" sell_price="7" sort="5"/>
            <item type_id="201" type="120" quality="1" max_quality="1" sell_price="3" is_box="1" sort="9"/>
            <item type_id="300" type="102" sort="4"/>
            <item type_id="30010001" type="102"/>)");
        rows("sell_price.xml", R"(<price quality="2" sub_quality="1" sell_price="55"/>)");
        rows("equip_boost_qualityup.xml", R"(<qualityup quality="1" sub_quality="0" qua_factor="2.0"/>
                                              <qualityup quality="3" sub_quality="2"/>)");
    }
};

TEST_F(ScreenRulesTest, SellPricesAndMultiSell) {
    // top belongs to an item that cannot rise and takes the item's own sell_price, 40. rising is
    // priced by its step instead: quality 2 with sub quality 1 finds the row of 55. A step without
    // a row gives 0.
    auto top = goods(1, 1, 100);
    auto rising = goods(2, 1, 101, 1, 2, 1);
    auto unknownStep = goods(3, 1, 101, 1, 4, 4);
    EXPECT_EQ(sellPrice(top), 40);
    EXPECT_EQ(sellPrice(rising), 55);
    EXPECT_EQ(sellPrice(unknownStep), 0);
    EXPECT_EQ(sellPrice(goods(4, 120, 12345)), 0);
    // One price a ticked cell, whatever its amount.
    EXPECT_EQ(sellSum({goods(5, 120, 200, 9), top}).silver, 47);

    auto stack = goods(6, 120, 200, 5);
    auto single = goods(7, 120, 201, 1);
    auto notForSale = goods(8, 120, 200, 1);
    // notForSale is left without the flag, so it must stay out of both lists although it is a
    // single piece of a priced item.
    stack.m_sellable = single.m_sellable = 1;
    hold({stack, single, notForSale});
    EXPECT_EQ(idsOf(multiSellGoods(kBagGoods, kSellSinglePieces)), std::vector<int>{7});
    EXPECT_EQ(idsOf(multiSellGoods(kBagGoods, kSellAll)), (std::vector<int>{6, 7}));  // item sort ascending
    EXPECT_TRUE(selectAllTicks(single));
    EXPECT_TRUE(selectAllTicks(stack));
    EXPECT_FALSE(selectAllTicks(rising));  // quality 1 that can rise is never ticked
    EXPECT_FALSE(selectAllTicks(goods(9, 1, 102)));

    // The count is held between 1 and the amount: 9 of 5 gives 5, and -4 gives 1. An amount of 0
    // does not force it to 0; the ceiling is then 200, so 300 gives 200.
    for (const auto& [typed, amount, count] :
         std::vector<std::tuple<int, int, int>>{{0, 5, 1}, {3, 5, 3}, {9, 5, 5}, {300, 0, 200}, {-4, 0, 1}}) {
        EXPECT_EQ(sellDialogCount(typed, amount), count) << typed << " of " << amount;
    }
}

TEST_F(ScreenRulesTest, BagPagesListWornFirstAndSortMovesCellsToTheEnd) {
    hold({goods(1, 1, 100, 1, 2), goods(2, 1, 101, 1, 3), goods(3, 120, 200), goods(4, 120, 201), goods(5, 102, 300)});
    hold({goods(6, 1, 100, 1, 4)}, false);
    // Two worn entries name the same goods 6, which must still fill one cell. With goods 1 and 2
    // that makes the three counted below.
    host.worn = {worn(1, 1, 6), worn(2, 1, 6)};
    std::vector<int> sorted;
    const auto cells = bagPageCells(kBagEquipment, true, &sorted);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_TRUE(cells[0].worn);
    EXPECT_EQ(cells[0].goods.m_id, 6);
    // Quality 3 comes before quality 2. The worn goods 6 is left out, since it holds no bag cell
    // that could be moved.
    EXPECT_EQ(sorted, (std::vector<int>{2, 1}));

    sorted.clear();
    const auto goodsPage = bagPageCells(kBagGoods, true, &sorted);
    EXPECT_EQ(sorted, (std::vector<int>{4, 3}));  // item sort, highest first
    // Takes 4 and 3 out of 1, 2, 3, 4, 5 and appends them in the given order; the other cells keep
    // theirs.
    XBagCache::Instance()->moveCellsToEnd(sorted);
    EXPECT_EQ(XBagCache::Instance()->bagCells(), (std::vector<int>{1, 2, 5, 4, 3}));
    EXPECT_EQ(bagPageCells(kBagFragments, false, nullptr).size(), 1u);
}

TEST_F(ScreenRulesTest, DepotKeepsOneRecordAnIdAndSortsItsGoodsPage) {
    auto& depot = *XWareHouseCache::Instance();
    proto::m_depot_info_toc info;
    info.m_goods = {goods(1, 120, 200, 2), goods(2, 1, 100), goods(3, 120, 201)};
    info.m_base_grid = 20;
    // The extension is set to show that it adds no cells. setExtension later replaces the extra 5
    // by 10, so the count is 20 + 10 = 30.
    info.m_extension = 7;
    info.m_extra_grid = 5;
    depot.setData(info);
    proto::m_depot_extened_toc extended;
    extended.m_extra_grid = 10;
    depot.setExtension(extended);
    EXPECT_EQ(depot.cells(), 30);

    proto::m_depot_store_toc stored;
    // Goods 1 is already stored, so its record is overwritten in place and its amount goes from 2
    // to 9. Goods 4 is new and joins the list, which makes four records, not five.
    stored.m_goods = {goods(1, 120, 200, 9), goods(4, 120, 200)};
    depot.applyStore(stored);
    EXPECT_EQ(depot.goods().size(), 4u);
    EXPECT_EQ(depot.goods()[0].m_amount, 9);
    proto::m_depot_out_toc out;
    out.m_goods = {goods(2, 1, 100)};
    depot.applyOut(out);
    EXPECT_EQ(idsOf(depot.goods()), (std::vector<int>{1, 3, 4}));

    std::vector<proto::p_goods> sorted;
    depotPageGoods(kBagGoods, true, &sorted);
    // The page holds everything in the depot, so the result is the sorted order itself: goods 3
    // with item sort 9, then goods 1 and 4 with sort 5.
    depot.moveToEnd(sorted);
    EXPECT_EQ(idsOf(depot.goods()), (std::vector<int>{3, 1, 4}));
}

TEST_F(ScreenRulesTest, TheDepotKeepsAHundredThousandGoodsOfAServerToItsFirstFourHundred) {
    auto& depot = *XWareHouseCache::Instance();
    proto::m_depot_info_toc info;
    for (int id = 1; id <= 100000; ++id) info.m_goods.push_back(goods(id, 120, 200));
    depot.setData(info);
    ASSERT_EQ(depot.goods().size(), 400u);
    EXPECT_EQ(depot.goods().back().m_id, 400);
    proto::m_depot_store_toc stored;
    // A full depot still updates an id it knows, so goods 400 takes the amount 7. The new id
    // 100001 is dropped, and no older record makes room for it.
    stored.m_goods = {goods(400, 120, 200, 7), goods(100001, 120, 200)};
    depot.applyStore(stored);
    EXPECT_EQ(depot.goods().size(), 400u);
    EXPECT_EQ(depot.goods().back().m_amount, 7);
}

TEST_F(ScreenRulesTest, ALargerDepotKeepsAsManyGoodsAsItHasCells) {
    auto& depot = *XWareHouseCache::Instance();
    proto::m_depot_info_toc info;
    // 300 + 150 gives 450 cells, more than the fixed 400, so the limit follows the cells. 449
    // goods leave room for one.
    info.m_base_grid = 300;
    info.m_extra_grid = 150;
    for (int id = 1; id <= 449; ++id) info.m_goods.push_back(goods(id, 120, 200));
    depot.setData(info);
    ASSERT_EQ(depot.goods().size(), 449u);
    proto::m_depot_store_toc stored;
    // Room is checked goods by goods: 450 fills the last cell and 451 is dropped, while the
    // message as a whole is not refused.
    stored.m_goods = {goods(450, 120, 200), goods(451, 120, 200)};
    depot.applyStore(stored);
    EXPECT_EQ(depot.goods().size(), 450u);
    EXPECT_EQ(depot.goods().back().m_id, 450);
}

TEST_F(ScreenRulesTest, InfoPanelActions) {
    config(R"(<OpenUI><equipboost level="12"/></OpenUI>)");
    host.level = 11;
    EXPECT_EQ(infoAction(goods(1, 1, 100)), InfoAction::kGateRefused);
    host.level = 12;
    EXPECT_EQ(infoAction(goods(1, 1, 100)), InfoAction::kOpenBoost);
    EXPECT_EQ(infoAction(goods(2, 120, 999)), InfoAction::kNothing);
    proto::m_bag_expand_toc expand;
    // This test holds no goods, so the grid size alone decides the free cells: 10 leaves room for
    // what a box yields, 0 leaves none.
    expand.m_max_grid = 10;
    XBagCache::Instance()->UpdateMaxBagCount(expand);
    EXPECT_EQ(infoAction(goods(3, 120, 201)), InfoAction::kUse);
    expand.m_max_grid = 0;
    XBagCache::Instance()->UpdateMaxBagCount(expand);
    EXPECT_EQ(infoAction(goods(3, 120, 201)), InfoAction::kBagFull);  // a box, and no free cell
    EXPECT_EQ(infoAction(goods(4, 120, 200)), InfoAction::kUse);
    EXPECT_FALSE(sellOpensDialog(goods(5, 120, 200, 1)));
    EXPECT_TRUE(sellOpensDialog(goods(5, 120, 200, 2)));
}

TEST_F(ScreenRulesTest, DetailsStarsMarksPowerAndForms) {
    const auto* plain = data::XItemXml::Instance()->getData(100);
    const auto* rising = data::XItemXml::Instance()->getData(101);
    // Both goods have quality 3. The item that cannot rise shows 1 star here but 3 on the boost
    // page; the one that can rise shows quality plus one, 4, on both.
    EXPECT_EQ(detailStarCount(goods(1, 1, 100, 1, 3), plain), 1);
    EXPECT_EQ(detailStarCount(goods(1, 1, 101, 1, 3), rising), 4);
    EXPECT_EQ(boostStarCount(goods(1, 1, 101, 1, 3), rising), 4);
    EXPECT_EQ(boostStarCount(goods(1, 1, 100, 1, 3), plain), 3);
    // Quality plus one would overflow int here, so the count must stop at the largest int.
    EXPECT_EQ(boostStarCount(goods(1, 1, 101, 1, std::numeric_limits<int>::max()), rising),
              std::numeric_limits<int>::max());
    // Replaces the constructor's rows, so quality 3 now starts at sub quality 4 instead of 2. Sub
    // quality 5 is then one step up and 6 is two.
    rows("equip_boost_qualityup.xml",
         R"(<qualityup quality="3" sub_quality="4"/><qualityup quality="3" sub_quality="7"/>)");
    EXPECT_EQ(subQualityPlus(goods(1, 1, 101, 1, 3, 5)), 0);  // one above the first: no mark
    EXPECT_EQ(subQualityPlus(goods(1, 1, 101, 1, 3, 6)), 1);
    EXPECT_EQ(subQualitySteps(3, std::numeric_limits<int>::min()), std::numeric_limits<int>::min());

    // A preview (id 0) computes its power; an owned goods shows the server's.
    rows("equip_boost_qualityup.xml", R"(<qualityup quality="1" sub_quality="0" qua_factor="2.0"/>)");
    auto preview = goods(0, 1, 101);
    preview.m_extra_attrs = {attr(5, 10), attr(7, 5), attr(2, 99)};
    preview.m_score = 7;
    // The extras sum to 1038, the row's factor 2.0 doubles that to 2076, and 4 more make 2080. The
    // score of 7 plays no part while the id is 0.
    EXPECT_EQ(detailCombatPower(preview), 4 + 2 * (800 + 200 + 38));  // truncated after each extra
    preview.m_id = 3;
    EXPECT_EQ(detailCombatPower(preview), 7);
    // Hides the worn() helper for the rest of this test. The copy starts with an equal score,
    // which gives no mark; 7 against 9 then counts as worse.
    auto worn = preview;
    EXPECT_EQ(pairMark(preview, worn), PairMark::kNone);
    worn.m_score = 9;
    EXPECT_EQ(pairMark(preview, worn), PairMark::kWorse);

    EXPECT_TRUE(equipDetailsForm(kFormRanking).levelAtCap);
    EXPECT_FALSE(equipDetailsForm(kFormMaterialSlot).centred);
    EXPECT_FALSE(equipDetailsForm(42).close);
    EXPECT_EQ(generalDetailsForm(kFormPromotion).amountText, 11002514);
    EXPECT_EQ(generalDetailsForm(kFormRanking).amountText, 0);
    EXPECT_TRUE(generalDetailsForm(kFormDepotBag).depotIn);
}

TEST_F(ScreenRulesTest, AttributeRowsAndGrowth) {
    auto g = goods(1, 1, 100, 1, 3, 3);
    g.m_extra_attrs = {attr(5, 100), attr(1, 7)};
    // Two bonus entries share type 5 and the first alone is added, so the row shows 100 + 4 = 104.
    // Type 1 has no bonus and keeps its 7.
    g.m_bonus_attrs = {attr(5, 4), attr(5, 50)};
    EXPECT_EQ(levelUpExtraRows(g), (std::vector<AttrRow>{{5, 11000099, 104}, {1, 0, 7}}));
    EXPECT_DOUBLE_EQ(extraGainPerLevel(g, g.m_extra_attrs[0]), 0.5 * 0.45);
    EXPECT_EQ(growthFactor(3, 1), 0.0);
    EXPECT_EQ(growthFactor(3, 7), 0.0);
    EXPECT_EQ(growthFactor(4, 11), 0.9);

    g.m_base_attrs = {};
    const auto fallback = baseBlock(g, {11001102, 11001103, 11001104}, {1, 2, 3});
    EXPECT_EQ(fallback.nameTexts, (std::array<int, 3>{11001102, 11001103, 11001104}));
    EXPECT_EQ(fallback.values, (std::array<int, 3>{1, 2, 3}));
    // One base attribute switches the fallback off for the whole block. Type 7 fills the middle
    // place with 10 + 5 = 15, and the others show 0, not the given 1 and 3.
    g.m_base_attrs = {attr(7, 10)};
    g.m_growth_attrs = {attr(7, 5)};
    const auto block = baseBlock(g, {11001102, 11001103, 11001104}, {1, 2, 3});
    EXPECT_EQ(block.values, (std::array<int, 3>{0, 15, 0}));
    EXPECT_EQ(block.nameTexts, (std::array<int, 3>{0, 11000100, 0}));
}

TEST_F(ScreenRulesTest, SuitsListOnlyWhenEveryMemberFitsTheClass) {
    // Item 101 has category 0 and fits either class. Item 102 blocks suit 2 until the role's
    // category is 2, and from then on item 100 blocks suit 1.
    rows("suit.xml", R"(<suit suit_id="1" type_id="100,101"/><suit suit_id="2" type_id="101,102"/>)");
    data::XSuitXml::Instance()->loadXml();
    EXPECT_EQ(usableSuits(100), std::vector<int>{1});
    host.category = 2;
    EXPECT_EQ(usableSuits(100), std::vector<int>{2});
}

TEST_F(ScreenRulesTest, ComposeCounts) {
    rows("piece_compair.xml",
         R"(<compair type_id="300" compair_equip_id="100" enuse_master_num="2" need_piece_num="10"/>
                                 <compair type_id="301" compair_equip_id="100" need_piece_num="1"/>
                                 <compair type_id="302" compair_equip_id="100" need_piece_num="1"/>)");
    // No fragment of recipe 301 is held, so it is missing from the list, while 302 is complete
    // with its one. 30010001 is the universal fragment.
    hold({goods(1, 102, 300, 7), goods(2, 102, 30010001, 5), goods(3, 102, 302, 1)});
    const auto recipes = composeRecipes();
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0].type_id, 302);  // complete ones first
    ComposeCounts counts(recipes[1]);
    // Three fragments are short, but the recipe allows two universal ones: 7 + 2 = 9 of 10 is not
    // enough, and add() cannot pass the allowance.
    EXPECT_EQ(counts.universalUsed(), 2);
    EXPECT_EQ(counts.fragmentsUsed(), 7);
    EXPECT_FALSE(counts.enough());
    counts.add();
    EXPECT_EQ(counts.universalUsed(), 2);
    EXPECT_FALSE(composeReady(recipes[1]));

    auto generous = recipes[1];
    generous.enuse_master_num = 5;
    ComposeCounts more(generous);
    EXPECT_EQ(more.universalUsed(), 3);
    EXPECT_TRUE(more.enough());
    EXPECT_TRUE(composeReady(generous));
    // Takes as many universal fragments as are allowed and held, 5, and lowers the recipe's own
    // from 7 to 5, so that the sum stays 10.
    more.max();
    EXPECT_EQ(more.universalUsed(), 5);
    EXPECT_EQ(more.fragmentsUsed(), 5);
    more.sub();
    EXPECT_EQ(more.universalUsed(), 4);
}

TEST_F(ScreenRulesTest, DecomposeAndSplit) {
    rows("piece_resolve.xml", R"(<resolve type_id="100" quility="1" sub_quility="0" resolve_num="2"/>
                                 <resolve type_id="101" quility="2" sub_quility="0" resolve_num="3"/>)");
    rows("piece_split.xml", R"(<split quality="2" sub_quality="0" split_goods="0,1,0,3,1|200,1,0,3,0"/>)");
    hold({goods(1, 1, 100), goods(2, 1, 101, 1, 2), goods(3, 1, 101, 1, 2)});
    hold({goods(4, 1, 101, 1, 2)}, false);
    host.worn = {worn(1, 1, 4)};
    // This local hides the rows() helper, so the tables have to be loaded above it. Worn goods 4
    // comes last although its quality is above that of goods 1 in the bag.
    const auto rows = decomposeRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[0].inBag);
    EXPECT_EQ(rows[0].goods.m_quality, 2);
    EXPECT_FALSE(rows[3].inBag);
    EXPECT_EQ(rows[3].goods.m_id, 4);
    int gain = 0;
    EXPECT_TRUE(decomposeGain({rows[0].goods, goods(1, 1, 100)}, gain));
    EXPECT_EQ(gain, 5);
    // A marker value: item 102 has no entry, so the call returns false and must leave the output
    // as it was.
    gain = -1;
    EXPECT_FALSE(decomposeGain({goods(9, 1, 102)}, gain));
    EXPECT_EQ(gain, -1);

    const auto split = splitRows();
    EXPECT_EQ(split.size(), 3u);  // quality 1 has no split entry
    // Type 0 in the split entry yields the equipment's own type, 101. Its three pieces take a cell
    // each, while the three of item 200 share one.
    const auto preview = splitPreview(goods(2, 1, 101, 1, 2));
    ASSERT_EQ(preview.size(), 4u);  // three equipment pieces, one stack
    EXPECT_EQ(preview[0].m_type_id, 101);
    EXPECT_EQ(preview[0].m_amount, 1);
    EXPECT_EQ(preview[3].m_amount, 3);
    EXPECT_TRUE(splitPreview(goods(1, 1, 100)).empty());
}

TEST_F(ScreenRulesTest, GatesCompareLevelAndMission) {
    // Both conditions must hold and both bounds are inclusive: mission 4 keeps the gate shut at
    // level 10, 5 opens it, and level 9 shuts it again.
    data::FeatureGate gate{.level = 10, .taskid = 5, .state = 0};
    host.level = 10;
    host.mainMission = 4;
    EXPECT_FALSE(gateOpen(gate));
    host.mainMission = 5;
    EXPECT_TRUE(gateOpen(gate));
    host.level = 9;
    EXPECT_FALSE(gateOpen(gate));
}

}  // namespace
