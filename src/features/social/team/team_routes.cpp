// The screen function of the team feature: the team panel.

#include "features/social/team/team_layer.h"
#include "game/navigation.h"

namespace nav {

void openTeam() {
    if (auto* panel = team::XTeamLayer::create()) panel->push();
}

}  // namespace nav
