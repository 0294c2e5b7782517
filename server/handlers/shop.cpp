// The shops: the goods of a shop from the server's table with what the role bought of them today, and purchases
// that check the amount, the price line, the bag and the balance, take the money, put the goods in the bag and count
// the purchase against the day's limit; the mystery shop's limits start again at each of its renewal hours. The bag
// and money updates go before the reply.

#include <algorithm>
#include <climits>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "data/table_reader.h"
#include "features/commerce/shop/shop_price.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_tos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_shop_buy_tos.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/shop/p_shop_goods_info.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/family_store.h"
#include "server/handlers/item_store.h"
#include "server/store/schema.h"

namespace server {

namespace {

constexpr const char* kNotForSale = "That is not for sale.";
constexpr const char* kBadAmount = "Choose how many to buy.";
constexpr const char* kSoldOut = "Not enough of it is left today.";
constexpr const char* kPriceChanged = "Its price has changed. Open the shop again.";
constexpr const char* kTooDear = "That costs more than anyone can pay.";
constexpr const char* kBagFull = "Your bag is full.";
constexpr const char* kNoMoney = "You cannot afford that.";
constexpr const char* kNoRole = "Log in first.";
// The most units in one purchase of goods that have no limit; limited goods are bounded by what is
// left of their limit instead.
constexpr int kMaxUnlimited = 200;
constexpr int kMysteryShop = 30001;

const store::FeatureSchema shopTables(
    "shop",
    {
        // 1: what each role bought of each goods on its last day of buying
        "CREATE TABLE shop_bought(role_id INTEGER NOT NULL, shop_id INTEGER NOT NULL, entry_id INTEGER NOT NULL,"
        "                         day INTEGER NOT NULL, bought INTEGER NOT NULL,"
        "                         PRIMARY KEY(role_id, shop_id, entry_id))",
    });

// One row of shop.xml, identified by shop and entry together. A limit of 0 means unlimited, and
// either price line may be absent.
struct ShopGoods {
    int shop_id = 0;
    int entry_id = 0;
    int type_id = 0;
    std::optional<proto::p_shop_currency> price;
    std::optional<proto::p_shop_currency> vipPrice;
    int limit = 0;
};

// Reads a list of currency, base, price mode and step. The last two may be left out and become 0,
// so the values 3,50 give currency 3, base 50, mode 0 and step 0. Fewer than two values count as
// no price line.
std::optional<proto::p_shop_currency> priceLine(const data::XmlRow& row, const char* name) {
    const auto values = row.integers(name);
    if (values.size() < 2) return std::nullopt;
    proto::p_shop_currency line;
    line.m_currency = values[0];
    line.m_base = values[1];
    line.m_price_mode = values.size() > 2 ? values[2] : 0;
    line.m_step = values.size() > 3 ? values[3] : 0;
    return line;
}

// Loaded on the first call and not changed afterwards, so the pointers that findGoods returns into
// this list stay valid. A negative limit is loaded as 0 and so means unlimited.
const std::vector<ShopGoods>& shopGoods() {
    static const std::vector<ShopGoods> goods = [] {
        std::vector<ShopGoods> all;
        data::readDocument("shop.xml", [&](const data::XmlRow& root) {
            for (auto row = root.child("goods"); row.exists(); row = row.next()) {
                all.push_back({.shop_id = row.integer("shop_id"),
                               .entry_id = row.integer("entry_id"),
                               .type_id = row.integer("type_id"),
                               .price = priceLine(row, "price"),
                               .vipPrice = priceLine(row, "vip_price"),
                               .limit = std::max(0, row.integer("limit"))});
            }
        });
        return all;
    }();
    return goods;
}

// The first matching row wins if the table repeats a shop and entry pair; null means that the shop
// does not sell it.
const ShopGoods* findGoods(int shop, int entry) {
    for (const auto& g : shopGoods()) {
        if (g.shop_id == shop && g.entry_id == entry) return &g;
    }
    return nullptr;
}

/// The span a limit counts in: the day, or for the mystery shop the time since its last renewal hour.
std::int64_t spanOf(const ShopGoods& goods, std::int64_t now) {
    // Multiplying by 100 leaves the last two digits for the number of renewals passed, so that
    // each renewal gives a new span within the same day. Ordinary shops keep those digits at 0:
    // day 20000 becomes 2000000.
    const std::int64_t day = commerce_money::dayOf(now);
    if (goods.shop_id != kMysteryShop) return day * 100;
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    int passed = 0;
    // Counts the renewal hours already reached, in whatever order they are listed. With hours 12
    // and 18, the count is 0 at 11:59, 1 from 12:00 and 2 from 18:00, so on day 20000 the span at
    // 13:00 is 2000001.
    for (const int hour : ItemTables::get().config.shopShenmi.refreshtime) passed += local.tm_hour >= hour ? 1 : 0;
    return day * 100 + passed;
}

/// What the role bought of a goods in the current span.
int boughtToday(Request& r, const ShopGoods& goods) {
    store::Transaction tx(r.db());
    auto read = tx.prepare("SELECT day, bought FROM shop_bought WHERE role_id = ? AND shop_id = ? AND entry_id = ?");
    read.bind(1, r.session.roleId).bind(2, goods.shop_id).bind(3, goods.entry_id);
    int bought = 0;
    // The day column holds the value of spanOf, not a plain day number. A row from another span
    // counts as nothing bought, which is how limits start again without any clean-up.
    if (read.step() && read.integer(0) == spanOf(goods, r.world.now())) bought = static_cast<int>(read.integer(1));
    tx.commit();
    return bought;
}

// Stores the total for the current span, not an increment, so the caller adds the new units to the
// old count first. The single row for this role and goods is overwritten, together with its span.
void setBought(Request& r, const ShopGoods& goods, int bought) {
    store::Transaction tx(r.db());
    tx.prepare(
          "INSERT INTO shop_bought(role_id, shop_id, entry_id, day, bought) VALUES(?, ?, ?, ?, ?)"
          " ON CONFLICT(role_id, shop_id, entry_id) DO UPDATE SET day = excluded.day, bought = excluded.bought")
        .bind(1, r.session.roleId)
        .bind(2, goods.shop_id)
        .bind(3, goods.entry_id)
        .bind(4, spanOf(goods, r.world.now()))
        .bind(5, bought)
        .run();
    tx.commit();
}

// For unlimited goods the stock goes out as 0 with m_limited false, so 0 means sold out only when
// m_limited is true. A limit of 10 with 4 bought gives a stock of 6; the floor of 0 covers a limit
// lowered beneath what was already bought.
proto::p_shop_goods_info record(const ShopGoods& goods, int bought) {
    proto::p_shop_goods_info info;
    info.m_shop_id = goods.shop_id;
    info.m_entry_id = goods.entry_id;
    info.m_type_id = goods.type_id;
    if (goods.price) info.m_price = {*goods.price};
    if (goods.vipPrice) info.m_vip_price = {*goods.vipPrice};
    info.m_limited = goods.limit > 0;
    info.m_stock = goods.limit > 0 ? std::max(0, goods.limit - bought) : 0;
    info.m_bought = bought;
    return info;
}

// Counts are looked up for the asking role, so two players can see different stock for the same
// goods. A shop id that the table does not have gets a reply with an empty list.
void allGoods(Request& r) {
    const auto request = requestAs<proto::m_shop_all_goods_tos>(r);
    proto::m_shop_all_goods_toc reply;
    reply.m_shop_id = request.m_shop_id;
    for (const auto& g : shopGoods()) {
        if (g.shop_id == request.m_shop_id) reply.m_goods.push_back(record(g, boughtToday(r, g)));
    }
    r.session.push(reply);
}

void refuse(Request& r, const char* reason) {
    proto::m_shop_buy_toc refused;
    refused.m_succ = false;
    refused.m_reason = reason;
    r.session.push(refused);
}

// Everything that can be checked without changing the role comes first: goods, role, amount, limit
// and price line. Room and payment are settled inside the role update, and the purchase is counted
// only once that has gone through.
void buy(Request& r) {
    const auto request = requestAs<proto::m_shop_buy_tos>(r);
    const auto* goods = findGoods(request.m_shop_id, request.m_entry_id);
    if (goods == nullptr) return refuse(r, kNotForSale);
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse(r, kNoRole);
    const int amount = request.m_amount;
    const int bought = boughtToday(r, *goods);
    if (amount < 1 || (goods->limit == 0 && amount > kMaxUnlimited)) return refuse(r, kBadAmount);
    // With a limit of 10 and 7 bought, 3 more pass and 4 are refused. The difference is compared,
    // rather than a sum, so a huge requested amount cannot overflow.
    if (goods->limit > 0 && amount > goods->limit - bought) return refuse(r, kSoldOut);
    // The line the client priced with must be the one the role may use.
    const bool vip = request.m_use_vip_price == 1;
    const auto& line = vip ? goods->vipPrice : goods->price;
    // A role of VIP level 0 may not buy by the VIP line, even if the goods have one.
    if (vip && commerce_money::vipLevel(*role) == 0) return refuse(r, kPriceChanged);
    std::int64_t total = 0;
    int kind = 0;
    if (line) {
        // The client's currency is only compared with the table's line; the amount to pay is
        // worked out here from that line and is not taken from the request.
        if (line->m_currency != request.m_currency) return refuse(r, kPriceChanged);
        kind = line->m_currency;
        // The units already bought in this span go into the calculation beside the amount, so the
        // count must be read before pricing.
        total = commerce::totalPrice(commerce::priceRule(*line), bought, amount);
        // The largest accepted total is INT_MAX - 1. Refusing here comes before the role update,
        // so no money has moved yet.
        if (total >= INT_MAX || total < 0) return refuse(r, kTooDear);
    } else if (request.m_currency != 0 || vip) {
        return refuse(r, kPriceChanged);
    }
    const char* refusal = nullptr;
    BagChange change;
    ItemStore before, after;
    r.world.updateRole(r.session.roleId, [&](Role& saved) {
        auto s = ItemStore::load(saved);
        before = s;
        if (!s.hasRoom(s.cellsFor(goods->type_id, amount))) {
            refusal = kBagFull;
            return;
        }
        // The family contribution is kept by the family, not by the role's store.
        const bool paid = kind == family_store::kContributionKind
                              ? family_store::holdsContribution(r, r.session.roleId, total)
                              : commerce_money::pay(s, kind, total);
        // Payment works on the loaded copy, and this return skips the save, so a failed payment
        // leaves the role's stored bag and money alone.
        if (!paid) {
            refusal = kNoMoney;
            return;
        }
        commerce_money::noteGranted(change, s.grant(goods->type_id, amount), before);
        s.save(saved);
        after = s;
    });
    if (refusal != nullptr) return refuse(r, refusal);
    // Inside the update the contribution was only checked. It is taken here, after the goods were
    // granted and saved, so a full bag or a short balance costs the role none of it.
    if (kind == family_store::kContributionKind) family_store::takeContribution(r, r.session.roleId, total);
    setBought(r, *goods, bought + amount);
    commerce_money::pushPurse(r.session, change, before, after);
    proto::m_shop_buy_toc reply;
    reply.m_succ = true;
    reply.m_shop_id = goods->shop_id;
    reply.m_entry_id = goods->entry_id;
    reply.m_amount = amount;
    r.session.push(reply);
}

void install(HandlerSet& set) {
    set.on(proto::m_shop_all_goods_tos::kName, allGoods);
    set.on(proto::m_shop_buy_tos::kName, buy);
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
