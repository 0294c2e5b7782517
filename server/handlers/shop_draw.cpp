// The divine-weapon draw and the mystery shop's renewals. A draw is free once every six hours, else it costs the
// configured gold (bound gold first); ten draws at once cost the ten-draw price. Prizes come from the pools of the
// server's table by weight; every tenth single draw, and one prize of each ten-draw, comes from the rare pool. The
// mystery shop's stock is renewed three times a day for free, then for a rising price held to its maximum.

#include <algorithm>
#include <string>
#include <vector>

#include "data/table_reader.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_shenmi_shop_add_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_add_tos.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_tos.h"
#include "protocol/messages/shop/m_shop_draw_get_toc.h"
#include "protocol/messages/shop/m_shop_draw_get_tos.h"
#include "protocol/messages/shop/m_shop_draw_info_toc.h"
#include "protocol/messages/shop/m_shop_draw_info_tos.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/monster_drops.h"
#include "server/handlers/world_state.h"
#include "server/store/database.h"

namespace server {

namespace {

// The three draw kinds are the values a client sends in m_draw_kind; draw() refuses any other
// before it touches the role.
constexpr int kFree = 1;
constexpr int kSingle = 2;
constexpr int kTen = 3;
constexpr int kBoundGold = 4;
// Serves both as the length of the rare cycle and as the number of prizes in a ten-draw, so
// changing it changes both.
constexpr int kCycle = 10;
// In seconds, as it is added to the world's clock.
constexpr std::int64_t kFreeEvery = 6 * 3600;
constexpr int kKindRenewals = 55;
// These keys name entries in the role's saved numbers. Renaming one would leave the counts already
// saved under the old name unread.
constexpr const char* kFreeAtKey = "draw.free_at";
constexpr const char* kSingleKey = "draw.single";
constexpr const char* kTenKey = "draw.ten";
// The renewal count only means something together with the day saved beside it: refreshMystery
// takes it as 0 when that day is not today.
constexpr const char* kRenewalsKey = "shenmi.renewals";
constexpr const char* kRenewalDayKey = "shenmi.day";
constexpr const char* kNoRole = "Log in first.";
constexpr const char* kNotFree = "The free draw is not ready yet.";
constexpr const char* kNoGold = "Not enough gold.";
constexpr const char* kBagFull = "Your bag is full.";
constexpr const char* kBadKind = "That draw does not exist.";

struct Pools {
    std::vector<DropEntry> common;
    std::vector<DropEntry> rare;
};

// The table is read once, on the first call, and the pools never change afterwards. That is why
// pick() may hand out pointers into them that outlive the map lock.
const Pools& pools() {
    static const Pools all = [] {
        Pools p;
        data::readDocument("shop_draw.xml", [&](const data::XmlRow& root) {
            for (auto row = root.child("pool"); row.exists(); row = row.next()) {
                // Any kind other than "rare" lands in the common pool, a missing or misspelt one
                // included.
                auto& pool = row.text("kind") == "rare" ? p.rare : p.common;
                for (const auto& entry : row.entries<DropEntry, 3>("items")) {
                    // pick() relies on positive weights: a zero weight could never win, and a
                    // negative one would shift the odds of its neighbours.
                    if (entry.type_id > 0 && entry.amount > 0 && entry.weight > 0) pool.push_back(entry);
                }
            }
        });
        return p;
    }();
    return all;
}

// Walks the pool, taking each weight off the roll until it falls below zero. With weights 5, 3 and
// 2 the total is 10; a roll of 6 leaves 1 after the first entry and -2 after the second, so the
// second wins.
const DropEntry* pick(const std::vector<DropEntry>& pool, world_sim::MapWorld& w) {
    int total = 0;
    for (const auto& e : pool) total += e.weight;
    // An empty pool gives a total of 0 and no prize, which the caller must allow for.
    if (total <= 0) return nullptr;
    int roll = w.random(total);
    for (const auto& e : pool) {
        if ((roll -= e.weight) < 0) return &e;
    }
    return nullptr;
}

/// Draws left to the next rare prize, 1 to 10, from a saved count.
int left(std::int64_t count) {
    // A count of 0 gives 10, 9 gives 1 and 10 gives 10 again. A result of 1 means that the draw
    // about to be made is the rare one.
    return kCycle - static_cast<int>(count % kCycle);
}

proto::m_shop_draw_info_toc drawInfo(const Role& role, std::int64_t now) {
    proto::m_shop_draw_info_toc info;
    info.m_succ = true;
    info.m_single_count = left(role.number(kSingleKey));
    info.m_ten_count = left(role.number(kTenKey));
    // The saved value is a point in time, while the client gets the seconds still to wait. Once
    // that time has passed the difference is negative and is held at 0.
    info.m_free.m_wait = static_cast<int>(std::max<std::int64_t>(0, role.number(kFreeAtKey) - now));
    return info;
}

void info(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    if (!role) {
        proto::m_shop_draw_info_toc refused;
        refused.m_reason = kNoRole;
        return r.session.push(refused);
    }
    r.session.push(drawInfo(*role, r.world.now()));
}

void refuseDraw(Request& r, const char* reason) {
    proto::m_shop_draw_get_toc refused;
    refused.m_succ = false;
    refused.m_reason = reason;
    r.session.push(refused);
}

// Every check and change runs on one loaded copy of the role's items inside updateRole. An early
// return leaves that copy unsaved, so a refused draw costs nothing; replies are pushed only after
// the callback is done.
void draw(Request& r) {
    const auto request = requestAs<proto::m_shop_draw_get_tos>(r);
    const int kind = request.m_draw_kind;
    if (kind != kFree && kind != kSingle && kind != kTen) return refuseDraw(r, kBadKind);
    const auto& prices = ItemTables::get().config.shenBing;
    const std::int64_t now = r.world.now();
    // Starts as the refusal for a missing role, which stands if the callback never runs. Only the
    // end of the callback clears it.
    const char* refusal = kNoRole;
    BagChange change;
    ItemStore before, after;
    std::vector<proto::p_goods> won;
    auto& w = world_sim::mapWorld(r.world);
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto s = ItemStore::load(role);
        before = s;
        const int draws = kind == kTen ? kCycle : 1;
        // Asks for one cell per prize, so 10 for a ten-draw, because the prizes are not known yet.
        // It comes before the payment and the rolls.
        if (!s.hasRoom(draws)) {
            refusal = kBagFull;
            return;
        }
        // The draw is ready in the very second that was saved, since only a later time refuses it.
        if (kind == kFree && role.number(kFreeAtKey) > now) {
            refusal = kNotFree;
            return;
        }
        const int price = kind == kFree ? 0 : kind == kSingle ? prices.lotteryone : prices.lotteryten;
        if (!commerce_money::pay(s, kBoundGold, price)) {
            refusal = kNoGold;
            return;
        }
        std::vector<const DropEntry*> prizes;
        {
            // The map's lock covers the rolls, which use its random source, and is released before
            // any goods are granted.
            std::lock_guard lock(w.mutex);
            for (int i = 0; i < draws; ++i) {
                bool rare = false;
                if (kind == kTen) {
                    // The last prize of a ten-draw is always from the rare cycle; the first is too
                    // when nine ten-draws, modulo ten, are already counted. So with a count of 9,
                    // prizes 0 and 9 are both rare.
                    rare = i == 0 && left(role.number(kTenKey)) == 1;
                    rare = rare || i == draws - 1;
                } else {
                    // Reads the count before this draw is added: after nine single draws left()
                    // gives 1 and the tenth is rare. Free draws move the same count.
                    rare = left(role.number(kSingleKey)) == 1;
                }
                // With no rare entries configured, a rare turn falls back to the common pool
                // rather than giving nothing.
                if (const auto* prize = pick(rare && !pools().rare.empty() ? pools().rare : pools().common, w)) {
                    prizes.push_back(prize);
                }
            }
        }
        for (const auto* prize : prizes) {
            const auto granted = s.grant(prize->type_id, prize->amount);
            commerce_money::noteGranted(change, granted, before);
            // The client is shown the amount drawn, not the size of the stack it may have joined;
            // only the id comes from the granted record, or 0 when grant returned none.
            auto shown = s.make(prize->type_id, prize->amount);
            shown.m_id = granted.empty() ? 0 : granted.back().m_id;
            won.push_back(shown);
        }
        if (kind == kTen) {
            // A ten-draw counts as one here, not as ten, and leaves the single count alone.
            role.numbers[kTenKey] += 1;
        } else {
            role.numbers[kSingleKey] += 1;
        }
        // Counted from this draw and not from the time it became ready, so unused free draws do
        // not pile up.
        if (kind == kFree) role.numbers[kFreeAtKey] = now + kFreeEvery;
        s.save(role);
        after = s;
        refusal = nullptr;
    });
    if (refusal != nullptr) return refuseDraw(r, refusal);
    commerce_money::pushPurse(r.session, change, before, after);
    proto::m_shop_draw_get_toc reply;
    reply.m_succ = true;
    reply.m_draw_kind = kind;
    reply.m_goods = won;
    r.session.push(reply);
}

