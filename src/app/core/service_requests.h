#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/login_info.h"

// The forms the shell posts to the account and game-key services, and what their JSON replies say. Values are
// percent-encoded in the form; the signature covers the values as typed. A reply member of the wrong type counts
// as missing. The screens show what these say; the rules stay here, testable without a window.

/// A form of key=value pairs joined by "&", each value percent-encoded.
class FormBuilder {
public:
    FormBuilder& add(const std::string& name, const std::string& value);
    const std::string& body() const { return _body; }

private:
    std::string _body;
};

std::string percentEncode(const std::string& value);

/// "sgin": the MD5 digest in lower-case hex of the signing key, the account and the time in decimal.
std::string accountSignature(const std::string& signingKey, const std::string& account, std::int64_t time);

/// The body of "/logintest.jsp" and "/register.jsp": account, password, time, sgin.
std::string accountForm(const std::string& signingKey, const std::string& account, const std::string& password,
                        std::int64_t time);

/// The body of "/get_game_key.php", from the login record and the installed pack count.
std::string gameKeyForm(const XLoginInfo& info, int localPackCount);

struct AccountReply {
    /// Nothing when the body is empty, not a JSON object, or has no integer "succ".
    std::optional<int> succ;
    std::optional<std::string> uin;
    std::optional<std::string> token;
};
AccountReply parseAccountReply(const std::string& body);

struct GameKeyReply {
    enum class Kind {
        Ignored,  // empty, not JSON, no text "succ", or an error without anything to show
        Ok,       // line key and account (both empty unless both are present)
        Fatal,    // the fatal box with `text`
        Closed,   // codes 3 and 5: the server is closed
        OpensAt,  // code 4: opens at `openTime`
    };
    Kind kind = Kind::Ignored;
    std::string lineKey;
    std::string account;
    std::string text;
    std::int64_t openTime = 0;
};
GameKeyReply parseGameKeyReply(const std::string& body);

/// Quick registration: "qev125" and six digits, and "qev" and six digits, drawn from the system's random source.
std::pair<std::string, std::string> quickRegistration();
