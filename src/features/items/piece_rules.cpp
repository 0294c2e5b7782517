/*
 * Works out what the fragment screens show: recipes the player can work towards, how many
 * fragments and universal fragments a composition takes, which goods can be decomposed or split,
 * and what that yields. Held goods come from the bag cache, worn ones from the items host, and
 * costs and yields from the tables. The row lists are snapshots of the cache, so they must be
 * built again after the bag changes. Nothing here sends a request or alters the bag.
 */
#include "features/items/piece_rules.h"

#include <algorithm>

#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace items {

namespace {

// The same goods id can stand in several equipment entries and is listed once. An id for which the
// cache gives a record without a positive id is dropped.
std::vector<proto::p_goods> wornGoods() {
    std::vector<proto::p_goods> worn;
    for (const auto& e : itemsHost().equips()) {
        const bool seen = std::any_of(worn.begin(), worn.end(), [&](const auto& g) { return g.m_id == e.m_goods_id; });
        if (seen) continue;
        auto g = XBagCache::Instance()->GetBagGoodInfo(e.m_goods_id);
        if (g.m_id > 0) worn.push_back(g);
    }
    return worn;
}

bool contains(const std::vector<proto::p_goods>& list, int id) {
    return std::any_of(list.begin(), list.end(), [id](const auto& g) { return g.m_id == id; });
}

// Takes both lists by value, so it can sort them and move the records out without touching the
// caller's copies. Bag goods come first, marked true, then worn goods, marked false, each group in
// SortBag2 order.
std::vector<PieceRow> rowsOf(std::vector<proto::p_goods> bag, std::vector<proto::p_goods> worn) {
    std::sort(bag.begin(), bag.end(), SortBag2);
    std::sort(worn.begin(), worn.end(), SortBag2);
    std::vector<PieceRow> rows;
    for (auto& g : bag) rows.push_back({std::move(g), true});
    for (auto& g : worn) rows.push_back({std::move(g), false});
    return rows;
}

}  // namespace

// Recipes with no fragment held are left out. Those with enough fragments come first, and each
// group keeps the table's order. Universal fragments don't count here: with 10 needed, 9 held is
// incomplete even if universal ones could fill the gap.
std::vector<data::XPieceComposeData> composeRecipes() {
    const auto* bag = XBagCache::Instance();
    std::vector<data::XPieceComposeData> complete, incomplete;
    for (const auto& [typeId, recipe] : data::XPieceComposeXml::Instance()->all()) {
        const int held = bag->GetBagGoodNumByTypeId(typeId);
        if (held <= 0) continue;
        (held >= recipe.need_piece_num ? complete : incomplete).push_back(recipe);
    }
    complete.insert(complete.end(), incomplete.begin(), incomplete.end());
    return complete;
}

bool composeReady(const data::XPieceComposeData& recipe) {
    const auto* bag = XBagCache::Instance();
    const int held = bag->GetBagGoodNumByTypeId(recipe.type_id);
    int standIn = 0;
    const auto lastStack = bag->GetBagGoodInfoByTypeId(recipe.type_id);
    if (lastStack.m_amount < recipe.need_piece_num) {
        const auto universal = bag->GetBagGoodInfoByTypeId(kUniversalFragmentTypeId);
        standIn = std::min({recipe.enuse_master_num, universal.m_amount, recipe.need_piece_num - lastStack.m_amount});
    }
    return held + standIn >= recipe.need_piece_num;
}

// Starts with just enough universal fragments to fill the gap, while the maximum ignores the gap.
// With 10 needed, 7 held, an allowance of 5 and 4 universal ones, 3 are used at first and max()
// raises that to 4.
ComposeCounts::ComposeCounts(const data::XPieceComposeData& recipe) : _recipe(recipe) {
    const auto* bag = XBagCache::Instance();
    _fragmentsHeld = bag->GetBagGoodNumByTypeId(recipe.type_id);
    _universalHeld = bag->GetBagGoodNumByTypeId(kUniversalFragmentTypeId);
    const int shortfall = recipe.need_piece_num - _fragmentsHeld;
    _universalUsed = shortfall >= 1 ? std::min({recipe.enuse_master_num, _universalHeld, shortfall}) : 0;
    _universalMax = std::min(recipe.enuse_master_num, _universalHeld);
}

void ComposeCounts::add() {
    if (_universalUsed < _recipe.enuse_master_num && _universalUsed < _universalHeld) ++_universalUsed;
}

void ComposeCounts::sub() {
    if (_universalUsed > 0) --_universalUsed;
}

