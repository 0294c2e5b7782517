// The welfare module's gifts: the level gifts, the two daily stamina gifts, the silver exchange, gift codes (each
// once per role), the sharing reward and the next-day reward.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

#include "features/commerce/shop/shop_rules.h"
#include "protocol/messages/chat_friend_mail/m_newcomer_activate_code_toc.h"
#include "protocol/messages/chat_friend_mail/m_newcomer_activate_code_tos.h"
#include "protocol/messages/growth/m_vip_get_reward_toc.h"
#include "protocol/messages/growth/m_vip_get_reward_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_get_tili_toc.h"
#include "protocol/messages/login_system/m_system_reward_get_tili_tos.h"
#include "protocol/messages/login_system/m_system_reward_silver_exchange_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_exchange_tos.h"
#include "protocol/messages/login_system/m_system_reward_silver_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_panel_tos.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_tos.h"
#include "protocol/messages/mission_welfare/m_level_gift_get_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_get_tos.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_game_appraise_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_game_appraise_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_fenxiang_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_fenxiang_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_info_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_info_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_reward_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_reward_tos.h"
#include "protocol/messages/mission_welfare/p_level_gift.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/welfare_progress.h"
#include "server/handlers/welfare_rules.h"
#include "server/handlers/welfare_store.h"

