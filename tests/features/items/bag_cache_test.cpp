// The bag cache: goods updates with their feedback, bag cells, money, item use, potions and cool-downs.

#include <gtest/gtest.h>

#include <limits>

#include "features/character/role_cache.h"

#include "features/items/item_types.h"
#include "items_fixture.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_load_tos.h"
#include "protocol/messages/items/m_item_use_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace {

using items::ItemText;
using items::XBagCache;

// Each test drives the one shared bag cache and reads its effects from the fake host, which
// records toasts, chat lines, prompts and sent messages instead of showing or sending them.
class BagCacheTest : public ItemsTest {
protected:
    BagCacheTest() {
        // Rows 100 and 101 differ only in category, which separates the classes. The potions 200
        // and 201 differ in cool-down, and only 200 has a level demand. Tests also use type ids
        // absent here, such as 900 or 12345, to cover goods without a record.
        rows("item.xml", R"(
            <item type_id="100" type="1" quality="2" max_quality="5" category="1" sort="5"/>
            <item type_id="101" type="1" quality="2" max_quality="5" category="2" sort="5"/>
            <item type_id="200" type="107" level="5,0" cd="10000" sort="3"/>
            <item type_id="201" type="107" cd="12000" sort="1"/>
            <item type_id="300" type="102" sort="9"/>
            <item type_id="400" type="188"/>
            <item type_id="500" type="120" effect="11"/>
            <item type_id="501" type="120" effect="11"/>)");
        // getid links a maid to the item that is her card: item 500 leads to maid 1, item 501 to
        // maid 2.
        rows("maid.xml",
             R"(<maid id="1" quality="4" getid="500" img="7"/><maid id="2" quality="3" getid="501" img="8"/>)");
    }
    // Refers to the shared instance, not to a fresh object for each test.
    XBagCache& bag = *XBagCache::Instance();
};

TEST_F(BagCacheTest, GoodsUpdateDiffsAmountsWithToastsChatAndGains) {
    // The starting stock that the next update is compared with: goods 1 with an amount of 5.
    hold({goods(1, 120, 900, 5)});
    host.bagOpen = true;
    std::vector<proto::p_goods> changed{goods(1, 120, 900, 5), goods(2, 102, 300, 3)};
    bag.UpdateBagData(changed, {});
    // The unchanged stack: no toast, no chat line, no gain; the new fragment: all three.
    ASSERT_EQ(host.toasts.size(), 1u);
    EXPECT_EQ(host.toasts[0], (ItemText{11000348, {std::string("goods2"), std::int64_t{3}}}));
    ASSERT_EQ(host.chat.size(), 1u);
    EXPECT_EQ(host.chat[0].id, 11000662);
    ASSERT_EQ(host.gains.size(), 1u);
    ASSERT_EQ(host.gains[0].size(), 1u);
    EXPECT_EQ(host.gains[0][0].m_id, 2);
    EXPECT_EQ(host.events, std::vector<std::string>{"event_money_change"});

    // A loss: a chat line with the positive difference, no toast; a gain of a stack: only the difference is gained.
    host.toasts.clear();
    host.chat.clear();
    host.gains.clear();
    // Amounts are the new totals, not changes. Goods 1 falls from 5 to 2, a loss of 3; goods 2
    // rises from 3 to 7, a gain of 4.
    changed = {goods(1, 120, 900, 2), goods(2, 102, 300, 7)};
    bag.UpdateBagData(changed, {});
    ASSERT_EQ(host.chat.size(), 2u);
    EXPECT_EQ(host.chat[0], (ItemText{11000661, {std::int64_t{0xffffff}, std::string("goods1"), std::int64_t{3}}}));
    EXPECT_EQ(host.chat[1].id, 11000662);
    ASSERT_EQ(host.toasts.size(), 1u);
    EXPECT_EQ(host.toasts[0].args[1], ItemText::Arg{std::int64_t{4}});
    // The gained record carries the difference of 4, while the bag itself holds 7.
    EXPECT_EQ(host.gains[0][0].m_amount, 4);
    EXPECT_EQ(bag.GetBagGoodInfo(1).m_amount, 2);

    // Deleting removes the first record of the id; quiet screens silence the toasts only.
    XBagCache::_showNewItemTips = false;
    host.toasts.clear();
    changed = {goods(3, 120, 901, 1)};
    bag.UpdateBagData(changed, {1});
    EXPECT_TRUE(host.toasts.empty());
    // An id the bag doesn't hold yields a record whose id is 0, which is how callers tell that
    // nothing was found.
    EXPECT_EQ(bag.GetBagGoodInfo(1).m_id, 0);
    EXPECT_EQ(bag.GetBagGoodInfo(3).m_amount, 1);
}

