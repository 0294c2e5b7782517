// The welfare module's monthly sign-in: a day signed once, a missed day made up for gold, and five reward groups
// by the number of days signed in the month.
#include <algorithm>
#include <vector>

#include "protocol/messages/mission_welfare/m_qian_dao_bu_qian_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_bu_qian_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_get_reward_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_get_reward_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_qian_dao_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_qian_dao_tos.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "server/handlers/welfare_rules.h"
#include "server/handlers/welfare_store.h"

namespace server::welfare {

namespace {

constexpr const char* kSignedToday = "You have signed in today already.";
constexpr const char* kNothingToMakeUp = "Every day of this month is signed.";
constexpr const char* kNotEnoughGold = "You don't have enough gold.";
constexpr const char* kTooFewDays = "Sign in on more days first.";

// The result serves both as the calendar sent to the client and, by its size, as the count of days
// that opens reward groups.
std::vector<int> signedDays(store::Transaction& tx, int roleId, int month) {
    return ints((tx.prepare("SELECT day FROM welfare_signed WHERE role_id = ? AND month = ? ORDER BY day")
                     .bind(1, roleId)
                     .bind(2, month)));
}

std::vector<int> takenGroups(store::Transaction& tx, int roleId, int month) {
    return ints((tx.prepare("SELECT grp FROM welfare_sign_groups WHERE role_id = ? AND month = ? ORDER BY grp")
                     .bind(1, roleId)
                     .bind(2, month)));
}

// OR IGNORE makes a row that would break a uniqueness constraint a silent no-op instead of an
// error. Nothing is committed here; the caller's transaction decides whether the day stays.
void markSigned(store::Transaction& tx, int roleId, int month, int day) {
    tx.prepare("INSERT OR IGNORE INTO welfare_signed(role_id, month, day) VALUES(?, ?, ?)")
        .bind(1, roleId)
        .bind(2, month)
        .bind(3, day)
        .run();
}

void signInfo(Request& r) {
    if (r.session.roleId == 0) return;
    // The date is taken once per request, so the month used in the queries and the day looked for
    // in them belong to the same moment.
    const auto now = today(r.world);
    store::Transaction tx(r.db());
    proto::m_qian_dao_info_toc reply;
    reply.m_day_list = signedDays(tx, r.session.roleId, now.month);
    reply.m_is_qiandao = std::count(reply.m_day_list.begin(), reply.m_day_list.end(), now.dayOfMonth) > 0;
    reply.m_reward_list = takenGroups(tx, r.session.roleId, now.month);
    for (int group = 1; group <= kSignGroups; ++group) reply.m_config_list.push_back(signGroupConfig(group));
    reply.m_buqian_cost = kMakeUpPrice;
    tx.commit();
    r.session.push(reply);
}

void signToday(Request& r) {
    if (r.session.roleId == 0) return;
    const auto now = today(r.world);
    store::Transaction tx(r.db());
    const auto days = signedDays(tx, r.session.roleId, now.month);
    // Both the check and the insert run in one transaction, and a refusal leaves before anything
    // is written.
    if (std::count(days.begin(), days.end(), now.dayOfMonth) > 0) {
        return refuse<proto::m_qian_dao_qian_dao_toc>(r, kSignedToday);
    }
    markSigned(tx, r.session.roleId, now.month, now.dayOfMonth);
    tx.commit();
    proto::m_qian_dao_qian_dao_toc reply;
    reply.m_day = now.dayOfMonth;
    r.session.push(reply);
}

void makeUpDay(Request& r) {
    if (r.session.roleId == 0) return;
    const auto now = today(r.world);
    store::Transaction tx(r.db());
    // The day is chosen before any gold is touched, so a role with nothing to make up is not
    // charged.
    const auto day = dayToMakeUp(signedDays(tx, r.session.roleId, now.month), now.dayOfMonth);
    if (!day) return refuse<proto::m_qian_dao_bu_qian_toc>(r, kNothingToMakeUp);
    // Stays false unless the callback gets as far as saving, so too little gold and a callback
    // that never ran both end in the refusal below.
    bool paid = false;
    std::int64_t gold = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        // Returning before save leaves the role's stored gold as it was.
        if (store.gold < kMakeUpPrice) return;
        store.gold -= kMakeUpPrice;
        gold = store.gold;
        store.save(role);
        paid = true;
    });
    if (!paid) return refuse<proto::m_qian_dao_bu_qian_toc>(r, kNotEnoughGold);
    markSigned(tx, r.session.roleId, now.month, *day);
    proto::m_qian_dao_bu_qian_toc reply;
    // Read again after the insert in the same transaction, so the list sent back already holds the
    // day just bought.
    reply.m_day_list = signedDays(tx, r.session.roleId, now.month);
    reply.m_buqian_cost = kMakeUpPrice;
    tx.commit();
    // The new gold total is sent only after the commit and ahead of the reply.
    world_sim::sendAttribute(r, owner(r), kKindGold, static_cast<double>(gold));
    r.session.push(reply);
}

void signGroupReward(Request& r) {
    if (r.session.roleId == 0) return;
    const int group = requestAs<proto::m_qian_dao_get_reward_tos>(r).m_id;
    // The range is checked first because the group number comes from the client and is used below
    // to look up the days needed and the rewards.
    if (group < 1 || group > kSignGroups) return refuse<proto::m_qian_dao_get_reward_toc>(r, kNoSuchGroup);
    const auto now = today(r.world);
    store::Transaction tx(r.db());
    const auto days = signedDays(tx, r.session.roleId, now.month);
    // Counts signed days, not consecutive ones, and made-up days count like the rest: a group
    // asking for 5 days opens with days 1, 2, 9, 10 and 20.
    if (static_cast<int>(days.size()) < signGroupDays(group)) {
        return refuse<proto::m_qian_dao_get_reward_toc>(r, kTooFewDays);
    }
    const auto taken = takenGroups(tx, r.session.roleId, now.month);
    if (std::count(taken.begin(), taken.end(), group) > 0) {
        return refuse<proto::m_qian_dao_get_reward_toc>(r, kTakenAlready);
    }
    // Payment comes before the group is recorded, so a full bag leaves the group untaken and the
    // player can ask again after making room.
    if (!pay(r, signGroupRewards(group))) return refuse<proto::m_qian_dao_get_reward_toc>(r, kBagFull);
    // The row carries the month, so the same group can be taken again under another month's
    // number.
    tx.prepare("INSERT INTO welfare_sign_groups(role_id, month, grp) VALUES(?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, now.month)
        .bind(3, group)
        .run();
    tx.commit();
    r.session.push(proto::m_qian_dao_get_reward_toc{});
}

void install(HandlerSet& set) {
    set.on(proto::m_qian_dao_info_tos::kName, signInfo);
    set.on(proto::m_qian_dao_qian_dao_tos::kName, signToday);
    set.on(proto::m_qian_dao_bu_qian_tos::kName, makeUpDay);
    set.on(proto::m_qian_dao_get_reward_tos::kName, signGroupReward);
}

// Constructing this namespace-scope object hands install over during static initialisation; no
// other code here calls install.
const FeatureHandlers registered(install);

}  // namespace

}  // namespace server::welfare
