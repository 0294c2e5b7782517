// The screen functions of the activities feature: each screen is made and pushed.

#include "features/activities/dungeons/drop_pick_list.h"
#include "game/navigation.h"

namespace nav {

void openDropList() {
    if (auto* list = activities::XDiGongDropDownLayer::create()) list->push();
}

}  // namespace nav
