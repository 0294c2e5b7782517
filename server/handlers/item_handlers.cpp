// The item, bag, depot, equipment and fragment requests. Each checks what the role holds and can afford, refuses
// with a reason otherwise, and sends the goods, bag and money updates before its reply, since the client's screens
// read the bag again when the reply comes.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <type_traits>

#include "features/items/bag_cache.h"
#include "features/items/item_types.h"
#include "protocol/messages/items.h"
#include "protocol/messages/role.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "server/handlers/maid_cards.h"
#include "server/handlers/world_state.h"

namespace server {

namespace {

// Reasons shown to the player.
constexpr const char* kNotHeld = "That item is not in your bag.";
constexpr const char* kNotSellable = "The shop does not buy that.";
constexpr const char* kBagFull = "Your bag is full.";
constexpr const char* kDepotFull = "Your depot is full.";
constexpr const char* kNoSilver = "Not enough silver.";
constexpr const char* kNoGold = "Not enough gold.";
constexpr const char* kNotEquipment = "Only equipment can be used for that.";
constexpr const char* kAtCap = "It has reached its level cap. Raise its quality first.";
constexpr const char* kBelowCap = "Raise it to its level cap first.";
constexpr const char* kTopQuality = "It has reached its highest quality.";
constexpr const char* kMissingMaterials = "Some materials are missing.";
constexpr const char* kNothingToKeep = "There is no wash result to keep.";
constexpr const char* kNoRecipe = "That cannot be made from fragments.";
constexpr const char* kNoFragments = "Not enough fragments.";
constexpr const char* kCannotBreak = "That item cannot be broken down.";
constexpr const char* kNoRole = "Log in first.";
constexpr const char* kListedTwice = "An item is listed twice.";
constexpr const char* kMaidMet = "You have that maid already.";

// Attribute kinds of m_role2_attr_change_toc for the money.
constexpr int kKindGold = 35;
constexpr int kKindGoldBind = 36;
constexpr int kKindSilver = 37;

// Attribute types a wash line can get. wash draws an index into this list, each with the same
// chance, so an entry added here changes the odds of the others.
constexpr std::array<int, 9> kWashTypes{1, 5, 7, 9, 11, 13, 15, 17, 19};

// What one request did to the store, gathered while the rule runs and sent by pushChange after the
// save. Each money entry pairs an attribute kind with the new total, not with the difference.
struct Change : BagChange {
    std::vector<std::pair<int, std::int64_t>> money;

    // Keeps one entry per goods: a later record replaces an earlier one, so the client gets only
    // the final state when a stack changes twice in one request.
    void update(const proto::p_goods& g) {
        std::erase_if(changed, [&](const auto& c) { return c.m_id == g.m_id; });
        changed.push_back(g);
    }
    // Drops a pending update of the same goods first, so that one id is not sent both as changed
    // and as deleted.
    void gone(int id) {
        std::erase_if(changed, [&](const auto& c) { return c.m_id == id; });
        deleted.push_back(id);
        cellsOut.push_back(id);
    }
    // Needs a copy of the store from before the grant. Goods that already had a cell there were
    // merely topped up and need an update only; the others are also announced as new in the bag.
    void granted(const std::vector<proto::p_goods>& list, const ItemStore& before) {
        for (const auto& g : list) {
            const bool wasInCell = std::find(before.cells.begin(), before.cells.end(), g.m_id) != before.cells.end();
            update(g);
            if (!wasInCell) cellsIn.push_back(g.m_id);
        }
    }
};

// The money message is left out when no balance was touched. Its values are doubles, which hold
// whole numbers exactly up to 2^53.
void pushChange(Request& r, const Change& change) {
    change.push(r.session);
    if (!change.money.empty()) {
        proto::m_role2_attr_change_toc money;
        money.m_role_id = r.session.roleId;
        for (const auto& [kind, total] : change.money) {
            proto::p_role_attr_change line;
            line.m_type = kind;
            line.m_value = static_cast<double>(total);
            money.m_changes.push_back(line);
        }
        r.session.push(money);
    }
}

// Runs an action on the role's goods: a refusal (a reason) changes nothing and answers with the flag false; else
// the store is saved and the updates go out before the reply.
template <class Reply>
void act(Request& r, const std::function<std::string(ItemStore&, Change&, Reply&)>& action) {
    Reply reply;
    Change change;
    // Stands until the action runs, so a session whose role is not found gets this reason.
    std::string refusal = kNoRole;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        // The action works on a store of its own. When it refuses halfway, for instance after some
        // edits, that store is dropped unsaved, which is why rules may return a reason at any
        // point.
        auto store = ItemStore::load(role);
        refusal = action(store, change, reply);
        if (refusal.empty()) store.save(role);
    });
    if (!refusal.empty()) {
        // A fresh reply, because the action may have filled in part of the other one before
        // refusing.
        Reply refused;
        refused.m_succ = false;
        refused.m_reason = refusal;
        r.session.push(refused);
        return;
    }
    pushChange(r, change);
    r.session.push(reply);
}