namespace server::welfare {

namespace {

// Energy added for one window; a role that takes both windows of a day gets 100 in all.
constexpr int kStaminaGift = 50;

constexpr const char* kNotEnoughGoldBind = "You don't have enough gold.";
// The text spells out the number, while silverExchange compares with
// commerce::kSilverExchangeStock, so a change to that limit has to be carried over here by hand.
constexpr const char* kTooManyExchanges = "At most 20 exchanges at a time.";
constexpr const char* kNoSuchGift = "There is no gift for that level.";
constexpr const char* kLevelTooLow = "Your level is too low for this gift.";
constexpr const char* kWindowClosed = "The stamina gift is not being handed out now.";
constexpr const char* kBadCode = "That gift code is not valid.";
constexpr const char* kCodeUsed = "This gift code has been used on this role.";
constexpr const char* kComeTomorrow = "Come back tomorrow for this reward.";
constexpr const char* kShareFirst = "Share the game first.";

// Lists the configured levels rather than the taken rows, so a row whose level has left the
// configuration no longer shows. Role id 0 means that the session has no role yet; like the other
// handlers here, this one then returns without any reply.
void levelGiftInfo(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    const auto taken =
        ints((tx.prepare("SELECT level FROM welfare_level_gifts WHERE role_id = ?").bind(1, r.session.roleId)));
    tx.commit();
    proto::m_level_gift_info_toc reply;
    for (const auto& [level, picture] : tables().config.levelGifts) {
        proto::p_level_gift gift;
        gift.m_level = level;
        gift.m_num = levelGiftAmount(level);
        // 1 means taken and 0 not taken. Whether the role has reached the level is not part of the
        // state; levelGiftGet checks that when the gift is asked for.
        gift.m_state = std::count(taken.begin(), taken.end(), level) > 0 ? 1 : 0;
        reply.m_gift_list.push_back(gift);
    }
    r.session.push(reply);
}

// The requested level has to be a key of the configured gifts, so a level in between is refused
// even to a role far above it. The configuration and level checks come first because they need no
// database.
void levelGiftGet(Request& r) {
    if (r.session.roleId == 0) return;
    const int level = requestAs<proto::m_level_gift_get_tos>(r).m_level;
    if (!tables().config.levelGifts.contains(level)) return refuse<proto::m_level_gift_get_toc>(r, kNoSuchGift);
    if (roleLevel(r) < level) return refuse<proto::m_level_gift_get_toc>(r, kLevelTooLow);
    store::Transaction tx(r.db());
    // This lookup and the insert below share one transaction, and the row is what makes the gift a
    // one-time one: a second request for the same level finds it and is refused.
    if (exists(tx.prepare("SELECT 1 FROM welfare_level_gifts WHERE role_id = ? AND level = ?")
                   .bind(1, r.session.roleId)
                   .bind(2, level))) {
        return refuse<proto::m_level_gift_get_toc>(r, kTakenAlready);
    }
    // The amount comes from the same levelGiftAmount that levelGiftInfo shows, so the list and the
    // payment agree: level 10 gives 20 bound gold.
    pay(r, {{kGoodsGoldBind, 1, 0, levelGiftAmount(level)}});
    tx.prepare("INSERT INTO welfare_level_gifts(role_id, level) VALUES(?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, level)
        .run();
    tx.commit();
    // The reply goes out after the commit, so the client hears of success only once the taken row
    // is stored.
    proto::m_level_gift_get_toc reply;
    reply.m_level = level;
    r.session.push(reply);
}

// Rows are kept per day, so a new day finds none and both windows are free again without any
// reset. It reads through the caller's transaction, which lets staminaGet check and insert within
// the same one.
std::vector<int> staminaTaken(store::Transaction& tx, int roleId, int day) {
    return ints((tx.prepare("SELECT win FROM welfare_stamina WHERE role_id = ? AND day = ? ORDER BY win")
                     .bind(1, roleId)
                     .bind(2, day)));
}

void staminaPanel(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    proto::m_system_reward_tili_panel_toc reply;
    reply.m_taken = staminaTaken(tx, r.session.roleId, today(r.world).day);
    tx.commit();
    r.session.push(reply);
}

// Pays the gift of the window that is open now. The client names the window, but the server's hour
// decides: asking for window 2 while window 1 is open is refused, and a missed window can't be
// collected later.
void staminaGet(Request& r) {
    if (r.session.roleId == 0) return;
    const int window = requestAs<proto::m_system_reward_get_tili_tos>(r).m_index;
    // The time is read once, so the window check, the lookup and the stored row use the same hour
    // and day even if the clock passes midnight meanwhile.
    const auto now = today(r.world);
    const auto& tili = tables().config.tiLi;
    // The range check is needed besides the comparison: openStaminaWindow returns 0 when both
    // windows are closed, so a request for window 0 would otherwise match and be paid.
    if (window < 1 || window > 2 || openStaminaWindow(tili.activateTime1, tili.activateTime2, now.hour) != window) {
        return refuse<proto::m_system_reward_get_tili_toc>(r, kWindowClosed);
    }
    store::Transaction tx(r.db());
    auto taken = staminaTaken(tx, r.session.roleId, now.day);
    if (std::count(taken.begin(), taken.end(), window) > 0) {
        return refuse<proto::m_system_reward_get_tili_toc>(r, kTakenAlready);
    }
    tx.prepare("INSERT INTO welfare_stamina(role_id, day, win) VALUES(?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, now.day)
        .bind(3, window)
        .run();
    // Declared outside the lambda because the attribute notice below has to carry the new total. A
    // role without a stored energy value counts from 0, so it ends at 50, and one with 30 ends at
    // 80.
    std::int64_t energy = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        energy = role.number("energy", 0) + kStaminaGift;
        role.numbers["energy"] = energy;
    });
    // The list read before the insert is extended by hand instead of being queried again; the
    // reply then names this window along with those taken earlier today.
    taken.push_back(window);
    tx.commit();
    world_sim::sendAttribute(r, owner(r), kKindEnergy, static_cast<double>(energy));
    proto::m_system_reward_get_tili_toc reply;
    reply.m_taken = taken;
    r.session.push(reply);
}

void silverExchange(Request& r) {
    if (r.session.roleId == 0) return;
    // The hub's page sends 0 for one exchange; the mall's dialog sends how many, at most the row's stock. The price
    // is the row's (the VIP price from the VIP level on) and, as the dialog counts it, bound gold then gold pays.
    const int times = std::max(requestAs<proto::m_system_reward_silver_exchange_tos>(r).m_times, 1);
    if (times > commerce::kSilverExchangeStock) {
        return refuse<proto::m_system_reward_silver_exchange_toc>(r, kTooManyExchanges);
    }
    const auto& bank = tables().config.bank;
    // The lambda can't refuse the request itself, so it reports through this flag, which stays
    // false unless the price was paid and the store saved.
    bool paid = false;
    ItemStore before, after;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        // The VIP level is read from the role being updated, so the price and the purse it is
        // taken from belong to the same state of the role.
        const int unit =
            commerce::silverExchangePrice(bank.gold, bank.glodvip, bank.viplevel, commerce_money::vipLevel(role));
        auto store = ItemStore::load(role);
        // Copied before the payment, since pay and the silver credit change store in place; the
        // purse notice needs both states.
        before = store;
        // Leaving here skips save, so a failed payment writes nothing back to the role. The cast
        // comes before the multiplication so that the product is computed in 64 bits; with a unit
        // price of 10 and 3 exchanges, 30 is charged.
        if (!commerce_money::pay(store, commerce::kCurrencyBoundGold, static_cast<std::int64_t>(unit) * times)) return;
        store.silver += static_cast<std::int64_t>(bank.silver) * times;
        store.save(role);
        after = store;
        paid = true;
    });
    if (!paid) return refuse<proto::m_system_reward_silver_exchange_toc>(r, kNotEnoughGoldBind);
    commerce_money::pushPurse(r.session, {}, before, after);
    r.session.push(proto::m_system_reward_silver_exchange_toc{});
}

