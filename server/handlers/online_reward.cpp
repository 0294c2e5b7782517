// The welfare module's online reward: its steps taken in order, each once the role has been online long enough on
// the server's clock, which counts while the link lives and rolls over with the day.
#include <vector>

#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_tos.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/welfare_rules.h"
#include "server/handlers/welfare_store.h"

namespace server::welfare {

namespace {

constexpr const char* kNotYetOnline = "Stay online a little longer for this reward.";
constexpr const char* kWrongOnlineReward = "Take the rewards in their order.";

// A role without a row gets a default state, so a first login needs no row prepared. In the state,
// since is 0 while the clock is stopped, and counted holds the seconds gathered before since.
OnlineState loadOnline(store::Transaction& tx, int roleId) {
    auto select = tx.prepare("SELECT day, taken, counted, since FROM welfare_online WHERE role_id = ?");
    select.bind(1, roleId);
    if (!select.step()) return {};
    return {static_cast<int>(select.integer(0)), static_cast<int>(select.integer(1)), select.integer(2),
            select.integer(3)};
}

// REPLACE puts in a whole new row instead of altering the old one, so a column added to the table
// must be bound here too. The caller commits.
void saveOnline(store::Transaction& tx, int roleId, const OnlineState& s) {
    tx.prepare("INSERT OR REPLACE INTO welfare_online(role_id, day, taken, counted, since) VALUES(?, ?, ?, ?, ?)")
        .bind(1, roleId)
        .bind(2, s.day)
        .bind(3, s.taken)
        .bind(4, s.counted)
        .bind(5, s.since)
        .run();
}

// Steps are taken strictly in order, so the count alone tells which ones: 3 gives 1, 2, 3, and 0
// gives an empty list.
std::vector<int> takenList(int taken) {
    std::vector<int> list;
    for (int n = 1; n <= taken; ++n) list.push_back(n);
    return list;
}

void onlinePanel(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    auto state = rollOnlineDay(loadOnline(tx, r.session.roleId), today(r.world).day, r.world.now());
    // The panel comes with every login: the clock counts from here while the link lives.
    if (state.since == 0) state.since = r.world.now();
    saveOnline(tx, r.session.roleId, state);
    tx.commit();
    proto::m_system_reward_online_reward_panel_toc reply;
    reply.m_taken = takenList(state.taken);
    // These are the seconds counted so far, the same value a claim compares with the step's
    // needtime.
    reply.m_next_time = static_cast<int>(onlineSeconds(state, r.world.now()));
    r.session.push(reply);
}

void onlineClaim(Request& r) {
    if (r.session.roleId == 0) return;
    const int number = requestAs<proto::m_system_reward_online_reward_tos>(r).m_index;
    store::Transaction tx(r.db());
    auto state = rollOnlineDay(loadOnline(tx, r.session.roleId), today(r.world).day, r.world.now());
    // With two steps taken only number 3 passes, so a repeated claim is refused. Refusals return
    // before saveOnline, and the next request rolls the day again from the stored row.
    if (number != state.taken + 1) return refuse<proto::m_system_reward_online_reward_toc>(r, kWrongOnlineReward);
    const auto* step = tables().online.getData(number);
    if (step == nullptr) return refuse<proto::m_system_reward_online_reward_toc>(r, kNoSuchGroup);
    if (onlineSeconds(state, r.world.now()) < step->needtime) {
        return refuse<proto::m_system_reward_online_reward_toc>(r, kNotYetOnline);
    }
    // Paying comes before the step is marked as taken, so a full bag leaves the step open to a
    // later claim.
    if (!pay(r, {{step->typeid_, 1, 0, step->num}}))
        return refuse<proto::m_system_reward_online_reward_toc>(r, kBagFull);
    state.taken = number;
    // The next step's time starts from zero at the claim; seconds beyond this step's needtime are
    // not carried over.
    state.counted = 0;
    state.since = r.world.now();
    saveOnline(tx, r.session.roleId, state);
    tx.commit();
    proto::m_system_reward_online_reward_toc reply;
    reply.m_taken = takenList(state.taken);
    r.session.push(reply);
}

void onlineLinkEnd(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    auto state = loadOnline(tx, r.session.roleId);
    if (state.since == 0) return;
    // The total must be taken while since still holds the running start; clearing it then keeps
    // the time offline from counting, until the next panel request starts the clock again.
    state.counted = onlineSeconds(state, r.world.now());
    state.since = 0;
    saveOnline(tx, r.session.roleId, state);
    tx.commit();
}

void install(HandlerSet& set) {
    set.on(proto::m_system_reward_online_reward_panel_tos::kName, onlinePanel);
    set.on(proto::m_system_reward_online_reward_tos::kName, onlineClaim);
    set.onLinkEnd(onlineLinkEnd);
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server::welfare