/// True when two entries of a request's list name one goods: counted once per entry, one stack would be sold,
/// fed or broken down as often as it is listed.
template <class List, class IdOf>
bool listsTwice(const List& list, IdOf idOf) {
    std::set<int> seen;
    for (const auto& entry : list) {
        // insert reports false for an id that is already in the set: for 7, 9, 7 the third entry
        // ends the search.
        if (!seen.insert(idOf(entry)).second) return true;
    }
    return false;
}

const data::XItemData* itemOf(int typeId) {
    return ItemTables::get().items.getData(typeId);
}

// Goods whose table quality is already the item's highest have a fixed price in the item table.
// Others are priced by the quality and sub quality this piece has reached. Without a table row the
// price is 0.
int unitSellPrice(const proto::p_goods& g) {
    const auto* item = itemOf(g.m_type_id);
    if (!item) return 0;
    if (item->quality == item->max_quality) return item->sell_price;
    const auto* price = ItemTables::get().prices.GetPriceData({g.m_quality, g.m_sub_quality});
    return price ? price->sell_price : 0;
}

// The cap belongs to the quality step, so raising quality is what opens further levels. A step
// without a row gives 0, which makes levelUp answer that the cap is reached.
int levelCapOf(const proto::p_goods& g) {
    const auto* step = ItemTables::get().steps.getQualityupData(g.m_quality, g.m_sub_quality);
    return step ? step->max_level : 0;
}

// Experience needed to leave this level at this quality. 0 means no row, and levelUp stops
// climbing there.
int needOf(int quality, int level) {
    const auto* record = ItemTables::get().levels.getLevelupData({quality, level});
    return record ? record->exp : 0;
}

// A feed unit's worth, as the level-up page values it.
int feedExp(const proto::p_goods& unit) {
    if (unit.m_type == items::kEquipExpMaterial) {
        const auto& exps = ItemTables::get().config.equipBoostExp;
        const auto found = exps.find(unit.m_type_id);
        return found == exps.end() ? 0 : found->second;
    }
    // Indexed by quality, with slot 0 as filler. A quality 2 piece at level 3 is worth 50 * (3 +
    // 2) = 250; a quality outside 1 to 4 is worth nothing.
    constexpr std::array<int, 5> kPerStep{0, 30, 50, 100, 800};
    return unit.m_quality >= 1 && unit.m_quality <= 4
               ? kPerStep[static_cast<std::size_t>(unit.m_quality)] * (unit.m_level + 2)
               : 0;
}

void rescore(proto::p_goods& g) {
    g.m_score = items::XBagCache::GetEquipZhandouli(g);
}

/// What the equipment's level adds to each of its base attributes: the level-up page's preview, from the server's
/// own tables (the quality step's factor and the item's growth rates).
void regrow(proto::p_goods& g) {
    const auto& tables = ItemTables::get();
    const auto* step = tables.steps.getQualityupData(g.m_quality, g.m_sub_quality);
    const auto* item = tables.items.getData(g.m_type_id);
    // Cleared before the lookups, so goods without a step or item row end up with no growth lines
    // instead of stale ones.
    g.m_growth_attrs.clear();
    if (!step || !item) return;
    items::EquipBaseStats base;
    items::XBagCache::GetEquipBaseAttr(g, base);
    const int level = g.m_level;
    // Equals level * (level - 1) / 2: level 1 gives 0, level 5 gives 25 - 15 = 10. A level 1 piece
    // therefore has no growth.
    const int m = level * level - level * (level + 1) / 2;
    // One weight per base attribute position. With level 5 the first attribute starts from 4 * 10
    // = 40, then is multiplied by the step's factor and the item's growth rate and rounded up. The
    // list must stay at least as long as the base attribute list, as both share the index.
    constexpr std::array<int, 3> kPerSlot{4, 2, 20};
    for (std::size_t i = 0; i < base.types.size(); ++i) {
        // Skips unused attribute slots and those for which the item lists no growth rate; the
        // second test also guards the index into getup.
        if (base.types[i] == 0 || i >= item->getup.size()) continue;
        const int grown = static_cast<int>(
            std::ceil(static_cast<float>(kPerSlot[i] * m) * static_cast<float>(step->qua_factor) * item->getup[i]));
        if (grown <= 0) continue;
        proto::p_goods_attr line;
        line.m_attr_type = base.types[i];
        line.m_attr_value = grown;
        g.m_growth_attrs.push_back(line);
    }
}

