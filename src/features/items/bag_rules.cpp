/*
 * Works out what the bag, depot and sell screens show, and what an info window's button does,
 * without keeping state of its own. Lists are copied from the bag or depot cache, then filtered
 * and ordered here, so sorting them leaves the cache's order alone. A caller that wants the sorted
 * order kept takes it through the optional out pointer, as ids for the bag and as whole goods for
 * the depot. Selling runs from the candidate list through the tick rule to the sum, with prices
 * looked up in the item and price tables.
 */
#include "features/items/bag_rules.h"

#include <algorithm>
#include <set>

#include "data/game_config.h"
#include "data/item_table.h"
#include "data/reward_price_tables.h"
#include "features/items/bag_cache.h"
#include "features/items/depot_cache.h"
#include "features/items/item_host.h"
#include "features/items/item_rules.h"
#include "features/items/item_types.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace items {

namespace {

constexpr int kEffectFriends = 12;
constexpr int kEffectStamina = 10;
constexpr int kStaminaAsksAbove = 9;

const data::XItemData* itemOf(const proto::p_goods& goods) {
    return data::XItemXml::Instance()->getData(goods.m_type_id);
}

std::vector<int> idsOf(const std::vector<proto::p_goods>& list) {
    std::vector<int> ids;
    for (const auto& g : list) ids.push_back(g.m_id);
    return ids;
}

}  // namespace

// Fills sortedIds only when sort is set and the page is goods or equipment; otherwise the caller's
// vector keeps its old content. A page outside the three handled here gives no cells.
std::vector<BagCell> bagPageCells(XBagPages page, bool sort, std::vector<int>* sortedIds) {
    const auto* bag = XBagCache::Instance();
    std::vector<BagCell> cells;
    const auto add = [&cells](const std::vector<proto::p_goods>& list, bool worn) {
        for (const auto& g : list) cells.push_back({g, worn});
    };
    if (page == kBagGoods) {
        auto list = bag->GetBagGeneralItems(true);
        if (sort) {
            std::sort(list.begin(), list.end(), SortBag4);
            if (sortedIds) *sortedIds = idsOf(list);
        }
        add(list, false);
    } else if (page == kBagFragments) {
        auto list = bag->GetBagItemOfType(kFragment, kSortDescending);
        // Fragments are put in SortBag4 order even when sort is false, and this order replaces the
        // one the query returned.
        std::sort(list.begin(), list.end(), SortBag4);
        add(list, false);
    } else if (page == kBagEquipment) {
        std::vector<proto::p_goods> worn;
        std::set<int> seen;
        for (const auto& e : itemsHost().equips()) {
            // One goods id can appear in several equips entries, so the set lets only the first
            // through and a worn piece gets a single cell.
            if (seen.insert(e.m_goods_id).second) worn.push_back(bag->GetBagGoodInfo(e.m_goods_id));
        }
        std::sort(worn.begin(), worn.end(), SortBag2);
        add(worn, true);
        auto list = bag->GetBagEquipItems(0, sort ? kSortDescending : kSortNone);
        // Worn pieces come first in the cells but are left out of these ids, which cover only the
        // bag's own equipment.
        if (sort && sortedIds) *sortedIds = idsOf(list);
        add(list, false);
    }
    return cells;
}

std::vector<proto::p_goods> multiSellGoods(XBagPages page, SellType type) {
    const auto* bag = XBagCache::Instance();
    std::vector<proto::p_goods> list;
    if (page == kBagGoods) list = bag->GetBagGeneralItems(true);
    if (page == kBagFragments) list = bag->GetBagItemOfType(kFragment, kSortNone);
    if (page == kBagEquipment) list = bag->GetBagEquipItems(0, kSortNone);
    std::sort(list.begin(), list.end(), SortBag1);
    // Erasing after the sort keeps the remaining goods in SortBag1 order. With kSellSinglePieces a
    // stack of 2 drops out, while a single piece stays.
    std::erase_if(list, [type](const proto::p_goods& g) {
        return g.m_sellable != 1 || (type == kSellSinglePieces && g.m_amount > 1);
    });
    return list;
}

