#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Rules of the receive handlers that are worth testing on their own.

namespace game {

/// The most units, jump points or missions that one server message may bring: a map holds at most a few thousand
/// units and a player far fewer missions. A longer list is damaged or hostile; the rest of it is dropped, so that one
/// message can't freeze the frame building objects.
inline constexpr std::size_t kMaxObjectsPerMessage = 2000;

/// Drops what lies past the limit.
template <class List>
void keepFirst(List& list) {
    if (list.size() > kMaxObjectsPerMessage) list.resize(kMaxObjectsPerMessage);
}

/// A server announcement: each argument takes the place of the next "%s" of the template; arguments beyond the
/// last "%s" are dropped and a "%s" without an argument stays as it is.
std::string fillAnnouncement(const std::string& format, const std::vector<std::string>& args);

/// The stamina gift can be taken at that hour of the day (the game configuration's two windows) with the gifts
/// already taken (1 and 2).
bool staminaAvailable(int hour, const std::vector<int>& taken);

}  // namespace game