// Tests both balances before changing either. Rules call it after their other checks and before
// taking goods, and pass its reason on unchanged; an empty string means paid.
std::string payMoney(ItemStore& store, Change& change, std::int64_t silver, std::int64_t gold = 0) {
    if (store.silver < silver) return kNoSilver;
    if (store.gold < gold) return kNoGold;
    if (silver > 0) {
        store.silver -= silver;
        change.money.push_back({kKindSilver, store.silver});
    }
    if (gold > 0) {
        store.gold -= gold;
        change.money.push_back({kKindGold, store.gold});
    }
    return {};
}

// ---- Bag and depot ----

std::string sell(const proto::m_bag_sell_tos& request, ItemStore& store, Change& change) {
    // Each line is checked against the full stack, so two lines of 5 on a stack of 8 would both
    // pass without this test.
    if (listsTwice(request.m_sell, [](const auto& line) { return line.m_goods_id; })) return kListedTwice;
    std::int64_t total = 0;
    // First pass: every line is checked and priced before any stack shrinks. An empty list passes
    // too and just sends the unchanged silver total.
    for (const auto& line : request.m_sell) {
        const auto* g = store.find(line.m_goods_id);
        if (!g || !store.inCell(g->m_id) || line.m_amount < 1 || line.m_amount > g->m_amount) return kNotHeld;
        if (g->m_sellable != 1) return kNotSellable;
        // Widened before multiplying, so a high price times a large amount does not overflow an
        // int.
        total += static_cast<std::int64_t>(unitSellPrice(*g)) * line.m_amount;
    }
    for (const auto& line : request.m_sell) {
        auto* g = store.find(line.m_goods_id);
        if (!g) continue;
        g->m_amount -= line.m_amount;
        if (g->m_amount > 0) {
            change.update(*g);
        } else {
            // A stack sold to 0 leaves the store altogether; no goods with amount 0 stay behind.
            store.remove(line.m_goods_id);
            change.gone(line.m_goods_id);
        }
    }
    store.silver += total;
    change.money.push_back({kKindSilver, store.silver});
    return {};
}

std::string depotStore(const proto::m_depot_store_tos& request, ItemStore& store, Change& change,
                       proto::m_depot_store_toc& reply) {
    if (listsTwice(request.m_items, [](const auto& item) { return item.m_goods_id; })) return kListedTwice;
    // Each listed item becomes one depot record, whether it is moved whole or in part. With 48
    // records, 3 items and 50 cells the sum is 51, and the whole request is refused.
    if (static_cast<int>(store.depot.size() + request.m_items.size()) > store.depotCells) return kDepotFull;
    for (const auto& item : request.m_items) {
        const auto* g = store.find(item.m_goods_id);
        if (!g || !store.inCell(g->m_id) || store.isWorn(g->m_id)) return kNotHeld;
    }
    for (const auto& item : request.m_items) {
        auto* g = store.find(item.m_goods_id);
        if (!g) continue;
        // An amount of 0 or less, or one that covers the stack, moves the whole stack. From a
        // stack of 10, an amount of 4 leaves 6 in the bag and puts 4 in the depot.
        if (item.m_amount > 0 && item.m_amount < g->m_amount) {
            // Part of a stack: the depot gets a record of its own.
            g->m_amount -= item.m_amount;
            change.update(*g);
            auto part = *g;
            // The part needs an id of its own, since the stack in the bag keeps the old one. The
            // bag's cell stays in use, so only an update is recorded.
            part.m_id = store.nextId++;
            part.m_amount = item.m_amount;
            store.depot.push_back(part);
            reply.m_goods.push_back(part);
            continue;
        }
        // Copied before the removal, because the pointer refers to the record that is about to go.
        const auto whole = *g;
        store.remove(whole.m_id);
        change.gone(whole.m_id);
        store.depot.push_back(whole);
        reply.m_goods.push_back(whole);
    }
    reply.m_kind = 1;
    return {};
}

