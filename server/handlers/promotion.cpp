// The mall's promotions on their clock: each offer runs for a period (a whole number of hours from midnight UTC of
// the epoch's first day) and ends with it; the next period offers the same units again. A role buys at most the
// offer's units in a period, for gold alone.

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "data/table_reader.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_buy_tos.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_promotion_info_tos.h"
#include "protocol/messages/shop/p_promotion_goods_info.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/store/schema.h"

namespace server {

namespace {

constexpr const char* kNotOffered = "That offer has ended.";
constexpr const char* kBadAmount = "Not that many are left.";
constexpr const char* kNoGold = "Not enough gold.";
constexpr const char* kBagFull = "Your bag is full.";
constexpr const char* kNoRole = "Log in first.";

const store::FeatureSchema promotionTables(
    "promotion",
    {
        // 1: the units each role bought of an offer in its current period
        "CREATE TABLE promotion_bought(role_id INTEGER NOT NULL, offer_id INTEGER NOT NULL, period INTEGER NOT NULL,"
        "                              bought INTEGER NOT NULL, PRIMARY KEY(role_id, offer_id))",
    });

// One row of promotion.xml. The stock is counted separately for each role, so one role's purchases
// do not reduce what another may buy.
struct Offer {
    int id = 0;
    int typeId = 0;
    int stock = 0;
    int listPrice = 0;
    int price = 0;
    int badge = 0;
    // In seconds, converted from the table's hours. Loading keeps it at 3600 or more, so dividing
    // the time by it cannot divide by zero.
    std::int64_t period = 3600;
};

// The table is read on the first call and kept unchanged until the process ends, so an iterator
// into it stays valid throughout a purchase. A negative stock or price is loaded as 0.
const std::vector<Offer>& offers() {
    static const std::vector<Offer> all = [] {
        std::vector<Offer> list;
        data::readDocument("promotion.xml", [&](const data::XmlRow& root) {
            for (auto row = root.child("promotion"); row.exists(); row = row.next()) {
                list.push_back({.id = row.integer("id"),
                                .typeId = row.integer("type_id"),
                                .stock = std::max(0, row.integer("stock")),
                                .listPrice = row.integer("list_price"),
                                .price = std::max(0, row.integer("price")),
                                .badge = row.integer("badge"),
                                .period = std::max<std::int64_t>(1, row.integer("period_hours")) * 3600});
            }
        });
        return list;
    }();
    return all;
}

// Units this role bought of the offer in the given period. A row left from another period counts
// as 0, which is why nothing has to clear the table when a period ends.
int bought(Request& r, const Offer& offer, std::int64_t period) {
    store::Transaction tx(r.db());
    auto read = tx.prepare("SELECT period, bought FROM promotion_bought WHERE role_id = ? AND offer_id = ?");
    read.bind(1, r.session.roleId).bind(2, offer.id);
    int count = 0;
    if (read.step() && read.integer(0) == period) count = static_cast<int>(read.integer(1));
    tx.commit();
    return count;
}

void info(Request& r) {
    const auto now = r.world.now();
    proto::m_promotion_info_toc reply;
    for (const auto& offer : offers()) {
        // Whole periods since the epoch. With a period of 7200 seconds, a time of 10000 falls in
        // period 1, whose end is sent as (1 + 1) * 7200 = 14400.
        const auto period = now / offer.period;
        proto::p_promotion_goods_info line;
        line.m_entry_id = offer.id;
        line.m_type_id = offer.typeId;
        // What is left for this role. The floor of 0 matters when the table's stock is now lower
        // than what the role already bought in this period.
        line.m_stock = std::max(0, offer.stock - bought(r, offer, period));
        line.m_badge = offer.badge;
        line.m_list_price = offer.listPrice;
        line.m_price = offer.price;
        line.m_end_time = static_cast<int>((period + 1) * offer.period);
        reply.m_goods.push_back(line);
    }
    r.session.push(reply);
}

void refuse(Request& r, const char* reason) {
    proto::m_promotion_buy_toc refused;
    refused.m_succ = false;
    refused.m_reason = reason;
    r.session.push(refused);
}

// The offer and the amount are checked first; room, gold and the grant are then handled inside one
// role update. Only when that succeeds is the purchase counted, and the purse goes out before the
// reply.
void buy(Request& r) {
    const auto request = requestAs<proto::m_promotion_buy_tos>(r);
    const auto it =
        std::find_if(offers().begin(), offers().end(), [&](const auto& o) { return o.id == request.m_entry_id; });
    if (it == offers().end()) return refuse(r, kNotOffered);
    const auto period = r.world.now() / it->period;
    const int already = bought(r, *it, period);
    const int amount = request.m_amount;
    // With a stock of 5 and 3 already bought, 2 passes and 3 is refused. Comparing against the
    // difference avoids adding a client's number to the count, which could overflow for a huge
    // amount.
    if (amount < 1 || amount > it->stock - already) return refuse(r, kBadAmount);
    // Widened before multiplying: a price of 50000 times 50000 units would not fit in an int.
    const std::int64_t total = static_cast<std::int64_t>(it->price) * amount;
    // Stays at this reason if the update never runs its callback; the callback clears it to null
    // only after saving.
    const char* refusal = kNoRole;
    BagChange change;
    ItemStore before, after;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto s = ItemStore::load(role);
        before = s;
        // Room and gold are both checked before the store is changed, and each early return skips
        // the save, so a refusal leaves the role's bag and gold as they were.
        if (!s.hasRoom(s.cellsFor(it->typeId, amount))) {
            refusal = kBagFull;
            return;
        }
        // Promotions take gold alone.
        if (s.gold < total) {
            refusal = kNoGold;
            return;
        }
        s.gold -= total;
        commerce_money::noteGranted(change, s.grant(it->typeId, amount), before);
        s.save(role);
        after = s;
        refusal = nullptr;
    });
    if (refusal != nullptr) return refuse(r, refusal);
    store::Transaction tx(r.db());
    // The key holds no period, so a role has one row for each offer and a purchase in a new period
    // overwrites the old one. The count restarts by itself, because the units already bought were
    // read as 0 for the new period.
    tx.prepare(
          "INSERT INTO promotion_bought(role_id, offer_id, period, bought) VALUES(?, ?, ?, ?)"
          " ON CONFLICT(role_id, offer_id) DO UPDATE SET period = excluded.period, bought = excluded.bought")
        .bind(1, r.session.roleId)
        .bind(2, it->id)
        .bind(3, period)
        .bind(4, already + amount)
        .run();
    tx.commit();
    commerce_money::pushPurse(r.session, change, before, after);
    r.session.push(proto::m_promotion_buy_toc{});
}

void install(HandlerSet& set) {
    set.on(proto::m_promotion_info_tos::kName, info);
    set.on(proto::m_promotion_buy_tos::kName, buy);
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