TEST_F(BagCacheTest, AnUpdateOfAHundredThousandNewGoodsTakesWhatABagCanHold) {
    std::vector<proto::p_goods> changed;
    for (int id = 1; id <= 100000; ++id) changed.push_back(goods(id, 102, 300, 1));
    bag.UpdateBagData(changed, {});
    // The caller's own list is cut to 1000 entries, and the feedback follows the cut list, so the
    // chat gets 1000 lines as well.
    EXPECT_EQ(changed.size(), 1000u);
    EXPECT_EQ(host.chat.size(), 1000u);
    // The cut keeps the front of the list: id 1000 is the last one stored and 1001 is dropped.
    EXPECT_EQ(bag.GetBagGoodInfo(1000).m_id, 1000);
    EXPECT_EQ(bag.GetBagGoodInfo(1001).m_id, 0);
}

TEST_F(BagCacheTest, NewEquipmentPromptsOnlyWhenStrongerThanEveryOtherOfItsSlot) {
    auto weak = goods(1, 1, 100, 1, 2);
    weak.m_base_attrs = {attr(5, 100)};  // power 25
    hold({weak});
    auto strong = goods(2, 1, 100, 1, 2);
    strong.m_base_attrs = {attr(5, 200)};
    auto weaker = goods(3, 1, 100, 1, 2);
    weaker.m_base_attrs = {attr(5, 40)};
    // The new piece has 200 of the attribute against 100 on the piece already held, so it is the
    // strongest of its slot.
    std::vector<proto::p_goods> changed{strong};
    bag.UpdateBagData(changed, {});
    // Nothing worn in slot 1 of the current group: the prompt can't be cancelled.
    EXPECT_EQ(host.prompts, (std::vector<std::pair<int, bool>>{{2, true}}));

    host.prompts.clear();
    // The arguments are group, slot and goods id: goods 2 is now worn in slot 1 of group 1.
    host.worn = {worn(1, 1, 2)};
    changed = {weaker};
    bag.UpdateBagData(changed, {});
    EXPECT_TRUE(host.prompts.empty());

    // Two new pieces in one update: the weaker one sees the stronger one in the same list.
    auto best = goods(4, 2, 100, 1, 2);
    best.m_base_attrs = {attr(7, 100)};
    auto second = goods(5, 2, 100, 1, 2);
    second.m_base_attrs = {attr(7, 50)};
    // The weaker piece comes first on purpose. A comparison with only the goods handled so far
    // would prompt for 5 before it reached 4.
    changed = {second, best};
    bag.UpdateBagData(changed, {});
    EXPECT_EQ(host.prompts, (std::vector<std::pair<int, bool>>{{4, true}}));

    // Another class's equipment never prompts.
    host.prompts.clear();
    // Type id 101 has category 2, where the pieces above have category 1.
    changed = {goods(6, 3, 101, 1, 2)};
    bag.UpdateBagData(changed, {});
    EXPECT_TRUE(host.prompts.empty());
}

TEST_F(BagCacheTest, MaidCardShowsTheCompanionAndIsUsedWhenNotOwned) {
    // Marks the second card's companion as owned, the first one's stays unowned.
    host.ownedCard = 501;
    std::vector<proto::p_goods> changed{goods(1, 120, 500), goods(2, 120, 501)};
    bag.UpdateBagData(changed, {});
    // Pairs of quality and image from the maid rows. Both cards show their maid, but just one use
    // message goes out, since card 501 is already owned.
    EXPECT_EQ(host.maids, (std::vector<std::pair<int, int>>{{4, 7}, {3, 8}}));
    EXPECT_EQ(host.sent, std::vector<std::string>{"m_item_use_tos"});
}