void refreshMystery(Request& r) {
    const auto& config = ItemTables::get().config.shopShenmi;
    const std::int64_t today = commerce_money::dayOf(r.world.now());
    const char* refusal = kNoRole;
    ItemStore before, after;
    int used = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        // On a new day the count restarts at 0. The day itself is written only after payment, so
        // until then each attempt resets the count again, with the same result.
        if (role.number(kRenewalDayKey) != today) role.numbers[kRenewalsKey] = 0;
        used = static_cast<int>(role.number(kRenewalsKey));
        auto s = ItemStore::load(role);
        before = s;
        // The price follows the renewals already used today, so the first of the day asks for
        // refreshPrice(0).
        if (!commerce_money::pay(s, 2, config.refreshPrice(used))) {
            refusal = kNoGold;
            return;
        }
        role.numbers[kRenewalDayKey] = today;
        // Raised before it is stored, so that the count pushed to the client below includes this
        // renewal.
        role.numbers[kRenewalsKey] = ++used;
        s.save(role);
        after = s;
        refusal = nullptr;
    });
    if (refusal != nullptr) {
        proto::m_shenmi_shop_refresh_toc refused;
        refused.m_succ = false;
        refused.m_reason = refusal;
        return r.session.push(refused);
    }
    // A renewal restocks the mystery shop: the day's purchases of it start again.
    store::Transaction tx(r.db());
    // Reached only after a paid or free renewal went through. It clears this role's rows for the
    // one shop and leaves its purchases elsewhere as they are.
    tx.prepare("DELETE FROM shop_bought WHERE role_id = ? AND shop_id = 30001").bind(1, r.session.roleId).run();
    tx.commit();
    // No goods changed hands, hence the empty change; only the difference between the two stores
    // matters.
    commerce_money::pushPurse(r.session, {}, before, after);
    proto::m_role2_attr_change_toc count;
    count.m_role_id = r.session.roleId;
    proto::p_role_attr_change line;
    line.m_type = kKindRenewals;
    line.m_value = used;
    count.m_changes.push_back(line);
    r.session.push(count);
    // A reply left at its defaults is the success answer; refusals set m_succ to false themselves.
    r.session.push(proto::m_shenmi_shop_refresh_toc{});
}

