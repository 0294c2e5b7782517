#pragma once

#include <string>

// The checks of the account panel, before anything is sent. Each gives the text id of the message box that refuses,
// or 0 when the values may go.

namespace login_rules {

inline constexpr int kBadCharacters = 11000198;
inline constexpr int kBadAccountLength = 11000199;
inline constexpr int kBadPasswordLength = 11000200;
inline constexpr int kPasswordsDiffer = 11000201;

/// Log-in: an account of digits, "@" and ASCII letters, 6 to 12 characters; a password of 6 to 12.
int checkLogin(const std::string& account, const std::string& password);
/// Registration: account and password of 6 to 16 bytes, the confirmation equal to the password, and both as the
/// log-in takes them.
int checkRegistration(const std::string& account, const std::string& password, const std::string& confirmation);

/// The fatal box of an account-service reply: the text id for a "succ" value, 0 for one that shows nothing.
int loginRefusal(int succ);
int registrationRefusal(int succ);

}  // namespace login_rules
