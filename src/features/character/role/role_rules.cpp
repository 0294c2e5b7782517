/*
 * Works out which equipment the character screen lists and in which order, from the worn entries,
 * the bag and a lookup by goods id. allSlotsList and slotList share one scheme: take the bag's
 * goods not worn in the current group, then let addOtherGroups append what the other groups wear,
 * with each goods id taken once. They differ at the end, where the first sorts both its parts and
 * the second keeps the order it was given and filters by slot and career. Nothing is stored
 * between calls.
 */
#include "features/character/role/role_rules.h"

#include <algorithm>

#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace character {

namespace {

constexpr int kGroups = 3;

bool containsId(const std::vector<proto::p_goods>& goods, int id) {
    return std::any_of(goods.begin(), goods.end(), [id](const proto::p_goods& g) { return g.m_id == id; });
}

/// The goods of the groups other than `group` that are neither worn in it nor already listed.
void addOtherGroups(const std::vector<proto::p_equip_info>& equips, int group, const GoodsLookup& lookup,
                    std::vector<proto::p_goods>& listed) {
    // With group 1 worn as {10}, group 2 as {10, 20} and 20 already listed from the bag, nothing
    // is added: 10 is worn in group 1 and 20 would be a duplicate.
    for (int other = 1; other <= kGroups; ++other) {
        if (other == group) continue;
        for (const auto& goods : groupGoods(equips, other, lookup)) {
            if (goods.m_id <= 0 || wornInGroup(equips, group, goods.m_id) || containsId(listed, goods.m_id)) continue;
            listed.push_back(goods);
        }
    }
}

}  // namespace

const char* equipTypeMask(int slot) {
    static constexpr std::array<const char*, kSlotCount> kMasks = {
        "data/role/weapon.png", "data/role/cloth.png",     "data/role/trousers.png", "data/role/shoes.png",
        "data/role/ring.png",   "data/role/handguard.png", "data/role/belt.png"};
    // Slots count from 1 and the table from 0; a slot outside 1 to 7 gives an empty path instead
    // of a read past the table.
    if (slot < 1 || slot > kSlotCount) return "";
    return kMasks[static_cast<std::size_t>(slot - 1)];
}

int nextEquipGroup(int current) {
    const int next = current + 1;
    return next > kGroups ? 1 : next;
}

std::vector<proto::p_goods> groupGoods(const std::vector<proto::p_equip_info>& equips, int group,
                                       const GoodsLookup& lookup) {
    std::vector<proto::p_goods> goods;
    for (const auto& entry : equips) {
        // An entry whose goods the bag lacks still adds an element, with an id of 0 or below, so
        // callers that show the goods have to filter.
        if (entry.m_group == group) goods.push_back(lookup(entry.m_goods_id));
    }
    return goods;
}

bool wornInGroup(const std::vector<proto::p_equip_info>& equips, int group, int goodsId) {
    return std::any_of(equips.begin(), equips.end(), [&](const proto::p_equip_info& entry) {
        return entry.m_group == group && entry.m_goods_id == goodsId;
    });
}

XEquipList allSlotsList(const std::vector<proto::p_equip_info>& equips, int group,
                        const std::vector<proto::p_goods>& bagEquipment, const GoodsLookup& lookup) {
    XEquipList list;
    for (const auto& goods : groupGoods(equips, group, lookup)) {
        if (goods.m_id > 0) list.worn.push_back(goods);
    }
    for (const auto& goods : bagEquipment) {
        if (!wornInGroup(equips, group, goods.m_id) && !containsId(list.others, goods.m_id)) {
            list.others.push_back(goods);
        }
    }
    addOtherGroups(equips, group, lookup, list.others);
    // A stable sort keeps goods that SortBag2 ranks equal in the order they were added, the bag's
    // before the other groups'.
    std::stable_sort(list.worn.begin(), list.worn.end(), items::SortBag2);
    std::stable_sort(list.others.begin(), list.others.end(), items::SortBag2);
    return list;
}

std::vector<proto::p_goods> slotList(const std::vector<proto::p_equip_info>& equips, int group, int slot, int career,
                                     const std::vector<proto::p_goods>& sortedBagEquipment, const GoodsLookup& lookup) {
    std::vector<proto::p_goods> candidates;
    for (const auto& goods : sortedBagEquipment) {
        if (!wornInGroup(equips, group, goods.m_id) && !containsId(candidates, goods.m_id)) {
            candidates.push_back(goods);
        }
    }
    // These go to the end unsorted: first the bag's goods in the given order, then the other
    // groups by rising number.
    addOtherGroups(equips, group, lookup, candidates);
    std::vector<proto::p_goods> shown;
    for (const auto& goods : candidates) {
        if (goods.m_type != slot) continue;
        const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
        if (item == nullptr) continue;
        // One cell per fitting entry of the career list: an item listing both every class and the own one is shown
        // twice, as the game always has.
        for (const int entry : item->category) {
            // For career 2 a list of {0, 2} gives two cells, {2} one and {1, 3} none.
            if (entry == 0 || entry == career) shown.push_back(goods);
        }
    }
    return shown;
}

}  // namespace character