TEST_F(BagCacheTest, CellsCountsAndQueries) {
    hold({goods(1, 1, 100, 1, 3, 2), goods(2, 102, 300, 9), goods(3, 104, 600), goods(4, 120, 900, 4),
          goods(5, 1, 100, 1, 1)});
    // Goods 6 is known to the cache without having a cell, so it shows which queries go by cells
    // and which by goods.
    hold({goods(6, 1, 100, 1, 4)}, false);  // worn, not in a cell
    // Goods 6 is worn in both groups and counts once; goods 5 is worn only in group 2.
    host.worn = {worn(1, 1, 6), worn(2, 1, 6), worn(2, 2, 5)};
    // Four cells without the fragment, plus two distinct worn goods.
    EXPECT_EQ(bag.GetBagUseAmount(), 6);
    proto::m_bag_update_toc cells;
    cells.m_add_ids = {77};  // a cell whose goods the cache doesn't know still counts
    cells.m_remove_ids = {4};
    bag.UpdateBagGoods(cells);
    EXPECT_EQ(bag.bagCells(), (std::vector<int>{1, 2, 3, 5, 77}));
    // Cell 77 takes the place of cell 4, so the sum is again four cells without the fragment plus
    // two worn goods.
    EXPECT_EQ(bag.GetBagUseAmount(), 6);

    const auto ids = [](const std::vector<proto::p_goods>& list) {
        std::vector<int> out;
        for (const auto& g : list) out.push_back(g.m_id);
        return out;
    };
    // Goods 6 is equipment too but is missing here, because this query goes by cells.
    EXPECT_EQ(ids(bag.GetBagEquipItems(0, items::kSortNone)), (std::vector<int>{1, 5}));
    EXPECT_EQ(ids(bag.GetBagEquipItems(2, items::kSortNone)), (std::vector<int>{1}));
    EXPECT_EQ(ids(bag.GetBagGeneralItems(true)), (std::vector<int>{}));
    // Goods 1 and 5 are equipment, 4 has lost its cell, and 77 has no goods record to return,
    // which leaves 2 and 3.
    EXPECT_EQ(ids(bag.GetBagGeneralItems(false)), (std::vector<int>{2, 3}));
    // This search includes goods without a cell. The order follows the fifth argument of goods():
    // 4 for goods 6, 3 for goods 1 and 1 for goods 5.
    EXPECT_EQ(ids(bag.GetBagItemByTypeId(100, items::kSortDescending)), (std::vector<int>{6, 1, 5}));
    EXPECT_EQ(ids(bag.GetBagItem(100, 3, 2, items::kSortNone)), (std::vector<int>{1}));
    EXPECT_EQ(bag.GetBagGoodNumByTypeId(300), 9);
    EXPECT_TRUE(bag.IsWeared(6));
    // Goods 5 is worn in group 2 only, and IsWeared looks at the current group; the group queries
    // below do find it.
    EXPECT_FALSE(bag.IsWeared(5));
    EXPECT_TRUE(bag.IsInGroups(5));
    EXPECT_EQ(bag.GetGoodsGroupId(5), 2);
    // Three goods share type id 100, and the answer is 6, not goods 1 which was held first.
    EXPECT_EQ(bag.GetBagGoodInfoByTypeId(100).m_id, 6);
}

TEST_F(BagCacheTest, SortsTreatAMissingItemRecordAsSortZero) {
    // The three goods are alike in type, amount and fifth argument, so the sort value of their
    // item record decides the order.
    auto a = goods(1, 120, 300, 1, 2);  // sort 9
    auto b = goods(2, 120, 999, 1, 2);  // no record: 0
    auto c = goods(3, 120, 200, 1, 2);  // sort 3
    std::vector<proto::p_goods> list{a, b, c};
    // Puts high sort values first: 9, 3, 0. SortBag1 below starts from the low end, so the goods
    // without a record moves to the front.
    std::sort(list.begin(), list.end(), items::SortBag4);
    EXPECT_EQ(list[0].m_id, 1);
    EXPECT_EQ(list[2].m_id, 2);
    std::sort(list.begin(), list.end(), items::SortBag1);
    EXPECT_EQ(list[0].m_id, 2);
}

