// The helpers of the item requests: the updates of a change, prices paid from the store and the equipment's score.

#include "server/handlers/item_actions.h"

#include "features/items/bag_cache.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace server::item_actions {

// Spends money and stacks from a role's store while recording in a Change what the client must
// hear about. The payment and stack helpers edit both together, and pushChange later sends goods
// and bag first, then one message with new money totals, skipped when no money moved. Callers pay
// before taking stacks, since only the payment can refuse.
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

const data::XItemData* itemOf(int typeId) {
    return ItemTables::get().items.getData(typeId);
}

void rescore(proto::p_goods& g) {
    g.m_score = items::XBagCache::GetEquipZhandouli(g);
}

// Both balances are checked before either is touched, so a refusal leaves store and change as they
// were. An amount of 0 adds no money line.
std::string payMoney(ItemStore& store, Change& change, std::int64_t silver, std::int64_t gold) {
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

// A stack that shrinks is reported with its new record, an emptied one as gone.
void takeStacks(ItemStore& store, Change& change, int typeId, int count) {
    std::vector<proto::p_goods> changed;
    std::vector<int> removed;
    store.take(typeId, count, changed, removed);
    for (const auto& g : changed) change.update(g);
    for (const int id : removed) change.gone(id);
}

}  // namespace server::item_actions
