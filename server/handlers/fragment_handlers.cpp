// The fragment requests: equipment composed from its fragments, broken down into them, or split into other goods.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "features/items/item_types.h"
#include "protocol/messages/items/m_pieces_compose_toc.h"
#include "protocol/messages/items/m_pieces_compose_tos.h"
#include "protocol/messages/items/m_pieces_decompose_toc.h"
#include "protocol/messages/items/m_pieces_decompose_tos.h"
#include "protocol/messages/items/m_pieces_split_toc.h"
#include "protocol/messages/items/m_pieces_split_tos.h"
#include "server/handlers/item_actions.h"

namespace server::item_actions {

namespace {

// Turns fragments into equipment and equipment back into fragments or other goods, working on the
// role's ItemStore and recording each gain and loss in a Change. Each handler returns an empty
// string on success or the refusal text, and makes its checks before it takes any goods. Composing
// and breaking down read the same recipe table in opposite directions. At the end the three
// handlers are bound to their request and reply messages.
constexpr const char* kNoRecipe = "That cannot be made from fragments.";
constexpr const char* kNoFragments = "Not enough fragments.";
constexpr const char* kCannotBreak = "That item cannot be broken down.";

std::string compose(const proto::m_pieces_compose_tos& request, ItemStore& store, Change& change) {
    const data::XPieceComposeData* recipe = nullptr;
    for (const auto& [typeId, entry] : ItemTables::get().compose.all()) {
        if (entry.compair_equip_id == request.m_equip_type_id) recipe = &entry;
    }
    if (!recipe) return kNoRecipe;
    // Universal fragments stand in for the recipe's own up to its limit. With 50 needed, a limit
    // of 10 and 15 requested, 10 universal and 40 ordinary ones are used; a negative request
    // counts as 0.
    const int universal = std::clamp(request.m_amount, 0, recipe->enuse_master_num);
    const int fragments = std::max(0, recipe->need_piece_num - universal);
    if (store.held(recipe->type_id) < fragments || store.held(items::kUniversalFragmentTypeId) < universal) {
        return kNoFragments;
    }
    // Room is asked for while the fragments still lie in the bag, so cells they would free do not
    // count.
    if (!store.hasRoom()) return kBagFull;
    // Payment is the last step that can refuse, so missing fragments or a full bag cost no silver.
    if (auto refused = payMoney(store, change, recipe->silver); !refused.empty()) return refused;
    for (const auto& [typeId, count] :
         {std::pair{recipe->type_id, fragments}, std::pair{items::kUniversalFragmentTypeId, universal}}) {
        takeStacks(store, change, typeId, count);
    }
    // Copied after the fragments are taken, so the comparison state differs from the store only by
    // the grant.
    const auto before = store;
    change.granted(store.grant(recipe->compair_equip_id, 1), before);
    return {};
}

// Searches the recipes backwards, from equipment to the fragment that keys its entry. Equipment
// without a recipe yields universal fragments.
int fragmentOf(int equipTypeId) {
    for (const auto& [typeId, entry] : ItemTables::get().compose.all()) {
        if (entry.compair_equip_id == equipTypeId) return typeId;
    }
    return items::kUniversalFragmentTypeId;
}

// The first pass checks every piece and notes its gain before anything is removed, so one bad id
// leaves the whole list untouched. A repeated id is refused because it would pass that check twice
// and earn its fragments twice.
std::string decompose(const proto::m_pieces_decompose_tos& request, ItemStore& store, Change& change) {
    if (listsTwice(request.m_goods_ids, [](int id) { return id; })) return kListedTwice;
    std::vector<std::pair<int, int>> gains;
    for (const int id : request.m_goods_ids) {
        const auto* g = store.find(id);
        if (!g || !store.inCell(id) || store.isWorn(id)) return kNotHeld;
        const auto* entry =
            ItemTables::get().resolve.getPieceResolveData({g->m_type_id, g->m_quality, g->m_sub_quality});
        if (!entry) return kCannotBreak;
        gains.push_back({fragmentOf(g->m_type_id), entry->resolve_num});
    }
    // All pieces leave before the first grant, so their cells are already free when the fragments
    // arrive.
    for (const int id : request.m_goods_ids) {
        store.remove(id);
        change.gone(id);
    }
    for (const auto& [typeId, amount] : gains) {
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
    // A copy, because g points into the store and the piece is removed before its type is read
    // again below.
    const auto source = *g;
    int cellsWanted = -1;  // the split piece frees its own
    for (const auto& group : entry->split_goods) {
        // Type 0 in the table means the same type as the piece being split.
        const int typeId = group.type_id == 0 ? source.m_type_id : group.type_id;
        const auto* item = itemOf(typeId);
        // Equipment needs a cell for each piece, other goods one for the group: 3 pieces of
        // equipment and 20 of a material give -1 + 3 + 1 = 3.
        cellsWanted += item && items::isEquipment(item->type) ? group.amount : 1;
    }
    if (!store.hasRoom(cellsWanted)) return kBagFull;
    store.remove(source.m_id);
    change.gone(source.m_id);
    for (const auto& group : entry->split_goods) {
        const int typeId = group.type_id == 0 ? source.m_type_id : group.type_id;
        const auto before = store;
        auto granted = store.grant(typeId, group.amount);
        const auto* item = itemOf(typeId);
        if (item && items::isEquipment(item->type)) {
            for (auto& piece : granted) {
                // The granted entries are separate from the held goods, so the stored piece is
                // changed first and then copied back for the Change to report its final values.
                auto* held = store.find(piece.m_id);
                held->m_quality = group.quality;
                held->m_sub_quality = group.sub_quality;
                held->m_level = std::max(1, group.level);
                // Runs after quality and level are set, so that the score is worked out from the
                // new values.
                rescore(*held);
                piece = *held;
            }
        }
        change.granted(granted, before);
    }
    return {};
}

void install(HandlerSet& set) {
    onStore<proto::m_pieces_compose_tos, proto::m_pieces_compose_toc, compose>(set);
    onStore<proto::m_pieces_decompose_tos, proto::m_pieces_decompose_toc, decompose>(set);
    onStore<proto::m_pieces_split_tos, proto::m_pieces_split_toc, split>(set);
}

// Constructing this object during static initialisation hands over install, which nothing here
// calls directly.
const FeatureHandlers registered(install);

}  // namespace

}  // namespace server::item_actions