TEST_F(BagCacheTest, MoneyToastsByCurrency) {
    bag.setGold(50);
    // Setting the same amount again is no change and brings no toast.
    bag.setGold(50);
    bag.SetSilverBind(10);
    XBagCache::_showNewItemTips = false;
    // With the tips off, bound silver falling from 10 to 4 stays silent, while the silver and
    // bound gold changes below still bring their toasts.
    bag.SetSilverBind(4);
    bag.SetSilver(-30);
    bag.AddGoldBind(-2);
    ASSERT_EQ(host.toasts.size(), 4u);
    // Gold toasts carry the amount as a number, silver toasts as text. Gain and loss have their
    // own text ids, so the amount is positive even for a loss.
    EXPECT_EQ(host.toasts[0], (ItemText{11001002, {std::int64_t{50}, items::TextRef{11001011}}}));
    EXPECT_EQ(host.toasts[1], (ItemText{11001000, {std::string("10"), items::TextRef{11001012}}}));
    EXPECT_EQ(host.toasts[2], (ItemText{11001001, {std::string("30"), items::TextRef{11001013}}}));
    EXPECT_EQ(host.toasts[3], (ItemText{11001003, {std::int64_t{2}, items::TextRef{11001010}}}));
    EXPECT_EQ(bag.silverBind(), 4);
    // A balance below zero is stored as it is, not raised to 0.
    EXPECT_EQ(bag.goldBind(), -2);
}

TEST_F(BagCacheTest, MoneyAndAmountsAtTheIntLimitsStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    bag.setGold(kMax);
    bag.setGold(kMin);  // a loss of 2^32 - 1
    // The widening comes before the subtraction: kMax - kMin doesn't fit an int, and signed
    // overflow is undefined behaviour.
    EXPECT_EQ(host.toasts.back(), (ItemText{11001003, {std::int64_t{kMax} - kMin, items::TextRef{11001011}}}));
    // The sum would fall below the int range, so the balance stays at the lower limit. Silver
    // shows the same at the upper limit, where the second kMax adds nothing.
    bag.AddGold(kMin);
    EXPECT_EQ(bag.gold(), kMin);
    bag.AddSilver(kMax);
    bag.AddSilver(kMax);
    EXPECT_EQ(bag.silver(), kMax);

    auto stack = goods(5, 150, 300);
    // Starts the stack at the lowest int and then raises it to the highest, the largest gain two
    // amounts can give.
    stack.m_amount = kMin;
    hold({stack});
    stack.m_amount = kMax;
    std::vector<proto::p_goods> changed{stack};
    bag.UpdateBagData(changed, {});
    EXPECT_EQ(host.chat.back().args.back(), ItemText::Arg{std::int64_t{kMax} - kMin});
}

