#pragma once

#include <functional>
#include <string>
#include <vector>

#include "protocol/messages/chat_friend_mail/p_chat_role.h"
#include "server/core/handlers.h"

// How chat reaches players on the server: the speaker's record as every client reads it, the online roles, the
// role of a name, and the groups (family, team) a role belongs to, which the features that keep those groups tell.

namespace server {

class World;

namespace chat_delivery {

/// The role's chat record: id, name, class and head.
proto::p_chat_role speakerOf(World& world, int roleId);

/// The roles with a live link, each once.
std::vector<int> onlineRoles(Request& r);
/// Sends to a role's client when it has a live link; false when it has none.
bool sendToRole(Request& r, int roleId, const nudol::Message& message);
/// The role of a name; 0 when there is none.
int roleByName(Request& r, const std::string& name);

/// The group a role belongs to; 0 for none.
using GroupOf = std::function<int(World&, int roleId)>;
/// Which family (the family feature's, unless a test sets another) and which team a role is in; without a finder a
/// role is in no team.
void setFamilyOf(GroupOf finder);
void setTeamOf(GroupOf finder);
int familyOf(World& world, int roleId);
int teamOf(World& world, int roleId);

}  // namespace chat_delivery
}  // namespace server
