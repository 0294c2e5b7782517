/*
 * Works out gates, star counts, sub-quality marks and attribute rows from a goods record, the
 * tables and the current items host. The functions keep no state and change none of their input;
 * they return numbers or rows for a screen to draw. Names leave here as text ids, so formatting is
 * left to the widgets.
 */
#include "features/items/item_rules.h"

#include "data/equip_tables.h"
#include "data/item_table.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "foundation/saturating.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace items {

// Both conditions must hold. The default host reports mission 0, so under it a gate with a taskid
// above 0 stays closed whatever the level.
bool gateOpen(const data::FeatureGate& gate) {
    const auto& host = itemsHost();
    return host.roleLevel() >= gate.level && host.mainMissionId() >= gate.taskid;
}

// A null item skips the special case and gives quality + 1. With quality and max_quality both 1 in
// the item's record the result is 1, while a maximum of 3 gives a quality 1 goods 2 stars.
int detailStarCount(const proto::p_goods& goods, const data::XItemData* item) {
    if (item && item->max_quality == item->quality && item->max_quality <= 1) return 1;
    return sat::add(goods.m_quality, 1);
}

int boostStarCount(const proto::p_goods& goods, const data::XItemData* item) {
    return sat::add(goods.m_quality, item && item->is_qualityup ? 1 : 0);
}

int subQualitySteps(int quality, int subQuality) {
    return sat::sub(subQuality, data::XEquipBoostQualityupXml::Instance()->getMinSubQuality(quality));
}

// The first step above the minimum draws nothing: with a minimum of 4, sub-qualities 4 and 5 give
// 0, 6 gives 1 and 7 gives 2.
int subQualityPlus(const proto::p_goods& goods) {
    const int steps = subQualitySteps(goods.m_quality, goods.m_sub_quality);
    return steps >= 2 ? steps - 1 : 0;
}

std::vector<AttrRow> levelUpExtraRows(const proto::p_goods& goods) {
    std::vector<AttrRow> rows;
    for (const auto& extra : goods.m_extra_attrs) {
        int value = extra.m_attr_value;
        for (const auto& bonus : goods.m_bonus_attrs) {
            if (bonus.m_attr_type == extra.m_attr_type) {
                value = sat::add(value, bonus.m_attr_value);
                // Stops at the first match, so a second bonus of the same type is not added.
                break;
            }
        }
        rows.push_back({extra.m_attr_type, attrNameText(extra.m_attr_type, false), value});
    }
    return rows;
}

std::vector<AttrRow> washRows(const std::vector<proto::p_fu_hun_attr>& lines) {
    std::vector<AttrRow> rows;
    for (const auto& line : lines)
        rows.push_back({line.m_attr_type, attrNameText(line.m_attr_type), line.m_attr_value});
    return rows;
}

// Two attribute codes can share a slot, and their values add up there. Attack 100 with growth 20
// and inner attack 30 make 150 in slot 0, under the name of whichever comes last. Once there is a
// base attribute the fallbacks are unused, and a slot without one stays at 0 with no name.
BaseBlock baseBlock(const proto::p_goods& goods, const std::array<int, 3>& fallbackNames,
                    const std::array<int, 3>& fallbackValues) {
    BaseBlock block;
    if (goods.m_base_attrs.empty()) {
        block.nameTexts = fallbackNames;
        block.values = fallbackValues;
        return block;
    }
    for (const auto& base : goods.m_base_attrs) {
        const int slot = baseSlotOf(base.m_attr_type);
        if (slot < 0) continue;
        const auto index = static_cast<std::size_t>(slot);
        block.values[index] = sat::add(block.values[index], base.m_attr_value);
        block.nameTexts[index] = attrNameText(base.m_attr_type);
        for (const auto& growth : goods.m_growth_attrs) {
            if (growth.m_attr_type == base.m_attr_type) {
                block.values[index] = sat::add(block.values[index], growth.m_attr_value);
                break;
            }
        }
    }
    return block;
}

}  // namespace items
