// Recharge: the order service that the payment choice posts its signed order to ("/pay_welk.jsp" below the
// configured order address), the partners' notice that an order was paid, which credits its gold once and only
// once per order id, and the game requests of the recharge screens: the offers bought, a month card's daily gold and
// the VIP levels' rewards. The signing key is the deployment's own and is never written anywhere. A role holds a few
// unpaid orders at a time, and an unpaid order is deleted a day after it was placed.

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "data/escort_vip_tables.h"
#include "data/iap_table.h"
#include "features/commerce/recharge/order_request.h"
#include "features/commerce/recharge/recharge_rules.h"
#include "protocol/messages/growth/m_vip_active_toc.h"
#include "protocol/messages/growth/m_vip_get_gold_toc.h"
#include "protocol/messages/growth/m_vip_get_gold_tos.h"
#include "protocol/messages/growth/m_vip_get_reward_toc.h"
#include "protocol/messages/growth/m_vip_pay_count_toc.h"
#include "protocol/messages/growth/m_vip_pay_count_tos.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_pay_count.h"
#include "server/core/game_server.h"
#include "server/core/local_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/web_features.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/login_keys.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr int kWeChatCents = 100;
/// The unpaid orders a role holds at a time: an order counts as open for an hour, which a payment takes at most;
/// beyond them the order service is busy for the role. An unpaid order is kept a day, for a partner's late notice,
/// then deleted.
constexpr std::int64_t kOpenOrders = 5;
constexpr std::int64_t kOrderOpenSeconds = 3600;
constexpr std::int64_t kUnpaidOrderSeconds = kDay;
constexpr const char* kNoCard = "That month card is not running.";
constexpr const char* kCollected = "Today's gold is collected already.";
constexpr const char* kLocked = "Reach that VIP level first.";
constexpr const char* kTaken = "That reward is collected already.";
constexpr const char* kBagFull = "Your bag is full.";
constexpr const char* kNoRole = "Log in first.";

const store::FeatureSchema paymentTables(
    "payment",
    {
        // 1: the orders the order service issued, and whether the partner's notice credited them
        "CREATE TABLE pay_orders(order_id TEXT PRIMARY KEY, role_id INTEGER NOT NULL, offer_id INTEGER NOT NULL,"
        "                        offer_type INTEGER NOT NULL, money INTEGER NOT NULL, pay_type TEXT NOT NULL,"
        "                        created INTEGER NOT NULL, credited INTEGER NOT NULL DEFAULT 0)",
        // 2: the day on which a month card's gold was last collected
        "CREATE TABLE pay_card_collected(role_id INTEGER NOT NULL, offer_id INTEGER NOT NULL, day INTEGER NOT NULL,"
        "                                PRIMARY KEY(role_id, offer_id))",
        // 3: when an order was paid (a month card runs from then), and whether it was credited as plain gold, its
        //    offer being closed by then (a once-only offer paid twice)
        "ALTER TABLE pay_orders ADD COLUMN paid INTEGER;"
        "ALTER TABLE pay_orders ADD COLUMN plain INTEGER NOT NULL DEFAULT 0",
        // 4: the unpaid orders, by role and by age, counted and deleted as new ones come
        "CREATE INDEX pay_orders_open ON pay_orders(role_id, credited, created);"
        "CREATE INDEX pay_orders_unpaid ON pay_orders(credited, created)",
    });

const data::XIAPXml& offers() {
    static const data::XIAPXml table = [] {
        data::XIAPXml t;
        t.loadXml();
        return t;
    }();
    return table;
}

const data::XVipXml& vipTable() {
    static const data::XVipXml table = [] {
        data::XVipXml t;
        t.loadXml();
        return t;
    }();
    return table;
}

std::string param(const WebRequest& r, const char* name) {
    const auto it = r.params.find(name);
    return it == r.params.end() ? std::string{} : it->second;
}

WebReply json(const std::string& body) {
    return {200, "application/json", body};
}

