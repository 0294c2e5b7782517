#pragma once

#include <optional>

#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"

// The player's settings and skill shortcut bar as the local server keeps them for each role (the table
// role_settings): whatever the client last sent, so that they come back at the next login and after a restart.

namespace server {

class World;

/// The role's settings: the last ones it sent, or those a new player starts with.
proto::p_sys_config storedSettings(const World& world, int roleId);

/// The role's shortcut bar as it last sent it; nothing before it ever did.
std::optional<proto::m_shortcut_init_toc> storedShortcuts(const World& world, int roleId);

}  // namespace server