std::string depotOut(const proto::m_depot_out_tos& request, ItemStore& store, Change& change,
                     proto::m_depot_out_toc& reply) {
    if (listsTwice(request.m_items, [](const auto& item) { return item.m_goods_id; })) return kListedTwice;
    int cellsWanted = 0;
    for (const auto& item : request.m_items) {
        const auto found = std::find_if(store.depot.begin(), store.depot.end(),
                                        [&](const auto& g) { return g.m_id == item.m_goods_id; });
        if (found == store.depot.end()) return kNotHeld;
        if (found->m_type != items::kFragment) ++cellsWanted;
    }
    // Room is checked for the request as a whole, before anything moves.
    if (!store.hasRoom(cellsWanted)) return kBagFull;
    for (const auto& item : request.m_items) {
        // This search finds its goods: the first loop has seen every id in the depot, and no id is
        // listed twice, so none was erased by an earlier turn. Keep both checks if this loop
        // changes, as the iterator is used untested.
        const auto found = std::find_if(store.depot.begin(), store.depot.end(),
                                        [&](const auto& g) { return g.m_id == item.m_goods_id; });
        // A copy, since erasing invalidates the iterator and the record is still needed for the
        // bag and the reply.
        const auto g = *found;
        store.depot.erase(found);
        store.goods.push_back(g);
        store.cells.push_back(g.m_id);
        change.update(g);
        change.cellsIn.push_back(g.m_id);
        reply.m_goods.push_back(g);
    }
    reply.m_kind = 1;
    return {};
}

// ---- Wearing and using ----

std::string wear(const proto::m_equip_load_tos& request, ItemStore& store, Change& change,
                 proto::m_equip_load_toc& reply) {
    auto* g = store.find(request.m_goods_id);
    if (!g || !store.inCell(g->m_id)) return kNotHeld;
    if (!items::isEquipment(g->m_type)) return kNotEquipment;
    // A group of 0 or less in the request means the store's current group.
    const int group = request.m_group > 0 ? request.m_group : store.group;
    // Wearing binds the goods, and nothing here unbinds them when they are taken off.
    g->m_bind = true;
    change.update(*g);
    // Worn goods stay in the store's goods but give up their bag cell. In a swap the old piece
    // takes a cell as the new one leaves it, so no room check is needed.
    std::erase(store.cells, g->m_id);
    change.cellsOut.push_back(g->m_id);
    // A slot is found by group and equipment type, and is reused if present, so each pair holds
    // one piece.
    const auto slot = std::find_if(store.worn.begin(), store.worn.end(),
                                   [&](const auto& e) { return e.m_group == group && e.m_type == g->m_type; });
    if (slot != store.worn.end()) {
        const int old = slot->m_goods_id;
        slot->m_goods_id = g->m_id;
        // Asked only after the slot names the new piece; before that the old one would still count
        // as worn and would never return to the bag. If another group wears it, it gets no cell.
        if (!store.isWorn(old)) {
            store.cells.push_back(old);
            change.cellsIn.push_back(old);
        }
    } else {
        proto::p_equip_info e;
        e.m_group = group;
        e.m_type = g->m_type;
        e.m_goods_id = g->m_id;
        store.worn.push_back(e);
    }
    reply.m_group = group;
    reply.m_type = g->m_type;
    reply.m_goods_id = g->m_id;
    return {};
}

std::string takeOff(const proto::m_equip_unload_tos& request, ItemStore& store, Change& change,
                    proto::m_equip_unload_toc& reply) {
    // Without a group in the request, the first slot wearing the goods is the one emptied,
    // whatever its group.
    const auto slot = std::find_if(store.worn.begin(), store.worn.end(), [&](const auto& e) {
        return e.m_goods_id == request.m_goods_id && (request.m_group <= 0 || e.m_group == request.m_group);
    });
    if (slot == store.worn.end()) return kNotHeld;
    // The slot must go before isWorn is asked below, or the goods would still count as worn and
    // get no cell back.
    store.worn.erase(slot);
    // Worn in another group still: it keeps no cell of its own.
    // Worn goods count as used cells, so taking one off always fits.
    if (!store.isWorn(request.m_goods_id)) {
        store.cells.push_back(request.m_goods_id);
        change.cellsIn.push_back(request.m_goods_id);
    }
    reply.m_group = request.m_group;
    reply.m_goods_id = request.m_goods_id;
    return {};
}

// ---- Boosting ----

