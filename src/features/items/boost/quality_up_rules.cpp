/*
 * Works out what one quality step costs an equipment and whether the bag can pay for it.
 * requirementRows gathers the table rows, GetUpQuilityData matches them against the bag, and the
 * enable check reads the flags this leaves. The result lives in one shared object that the next
 * call overwrites, so a caller that needs it longer takes a copy. slotCandidates and recountOwned
 * then combine that result with the goods placed in the slots, where slot and row share one index.
 * consumedRows runs the same computation for the step before.
 */
#include "features/items/boost/quality_up_rules.h"

#include <algorithm>

#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/boost/level_up_rules.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "foundation/saturating.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace items {

namespace {

const data::XEquipBoostQualityupXml& steps() {
    return *data::XEquipBoostQualityupXml::Instance();
}

bool lastSubQuality(int quality, int subQuality) {
    return subQuality == steps().getMaxSubQuality(quality);
}

bool topOfQuality3(const proto::p_goods& goods) {
    return goods.m_quality == 3 && lastSubQuality(3, goods.m_sub_quality);
}

// A row with type 0 asks for goods of the equipment's own type.
int rowTypeId(const data::XEquipQualityupNeedItem& row, const proto::p_goods& goods) {
    return row.type_id == 0 ? goods.m_type_id : row.type_id;
}

// Quality and sub-quality must be equal; only the level is a minimum.
bool matches(const proto::p_goods& g, int typeId, int quality, int subQuality, int minLevel) {
    return g.m_type_id == typeId && g.m_quality == quality && g.m_sub_quality == subQuality && g.m_level >= minLevel;
}

}  // namespace

// Sub-quality does not restart with a new quality but counts on: if quality 2 ends at sub-quality
// 5, the goods goes from 2/4 to 2/5 and then to 3/6, provided its own maximum quality is at least
// 3.
std::optional<QualityStep> nextStep(const proto::p_goods& goods) {
    if (!lastSubQuality(goods.m_quality, goods.m_sub_quality))
        return QualityStep{goods.m_quality, sat::add(goods.m_sub_quality, 1)};
    if (goods.m_quality < goods.m_max_quality)
        return QualityStep{sat::add(goods.m_quality, 1), sat::add(goods.m_sub_quality, 1)};
    return std::nullopt;
}

QualityStep advancedStep(const proto::p_goods& goods) {
    const int quality =
        lastSubQuality(goods.m_quality, goods.m_sub_quality) ? sat::add(goods.m_quality, 1) : goods.m_quality;
    return {quality, sat::add(goods.m_sub_quality, 1)};
}

// Mirrors nextStep: if quality 3 starts at sub-quality 6, then 3/6 goes back to 2/5 and 3/7 to
// 3/6. An item's very first step is not caught here; consumedRows handles it before calling.
QualityStep previousStep(const proto::p_goods& goods) {
    const bool first = goods.m_sub_quality == steps().getMinSubQuality(goods.m_quality);
    return {first ? sat::sub(goods.m_quality, 1) : goods.m_quality, sat::sub(goods.m_sub_quality, 1)};
}

// The limit comes from the item table, whereas nextStep reads the maximum carried by the goods. An
// unknown item is never final.
bool atFinalStep(const proto::p_goods& goods) {
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    return item && goods.m_quality == item->max_quality && lastSubQuality(goods.m_quality, goods.m_sub_quality);
}

// The order decides which row picks first in GetUpQuilityData: of two otherwise equal rows, the
// one with minimum level 60 chooses before the one with 40, which could otherwise take the only
// goods fit for the stricter row.
bool Sort(const data::XEquipQualityupNeedItem& a, const data::XEquipQualityupNeedItem& b) {
    if (a.quality != b.quality) return a.quality > b.quality;
    if (a.sub_quality != b.sub_quality) return a.sub_quality > b.sub_quality;
    return a.extra > b.extra;
}

XEquipBoostData* XEquipBoostData::Instance() {
    static XEquipBoostData data;
    return &data;
}

// Only the last sub-quality of quality 3 adds the item's own special rows. A step absent from the
// table adds nothing, so the result can be empty.
std::vector<data::XEquipQualityupNeedItem> requirementRows(const proto::p_goods& goods) {
    std::vector<data::XEquipQualityupNeedItem> rows;
    if (topOfQuality3(goods)) {
        if (const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id)) rows = item->special_item;
    }
    if (const auto* step = steps().getQualityupData(goods.m_quality, goods.m_sub_quality)) {
        rows.insert(rows.end(), step->need_item.begin(), step->need_item.end());
    }
    std::sort(rows.begin(), rows.end(), Sort);
    return rows;
}

