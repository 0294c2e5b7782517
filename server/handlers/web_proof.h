#pragma once

#include <optional>

#include "server/core/world.h"

// The player behind a web form of the game's pages (the phone service, the voice service): the form names its role
// and the role's account, and carries as "key" the proof of the game link that the player plays on now, the line key
// that opened it. A form that names a role its sender does not play counts for nobody.

namespace server {

class LocalServer;
struct WebRequest;

/// The role the form names, when it plays now under the form's account on the link the form's key opened.
std::optional<Role> provenRole(LocalServer& local, const WebRequest& r);

}  // namespace server
