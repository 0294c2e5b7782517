// Equipment statistics and combat power.

#include <gtest/gtest.h>

#include "items_fixture.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_goods_attr.h"

namespace {

using items::XBagCache;

// The tests call the static calculations of XBagCache on hand-built goods, with no bag contents
// involved. Item 100 has level-up values and item 101 has none, and the two quality steps have the
// factors 1.0 and 1.5, so each result follows from a few visible numbers.
class EquipStatsTest : public ItemsTest {
protected:
    EquipStatsTest() {
        rows("item.xml", R"(<item type_id="100" type="1" getup="100,100,100"/><item type_id="101" type="1"/>)");
        rows("equip_boost_qualityup.xml", R"(<qualityup quality="1" sub_quality="0" qua_factor="1.0"/>
                                              <qualityup quality="2" sub_quality="1" qua_factor="1.5"/>)");
    }
};

TEST_F(EquipStatsTest, LevelUpBonusGrowsWithTheTriangleOfTheLevel) {
    auto g = goods(1, 1, 100);
    std::array<int, 3> out{};
    // At level 1 nothing has been gained yet, so the bonus counts the levels above the first.
    XBagCache::GetEquipGetUpAttr(g, 1, out);
    EXPECT_EQ(out, (std::array<int, 3>{0, 0, 0}));
    XBagCache::GetEquipGetUpAttr(g, 3, out);
    EXPECT_EQ(out, (std::array<int, 3>{12, 6, 60}));
    // No quality step or no item record: nothing gained.
    g.m_quality = 5;
    // out still holds the values of level 3, so the zeros show that the method overwrites it even
    // when it finds no step.
    XBagCache::GetEquipGetUpAttr(g, 3, out);
    EXPECT_EQ(out, (std::array<int, 3>{0, 0, 0}));
    // Item 101 has a quality step but no getup values, which also gives zeros.
    auto bare = goods(2, 1, 101);
    XBagCache::GetEquipGetUpAttr(bare, 3, out);
    EXPECT_EQ(out, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(EquipStatsTest, LevelUpExtraBonusByAttributeType) {
    auto g = goods(1, 1, 100, 1, 2, 1);
    // Equal values of 40 let the divisor of each type show in the result: 200 for type 5 and 100
    // for type 7, while type 13 gains nothing.
    g.m_extra_attrs = {attr(5, 40), attr(7, 40), attr(13, 40)};
    EXPECT_EQ(XBagCache::GetEquipGetUpExAttr(g, 2, 5), 9);   // ceil(30 x 1.5 x 40 / 200)
    EXPECT_EQ(XBagCache::GetEquipGetUpExAttr(g, 2, 7), 18);  // ceil(30 x 1.5 x 40 / 100)
    EXPECT_EQ(XBagCache::GetEquipGetUpExAttr(g, 2, 13), 0);
    EXPECT_EQ(XBagCache::GetEquipGetUpExAttr(g, 2, 9), 0);  // none of that type
}

TEST_F(EquipStatsTest, CombatPower) {
    struct Case {
        const char* name;
        std::vector<proto::p_goods_attr> base, extra, bonus;
        int expected;
    };
    // The total is rounded up at the end: 15 of type 7 weigh 7.5 and give 8, where the 15 is the
    // extra line of 10 plus both bonuses of the same type.
    const std::vector<Case> cases{
        {"attack 100", {attr(5, 100)}, {}, {}, 25},
        {"HP 10 rounds up", {attr(1, 10)}, {}, {}, 1},
        {"extra with bonuses", {}, {attr(7, 10)}, {attr(7, 3), attr(7, 2)}, 8},
        {"unknown types add nothing", {attr(3, 100)}, {attr(2, 50)}, {}, 0},
    };
    for (const auto& c : cases) {
        auto g = goods(1, 1, 100);
        g.m_base_attrs = c.base;
        g.m_extra_attrs = c.extra;
        g.m_bonus_attrs = c.bonus;
        EXPECT_EQ(XBagCache::GetEquipZhandouli(g), c.expected) << c.name;
    }
    // Growth adds to its base slot; wash lines add by their own weights.
    auto g = goods(1, 1, 100);
    g.m_base_attrs = {attr(7, 10)};
    // Only the first growth line counts towards the slot; the second would add another 49.5.
    g.m_growth_attrs = {attr(7, 10), attr(7, 99)};
    proto::p_fu_hun_attr wash;
    wash.m_attr_type = 13;
    wash.m_attr_value = 10;
    g.m_wash_attrs = {wash};
    EXPECT_EQ(XBagCache::GetEquipZhandouli(g), 14);  // (10 + 10) x 0.5 + 10 x 0.4
}

TEST_F(EquipStatsTest, BaseSlotsTakeTheLaterTypesName) {
    auto g = goods(1, 1, 100);
    // Types 5 and 9 share the first slot, so their values add up to 30 and the slot carries type
    // 9. A slot without an attribute stays 0 in values, types and names.
    g.m_base_attrs = {attr(5, 10), attr(9, 20), attr(1, 5)};
    items::EquipBaseStats base;
    XBagCache::GetEquipBaseAttr(g, base);
    EXPECT_EQ(base.values, (std::array<int, 3>{30, 0, 5}));
    EXPECT_EQ(base.types, (std::array<int, 3>{9, 0, 1}));
    EXPECT_EQ(base.nameTexts, (std::array<int, 3>{11000102, 0, 11000101}));
    EXPECT_EQ(XBagCache::GetAttrItemByTypeValue(7, 12), (items::ItemText{11000137, {std::int64_t{12}}}));
    EXPECT_EQ(XBagCache::GetAttrItemByType(3), 0);
    // Each pair is an equipment slot, passed as the type of the goods, and the attribute type that
    // is its main one.
    const std::vector<std::pair<int, int>> mains{{1, 5}, {2, 7}, {4, 7}, {5, 1}, {7, 1}, {8, 5}};
    for (const auto& [slot, type] : mains) {
        EXPECT_EQ(XBagCache::GetEquipBaseAttrType(goods(1, slot, 100)), type) << slot;
    }
}

}  // namespace
