// The bag and depot requests: selling, storing and taking out, wearing and taking off equipment, and using goods.

#include <algorithm>
#include <string>

#include "features/items/item_types.h"
#include "protocol/messages/items/m_bag_sell_toc.h"
#include "protocol/messages/items/m_bag_sell_tos.h"
#include "protocol/messages/items/m_depot_info_toc.h"
#include "protocol/messages/items/m_depot_info_tos.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_out_tos.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/items/m_depot_store_tos.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_load_tos.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_equip_unload_tos.h"
#include "protocol/messages/items/m_item_use_toc.h"
#include "protocol/messages/items/m_item_use_tos.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/handlers/item_actions.h"
#include "server/handlers/maid_cards.h"
#include "server/handlers/world_state.h"

namespace server::item_actions {

namespace {

// Each request edits an ItemStore, which holds the role's goods, cells, worn slots, depot and
// silver, and notes in a Change what the client must be told. The handlers that return a string
// give an empty one for success and a refusal text otherwise. Selling and both depot moves check
// the whole list before they touch the store, so a refused list changes nothing. Using goods
// updates the role itself, because the map has to be asked before that update and healed after it.
constexpr const char* kNotSellable = "The shop does not buy that.";
constexpr const char* kDepotFull = "Your depot is full.";
constexpr const char* kNotEquipment = "Only equipment can be used for that.";
constexpr const char* kMaidMet = "You have that maid already.";
constexpr const char* kHealthFull = "Your health is full.";

// A type whose quality equals its max_quality has one fixed price. Other types are priced by the
// quality and sub quality of the goods in hand. An unknown type or a missing price row gives 0,
// which does not stop the sale.
int unitSellPrice(const proto::p_goods& g) {
    const auto* item = itemOf(g.m_type_id);
    if (!item) return 0;
    if (item->quality == item->max_quality) return item->sell_price;
    const auto* price = ItemTables::get().prices.GetPriceData({g.m_quality, g.m_sub_quality});
    return price ? price->sell_price : 0;
}

// The first pass checks every line and adds up the price, the second takes the goods. Selling 3
// from a stack of 10 at 5 silver each pays 15 and leaves 7.
std::string sell(const proto::m_bag_sell_tos& request, ItemStore& store, Change& change) {
    // Each amount is checked against the untouched stack, so a repeated id would slip through: two
    // lines of 6 from a stack of 10 both pass on their own.
    if (listsTwice(request.m_sell, [](const auto& line) { return line.m_goods_id; })) return kListedTwice;
    std::int64_t total = 0;
    for (const auto& line : request.m_sell) {
        const auto* g = store.find(line.m_goods_id);
        // The amount must lie between 1 and what is held, so the subtraction in the second pass
        // cannot go below zero.
        if (!g || !store.inCell(g->m_id) || line.m_amount < 1 || line.m_amount > g->m_amount) return kNotHeld;
        if (g->m_sellable != 1) return kNotSellable;
        // The cast widens the price before the multiplication, so a large stack does not overflow
        // an int.
        total += static_cast<std::int64_t>(unitSellPrice(*g)) * line.m_amount;
    }
    for (const auto& line : request.m_sell) {
        auto* g = store.find(line.m_goods_id);
        if (!g) continue;
        g->m_amount -= line.m_amount;
        if (g->m_amount > 0) {
            change.update(*g);
        } else {
            // The id comes from the request and not through g, since g points at the record being
            // removed.
            store.remove(line.m_goods_id);
            change.gone(line.m_goods_id);
        }
    }
    store.silver += total;
    // The change carries the new total of silver, not the amount earned.
    change.money.push_back({kKindSilver, store.silver});
    return {};
}

std::string depotStore(const proto::m_depot_store_tos& request, ItemStore& store, Change& change,
                       proto::m_depot_store_toc& reply) {
    if (listsTwice(request.m_items, [](const auto& item) { return item.m_goods_id; })) return kListedTwice;
    // Every line adds one depot record, whole or split, and nothing is merged into a stack already
    // there. With 48 of 50 cells used, a list of 3 is refused because 51 is more than 50.
    if (static_cast<int>(store.depot.size() + request.m_items.size()) > store.depotCells) return kDepotFull;
    for (const auto& item : request.m_items) {
        const auto* g = store.find(item.m_goods_id);
        if (!g || !store.inCell(g->m_id) || store.isWorn(g->m_id)) return kNotHeld;
    }
    for (const auto& item : request.m_items) {
        auto* g = store.find(item.m_goods_id);
        if (!g) continue;
        // From a stack of 10, an amount of 4 leaves 6 in the bag and puts 4 in the depot. An
        // amount of 0 or less, or of 10 or more, moves the whole stack.
        if (item.m_amount > 0 && item.m_amount < g->m_amount) {
            // Part of a stack: the depot gets a record of its own.
            g->m_amount -= item.m_amount;
            change.update(*g);
            auto part = *g;
            // The rest of the stack keeps the old id, so the part needs a fresh one or two records
            // would share it.
            part.m_id = store.nextId++;
            part.m_amount = item.m_amount;
            store.depot.push_back(part);
            reply.m_goods.push_back(part);
            continue;
        }
        // Copied first, because g points into the store and must not be read after the removal.
        const auto whole = *g;
        store.remove(whole.m_id);
        change.gone(whole.m_id);
        store.depot.push_back(whole);
        reply.m_goods.push_back(whole);
    }
    reply.m_kind = 1;
    return {};
}

// Takes out whole depot records only; the goods keep the id they had in the depot.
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
    if (!store.hasRoom(cellsWanted)) return kBagFull;
    for (const auto& item : request.m_items) {
        // Searched again because each erase shifts the depot. The result needs no check against
        // end: the first pass found every id and none is listed twice.
        const auto found = std::find_if(store.depot.begin(), store.depot.end(),
                                        [&](const auto& g) { return g.m_id == item.m_goods_id; });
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
    // A group of 0 or less means the role's current group.
    const int group = request.m_group > 0 ? request.m_group : store.group;
    // Wearing binds the goods, and taking them off does not undo it.
    g->m_bind = true;
    change.update(*g);
    // Only cells and slots change from here on, not the goods records, so g stays valid down to
    // the reply.
    std::erase(store.cells, g->m_id);
    change.cellsOut.push_back(g->m_id);
    // A slot is known by group and type together, so a group wears at most one piece of each type
    // through this path.
    const auto slot = std::find_if(store.worn.begin(), store.worn.end(),
                                   [&](const auto& e) { return e.m_group == group && e.m_type == g->m_type; });
    if (slot != store.worn.end()) {
        const int old = slot->m_goods_id;
        slot->m_goods_id = g->m_id;
        // Asked after the slot was overwritten, otherwise the old piece would still count as worn
        // here. It gets a cell back only when no other slot holds it.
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
    // A group of 0 or less matches the first slot that holds the goods, whatever its group.
    const auto slot = std::find_if(store.worn.begin(), store.worn.end(), [&](const auto& e) {
        return e.m_goods_id == request.m_goods_id && (request.m_group <= 0 || e.m_group == request.m_group);
    });
    if (slot == store.worn.end()) return kNotHeld;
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

// Reads without saving. When the role is not found, the reply still goes out with its default
// contents.
void depotInfo(Request& r) {
    proto::m_depot_info_toc reply;
    if (const auto role = r.world.role(r.session.roleId)) {
        const auto store = ItemStore::load(*role);
        reply.m_goods = store.depot;
        reply.m_base_grid = store.depotCells;
    }
    r.session.push(reply);
}

bool isHpPotion(int typeId) {
    const auto* item = itemOf(typeId);
    return item != nullptr && item->type == items::kHpPotion;
}

// One goods of the cell is used up; an HP potion heals the role on its map, and stays in the bag while the role's
// health is full.
void useGoods(Request& r) {
    const auto request = requestAs<proto::m_item_use_tos>(r);
    proto::m_item_use_toc reply;
    Change change;
    // The refusal stands unless the update below replaces or clears it, so an update that never
    // runs its callback still ends in a refusal.
    std::string refusal = kNoRole;
    // Asked before the bag is opened: the map's lock is never taken inside the role's.
    const bool healthFull = world_sim::healthFull(r, r.session.roleId);
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        auto* g = store.find(request.m_goods_id);
        if (!g || !store.inCell(g->m_id) || !items::isGoods(g->m_type)) {
            refusal = kNotHeld;
            return;
        }
        // Checked before anything is used up, so a card for a maid the role already has stays in
        // the bag.
        if (ownsMaidOfCard(r, g->m_type_id)) {
            refusal = kMaidMet;
            return;
        }
        if (healthFull && isHpPotion(g->m_type_id)) {
            refusal = kHealthFull;
            return;
        }
        refusal.clear();
        // Kept in the reply because the record may be removed below, while the healing and the
        // maid card still need the type.
        reply.m_type_id = g->m_type_id;
        // A stack of 3 becomes 2 and is reported as updated; a single piece reaches 0 and its
        // record goes.
        if (--g->m_amount > 0) {
            change.update(*g);
        } else {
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
        // Runs only after the role's update has ended, which keeps the lock order described above.
        // itemOf cannot be null here, since isHpPotion has just found the item.
        if (isHpPotion(reply.m_type_id)) world_sim::heal(r, r.session.roleId, itemOf(reply.m_type_id)->effect);
        gainMaidOfCard(r, reply.m_type_id);
    }
    r.session.push(reply);
}

void install(HandlerSet& set) {
    set.on(proto::m_depot_info_tos::kName, depotInfo);
    onStore<proto::m_bag_sell_tos, proto::m_bag_sell_toc, sell>(set);
    onStore<proto::m_depot_store_tos, proto::m_depot_store_toc, depotStore>(set);
    onStore<proto::m_depot_out_tos, proto::m_depot_out_toc, depotOut>(set);
    onStore<proto::m_equip_load_tos, proto::m_equip_load_toc, wear>(set);
    onStore<proto::m_equip_unload_tos, proto::m_equip_unload_toc, takeOff>(set);
    set.on(proto::m_item_use_tos::kName, useGoods);
}

// Built during static initialization with install as its argument, so no other code has to name
// these handlers.
const FeatureHandlers registered(install);

}  // namespace

}  // namespace server::item_actions