void ComposeCounts::max() {
    _universalUsed = _universalMax;
}

// Each universal fragment replaces an ordinary one: with 10 needed and 7 held, 4 universal ones
// leave 6 to use. With 2, the 8 wanted are cut to the 7 held, so the two counts together can fall
// short of the need. The inner max keeps the upper bound from dropping below 0, which std::clamp
// requires.
int ComposeCounts::fragmentsUsed() const {
    return std::clamp(_recipe.need_piece_num - _universalUsed, 0, std::max(0, _fragmentsHeld));
}

// Worn goods are collected first, because the bag pass uses that list to skip them; otherwise a
// goods could appear in both groups. A goods qualifies when its type, quality and sub-quality
// match a table key. The bag is read unsorted since rowsOf sorts at the end.
std::vector<PieceRow> decomposeRows() {
    const auto* bag = XBagCache::Instance();
    const auto allWorn = wornGoods();
    std::vector<proto::p_goods> worn, inBag;
    const auto& keys = data::XPieceResolveXml::Instance()->getAllList();
    for (const auto& [key, entry] : keys) {
        for (const auto& g : allWorn) {
            if (g.m_type_id == key.type_id && g.m_quality == key.quility && g.m_sub_quality == key.sub_quility &&
                !contains(worn, g.m_id)) {
                worn.push_back(g);
            }
        }
    }
    for (const auto& [key, entry] : keys) {
        for (const auto& g : bag->GetBagItem(key.type_id, key.quility, key.sub_quility, kSortNone)) {
            if (!contains(worn, g.m_id)) inBag.push_back(g);
        }
    }
    return rowsOf(inBag, worn);
}

// Matches by quality and sub-quality alone, whatever the type, so the bag's equipment is fetched
// once and compared with every key. As in decomposeRows, the worn pass must come before the bag
// pass.
std::vector<PieceRow> splitRows() {
    const auto* bag = XBagCache::Instance();
    const auto allWorn = wornGoods();
    const auto bagEquipment = bag->GetBagEquipItems(0, kSortNone);
    std::vector<proto::p_goods> worn, inBag;
    const auto& keys = data::XPieceSplitXml::Instance()->getAllList();
    for (const auto& [key, entry] : keys) {
        for (const auto& g : allWorn) {
            if (g.m_quality == key.quality && g.m_sub_quality == key.sub_quality && !contains(worn, g.m_id)) {
                worn.push_back(g);
            }
        }
    }
    for (const auto& [key, entry] : keys) {
        for (const auto& g : bagEquipment) {
            if (g.m_quality == key.quality && g.m_sub_quality == key.sub_quality && !contains(worn, g.m_id)) {
                inBag.push_back(g);
            }
        }
    }
    return rowsOf(inBag, worn);
}

// All or nothing: one goods without a table entry gives false and leaves gain as it was. An empty
// choice succeeds with a gain of 0.
bool decomposeGain(const std::vector<proto::p_goods>& chosen, int& gain) {
    int sum = 0;
    for (const auto& g : chosen) {
        const auto* entry =
            data::XPieceResolveXml::Instance()->getPieceResolveData({g.m_type_id, g.m_quality, g.m_sub_quality});
        if (!entry) return false;
        sum += entry->resolve_num;
    }
    gain = sum;
    return true;
}

std::vector<proto::p_goods> splitPreview(const proto::p_goods& goods) {
    std::vector<proto::p_goods> records;
    const auto* entry = data::XPieceSplitXml::Instance()->getPieceSplitData(goods.m_quality, goods.m_sub_quality);
    if (!entry) return records;
    for (const auto& group : entry->split_goods) {
        proto::p_goods record;
        // Type id 0 in the table stands for the type of the goods being split.
        record.m_type_id = group.type_id == 0 ? goods.m_type_id : group.type_id;
        record.m_quality = group.quality;
        record.m_sub_quality = group.sub_quality;
        record.m_level = group.level;
        const auto* item = data::XItemXml::Instance()->getData(record.m_type_id);
        record.m_type = item ? item->type : 0;
        // Equipment doesn't stack, so a group of 3 becomes three records of amount 1, while other
        // goods become one record of amount 3. A type missing from the item table gets type 0 and
        // is handled as stackable.
        if (!isEquipment(record.m_type)) {
            record.m_amount = group.amount;
            records.push_back(record);
            continue;
        }
        record.m_amount = 1;
        for (int i = 0; i < group.amount; ++i) records.push_back(record);
    }
    return records;
}

}  // namespace items
