// The screen functions of the activities feature: each screen is made and opened.

#include "features/activities/dungeons/drop_pick_list.h"
#include "game/navigation.h"

namespace nav {

void openDropList() {
    // A dialog over the HUD rather than a page in place of it: the fight goes on beside the list.
    if (auto* list = activities::XDiGongDropDownLayer::create()) list->show();
}

}  // namespace nav
