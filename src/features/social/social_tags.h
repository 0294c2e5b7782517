#pragma once

#include "ui/panel_tag.h"

// The dialog-stack tags of the social panels, in one place: the stack finds, closes and de-duplicates a panel by
// its tag, so no two panels that can be open together may share one.

namespace social {

inline constexpr PanelTag kTagFriendPanel = 14000;
inline constexpr PanelTag kTagQuickTeam = 14001;
inline constexpr PanelTag kTagTeamInvitation = 14002;
inline constexpr PanelTag kTagTeamPanel = 14003;
inline constexpr PanelTag kTagAddFriend = 14004;
inline constexpr PanelTag kTagSendFlower = 14005;

}  // namespace social