TEST_F(BagCacheTest, WearingAsksOnceForUnboundEquipment) {
    auto sword = goods(1, 1, 100);
    hold({sword});
    bag.useItem(sword);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].id, 13000022);
    EXPECT_TRUE(host.sent.empty());
    // Confirms the box. The wear request goes out now, and no second box appears.
    host.boxOk();
    EXPECT_EQ(host.sent, std::vector<std::string>{"m_equip_load_tos"});
    EXPECT_EQ(host.boxes.size(), 1u);

    // The bag still holds the unbound copy, so it is the record passed in that decides whether to
    // ask. A bound piece is sent at once.
    sword.m_bind = true;
    bag.useItem(sword);
    EXPECT_EQ(host.sent.size(), 2u);
    // The weight refusal stops the request before anything is sent, so the count below stays at 2.
    host.tooHeavy = true;
    bag.useItem(sword);
    EXPECT_EQ(host.toasts.back().id, 13000023);
    EXPECT_EQ(host.sent.size(), 2u);

    // A goods that is no longer in the bag is only told about.
    host.tooHeavy = false;
    auto gone = goods(2, 1, 100);
    // Bound, so that the question about binding can't come in before the check for the missing
    // goods.
    gone.m_bind = true;
    bag.useItem(gone);
    EXPECT_EQ(host.toasts.back().id, 13000021);
    EXPECT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(BagCacheTest, PotionLimitsDifferBetweenBagAndHpButton) {
    hold({goods(1, 107, 200, 3), goods(2, 107, 201, 3)});
    host.dungeon = true;
    // cd 10000: the bag allows it in a dungeon, the HP button doesn't; cd 12000 passes both.
    bag.useHp(200, false);
    EXPECT_EQ(host.toasts.back().id, 13000024);
    EXPECT_TRUE(host.sent.empty());
    bag.useItem(goods(1, 107, 200, 3));
    EXPECT_EQ(host.sent.size(), 1u);
    // Cool-downs are kept by effect type. Both potions here use type 1, so drinking one also
    // blocks the other.
    EXPECT_GT(bag.coolRemaining(1), 0);
    bag.useItem(goods(1, 107, 200, 3));
    EXPECT_EQ(host.toasts.back().id, 13000025);
    // The step is in seconds and the item's cd in milliseconds: 11 s outlast the 10000, and the
    // rest stops at 0 instead of going negative.
    bag.updateItemCoolCD(11.0f);
    EXPECT_EQ(bag.coolRemaining(1), 0);
    EXPECT_EQ(bag.GetCoolTimePerByEffectType(1), 0.0f);
    // An effect type that was never started reports 0 as well.
    EXPECT_EQ(bag.GetCoolTimePerByEffectType(2), 0.0f);
    bag.useHp(201, true);
    EXPECT_EQ(host.sent.size(), 2u);
    bag.updateItemCoolCD(3.0f);
    // Three of the 12 seconds are gone, which leaves 9 / 12 = 75 percent.
    EXPECT_FLOAT_EQ(bag.GetCoolTimePerByEffectType(1), 75.0f);

    // The dungeon refusal of the HP button is shown at most once a second, or once in 30 s when automatic.
    host.toasts.clear();
    // Counted from this first toast, the later calls come at 0.5, 1.1, 30.1 and 31.6 s. The manual
    // one at 0.5 and the automatic one at 1.1 are too early, 30.1 is shown, and 31.6 is only 1.5 s
    // after that: two toasts.
    host.now += 5.0;
    bag.useHp(200, false);
    host.now += 0.5;
    bag.useHp(200, false);
    host.now += 0.6;
    bag.useHp(200, true);
    host.now += 29.0;
    bag.useHp(200, true);
    host.now += 1.5;
    bag.useHp(200, true);
    EXPECT_EQ(host.toasts.size(), 2u);

    // Level 1 is below the 5 in the potion's level field. The refusal names the level although 9 s
    // of the cool-down are still left.
    host.level = 1;
    host.dungeon = false;
    bag.useItem(goods(1, 107, 200, 3));
    EXPECT_EQ(host.toasts.back().id, 11001192);
}

TEST_F(BagCacheTest, AnHpPotionFromTheBagIsRefusedAtFullHealthAsTheHpButtonRefusesIt) {
    hold({goods(1, 107, 201, 3)});
    auto& base = XRoleCache::Instance()->_role.m_base;
    base.m_max_hp = 240;
    base.m_hp = 240;
    bag.useItem(goods(1, 107, 201, 3));
    EXPECT_TRUE(host.sent.empty());
    ASSERT_FALSE(host.toasts.empty());
    EXPECT_EQ(host.toasts.back().id, 12000045);
    // A refused potion must not start the cool-down, or the player would wait without having drunk
    // anything.
    EXPECT_EQ(bag.coolRemaining(1), 0);
    // One point missing is enough for the potion to be accepted.
    base.m_hp = 239;
    bag.useItem(goods(1, 107, 201, 3));
    EXPECT_EQ(host.sent.size(), 1u);
    // The role cache outlives the test, so the health values set here are cleared again.
    base = {};
}

