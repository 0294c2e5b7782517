/*
 * Checks and takes payments on an ItemStore in memory, then tells clients the resulting totals and
 * goods. Paying neither saves the store nor sends anything: the caller keeps a copy from before
 * the change, saves the store, and hands both states to the push functions. The VIP part derives a
 * level and a client record from values kept on the role, against a table loaded once.
 */
#include "server/handlers/commerce_money.h"

#include <algorithm>
#include <ctime>
#include <sstream>

#include "data/escort_vip_tables.h"
#include "protocol/messages/growth/p_role_vip.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/game_server.h"
#include "server/core/world.h"

namespace server::commerce_money {

namespace {

// Currency kinds as a payment names them; they differ from the kKind attribute numbers sent to the
// client, so silver is 1 here and 37 there.
constexpr int kSilver = 1;
constexpr int kGold = 2;
constexpr int kBoundGold = 4;
constexpr int kDovrak = 5;

proto::m_role2_attr_change_toc moneyChange(int roleId, int kind, std::int64_t total) {
    proto::m_role2_attr_change_toc money;
    money.m_role_id = roleId;
    proto::p_role_attr_change line;
    line.m_type = kind;
    line.m_value = static_cast<double>(total);
    money.m_changes.push_back(line);
    return money;
}

const data::XVipXml& vipTable() {
    // Loaded on the first call and shared by later ones; the language makes this initialisation
    // run once even with several threads.
    static const data::XVipXml table = [] {
        data::XVipXml t;
        t.loadXml();
        return t;
    }();
    return table;
}

}  // namespace

bool holds(const ItemStore& store, int kind, std::int64_t total) {
    // A negative total is refused, since subtracting it in pay would add money.
    if (total < 0) return false;
    if (kind == kSilver) return store.silver >= total;
    // Both gold kinds can draw on either purse, so their sum decides; pay differs only in which
    // one it empties first.
    if (kind == kGold || kind == kBoundGold) return store.gold + store.goldBind >= total;
    if (kind == kDovrak) return store.dovrak >= total;
    return total == 0;
}

bool pay(ItemStore& store, int kind, std::int64_t total) {
    if (!holds(store, kind, total)) return false;
    if (kind == kSilver) {
        store.silver -= total;
    } else if (kind == kGold) {
        // With 30 gold and 50 bound gold, a total of 70 takes 30 and then 40, leaving 0 and 10.
        // The holds check keeps the second subtraction from going below zero.
        const auto fromGold = std::min(store.gold, total);
        store.gold -= fromGold;
        store.goldBind -= total - fromGold;
    } else if (kind == kBoundGold) {
        const auto fromBound = std::min(store.goldBind, total);
        store.goldBind -= fromBound;
        store.gold -= total - fromBound;
    } else if (kind == kDovrak) {
        store.dovrak -= total;
    }
    return true;
}

void noteGranted(BagChange& change, const std::vector<proto::p_goods>& granted, const ItemStore& before) {
    for (const auto& g : granted) {
        // An earlier record of the same goods is replaced, so the client gets one entry with the
        // latest state.
        std::erase_if(change.changed, [&](const auto& c) { return c.m_id == g.m_id; });
        change.changed.push_back(g);
        // Goods that already had a cell, such as a stack that grew, are only changed; those new to
        // the cells are also listed as entering.
        if (std::find(before.cells.begin(), before.cells.end(), g.m_id) == before.cells.end()) {
            change.cellsIn.push_back(g.m_id);
        }
    }
}

void pushMoney(Session& session, int kind, std::int64_t total) {
    session.push(moneyChange(session.roleId, kind, total));
}

void pushMoney(Request& r, int session, int roleId, int kind, std::int64_t total) {
    if (session == r.session.id()) return r.session.push(moneyChange(roleId, kind, total));
    // Without a server or with session 0 the update is dropped silently.
    if (r.server != nullptr && session != 0) r.server->push(moneyChange(roleId, kind, total), session);
}

void pushPurse(Session& session, const BagChange& change, const ItemStore& before, const ItemStore& after) {
    // The dovrak raises no money event of its own on the client.
    if (before.dovrak != after.dovrak) pushMoney(session, kKindDovrak, after.dovrak);
    change.push(session);
    proto::m_role2_attr_change_toc money;
    money.m_role_id = session.roleId;
    for (const auto& [kind, was, now] :
         {std::tuple{kKindGold, before.gold, after.gold}, std::tuple{kKindGoldBind, before.goldBind, after.goldBind},
          std::tuple{kKindSilver, before.silver, after.silver}}) {
        // Changed kinds share one message carrying new totals, not differences: gold going from
        // 100 to 70 sends 70.
        if (was == now) continue;
        proto::p_role_attr_change line;
        line.m_type = kind;
        line.m_value = static_cast<double>(now);
        money.m_changes.push_back(line);
    }
    if (!money.m_changes.empty()) session.push(money);
}

int vipLevel(const Role& role) {
    const auto gold = role.number(kRechargedKey);
    int level = 0;
    for (const auto& [lv, vip] : vipTable().all()) {
        // Rows with level or threshold 0 or below are skipped, and taking the maximum makes the
        // table's order irrelevant.
        if (lv > 0 && vip.max_gold > 0 && gold >= vip.max_gold) level = std::max(level, lv);
    }
    return level;
}

proto::p_role_vip vipRecord(const Role& role) {
    proto::p_role_vip vip;
    vip.m_field1 = role.id;
    // The total is capped to fit the int field; the level below is still worked out from the
    // uncapped amount.
    vip.m_total_gold = static_cast<int>(std::min<std::int64_t>(role.number(kRechargedKey), INT32_MAX));
    vip.m_vip_level = vipLevel(role);
    const auto it = role.texts.find(kRewardedKey);
    if (it != role.texts.end()) {
        std::istringstream in(it->second);
        // The levels are stored as numbers separated by whitespace; reading stops at the first
        // thing that is not a number.
        for (int level; in >> level;) vip.m_rewarded_levels.push_back(level);
    }
    return vip;
}

std::int64_t dayOf(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    // Year times 1000 plus the day of the year from 0: 31 December 2024 gives 2024365 and the next
    // day 2025000. Values grow with the date but jump at new year, so their difference is not a
    // count of days.
    return (local.tm_year + 1900) * 1000LL + local.tm_yday;
}

}  // namespace server::commerce_money