std::string levelUp(const proto::m_equip_level_up_tos& request, ItemStore& store, Change& change) {
    auto* equip = store.find(request.m_goods_id);
    if (!equip || !items::isEquipment(equip->m_type)) return kNotHeld;
    const int cap = levelCapOf(*equip);
    if (equip->m_level >= cap) return kAtCap;
    if (listsTwice(request.m_materials, [](const auto& feed) { return feed.m_goods_id; })) return kListedTwice;
    long long exp = 0;
    for (const auto& feed : request.m_materials) {
        const auto* unit = store.find(feed.m_goods_id);
        // The equipment cannot be fed to itself, and worn pieces are refused because they have no
        // cell.
        if (!unit || unit->m_id == equip->m_id || !store.inCell(unit->m_id) || feed.m_amount < 1 ||
            feed.m_amount > unit->m_amount) {
            return kNotHeld;
        }
        exp += static_cast<long long>(feedExp(*unit)) * feed.m_amount;
    }
    // Materials that are worth nothing are turned down here instead of being used up for no gain.
    if (exp <= 0) return kMissingMaterials;
    // One silver for every 10 experience, rounded up: 250 experience cost 25 silver, 251 cost 26.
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
    // Looked up again, because removing materials may have moved the records and left the earlier
    // pointer stale.
    equip = store.find(request.m_goods_id);
    double total = equip->m_exp + static_cast<double>(exp);
    // Spends the sum level by level. With 300 in hand and needs of 100 and 150, it climbs two
    // levels and keeps 50. It stops at the cap, which is fixed for the whole call since quality
    // does not change; what is left over stays as experience.
    while (equip->m_level < cap) {
        const int need = needOf(equip->m_quality, equip->m_level);
        if (need <= 0 || total < need) break;
        total -= need;
        ++equip->m_level;
    }
    equip->m_exp = total;
    // Read for the level just reached, so the client's progress bar has the matching target.
    equip->m_next_exp = needOf(equip->m_quality, equip->m_level);
    // Growth comes first, so that the score is taken from a record whose attributes already match
    // the new level.
    regrow(*equip);
    rescore(*equip);
    change.update(*equip);
    return {};
}

struct Step {
    int quality = 0, sub = 0;
};