/// An extra slot of the mystery shop: two at most, the first for 50 gold and the second for 100.
void addMysterySlot(Request& r) {
    constexpr int kKindSlots = 56;
    // No day is kept beside this count, so the slots, unlike the renewals, are not reset when a
    // new day starts.
    constexpr const char* kSlotsKey = "shenmi.slots";
    const char* refusal = kNoRole;
    ItemStore before, after;
    int slots = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        slots = static_cast<int>(role.number(kSlotsKey));
        if (slots >= 2) {
            refusal = "Both extra slots are open already.";
            return;
        }
        auto s = ItemStore::load(role);
        before = s;
        // Priced by the slots open before this one: 0 open costs 50, 1 open costs 100, and 2 was
        // refused above.
        if (!commerce_money::pay(s, 2, slots == 0 ? 50 : 100)) {
            refusal = kNoGold;
            return;
        }
        role.numbers[kSlotsKey] = ++slots;
        s.save(role);
        after = s;
        refusal = nullptr;
    });
    if (refusal != nullptr) {
        proto::m_shenmi_shop_add_toc refused;
        refused.m_succ = false;
        refused.m_reason = refusal;
        return r.session.push(refused);
    }
    commerce_money::pushPurse(r.session, {}, before, after);
    proto::m_role2_attr_change_toc state;
    state.m_role_id = r.session.roleId;
    proto::p_role_attr_change line;
    line.m_type = kKindSlots;
    line.m_value = slots;
    state.m_changes.push_back(line);
    r.session.push(state);
    r.session.push(proto::m_shenmi_shop_add_toc{});
}

void install(HandlerSet& set) {
    set.on(proto::m_shenmi_shop_add_tos::kName, addMysterySlot);
    set.on(proto::m_shop_draw_info_tos::kName, info);
    set.on(proto::m_shop_draw_get_tos::kName, draw);
    set.on(proto::m_shenmi_shop_refresh_tos::kName, refreshMystery);
}

// Built during static initialization, which hands over install without a call by name. The prize
// table is not needed then, as pools() reads it on first use.
const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
