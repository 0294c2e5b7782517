#pragma once

#include <optional>
#include <string>

#include "foundation/byte_array.h"
#include "foundation/message.h"
#include "server/core/game_server.h"
#include "server/core/handlers.h"

// The local server's side of the protocol: replies written as a real Erlang node writes its terms, requests read
// into their classes, and the refusal of a request that no feature handles.

namespace server {

/// The message's body as an Erlang node writes it; empty when it can't be written faithfully.
std::string nodeBody(const nudol::Message& message);

/// The request's body read into its class.
template <class M>
M requestAs(Request& request) {
    M message;
    message.decode(&request.body);
    return message;
}

/// Moves the buffer's read index past the version byte, the tuple header and the record name.
void readRecordNameOf(nudol::ByteArray& body);

/// What a client sent, read into its class (for tests).
template <class M>
M receivedAs(const std::string& body) {
    nudol::ByteArray in;
    in.setData(body.data(), static_cast<int>(body.size()));
    in.resetIndex();
    readRecordNameOf(in);
    M message;
    message.decode(&in);
    return message;
}

/// Refuses a request: its reply with the result flag false and the reason shown to the player.
template <class Toc>
void refuse(Request& r, const std::string& reason) {
    Toc refused;
    refused.m_succ = false;
    refused.m_reason = reason;
    r.session.push(refused);
}

/// The request's reply (its name with "_toc" for "_tos") with the result flag false and the reason, when that reply
/// begins with a flag and a text; nothing otherwise.
std::optional<std::string> refusalFromProtocol(const std::string& requestName, const std::string& reason);

/// The reason a link is closed when its account logs in on another one.
inline constexpr const char* kLinkReplaced = "Your account has logged in on another device.";

/// The fatal error that tells a client its link was replaced by a newer one of its account: the client shows the
/// reason and goes back to the login.
std::string linkReplacedNotice();

}  // namespace server
