// The equipment statistics of the bag cache: base statistics, growth and level-up bonuses, wash values and combat
// power, computed from a goods record and the static tables alone.

#include <cmath>

#include "data/equip_tables.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/item_types.h"
#include "foundation/saturating.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_goods_attr.h"

namespace items {

namespace {

// The quality factor of the goods' step; 0 without a step, so that a goods off the table gains nothing.
float qualityFactor(const proto::p_goods& goods) {
    const auto* step =
        data::XEquipBoostQualityupXml::Instance()->getQualityupData(goods.m_quality, goods.m_sub_quality);
    return step ? step->qua_factor : 0.0f;
}

// An unknown item or a rate list shorter than the index reads as 0, which makes the growth for
// that slot 0 as well.
float getupRate(const proto::p_goods& goods, std::size_t index) {
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    return item && index < item->getup.size() ? item->getup[index] : 0.0f;
}

// The result points into the given list, so it holds only while that list is neither changed nor
// destroyed. Of several entries with one type, the first wins.
const proto::p_goods_attr* firstOfType(const std::vector<proto::p_goods_attr>& list, int type) {
    for (const auto& attr : list) {
        if (attr.m_attr_type == type) return &attr;
    }
    return nullptr;
}

// Rounds towards positive infinity: 2.1 becomes 3 and -2.5 becomes -2.
int ceilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

}  // namespace

int XBagCache::GetEquipBaseAttrType(const proto::p_goods& goods) {
    if (goods.m_type >= 2 && goods.m_type <= 4) return kAttrDefence;
    if (goods.m_type >= 5 && goods.m_type <= 7) return kAttrHp;
    // Type 1 and every type outside 2 to 7 count as attack equipment.
    return kAttrAttack;
}

// Adds to what out already holds, so pass a fresh record for a plain result. Attributes that share
// a slot are summed with saturation, while the slot's type and name come from the last of them.
void XBagCache::GetEquipBaseAttr(const proto::p_goods& goods, EquipBaseStats& out) {
    for (const auto& attr : goods.m_base_attrs) {
        const int slot = baseSlotOf(attr.m_attr_type);
        if (slot < 0) continue;
        const auto index = static_cast<std::size_t>(slot);
        out.values[index] = sat::add(out.values[index], attr.m_attr_value);
        out.types[index] = attr.m_attr_type;
        out.nameTexts[index] = attrNameText(attr.m_attr_type);
    }
}

// Takes the types that GetEquipBaseAttr found, so that must run first. Values are added to the
// given array, which the caller must clear, and only the first growth entry of each type counts.
void XBagCache::GetEquipYangChengAttr(const proto::p_goods& goods, std::array<int, 3>& values,
                                      const std::array<int, 3>& types) {
    for (const int type : types) {
        const int slot = baseSlotOf(type);
        if (slot < 0) continue;
        if (const auto* growth = firstOfType(goods.m_growth_attrs, type)) {
            values[static_cast<std::size_t>(slot)] =
                sat::add(values[static_cast<std::size_t>(slot)], growth->m_attr_value);
        }
    }
}

void XBagCache::GetEquipGetUpAttr(const proto::p_goods& goods, int level, std::array<int, 3>& out) {
    const float factor = qualityFactor(goods);
    // This equals level * (level - 1) / 2, the sum of the steps below the level: 0 at level 1, and
    // 100 - 55 = 45 at level 10. With a factor of 0.5 and a rate of 1.5, out[0] is then 180 * 0.5
    // * 1.5 = 135. Unlike the two methods above, this one overwrites out.
    const int m = level * level - level * (level + 1) / 2;
    out[0] = ceilToInt(static_cast<float>(4 * m) * factor * getupRate(goods, 0));
    out[1] = ceilToInt(static_cast<float>(2 * m) * factor * getupRate(goods, 1));
    out[2] = ceilToInt(static_cast<float>(20 * m) * factor * getupRate(goods, 2));
}

int XBagCache::GetEquipGetUpExAttr(const proto::p_goods& goods, int level, int attrType) {
    float divisor = 0.0f;
    if (attrType == kAttrAttack || attrType == kAttrInnerAttack) divisor = 200.0f;
    if (attrType == kAttrDefence || attrType == kAttrInnerDefence) divisor = 100.0f;
    // A divisor of 0 means the type has no level-up bonus; leaving here also keeps the division
    // below from meeting it.
    if (divisor == 0.0f) return 0;
    const auto* extra = firstOfType(goods.m_extra_attrs, attrType);
    if (!extra) return 0;
    // An attack extra of 40 at level 10 with a factor of 0.5 gives 150 * 0.5 * 40 / 200 = 15.
    return ceilToInt(static_cast<float>(15 * level) * qualityFactor(goods) * static_cast<float>(extra->m_attr_value) /
                     divisor);
}

// Reads the first wash line of the type; a type without a line gives 0, so callers can sum over
// types without checking.
int XBagCache::GetEquipXilianAttr(const proto::p_goods& goods, int attrType) {
    for (const auto& line : goods.m_wash_attrs) {
        if (line.m_attr_type == attrType) return line.m_attr_value;
    }
    return 0;
}

int XBagCache::GetEquipZhandouli(const proto::p_goods& goods) {
    EquipBaseStats base;
    GetEquipBaseAttr(goods, base);
    // Growth is looked up by the types just written to base, so these two calls can't change
    // places.
    std::array<int, 3> growth{};
    GetEquipYangChengAttr(goods, growth, base.types);

    float power = 0.0f;
    for (const auto& extra : goods.m_extra_attrs) {
        int value = extra.m_attr_value;
        // A bonus counts only through an extra of the same type; one without a matching extra adds
        // nothing to the power.
        for (const auto& bonus : goods.m_bonus_attrs) {
            if (bonus.m_attr_type == extra.m_attr_type) value = sat::add(value, bonus.m_attr_value);
        }
        if (const auto* attr = goodsAttr(extra.m_attr_type)) power += static_cast<float>(value) * attr->weight;
    }
    const auto slot = [&](std::size_t i) { return static_cast<float>(sat::add(base.values[i], growth[i])); };
    // Slots 0, 1 and 2 weigh as attack, defence and HP do in the wash table below: 100, 40 and 200
    // give 25 + 20 + 10 = 55.
    power += slot(0) * 0.25f + slot(1) * 0.5f + slot(2) * 0.05f;
    constexpr std::array<std::pair<int, float>, 9> kWashWeights{{{kAttrAttack, 0.25f},
                                                                 {kAttrDefence, 0.5f},
                                                                 {kAttrInnerAttack, 0.25f},
                                                                 {kAttrInnerDefence, 0.5f},
                                                                 {kAttrHp, 0.05f},
                                                                 {kAttrHit, 0.4f},
                                                                 {kAttrDodge, 0.4f},
                                                                 {kAttrCritical, 0.4f},
                                                                 {kAttrToughness, 0.4f}}};
    for (const auto& [type, weight] : kWashWeights) {
        power += static_cast<float>(GetEquipXilianAttr(goods, type)) * weight;
    }
    // The sum stays in float until here and is rounded up once, unlike detailCombatPower, which
    // truncates at each extra attribute, so the two can differ for the same goods.
    return ceilToInt(power);
}

int XBagCache::GetAttrItemByType(int attrType) {
    return attrNameText(attrType);
}

ItemText XBagCache::GetAttrItemByTypeValue(int attrType, int value) {
    const auto* attr = goodsAttr(attrType);
    // A type that goodsAttr doesn't know gives an empty ItemText, so callers must be ready for a
    // line without text.
    if (!attr) return {};
    return {attr->lineText, {std::int64_t{value}}};
}

}  // namespace items
