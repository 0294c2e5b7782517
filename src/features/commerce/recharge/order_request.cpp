/*
 * Builds the signed form of an order and turns the service's JSON reply into an OrderReply.
 * orderBody is the entry for sending: it calls orderSubject and orderSignature itself and encodes
 * the values last. All functions work on their arguments alone and keep no state.
 */
#include "features/commerce/recharge/order_request.h"

#include <rapidjson/document.h>

#include "foundation/digest.h"

namespace commerce {

namespace {

// Used both in the signed text and in the "status" field, which must agree.
constexpr int kOrderStatus = 0;

}  // namespace

// No separators are put in, so the order alone defines the text. With money 6 it ends in "06": the
// status 0, then the money.
std::string orderSignatureText(const PaymentFacts& facts, const std::string& payType, const std::string& payTime,
                               int money) {
    return facts.signingKey + facts.gameName + facts.serverId + payType + payTime + facts.userId + facts.account +
           facts.gameAccount + std::to_string(kOrderStatus) + std::to_string(money);
}

std::string orderSignature(const PaymentFacts& facts, const std::string& payType, const std::string& payTime,
                           int money) {
    // 32 hex digits and the closing zero.
    char digest[33] = {};
    formatMD5(digest, orderSignatureText(facts, payType, payTime, money).c_str());
    return digest;
}

// Server "7", role 42 and game account "acc" give "7@@@42@@@mosk@@@acc".
std::string orderSubject(const PaymentFacts& facts) {
    return facts.serverId + "@@@" + std::to_string(facts.roleId) + "@@@mosk@@@" + facts.gameAccount;
}

// The caller passes raw values. The digest is taken from them before `encode` runs, so encoding
// them beforehand would change the signature.
std::string orderBody(const PaymentFacts& facts, const std::string& payType, const std::string& payTime, int money,
                      int offerId, const std::function<std::string(const std::string&)>& encode) {
    const std::pair<const char*, std::string> fields[] = {
        {"p_name", facts.gameName},
        {"p_region", facts.serverId},
        {"p_type", payType},
        {"pay_time", payTime},
        {"uid", facts.userId},
        {"account", facts.account},
        {"gid", facts.gameAccount},
        {"status", std::to_string(kOrderStatus)},
        {"money", std::to_string(money)},
        {"subject", orderSubject(facts)},
        {"sgin", orderSignature(facts, payType, payTime, money)},
        {"offer", std::to_string(offerId)},
    };
    std::string body;
    for (const auto& [name, value] : fields) {
        // The separator goes before each field but the first, so the body has no trailing '&'.
        if (!body.empty()) body += '&';
        body += name;
        body += '=';
        body += encode(value);
    }
    return body;
}

// The values go in unencoded: order "A1" with amount 600 signs "orderid=A1&amount=600".
std::string noticeSignature(const std::string& noticeKey, const std::string& orderId, std::int64_t amount) {
    return hmacSha256Hex(noticeKey, "orderid=" + orderId + "&amount=" + std::to_string(amount));
}

OrderReply parseOrderReply(const std::string& body) {
    if (body.empty()) return {};
    rapidjson::Document json;
    json.Parse(body.c_str(), body.size());
    // HasMember may be called only on an object, so the type is checked before any lookup.
    if (json.HasParseError() || !json.IsObject()) return {};
    // A code that is not a text counts as one with no meaning here.
    if (!json.HasMember("succ") || !json["succ"].IsString()) return {};
    const std::string code = json["succ"].GetString();
    // The codes are compared as text; one not listed, such as "2", falls through to the default
    // Ignored reply.
    if (code == "1") {
        if (!json.HasMember("orderid") || !json["orderid"].IsString()) return {.kind = OrderReply::Kind::Pending};
        return {.kind = OrderReply::Kind::Paid, .orderId = json["orderid"].GetString()};
    }
    if (code == "0") return {.kind = OrderReply::Kind::Error, .textId = 10000106};
    if (code == "3") return {.kind = OrderReply::Kind::Error, .textId = 10000107};
    if (code == "-2") return {.kind = OrderReply::Kind::Error, .textId = 10000104};
    return {};
}

}  // namespace commerce
