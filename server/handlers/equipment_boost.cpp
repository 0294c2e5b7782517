// The equipment's boosts: the level-up fed with other goods, the quality step with its materials, and the wash of
// its extra lines with the choice to keep the new draw.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "features/items/bag_cache.h"
#include "features/items/item_types.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_level_up_toc.h"
#include "protocol/messages/items/m_equip_level_up_tos.h"
#include "protocol/messages/items/m_equip_quality_up_toc.h"
#include "protocol/messages/items/m_equip_quality_up_tos.h"
#include "protocol/messages/items/m_equip_xilian_save_toc.h"
#include "protocol/messages/items/m_equip_xilian_save_tos.h"
#include "protocol/messages/items/m_equip_xilian_toc.h"
#include "protocol/messages/items/m_equip_xilian_tos.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_goods_attr.h"
#include "server/handlers/item_actions.h"

namespace server::item_actions {

namespace {

// Changes one held piece of equipment per request and records the result in a Change; an empty
// string means success, and other text is the refusal. levelUp and qualityUp check every material
// before payMoney and consume the goods only after it, so a refusal over materials takes nothing.
// The two alternate: levelUp stops at the cap that qualityUp demands. wash stores its draw in
// m_new_wash_attrs beside the current lines, and keepWash later adopts or drops it. rescore
// follows each change of level, quality or current lines.
constexpr const char* kAtCap = "It has reached its level cap. Raise its quality first.";
constexpr const char* kBelowCap = "Raise it to its level cap first.";
constexpr const char* kTopQuality = "It has reached its highest quality.";
constexpr const char* kNothingToKeep = "There is no wash result to keep.";

// Each drawn line picks one of these with equal chance and independently of the others, so one
// type can appear on several lines of an item.
constexpr std::array<int, 9> kWashTypes{1, 5, 7, 9, 11, 13, 15, 17, 19};

// Gives 0 when the table has no row for the quality step. levelUp then refuses at once, because a
// level of 0 already counts as at the cap.
int levelCapOf(const proto::p_goods& g) {
    const auto* step = ItemTables::get().steps.getQualityupData(g.m_quality, g.m_sub_quality);
    return step ? step->max_level : 0;
}

// Experience needed to leave the given level. 0 stands for a missing record, and levelUp's loop
// stops on it.
int needOf(int quality, int level) {
    const auto* record = ItemTables::get().levels.getLevelupData({quality, level});
    return record ? record->exp : 0;
}

// A feed unit's worth, as the level-up page values it.
int feedExp(const proto::p_goods& unit) {
    // Such material is valued by its type id in the config; an id the config does not list is
    // worth 0.
    if (unit.m_type == items::kEquipExpMaterial) {
        const auto& exps = ItemTables::get().config.equipBoostExp;
        const auto found = exps.find(unit.m_type_id);
        return found == exps.end() ? 0 : found->second;
    }
    // Index 0 is padding so that the quality can serve as the index, and the range check keeps it
    // inside the array. A unit of quality 3 at level 5 is worth 100 * (5 + 2) = 700.
    constexpr std::array<int, 5> kPerStep{0, 30, 50, 100, 800};
    return unit.m_quality >= 1 && unit.m_quality <= 4
               ? kPerStep[static_cast<std::size_t>(unit.m_quality)] * (unit.m_level + 2)
               : 0;
}

/// What the equipment's level adds to each of its base attributes: the level-up page's preview, from the server's
/// own tables (the quality step's factor and the item's growth rates).
void regrow(proto::p_goods& g) {
    const auto& tables = ItemTables::get();
    const auto* step = tables.steps.getQualityupData(g.m_quality, g.m_sub_quality);
    const auto* item = tables.items.getData(g.m_type_id);
    // Cleared before the tables are checked, so an item without a step or a data row ends with no
    // growth lines rather than outdated ones.
    g.m_growth_attrs.clear();
    if (!step || !item) return;
    items::EquipBaseStats base;
    items::XBagCache::GetEquipBaseAttr(g, base);
    const int level = g.m_level;
    // Equals level * (level - 1) / 2: level 5 gives 25 - 15 = 10, while levels 0 and 1 give 0 and
    // so produce no growth line.
    const int m = level * level - level * (level + 1) / 2;
    constexpr std::array<int, 3> kPerSlot{4, 2, 20};
    for (std::size_t i = 0; i < base.types.size(); ++i) {
        // An attribute type of 0 marks an unused slot, and a slot beyond the item's growth rates
        // has nothing to grow by.
        if (base.types[i] == 0 || i >= item->getup.size()) continue;
        // At level 5 with a factor of 1.5 and a rate of 1, slot 0 gives 4 * 10 * 1.5 = 60. The
        // product is computed in float and rounded up, so switching to double could move a result
        // by one.
        const int grown = static_cast<int>(
            std::ceil(static_cast<float>(kPerSlot[i] * m) * static_cast<float>(step->qua_factor) * item->getup[i]));
        if (grown <= 0) continue;
        proto::p_goods_attr line;
        line.m_attr_type = base.types[i];
        line.m_attr_value = grown;
        g.m_growth_attrs.push_back(line);
    }
}

// Turns the fed goods into experience and spends it level by level up to the cap. The first pass
// over the materials only checks and sums, and the second one consumes them.
std::string levelUp(const proto::m_equip_level_up_tos& request, ItemStore& store, Change& change) {
    auto* equip = store.find(request.m_goods_id);
    if (!equip || !items::isEquipment(equip->m_type)) return kNotHeld;
    const int cap = levelCapOf(*equip);
    if (equip->m_level >= cap) return kAtCap;
    // The amounts are checked entry by entry against the whole stack, so the same stack listed
    // twice could pass both checks and still be overdrawn.
    if (listsTwice(request.m_materials, [](const auto& feed) { return feed.m_goods_id; })) return kListedTwice;
    long long exp = 0;
    for (const auto& feed : request.m_materials) {
        const auto* unit = store.find(feed.m_goods_id);
        // The equipment cannot be fed to itself, and a unit must lie in a cell with at least the
        // amount asked for.
        if (!unit || unit->m_id == equip->m_id || !store.inCell(unit->m_id) || feed.m_amount < 1 ||
            feed.m_amount > unit->m_amount) {
            return kNotHeld;
        }
        // Widened before the multiplication so that a large stack does not overflow an int.
        exp += static_cast<long long>(feedExp(*unit)) * feed.m_amount;
    }
    if (exp <= 0) return kMissingMaterials;
    // One silver for every 10 experience, rounded up: 101 experience costs 11.
    const auto cost = static_cast<std::int64_t>(std::ceil(static_cast<double>(exp) / 10.0));
    if (auto refused = payMoney(store, change, cost); !refused.empty()) return refused;

    for (const auto& feed : request.m_materials) {
        auto* unit = store.find(feed.m_goods_id);
        unit->m_amount -= feed.m_amount;
        if (unit->m_amount > 0) {
            change.update(*unit);
        } else {
            store.remove(feed.m_goods_id);
            change.gone(feed.m_goods_id);
        }
    }
    // Looked up again because the store has had entries removed since the first lookup, and the
    // old pointer should not be relied on after that.
    equip = store.find(request.m_goods_id);
    double total = equip->m_exp + static_cast<double>(exp);
    // With 20 experience stored, 100 fed and needs of 50 and then 60, the total runs 120, 70, 10
    // and the item gains two levels. The remainder stays in m_exp, also when the cap ends the
    // loop.
    while (equip->m_level < cap) {
        const int need = needOf(equip->m_quality, equip->m_level);
        if (need <= 0 || total < need) break;
        total -= need;
        ++equip->m_level;
    }
    equip->m_exp = total;
    equip->m_next_exp = needOf(equip->m_quality, equip->m_level);
    // Growth depends on the new level and goes before the score is worked out again.
    regrow(*equip);
    rescore(*equip);
    change.update(*equip);
    return {};
}

struct Step {
    int quality = 0, sub = 0;
};

// The sub-quality keeps counting across qualities instead of restarting: if quality 2 ends at
// sub-quality 3, the next step is quality 3 with sub-quality 4. Empty at the last sub-quality of
// the item's own maximum quality.
std::optional<Step> nextStepOf(const proto::p_goods& g) {
    const auto& steps = ItemTables::get().steps;
    if (g.m_sub_quality != steps.getMaxSubQuality(g.m_quality)) return Step{g.m_quality, g.m_sub_quality + 1};
    if (g.m_quality < g.m_max_quality) return Step{g.m_quality + 1, g.m_sub_quality + 1};
    return std::nullopt;
}

std::string qualityUp(const proto::m_equip_quality_up_tos& request, ItemStore& store, Change& change) {
    auto* equip = store.find(request.m_goods_id);
    if (!equip || !items::isEquipment(equip->m_type)) return kNotHeld;
    const auto next = nextStepOf(*equip);
    if (!next) return kTopQuality;
    if (equip->m_level < levelCapOf(*equip)) return kBelowCap;
    const auto& tables = ItemTables::get();
    std::vector<data::XEquipQualityupNeedItem> rows;
    // Leaving the last sub-step of quality 3 also costs the item's own special materials. They
    // come first in the rows and therefore claim offered equipment first.
    if (equip->m_quality == 3 && equip->m_sub_quality == tables.steps.getMaxSubQuality(3)) {
        if (const auto* item = tables.items.getData(equip->m_type_id)) rows = item->special_item;
    }
    if (const auto* step = tables.steps.getQualityupData(equip->m_quality, equip->m_sub_quality)) {
        rows.insert(rows.end(), step->need_item.begin(), step->need_item.end());
    }

    if (listsTwice(request.m_materials, [](int id) { return id; })) return kListedTwice;
    // A working copy: each piece that fills a row is erased from it, so one piece cannot count for
    // two rows. Offered pieces that no row needs are left alone.
    std::vector<int> offered = request.m_materials;
    std::vector<int> usedEquipment;
    std::vector<std::pair<int, int>> stackables;  // type id, count
    std::int64_t silver = 0;
    for (const auto& row : rows) {
        // A type id of 0 in a row asks for further pieces of the same type as the equipment being
        // raised.
        const int typeId = row.type_id == 0 ? equip->m_type_id : row.type_id;
        if (typeId == items::kSilverTypeId) {
            silver += row.count;
            continue;
        }
        const auto* item = tables.items.getData(typeId);
        if (item && items::isEquipment(item->type)) {
            int found = 0;
            for (auto it = offered.begin(); it != offered.end() && found < row.count;) {
                const auto* m = store.find(*it);
                // Quality and sub-quality must match exactly, whereas for the level row.extra is
                // only a minimum.
                if (m && m->m_id != equip->m_id && store.inCell(m->m_id) && m->m_type_id == typeId &&
                    m->m_quality == row.quality && m->m_sub_quality == row.sub_quality && m->m_level >= row.extra) {
                    usedEquipment.push_back(*it);
                    it = offered.erase(it);
                    ++found;
                } else {
                    ++it;
                }
            }
            if (found < row.count) return kMissingMaterials;
        } else {
            if (store.held(typeId) < row.count) return kMissingMaterials;
            stackables.push_back({typeId, row.count});
        }
    }
    if (auto refused = payMoney(store, change, silver); !refused.empty()) return refused;
    for (const int id : usedEquipment) {
        store.remove(id);
        change.gone(id);
    }
    for (const auto& [typeId, count] : stackables) takeStacks(store, change, typeId, count);
    equip = store.find(request.m_goods_id);
    equip->m_quality = next->quality;
    equip->m_sub_quality = next->sub;
    if (const auto* step = tables.steps.getQualityupData(next->quality, next->sub)) equip->m_weight = step->weight;
    rescore(*equip);
    change.update(*equip);
    return {};
}

std::string wash(const proto::m_equip_xilian_tos& request, ItemStore& store, Change& change,
                 proto::m_equip_xilian_toc& reply) {
    auto* equip = store.find(request.m_goods_id);
    if (!equip || !items::isEquipment(equip->m_type)) return kNotHeld;
    // The price rises with every lock: a line locked twice would be paid for twice.
    if (listsTwice(request.m_locked, [](int slot) { return slot; })) return kListedTwice;
    const auto& tables = ItemTables::get();
    // The price depends on how many slots are locked, not on which ones.
    const int cost = tables.config.equipsWash.price(static_cast<int>(request.m_locked.size()));
    const bool gold = request.m_currency == 2;
    // The gold price is a hundredth of the silver one with the remainder dropped, so 250 silver
    // becomes 2 gold.
    if (auto refused = payMoney(store, change, gold ? 0 : cost, gold ? cost / 100 : 0); !refused.empty()) {
        return refused;
    }
    // Starts from the current lines, not from a pending draw, so washing again replaces the
    // earlier draw and the locks refer to the current lines.
    auto lines = equip->m_wash_attrs;
    // A first wash creates one to four blank lines with slots numbered from 1; without a table row
    // it creates one.
    if (lines.empty()) {
        const auto* step = tables.steps.getQualityupData(equip->m_quality, equip->m_sub_quality);
        const int count = std::clamp(step ? step->wash_entry_count : 1, 1, 4);
        for (int i = 0; i < count; ++i) {
            proto::p_fu_hun_attr line;
            line.m_slot = i + 1;
            lines.push_back(line);
        }
    }
    // The seed depends only on the item's id and nextId, so the same pair repeats the same draw.
    // The unsigned products wrap around harmlessly.
    std::mt19937 draw(static_cast<std::uint32_t>(equip->m_id) * 7919u +
                      static_cast<std::uint32_t>(store.nextId) * 104729u);
    // Quality 3 gives values from 1 to 90.
    const int max = 30 + 20 * equip->m_quality;
    for (auto& line : lines) {
        const bool locked =
            std::find(request.m_locked.begin(), request.m_locked.end(), line.m_slot) != request.m_locked.end();
        // A lock holds only a line that already has an attribute; a blank line is drawn even when
        // its slot is locked.
        if (locked && line.m_attr_type != 0) continue;
        line.m_attr_type = kWashTypes[std::uniform_int_distribution<std::size_t>(0, kWashTypes.size() - 1)(draw)];
        line.m_max_value = max;
        line.m_attr_value = std::uniform_int_distribution<int>(1, max)(draw);
    }
    ++store.nextId;  // a new draw next time
    equip->m_new_wash_attrs = lines;
    change.update(*equip);
    reply.m_goods = *equip;
    return {};
}

std::string keepWash(const proto::m_equip_xilian_save_tos& request, ItemStore& store, Change& change,
                     proto::m_equip_xilian_save_toc& reply) {
    auto* equip = store.find(request.m_goods_id);
    if (!equip) return kNotHeld;
    if (equip->m_new_wash_attrs.empty()) return kNothingToKeep;
    // Without m_save the draw is dropped and the current lines stay. Either way the pending lines
    // are cleared, so a second request finds nothing to keep.
    if (request.m_save) equip->m_wash_attrs = equip->m_new_wash_attrs;
    equip->m_new_wash_attrs.clear();
    rescore(*equip);
    change.update(*equip);
    reply.m_goods_id = equip->m_id;
    return {};
}

void install(HandlerSet& set) {
    onStore<proto::m_equip_level_up_tos, proto::m_equip_level_up_toc, levelUp>(set);
    onStore<proto::m_equip_quality_up_tos, proto::m_equip_quality_up_toc, qualityUp>(set);
    onStore<proto::m_equip_xilian_tos, proto::m_equip_xilian_toc, wash>(set);
    onStore<proto::m_equip_xilian_save_tos, proto::m_equip_xilian_save_toc, keepWash>(set);
}

// Constructed during static initialization, which hands install over without a call from elsewhere
// in this code.
const FeatureHandlers registered(install);

}  // namespace

}  // namespace server::item_actions