// Sub steps within a quality come first; at the last of them the quality itself rises, as far as
// the goods' own m_max_quality. Nothing is returned at the very top, and qualityUp turns that into
// a refusal.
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
    // Quality goes up only at the level cap of the current step, the counterpart of levelUp
    // refusing at that cap.
    if (equip->m_level < levelCapOf(*equip)) return kBelowCap;
    const auto& tables = ItemTables::get();
    std::vector<data::XEquipQualityupNeedItem> rows;
    // Leaving the last sub step of quality 3 costs the item's own special materials on top of the
    // step's usual ones.
    if (equip->m_quality == 3 && equip->m_sub_quality == tables.steps.getMaxSubQuality(3)) {
        if (const auto* item = tables.items.getData(equip->m_type_id)) rows = item->special_item;
    }
    if (const auto* step = tables.steps.getQualityupData(equip->m_quality, equip->m_sub_quality)) {
        rows.insert(rows.end(), step->need_item.begin(), step->need_item.end());
    }

    if (listsTwice(request.m_materials, [](int id) { return id; })) return kListedTwice;
    // A copy to cross off from, so that one offered piece cannot serve two rows.
    std::vector<int> offered = request.m_materials;
    std::vector<int> usedEquipment;
    std::vector<std::pair<int, int>> stackables;  // type id, count
    std::int64_t silver = 0;
    for (const auto& row : rows) {
        // A row with type 0 asks for more pieces of the equipment's own type.
        const int typeId = row.type_id == 0 ? equip->m_type_id : row.type_id;
        if (typeId == items::kSilverTypeId) {
            // Silver rows are only added up here and paid in one go below, once the materials are
            // known to be there.
            silver += row.count;
            continue;
        }
        const auto* item = tables.items.getData(typeId);
        if (item && items::isEquipment(item->type)) {
            int found = 0;
            // Equipment is taken only from the pieces the player offered, never picked from the
            // bag. A piece must match type, quality and sub quality exactly, and its level must be
            // at least row.extra. Offered pieces that fit no row, or come after the count is met,
            // are kept.
            for (auto it = offered.begin(); it != offered.end() && found < row.count;) {
                const auto* m = store.find(*it);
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
            // Other materials need not be offered: they are counted in the store and taken from
            // whichever stacks hold them.
            if (store.held(typeId) < row.count) return kMissingMaterials;
            stackables.push_back({typeId, row.count});
        }
    }
    if (auto refused = payMoney(store, change, silver); !refused.empty()) return refused;
    for (const int id : usedEquipment) {
        store.remove(id);
        change.gone(id);
    }
    for (const auto& [typeId, count] : stackables) {
        std::vector<proto::p_goods> changed;
        std::vector<int> removed;
        store.take(typeId, count, changed, removed);
        for (const auto& g : changed) change.update(g);
        for (const int id : removed) change.gone(id);
    }
    // The materials have been removed by now, so the pointer from the start may no longer be good.
    equip = store.find(request.m_goods_id);
    equip->m_quality = next->quality;
    equip->m_sub_quality = next->sub;
    // If the new step has no row, the old weight stays.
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
    // The price depends on how many lines the request locks, not on how many the equipment has.
    const int cost = tables.config.equipsWash.price(static_cast<int>(request.m_locked.size()));
    const bool gold = request.m_currency == 2;
    // The table price is in silver; paying in gold costs a hundredth, rounded down, so 250 silver
    // become 2 gold. The currency not chosen is passed as 0 and is left alone.
    if (auto refused = payMoney(store, change, gold ? 0 : cost, gold ? cost / 100 : 0); !refused.empty()) {
        return refused;
    }
    // Starts from the kept lines, not from a pending result, so a lock preserves what the
    // equipment has now. Washing again before saving replaces the earlier result.
    auto lines = equip->m_wash_attrs;
    if (lines.empty()) {
        const auto* step = tables.steps.getQualityupData(equip->m_quality, equip->m_sub_quality);
        // The first wash creates the lines, numbered from 1. The count is held to 1 to 4 whatever
        // the table says, and is 1 without a row.
        const int count = std::clamp(step ? step->wash_entry_count : 1, 1, 4);
        for (int i = 0; i < count; ++i) {
            proto::p_fu_hun_attr line;
            line.m_slot = i + 1;
            lines.push_back(line);
        }
    }
    // The seed comes from the goods id and nextId alone, so the same two numbers repeat the same
    // draw. Unsigned arithmetic lets the products wrap without harm.
    std::mt19937 draw(static_cast<std::uint32_t>(equip->m_id) * 7919u +
                      static_cast<std::uint32_t>(store.nextId) * 104729u);
    // The highest value rises with quality: quality 1 draws from 1 to 50, quality 3 from 1 to 90.
    const int max = 30 + 20 * equip->m_quality;
    for (auto& line : lines) {
        const bool locked =
            std::find(request.m_locked.begin(), request.m_locked.end(), line.m_slot) != request.m_locked.end();
        // A locked line that never got an attribute is drawn all the same, as there is nothing to
        // preserve.
        if (locked && line.m_attr_type != 0) continue;
        line.m_attr_type = kWashTypes[std::uniform_int_distribution<std::size_t>(0, kWashTypes.size() - 1)(draw)];
        line.m_max_value = max;
        line.m_attr_value = std::uniform_int_distribution<int>(1, max)(draw);
    }
    ++store.nextId;  // a new draw next time
    // Only a proposal: the lines in force and the score stay as they are until keepWash accepts
    // it.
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
    // Without the flag the pending result is thrown away and the old lines stay. Either way it is
    // cleared, so a second request finds nothing to keep.
    if (request.m_save) equip->m_wash_attrs = equip->m_new_wash_attrs;
    equip->m_new_wash_attrs.clear();
    rescore(*equip);
    change.update(*equip);
    reply.m_goods_id = equip->m_id;
    return {};
}

// ---- Fragments ----

std::string compose(const proto::m_pieces_compose_tos& request, ItemStore& store, Change& change) {
    const data::XPieceComposeData* recipe = nullptr;
    for (const auto& [typeId, entry] : ItemTables::get().compose.all()) {
        if (entry.compair_equip_id == request.m_equip_type_id) recipe = &entry;
    }
    if (!recipe) return kNoRecipe;
    // The player chooses how many universal fragments to put in, within the recipe's limit. If 50
    // are needed and 10 may be universal, a request for 15 uses 10 and leaves 40 of the item's
    // own.
    const int universal = std::clamp(request.m_amount, 0, recipe->enuse_master_num);
    const int fragments = std::max(0, recipe->need_piece_num - universal);
    if (store.held(recipe->type_id) < fragments || store.held(items::kUniversalFragmentTypeId) < universal) {
        return kNoFragments;
    }
    // Room is checked before the fragments are taken, so a cell they might free does not count.
    if (!store.hasRoom()) return kBagFull;
    if (auto refused = payMoney(store, change, recipe->silver); !refused.empty()) return refused;
    for (const auto& [typeId, count] :
         {std::pair{recipe->type_id, fragments}, std::pair{items::kUniversalFragmentTypeId, universal}}) {
        std::vector<proto::p_goods> changed;
        std::vector<int> removed;
        store.take(typeId, count, changed, removed);
        for (const auto& g : changed) change.update(g);
        for (const int id : removed) change.gone(id);
    }
    // Copied after the fragments are gone and before the grant, so that granted can tell which
    // goods are new in the bag.
    const auto before = store;
    change.granted(store.grant(recipe->compair_equip_id, 1), before);
    return {};
}

