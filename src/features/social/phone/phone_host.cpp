/*
 * Holds the shared ground of the phone pages: which host answers them, the state they keep, and
 * the text work for the invitation service. A form body is built from the host's facts by
 * serviceForm, and parseServiceReply turns the answer into a value or nothing. The host and the
 * state are single objects for the whole process.
 */
#include "features/social/phone/phone_host.h"

#include <rapidjson/document.h>

#include <algorithm>

namespace phone {

namespace {

PhoneHost g_default;
PhoneHost* g_host = nullptr;

}  // namespace

PhoneHost& phoneHost() {
    return g_host != nullptr ? *g_host : g_default;
}

// Keeps only the pointer, so the host must outlive its use here; passing null brings the default
// host back.
void setPhoneHost(PhoneHost* host) {
    g_host = host;
}

PhoneState& phoneState() {
    static PhoneState state;
    return state;
}

void clearPhoneState() {
    phoneState() = PhoneState{};
}

std::string percentEncode(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : value) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Escaping works byte by byte: "&" is 0x26 and gives "%26", and a two-byte UTF-8
            // character gives two escapes. The unsigned char keeps c >> 4 within 0 to 15, the
            // range of kHex.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string serviceForm(const PhoneFacts& facts, const std::vector<std::pair<std::string, std::string>>& extra) {
    // An account or a typed number with "&" or "=" in it must not add or change a pair.
    std::string body = "role_id=" + percentEncode(facts.roleId) + "&server_id=" + percentEncode(facts.serverId) +
                       "&account=" + percentEncode(facts.account) + "&key=" + percentEncode(facts.proof);
    // Keys go in unescaped, so callers must pass plain names; the pairs keep the order of extra.
    for (const auto& [key, value] : extra) body += "&" + key + "=" + percentEncode(value);
    return body;
}

std::optional<ServiceReply> parseServiceReply(const std::string& body) {
    if (body.empty()) return std::nullopt;
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    if (!doc.HasMember("succ") || !doc["succ"].IsString()) return std::nullopt;
    ServiceReply reply{.succ = doc["succ"].GetString()};
    const auto text = [&doc](const char* name) -> std::optional<std::string> {
        if (!doc.HasMember(name) || !doc[name].IsString()) return std::nullopt;
        return std::string(doc[name].GetString());
    };
    // A missing or non-string field stays empty without spoiling the reply; only "succ" is
    // required.
    reply.phoneNum = text("phone_num");
    reply.reason = text("reason");
    return reply;
}

std::string cleanNumber(std::string number) {
    // For example, "+12 34-5" becomes "12345".
    std::erase_if(number, [](char c) { return c == '+' || c == ' ' || c == '-'; });
    return number;
}

}  // namespace phone
