#pragma once

#include <optional>
#include <string>
#include <vector>

// What the phone-binding pages ask of the shell and the phone: the login record's values the invitation service
// is told, the chosen server's name and the full client's address for the SMS, the address book, sending SMS, and
// the fatal error of a broken service. The game fills it at launch; until then, and in tests, a default knows no
// login, has no contacts and sends nothing. The phone-binding state of the run lives here too.

namespace phone {

struct PhoneFacts {
    std::string roleId;
    std::string serverId;
    std::string account;
    std::string serverName;
    std::string packageUrl;
    /// The proof of the player's game link (the line key that opened it), which the service asks of every form.
    std::string proof;
};

class PhoneHost {
public:
    virtual ~PhoneHost() = default;
    virtual PhoneFacts facts() const { return {}; }
    /// -1 when the address book can't be read.
    virtual int contactsCount() const { return 0; }
    virtual std::string contactName(int /*index*/) const { return {}; }
    virtual std::string contactNumber(int /*index*/) const { return {}; }
    /// Hands one SMS per number to the phone.
    virtual void sendSMS(const std::vector<std::string>& /*numbers*/, const std::string& /*text*/) {}
    virtual void fatalError(const std::string& /*text*/) {}
};

PhoneHost& phoneHost();
void setPhoneHost(PhoneHost* host);

/// The state the pages keep for the whole run: the bound number, the last code request, the invited numbers, the
/// inviter seen and the count of the received-invitation requests.
struct PhoneState {
    std::string _localPhoneNum;
    long long _lastInviteTime = 0;
    std::vector<std::string> _invitingPhoneNumbers;
    std::vector<std::string> _invitingPhoneNumbersThisTime;
    bool _boo_bind = false;
    int _tagCount = 0;
};
PhoneState& phoneState();
/// At log-out: the next account starts with nothing bound, invited or seen.
void clearPhoneState();

/// The pairs every request starts with (the role, the server, the account and the link's proof), then the extra
/// pairs, each value percent-encoded, keys in order.
std::string serviceForm(const PhoneFacts& facts, const std::vector<std::pair<std::string, std::string>>& extra);
std::string percentEncode(const std::string& value);

/// A reply of the service that counts: an object with a string "succ"; "phone_num" and "reason" when strings.
struct ServiceReply {
    std::string succ;
    std::optional<std::string> phoneNum;
    std::optional<std::string> reason;
};
std::optional<ServiceReply> parseServiceReply(const std::string& body);

/// A contact's number with every "+", " " and "-" taken out.
std::string cleanNumber(std::string number);

}  // namespace phone
