#pragma once

#include <string>

// The phone binding and invitations the local server keeps: one phone number bound per account, the numbers each
// role invited, and who invited whom. The verification code goes out as an SMS to the phone, which on a desktop
// is the host's outbox file.

namespace server {

class World;

namespace phone_service {

/// Where the SMS with a code are written: the desktop's outbox file, which stands for the phone; empty writes none
/// (the code is kept in the database all the same).
void setSmsOutbox(const std::string& path);

/// The last code sent for the account, empty when none.
std::string lastCode(World& world, const std::string& account);

}  // namespace phone_service
}  // namespace server
