// The screen functions of the escort and the world boss's shop, and the dungeon hub's arena and world-boss pages.

#include "features/activities/arena/arena_page.h"
#include "features/activities/boss/boss_page.h"
#include "features/activities/dungeons/dungeon_hub.h"
#include "features/activities/escort/escort_panel.h"
#include "game/navigation.h"
#include "ui/layer_manager.h"

namespace {

constexpr int kAccept = 1000;
constexpr int kGoToCart = 1001;

// The dungeon hub builds its arena and world-boss pages through these.
[[maybe_unused]] const bool pagesMade = [] {
    activities::XDungeon::setPageMaker(activities::kPageArena, [] { return activities::XHSLJPage::create(); });
    activities::XDungeon::setPageMaker(activities::kPageWorldBoss, [] { return activities::XFYZQPage::create(); });
    return true;
}();

}  // namespace

namespace nav {

void openEscort() {
    if (auto* escort = activities::XYaBiao::create()) escort->push();
}

void openEscortFromNpc(int action) {
    auto* escort =
        dynamic_cast<activities::XYaBiao*>(LayerManager::Instance()->getDialogByTag(activities::XYaBiao::kTag));
    if (escort == nullptr) {
        escort = activities::XYaBiao::create();
        if (escort == nullptr) return;
        escort->push();
    }
    if (action == kAccept) escort->send_biaoche_accept();
    if (action == kGoToCart) escort->send_biaoche_goto();
}

void openWorldBossShop() {
    if (auto* shop = activities::XFYZQShopLayer::create()) shop->push();
}

}  // namespace nav
