#pragma once

#include "features/services/hud_routes.h"
#include "hud/frame/voice_layer.h"
#include "hud/story/story_layer.h"
#include "hud/tutorial/lock_layer.h"
#include "hud/widgets/icon_links.h"
#include "hud/widgets/role_head.h"
#include "hud/widgets/task_tracker.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "ui/button.h"
#include "ui/layer.h"

// The widgets that the main HUD hangs on itself and on its scene but that are built in their own folders: the role
// head, the task tracker, the icon bar, the story player, the guidance overlay and the voice button. The shortcut
// bar (hud/widgets/shortcut_bar.h) and the map-change splash (hud/panels/world_map.h) share their headers with
// panels, so only the files that use them include those.
