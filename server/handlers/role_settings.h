#pragma once

#include <optional>

#include "protocol/messages/login_system.h"

// The player's settings and skill shortcut bar as the local server keeps them for each role: whatever the client
// last sent, saved with the role, so that they come back at the next login and after a restart of the server.

namespace server {

struct Role;

/// The role's settings: the last ones it sent, or those a new player starts with.
proto::p_sys_config storedSettings(const Role& role);

/// The role's shortcut bar as it last sent it; nothing before it ever did.
std::optional<proto::m_shortcut_init_toc> storedShortcuts(const Role& role);

}  // namespace server