// The reverse of the compose table: which fragment makes this equipment. Equipment without a
// recipe breaks down into universal fragments.
int fragmentOf(int equipTypeId) {
    for (const auto& [typeId, entry] : ItemTables::get().compose.all()) {
        if (entry.compair_equip_id == equipTypeId) return typeId;
    }
    return items::kUniversalFragmentTypeId;
}

std::string decompose(const proto::m_pieces_decompose_tos& request, ItemStore& store, Change& change) {
    if (listsTwice(request.m_goods_ids, [](int id) { return id; })) return kListedTwice;
    // Gains are noted while the goods still exist; once they are removed, their type and quality
    // can no longer be read.
    std::vector<std::pair<int, int>> gains;
    for (const int id : request.m_goods_ids) {
        const auto* g = store.find(id);
        if (!g || !store.inCell(id) || store.isWorn(id)) return kNotHeld;
        const auto* entry =
            ItemTables::get().resolve.getPieceResolveData({g->m_type_id, g->m_quality, g->m_sub_quality});
        if (!entry) return kCannotBreak;
        gains.push_back({fragmentOf(g->m_type_id), entry->resolve_num});
    }
    for (const int id : request.m_goods_ids) {
        store.remove(id);
        change.gone(id);
    }
    for (const auto& [typeId, amount] : gains) {
        // A new copy for each gain. If a second gain tops up the stack the first one made, that
        // stack already has a cell in this copy and is not announced as new twice.
        const auto before = store;
        change.granted(store.grant(typeId, amount), before);
    }
    return {};
}

std::string split(const proto::m_pieces_split_tos& request, ItemStore& store, Change& change) {
    const auto* g = store.find(request.m_goods_id);
    if (!g || !store.inCell(g->m_id) || store.isWorn(g->m_id)) return kNotHeld;
    const auto* entry = ItemTables::get().split.getPieceSplitData(g->m_quality, g->m_sub_quality);
    if (!entry) return kCannotBreak;
    // Kept by value, since the groups below may refer to its type after the goods are removed.
    const auto source = *g;
    int cellsWanted = -1;  // the split piece frees its own
    for (const auto& group : entry->split_goods) {
        const int typeId = group.type_id == 0 ? source.m_type_id : group.type_id;
        const auto* item = itemOf(typeId);
        // Equipment takes a cell for each piece, anything else one cell for the group. Two pieces
        // of equipment and one group of fragments make -1 + 2 + 1 = 2.
        cellsWanted += item && items::isEquipment(item->type) ? group.amount : 1;
    }
    if (!store.hasRoom(cellsWanted)) return kBagFull;
    store.remove(source.m_id);
    change.gone(source.m_id);
    for (const auto& group : entry->split_goods) {
        const int typeId = group.type_id == 0 ? source.m_type_id : group.type_id;
        const auto before = store;
        // The grant creates the pieces first; the group's quality and level are then written onto
        // the stored records.
        auto granted = store.grant(typeId, group.amount);
        const auto* item = itemOf(typeId);
        if (item && items::isEquipment(item->type)) {
            for (auto& piece : granted) {
                auto* held = store.find(piece.m_id);
                held->m_quality = group.quality;
                held->m_sub_quality = group.sub_quality;
                // Tables may leave the level at 0; a piece starts at level 1 at the least.
                held->m_level = std::max(1, group.level);
                rescore(*held);
                // The granted list holds copies, so it is brought up to date here; otherwise the
                // client would be sent the piece without its quality and score.
                piece = *held;
            }
        }
        change.granted(granted, before);
    }
    return {};
}