TEST_F(BagCacheTest, HpButtonDrinksTheSmallestBoundStackFirst) {
    auto bound = [](int id, int amount) {
        auto g = goods(id, 107, 201, amount);
        g.m_bind = true;
        return g;
    };
    // Goods 1 is the smallest stack but unbound, so it comes last. Among the bound ones 3 and 4
    // tie at an amount of 2, and the expected pick is 3.
    hold({goods(1, 107, 201, 1), bound(2, 5), bound(3, 2), bound(4, 2)});
    proto::m_item_use_tos sent;
    // Keeps the goods id of the message, which the plain fake host doesn't show. The cast holds
    // only because this test causes no message other than item use.
    struct Capture : FakeItemsHost {
        int id = 0;
        void send(nudol::Message& m) override { id = static_cast<proto::m_item_use_tos&>(m).m_goods_id; }
    } capture;
    // The host is a local object, so nothing may call it through the bag after the test body ends.
    items::setItemsHost(&capture);
    bag.useHp(201, false);
    EXPECT_EQ(capture.id, 3);
    // Outlasts the 12 s cool-down; otherwise the second drink would be refused and the captured id
    // would stay 3.
    bag.updateItemCoolCD(20.0f);
    proto::m_bag_update_toc cells;
    // Takes away the cells, not the goods records. The button chooses among goods in cells, so
    // only the unbound stack is left.
    cells.m_remove_ids = {2, 3, 4};
    bag.UpdateBagGoods(cells);
    bag.useHp(201, false);
    EXPECT_EQ(capture.id, 1);
}

TEST_F(BagCacheTest, LoudspeakerOpensItsDialogAndOtherTypesAreIgnored) {
    struct Capture : FakeItemsHost {
        int opened = 0;
        void openLoudspeaker(int id) override { opened = id; }
    } capture;
    items::setItemsHost(&capture);
    bag.useItem(goods(9, 188, 400));
    // The dialog is given the goods id 9, not the type id 400.
    EXPECT_EQ(capture.opened, 9);
    bag.useItem(goods(10, 998, 1));
    bag.useItem(goods(11, 250, 1));
    // Covers the loudspeaker too: opening its dialog sends no message by itself.
    EXPECT_TRUE(capture.sent.empty());
    bag.useItem(goods(12, 150, 12345));  // no record: used without local checks
    EXPECT_EQ(capture.sent, std::vector<std::string>{"m_item_use_tos"});
}

TEST_F(BagCacheTest, LoginFillsGoodsCellsAndMoney) {
    proto::m_login_role_toc login;
    login.m_goods = {goods(1, 1, 100), goods(2, 120, 900)};
    // Only goods 2 has a cell, so the goods count of 2 and the cell count of 1 have to come from
    // different lists.
    login.m_bag_info.m_grid_goods = {2};
    login.m_bag_info.m_max_grid = 40;
    login.m_role.m_attr.m_silver = 77;
    login.m_role.m_attr.m_gold_bind = 5;
    bag.SetBagData(login);
    EXPECT_EQ(bag.goods().size(), 2u);
    EXPECT_EQ(bag.maxCells(), 40);
    EXPECT_EQ(bag.cellsAtLogin(), 1);
    EXPECT_EQ(bag.silver(), 77);
    EXPECT_EQ(bag.goldBind(), 5);
    // Login sets the balances without feedback, unlike the setters, which toast each change.
    EXPECT_TRUE(host.toasts.empty());
}

TEST_F(BagCacheTest, QualityColours) {
    // Quality 0 shares the colour of 1, and 9 shows that values above 6 keep the colour of 6.
    const std::vector<std::pair<int, int>> cases{{0, 0xffffff}, {1, 0xffffff}, {2, 0x00ff12}, {3, 0x008aff},
                                                 {4, 0xf716ff}, {5, 0xff7200}, {6, 0xff0000}, {9, 0xff0000}};
    for (const auto& [quality, colour] : cases) EXPECT_EQ(XBagCache::qualityColor(quality), colour) << quality;
}

}  // namespace