std::tm localOf(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

/// The credited purchases of a role, as the recharge page reads them: per offer the count and the last time.
std::vector<proto::p_pay_count> payCounts(store::Database& db, int roleId, std::int64_t now) {
    store::Transaction tx(db);
    auto read = tx.prepare(
        "SELECT offer_id, COUNT(*), MAX(COALESCE(paid, created)) FROM pay_orders"
        " WHERE role_id = ? AND credited = 1 AND plain = 0 GROUP BY offer_id");
    read.bind(1, roleId);
    std::vector<proto::p_pay_count> counts;
    while (read.step()) {
        proto::p_pay_count c;
        c.m_offer_id = static_cast<int>(read.integer(0));
        c.m_count = static_cast<int>(read.integer(1));
        c.m_time = static_cast<int>(read.integer(2));
        c.m_can_collect = true;
        counts.push_back(c);
    }
    for (auto& c : counts) {
        auto collected = tx.prepare("SELECT day FROM pay_card_collected WHERE role_id = ? AND offer_id = ?");
        collected.bind(1, roleId).bind(2, c.m_offer_id);
        if (collected.step() && collected.integer(0) == commerce_money::dayOf(now)) c.m_can_collect = false;
    }
    tx.commit();
    return counts;
}

/// The offer of that id when the recharge page offers it to the role now: an ordinary offer while its limit
/// allows, a month card while it does not run.
std::optional<data::XIAPKey> openOffer(store::Database& db, int roleId, int offerId, std::int64_t now) {
    const auto listing = commerce::rechargeListing(offers().all(), payCounts(db, roleId, now), now, localOf);
    for (int i = 0; i < 2; ++i) {
        if (!listing.hasCard[i] || listing.cards[i].key.id != offerId) continue;
        const auto& card = listing.cards[i];
        const auto* offer = offers().getIAPData(card.key);
        const auto state = commerce::monthCardState(card.record.time, offer->day, card.record.canCollect, now);
        if (state.kind != commerce::MonthCardState::Kind::Active) return card.key;
    }
    for (const auto& row : listing.rows) {
        if (row.key.id == offerId) return row.key;
    }
    return std::nullopt;
}

std::string newOrderId() {
    static std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id = "MW";
    for (int i = 0; i < 16; ++i) id += "0123456789ABCDEF"[digit(device)];
    return id;
}

/// The session a role plays on now; 0 when it is not in the world.
int sessionOf(World& world, int roleId) {
    auto& w = world_sim::mapWorld(world);
    std::lock_guard lock(w.mutex);
    const auto it = w.players.find(roleId);
    return it == w.players.end() ? 0 : it->second.session;
}

WebReply placeOrder(LocalServer& local, const WebRequest& r) {
    commerce::PaymentFacts facts{.signingKey = local.settings().signingKey,
                                 .gameName = param(r, "p_name"),
                                 .serverId = param(r, "p_region"),
                                 .userId = param(r, "uid"),
                                 .account = param(r, "account"),
                                 .gameAccount = param(r, "gid")};
    const std::string payType = param(r, "p_type");
    const std::string payTime = param(r, "pay_time");
    const int money = std::atoi(param(r, "money").c_str());
    const int offerId = std::atoi(param(r, "offer").c_str());
    if (facts.signingKey.empty() || param(r, "status") != "0" ||
        !sameSecret(param(r, "sgin"), commerce::orderSignature(facts, payType, payTime, money)) ||
        std::to_string(money) != param(r, "money")) {
        return json(R"({"succ":"0"})");
    }
    if (payType != commerce::kPayTypeAlipay && payType != commerce::kPayTypeWeChat) return json(R"({"succ":"0"})");
    // The subject names the role: server, role id and game account.
    const std::string subject = param(r, "subject");
    const auto parts = subject.find("@@@mosk@@@");
    const auto first = subject.find("@@@");
    if (parts == std::string::npos || first == std::string::npos || first >= parts) return json(R"({"succ":"3"})");
    const int roleId = std::atoi(subject.substr(first + 3, parts - first - 3).c_str());
    const auto role = local.world().role(roleId);
    if (!role || role->account != facts.account || subject.substr(parts + 10) != facts.gameAccount) {
        return json(R"({"succ":"3"})");
    }
    auto& db = local.world().database();
    const auto now = local.world().now();
    // The order is for the offer it names, at that offer's price: offers may share a price.
    const auto key = openOffer(db, roleId, offerId, now);
    if (!key || std::to_string(offerId) != param(r, "offer") || offers().getIAPData(*key)->money != money) {
        return json(R"({"succ":"3"})");
    }
    const std::string orderId = newOrderId();
    try {
        store::Transaction tx(db);
        tx.prepare("DELETE FROM pay_orders WHERE credited = 0 AND created < ?")
            .bind(1, now - kUnpaidOrderSeconds)
            .run();
        const auto open =
            tx.prepare("SELECT COUNT(*) FROM pay_orders WHERE role_id = ? AND credited = 0 AND created > ?")
                .bind(1, roleId)
                .bind(2, now - kOrderOpenSeconds)
                .oneInteger();
        if (open.value_or(0) >= kOpenOrders) {
            tx.commit();
            return json(R"({"succ":"-2"})");
        }
        tx.prepare(
              "INSERT INTO pay_orders(order_id, role_id, offer_id, offer_type, money, pay_type, created)"
              " VALUES(?, ?, ?, ?, ?, ?, ?)")
            .bind(1, orderId)
            .bind(2, roleId)
            .bind(3, key->id)
            .bind(4, key->type)
            .bind(5, money)
            .bind(6, payType)
            .bind(7, now)
            .run();
        tx.commit();
    } catch (const store::Error&) {
        return json(R"({"succ":"-2"})");
    }
    return json("{\"succ\":\"1\",\"orderid\":" + jsonText(orderId) + "}");
}

/// The partner's notice: the order is paid. It is signed with the notice key that only the partner and this server
/// hold. Its gold is credited once; a second notice of the order is answered as the first was and credits nothing.
/// An offer closed since the order was placed (a once-only offer paid twice, a month card that runs by now) is
/// credited as its plain gold, without its bonus or its card.
WebReply credit(LocalServer& local, const WebRequest& r, const char* payType) {
    const std::string orderId = param(r, "orderid");
    const std::string noticeKey = local.settings().paymentNoticeKey;
    const auto amount = std::atoll(param(r, "amount").c_str());
    if (noticeKey.empty() || std::to_string(amount) != param(r, "amount") ||
        !sameSecret(param(r, "sign"), commerce::noticeSignature(noticeKey, orderId, amount))) {
        return {403, "text/plain", "the notice is not signed"};
    }
    auto& world = local.world();
    int roleId = 0;
    ItemStore after;
    try {
        store::Transaction tx(world.database());
        auto read = tx.prepare(
            "SELECT role_id, offer_id, offer_type, money, pay_type, credited FROM pay_orders"
            " WHERE order_id = ?");
        read.bind(1, orderId);
        if (!read.step()) return {404, "text/plain", "unknown order"};
        roleId = static_cast<int>(read.integer(0));
        const int offerId = static_cast<int>(read.integer(1));
        const int offerType = static_cast<int>(read.integer(2));
        const auto money = read.integer(3);
        const std::string type = read.text(4);
        const bool credited = read.integer(5) != 0;
        const auto expected = type == commerce::kPayTypeWeChat ? money * kWeChatCents : money;
        if (type != payType || amount != expected) return {400, "text/plain", "the notice does not match the order"};
        if (credited) return {200, "text/plain", "ok"};
        const auto now = world.now();
        const bool plain = !openOffer(world.database(), roleId, offerId, now);
        const auto* offer = offers().getIAPData({offerId, offerType});
        const bool card = offerType == commerce::kIapMonthA || offerType == commerce::kIapMonthB;
        const bool found = world.updateRole(roleId, [&](Role& role) {
            auto s = ItemStore::load(role);
            s.gold += offer != nullptr ? offer->gold : 0;
            // An ordinary offer's bonus comes as bound gold; a month card's ext is its daily gold.
            if (offer != nullptr && !card && !plain) s.goldBind += offer->ext;
            s.save(role);
            role.numbers[commerce_money::kRechargedKey] += offer != nullptr ? offer->gold : 0;
            after = s;
        });
        // The order is credited together with its role, or not at all.
        if (!found) return {500, "text/plain", "try again"};
        tx.prepare("UPDATE pay_orders SET credited = 1, paid = ?, plain = ? WHERE order_id = ? AND credited = 0")
            .bind(1, now)
            .bind(2, plain ? 1 : 0)
            .bind(3, orderId)
            .run();
        tx.commit();
    } catch (const store::Error&) {
        return {500, "text/plain", "try again"};
    }
    const int session = sessionOf(world, roleId);
    const auto role = world.role(roleId);
    if (session != 0 && role) {
        proto::m_role2_attr_change_toc money;
        money.m_role_id = roleId;
        for (const auto& [kind, value] : {std::pair{35, after.gold}, std::pair{36, after.goldBind}}) {
            proto::p_role_attr_change line;
            line.m_type = kind;
            line.m_value = static_cast<double>(value);
            money.m_changes.push_back(line);
        }
        local.game().push(money, session);
        proto::m_vip_active_toc vip;
        vip.m_vip = commerce_money::vipRecord(*role);
        local.game().push(vip, session);
    }
    return {200, "text/plain", "ok"};
}

void installWeb(LocalServer& local) {
    // Below "/pay/order", where the sample game configuration places the order service, and at the root.
    for (const std::string base : {"", "/pay/order"}) {
        local.web().route(base + commerce::kOrderPath, [&local](const WebRequest& r) { return placeOrder(local, r); });
    }
    local.web().route("/pay/alipay_notify",
                      [&local](const WebRequest& r) { return credit(local, r, commerce::kPayTypeAlipay); });
    local.web().route("/pay/wxpay_notify",
                      [&local](const WebRequest& r) { return credit(local, r, commerce::kPayTypeWeChat); });
}

const WebFeatures registeredWeb(installWeb);

// ---- The game requests ----

void payCount(Request& r) {
    proto::m_vip_pay_count_toc reply;
    reply.m_is_open = true;
    reply.m_pay_counts = payCounts(r.db(), r.session.roleId, r.world.now());
    r.session.push(reply);
}

void collectCardGold(Request& r) {
    const auto request = requestAs<proto::m_vip_get_gold_tos>(r);
    const auto now = r.world.now();
    const data::XIAPData* offer = nullptr;
    for (const int type : {commerce::kIapMonthA, commerce::kIapMonthB}) {
        if (const auto* o = offers().getIAPData({request.m_id, type})) offer = o;
    }
    if (offer == nullptr) return refuse<proto::m_vip_get_gold_toc>(r, kNoCard);
    const auto counts = payCounts(r.db(), r.session.roleId, now);
    const auto record = commerce::payRecord(counts, request.m_id);
    const auto state = commerce::monthCardState(record.time, offer->day, record.canCollect, now);
    if (state.kind != commerce::MonthCardState::Kind::Active) return refuse<proto::m_vip_get_gold_toc>(r, kNoCard);
    if (!state.collectable) return refuse<proto::m_vip_get_gold_toc>(r, kCollected);
    ItemStore before, after;
    if (!r.world.updateRole(r.session.roleId, [&](Role& role) {
            auto s = ItemStore::load(role);
            before = s;
            s.gold += offer->ext;
            s.save(role);
            after = s;
        })) {
        return refuse<proto::m_vip_get_gold_toc>(r, kNoRole);
    }
    store::Transaction tx(r.db());
    tx.prepare(
          "INSERT INTO pay_card_collected(role_id, offer_id, day) VALUES(?, ?, ?)"
          " ON CONFLICT(role_id, offer_id) DO UPDATE SET day = excluded.day")
        .bind(1, r.session.roleId)
        .bind(2, request.m_id)
        .bind(3, commerce_money::dayOf(now))
        .run();
    tx.commit();
    commerce_money::pushPurse(r.session, {}, before, after);
    r.session.push(proto::m_vip_get_gold_toc{});
}

}  // namespace

