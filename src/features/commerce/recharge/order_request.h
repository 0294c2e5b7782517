#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "features/commerce/commerce_host.h"

// The order request of a recharge: the signed form posted to the order service, and what its JSON reply says.
// The signature covers the values before they are encoded, in a fixed order, with the deployment's signing key.

namespace commerce {

inline constexpr const char* kPayTypeAlipay = "zfb";
inline constexpr const char* kPayTypeWeChat = "wx";
inline constexpr const char* kOrderPath = "/pay_welk.jsp";

/// The text whose MD5 digest is the request's "sgin": key, game name, server id, pay type, pay time, user id,
/// account, game account, the status 0 and the money, run together.
std::string orderSignatureText(const PaymentFacts& facts, const std::string& payType, const std::string& payTime,
                               int money);
/// The 32 lower-case hex digits of the signature.
std::string orderSignature(const PaymentFacts& facts, const std::string& payType, const std::string& payTime,
                           int money);
/// server id "@@@" role id "@@@mosk@@@" game account: the order's subject.
std::string orderSubject(const PaymentFacts& facts);
/// The form body, each value encoded by `encode`: the signed values, then the offer bought (its id in the offer
/// table), which names it where offers share a price.
std::string orderBody(const PaymentFacts& facts, const std::string& payType, const std::string& payTime, int money,
                      int offerId, const std::function<std::string(const std::string&)>& encode);

/// The signature of a payment notice ("sign"): HMAC-SHA-256 in hex over "orderid=ID&amount=N", keyed with the secret
/// that only the game server and the payment partner hold (never the order-signing key, which every client has).
std::string noticeSignature(const std::string& noticeKey, const std::string& orderId, std::int64_t amount);

/// What an order reply asks for.
struct OrderReply {
    enum class Kind {
        Ignored,  // empty, not a JSON object, no text "succ", or a code with no meaning here
        Paid,     // "succ" "1" with a text "orderid"
        Pending,  // "succ" "1" without an order id: nothing happens
        Error,    // codes "0", "3" and "-2": the fatal box with `textId`
    };
    Kind kind = Kind::Ignored;
    std::string orderId;
    int textId = 0;
};
OrderReply parseOrderReply(const std::string& body);

}  // namespace commerce