// A code is looked up by its exact spelling, including case. Use is recorded per role and code, so
// another role can still redeem the same code.
void activateCode(Request& r) {
    if (r.session.roleId == 0) return;
    const auto code = requestAs<proto::m_newcomer_activate_code_tos>(r).m_code;
    // The pointer leads into a list that lives until the program ends, so it stays valid through
    // the payment below.
    const auto* rewards = giftCodeRewards(code);
    if (rewards == nullptr) return refuse<proto::m_newcomer_activate_code_toc>(r, kBadCode);
    store::Transaction tx(r.db());
    if (exists(tx.prepare("SELECT 1 FROM welfare_codes WHERE role_id = ? AND code = ?")
                   .bind(1, r.session.roleId)
                   .bind(2, code))) {
        return refuse<proto::m_newcomer_activate_code_toc>(r, kCodeUsed);
    }
    // The code is recorded only after the payment succeeded. With a full bag the handler leaves
    // before the insert, so the role can enter the code again after making room.
    if (!pay(r, *rewards)) return refuse<proto::m_newcomer_activate_code_toc>(r, kBagFull);
    tx.prepare("INSERT INTO welfare_codes(role_id, code) VALUES(?, ?)").bind(1, r.session.roleId).bind(2, code).run();
    tx.commit();
    r.session.push(proto::m_newcomer_activate_code_toc{});
}

// Reports the two marks that drive the sharing reward. The keys have to be spelled exactly as in
// shared and shareReward, or the panel would show a state those handlers don't use.
void shareInfo(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    proto::m_zaxiang_weixin_info_toc reply;
    reply.m_is_fenxiang = hasOnce(tx, r.session.roleId, "shared");
    reply.m_is_get_reward = hasOnce(tx, r.session.roleId, "share_reward");
    tx.commit();
    r.session.push(reply);
}

// Records the share and pays nothing; the reward needs a separate request, which shareReward
// grants only when this mark is present.
void shared(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    markOnce(tx, r.session.roleId, "shared");
    tx.commit();
    r.session.push(proto::m_zaxiang_weixin_fenxiang_toc{});
}

// The checks follow the steps a player takes: shared first, then not yet rewarded. The reward mark
// is set only after pay succeeds, so a full bag does not use up the one-time reward.
void shareReward(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    if (!hasOnce(tx, r.session.roleId, "shared")) return refuse<proto::m_zaxiang_weixin_reward_toc>(r, kShareFirst);
    if (hasOnce(tx, r.session.roleId, "share_reward")) {
        return refuse<proto::m_zaxiang_weixin_reward_toc>(r, kTakenAlready);
    }
    if (!pay(r, shareRewards())) return refuse<proto::m_zaxiang_weixin_reward_toc>(r, kBagFull);
    markOnce(tx, r.session.roleId, "share_reward");
    tx.commit();
    r.session.push(proto::m_zaxiang_weixin_reward_toc{});
}

