// The screen functions of the growth feature.

#include "features/character/growth/growth_panel.h"
#include "features/character/growth/needle_bag.h"
#include "game/navigation.h"

namespace nav {

void openRoleBoost(int page) {
    if (auto* panel = growth::XRoleBoost::create()) {
        panel->setPage(page);
        panel->push();
    }
}

void openNeedleBag() {
    growth::openNeedleBagPanel();
}

}  // namespace nav
