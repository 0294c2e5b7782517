#pragma once

#include <cstdint>
#include <string>

#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"

// What the other features of the server ask of the families: the family a role belongs to (its login record shows
// it), paying a shop's price in family contribution, and the two rankings of the family contest.

namespace server {

struct Request;
class World;

namespace family_store {

/// The currency kind of the family contribution in a shop's price line.
inline constexpr int kContributionKind = 7;
/// The rankings of families by funds and of members by their contribution over all time.
inline constexpr int kFamilyRanking = 1010;
inline constexpr int kMemberRanking = 1011;

struct Membership {
    int familyId = 0;
    std::string familyName;
};

/// The role's family; id 0 without one.
Membership membershipOf(World& world, int roleId);

/// Whether the role holds this much contribution in its family.
bool holdsContribution(Request& r, int roleId, std::int64_t total);
/// Takes contribution from the role (held already) and tells it its new standing.
void takeContribution(Request& r, int roleId, std::int64_t total);

/// Whether the ranking is one of the families'.
bool isFamilyRanking(int rankingId);
/// The rows of a family ranking, best first.
proto::m_ranking_get_rank_toc familyRanking(Request& r, int rankingId);

}  // namespace family_store
}  // namespace server