// Binds each request name to its handler. A new request of this module has to be added here to be
// answered by it.
void install(HandlerSet& set) {
    set.on(proto::m_level_gift_info_tos::kName, levelGiftInfo);
    set.on(proto::m_level_gift_get_tos::kName, levelGiftGet);
    set.on(proto::m_system_reward_tili_panel_tos::kName, staminaPanel);
    set.on(proto::m_system_reward_get_tili_tos::kName, staminaGet);
    // The reply carries no values; it only acknowledges the request of a session that has a role.
    set.on(proto::m_system_reward_silver_panel_tos::kName, [](Request& r) {
        if (r.session.roleId != 0) r.session.push(proto::m_system_reward_silver_panel_toc{});
    });
    set.on(proto::m_system_reward_silver_exchange_tos::kName, silverExchange);
    set.on(proto::m_newcomer_activate_code_tos::kName, activateCode);
    set.on(proto::m_vip_get_reward_tos::kName, nextDayReward);
    set.on(proto::m_zaxiang_weixin_info_tos::kName, shareInfo);
    set.on(proto::m_zaxiang_weixin_fenxiang_tos::kName, shared);
    set.on(proto::m_zaxiang_weixin_reward_tos::kName, shareReward);
    set.on(proto::m_zaxiang_game_appraise_tos::kName, [](Request& r) {
        if (r.session.roleId != 0) r.session.push(proto::m_zaxiang_game_appraise_toc{});
    });
}

// A namespace-scope object, constructed during static initialization; it hands install over, so no
// other code needs to call install by name.
const FeatureHandlers registered(install);

}  // namespace

// Defined outside the unnamed namespace because welfare_progress.h declares it for other modules.
// Level 0 is handled here and any other level goes to collectVipReward, so a caller passing a
// request on must do so only for level 0.
void nextDayReward(Request& r) {
    if (r.session.roleId == 0) return;
    // The VIP levels' own rewards belong to the recharge screens; this module answers the next-day reward.
    if (const int level = requestAs<proto::m_vip_get_reward_tos>(r).m_vip_level; level != 0) {
        return commerce_money::collectVipReward(r, level);
    }
    const auto role = r.world.role(r.session.roleId);
    if (!role) return;
    // A role without a stored creation time is treated as created now, and so is told to come back
    // tomorrow rather than paid.
    const std::time_t created = static_cast<std::time_t>(role->number("created", r.world.now()));
    std::tm local{};
    localtime_r(&created, &local);
    // Builds a number whose order is calendar order: tm_year 125, tm_mon 2 and tm_mday 5 give
    // 20250305. tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    const int createdDay = ((local.tm_year + 1900) * 100 + local.tm_mon + 1) * 100 + local.tm_mday;
    // Day numbers are compared, not elapsed hours, so a role created late in the evening needn't
    // wait a full 24 hours.
    if (createdDay >= today(r.world).day) return refuse<proto::m_vip_get_reward_toc>(r, kComeTomorrow);
    store::Transaction tx(r.db());
    if (hasOnce(tx, r.session.roleId, "tomorrow")) return refuse<proto::m_vip_get_reward_toc>(r, kTakenAlready);
    std::vector<Reward> rewards;
    // Takes at most the first two entries in the table's own iteration order; further entries are
    // never paid.
    for (const auto& [id, entry] : tables().tomorrow.rewards) {
        rewards.push_back({entry.reward.type_id, entry.reward.quality, entry.reward.sub_quality, entry.reward.amount});
        if (rewards.size() == 2) break;
    }
    if (!pay(r, rewards)) return refuse<proto::m_vip_get_reward_toc>(r, kBagFull);
    // Marked after the payment, so a refusal for a full bag leaves the reward open for another
    // try.
    markOnce(tx, r.session.roleId, "tomorrow");
    tx.commit();
    r.session.push(proto::m_vip_get_reward_toc{});
}

}  // namespace server::welfare
