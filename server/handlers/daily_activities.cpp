// The welfare module's daily activities: counted from what the role really does (kills, gathers, missions), their
// points and the five reward boxes of the day.
#include <algorithm>
#include <vector>

#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_tos.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_reward_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_reward_tos.h"
#include "protocol/messages/shared_records/p_task_info.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/welfare_progress.h"
#include "server/handlers/welfare_rules.h"
#include "server/handlers/welfare_store.h"

namespace server::welfare {

namespace {

// Counts what a role does in a day, turns the counts into points and hands out up to five reward
// boxes, one for each 20 points. activityDone writes the counts; the panel, the box request and
// dailyBoxWaiting read them through the same two queries, so they agree on what was earned and
// taken. Rows carry their day, so a new day starts empty without a reset. The first entry of the
// daily table stands for the whole: it holds the boxes' goods, and its id labels the points on the
// panel.
constexpr const char* kTooFewPoints = "Earn more activity points first.";

// An activity not yet done that day has no row, so it is missing from the list instead of standing
// there with 0.
std::vector<DailyCount> dailyCounts(store::Transaction& tx, int roleId, int day) {
    auto select = tx.prepare("SELECT activity, times FROM welfare_daily WHERE role_id = ? AND day = ?");
    select.bind(1, roleId).bind(2, day);
    std::vector<DailyCount> counts;
    while (select.step()) counts.push_back({static_cast<int>(select.integer(0)), static_cast<int>(select.integer(1))});
    return counts;
}

std::vector<int> boxesTaken(store::Transaction& tx, int roleId, int day) {
    return ints((tx.prepare("SELECT box FROM welfare_daily_boxes WHERE role_id = ? AND day = ? ORDER BY box")
                     .bind(1, roleId)
                     .bind(2, day)));
}

void dailyPanel(Request& r) {
    if (r.session.roleId == 0) return;
    const int day = today(r.world).day;
    store::Transaction tx(r.db());
    const auto counts = dailyCounts(tx, r.session.roleId, day);
    proto::m_huo_yue_task_panel_toc reply;
    reply.m_reward_list = boxesTaken(tx, r.session.roleId, day);
    tx.commit();
    const auto& all = tables().daily.all();
    for (const auto& c : counts) {
        proto::p_task_info task;
        task.m_id = c.activity;
        task.m_num = c.times;
        reply.m_task_list.push_back(task);
    }
    // The points have no field of their own and travel as one more task, so an empty table, which
    // has no first entry to lend its id, sends none.
    if (!all.empty()) {
        proto::p_task_info points;
        points.m_id = all.begin()->first;
        points.m_num = dailyPoints(all, counts);
        reply.m_task_list.push_back(points);
    }
    r.session.push(reply);
}

void dailyBox(Request& r) {
    if (r.session.roleId == 0) return;
    const int box = requestAs<proto::m_huo_yue_task_reward_tos>(r).m_id;
    const auto& all = tables().daily.all();
    // The first entry may be used only once the table is known not to be empty. With three rewards
    // defined, box 4 passes here and is refused by the size check below.
    if (box < 1 || box > 5 || all.empty()) return refuse<proto::m_huo_yue_task_reward_toc>(r, kNoSuchGroup);
    const auto& boxes = all.begin()->second.rewards;
    if (box > static_cast<int>(boxes.size())) return refuse<proto::m_huo_yue_task_reward_toc>(r, kNoSuchGroup);
    const int day = today(r.world).day;
    store::Transaction tx(r.db());
    // Box 1 needs 20 points and box 3 needs 60, so 59 points are too few for box 3.
    if (dailyPoints(all, dailyCounts(tx, r.session.roleId, day)) < 20 * box) {
        return refuse<proto::m_huo_yue_task_reward_toc>(r, kTooFewPoints);
    }
    const auto taken = boxesTaken(tx, r.session.roleId, day);
    // Only this box's own row counts, so box 3 may be taken before box 2.
    if (std::count(taken.begin(), taken.end(), box) > 0)
        return refuse<proto::m_huo_yue_task_reward_toc>(r, kTakenAlready);
    const auto& goods = boxes[static_cast<std::size_t>(box - 1)];
    // Paid before the box is marked, so a full bag leaves the box open for another try that day.
    if (!pay(r, {{goods.type_id, goods.quality, goods.sub_quality, goods.amount}})) {
        return refuse<proto::m_huo_yue_task_reward_toc>(r, kBagFull);
    }
    tx.prepare("INSERT INTO welfare_daily_boxes(role_id, day, box) VALUES(?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, day)
        .bind(3, box)
        .run();
    tx.commit();
    proto::m_huo_yue_task_reward_toc reply;
    reply.m_id = box;
    r.session.push(reply);
}

void install(HandlerSet& set) {
    set.on(proto::m_huo_yue_task_panel_tos::kName, dailyPanel);
    set.on(proto::m_huo_yue_task_reward_tos::kName, dailyBox);
}

const FeatureHandlers registered(install);

}  // namespace

// Follows the limits of dailyBox: at most five boxes, fewer if the table lists fewer.
bool dailyBoxWaiting(Request& r, int roleId) {
    const auto& all = tables().daily.all();
    if (all.empty()) return false;
    const int day = today(r.world).day;
    store::Transaction tx(r.db());
    const int points = dailyPoints(all, dailyCounts(tx, roleId, day));
    const auto taken = boxesTaken(tx, roleId, day);
    tx.commit();
    const int boxes = static_cast<int>(std::min<std::size_t>(5, all.begin()->second.rewards.size()));
    for (int box = 1; box <= boxes; ++box) {
        // With 45 points and box 1 taken, box 2 at 40 makes this true; with both taken it is
        // false, since box 3 needs 60.
        if (points >= 20 * box && std::count(taken.begin(), taken.end(), box) == 0) return true;
    }
    return false;
}

// Raises every activity whose mission equals the kind, so one event may count for several
// activities or for none.
void activityDone(Request& r, int roleId, int kind) {
    const int day = today(r.world).day;
    store::Transaction tx(r.db());
    for (const auto& [id, activity] : tables().daily.all()) {
        // The first entry is left out even when its mission matches, because it stands for the
        // total.
        if (activity.mission != kind || activity.id == tables().daily.all().begin()->first) continue;
        tx.prepare(
              "INSERT INTO welfare_daily(role_id, day, activity, times) VALUES(?, ?, ?, 1)"
              " ON CONFLICT(role_id, day, activity) DO UPDATE SET times = times + 1")
            .bind(1, roleId)
            .bind(2, day)
            .bind(3, id)
            .run();
    }
    tx.commit();
}

}  // namespace server::welfare
