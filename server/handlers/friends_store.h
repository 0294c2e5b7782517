#pragma once

#include "server/store/database.h"

// What chat asks of the friends feature on the server: whether a role keeps another on its black list.

namespace server::friends_store {

/// True when the owner has put the other role on its black list: the owner hears nothing from it.
bool blocks(store::Database& db, int ownerId, int otherId);

}  // namespace server::friends_store
