#pragma once

#include <vector>

#include "protocol/messages/team_ranking/p_rank_row.h"
#include "server/store/database.h"

// What other features ask of the friends feature on the server: whether a role keeps another on its black list, and
// the roles ranked by the charm their flowers brought.

namespace server::friends_store {

/// True when the owner has put the other role on its black list: the owner hears nothing from it.
bool blocks(store::Database& db, int ownerId, int otherId);

/// The rows of the charm ranking: the roles with charm, the most first (name, class, charm), at most `rows`.
std::vector<proto::p_rank_row> charmRanking(store::Database& db, int rows);

}  // namespace server::friends_store
