#pragma once

// What a log-out clears beside the voice service and the sounds, which the login layer clears itself: the route,
// the own role, the units and the dummy roles, the maids, the chat lines, the team, family, mail and friends,
// and the remembered mystery-shop refreshes and chat channel. Added to the login layer's clearers once a process.

namespace assembly {

void addLogoutClearers();

}  // namespace assembly