int sellPrice(const proto::p_goods& goods) {
    const auto* item = itemOf(goods);
    if (!item) return 0;
    // An item whose table quality is already its maximum has one fixed price; the others are
    // priced by the quality and sub-quality of this particular goods.
    if (item->quality == item->max_quality) return item->sell_price;
    const auto* price = data::XSellPriceXml::Instance()->GetPriceData({goods.m_quality, goods.m_sub_quality});
    return price ? price->sell_price : 0;
}

bool selectAllTicks(const proto::p_goods& goods) {
    if (goods.m_id < 1) return false;
    const auto* item = itemOf(goods);
    if (!item || item->quality > 2) return false;
    // Quality 1 passes only without is_qualityup, whereas quality 2 passes either way; 3 and above
    // were refused earlier.
    return !(item->quality == 1 && item->is_qualityup);
}

SellSum sellSum(const std::vector<proto::p_goods>& ticked) {
    SellSum sum;
    for (const auto& g : ticked) {
        ++sum.count;
        sum.silver += sellPrice(g);
    }
    return sum;
}

int sellDialogCount(int typed, int amount) {
    const int limit = amount > 0 ? amount : kSellCountLimit;
    // With amount 5, typing 9 gives 5 and typing 0 gives 1. The inner max keeps the upper bound
    // from falling below 1, which std::clamp requires.
    return std::clamp(typed, 1, std::max(1, limit));
}

std::vector<proto::p_goods> depotPageGoods(int page, bool sort, std::vector<proto::p_goods>* sorted) {
    std::vector<proto::p_goods> list;
    for (const auto& g : XWareHouseCache::Instance()->goods()) {
        // Every page value other than kBagEquipment selects by isGoods.
        if (page == kBagEquipment ? isEquipment(g.m_type) : isGoods(g.m_type)) list.push_back(g);
    }
    if (sort) {
        std::sort(list.begin(), list.end(), page == kBagEquipment ? SortBag2 : SortBag4);
        if (sorted) *sorted = list;
    }
    return list;
}

std::vector<proto::p_goods> depotBagGoods(int page, bool sort, std::vector<proto::p_goods>* sorted) {
    const auto* bag = XBagCache::Instance();
    std::vector<proto::p_goods> list;
    if (page == kBagEquipment) {
        list = bag->GetBagEquipItems(0, sort ? kSortDescending : kSortNone);
    } else {
        list = bag->GetBagGeneralItems(true);
        if (sort) std::sort(list.begin(), list.end(), SortBag4);
    }
    if (sort && sorted) *sorted = list;
    return list;
}

InfoAction infoAction(const proto::p_goods& goods) {
    if (isEquipment(goods.m_type)) {
        const auto& gate = data::XGameConfigXml::Instance()->openUI.equipboost;
        // The gate level itself is enough: with a gate of 20, level 19 is refused and 20 opens.
        return itemsHost().roleLevel() < gate.level ? InfoAction::kGateRefused : InfoAction::kOpenBoost;
    }
    const auto* item = itemOf(goods);
    if (!item) return InfoAction::kNothing;
    if (item->effect == kEffectFriends) return InfoAction::kOpenFriends;
    if (item->effect == kEffectStamina) {
        // Stamina 9 is still used at once; from 10 on the player is asked.
        return itemsHost().stamina() <= kStaminaAsksAbove ? InfoAction::kUse : InfoAction::kAskStamina;
    }
    // Checked after the effects above, so a full bag holds back only boxes that have neither of
    // those two effects.
    if (XBagCache::Instance()->isFull() && item->is_box) return InfoAction::kBagFull;
    return InfoAction::kUse;
}

}  // namespace items