// Only reads, so it loads a store without saving it. When no role is found, the reply goes out
// with its default values.
void depotInfo(Request& r) {
    proto::m_depot_info_toc reply;
    if (const auto role = r.world.role(r.session.roleId)) {
        const auto store = ItemStore::load(*role);
        reply.m_goods = store.depot;
        reply.m_base_grid = store.depotCells;
    }
    r.session.push(reply);
}

// One goods of the cell is used up; an HP potion heals the role on its map.
void useGoods(Request& r) {
    const auto request = requestAs<proto::m_item_use_tos>(r);
    proto::m_item_use_toc reply;
    Change change;
    // Does the work of act by hand, since this reply carries its reason in m_tips and the effects
    // of the goods follow after the save.
    std::string refusal = kNoRole;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        auto* g = store.find(request.m_goods_id);
        if (!g || !store.inCell(g->m_id) || !items::isGoods(g->m_type)) {
            refusal = kNotHeld;
            return;
        }
        // Asked before the amount drops, so a card for a maid the role already has is not used up.
        if (ownsMaidOfCard(r, g->m_type_id)) {
            refusal = kMaidMet;
            return;
        }
        refusal.clear();
        // Remembered in the reply, because the effects below need the type after the goods may be
        // gone.
        reply.m_type_id = g->m_type_id;
        if (--g->m_amount > 0) {
            change.update(*g);
        } else {
            // The id is read before the removal, after which the pointer must not be used.
            change.gone(g->m_id);
            store.remove(request.m_goods_id);
        }
        store.save(role);
    });
    if (!refusal.empty()) {
        reply.m_succ = false;
        reply.m_tips = {refusal};
    } else {
        pushChange(r, change);
        // Effects come once the store is saved and the updates are sent, outside the role update,
        // so a refused use triggers none of them.
        if (const auto* item = itemOf(reply.m_type_id); item && item->type == items::kHpPotion) {
            world_sim::heal(r, r.session.roleId, item->effect);
        }
        gainMaidOfCard(r, reply.m_type_id);
    }
    r.session.push(reply);
}

// The handler of a request whose whole work is a rule over the role's store; the rule may fill in the reply.
template <class Tos, class Toc, auto rule>
void onStore(HandlerSet& set) {
    set.on(Tos::kName, [](Request& r) {
        const auto request = requestAs<Tos>(r);
        act<Toc>(r, [&](ItemStore& s, Change& c, [[maybe_unused]] Toc& reply) {
            // Decided at compile time from the rule's parameters: a rule that takes the reply can
            // fill it in, while one with only request, store and change leaves it at its defaults.
            if constexpr (std::is_invocable_v<decltype(rule), const Tos&, ItemStore&, Change&, Toc&>) {
                return rule(request, s, c, reply);
            } else {
                return rule(request, s, c);
            }
        });
    });
}

// Ties each request name to its handler. A new rule over the store needs just one onStore line
// with its request and reply types; depotInfo and useGoods are set directly because they build
// their replies themselves.
void install(HandlerSet& set) {
    set.on(proto::m_depot_info_tos::kName, depotInfo);
    onStore<proto::m_bag_sell_tos, proto::m_bag_sell_toc, sell>(set);
    onStore<proto::m_depot_store_tos, proto::m_depot_store_toc, depotStore>(set);
    onStore<proto::m_depot_out_tos, proto::m_depot_out_toc, depotOut>(set);
    onStore<proto::m_equip_load_tos, proto::m_equip_load_toc, wear>(set);
    onStore<proto::m_equip_unload_tos, proto::m_equip_unload_toc, takeOff>(set);
    onStore<proto::m_equip_level_up_tos, proto::m_equip_level_up_toc, levelUp>(set);
    onStore<proto::m_equip_quality_up_tos, proto::m_equip_quality_up_toc, qualityUp>(set);
    onStore<proto::m_equip_xilian_tos, proto::m_equip_xilian_toc, wash>(set);
    onStore<proto::m_equip_xilian_save_tos, proto::m_equip_xilian_save_toc, keepWash>(set);
    onStore<proto::m_pieces_compose_tos, proto::m_pieces_compose_toc, compose>(set);
    onStore<proto::m_pieces_decompose_tos, proto::m_pieces_decompose_toc, decompose>(set);
    onStore<proto::m_pieces_split_tos, proto::m_pieces_split_toc, split>(set);
    set.on(proto::m_item_use_tos::kName, useGoods);
}

// A namespace-level object, so its constructor receives install during static initialisation,
// without a call from elsewhere in this code.
const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
