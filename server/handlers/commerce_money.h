#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/messages/growth/p_role_vip.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/handlers.h"
#include "server/handlers/item_store.h"

// What the shops, the stalls and recharge share on the server: paying in a currency from a role's store, the money
// and goods updates a purchase sends, the role's VIP level from the gold it recharged, and the day a limit counts in.

namespace server {

struct Role;

namespace commerce_money {

/// Attribute kinds of m_role2_attr_change_toc for the money.
inline constexpr int kKindGold = 35;
inline constexpr int kKindGoldBind = 36;
inline constexpr int kKindSilver = 37;
inline constexpr int kKindDovrak = 43;

inline constexpr const char* kRechargedKey = "vip.total_gold";
inline constexpr const char* kRewardedKey = "vip.rewarded";

/// Takes a total in a currency kind (1 silver; 2 gold, then bound gold; 4 bound gold, then gold; 5 dovrak); false,
/// and nothing taken, when the store holds less or the kind is not taken.
bool pay(ItemStore& store, int kind, std::int64_t total);
/// Whether the store holds a total in a currency kind.
bool holds(const ItemStore& store, int kind, std::int64_t total);

/// Tells the session's role the new total of one money kind.
void pushMoney(Session& session, int kind, std::int64_t total);
/// The same for a role that another client plays, by its session id, from a request of someone else's.
void pushMoney(Request& r, int session, int roleId, int kind, std::int64_t total);

/// Sends the bag change and the changed money amounts of the store to the session. A change of dovrak goes first,
/// so that the bag change that follows redraws the screens that show it.
void pushPurse(Session& session, const BagChange& change, const ItemStore& before, const ItemStore& after);

/// The goods granted, as a bag change against the store before.
void noteGranted(BagChange& change, const std::vector<proto::p_goods>& granted, const ItemStore& before);

/// The VIP level of a role: the highest level of the VIP table whose threshold its recharged gold reaches.
int vipLevel(const Role& role);
/// The VIP record the client keeps: level, recharged gold and the levels whose reward was collected.
proto::p_role_vip vipRecord(const Role& role);

/// Collects a VIP level's reward (levels from 1; the next-day reward answers level 0 of the same request).
void collectVipReward(Request& r, int level);

/// The local day number of a server time, from which daily limits count.
std::int64_t dayOf(std::int64_t seconds);

}  // namespace commerce_money
}  // namespace server
