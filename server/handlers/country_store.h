#pragma once

#include <optional>

// The countries of the local server: each country's figures and its cabinet (one officer a job, job 1 the king),
// and what each role did with its country (its first choice, its changes, its last help call). A role's country
// and PK mode stay among its numbers, where the map and the login read them.

namespace server {

class World;

namespace country {

inline constexpr int kCountries = 3;
inline constexpr int kKing = 1;
inline constexpr int kLastJob = 10;

/// Seats a role on a job of its country's cabinet (job 1 crowns it), in place of whoever held that job; a role
/// holds at most one job. False when the role is unknown or the job lies outside the cabinet.
bool seat(World& world, int roleId, int job);
/// The job a role holds in its country's cabinet; nothing when it holds none.
std::optional<int> jobOf(World& world, int roleId);

}  // namespace country
}  // namespace server
