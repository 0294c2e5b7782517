#pragma once

#include <vector>

#include "protocol/messages/growth/p_role_skill.h"

// What the local server keeps of a role's character in its own tables: the skills learned and their levels, the
// fashions bought (worn, and until when), the titles owned with the worn and the locked one, and the uploaded head
// photos, which other players ask for by id.

namespace server {

namespace store {
class Database;
}

/// The role's learned skills; a role that has learned none yet starts with its school's first two at level 1. A
/// skill of the school whose first level asks for no item is learned by itself once the role's level reaches it.
std::vector<proto::p_role_skill> learnedSkills(store::Database& db, int roleId, int category, int roleLevel);

}  // namespace server
