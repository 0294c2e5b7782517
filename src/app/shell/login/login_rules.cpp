/*
 * Stateless checks that return at the first failing test, so the order of the tests decides which
 * message the player sees. Registration runs its own tests and then the log-in's.
 */
#include "app/shell/login/login_rules.h"

#include "ui/utf8_text.h"

namespace login_rules {

namespace {

bool isAccountByte(unsigned char c) {
    return (c >= '0' && c <= '9') || c == '@' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool inRange(std::size_t length, std::size_t low, std::size_t high) {
    return length >= low && length <= high;
}

}  // namespace

int checkLogin(const std::string& account, const std::string& password) {
    if (__hasEmojiChar(account.c_str())) return kBadCharacters;
    for (const char c : account) {
        if (!isAccountByte(static_cast<unsigned char>(c))) return kBadCharacters;
    }
    // The loop above has left only ASCII in the account. The password gets no such test, only a
    // length in characters.
    if (!inRange(static_cast<std::size_t>(__calcCharCount(account.c_str())), 6, 12)) return kBadAccountLength;
    if (!inRange(static_cast<std::size_t>(__calcCharCount(password.c_str())), 6, 12)) return kBadPasswordLength;
    return 0;
}

int checkRegistration(const std::string& account, const std::string& password, const std::string& confirmation) {
    // A 14-letter account passes here, yet checkLogin refuses it at the end, so 12 is the working
    // upper limit.
    if (!inRange(account.size(), 6, 16)) return kBadAccountLength;
    if (!inRange(password.size(), 6, 16)) return kBadPasswordLength;
    if (confirmation != password) return kPasswordsDiffer;
    // An account that the log-in would refuse is never made: it could not be used.
    return checkLogin(account, password);
}

int loginRefusal(int succ) {
    switch (succ) {
        case 0:
            return 10000105;
        case -1:
            return 10000103;
        case -2:
            return 10000104;
        default:
            return 0;
    }
}

// The codes differ from loginRefusal: -1 gives 10000110 here and 10000103 there. A succ of 1 gives
// 0 in both.
int registrationRefusal(int succ) {
    switch (succ) {
        case 0:
            return 10000101;
        case 2:
            return 10000102;
        case -2:
            return 10000104;
        case -1:
            return 10000110;
        default:
            return 0;
    }
}

}  // namespace login_rules
