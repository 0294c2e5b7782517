// The screen functions of the welfare screens, the daily activity and the rankings: each screen is made and pushed,
// or shown where it is a small dialog.

#include "features/activities/daily/daily_screen.h"
#include "features/activities/rankings/rank_layer.h"
#include "features/activities/welfare/activity_hub.h"
#include "features/activities/welfare/rate_prompt.h"
#include "features/activities/welfare/shared_reward.h"
#include "features/activities/welfare/tomorrow_reward.h"
#include "game/navigation.h"

namespace nav {

void openActivity(int type) {
    auto* hub = activities::XActivity::create();
    if (hub == nullptr) return;
    hub->push();
    // The HUD's icon shows the first entry; the links ask for their page.
    if (type >= 0) hub->selectPageByType(static_cast<activities::XActivityItemType>(type));
}

void openRate() {
    if (auto* rate = activities::XRate::create()) rate->push();
}

void openDaily() {
    if (auto* daily = activities::XDaily::create()) daily->push();
}

void openTomorrowReward() {
    if (auto* reward = activities::XTomorrowReward::create()) reward->push();
}

void openSharedReward() {
    if (auto* reward = activities::XSharedReward::create()) reward->push();
}

void openRank(int page) {
    auto* rank = activities::XRankLayer::create();
    if (rank == nullptr) return;
    if (page != 0) rank->onListItemSelectedPage(page);
    rank->push();
}

}  // namespace nav