void commerce_money::collectVipReward(Request& r, int level) {
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<proto::m_vip_get_reward_toc>(r, kNoRole);
    const auto* vip = vipTable().getQualityupData(level);
    if (vip == nullptr || level > commerce_money::vipLevel(*role))
        return refuse<proto::m_vip_get_reward_toc>(r, kLocked);
    const auto record = commerce_money::vipRecord(*role);
    const auto& taken = record.m_rewarded_levels;
    if (std::find(taken.begin(), taken.end(), level) != taken.end())
        return refuse<proto::m_vip_get_reward_toc>(r, kTaken);
    const char* refusal = nullptr;
    BagChange change;
    ItemStore before, after;
    r.world.updateRole(r.session.roleId, [&](Role& saved) {
        auto s = ItemStore::load(saved);
        before = s;
        int cells = 0;
        for (const auto& entry : vip->reward) cells += s.cellsFor(entry.type_id, entry.amount);
        if (!s.hasRoom(cells)) {
            refusal = kBagFull;
            return;
        }
        for (const auto& entry : vip->reward) {
            commerce_money::noteGranted(change, s.grant(entry.type_id, entry.amount), before);
        }
        s.save(saved);
        saved.texts[commerce_money::kRewardedKey] += " " + std::to_string(level);
        after = s;
    });
    if (refusal != nullptr) return refuse<proto::m_vip_get_reward_toc>(r, refusal);
    commerce_money::pushPurse(r.session, change, before, after);
    proto::m_vip_get_reward_toc reply;
    reply.m_vip_level = level;
    r.session.push(reply);
}

namespace {

void install(HandlerSet& set) {
    set.on(proto::m_vip_pay_count_tos::kName, payCount);
    set.on(proto::m_vip_get_gold_tos::kName, collectCardGold);
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
