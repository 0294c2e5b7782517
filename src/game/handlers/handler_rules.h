#pragma once

#include <string>
#include <vector>

// Rules of the receive handlers that are worth testing on their own.

namespace game {

/// A server announcement: each argument takes the place of the next "%s" of the template; arguments beyond the
/// last "%s" are dropped and a "%s" without an argument stays as it is.
std::string fillAnnouncement(const std::string& format, const std::vector<std::string>& args);

/// The stamina gift can be taken at that hour of the day (the game configuration's two windows) with the gifts
/// already taken (1 and 2).
bool staminaAvailable(int hour, const std::vector<int>& taken);

}  // namespace game