// materials, minLevels, owned and needed grow together, so one index reads all four. The argument
// must not refer into the kept result, which is cleared before the goods is read.
const XUpQuilityData& XEquipBoostData::GetUpQuilityData(const proto::p_goods& goods) {
    _data = {};
    const auto rows = requirementRows(goods);
    const auto* bag = XBagCache::Instance();

    std::vector<int> worn;
    for (const auto& e : itemsHost().equips()) worn.push_back(e.m_goods_id);
    for (const auto& row : rows) {
        for (const auto& g :
             bag->GetBagItem(rowTypeId(row, goods), row.quality, row.sub_quality, row.extra, kSortNone)) {
            // Rows that differ only in minimum level can return the same goods; one entry per id
            // keeps its amount from counting twice.
            const bool known = std::any_of(_data.candidates.begin(), _data.candidates.end(),
                                           [&](const auto& c) { return c.m_id == g.m_id; });
            if (!known) _data.candidates.push_back(g);
        }
    }
    std::erase_if(_data.candidates, [&](const proto::p_goods& g) {
        return g.m_id == goods.m_id || std::find(worn.begin(), worn.end(), g.m_id) != worn.end();
    });

    int materialRows = 0;
    int served = 0;
    for (const auto& row : rows) {
        // Silver takes no slot, so it goes into its own fields and stays out of the row count.
        if (row.type_id == kSilverTypeId) {
            _data.silverNeeded = row.count;
            _data.silverShort = bag->silver() < row.count;
            continue;
        }
        ++materialRows;
        const int typeId = rowTypeId(row, goods);
        int owned = 0;
        const proto::p_goods* best = nullptr;
        for (const auto& c : _data.candidates) {
            if (!matches(c, typeId, row.quality, row.sub_quality, row.extra)) continue;
            // Goods chosen for an earlier row neither count nor get chosen again, so two rows
            // asking for the same kind need two separate bag entries.
            const bool taken = std::any_of(_data.materials.begin(), _data.materials.end(),
                                           [&](const auto& m) { return m.m_id == c.m_id; });
            if (taken) continue;
            owned = sat::add(owned, c.m_amount);
            if (!best || c.m_level >= best->m_level) best = &c;
        }
        // A total above zero means best was set, so it can be dereferenced.
        if (owned > 0) {
            _data.materials.push_back(*best);
            ++served;
        } else {
            // The placeholder keeps the row's index occupied and carries the wanted type, quality
            // and minimum level, so lists built from materials can still name what is asked for.
            proto::p_goods placeholder;
            placeholder.m_type_id = typeId;
            placeholder.m_quality = row.quality;
            placeholder.m_sub_quality = row.sub_quality;
            placeholder.m_level = row.extra;
            if (const auto* item = data::XItemXml::Instance()->getData(typeId)) placeholder.m_type = item->type;
            _data.materials.push_back(placeholder);
        }
        _data.minLevels.push_back(row.extra);
        _data.owned.push_back(owned);
        _data.needed.push_back(row.count);
    }
    _data.materialsShort = served < materialRows;
    _data.levelShort = goods.m_level < levelCap(goods);
    return _data;
}

std::vector<proto::p_goods> slotCandidates(const XUpQuilityData& data, const std::vector<proto::p_goods>& slots,
                                           std::size_t slot) {
    if (slot >= slots.size()) return {};
    const auto& placed = slots[slot];
    int minLevel = 0;
    for (std::size_t row = 0; row < data.materials.size(); ++row) {
        if (data.materials[row].m_id == placed.m_id) {
            minLevel = data.minLevels[row];
            break;
        }
    }
    std::vector<proto::p_goods> result;
    for (const auto& c : data.candidates) {
        if (!matches(c, placed.m_type_id, placed.m_quality, placed.m_sub_quality, minLevel)) continue;
        bool inOtherSlot = false;
        for (std::size_t other = 0; other < slots.size(); ++other) {
            // Slots without a held goods have id 0 and must not count as a clash with each other.
            if (other != slot && slots[other].m_id != 0 && slots[other].m_id == c.m_id) inOtherSlot = true;
        }
        if (!inOtherSlot) result.push_back(c);
    }
    return result;
}

// Goods placed in one slot drop out of the other slots' counts, so a swap can change several rows.
// Rows beyond the number of slots keep their old count.
void recountOwned(XUpQuilityData& data, const std::vector<proto::p_goods>& slots) {
    for (std::size_t row = 0; row < data.owned.size() && row < slots.size(); ++row) {
        int owned = 0;
        for (const auto& c : slotCandidates(data, slots, row)) owned = sat::add(owned, c.m_amount);
        data.owned[row] = owned;
    }
}

bool qualityUpEnabled(const proto::p_goods& goods, const XUpQuilityData& data) {
    if (data.materials.empty() || data.materialsShort || data.levelShort || data.silverShort) return false;
    if (topOfQuality3(goods)) {
        // materialsShort is ruled out by now, so in a computed result these are goods from the
        // bag, not placeholders whose level is just the row's minimum.
        for (const auto& m : data.materials) {
            if (isEquipment(m.m_type) && m.m_level < levelCap(m)) return false;
        }
    }
    return true;
}

std::vector<int> qualityUpMaterialIds(const std::vector<proto::p_goods>& slots) {
    std::vector<int> ids;
    for (const auto& g : slots) {
        // The id test drops placeholders, whose type can be equipment although nothing is held.
        if (isEquipment(g.m_type) && g.m_id > 0) ids.push_back(g.m_id);
    }
    return ids;
}

// Going back a step reruns GetUpQuilityData, so afterwards XEquipBoostData::data() holds the
// previous step's requirement. An unknown item gives an empty list.
ConsumedRows consumedRows(const proto::p_goods& goods) {
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    if (!item) return {};
    const int first = steps().getMinSubQuality(goods.m_quality);
    if (item->quality == goods.m_quality && goods.m_sub_quality == first) {
        return {.needs = {{.type_id = goods.m_type_id, .quality = item->quality, .sub_quality = first, .count = 1}},
                .hideCount = true};
    }
    auto back = goods;
    const auto step = previousStep(goods);
    back.m_quality = step.quality;
    back.m_sub_quality = step.subQuality;
    const auto data = XEquipBoostData::Instance()->GetUpQuilityData(back);
    ConsumedRows rows;
    for (std::size_t row = 0; row < data.materials.size(); ++row) {
        const auto& m = data.materials[row];
        rows.needs.push_back({.type_id = m.m_type_id,
                              .quality = m.m_quality,
                              .sub_quality = m.m_sub_quality,
                              .count = data.needed[row]});
    }
    return rows;
}

}  // namespace items
