#pragma once

#include <vector>

// Where a role's missions are kept: a row per mission it holds (its status, step and counters), and a row that says
// the role's mission line has begun, which stays when the role holds no mission.

namespace server {

struct Role;

namespace missions {

inline constexpr int kCanAccept = 1;

/// One mission a role holds.
struct Held {
    int id = 0;
    int status = kCanAccept;
    int step = 0;
    int previous = 0;
    std::vector<int> counts;
};

/// The role's missions in the order they came.
std::vector<Held> loadHeld(const Role& role);
/// Inside the role's update: writes the missions that changed and begins the role's line.
void saveHeld(Role& role, const std::vector<Held>& held);
/// True once missions were saved for the role, even none.
bool lineBegun(const Role& role);

}  // namespace missions
}  // namespace server
