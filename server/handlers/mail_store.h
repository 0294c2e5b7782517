#pragma once

#include <string>
#include <vector>

#include "protocol/messages/chat_friend_mail/p_letter_info.h"

// The letters the local server keeps for the roles: from the system (rewards, notices, reports), from another
// role with goods out of its bag. A letter's goods and currencies are taken once. Other features post through these
// functions.

namespace server {

class GameServer;
class World;
struct Request;

namespace mail {

inline constexpr int kKindSystem = 2;
inline constexpr int kKindFight = 3;
inline constexpr int kKindSocial = 5;

/// Keeps a letter for a role (its id, take key and state are the server's) and tells the role's client when it is
/// online; the letter's id, 0 when the role does not exist. Inside a request the push follows its commit.
int post(Request& r, int toRoleId, proto::p_letter_info letter);
/// The same outside a request: the push goes straight through the server, when one is given.
int post(World& world, GameServer* server, int toRoleId, proto::p_letter_info letter);

/// A letter from one role to another with goods of its bag (an amount of one item type) and silver: both are
/// taken from the sender first, in the same transaction. The letter's id, or 0 and a reason.
struct Sent {
    int letterId = 0;
    std::string refusal;
};
Sent sendBetweenRoles(World& world, GameServer* server, int fromRoleId, int toRoleId, const std::string& title,
                      const std::string& body, int typeId, int amount, int silver);

/// Every letter a role holds, as the client reads them.
std::vector<proto::p_letter_info> lettersOf(World& world, int roleId);

}  // namespace mail
}  // namespace server
