#pragma once

#include <functional>
#include <vector>

#include "platform/engine/types.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/shared_records/p_skin.h"

namespace engine {
class Node;
}

// The dialog-stack tags of the team screens, and the source of the other players around the own character that
// the invitation panel offers (the world fills it at launch; until then nobody is around).

namespace team {

inline constexpr int kTeamPanelTag = 14003;
inline constexpr int kQuickTeamTag = 14001;
inline constexpr int kTeamInviteTag = 14002;

using NearbyRoles = std::function<std::vector<proto::p_map_role>()>;
/// Installs the source; an empty function restores nobody.
void setNearbyRoles(NearbyRoles source);
std::vector<proto::p_map_role> nearbyRoles();

/// A member's standing figure in its clothes' sheet, or its school's own sheet without clothes; null without either.
engine::Node* memberFigure(const proto::p_skin& skin);

/// The frame of the standing sheets (96 x 128 pictures), on whose middle a figure's node stands.
inline constexpr engine::Size kFigureFrame{96, 128};
/// Scales a figure so that its frame fills `box` of its cell as far as its shape allows, and stands it in the middle.
void fitFigure(engine::Node& figure, engine::Rect box);

}  // namespace team
