#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/game_server.h"
#include "server/core/handlers.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"

// What the item, bag, depot, equipment and fragment requests share. Each checks what the role holds and can afford,
// refuses with a reason otherwise, and sends the goods, bag and money updates before its reply, since the client's
// screens read the bag again when the reply comes.

namespace server::item_actions {

// Reasons shown to the player.
inline constexpr const char* kNotHeld = "That item is not in your bag.";
inline constexpr const char* kBagFull = "Your bag is full.";
inline constexpr const char* kNoSilver = "Not enough silver.";
inline constexpr const char* kNoGold = "Not enough gold.";
inline constexpr const char* kMissingMaterials = "Some materials are missing.";
inline constexpr const char* kNoRole = "Log in first.";
inline constexpr const char* kListedTwice = "An item is listed twice.";

// Attribute kinds of m_role2_attr_change_toc for the money.
inline constexpr int kKindGold = 35;
inline constexpr int kKindSilver = 37;

struct Change : BagChange {
    std::vector<std::pair<int, std::int64_t>> money;

    void update(const proto::p_goods& g) {
        std::erase_if(changed, [&](const auto& c) { return c.m_id == g.m_id; });
        changed.push_back(g);
    }
    void gone(int id) {
        std::erase_if(changed, [&](const auto& c) { return c.m_id == id; });
        deleted.push_back(id);
        cellsOut.push_back(id);
    }
    void granted(const std::vector<proto::p_goods>& list, const ItemStore& before) {
        for (const auto& g : list) {
            const bool wasInCell = std::find(before.cells.begin(), before.cells.end(), g.m_id) != before.cells.end();
            update(g);
            if (!wasInCell) cellsIn.push_back(g.m_id);
        }
    }
};

/// Sends the goods, bag and money updates of the change.
void pushChange(Request& r, const Change& change);

// Runs an action on the role's goods: a refusal (a reason) changes nothing and answers with the flag false; else
// the store is saved and the updates go out before the reply.
template <class Reply>
void act(Request& r, const std::function<std::string(ItemStore&, Change&, Reply&)>& action) {
    Reply reply;
    Change change;
    std::string refusal = kNoRole;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        refusal = action(store, change, reply);
        if (refusal.empty()) store.save(role);
    });
    if (!refusal.empty()) {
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
        if (!seen.insert(idOf(entry)).second) return true;
    }
    return false;
}

const data::XItemData* itemOf(int typeId);
/// The equipment's fighting score again, after a change to it.
void rescore(proto::p_goods& g);
/// Takes silver and gold from the store; the reason when it holds too little.
std::string payMoney(ItemStore& store, Change& change, std::int64_t silver, std::int64_t gold = 0);
/// Takes that many goods of the type from the stacks that hold it (held already).
void takeStacks(ItemStore& store, Change& change, int typeId, int count);

// The handler of a request whose whole work is a rule over the role's store; the rule may fill in the reply.
template <class Tos, class Toc, auto rule>
void onStore(HandlerSet& set) {
    set.on(Tos::kName, [](Request& r) {
        const auto request = requestAs<Tos>(r);
        act<Toc>(r, [&](ItemStore& s, Change& c, [[maybe_unused]] Toc& reply) {
            if constexpr (std::is_invocable_v<decltype(rule), const Tos&, ItemStore&, Change&, Toc&>) {
                return rule(request, s, c, reply);
            } else {
                return rule(request, s, c);
            }
        });
    });
}

}  // namespace server::item_actions
